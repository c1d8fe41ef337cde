// The loadout corner of the character select, pressed where the player
// sees it: the arrow and the panel's slide, the weapon, skin and crown
// choices with their reach, the locked hints, the daily and weekly limits,
// and what goes to the other players only while a co-op game is on.
#include "coop/coop_codec.h"
#include "coop/coop_controller.h"
#include "core/save.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "frontend/char_select.h"
#include "frontend/loadout.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_gen.h"
#include "run/game_cont.h"
#include "weapons/weapon_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace hvx;
using namespace hvx::test;

namespace {

// Boots a menu from a small save, brings up the character select with character 2 chosen, and
// works the loadout corner with presses given in view pixels. The results are read back from the
// menu's loadout fields, the save and the player record, and the last test reads the drawn sprites
// from a draw log. Character 2 is also the suffix of the save keys in the cases, so cwep_2 and its
// like go with kCrystal, and 39 is the number stored there for the golden weapon.
constexpr double kCrystal = 2, kGold = 39;

// The `save` text is spliced in straight after "game_tutorial":0, so it has to be empty or begin
// with a comma: ,"cwep_2":39 becomes {"game_tutorial":0,"cwep_2":39}.
struct Loadout {
    MenuWorld mw;
    // `mode` sets the run mode before the character select is built, as
    // the title's DAILY and WEEKLY presses leave it.
    explicit Loadout(const std::string& save, const std::function<void(UberCont&)>& mode = nullptr)
        : mw(R"({"game_tutorial":0)" + save + "}") {
        // With a mode, the PLAY press is replaced by its parts made by hand: a record for player
        // 0, the server flag, a GameCont and a MenuGen. The callback has to run before these are
        // created, or they would be built for a normal run.
        if (mode) {
            mw.land();
            mode(mw.uc());
            mw.uc().playerinstances["0"] = new_player_record(0);
            mw.gw.g().is_server = 1;
            mw.w().create<GameCont>(0, 0);
            mw.w().create<MenuGen>(0, 0);
            mw.gw.frame();
        } else {
            mw.to_campfire();
        }
        // Stays null when the character is already selected, so it is not pressed a second time.
        // click_at() takes room positions, unlike press() below.
        CharSelect* crystal = nullptr;
        mw.w().with<CharSelect>([&](CharSelect& c) {
            if (c.num == kCrystal && c.selected == 0) crystal = &c;
        });
        if (crystal) mw.click_at(crystal->x, crystal->y + 16);
        mw.gw.frames(2);
    }
    World& w() { return mw.w(); }
    Menu& menu() { return *w().first<Menu>(); }
    LoadoutPlaces at() { return {w().view_w, w().view_h}; }
    // Presses in view pixels: down on one frame, up on the next.
    void press(double x, double y) { mw.gw.click(x, y); }
    // A point well inside the arrow's box: the first test still hits the box at W - 1, H - 64 and
    // misses it at W - 33.
    void press_arrow() { press(at().W - 16, at().H - 48); }
    // The click's two frames bring the slide to 2 and the three after it to 4, with one to spare.
    // A failed ASSERT_EQ returns from open() alone, so the calling test carries on with its next
    // line.
    void open() {
        press_arrow();
        mw.gw.frames(3);
        ASSERT_EQ(menu().loadout_frame, 4);
    }
    Value& record() { return mw.uc().playerinstances["0"]; }
    // The fallback of -1 tells a key that was never written from a stored 0, which is a real
    // choice for the weapon and the skin.
    double saved(const char* section) { return save_get_num(w(), section, kCrystal, -1); }

    // One frame drawn by the real renderer: the world pass's sprites, by name.
    std::vector<DrawCall> drawn(const std::string& sprite) {
        // Made on the first call, so tests that draw nothing go without a renderer. From then on
        // it stays attached and keeps writing to `log`.
        if (!renderer) {
            renderer = std::make_unique<Renderer>(mw.gw.sprites, source_assets_dir());
            renderer->attach(w());
            renderer->set_draw_log(&log);
        }
        // Cleared right before the frame, so that `log` holds this frame's calls. drawn_at() reads
        // the same log without running a frame, so it needs a drawn() call before it with no other
        // frame in between.
        log.clear();
        mw.gw.frame();
        std::vector<DrawCall> out;
        for (const DrawCall& c : log)
            if (c.kind == DrawCall::Kind::sprite && c.pass == DrawPass::world && c.sprite == sprite) out.push_back(c);
        return out;
    }
    // The sprites drawn at a place of the view (once the camera has come to
    // rest on the character: it glides a tenth of the way a frame).
    std::vector<DrawCall> drawn_at(double x, double y) {
        // Draw calls carry room positions, so the view's corner is added to the place asked for
        // before the two are compared.
        std::vector<DrawCall> out;
        for (const DrawCall& c : log)
            if (c.kind == DrawCall::Kind::sprite && c.pass == DrawPass::world &&
                std::abs(c.x - (w().view_x + x)) < 0.01 && std::abs(c.y - (w().view_y + y)) < 0.01)
                out.push_back(c);
        return out;
    }
    // This body runs while the members still stand; after it they go in reverse order: renderer,
    // log, mw. Declaring the renderer above mw or log would leave it holding a world or a log that
    // is already gone.
    ~Loadout() {
        if (renderer) renderer->set_draw_log(nullptr);
    }

    DrawLog log;
    std::unique_ptr<Renderer> renderer; // after the world, so it detaches first
};

} // namespace

TEST(LoadoutPanel, TheArrowOpensAndClosesItInFourFrameSlides) {
    Loadout l("");
    Menu& m = l.menu();
    EXPECT_EQ(m.loadout, 0);
    std::vector<double> frames;
    // Notes the slide's position after each of n frames, so the expected lists read as one value a
    // frame.
    auto slide = [&](int n) {
        for (int i = 0; i < n; ++i) {
            l.mw.gw.frame();
            frames.push_back(m.loadout_frame);
        }
    };
    // The button goes down and up in separate calls rather than through press(), so that the
    // position after the first frame, 1, can be read too.
    l.mw.gw.frame_with([&](InputState& in) {
        in.mouse_move(l.at().W - 1, l.at().H - 64); // the arrow's box, corners included
        in.mouse_down(mb::left);
    });
    frames.push_back(m.loadout_frame);
    EXPECT_EQ(m.loadout, 1);
    l.mw.gw.frame_with([](InputState& in) { in.mouse_up(mb::left); });
    frames.push_back(m.loadout_frame);
    slide(3);
    EXPECT_EQ(frames, (std::vector<double>{1, 2, 3, 4, 4}));
    l.press(l.at().W - 33, l.at().H - 48);
    EXPECT_EQ(m.loadout, 1) << "left of the arrow";
    frames.clear();
    l.press_arrow();
    EXPECT_EQ(m.loadout, 0);
    // press_arrow() has already run two frames, so the closing slide is first read at 2; the step
    // from 4 to 3 goes by unrecorded.
    frames.push_back(m.loadout_frame);
    slide(3);
    EXPECT_EQ(frames, (std::vector<double>{2, 1, 0, 0}));
}

TEST(LoadoutPanel, PressesChooseWhatMayBeChosenAndHintWhatIsLocked) {
    using Place = std::function<std::pair<double, double>(const LoadoutPlaces&)>;
    // Places are functions of the view size because the loadout hangs on the view's edges, and the
    // size is known only once a case has booted its own world.
    const Place start = [](const LoadoutPlaces& a) { return std::pair{a.start_wep_x(), a.wep_y()}; };
    const Place gold = [](const LoadoutPlaces& a) { return std::pair{a.gold_wep_x(), a.wep_y()}; };
    const Place skin_a = [](const LoadoutPlaces& a) { return std::pair{a.skin_x(), a.skin_a_y()}; };
    const Place skin_b = [](const LoadoutPlaces& a) { return std::pair{a.skin_x(), a.skin_b_y()}; };
    // A positive dy goes down the screen, so 16 px above a crown is written as -16.
    auto crown = [](int c, double dy = 0) {
        return Place([c, dy](const LoadoutPlaces& a) { return std::pair{a.crown_x(c), a.crown_y(c) + dy}; });
    };
    // Upwards: to the right the arrow's box begins.
    auto above = [](const Place& p, double dy) {
        // The place is copied into the lambda, since it is called long after above() has returned
        // and its argument is gone.
        return Place([p, dy](const LoadoutPlaces& a) {
            auto q = p(a);
            return std::pair{q.first, q.second - dy};
        });
    };
    // The rows at 24 and 25 px, and at 16 and 17 px, are pairs that pin the last pixel that still
    // answers and the first that does not. Pressing what is already chosen stores nothing: the
    // start weapon gives 0 when the golden one was chosen before, and -1 when it was not.
    const struct Case {
        const char* name;
        std::string save;
        Place where;
        double cswep, cskin, ccrown; // stored afterwards (-1: nothing stored)
        // With nothing stored the menu shows weapon 0, skin 0 and crown 1, crown 1 being the place
        // for no crown.
        double wep, skin, crown;     // the menu's choice afterwards
        // The beginning of the expected hint, or empty when no hint may appear.
        std::string hint;
        double hint_frames;
    } cases[] = {
        {"the golden weapon", R"(,"cwep_2":39)", gold, 1, -1, -1, 1, 0, 1, "", 0},
        {"24 px from it", R"(,"cwep_2":39)", above(gold, 24), 1, -1, -1, 1, 0, 1, "", 0},
        {"25 px from it", R"(,"cwep_2":39)", above(gold, 25), -1, -1, -1, 0, 0, 1, "", 0},
        {"no golden weapon won", "", gold, -1, -1, -1, 0, 0, 1, "", 0},
        {"back to the start weapon", R"(,"cwep_2":39,"cswep_2":1)", start, 0, -1, -1, 0, 0, 1, "", 0},
        {"the start weapon while chosen", R"(,"cwep_2":39)", start, -1, -1, -1, 0, 0, 1, "", 0},
        {"the B-skin", R"(,"cskingot_2":1)", skin_b, -1, 1, -1, 0, 1, 1, "", 0},
        {"the B-skin locked", "", skin_b, -1, -1, -1, 0, 0, 1, "locked#", 90},
        {"back to the first skin", R"(,"cskingot_2":1,"cskin_2":1)", skin_a, -1, 0, -1, 0, 0, 1, "", 0},
        {"a won crown", R"(,"crowngot2_5":1)", crown(5), -1, -1, 5, 0, 0, 5, "", 0},
        {"no crown, 16 px above it", R"(,"crowngot2_5":1,"ccrown_2":5)", crown(1, -16), -1, -1, 1, 0, 0, 1, "", 0},
        {"17 px above it", R"(,"crowngot2_5":1,"ccrown_2":5)", crown(1, -17), -1, -1, 5, 0, 0, 5, "", 0},
        {"a crown not won", R"(,"crowngot2_5":1,"ccrown_2":5)", crown(7), -1, -1, 5, 0, 0, 5, "locked", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loadout l(c.save);
        l.open();
        // Asked for after the boot and with the panel fully open, so a press that goes unanswered
        // cannot be blamed on the slide.
        const auto [x, y] = c.where(l.at());
        l.press(x, y);
        EXPECT_EQ(l.saved("cswep"), c.cswep);
        EXPECT_EQ(l.saved("cskin"), c.cskin);
        EXPECT_EQ(l.saved("ccrown"), c.ccrown);
        Menu& m = l.menu();
        EXPECT_EQ(m.loadout_wep, c.wep);
        EXPECT_EQ(m.loadout_skin, c.skin);
        EXPECT_EQ(m.loadout_crown, c.crown);
        // The menu holds a choice of 0 or 1, while the record holds the weapon's number: 39 for
        // the golden one, otherwise the character's start weapon from race_swep.
        EXPECT_EQ(value_number(l.record()["cwep"]), c.wep == 1 ? kGold : l.mw.uc().race_swep[2]);
        EXPECT_EQ(value_number(l.record()["skin"]), c.skin);
        // rfind() with position 0 gives 0 only when the text begins with c.hint. An empty c.hint
        // passes here whatever the text is, which is why the next line compares emptiness as well.
        EXPECT_EQ(m.hint.rfind(c.hint, 0), 0u) << m.hint;
        EXPECT_EQ(m.hint.empty(), c.hint.empty()) << m.hint;
        // The hint's clock counts from the press; a click is two frames.
        if (!c.hint.empty()) EXPECT_EQ(m.alarm_[11], c.hint_frames - 1);
        EXPECT_EQ(m.loadout, 1) << "the panel stays open";
    }
}

TEST(LoadoutPanel, TheCrownGridAnswersFromTheSlidesSecondFrameAndNotWhileClosing) {
    // Both rounds put the finger down when the slide stands at 2, once on the way up (1, 2) and
    // once on the way down (3, 2). The position being equal, a different answer can come only from
    // the direction.
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "opening");
        Loadout l(R"(,"crowngot2_5":1)");
        if (closing) l.open();
        const double cx = l.at().crown_x(5), cy = l.at().crown_y(5);
        l.mw.gw.frame_with([&](InputState& in) {
            in.mouse_move(l.at().W - 16, l.at().H - 48);
            in.mouse_down(mb::left);
        });
        // A finger on the next frame, while the button is still held.
        l.mw.gw.frame_with([&](InputState& in) { in.touch_down(0, cx, cy); });
        EXPECT_EQ(l.menu().loadout_frame, 2) << "up from 1, or down from 3";
        EXPECT_EQ(l.menu().loadout_crown, closing ? 1 : 5);
    }
}

// The save holds a choice other than the default for weapon, skin and crown. A default or preset
// value in the menu therefore shows that the run mode has overruled the save.
TEST(LoadoutPanel, DailyRunsFixTheWeaponAndCrownWeeklyRunsEverything) {
    const struct {
        const char* name;
        double daily, weekly;
        double wep, skin, crown; // what the menu shows
        bool opens;
    } cases[] = {
        {"a normal run", 0, 0, 1, 1, 5, true},
        {"a daily run", 1, 0, 0, 1, 1, false},
        {"a weekly run: its preset", 1, 1, 0, 0, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loadout l(R"(,"cwep_2":39,"cswep_2":1,"cskingot_2":1,"cskin_2":1,"crowngot2_5":1,"ccrown_2":5)",
                  [&](UberCont& uc) {
                      uc.daily_run = c.daily;
                      uc.weekly_run = c.weekly;
                      // A weekly run sets both flags and brings its own character, weapon and
                      // crown. The crown shown is then 6 from this data and not the saved 5.
                      if (c.weekly) uc.weekly_data = Value{{"seed", 99}, {"char", 2}, {"startwep", 1}, {"crown", 6}};
                  });
        Menu& m = l.menu();
        EXPECT_EQ(m.race, kCrystal);
        l.press_arrow();
        EXPECT_EQ(m.loadout == 1, c.opens);
        EXPECT_EQ(m.loadout_wep, c.wep);
        EXPECT_EQ(m.loadout_skin, c.skin);
        EXPECT_EQ(m.loadout_crown, c.crown);
        // In a normal run the panel is open by now and the press below would really choose crown
        // 1, so only the two runs with a shut panel go on.
        if (c.opens) continue;
        // Not even a press where the open panel's crown would be.
        l.press(l.at().crown_x(1), l.at().crown_y(1));
        // The menu shows crown 1 or 6 in these runs, yet the save still holds the player's own 5.
        EXPECT_EQ(l.saved("ccrown"), 5);
    }
}

TEST(LoadoutPanel, OnlyACoopGameHearsOfCrownAndSkinChoices) {
    for (const bool coop : {false, true}) {
        SCOPED_TRACE(coop ? "co-op" : "alone");
        Loadout l(R"(,"cwep_2":39,"cskingot_2":1,"crowngot2_5":1,"ccrown_2":5)");
        // A reference to the test host's growing list. It is not cleared during a round, so the
        // counts below cover everything sent since the boot.
        auto& sent = l.mw.gw.host.datagrams;
        if (coop) {
            // A host with one client joined; its datagrams stop at the test host.
            l.mw.gw.g().is_server = 1;
            CoopController& cc = *l.w().create<CoopController>(0, 0);
            cc.socket = 1;
            cc.peers.push_back({"127.0.0.1", 40000, 1, cc.now()});
        }
        l.open();
        // The first byte of a datagram is its kind; the emptiness test has to come before that
        // byte is read.
        auto of_kind = [&](std::uint8_t kind) {
            std::vector<std::vector<std::uint8_t>> out;
            for (const auto& d : sent)
                if (!d.bytes.empty() && d.bytes[0] == kind) out.push_back(d.bytes);
            return out;
        };
        Menu& m = l.menu();
        // The save has 5, so the value after two frames tells whether the stored crown was read
        // again: 5 when alone, 7 in co-op.
        m.loadout_crown = 7; // as a crown chosen by another player leaves it
        l.mw.gw.frames(2);
        EXPECT_EQ(m.loadout_crown, coop ? 7 : 5) << "the stored crown is read again only alone";

        // Crown 5 is already the stored one, but in co-op the menu stands at 7, so this press
        // still changes the choice and sends one message whose last byte is the 5.
        l.press(l.at().crown_x(5), l.at().crown_y(5));
        const auto crowns = of_kind(coop_kind::crown_chosen);
        if (coop) {
            ASSERT_EQ(crowns.size(), 1u);
            EXPECT_EQ(crowns[0], (std::vector<std::uint8_t>{coop_kind::crown_chosen, 0, 5}));
        } else {
            EXPECT_TRUE(crowns.empty());
        }

        // The weapon has to be pressed before the skin: the skin's message stays in `sent`, and a
        // check for no player_choice after it would fail.
        l.press(l.at().gold_wep_x(), l.at().wep_y());
        EXPECT_EQ(m.loadout_wep, 1);
        EXPECT_TRUE(of_kind(coop_kind::player_choice).empty()) << "a weapon change alone sends nothing";
        l.press(l.at().skin_x(), l.at().skin_b_y());
        EXPECT_EQ(m.loadout_skin, 1);
        EXPECT_EQ(of_kind(coop_kind::player_choice).size(), coop ? 1u : 0u) << "the skin goes with the record";
        for (const auto& d : sent) EXPECT_EQ(d.address, "127.0.0.1");
    }
}

TEST(LoadoutPanel, TheCornerShowsTheArrowThePanelAndTheChosenLoadout) {
    {
        SCOPED_TRACE("closed, then open");
        Loadout l(R"(,"crowngot2_5":1,"ccrown_2":5)");
        // The camera keeps nine tenths of its distance each frame, so 300 frames leave about 2e-14
        // of it, far below the 0.01 that drawn_at() allows.
        l.mw.gw.frames(300);
        const double W = l.at().W, H = l.at().H;
        auto arrow = l.drawn("sprLoadoutArrow");
        ASSERT_EQ(arrow.size(), 1u);
        EXPECT_EQ(arrow[0].frame, 0);
        EXPECT_EQ(l.drawn_at(W, H - 32).size(), 1u) << "at the corner";
        EXPECT_TRUE(l.drawn_at(W - 96, H - 60).empty()) << "no panel";
        EXPECT_EQ(l.drawn_at(W - 48, H - 56).size(), 1u) << "the start weapon in the corner";
        const auto badge = l.drawn_at(W - 56, H - 76);
        ASSERT_EQ(badge.size(), 1u);
        EXPECT_EQ(badge[0].sprite, "sprLoadoutCrown");
        EXPECT_EQ(badge[0].frame, 5);
        // Opening runs frames that drawn_at() must not mix with the next check, so the drawn()
        // calls below start the log afresh.
        l.open();
        EXPECT_EQ(l.drawn("sprLoadoutArrow")[0].frame, 1);
        const auto panel = l.drawn("sprLoadout");
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_EQ(panel[0].frame, 4);
        EXPECT_EQ(l.drawn_at(W, H - 36).size(), 1u);
        EXPECT_EQ(l.drawn_at(W - 96, H - 60).size(), 1u) << "the start weapon in the panel";
        EXPECT_TRUE(l.drawn_at(W - 48, H - 60).empty()) << "no golden weapon won: none beside it";
        // Counted over the whole frame and not at set places: 2 open and 11 locked crowns make 13,
        // and a corner badge still drawn beside the open panel would turn the 2 into 3.
        int crowns = 0, shut = 0;
        for (const DrawCall& c : l.log) {
            crowns += c.sprite == "sprLoadoutCrown";
            shut += c.sprite == "sprLoadoutCrownLocked";
        }
        EXPECT_EQ(crowns, 2) << "no crown and crown 5";
        EXPECT_EQ(shut, 11);
    }
    {
        SCOPED_TRACE("a weekly run");
        Loadout l("", [](UberCont& uc) {
            uc.daily_run = uc.weekly_run = 1;
            uc.weekly_data = Value{{"seed", 99}, {"char", 2}, {"startwep", kGold}, {"crown", 6}};
        });
        l.mw.gw.frames(300);
        const double W = l.at().W, H = l.at().H;
        // Besides showing that the arrow is gone, this call draws the frame that the drawn_at()
        // checks below read.
        EXPECT_TRUE(l.drawn("sprLoadoutArrow").empty());
        const auto wep = l.drawn_at(W - 48, H - 56);
        ASSERT_EQ(wep.size(), 1u);
        // The expected name is looked up from weapon number to sprite number to sprite, so the
        // test follows the weapon table if its art changes.
        EXPECT_EQ(wep[0].sprite, l.mw.gw.sprites.get(static_cast<int>(uber_weapons(l.w()).wep_sprt(kGold).value_or(-1)))->name)
            << "the preset weapon in hand";
        EXPECT_EQ(wep[0].xscale, 2);
        EXPECT_EQ(wep[0].angle, 30);
        const auto badge = l.drawn_at(W - 56, H - 76);
        ASSERT_EQ(badge.size(), 1u);
        EXPECT_EQ(badge[0].frame, 6);
    }
}
