// The player's timers, room start and end, drawing, the horn tap and the
// developer keys.
#include "bosses/bosses.h"
#include "player/ability_objects.h"
#include "weapons/weapon_names.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/print.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "frontend/unlock_screen.h"
#include "frontend/unlocks.h"
#include "modding/resource_packs.h"
#include "player/player.h"
#include "player/crown_companion.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/weapon_ids.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace hvx {

namespace {

// False for an empty hand or an id without a row.
bool name_has(const Player& p, double wep, std::string_view part) {
    const WeaponRow* row = p.row_of(wep);
    return row && row->wep_name.find(part) != std::string_view::npos;
}

// Enemies pushed off the level die; the seat bosses, the hunter and the
// big ones stay.
void kill_off_floor(World& w) {
    w.with<enemy>([&](enemy& e) {
        if (e.is<Nothing>() || e.is<Nothing2>() || e.is<LilHunter>() || e.max_hp >= 50) return;
        // Only the enemy's rounded position is tested, not its whole mask, so overhanging the edge
        // with the centre still on floor is survivable.
        if (!w.collision_point(round_even(e.x), round_even(e.y), Floor::static_type())) e.hp = 0;
    });
}

bool solid_at(World& w, double px, double py) {
    return w.collision_point(px, py, Wall::static_type()) != nullptr;
}

void refresh_walls(World& w) {
    for (InstId wid : run_globals(w).lisUpdateWalls) {
        // The list holds ids, not pointers, because a wall may have been destroyed since it was
        // listed; such entries are skipped.
        Wall* wall = w.find_as<Wall>(wid);
        if (!wall) continue;
        const double x = wall->x, y = wall->y;
        // Walls sit on a 16 px grid, so an offset of 8 hits the middle of a cell: y + 24 is the
        // cell below. A wall shows its face only above floor.
        wall->visible = w.collision_point(x + 8, y + 24, Floor::static_type()) != nullptr;
        // The sides are trimmed by 4 px where another wall adjoins. No neighbours give l 0 and w
        // 24, one on the left 4 and 20, one on the right 0 and 20, both 4 and 16. Despite its
        // name, `r` does for the top what `l` does for the left, and h goes with it.
        wall->l = solid_at(w, x - 8, y + 8) ? 4 : 0;
        wall->w = solid_at(w, x + 24, y + 8) ? 20 - wall->l : 24 - wall->l;
        wall->r = solid_at(w, x + 8, y - 8) ? 4 : 0;
        wall->h = solid_at(w, x + 8, y + 24) ? 20 - wall->r : 24 - wall->r;
        // The eight surrounding cells get a wall-top where they hold neither wall, floor nor an
        // existing top, so repeated refreshes don't pile them up.
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                if (i == 0 && j == 0) continue;
                const double tx = x + 16 * i, ty = y + 16 * j;
                // A wall-top on a wall or floor would only remove itself.
                if (solid_at(w, tx + 8, ty + 8) || w.collision_point(tx + 8, ty + 8, Floor::static_type())) continue;
                if (!w.collision_point(tx + 8, ty + 8, TopSmall::static_type())) w.create<TopSmall>(tx, ty);
            }
    }
}

// Every enemy dies and the usual exit opens at the player.
void open_exit(Player& p) {
    World& w = p.world();
    w.with<enemy>([](enemy& e) { e.hp = 0; });
    w.create<Portal>(p.x, p.y)->type = 1;
}

} // namespace

void Player::alarm(int n) {
    World& w = world();
    GameCont* gc = game_cont(w);
    // Alarm 10 is the repeating upkeep, every 10 steps. Alarm 11 applies the crown's starting
    // effects and the first swing angle, and isn't re-armed here.
    if (n == 10) {
        // Re-armed before the work, so an exception below can't end the cycle.
        alarm_[10] = 10;
        try {
            if (race == character::horror && ultra == 2) {
                // Once the enemies' summed hp is 150 or less, they die together: three with 50
                // each qualify, one more hp doesn't. Vans don't add to the sum.
                double sum = 0;
                w.with<enemy>([&](enemy& e) {
                    if (!e.is<Van>()) sum += e.hp;
                });
                if (sum <= 150) w.with<enemy>([](enemy& e) { e.hp = 0; });
            }
            kill_off_floor(w);
            if (const UberCont* uc = uber(w); uc && uc->opt_walls != 0) refresh_walls(w);
        } catch (const std::exception& e) {
            // An error in the upkeep is printed and dropped; the mutation and sparkle code below
            // still runs.
            print(w, e.what());
        }
        // The existence check keeps it to one per world, owned by whichever player gets here
        // first.
        if (run_holds(w, mutation::gamma_guts) && !w.exists<GammaGuts>()) w.create<GammaGuts>(x, y)->owner = id;
        // One chance in three per upkeep round while a gold weapon is in hand; half of the
        // sparkles are then set one depth step nearer than the player.
        if (name_has(*this, wep, "GOLD") && w.rand.random(3) < 1) {
            auto* sparkle = w.create<CaveSparkle>(x + w.rand.random_range(-10, 10), y + w.rand.random_range(-10, 10));
            if (w.rand.random(2) < 1) sparkle->depth = depth - 1;
        }
    } else if (n == 11) {
        const UberCont* uc = uber(w);
        const bool daily = uc && uc->daily_run != 0, weekly = uc && uc->weekly_run != 0;
        if (weekly && gc) {
            // Only a whole crown id counts; anything else is as if absent.
            double c = 0;
            if (uc->weekly_data.is_object() && uc->weekly_data.contains("crown")) {
                const Value& v = uc->weekly_data["crown"];
                // The value comes from outside data, so both its kind and its range are checked
                // before it is used as a crown. Otherwise c stays 0.
                if (v.is_number() && id_index(v.get<double>(), 0, 13)) c = v.get<double>();
            }
            crown = c;
            gc->crown = crown;
        }
        // Plain and weekly runs get the crown's starting effect; a daily run that isn't weekly
        // goes without.
        if (gc && (weekly || !daily)) {
            if (crown == crown::destiny) gc->skillpoints += 1, gc->destiny = 1;
            if (crown == crown::death) {
                // The loss lowers the ceiling first and then fits hp under it: 8 of 8 becomes 7 of
                // 7. lsthealth follows, so the HUD doesn't start on the old value.
                max_hp -= 1;
                hp = std::min(hp, max_hp);
                lsthealth = hp;
            }
        }
        const WeaponRow* row = row_of(wep);
        const bool swings = (row && row->wep_type == ammo_type::melee) || wep == weapon::energy_sword || wep == weapon::energy_hammer;
        // Melee weapons start 120 degrees to a random side of the aim; others point straight along
        // it.
        wepangle = swings ? (w.rand.irandom(1) == 0 ? 120 : -120) : 0;
    }
}

void Player::roomEnd() {
    World& w = world();
    GameCont* gc = game_cont(w);
    // A spent spirit becomes available again between levels, unless max_hp is down to 1. Only
    // can_spirit is set here, not spirit itself.
    if (run_holds(w, mutation::strong_spirit) && max_hp > 1 && can_spirit == 0 && spirit == 0) can_spirit = 1;
    snd_stop(w, snd_named(w, "sndCarLoop"));
    w.destroy_all(MobileUI::static_type());
    if (gc && run_holds(w, mutation::patience) && gc->patient == 0) gc->skillpoints += 1;
    snd_stop(w, snd_named(w, "sndFrogGasChargeLoop"));
    snd_stop(w, snd_named(w, "sndFrogGasChargeUpgLoop"));
}

void Player::roomStart() {
    World& w = world();
    GameCont* gc = game_cont(w);
    UberCont* uc = uber(w);
    visible = true;
    sprite_index = spr_idle;
    if (uc) {
        // Half the view is taken off to centre it on the player: x 500 with a view 320 wide gives
        // 340.
        uc->view_xview_val = x - w.view_w / 2;
        uc->view_yview_val = y - w.view_h / 2;
    }
    if (is_me != 0) {
        // The run takes its race and skin from the local player alone; destroy() later files
        // gc->race with the best run.
        if (gc) gc->race = race, gc->bskin = bskin;
        scrUnlock(*this);
    }
    snd_stop(w, snd_named(w, "sndFishRollUpgLoop"));
    // Weapons are ready at once in a new room, whatever reload was left.
    reload = breload = 0;
    can_shoot = bcan_shoot = 1;
    froggas = 0;
    if (gc) {
        if (!w.exists<Crown>() && gc->crown > 1) {
            Crown* c = w.create<Crown>(x, y);
            // Only the opening level of a run leaves the crown's is_new untouched. Subtracting
            // hardmode lets a run with hardmode 1 count loops 1 as its opening loop.
            const bool first = gc->area == area::desert && gc->subarea == 1 && gc->loops - run_globals(w).hardmode == 0;
            if (!first) c->is_new = 0;
        }
        w.with<Crown>([&](Crown& c) {
            c.x = x, c.y = y;
            // Sprite names are built from the crown's number, so crown 5 uses sprCrown5Idle.
            // Redone in each room, this also picks up a changed crown.
            c.spr_idle = sprite_named(w, "sprCrown" + number_text(gc->crown) + "Idle");
            c.spr_walk = sprite_named(w, "sprCrown" + number_text(gc->crown) + "Walk");
        });
        // Must come before REBEL's healing below, which then works from 1 hp: with max_hp 8 that
        // gives 1 + 3 = 4.
        if (gc->crown == crown::luck) hp = 1;
    }
    double* frog_got = uc ? progress_slot(uc->cgot, character::frog) : nullptr;
    if (race == character::frog && is_me != 0 && uc && uc->weekly_run == 0 && frog_got) {
        // The popup and the card appear only on the first unlock, while the achievement call runs
        // at each room start.
        if (*frog_got == 0) {
            *frog_got = 1;
            show_unlock_popup(w, "@wFROG UNLOCKED@s#PLAYING THE FROG");
            auto* card = w.create<UnlockScreen>(0, 0);
            card->race = character::frog;
            card->skin = 0;
        }
        scrAchievement(w, 27); // "Frog Zone"
    }
    // Forgets hits from the previous room, so a later death isn't put down to them.
    last_hit = -1;
    mask_index = own_mask();
    if (race == character::rebel) {
        // REBEL regains half the missing health, rounded down: 3 of 8 becomes 5, and 7 of 8 stays
        // at 7.
        hp = std::min(hp + std::floor((max_hp - hp) / 2), max_hp);
        if (bskin == 1) {
            const bool winter = gc && gc->area == area::frozen_city;
            // Chosen again in each room, so the winter set is dropped on leaving the frozen city.
            const std::string set = winter ? "sprMutant10BWinter" : "sprMutant10B";
            spr_idle = sprite_named(w, set + "Idle");
            spr_walk = sprite_named(w, set + "Walk");
            spr_hurt = sprite_named(w, set + "Hurt");
            spr_dead = sprite_named(w, set + "Dead");
        }
    }
}

void Player::draw() {
    World& w = world();
    wave += 0.4;
    // Subtracting instead of resetting to 0 keeps the remainder, so the cycle of roughly one full
    // turn in radians runs on evenly.
    if (wave > 6.2) wave -= 6.2;
    const WeaponRow* row = row_of(wep);
    const WeaponRow* brow = row_of(bwep);
    // Melee weapons mirror with their own swing flip, others with the player's facing. Both values
    // must be set before paint(), which reads them.
    wepright = row && row->wep_type == ammo_type::melee ? wepflip : right;
    bwepright = brow && brow->wep_type == ammo_type::melee ? bwepflip : right;
    if (w.renderer) paint(*w.renderer);
    // The recoil eases back by one a frame, drawn or not.
    auto ease = [](double& kick) { kick = std::abs(kick) <= 1 ? 0 : kick - sign(kick); };
    // Values within 1 of zero snap to 0, so the kick can't swing back and forth around it: 2.5,
    // 1.5, 0.5, 0. Negative kicks rise the same way.
    ease(wkick);
    if (race == character::steroids) ease(bwkick);
}

// The order of the calls is the layering, with later ones covering earlier ones: power effect,
// stowed secondary, sight and weapon, outline, body, weapon again, bubble. Moving a block changes
// what hides what.
void Player::paint(Renderer& rr) {
    Renderer* r = &rr;
    World& w = world();
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(index);
    const GameCont* gc = game_cont(w);
    const WeaponRow* row = row_of(wep);
    const WeaponRow* brow = row_of(bwep);
    auto spr = [&](const char* name) { return static_cast<int>(sprite_named(w, name)); };
    // A raised shield hides the weapons in hand and their laser sights.
    const bool shield = shielding();

    if (race == character::eyes && k.hold_spec[s] != 0) {
        const bool butt = run_holds(w, mutation::halvorax_butt);
        r->draw_sprite_ext(spr(butt ? "sprMindPowerUpg" : "sprMindPower"), (gc ? gc->tottimer : 0) * 0.4, x, y,
                           right, 1, angle, 0xFFFFFF, 1);
    }
    // The stowed weapon sits 2 px behind the player and leans backwards, at 105 degrees facing
    // right and 75 facing left. STEROIDS is left out because it holds the second weapon in hand,
    // drawn below.
    if (bwep != 0 && race != character::steroids && brow)
        r->draw_sprite_ext(static_cast<int>(brow->wep_sprt), 0, x - 2 * right, y, 1, bwepright, 90 + 15 * right,
                           0xC0C0C0, 1);
    auto laser = [&](const WeaponRow* lr, double from_y) {
        if (!lr || lr->wep_type != ammo_type::bolts || lr->id == weapon::disc_gun || is_me == 0 || shield) return;
        double d = 0;
        // The beam is probed in steps of 2 px until it meets a wall; the count limits it to 2000
        // px where there is none.
        for (int i = 0; i < 1000; ++i) {
            d += 2;
            if (w.collision_point(x + lengthdir_x(d, gunangle), from_y + lengthdir_y(d, gunangle), Wall::static_type()))
                break;
        }
        r->draw_sprite_ext(spr("sprLaserSightPlayer"), 0, x, from_y, d / 2 + 2, 1, gunangle, 0xFFFFFF, 1);
    };
    laser(row, y);
    auto weapon = [&](const WeaponRow* wr, double frame, double kick, double ang, double flip, double at_y) {
        if (!wr) return;
        // Recoil swings a melee weapon towards the aim: an offset of 120 degrees is 120 at kick 0,
        // 60 at kick 10 and 0 at kick 20. The weapon is also drawn back by the kick along that
        // angle.
        const double a = gunangle + ang * (1 - kick / 20);
        r->draw_sprite_ext(static_cast<int>(wr->wep_sprt), frame, x - lengthdir_x(kick, a), at_y - lengthdir_y(kick, a),
                           1, flip, a, 0xFFFFFF, 1);
    };
    if (race == character::steroids && bwep != 0) {
        laser(brow, y - 4);
        weapon(brow, 0, bwkick, bwepangle, -bwepright, y - 4);
    }
    // The weapon is drawn once per frame: here, under the body, when back is 1, or after the body
    // when back is -1. fingers serves as the image frame and is held at 0 or above.
    if (back == 1 && !shield && wep != 0) weapon(row, std::max(0.0, fingers), wkick, wepangle, wepright, y);
    const UberCont* uc = uber(w);
    if (w.exists<CoopController>() && uc && uc->opt_outlines != 0) {
        const auto& colours = game(w).load.TeamColor_val;
        const int colour = static_cast<int>(colours[s]);
        // Under fog the sprite becomes a flat silhouette in the team colour, and four copies
        // shifted by 1 px leave a rim around the body. The fog must be off again before the body
        // is drawn, or it would be flat too.
        r->draw_set_fog(true, colour);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x + dx, y + dy, right, 1, angle, colour, 1);
        r->draw_set_fog(false, 0);
    }
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, right, 1, angle,
                       static_cast<int>(image_blend), image_alpha);
    if (back == -1 && !shield && wep != 0) weapon(row, std::max(0.0, fingers), wkick, wepangle, wepright, y);
    if (gc && gc->area == area::oasis && race != character::fish && race != character::robot)
        r->draw_sprite(spr("sprPlayerBubble"), 0, x, y);
    if (infammo > 0) r->draw_sprite(spr("sprGunWarrant"), infammo * 0.4, x, y);
}

void Player::tap() {
    World& w = world();
    // Sets the same press flag the input record holds, so a tap goes on from here like a pressed
    // horn. Other players' instances ignore it.
    if (race == character::zu && index == game(w).load.index) game(w)._KeyCont.press_horn[input_slot(index)] = 1;
}

void Player::debug_keys() {
    World& w = world();
    UberCont* uc = uber(w);
    const InputState& in = w.input;
    // Nothing below runs in a public build, without an UberCont or without Control held.
    if (!uc || uc->is_public != 0 || !(in.key_held(vk::control) || in.key_held(vk::lcontrol) || in.key_held(vk::rcontrol)))
        return;
    GameCont* gc = game_cont(w);
    if (in.key_pressed('H')) hp = max_hp = 10000;
    if (in.key_pressed('R')) {
        // The old custom assets are discarded before the packs are read again, so the reload
        // doesn't add to them.
        discard_custom_sprites(w);
        discard_custom_sounds(w);
        load_resourcepacks(*uc);
    }
    // Letters typed into the open console must not trigger the keys below; H and R come before
    // this check and still work.
    if (game(w).console_active != 0) return;
    // Forward wins if both directions are pressed in the same step.
    const int cycle = (in.key_pressed('Z') || in.wheel() > 0) ? 1 : (in.key_pressed('X') || in.wheel() < 0) ? -1 : 0;
    if (cycle != 0) {
        w.with<Player>([](Player& o) {
            // Cycling refills the ammunition of each player, though only this one's weapon
            // changes. The melee entry isn't touched.
            o.ammo[static_cast<std::size_t>(ammo_type::bullets)] = 200;
            for (auto t = static_cast<std::size_t>(ammo_type::shells); t < o.ammo.size(); ++t) o.ammo[t] = 20;
        });
        wep += cycle;
        // The choice wraps at both ends and skips 0, which means no weapon.
        if (wep > weapons.maxwep) wep = 1;
        if (wep < 1) wep = weapons.maxwep;
    }
    if (in.key_pressed('F') && gc && gc->ultrapoints == 0) {
        const int n = in.key_held(vk::shift) ? 12 : 42;
        // Cleared first so that the achievement can be granted again.
        uc->chiev_have[static_cast<std::size_t>(n)] = 0;
        scrAchievement(w, n);
    }
    static constexpr struct {
        char key;
        double area, subarea;
    } kJumps[] = {{'1', 1, 0}, {'2', 1, 3}, {'3', 3, 2}, {'4', 3, 3}, {'5', 5, 0},
                  {'6', 5, 3}, {'7', 7, 0}, {'8', 106, 2}, {'9', 103, 0}, {'0', 100, 0}};
    // The destination is written before the exit opens. Without a GameCont there is nothing to
    // write to, and the key does nothing.
    for (const auto& j : kJumps) {
        if (!in.key_pressed(j.key) || !gc) continue;
        gc->area = j.area;
        gc->subarea = j.subarea;
        open_exit(*this);
    }
    if (in.key_pressed('L') && gc) {
        gc->loops += 1;
        open_exit(*this);
    }
    if (in.key_pressed('V')) {
        Portal* portal = w.create<Portal>(x, y);
        // Runs the portal's animation-end handling at once instead of waiting for its opening
        // animation.
        w.perform_animation_end(portal->id);
    }
    if (in.key_pressed('C')) w.create<DogGuardian>(w.mouse_world_x(), w.mouse_world_y());
    if (in.key_pressed('P')) w.create<SnowTank>(w.mouse_world_x(), w.mouse_world_y());
    // Tests for held rather than pressed, so rads pour out on each call while the key is down, ten
    // at a time with Shift.
    if (in.key_held('B')) {
        const int n = in.key_held(vk::shift) ? 10 : 1;
        for (int i = 0; i < n; ++i) w.create<BigRad>(x, y);
    }
    if (in.key_pressed('K')) w.with<enemy>([](enemy& e) { e.hp = 0; });
}

} // namespace hvx
