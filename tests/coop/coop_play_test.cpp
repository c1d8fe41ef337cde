// Two real games in one process, over loopback: the host starts from the
// lobby, both play the first level together, an enemy killed on the host
// goes on the client, and the level's end takes both to the next one.
#include "bosses/bandit_boss.h"
#include "coop/coop_fixture.h"
#include "enemies/enemy.h"
#include "enemies/maggots.h"
#include "frontend/char_select.h"
#include "player/ids.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "player/skills.h"
#include "player/spawn.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "world/effects.h"
#include "world/rad_chest.h"

namespace hvx::test {
namespace {

struct Pair {
    int port = free_coop_port();
    CoopGame host{port, 11}, client{port, 12};
    void frames(int n) { step_all({&host, &client}, n); }
    template <class F> bool until(F&& cond, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            frames(1);
        }
        return cond();
    }
};

// Both games at the campfire, joined from the lobby.
void to_the_select_screen(Pair& p) {
    ASSERT_NE(p.port, 0);
    for (CoopGame* g : {&p.host, &p.client}) {
        uber(g->w())->showtutorial = 0;
        open_coop_lobby(g->w());
    }
    p.frames(1);
    p.host.w().first<CoopMenu>()->host_game();
    p.client.w().first<CoopMenu>()->join_remote("localhost");
    ASSERT_TRUE(p.until([&] { return p.client.cc()->index == 1; }, 30));
    p.frames(1);
    EXPECT_EQ(p.host.w().first<CoopMenu>()->text, "PLAYERS JOINED: 2/4");
    EXPECT_EQ(p.client.w().first<CoopMenu>()->text, "CONNECTED!#WAITING FOR HOST TO START THE GAME...");

    p.host.cc()->start_game();
    ASSERT_TRUE(p.until([&] { return p.host.w().exists<Menu>() && p.client.w().exists<Menu>(); }, 200));
    EXPECT_FALSE(p.client.w().exists<CoopMenu>());
    EXPECT_EQ(game(p.client.w()).rng.seed(), game(p.host.w()).rng.seed());
}

// Both games in 1-1 with one FISH each.
void start_together(Pair& p) {
    ASSERT_NO_FATAL_FAILURE(to_the_select_screen(p));
    for (CoopGame* g : {&p.host, &p.client})
        for (double i : {0.0, 1.0}) {
            PlayerInstance r(i, character::fish, 0);
            r.cwep = uber(g->w())->race_swep[character::fish];
            playerinstance_set(g->w(), r);
        }
    scrRunStart(p.host.w());
    ASSERT_TRUE(p.until([&] {
        return p.host.w().exists<Player>() && p.client.w().exists<Player>() &&
               !p.host.w().exists<GenCont>() && !p.client.w().exists<GenCont>();
    }));
    p.frames(2);
}

// A character picked at one campfire shows at the other's: the record and
// the slot's figure there; a choice for another peer's slot changes nothing.
TEST(CoopPlay, ACharacterChoiceShowsAtTheOtherCampfire) {
    Pair p;
    ASSERT_NO_FATAL_FAILURE(to_the_select_screen(p));
    World& hw = p.host.w();
    World& cw = p.client.w();
    auto card = [](World& w, double race) {
        CharSelect* found = nullptr;
        w.with<CharSelect>([&](CharSelect& c) { found = c.num == race ? &c : found; });
        return found;
    };
    auto race_of = [](World& w, double slot) { return playerinstance_get(w, slot)->race; };
    card(cw, character::crystal)->leftPressed();
    card(hw, character::fish)->leftPressed();
    p.frames(2);
    EXPECT_EQ(race_of(hw, 1), character::crystal);
    EXPECT_EQ(hw.first<Menu>()->ports_x[1], 150);
    EXPECT_EQ(race_of(cw, 0), character::fish);
    EXPECT_EQ(cw.first<Menu>()->ports_x[0], 150);

    ByteBuffer forged;
    write_player_choice(forged, {0, character::crystal, 0, 1});
    p.host.hand(bytes_of(forged), "127.0.0.1", p.client.host.port_of(p.client.cc()->socket));
    EXPECT_EQ(race_of(hw, 0), character::fish) << "the client chose for the host";
    EXPECT_EQ(game(hw).console_log.lines().back(), "CoopController exception: player 0 is not the sender's");
    write_player_choice(forged, {1, character::fish, 0, 1});
    p.client.hand(bytes_of(forged), "127.0.0.1", p.port);
    EXPECT_EQ(race_of(cw, 1), character::crystal) << "the host chose for the client";
    EXPECT_EQ(game(cw).console_log.lines().back(), "CoopController exception: player 1 is this peer's own");
    EXPECT_EQ(p.host.cc()->errorcount, 1);
    EXPECT_EQ(p.client.cc()->errorcount, 1);
}

TEST(CoopPlay, TwoGamesPlayALevelTogether) {
    Pair p;
    ASSERT_NO_FATAL_FAILURE(start_together(p));
    World& hw = p.host.w();
    World& cw = p.client.w();
    ASSERT_EQ(hw.count<Player>(), 2);
    ASSERT_EQ(cw.count<Player>(), 2);
    EXPECT_EQ(find_local_player(hw)->index, 0);
    EXPECT_EQ(find_local_player(cw)->index, 1);
    EXPECT_EQ(hw.count<enemy>(), cw.count<enemy>()) << "one level from one seed";

    // Each one's player stands where its owner put it.
    Player* h0 = find_local_player(hw);
    Player* c1 = find_local_player(cw);
    h0->x += 7, c1->y += 5;
    p.frames(3);
    EXPECT_NEAR(player_of_index(cw, 0)->x, h0->x, 0.01);
    EXPECT_NEAR(player_of_index(hw, 1)->y, c1->y, 0.01);

    // An enemy killed on the host goes on the client, and both count it.
    enemy* target = hw.first<enemy>();
    ASSERT_NE(target, nullptr);
    const double index = target->index;
    const double kills = game_cont(hw)->kills;
    target->hp = 0;
    p.frames(3);
    bool on_client = false;
    cw.with<enemy>([&](enemy& e) { on_client = on_client || e.index == index; });
    EXPECT_FALSE(on_client);
    EXPECT_EQ(game_cont(hw)->kills, kills + 1);
    EXPECT_EQ(game_cont(cw)->kills, game_cont(hw)->kills);
    EXPECT_EQ(p.host.cc()->errorcount, 0);
    EXPECT_EQ(p.client.cc()->errorcount, 0);
}

// The host's exit opens on the client; a player in each one's portal takes
// both on, once, whether a peer hears the other's level change before its
// own portal closes or only after both have closed.
TEST(CoopPlay, TheExitTakesBothGamesToTheNextLevelOnce) {
    for (const bool unheard : {false, true}) {
        SCOPED_TRACE(unheard ? "both portals close unheard" : "one peer hears the other first");
        Pair p;
        ASSERT_NO_FATAL_FAILURE(start_together(p));
        World& hw = p.host.w();
        World& cw = p.client.w();
        const double hard = game_cont(hw)->hard, rooms = game_cont(hw)->waypoints;
        ASSERT_EQ(game_cont(cw)->hard, hard);
        ASSERT_EQ(game_cont(cw)->waypoints, rooms);
        // The level cleared: the last body's timer opens the exit.
        for (const TypeInfo* t : {&enemy::static_type(), &BigMaggotBurrow::static_type(),
                                  &WantBoss::static_type(), &RadMaggotChest::static_type()})
            hw.destroy_all(*t, false);
        p.frames(1);
        hw.create<Corpse>(find_local_player(hw)->x, find_local_player(hw)->y)->alarm(0);
        ASSERT_TRUE(hw.exists<Portal>());
        ASSERT_TRUE(p.until([&] { return cw.exists<Portal>(); }, 30)) << "the exit opens on the client";
        p.host.host.held = p.client.host.held = unheard;
        ASSERT_TRUE(p.until(
            [&] {
                for (World* w : {&hw, &cw})
                    if (Player* me = find_local_player(*w); me && w->first<Portal>())
                        me->x = w->first<Portal>()->x, me->y = w->first<Portal>()->y;
                return game_cont(hw)->subarea == 2 && game_cont(cw)->subarea == 2 && !hw.exists<GenCont>() &&
                       !cw.exists<GenCont>();
            },
            1200));
        p.host.host.held = p.client.host.held = false;
        p.frames(60);
        for (World* w : {&hw, &cw}) {
            EXPECT_EQ(game_cont(*w)->area, 1);
            EXPECT_EQ(game_cont(*w)->subarea, 2);
            EXPECT_EQ(game_cont(*w)->hard, hard + 1);
            EXPECT_EQ(game_cont(*w)->waypoints, rooms + 1) << "one level change, the level built once";
            EXPECT_EQ(w->count<Player>(), 2);
        }
        EXPECT_EQ(hw.count<enemy>(), cw.count<enemy>());
        EXPECT_EQ(p.host.cc()->errorcount, 0);
        EXPECT_EQ(p.client.cc()->errorcount, 0);
    }
}

// A pick on the level-up screen of either game reaches the other one: the
// press that selects shows there, the press that applies applies there.
TEST(CoopPlay, ALevelUpPickAppliesInBothGames) {
    Pair p;
    ASSERT_NO_FATAL_FAILURE(start_together(p));
    World& hw = p.host.w();
    World& cw = p.client.w();
    auto offers = [](World& w) {
        std::vector<double> out;
        w.with<SkillIcon>([&](SkillIcon& s) { out.push_back(s.skill); });
        return out;
    };
    auto selected = [](World& w, double skill) {
        bool on = false;
        w.with<SkillIcon>([&](SkillIcon& s) { on = on || (s.skill == skill && s.selected > 0); });
        return on;
    };
    for (auto [picker, other] : {std::pair{&hw, &cw}, {&cw, &hw}}) {
        SCOPED_TRACE(picker == &hw ? "the host picks" : "the client picks");
        for (World* w : {&hw, &cw}) {
            game_cont(*w)->skillpoints = 1;
            w->create<LevCont>(0, 0);
        }
        p.frames(30); // the offers slide in
        ASSERT_FALSE(offers(*picker).empty());
        ASSERT_EQ(offers(*picker), offers(*other)) << "one offer from one run";
        SkillIcon& icon = *picker->nth<SkillIcon>(1);
        const double skill = icon.skill;
        icon.press();
        p.frames(2);
        EXPECT_TRUE(selected(*other, skill));
        icon.press();
        p.frames(2);
        for (World* w : {&hw, &cw}) {
            EXPECT_TRUE(skill_get(&game_cont(*w)->skills, static_cast<MutationId>(skill)));
            EXPECT_EQ(game_cont(*w)->skillpoints, 0);
        }
        p.frames(30);
    }
    EXPECT_EQ(p.host.cc()->errorcount, 0);
    EXPECT_EQ(p.client.cc()->errorcount, 0);
}

} // namespace
} // namespace hvx::test
