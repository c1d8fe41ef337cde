// Pack archives: whatever an archive holds, extraction writes only inside
// its target folder, makes no links, and leaves no staging folder behind.
#include "engine/data/files.h"
#include "engine/data/zip.h"
#include "fuzz/fuzz_target.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace hvx;
namespace fs = std::filesystem;

namespace {
// One folder per process, emptied after every input. The target lies a few
// levels down, so that an entry climbing out of it would land in sight.
struct Scratch {
    fs::path root;
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "hvx-fuzz-zip-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path archive() const { return root / "pack.zip"; }
    fs::path target() const { return root / "a" / "b" / "c" / "pack"; }
};
} // namespace

HVX_FUZZ_TARGET(zip_extract) {
    static const Scratch scratch;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(scratch.root, ec)) fs::remove_all(e.path(), ec);
    {
        std::ofstream out(scratch.archive(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Small caps keep every input quick; the checks are those of real packs.
    ZipLimits limits;
    limits.max_entries = 64;
    limits.max_entry = 1 << 20;
    limits.max_total = 4 << 20;
    const ZipResult r = zip_extract(scratch.archive().string(), scratch.target().string(), limits);

    const std::string inside = scratch.target().string() + "/";
    std::vector<fs::path> on_the_way; // the target and the folders above it
    for (fs::path p = scratch.target(); p != scratch.root; p = p.parent_path()) on_the_way.push_back(p);
    for (auto it = fs::recursive_directory_iterator(scratch.root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        const auto st = fs::symlink_status(p, ec);
        HVX_FUZZ_CHECK(!fs::is_symlink(st));
        HVX_FUZZ_CHECK(fs::is_regular_file(st) || fs::is_directory(st));
        const std::string s = p.string();
        const bool above = std::find(on_the_way.begin(), on_the_way.end(), p) != on_the_way.end();
        HVX_FUZZ_CHECK(p == scratch.archive() || above || s.rfind(inside, 0) == 0);
    }
    if (r != ZipResult::Ok) HVX_FUZZ_CHECK(!fs::exists(scratch.target()) || fs::is_empty(scratch.target()));
    return 0;
}
