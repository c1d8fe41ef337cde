// Any bytes as a shipped text list ("tips.json", "tutorial.json", which a
// resource pack's assets may stand in for): the loading tips and the
// tutorial's prompts read from it. A file that is no record reads as none;
// every tip and prompt shown is one of the file's lines.
#include "engine/data/files.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "frontend/text_assets.h"
#include "frontend/tips.h"
#include "frontend/tutorial.h"
#include "fuzz/fuzz_target.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "support/temp_dir.h"

#include <set>
#include <string>

using namespace hvx;

namespace {
// Every text the record's lists hold, one level of keys deep as the tips keep them.
void lines_of(const Value& v, std::set<std::string>& out) {
    if (v.is_string()) out.insert(v.get<std::string>());
    if (v.is_array() || v.is_object())
        for (const Value& e : v) lines_of(e, out);
}
} // namespace

HVX_FUZZ_TARGET(text_assets) {
    static const test::TempDir dir;
    const std::string text(fuzz::as_text(data, size));
    for (const char* name : {"tips.json", "tutorial.json"}) file_write_text(dir.file(name), text);

    World w;
    LaunchOptions opts;
    opts.headless = true;
    setup_game(w, opts, offline_host());
    game(w).platform.assets_dir = dir.path().string();
    w.start(0);

    const Value& tips = text_asset(w, "tips.json");
    HVX_FUZZ_CHECK(tips.is_object());
    const auto parsed = value_parse(text);
    if (parsed && parsed->is_object()) HVX_FUZZ_CHECK(value_dump(tips) == value_dump(*parsed));
    else HVX_FUZZ_CHECK(tips.empty());
    std::set<std::string> lines = {""};
    lines_of(tips, lines);

    // With no run every tip is a general one, from the file.
    HVX_FUZZ_CHECK(lines.count(scrTips(w)));
    for (int i = 0; i < 20; ++i) HVX_FUZZ_CHECK(lines.count(scr_tip_pick(w).text));

    auto* tutorial = w.create<TutorialCont>(0, 0);
    for (double pos : {-1.0, 0.0, 2.0, 4.0, 5.0, 1e300}) {
        tutorial->pos = pos;
        HVX_FUZZ_CHECK(lines.count(tutorial->prompt()));
    }

    // In a run the tips draw on the keyed lists and the run's tables too.
    w.create<GameCont>(0, 0)->level = 10;
    w.create<Player>(0, 0);
    for (int i = 0; i < 40; ++i) scr_tip_pick(w);
    return 0;
}
