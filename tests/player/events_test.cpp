// The footsteps by character group and floor, and the developer keys.
#include "support/build_paths.h"
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "play_fixture.h"
#include "player/footsteps.h"
#include "world/decor.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Plays footstep calls, the weekly crown rule and the developer keys on small worlds and checks
// what each leaves behind. The footstep tests listen through a loopback audio whose sound names
// come from the shipped manifest: a test sets the sprite and frame by hand, calls scrFootSteps,
// then drains the queued events with played(). The same call just before the step drops whatever
// the setup queued. The audio belongs to the derived struct and dies before the base's world, so
// the destructor first clears the world's pointer to it.
struct StepWorld : PlayWorld {
    Audio audio{AudioOutput::Loopback};
    StepWorld() {
        SoundTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt");
        audio.use_table(std::move(t));
        w.audio = &audio;
    }
    ~StepWorld() { w.audio = nullptr; }
    // The sounds played since the last call, by name.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const AudioEvent& e : audio.events())
            if (e.kind == AudioEventKind::Play) out.push_back(audio.name(e.sound));
        // This empties the queue of every kind of event, not just the plays copied above, so the
        // next call starts from nothing.
        audio.clear_events();
        return out;
    }
};

TEST(PlayerFootsteps, GroupAndMaterial) {
    enum class Under { plain, carpet, middle };
    struct Case {
        double race, material;
        Under under;
        const char* set; // the name the sound starts with; "" for none
    };
    const Case kCases[] = {
        {character::fish, 1, Under::plain, "sndFootCommonA"},
        {character::fish, 5, Under::plain, "sndFootCommonB"},
        {character::robot, 3, Under::plain, "sndFootRobotC"},
        {character::rebel, 2, Under::plain, "sndFootShoeB"},
        {character::plant, 4, Under::plain, "sndFootPlantA"},
        {character::viz_ozi, 2, Under::plain, "sndFootHeavy"},
        {character::crystal, 2, Under::carpet, "sndFootCommonA"},
        {character::crystal, 2, Under::middle, "sndFootCommonC"},
    };
    for (const Case& c : kCases) {
        StepWorld sw;
        Player& p = sw.spawn(c.race);
        Floor* f = sw.w.create<Floor>(p.x - 16, p.y - 16);
        f->material = c.material;
        // Both rows with an object on the floor use crystal on material 2 yet expect different
        // sets, A and C, so only the object can make the difference.
        if (c.under == Under::carpet) sw.w.create<Carpet>(p.x, p.y);
        if (c.under == Under::middle) sw.w.create<FloorMiddle>(p.x, p.y);
        // Without this drain sounds[0] could be a sound from the spawn instead of the step.
        sw.played();
        p.sprite_index = p.spr_walk;
        p.image_index = 2;
        scrFootSteps(p);
        const auto sounds = sw.played();
        // Fatal, because sounds[0] below must not be read from an empty list.
        ASSERT_FALSE(sounds.empty()) << c.race << " " << c.material;
        // Only the start of the name is compared, so whatever follows the set's name is free.
        EXPECT_TRUE(sounds[0].starts_with(c.set)) << sounds[0] << " for " << c.race << " on " << c.material;
    }
}

TEST(PlayerFootsteps, SilentWhenRollingHurtOrTheQuietZU) {
    struct Case {
        const char* what;
        double race, bskin, roll;
        bool hurt;
    };
    const Case kCases[] = {
        {"rolling", character::fish, 0, 1, false},
        {"hurt", character::fish, 0, 0, true},
        {"second-skin Z.U.", character::zu, 1, 0, false},
    };
    // Each row changes one thing about a player who stands on a floor at walk frame 2, a frame
    // that does step in the check further down.
    for (const Case& c : kCases) {
        StepWorld sw;
        Player& p = sw.spawn(c.race);
        p.bskin = c.bskin;
        sw.w.create<Floor>(p.x - 16, p.y - 16);
        sw.played();
        p.roll = c.roll;
        p.sprite_index = c.hurt ? p.spr_hurt : p.spr_walk;
        p.image_index = 2;
        scrFootSteps(p);
        EXPECT_TRUE(sw.played().empty()) << c.what;
    }
    // A walk steps on frames 2 and 5.
    StepWorld sw;
    Player& p = sw.spawn(character::fish);
    sw.w.create<Floor>(p.x - 16, p.y - 16);
    p.sprite_index = p.spr_walk;
    std::vector<int> on;
    // A frame is noted once per matching sound, so a doubled step on frame 2 would give {2, 2, 5}
    // and fail.
    for (int frame = 0; frame < 6; ++frame) {
        sw.played();
        p.image_index = frame;
        scrFootSteps(p);
        for (const auto& s : sw.played())
            if (s.starts_with("sndFootCommon")) on.push_back(frame);
    }
    EXPECT_EQ(on, (std::vector<int>{2, 5}));
}

TEST(PlayerTimers, TheWeeklyCrownCountsOnlyAsAWholeCrownId) {
    const std::pair<Value, double> kCases[] = {
        {Value(7), 7}, {Value(0), 0}, {Value(5.5), 0}, {Value(20), 0}, {Value("7"), 0}, {Value(), 0},
    };
    for (const auto& [given, want] : kCases) {
        TempDir dir;
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        gw.uc()->daily_run = gw.uc()->weekly_run = 1;
        gw.uc()->weekly_data = Value::object();
        // The null row leaves the key out altogether, which tests a missing entry rather than a
        // stored null.
        if (!given.is_null()) gw.uc()->weekly_data["crown"] = given;
        GameCont* gc = gw.world.create<GameCont>(0, 0);
        // No row expects 4, so a run crown that the weekly rule failed to replace shows up at
        // once, even where the given value is refused and 0 is wanted.
        gc->crown = 4;
        Player& p = *scrSpawnPlayer(gw.world, 10016, 10016, 0, character::fish, 0);
        gw.frame(); // the spawn's delayed rules
        EXPECT_EQ(p.crown, want) << value_dump(given);
        EXPECT_EQ(gc->crown, want) << value_dump(given);
    }
}

TEST(PlayerDevKeys, OnlyWithCtrlOnADesktopBuild) {
    struct Case {
        bool ctrl;
        double is_public;
        bool works;
    };
    for (const Case& c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, 1, false}}) {
        TempDir dir;
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        gw.world.create<GameCont>(0, 0);
        Player& p = *scrSpawnPlayer(gw.world, 10016, 10016, 0, character::fish, 0);
        gw.uc()->is_public = c.is_public;
        gw.frame_with([&](InputState& in) {
            if (c.ctrl) in.key_down(vk::control);
            in.key_down('H');
        });
        // A max_hp of 10000 is the sign that the key worked; comparing it with c.works checks the
        // effect and its absence in one line.
        EXPECT_EQ(p.max_hp == 10000, c.works) << c.ctrl << " " << c.is_public;
    }
}

} // namespace
} // namespace hvx::test
