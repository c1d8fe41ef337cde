// The player's start values, its sprites and voices by name, and its fields
// by name for the snapshot and co-op.
#include "support/build_paths.h"
#include "core/game.h"
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "player/spawn.h"
#include "run/game_cont.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Checks a new player's start values, the sprites and sounds it finds by name, its crown in daily
// and weekly runs, and the saving and restoring of its fields. The sprite table is loaded on first
// use and then shared; as a static it outlives the worlds that point to it. Expected sprites are
// looked up by name in that same table, so the tests do not depend on how sprites are numbered.
// Restoring goes from fields_write through a Value to fields_read, which must refuse a bad value
// and change nothing.
const SpriteTable& shipped_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return t;
    }();
    return table;
}

struct PlayerWorld {
    World w{&shipped_sprites()};
    Audio audio{AudioOutput::Mixer};
    PlayerWorld() {
        w.globals = std::make_unique<Game>();
        w.add_room({"romGame", nullptr});
        w.start(0);
        SoundTable t;
        // Only these three names exist in the table, so the lookup of any other, such as
        // sndMutant1Valt, gives -1.
        t.load_manifest_text("sndMutant1Hurt 1 voice\nsndMutant1Wrld 2 voice\nsndMutant9Valt 3 voice\n");
        audio.use_table(std::move(t));
        w.audio = &audio;
    }
    // The audio is declared after the world and so destroyed before it; the pointer is cleared
    // while both are still alive.
    ~PlayerWorld() { w.audio = nullptr; }
    double sprite(const char* name) const { return shipped_sprites().find(name); }
};

double field(const Player& p, const char* name) {
    const auto v = field_get(p, name);
    // An ASSERT cannot be used in a function that returns a value, so a missing field is reported
    // here and -99 returned, which no row expects.
    EXPECT_TRUE(v.has_value()) << name;
    return v ? value_number(*v) : -99;
}

TEST(PlayerStart, CreationGivesTheStartTable) {
    PlayerWorld pw;
    // The run's crown is set before the spawn, because the player takes its own from it; the table
    // below expects the same 5.
    pw.w.create<GameCont>(0, 0)->crown = 5;
    const Player& p = *scrSpawnPlayer(pw.w, 10016, 10016, 0, 1, 0);
    struct Want {
        const char* name;
        double value;
    };
    const Want kWant[] = {
        {"index", 0},
        {"is_me", 1},
        {"team", 2},
        {"size", 5},
        {"race", 1},
        {"crown", 5},
        {"max_hp", 8},
        {"hp", 8},
        {"lsthealth", 8},
        {"last_hp", 8},
        {"last_hit", -1},
        {"can_pick", 1},
        {"can_die", 1},
        {"cantoxic", 1},
        {"wep", 0},
        {"bwep", 0},
        {"accuracy", 1},
        {"maxspeed", 4},
        {"level", 1},
        {"can_shoot", 1},
        {"bcan_shoot", 0},
        {"wepflip", 1},
        {"bwepflip", 1},
        {"right", 1},
        {"wepright", 1},
        {"back", 1},
        {"rogue_ammo", 1},
        {"rogue_ammo_max", 3},
        {"canwalk", 1},
        {"inframes", 0},
        {"spr_shadow", pw.sprite("sprShadow")},
        {"spr_shadow_y", 0},
    };
    for (const Want& want : kWant)
        EXPECT_EQ(field(p, want.name), want.value) << want.name;
    EXPECT_EQ(p.ammo, (std::array<double, 6>{999, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.friction, 0.45);
    EXPECT_EQ(p.image_speed, 0.4);
    EXPECT_EQ(p.alarm_[10], 10);
    EXPECT_EQ(p.alarm_[11], 1);
    EXPECT_EQ(p.sprite_index, pw.sprite("sprMutant1Idle"));
    EXPECT_EQ(p.mask_index, pw.sprite("mskPlayer"));
    EXPECT_TRUE(p.persistent);
}

TEST(PlayerStart, SpritesAndVoicesByName) {
    struct Case {
        double race, bskin;
        const char* idle; // the set's idle sprite
        const char* sit;
    };
    const Case kCases[] = {
        {1, 0, "sprMutant1Idle", "sprMutant1Sit"},
        {9, 1, "sprMutant9BIdle", "sprMutant9BSit"},
        {13, 1, "sprMutant13Idle", "sprMutant13Sit"}, // no B set: the A set
    };
    PlayerWorld pw;
    for (const Case& c : kCases) {
        Player& p = *pw.w.create<Player>(0, 0);
        p.race = c.race, p.bskin = c.bskin;
        // Setting race and bskin does not change the sprites by itself; this call looks them up
        // again from the two values.
        p.assets_by_name();
        EXPECT_EQ(p.spr_idle, pw.sprite(c.idle)) << c.race;
        EXPECT_EQ(p.spr_sit, pw.sprite(c.sit)) << c.race;
        // A failed lookup gives a negative number, so this only asks that some dead sprite was
        // found.
        EXPECT_GE(p.spr_dead, 0) << c.race;
    }
    // No race is set here: a new Player starts with the sounds of race 1.
    const Player& fish = *pw.w.create<Player>(0, 0);
    EXPECT_EQ(fish.snd_hurt, pw.audio.find("sndMutant1Hurt"));
    EXPECT_EQ(fish.snd_wrld, pw.audio.find("sndMutant1Wrld"));
    EXPECT_EQ(fish.snd_valt, -1); // no such sound: silent
}

TEST(PlayerStart, DailyRunsStartWithoutACrown) {
    // The rows hold daily, weekly and the crown wanted: a daily run alone turns 5 into 1, while
    // one that is also weekly keeps the 5.
    for (const auto& [daily, weekly, want] : {std::tuple{0.0, 0.0, 5.0}, {1.0, 0.0, 1.0}, {1.0, 1.0, 5.0}}) {
        TempDir dir;
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        gw.uc()->daily_run = daily, gw.uc()->weekly_run = weekly;
        GameCont* gc = gw.world.create<GameCont>(0, 0);
        gc->crown = 5;
        EXPECT_EQ(scrSpawnPlayer(gw.world, 0, 0, 0, 1, 0)->crown, want) << daily << weekly;
        // The run's crown has to change together with the player's, or the two would disagree.
        EXPECT_EQ(gc->crown, want);
    }
}

TEST(PlayerFields, RoundTripAndCheckedRestore) {
    PlayerWorld pw;
    Player& p = *pw.w.create<Player>(0, 0);
    // The values differ from a new player's, so a field that is not carried over shows up. The 3.5
    // checks that a fraction survives, and wep 255 is accepted although 200 is refused below, so
    // the valid ids are not one unbroken range.
    p.race = 7, p.wep = 255, p.bwep = 1, p.hp = 3.5, p.ammo = {999, 40, 2, 0, 0, 1}, p.gunangle = 135;
    const Value saved = fields_write(p);
    EXPECT_EQ(saved["wep"], 255);
    EXPECT_EQ(saved["ammo"], Value::array({999, 40, 2, 0, 0, 1}));

    Player& other = *pw.w.create<Player>(0, 0);
    EXPECT_TRUE(fields_read(other, saved, "test"));
    // Writing the second player out again compares all the saved fields at once.
    EXPECT_EQ(fields_write(other), saved);

    // Refused, each leaving the field as it was.
    const std::pair<const char*, Value> kBad[] = {
        {"race", 0},
        {"race", 16},
        {"wep", 200},
        {"wep", 1.5},
        {"bwep", "x"},
        {"index", 4},
        {"is_me", 2},
        {"team", 4},
        {"hp", Value()},
        {"ammo", Value::array({1, 2})},
        {"ammo", Value::array({1, 2, 3, 4, 5, -1})},
        {"nosuch", 1},
    };
    for (const auto& [name, v] : kBad) {
        // Each record holds a single field, so the refusal can only name that one. The rows cover
        // values out of range, wrong types, a list too short, a negative entry in a full list and
        // an unknown name.
        Value in = Value::object();
        in[name] = v;
        EXPECT_EQ(fields_refusal(Player::static_type(), in), std::optional<std::string>(name))
            << name << " " << value_dump(v);
        EXPECT_FALSE(fields_read(other, in, "test")) << name;
    }
    // Checked once after all twelve refusals: a bad value written by any of them would still be
    // there.
    EXPECT_EQ(fields_write(other), saved);
}

} // namespace
} // namespace hvx::test
