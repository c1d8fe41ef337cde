// What the abilities' objects and the vault's statue look like, on a real
// level with the real renderer: JUGGERNAUT's walking shield, the ally's
// bubble under water and the proto statue's damaged look.
#include "core/areas.h"
#include "core/utils.h"
#include "player/ability_objects.h"
#include "player/allies.h"
#include "player/ids.h"
#include "run/tiles.h"
#include "render/drawn_game.h"
#include "world/vault.h"
#include "world/world_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hvx::test {
namespace {

// Where in the log a sprite of this name was first drawn in the world; -1 if not.
long drawn_at(const DrawLog& log, std::string_view name) {
    const auto it = std::find_if(log.begin(), log.end(), [&](const DrawCall& c) {
        return c.kind == DrawCall::Kind::sprite && c.sprite == name && c.pass == DrawPass::world;
    });
    return it == log.end() ? -1 : it - log.begin();
}

CrystalShield& shield_of(DrawnGame& g, Player& p) {
    p.ultra = 2; // JUGGERNAUT
    CrystalShield* s = g.world().create<CrystalShield>(p.x, p.y);
    s->take_owner(p);
    return *s;
}

TEST(JuggernautShield, WalkingHalvesBehindAndOverTheShieldFacingTheWalk) {
    DrawnGame g;
    g.hold_camera();
    Player& me = g.add_player();
    CrystalShield& mine = shield_of(g, me);
    // Keeps the shield up as the held special input would.
    g.world().input.mouse_down(mb::right);

    const DrawLog& still = g.frame();
    const long back = drawn_at(still, "sprJuggernautBackIdle"), front = drawn_at(still, "sprJuggernautFrontIdle");
    const long body = drawn_at(still, "sprCrystalShield");
    ASSERT_GE(back, 0);
    ASSERT_GE(front, 0);
    ASSERT_GE(body, 0);
    EXPECT_LT(back, body);
    EXPECT_GT(front, body);
    EXPECT_EQ(still[back].y, mine.y + 6);
    EXPECT_EQ(still[front].y, mine.y + 4);
    EXPECT_EQ(still[body].y, mine.y - 3);
    EXPECT_EQ(still[back].xscale, 1);
    EXPECT_EQ(drawn_at(still, "sprJuggernautBackWalk"), -1) << "standing: the idle form";

    // Walking left: the walking form, facing left, its frame stepping 0.4 a draw.
    g.world().input.key_down('A');
    DrawLog walking;
    for (int i = 0; i < 5; ++i) walking = g.frame();
    ASSERT_GT(me.speed, 0);
    const long walk_back = drawn_at(walking, "sprJuggernautBackWalk");
    ASSERT_GE(walk_back, 0);
    EXPECT_GE(drawn_at(walking, "sprJuggernautFrontWalk"), 0);
    EXPECT_EQ(walking[walk_back].xscale, -1);
    EXPECT_EQ(walking[walk_back].frame, static_cast<int>(std::floor(mine.walk)) % 4);
    EXPECT_GE(mine.walk, 1.6);
    EXPECT_EQ(walking[walk_back].x, mine.x);
}

TEST(JuggernautShield, AnotherPlayersShieldShowsOnlyItsBackHalf) {
    DrawnGame g;
    g.hold_camera();
    Player& other = g.add_player(1, character::crystal);
    ASSERT_EQ(other.is_me, 0);
    shield_of(g, other);
    const DrawLog& log = g.frame();
    EXPECT_GE(drawn_at(log, "sprJuggernautBackIdle"), 0);
    EXPECT_EQ(drawn_at(log, "sprJuggernautFrontIdle"), -1);
    // Without JUGGERNAUT no half at all.
    other.ultra = 0;
    EXPECT_EQ(drawn_at(g.frame(), "sprJuggernautBackIdle"), -1);
}

// With HALVORAX BUTT the local player sees where the shield will take it.
TEST(CrystalShield, TheButtPreviewsTheTeleportOnTheFloorNearestThePointer) {
    DrawnGame g;
    g.hold_camera();
    Player& me = g.add_player();
    g.run->skills.add(mutation::halvorax_butt);
    CrystalShield* s = g.world().create<CrystalShield>(me.x, me.y);
    s->take_owner(me);
    g.world().input.mouse_move(40, 40);
    const DrawLog& log = g.frame();
    const Instance* f = g.world().nearest<Floor>(g.world().mouse_world_x(), g.world().mouse_world_y());
    ASSERT_NE(f, nullptr);
    int owner = 0, shield = 0;
    for (const DrawCall& c : log) {
        if (c.kind != DrawCall::Kind::sprite || c.x != f->x + 16 || c.y != f->y + 16) continue;
        owner += c.alpha == 0.5 && c.sprite == g.sprites.get(static_cast<int>(me.spr_idle))->name;
        shield += c.alpha == 0.3 && c.sprite == "sprCrystalShield" && c.frame == 3;
    }
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(shield, 1);
}

TEST(Ally, WearsABubbleOnlyUnderWater) {
    for (const double area : {area::desert, area::oasis}) {
        DrawnGame g;
        g.hold_camera();
        Player& p = g.add_player();
        g.run->area = area;
        Ally* a = g.world().create<Ally>(p.x + 20, p.y);
        a->creator = p.id;
        bool bubbled = false;
        for (const DrawCall& c : sprites_named(g.frame(), "sprPlayerBubble", DrawPass::world))
            bubbled = bubbled || (c.x == a->x && c.y == a->y);
        EXPECT_EQ(bubbled, area == area::oasis) << area;
    }
}

TEST(ProtoStatue, LooksDamagedBelowSeventyPercent) {
    DrawnGame g;
    g.hold_camera();
    Player& p = g.add_player();
    ProtoStatue* s = g.world().create<ProtoStatue>(p.x + 40, p.y);
    g.world().destroy_all(enemy::static_type(), false); // its guard
    EXPECT_GE(drawn_at(g.frame(), "sprProtoStatueIdle"), 0);
    s->hp = 0.7 * s->max_hp;
    EXPECT_GE(drawn_at(g.frame(), "sprProtoStatueIdle"), 0) << "at 70% it still stands whole";
    s->hp = 0.6 * s->max_hp;
    const DrawLog& damaged = g.frame();
    EXPECT_GE(drawn_at(damaged, "sprProtoStatueDamagedIdle"), 0);
    EXPECT_EQ(drawn_at(damaged, "sprProtoStatueIdle"), -1);
    // A hit flashes the damaged hurt image, then the damaged idle returns.
    show_hurt(*s);
    EXPECT_GE(drawn_at(g.frame(), "sprProtoStatueDamagedHurt"), 0);
    bool back = false;
    for (int i = 0; i < 30 && !back; ++i) back = drawn_at(g.frame(), "sprProtoStatueDamagedIdle") >= 0;
    EXPECT_TRUE(back);
}

TEST(VaultStatue, WearsItsOwnIdleAndHurtImages) {
    DrawnGame g;
    g.hold_camera();
    Player& p = g.add_player();
    VaultStatue* s = g.world().create<VaultStatue>(p.x + 40, p.y);
    EXPECT_GE(drawn_at(g.frame(), "sprVaultStatueIdle"), 0);
    show_hurt(*s);
    EXPECT_GE(drawn_at(g.frame(), "sprVaultStatueHurt"), 0);
    EXPECT_EQ(s->spr_dead, sprite_named(g.world(), "sprVaultStatueDead")) << "its corpse";
}

} // namespace
} // namespace hvx::test
