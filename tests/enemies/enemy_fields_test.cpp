// The fields of enemy kinds as a dump shows them: the damageable base's,
// the enemy base's, then the kind's own, and the one reader's refusals.
#include "bosses/bandit_boss.h"
#include "core/log_capture.h"
#include "enemies/kinds.h"
#include "enemy_fixture.h"
#include "run/world_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvx::test {
namespace {

using Names = std::vector<std::string>;

// Names come out in the order the record holds them, so comparing two lists checks the order as
// well as the presence of fields.
Names keys(const Value& record) {
    Names out;
    for (auto it = record.begin(); it != record.end(); ++it) out.push_back(it.key());
    return out;
}

// The first list is taken by value and extended, so the shared lists below stay as they are and
// calls can be nested.
Names cat(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Names kHitme = {"hp",       "max_hp",   "team",     "size",       "inframes",     "last_hit",
                      "raddrop",  "corpse",   "index",    "spr_idle",   "spr_walk",     "spr_hurt",
                      "spr_dead", "spr_chrg", "spr_fire", "spr_shadow", "spr_shadow_x", "spr_shadow_y",
                      "snd_hurt", "snd_dead"};
const Names kEnemyFields = {"meleedamage", "walk",  "ammo",   "canmelee", "givekill", "gunangle",
                            "wkick",       "right", "hit_id", "target",   "snd_mele"};
// Has to stay below the two lists it joins: constants of one file are initialised from top to
// bottom, and above them it would copy empty lists.
const Names kEnemy = cat(cat(kHitme, kEnemyFields), {"alarm"});

TEST(EnemyFields, ADumpListsTheBasesFieldsThenTheKindsOwnInOrder) {
    EnemyWorld ew;
    struct Case {
        Instance* inst;
        Names fields;
    };
    auto& big = *ew.w.create<BigMaggot>(10016, 10016);
    // A value other than the usual one, so the dump below shows that it is read from the instance.
    big.rage = 1;
    // A second maggot goes under ground, which leaves the first one for its own case.
    auto* burrow = ew.w.create<BigMaggot>(10100, 10016)->burrow();
    ASSERT_NE(burrow, nullptr);
    const Case kCases[] = {
        {ew.w.create<Bandit>(10016, 10016), kEnemy},
        {&big, cat(kEnemy, {"rage"})},
        // Under ground it is no enemy, but keeps what the maggot had.
        {burrow, cat(cat(kHitme, kEnemyFields), {"alarm", "rage", "surfacing"})},
        {ew.w.create<Ratking>(10016, 10016), cat(kEnemy, {"spawns", "mydir"})},
        {ew.w.create<Exploder>(10016, 10016), cat(kEnemy, {"close"})},
        {ew.w.create<Mimic>(10016, 10016), cat(kEnemy, {"spr_closed", "spr_blink"})},
        {ew.w.create<JungleFly>(10016, 10016), cat(kEnemy, {"fire", "rage"})},
        {ew.w.create<BanditBoss>(10016, 10016),
         cat(kEnemy, {"shot", "chargewait", "charge", "intro", "sndhalfhp", "sndtaunt", "tauntdelay",
                      "spr_idle_normal", "spr_walk_normal", "spr_fire_normal", "spr_idle_charge",
                      "spr_walk_charge", "spr_fire_charge"})},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.inst->object_name());
        const Value dump = instance_json(*c.inst);
        ASSERT_TRUE(dump.contains("fields"));
        const Value& f = dump["fields"];
        EXPECT_EQ(keys(f), c.fields);
        // Cast to the damageable base and not to enemy, because the burrow in the list is only the
        // former.
        const auto& h = static_cast<const hitme&>(*c.inst);
        EXPECT_EQ(f["hp"], Value(h.hp));
        EXPECT_EQ(f["max_hp"], Value(h.max_hp));
        EXPECT_EQ(f["spr_idle"], Value(h.spr_idle));
    }
    EXPECT_EQ(instance_json(big)["fields"]["rage"], Value(1));
    EXPECT_EQ(instance_json(*burrow)["fields"]["surfacing"], Value(false));
    // The burrow starts with 30 frames on its first alarm, and the dump shows alarms by index.
    EXPECT_EQ(instance_json(*burrow)["fields"]["alarm"][0], Value(30));
}

TEST(EnemyFields, AReadRefusesATeamOrAFacingOutOfRangeAndChangesNothing) {
    EnemyWorld ew;
    Bandit& b = *ew.w.create<Bandit>(10016, 10016);
    // A good member beside the bad one is not set either.
    const char* kRefused[] = {R"({"hp": 1, "team": 4})", R"({"hp": 1, "team": -2})", R"({"hp": 1, "right": 2})",
                              R"({"hp": 1, "right": -1.5})", R"({"hp": 1, "right": "left"})"};
    // Team is refused at 4 and -2 but read at 3 below. A facing must be a side: 2, -1.5 and text
    // are refused, -1 is read.
    for (const char* record : kRefused) {
        SCOPED_TRACE(record);
        // All fields are kept for the comparison. A new bandit has 4 hit points, so a record
        // applied halfway would show as 1.
        const Value before = fields_write(b);
        // A new capture each time round, so exactly one warning belongs to each refused record.
        LogCapture log;
        EXPECT_FALSE(fields_read(b, *value_parse(record), "test"));
        EXPECT_EQ(fields_write(b), before);
        EXPECT_EQ(log.warnings.size(), 1u);
    }
    // The same hit points beside good values are accepted, so the refusals above were due to the
    // bad member alone.
    EXPECT_TRUE(fields_read(b, *value_parse(R"({"hp": 1, "team": 3, "right": -1})"), "test"));
    EXPECT_EQ(b.hp, 1);
    EXPECT_EQ(b.team, 3);
    EXPECT_EQ(b.right, -1);
}

} // namespace
} // namespace hvx::test
