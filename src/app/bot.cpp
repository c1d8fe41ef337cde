#include "app/bot.h"

#include "app/bot_choice.h"
#include "bosses/bandit_boss.h"
#include "bosses/hunter.h"
#include "bosses/scrap_boss.h"
#include "core/areas.h"
#include "core/uber_cont.h"
#include "enemies/caves.h"
#include "enemies/enemy.h"
#include "enemies/exploders.h"
#include "enemies/freaks.h"
#include "enemies/maggots.h"
#include "enemies/scrapyard.h"
#include "enemies/snow.h"
#include "enemies/snow_tanks.h"
#include "projectiles/beams.h"
#include "projectiles/blasts.h"
#include "projectiles/bolts.h"
#include "projectiles/toxic_gas.h"
#include "engine/gmath.h"
#include "frontend/credits.h"
#include "frontend/game_over.h"
#include "frontend/pause_button.h"
#include "frontend/unlock_screen.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/sit_down.h"
#include "run/tiles.h"
#include "weapons/weapon_table.h"
#include "weapons/wep_pickup.h"
#include "world/ammo_chests.h"
#include "world/chest_base.h"
#include "world/explosive_props.h"
#include "world/pickups.h"
#include "world/hazards.h"
#include "world/rad_chest.h"
#include "world/venus_cars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <sys/resource.h>

namespace hvx {

namespace {

constexpr double kSight = 260;      // enemies further off are not shot at
constexpr double kTooClose = 40;    // backs away from an enemy nearer than this
constexpr double kRange = 110;      // circles an enemy in sight this far off
constexpr double kSwing = 48;       // a melee swing's reach, and a crowd's
constexpr int kNear = 10;           // path steps it turns aside for a pickup
constexpr double kDodgeFar = 160;   // shots and blasts further off are left for later
constexpr double kBlast = 64;       // fires no rocket nearer than this
constexpr double kBigBlast = 88;    // a boss's death blast falls this far, then spreads
constexpr double kBigBlastClear = 210; // and is left this far
constexpr double kWreck = 36;       // and a wreck's blast this far
constexpr double kPropBlast = 26;   // a barrel's blast lands this far from it
constexpr double kCarBlast = 44;    // a car's several blasts shove each other this far out
constexpr double kDeathBlast = 24;  // the blast of an enemy that blows up as it dies
constexpr double kBossRange = 150;  // circles a boss further off: its volleys need room to dodge

using Ignored = std::set<InstId>;

template <class T>
T* nearest_within(World& w, double x, double y, double reach, const Ignored& ignored = {}) {
    T* best = nullptr;
    double best_d = reach;
    w.with<T>([&](T& i) {
        if (ignored.count(i.id)) return;
        const double d = point_distance(x, y, i.x, i.y);
        if (d < best_d) best = &i, best_d = d;
    });
    return best;
}

// Not enemies, but the exit stays shut while one stands.
std::array<const TypeInfo*, 2> exit_blockers() {
    return {&RadMaggotChest::static_type(), &BigMaggotBurrow::static_type()};
}

// Props that blow up when they break.
std::array<const TypeInfo*, 8> explosive_props() {
    return {&Barrel::static_type(),         &ToxicBarrel::static_type(), &GoldBarrel::static_type(),
            &SmallGenerator::static_type(), &Car::static_type(),         &WaterMine::static_type(),
            &CarVenus::static_type(),       &CarVenusFixed::static_type()};
}

// Enemies whose death is a blast where they stand.
std::array<const TypeInfo*, 5> exploding_enemies() {
    return {&Sniper::static_type(), &ScrapBossMissile::static_type(), &ExploFreak::static_type(),
            &Exploder::static_type(), &LilHunter::static_type()};
}

double blast_reach(const Instance& prop) {
    return prop.is<Car>() || prop.is<CarVenus>() || prop.is<CarVenusFixed>() ? kCarBlast : kPropBlast;
}

bool clear_line(World& w, const Instance& a, const Instance& b) {
    return w.collision_line(a.x, a.y, b.x, b.y, Wall::static_type()) == nullptr;
}

// Worth dropping the gun in hand for.
bool worth_taking(const Player& p, const WepPickup& wp) {
    return bot_weapon_score(p, wp.wep) > bot_weapon_score(p, p.wep) + 1;
}

std::string sprite_name(const World& w, double index) {
    if (const SpriteInfo* s = sprite_at(w.sprites, index)) return s->name;
    return index < 0 ? "nothing" : "sprite " + std::to_string(static_cast<long>(index));
}

} // namespace

Bot::Bot(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}

// splitmix64: the robot's own choices, repeatable from --seed and apart from the game's streams.
std::uint32_t Bot::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

void Bot::hold(World& w, int key, bool on) {
    if (keys_[key] == on) return;
    keys_[key] = on;
    if (on)
        w.input.key_down(key);
    else
        w.input.key_up(key);
}

void Bot::button(World& w, int b, bool on) {
    if (buttons_[b] == on) return;
    buttons_[b] = on;
    if (on)
        w.input.mouse_down(b);
    else
        w.input.mouse_up(b);
}

// Off every key and the ability button; the fire button is the caller's.
void Bot::let_go(World& w) {
    for (int k = 0; k < 256; ++k) hold(w, k, false);
    button(w, mb::right, false);
}

void Bot::aim_at(World& w, double x, double y) {
    w.input.mouse_move((x - w.view_x) * w.gui_w / w.view_w, (y - w.view_y) * w.gui_h / w.view_h);
}

namespace {

bool run_ended(const World& w) { return w.exists<Credits>() || w.exists<GameOver>(); }

} // namespace

void Bot::feed(World& w) {
    ++frames_;
    if (w.exists<LevCont>()) return choose_offer(w);
    offer_ = noone, offer_frames_ = 0;
    // A boss card stops the world with the player in it; that is no death.
    if (const UberCont* uc = uber(w); uc && uc->paused != 0) {
        let_go(w);
        return button(w, mb::left, false);
    }
    // After a win the seated player stays on through the credits and the
    // game-over screen: the run is over all the same.
    Player* p = find_local_player(w);
    if (p && !run_ended(w)) {
        had_player_ = seen_player_ = true;
        no_player_frames_ = 0;
        play(w, *p);
    } else {
        after_death(w);
    }
    track_level(w);
}

void Bot::track_level(World& w) {
    const GameCont* gc = game_cont(w);
    if (!gc || !find_local_player(w) || run_ended(w)) return;
    best_kills_ = std::max(best_kills_, gc->kills);
    const double key = gc->loops * 10000 + gc->area * 10 + gc->subarea;
    if (key != level_key_) {
        // The run start passes through sub-level 0 before its first level: only levels played count.
        if (level_key_ >= 0 && level_frames_ > 30) ++levels_cleared_;
        level_key_ = key, area_ = gc->area, subarea_ = gc->subarea, loops_ = gc->loops;
        level_frames_ = 0;
        ignored_.clear();
        planned_ = false, plan_wait_ = 0;
    }
    // Side areas lead back onto the road; the road's levels measure depth.
    if (!first_over_ && gc->area >= area::night && gc->area <= area::palace && gc->subarea >= 1)
        first_best_ = std::max(first_best_, gc->loops * 100 + gc->area * 10 + gc->subarea);
    if (gc->win != 0 && !won_this_run_) {
        won_this_run_ = true;
        ++wins_;
        if (!first_over_) first_won_ = first_over_ = true;
    }
    if (!w.exists<GenCont>() && ++level_frames_ > kStuckFrames) stuck_ = true;
}

namespace {

// Lower is better: the offer's place in the robot's tastes.
int offer_rank(const LevelIcon& i, const Player* p) {
    if (i.is<SkillIcon>()) return bot_mutation_rank(static_cast<const SkillIcon&>(i).skill);
    if (i.is<UltraIcon>()) return i.num == bot_ultra_slot(p ? p->race : 0) ? 0 : 1;
    if (i.is<CrownIcon>()) return bot_crown_rank(static_cast<const CrownIcon&>(i).crown);
    return 100;
}

} // namespace

// The level-up screen: the favourite of the offers that have slid in, pointed at, then clicked.
void Bot::choose_offer(World& w) {
    let_go(w);
    LevelIcon* icon = w.find_as<LevelIcon>(offer_);
    if (!icon) {
        const Player* p = find_local_player(w);
        int best = 1 << 30;
        bool waiting = false;
        w.with<LevelIcon>([&](LevelIcon& i) {
            if (!i.drawn_once || i.appeary != 0) {
                waiting = true;
                return;
            }
            if (const int r = offer_rank(i, p); r < best) best = r, icon = &i;
        });
        button(w, mb::left, false);
        // Every offer in first, so the favourite is among them (a while, not for ever).
        if (!icon || (waiting && ++offer_frames_ < 90)) return;
        offer_ = icon->id;
        offer_frames_ = 0;
    }
    aim_at(w, icon->x, icon->y);
    button(w, mb::left, ++offer_frames_ > 10 && (offer_frames_ / 4) % 2 == 1);
}

// The run is over: the body falls, then RETRY on the game-over screen starts the next one.
void Bot::after_death(World& w) {
    if (had_player_) {
        had_player_ = false;
        const GameCont* gc = game_cont(w);
        if (!won_this_run_) deaths_.push_back(gc ? sprite_name(w, gc->last_hit) : "unknown");
        kills_ += static_cast<long>(best_kills_);
        best_kills_ = 0, level_key_ = -1;
        first_over_ = true;
        won_this_run_ = false;
    }
    let_go(w);
    PauseButton* retry = nullptr;
    w.with<PauseButton>([&](PauseButton& b) {
        if (b.kind() == PauseButtonKind::retry) retry = &b;
    });
    ++no_player_frames_;
    // An unlock card comes first and closes on a click.
    if (!retry && w.exists<UnlockScreen>() && no_player_frames_ > 90)
        return button(w, mb::left, (no_player_frames_ / 4) % 2 == 1);
    if (!retry || no_player_frames_ < 60) return button(w, mb::left, false);
    aim_at(w, retry->x, retry->y);
    button(w, mb::left, (no_player_frames_ / 4) % 2 == 1);
}

std::optional<int> Bot::steps_to(double x, double y) const {
    if (!planned_ || grid_.empty()) return std::nullopt;
    return grid_.steps_to(x, y);
}

void Bot::play(World& w, Player& p) {
    // A fresh plan every few frames: the map when walls broke, steps from where it stands.
    if (--plan_wait_ <= 0) {
        const GameCont* gc = game_cont(w);
        grid_.refresh(w, gc ? gc->loops * 10000 + gc->area * 10 + gc->subarea : 0);
        grid_.spread_from(p.x, p.y);
        planned_ = true;
        plan_wait_ = 4;
    }
    task_ = level_task(w, p);
    Sight s = look(w, p);
    add_boss_threats(w, p, dodge_.threats);
    if (!s.target && task_ && task_->shoot && clear_line(w, p, *task_->shoot))
        s.target = task_->shoot, s.target_d = point_distance(p.x, p.y, s.target->x, s.target->y);
    shoot(w, p, s);
    button(w, mb::right, ability(w, p, s));
    handle_weapons(w, p);
    const Goal g = goal_for(w, p, s);
    move_toward(w, p, g, s);
}

Bot::Sight Bot::look(World& w, Player& p) {
    Sight s;
    double best = kSight;
    auto sight = [&](Instance& e) {
        const double d = point_distance(p.x, p.y, e.x, e.y);
        if (d < kSwing) ++s.crowd;
        if (d < best && clear_line(w, p, e)) s.target = &e, best = d;
    };
    w.with<enemy>(sight);
    for (const TypeInfo* t : exit_blockers())
        if (!s.target) w.with(*t, sight);
    s.target_d = best;

    // What may hurt it soon, as moving circles.
    Box box;
    const double half = w.bbox(p, box) ? (box.right - box.left) / 2 : 6;
    auto size = [&](const Instance& i) { return w.bbox(i, box) ? (box.right - box.left) / 2 : 4; };
    dodge_.threats.clear();
    dodge_.vx = p.hspeed, dodge_.vy = p.vspeed;
    auto add = [&](const Instance& i, double vx, double vy, double margin) {
        dodge_.threats.push_back({i.x, i.y, vx, vy, size(i) + half + margin});
    };
    const bool frog = p.race == character::frog;
    // A shot about to hit a barrel or a car near it: the blast where the prop
    // stands, from then on (whoever fired it).
    std::vector<Instance*> props;
    for (const TypeInfo* t : explosive_props())
        w.with(*t, [&](Instance& b) {
            if (point_distance(p.x, p.y, b.x, b.y) < blast_reach(b) + half + Dodge::kFrames * p.maxspeed)
                props.push_back(&b);
        });
    std::vector<char> lit(props.size(), false);
    auto sets_off = [&](const projectile& o) {
        const double v2 = o.hspeed * o.hspeed + o.vspeed * o.vspeed;
        if (v2 <= 0) return;
        for (std::size_t k = 0; k < props.size(); ++k) {
            const Instance* b = props[k];
            if (lit[k]) continue;
            const double dx = b->x - o.x, dy = b->y - o.y;
            const double at = std::clamp((dx * o.hspeed + dy * o.vspeed) / v2, 0.0, double(Dodge::kFrames));
            if (std::hypot(o.x + o.hspeed * at - b->x, o.y + o.vspeed * at - b->y) > size(*b) + size(o) + 2) continue;
            dodge_.threats.push_back({b->x, b->y, 0, 0, blast_reach(*b) + half, at, at + 12});
            lit[k] = true;
        }
    };
    w.with<projectile>([&](projectile& o) {
        if (!props.empty()) sets_off(o);
        // Its own blades bounce back at it.
        if ((o.team == p.team && !o.is<Disc>()) || (frog && o.is<ToxicGas>())) return;
        // A beam hurts all along it while it fades: circles from its start to its end.
        if (o.is<Laser>() || o.is<EnemyLaser>()) {
            const double len = point_distance(o.xstart, o.ystart, o.x, o.y);
            const int n = std::min(60, static_cast<int>(len / 12) + 1);
            for (int i = 0; i <= n; ++i) {
                const double bx = o.xstart + (o.x - o.xstart) * i / n, by = o.ystart + (o.y - o.ystart) * i / n;
                if (point_distance(p.x, p.y, bx, by) < kDodgeFar) dodge_.threats.push_back({bx, by, 0, 0, 8 + half});
            }
            return;
        }
        if (point_distance(p.x, p.y, o.x, o.y) > kDodgeFar) return;
        add(o, o.hspeed, o.vspeed, 2);
        // Where it stands, would this one hit within the look-ahead?
        const Threat& t = dodge_.threats.back();
        const double dx = p.x - t.x, dy = p.y - t.y, v2 = t.vx * t.vx + t.vy * t.vy;
        const double at = v2 > 0 ? std::clamp((dx * t.vx + dy * t.vy) / v2, 0.0, double(Dodge::kFrames)) : 0;
        if (std::hypot(t.x + t.vx * at - p.x, t.y + t.vy * at - p.y) < t.reach) ++s.incoming;
    });
    // Blasts hurt whoever set them off. Crowded blasts shove each other
    // outward, so a cloud of them spreads: each moves on as it last moved.
    auto blast = [&](Instance& e) {
        if (point_distance(p.x, p.y, e.x, e.y) < kDodgeFar) add(e, e.x - e.xprevious, e.y - e.yprevious, 4);
    };
    w.with<Explosion>(blast);
    w.with<MeatExplosion>(blast);
    // Blasts to come: a wreck about to blow, and a boss's death blast whose
    // explosions fall all round it, and last of all at once.
    auto to_come = [&](Instance& e, double reach) {
        if (point_distance(p.x, p.y, e.x, e.y) < kDodgeFar) dodge_.threats.push_back({e.x, e.y, 0, 0, reach + half});
    };
    w.with<SnowTankExplode>([&](Instance& e) { to_come(e, kWreck); });
    w.with<WaterMineExplode>([&](Instance& e) { to_come(e, kWreck); });
    w.with<BigDogExplo>([&](Instance& e) { to_come(e, kBigBlast); });
    // In a fight a stray shot sets off the barrel or car beside it.
    if (s.target)
        for (const Instance* b : props)
            if (point_distance(p.x, p.y, b->x, b->y) < blast_reach(*b) + half + 24)
                dodge_.threats.push_back({b->x, b->y, 0, 0, blast_reach(*b) + half});
    // A mine goes off at a touch, a thrown car on whatever it meets.
    w.with<Mine>([&](Instance& m) {
        if (point_distance(p.x, p.y, m.x, m.y) < kBlast) add(m, 0, 0, kPropBlast - size(m));
    });
    w.with<CarThrow>([&](Instance& c) {
        if (point_distance(p.x, p.y, c.x, c.y) < kDodgeFar) add(c, c.hspeed, c.vspeed, kPropBlast - size(c));
    });
    // Enemies that blow up as they die: the kill is a blast beside it.
    for (const TypeInfo* t : exploding_enemies())
        w.with(*t, [&](Instance& e) {
            if (point_distance(p.x, p.y, e.x, e.y) < 96) add(e, e.hspeed, e.vspeed, kDeathBlast - size(e));
        });
    // What is about to come down a line: a beam charging, a sniper's sight, a
    // boss's burst or charge. Circles along the line up to the first wall, each
    // harmless until the shot (moving at `speed`, 0 for a beam) gets there.
    auto lane = [&](const Instance& from_at, double angle, double width, double spread, double speed, double from,
                    double lasts) {
        for (double l = 12; l <= 400; l += 10) {
            const double bx = from_at.x + lengthdir_x(l, angle), by = from_at.y + lengthdir_y(l, angle);
            if (w.collision_point(bx, by, Wall::static_type())) break;
            if (point_distance(p.x, p.y, bx, by) > kDodgeFar) continue;
            const double at = from + (speed > 0 ? l / speed : 0);
            dodge_.threats.push_back({bx, by, 0, 0, width + l * spread + half, at - 1, at + lasts});
        }
    };
    auto beams = [&](enemy& c) {
        if (c.alarm_[2] > 0 && c.ammo > 0 && point_distance(p.x, p.y, c.x, c.y) < 300)
            lane(c, c.gunangle, 8, 0.06, 0, c.alarm_[2], 5 * c.ammo + 4);
    };
    w.with<LaserCrystal>(beams);
    w.with<InvLaserCrystal>(beams);
    w.with<Sniper>([&](Sniper& e) {
        // Its aim follows the player until the last frames: a line through where it stands now.
        if (e.gonnafire > 0.5 && e.alarm_[2] > 0) lane(e, e.gunangle, 6, 0.08, 16, e.alarm_[2], 4);
    });
    w.with<BanditBoss>([&](BanditBoss& e) {
        if (point_distance(p.x, p.y, e.x, e.y) > 300) return;
        if (e.ammo > 0 && e.alarm_[2] > 0) lane(e, e.gunangle, 4, 0.27, 8, e.alarm_[2], 4 * e.ammo);
        // The wind-up aims at the player when the charge starts.
        if (e.charge == 0 && e.alarm_[4] > 0) lane(e, point_direction(e.x, e.y, p.x, p.y), 16, 0, 6, e.alarm_[4], 6);
        if (e.charge == 1) lane(e, e.gunangle, 16, 0, 6, 0, 6);
    });
    // Bodies hurt on touch; a swing wants them near. A fast one is seen
    // further off: it closes the gap within the look-ahead.
    if (!bot_is_melee(p.wep))
        w.with<enemy>([&](enemy& e) {
            if (point_distance(p.x, p.y, e.x, e.y) < kSwing + 16 + e.speed * 8) add(e, e.hspeed, e.vspeed, 0);
        });
    return s;
}

void Bot::shoot(World& w, Player& p, const Sight& s) {
    if (!s.target) {
        button(w, mb::left, false);
        aim_at(w, p.x + lengthdir_x(48, heading_), p.y + lengthdir_y(48, heading_));
        return;
    }
    aim_at(w, s.target->x, s.target->y);
    const WeaponRow* row = weapon_row(static_cast<WeaponId>(p.wep));
    bool fire = bot_has_ammo(p, p.wep);
    // A swing only reaches so far; its own blast would catch it this close.
    if (row && row->wep_type == ammo_type::melee) fire = fire && s.target_d < kSwing + 16;
    if (row && row->wep_type == ammo_type::explosives) fire = fire && s.target_d > kBlast;
    // A shot into a barrel or a car beside it would blow it up in its face.
    const double aim = point_direction(p.x, p.y, s.target->x, s.target->y);
    for (const TypeInfo* t : explosive_props())
        w.with(*t, [&](Instance& b) {
            const double d = point_distance(p.x, p.y, b.x, b.y);
            if (d < kBlast && d < s.target_d && std::abs(angle_difference(aim, point_direction(p.x, p.y, b.x, b.y))) < 35)
                fire = false;
        });
    // Automatic guns are held; the rest need a fresh press each shot.
    button(w, mb::left, fire && (row && row->wep_auto ? true : (++fire_phase_ & 1) != 0));
}

void Bot::handle_weapons(World& w, Player& p) {
    // The better weapon in hand: one with ammunition, then by taste.
    if (swap_wait_ > 0) --swap_wait_;
    bool swap = false;
    if (swap_wait_ == 0 && p.bwep > 0) {
        const bool a = bot_has_ammo(p, p.wep), b = bot_has_ammo(p, p.bwep);
        swap = (!a && b) || (a && b && bot_weapon_score(p, p.bwep) > bot_weapon_score(p, p.wep) + 0.5);
        // A place to shoot from wants the gun in hand, not a swing.
        swap = swap || (task_ && task_->ranged && b && bot_is_melee(p.wep) && !bot_is_melee(p.bwep));
    }
    if (swap) swap_wait_ = 30;
    hold(w, vk::space, swap);

    // A weapon underfoot: into a free hand, or for the one in hand when it is worth more.
    if (pick_wait_ > 0) --pick_wait_;
    const WepPickup* under = nearest_within<WepPickup>(w, p.x, p.y, 20);
    const bool pick = pick_wait_ == 0 && under && under->curse == 0 && !under->in_flight() &&
                      (p.bwep == 0 || !bot_has_ammo(p, p.wep) || worth_taking(p, *under));
    if (pick) pick_wait_ = 30;
    hold(w, 'E', (pick && !swap) || (task_ && task_->use && (frames_ & 1)));
}

Bot::Goal Bot::goal_for(World& w, Player& p, const Sight& s) {
    Goal g;
    const Instance* chosen = nullptr;
    auto go = [&](const Instance& i) {
        g.x = i.x, g.y = i.y, g.set = true;
        chosen = &i;
    };
    // Path steps where it has a map, else the straight distance in cells.
    auto steps = [&](const Instance& i) -> std::optional<int> {
        if (planned_ && !grid_.empty()) return steps_to(i.x, i.y);
        return static_cast<int>(point_distance(p.x, p.y, i.x, i.y) / FloorGrid::kCell);
    };
    auto nearest = [&](const TypeInfo& t, int most, auto&& ok) -> const Instance* {
        const Instance* best = nullptr;
        int best_n = most + 1;
        w.with(t, [&](Instance& i) {
            if (ignored_.count(i.id) || !ok(i)) return;
            const std::optional<int> n = steps(i);
            if (n && *n < best_n) best = &i, best_n = *n;
        });
        return best;
    };
    auto any = [](const Instance&) { return true; };
    constexpr int kAcross = 1 << 20;

    const bool melee = bot_is_melee(p.wep);
    const bool dry = !bot_has_ammo(p, p.wep) && !bot_has_ammo(p, p.bwep);
    const bool hurt = p.hp <= p.max_hp / 2;
    const bool missing_hp = p.hp < p.max_hp;
    auto usable_wep = [&](const Instance& i) {
        const auto& wp = static_cast<const WepPickup&>(i);
        return wp.curse == 0 && !wp.in_flight() && (p.bwep == 0 || !bot_has_ammo(p, p.wep) || worth_taking(p, wp));
    };
    auto own_throw = [&](const Instance& i) {
        const auto& wp = static_cast<const WepPickup&>(i);
        // Only one it would pick up: a gun it swapped away lies there for good.
        return wp.creator == p.id && usable_wep(i);
    };
    auto hp_ok = [&](const Instance&) { return missing_hp; };

    const Instance* pick = nullptr;
    const BigDogExplo* dying = nearest_within<BigDogExplo>(w, p.x, p.y, kBigBlastClear);
    if (dying) {
        // A boss's death blast: nothing it dropped is worth standing in it.
        go(*dying);
        if (const auto far = planned_ ? grid_.refuge(dying->x, dying->y, 24) : std::nullopt)
            g.x = far->x, g.y = far->y;
        else
            g.away = true;
    } else if (s.target && s.target_d < kTooClose && !melee) {
        go(*s.target);
        g.away = true;
    } else if (hurt && ((pick = nearest(HPPickup::static_type(), kAcross, any)) ||
                        (pick = nearest(HealthChest::static_type(), kAcross, any)))) {
        go(*pick);
    } else if (dry && ((pick = nearest(AmmoPickup::static_type(), kAcross, any)) ||
                       (pick = nearest(AmmoChest::static_type(), kAcross, any)) ||
                       (pick = nearest(WepPickup::static_type(), kAcross, usable_wep)) ||
                       (pick = nearest(chestprop::static_type(), kAcross, any)))) {
        go(*pick);
    } else if (task_ && task_->hold) {
        g.x = task_->x, g.y = task_->y, g.set = true;
    } else if ((pick = nearest(WepPickup::static_type(), kAcross, own_throw))) {
        go(*pick);
    } else if ((pick = nearest(Rad::static_type(), kNear, any)) ||
               (pick = nearest(AmmoPickup::static_type(), kNear, any)) ||
               (pick = nearest(HPPickup::static_type(), kNear, hp_ok)) ||
               (pick = nearest(chestprop::static_type(), kNear * 2, any)) ||
               (pick = nearest(WepPickup::static_type(), kNear, usable_wep))) {
        go(*pick);
    } else if (s.target && !melee) {
        // In sight: circles it at its range, shooting, instead of walking into it.
        go(*s.target);
        g.strafe = true;
        g.range = s.target->is<boss_enemy>() ? kBossRange : kRange;
    } else if ((pick = nearest(enemy::static_type(), kAcross, any))) {
        go(*pick);
    } else if ((pick = nearest(RadMaggotChest::static_type(), kAcross, any)) ||
               (pick = nearest(BigMaggotBurrow::static_type(), kAcross, any))) {
        go(*pick);
    } else if (task_) {
        g.x = task_->x, g.y = task_->y, g.set = true;
    } else if (const SitDown* seat = w.first<SitDown>()) {
        go(*seat);
    } else if (const Portal* po = w.nearest<Portal>(p.x, p.y)) {
        go(*po);
    } else if (const enemy* e = nearest_within<enemy>(w, p.x, p.y, 1e9, ignored_)) {
        // Nothing it can walk to: straight at what is left, through walls a blast may open.
        go(*e);
    }
    // A goal chased for fifteen seconds is out of its reach: the rest of the level goes without it.
    const InstId id = chosen && !chosen->is<Portal>() && !chosen->is<SitDown>() ? chosen->id : noone;
    if (id != goal_id_)
        goal_id_ = id, goal_frames_ = 0;
    else if (id != noone && ++goal_frames_ > 450)
        ignored_.insert(id);
    // Nothing left to chase but what it gave up on: after its wandering, it tries those again.
    if (g.set)
        aimless_frames_ = 0;
    else if (++aimless_frames_ > 600)
        ignored_.clear(), aimless_frames_ = 0;
    return g;
}

void Bot::move_toward(World& w, Player& p, const Goal& g, const Sight& s) {
    // Stuck against something: wander a while in a fresh direction.
    if (++idle_frames_ >= 45) {
        if (point_distance(p.x, p.y, last_x_, last_y_) < 4 && wander_left_ == 0) {
            wander_left_ = 30;
            wander_dir_ = unit() * 360;
            strafe_side_ = -strafe_side_;
        }
        idle_frames_ = 0, last_x_ = p.x, last_y_ = p.y;
    }
    Box box;
    const double half = w.bbox(p, box) ? (box.right - box.left) / 2 : 6;
    double vx = 0, vy = 0;
    if (wander_left_ > 0 || !g.set) {
        if (wander_left_ > 0)
            --wander_left_;
        else if (one_in(60))
            wander_dir_ = unit() * 360;
        vx = lengthdir_x(1, wander_dir_), vy = lengthdir_y(1, wander_dir_);
    } else {
        const double d = point_distance(p.x, p.y, g.x, g.y);
        const double a = point_direction(p.x, p.y, g.x, g.y);
        if (g.away) {
            vx = -lengthdir_x(1, a), vy = -lengthdir_y(1, a);
        } else if (g.strafe) {
            if (one_in(120)) strafe_side_ = -strafe_side_;
            // Round it, drawing in or out toward its range.
            const double in = std::clamp((d - g.range) / 60, -1.0, 1.0);
            vx = lengthdir_x(1, a + 90 * strafe_side_) + lengthdir_x(in, a);
            vy = lengthdir_y(1, a + 90 * strafe_side_) + lengthdir_y(in, a);
        } else {
            double tx = g.x, ty = g.y;
            if (planned_)
                if (const auto wp = grid_.waypoint(p.x, p.y, g.x, g.y, half)) tx = wp->x, ty = wp->y;
            const double l = point_distance(p.x, p.y, tx, ty);
            if (l > 0.5) vx = (tx - p.x) / l, vy = (ty - p.y) / l;
        }
    }
    std::optional<double> want;
    if (std::hypot(vx, vy) >= 0.05) want = point_direction(0, 0, vx, vy);
    // Out of the way of shots and blasts first.
    if (const auto safe = dodge_.choose(grid_, p.x, p.y, half, want, p.maxspeed)) {
        if (*safe) heading_ = **safe;
        press_toward(w, *safe);
        return;
    }
    if (!want) {
        press_toward(w, std::nullopt);
        return;
    }
    std::optional<double> dir = w.mp_potential_dir(p, p.x + lengthdir_x(64, *want), p.y + lengthdir_y(64, *want), 4,
                                                   heading_, &Wall::static_type());
    if (!dir) {
        // The step only turns so far from the heading: facing into a corner, it would find no way out.
        heading_ = wander_dir_ = unit() * 360;
        return press_toward(w, std::nullopt);
    }
    heading_ = *dir;
    // The keys give eight directions, and the nearest to the step's may run into a wall
    // the step slid past: the nearest free one of them.
    const double eighth = round_even(*dir / 45) * 45, side = *dir >= eighth ? 45 : -45;
    double key_dir = eighth;
    for (double off : {0.0, side, -side, 2 * side, -2 * side}) {
        const double a = eighth + off;
        if (w.place_free(p, p.x + lengthdir_x(4, a), p.y + lengthdir_y(4, a))) {
            key_dir = a;
            break;
        }
    }
    press_toward(w, key_dir);
}

void Bot::press_toward(World& w, std::optional<double> dir) {
    const double dx = dir ? lengthdir_x(1, *dir) : 0, dy = dir ? lengthdir_y(1, *dir) : 0;
    hold(w, 'D', dx > 0.38);
    hold(w, 'A', dx < -0.38);
    hold(w, 'S', dy > 0.38);
    hold(w, 'W', dy < -0.38);
}

std::string Bot::summary(World& w) const {
    const GameCont* gc = game_cont(w);
    const long kills = kills_ + static_cast<long>(gc && had_player_ ? std::max(best_kills_, gc->kills) : 0);
    std::ostringstream s;
    s << "bot: reached " << area_ << "-" << subarea_ << " loop " << loops_ << ", levels cleared "
      << levels_cleared_ << ", kills " << kills << ", deaths " << deaths_.size();
    if (!deaths_.empty()) {
        s << " (";
        for (std::size_t i = 0; i < deaths_.size(); ++i)
            s << (i ? ", " : "") << deaths_[i];
        s << ")";
    }
    if (first_best_ >= 0) {
        const long b = static_cast<long>(first_best_);
        s << ", first run to " << b % 100 / 10 << "-" << b % 10 << " loop " << b / 100 << " ("
          << (first_won_ ? "won" : first_over_ ? "died" : stuck_ ? "stuck" : "playing") << ")";
    }
    s << ", wins " << wins_;
    s << ", frames " << frames_ << (stuck_ ? ", stuck" : "") << (seen_player_ ? "" : ", never played");
    if (!frame_ms_.empty()) {
        std::vector<double> ms = frame_ms_;
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) {
            return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))];
        };
        s.precision(3);
        s << ", frame ms median " << at(0.5) << " p99 " << at(0.99) << " worst " << ms.back();
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    s << ", peak memory " << use.ru_maxrss / 1024 << " MB";
    return s.str();
}

} // namespace hvx
