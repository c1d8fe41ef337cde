// The fields of shots, blasts, pickups and allies: each kind lists its
// parent's fields then its own, and every value a kind writes it reads back.
#include "projectiles/shot_world.h"

#include "engine/fields.h"
#include "player/allies.h"
#include "projectiles/blasts.h"
#include "projectiles/bolts.h"
#include "projectiles/bullets.h"
#include "projectiles/bursts.h"
#include "weapons/weapon_table.h"
#include "weapons/wep_pickup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvx::test {
namespace {

std::vector<std::string> names(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const auto& f : fields_of(t).defs)
        out.push_back(f.name);
    return out;
}

TEST(ShotFields, AKindListsItsParentsFieldsThenItsOwn) {
    struct Case {
        const TypeInfo& kind;
        std::vector<std::string> own;
    };
    const Case cases[] = {
        {kind<BouncerBullet>(), {"bounce"}},
        {kind<RainbowBolt>(), {"target", "col"}},
        // Its live flag narrows the inherited `damage` in place.
        {kind<Bolt>(), {"target"}},
        {kind<Explosion>(), {"hit_id", "team", "dmg"}},
        {kind<SmallExplosion>(), {}},
        {kind<WepPickup>(), {"wep", "ammo", "curse", "creator", "team", "rotspeed"}},
        {kind<Ally>(),
         {"creator", "target", "meleedamage", "gunangle", "wkick", "walk", "right", "spr_appear", "spr_stand",
          "spr_gun"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> want = names(*c.kind.parent);
        want.insert(want.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(names(c.kind), want) << c.kind.name;
    }
}

// The fields that check more than a range.
TEST(ShotFields, ANarrowedOrCheckedFieldRefusesWhatDoesNotFit) {
    struct Case {
        const TypeInfo& kind;
        const char* record;
        bool fits;
    };
    const Case cases[] = {
        {kind<Bolt>(), R"({"damage": 1})", true},
        {kind<Bolt>(), R"({"damage": 3})", false},
        {kind<Bullet1>(), R"({"damage": 3})", true},
        {kind<WepPickup>(), R"({"wep": 2})", true},
        {kind<WepPickup>(), R"({"wep": 200})", false}, // no such weapon
        {kind<ProjectileBurst>(), R"({"proj": "Bullet2"})", true},
        {kind<ProjectileBurst>(), R"({"proj": null})", true},
        {kind<ProjectileBurst>(), R"({"proj": "Wall"})", false}, // no shot
        {kind<ProjectileBurst>(), R"({"proj": "NoSuchKind"})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!fields_refusal(c.kind, *value_parse(c.record)).has_value(), c.fits)
            << c.kind.name << c.record;

    // A pickup whose `wep` is set becomes that weapon whole.
    WepPickup p;
    ASSERT_TRUE(field_set(p, "wep", 2, "test"));
    EXPECT_EQ(p.wep, 2);
    EXPECT_EQ(p.type, weapon_row(2)->wep_type);
    EXPECT_EQ(p.name, weapon_row(2)->wep_name);
}

// A declared field whose setter refuses what its getter gives would make a
// snapshot or a co-op sync of that kind fail: every shot kind, as created and
// a few frames on, writes a record a fresh instance takes whole.
TEST(ShotFields, EveryShotKindReadsBackWhatItWrites) {
    ShotWorld s;
    s.floor_under(160, 160);
    s.player(160, 160);
    const TypeRegistry& reg = TypeRegistry::get();
    std::vector<InstId> made;
    for (int id = 0; id < reg.count(); ++id) {
        const TypeInfo* t = reg.by_id(id);
        if (!t || !t->factory || !t->is_a(projectile::static_type())) continue;
        if (Instance* i = s.w.create_instance(*t, 200, 160); i && i->exists()) made.push_back(i->id);
    }
    ASSERT_GT(made.size(), 80u);
    auto round_trip = [&](const char* when) {
        for (InstId id : made) {
            const Instance* i = s.w.find(id);
            if (!i) continue;
            const Value written = fields_write(*i);
            const auto fresh = i->object_type().factory();
            EXPECT_TRUE(fields_read(*fresh, written, "test")) << i->object_name() << " " << when;
            EXPECT_EQ(fields_write(*fresh), written) << i->object_name() << " " << when;
        }
    };
    round_trip("as created");
    s.frame(4);
    round_trip("4 frames on");
}

} // namespace
} // namespace hvx::test
