// The code host's answers the pack catalogue reads: a search page and a
// repository's "meta.json".
#include "core/utils.h"

#include <cctype>
#include "fuzz/fuzz_target.h"
#include "modding/pack_manager.h"

using namespace hvx;

HVX_FUZZ_TARGET(pack_catalogue) {
    const std::string_view text = fuzz::as_text(data, size);
    // One full key and one bare name, so both forms go through the hiding step; the loop below
    // looks for the full key.
    const Value hidden = Value::array({"o/hidden", "someone"});
    const CataloguePage page = read_catalogue(text, true, hidden);
    HVX_FUZZ_CHECK(page.items.size() <= kMaxCatalogueResults);
    HVX_FUZZ_CHECK(page.total >= 0);
    for (const auto& it : page.items) {
        // Only plain "owner/name" keys ever reach an address.
        int slashes = 0;
        // Adding the comparison counts slashes: "a/b.c" gives 1 and passes, "a/b/c" gives 2 and
        // fails.
        for (char c : it.key) {
            slashes += c == '/';
            HVX_FUZZ_CHECK(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_');
        }
        HVX_FUZZ_CHECK(slashes == 1 && it.key != "o/hidden");
    }
    ResourcepackItem item;
    item.name = "repo";
    std::string why;
    if (apply_remote_meta(item, text, why)) {
        HVX_FUZZ_CHECK(item.name.find("@q") == std::string::npos);
        // Passes if cutting to 32 characters changes nothing, or if the name takes at most 128
        // bytes, since a UTF-8 character needs up to four.
        HVX_FUZZ_CHECK(utf8_prefix(item.name, 32) == item.name || item.name.size() <= 32 * 4);
        HVX_FUZZ_CHECK(item.descriptionShort.find('\n') == std::string::npos);
        HVX_FUZZ_CHECK(item.descriptionShort.find("@q") == std::string::npos);
    } else {
        // A refusal must come with a reason.
        HVX_FUZZ_CHECK(!why.empty());
    }
    return 0;
}
