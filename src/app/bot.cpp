#include "app/bot.h"

#include "core/uber_cont.h"
#include "enemies/enemy.h"
#include "enemies/maggots.h"
#include "engine/gmath.h"
#include "frontend/pause_button.h"
#include "frontend/unlock_screen.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/weapon_table.h"
#include "weapons/wep_pickup.h"
#include "world/chest_base.h"
#include "world/pickups.h"
#include "world/rad_chest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <sys/resource.h>

namespace hvx {

namespace {

constexpr double kSight = 260;       // enemies further off are not shot at
constexpr double kTooClose = 40;     // backs away from an enemy nearer than this
constexpr double kPickupReach = 120; // goes for pickups and chests this near
constexpr int kMoveKeys[] = {'W', 'A', 'S', 'D'};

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

// The nearest instance of any of the kinds within reach.
template <class Kinds>
const Instance* nearest_of(World& w, const Player& p, const Kinds& kinds, double reach, const Ignored& ignored) {
    const Instance* best = nullptr;
    double best_d = reach;
    for (const TypeInfo* t : kinds)
        w.with(*t, [&](Instance& i) {
            const double d = point_distance(p.x, p.y, i.x, i.y);
            if (d < best_d && !ignored.count(i.id)) best = &i, best_d = d;
        });
    return best;
}

// Rads, health and ammunition (their shared base is not a registered type).
std::array<const TypeInfo*, 3> pickup_kinds() {
    return {&Rad::static_type(), &HPPickup::static_type(), &AmmoPickup::static_type()};
}

// Not enemies, but the exit stays shut while one stands.
std::array<const TypeInfo*, 2> exit_blockers() {
    return {&RadMaggotChest::static_type(), &BigMaggotBurrow::static_type()};
}

bool clear_line(World& w, const Instance& a, const Instance& b) {
    return w.collision_line(a.x, a.y, b.x, b.y, Wall::static_type()) == nullptr;
}

bool has_ammo(const Player& p, double wep) {
    if (wep <= 0) return false; // an empty hand
    const WeaponRow* row = weapon_row(static_cast<WeaponId>(wep));
    if (!row) return false;
    return row->wep_type == ammo_type::melee ||
           p.ammo[static_cast<std::size_t>(row->wep_type)] >= row->wep_cost;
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

void Bot::feed(World& w) {
    ++frames_;
    if (w.exists<LevCont>()) return choose_offer(w);
    offer_ = noone;
    // A boss card stops the world with the player in it; that is no death.
    if (const UberCont* uc = uber(w); uc && uc->paused != 0) {
        let_go(w);
        return button(w, mb::left, false);
    }
    if (Player* p = find_local_player(w)) {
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
    if (!gc || !find_local_player(w)) return;
    best_kills_ = std::max(best_kills_, gc->kills);
    const double key = gc->loops * 10000 + gc->area * 10 + gc->subarea;
    if (key != level_key_) {
        // The run start passes through sub-level 0 before its first level: only levels played count.
        if (level_key_ >= 0 && level_frames_ > 30) ++levels_cleared_;
        level_key_ = key, area_ = gc->area, subarea_ = gc->subarea, loops_ = gc->loops;
        level_frames_ = 0;
        ignored_.clear();
    }
    if (!w.exists<GenCont>() && ++level_frames_ > kStuckFrames) stuck_ = true;
}

// The level-up screen: one of the offers that have slid in, chosen at random, pointed at, then clicked.
void Bot::choose_offer(World& w) {
    let_go(w);
    LevelIcon* icon = w.find_as<LevelIcon>(offer_);
    if (!icon) {
        std::vector<LevelIcon*> ready;
        w.with<LevelIcon>([&](LevelIcon& i) {
            if (i.drawn_once && i.appeary == 0) ready.push_back(&i);
        });
        button(w, mb::left, false);
        if (ready.empty()) return;
        icon = ready[next() % ready.size()];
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
        deaths_.push_back(gc ? sprite_name(w, gc->last_hit) : "unknown");
        kills_ += static_cast<long>(best_kills_);
        best_kills_ = 0, level_key_ = -1;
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

void Bot::play(World& w, Player& p) {
    // The enemy to shoot: the nearest in sight; else something that keeps the exit shut.
    Instance* target = nullptr;
    double target_d = kSight;
    auto sight = [&](Instance& e) {
        const double d = point_distance(p.x, p.y, e.x, e.y);
        if (d < target_d && clear_line(w, p, e)) target = &e, target_d = d;
    };
    w.with<enemy>(sight);
    for (const TypeInfo* t : exit_blockers())
        if (!target) w.with(*t, sight);

    if (target) {
        aim_at(w, target->x, target->y);
        const WeaponRow* row = weapon_row(static_cast<WeaponId>(p.wep));
        // Automatic guns are held; the rest need a fresh press each shot.
        button(w, mb::left, row && row->wep_auto ? true : (++fire_phase_ & 1) != 0);
    } else {
        button(w, mb::left, false);
        aim_at(w, p.x + lengthdir_x(48, heading_), p.y + lengthdir_y(48, heading_));
    }

    // The ability now and then, held for a while (some abilities act while held).
    if (special_left_ > 0)
        --special_left_;
    else if (one_in(150))
        special_left_ = 1 + static_cast<int>(next() % 20);
    button(w, mb::right, special_left_ > 0);

    // A weapon with ammunition in hand.
    if (swap_wait_ > 0) --swap_wait_;
    const bool swap = swap_wait_ == 0 && p.bwep > 0 && !has_ammo(p, p.wep) && has_ammo(p, p.bwep);
    if (swap) swap_wait_ = 30;
    hold(w, vk::space, swap);

    // A weapon underfoot when a hand is free or the gun is dry.
    if (pick_wait_ > 0) --pick_wait_;
    const WepPickup* under = nearest_within<WepPickup>(w, p.x, p.y, 20);
    const bool pick = pick_wait_ == 0 && under && under->curse == 0 && (p.bwep == 0 || !has_ammo(p, p.wep));
    if (pick) pick_wait_ = 30;
    hold(w, 'E', pick);

    const Goal g = goal_for(w, p, target);
    move_toward(w, p, g);
}

Bot::Goal Bot::goal_for(World& w, Player& p, const Instance* target) {
    Goal g;
    const Instance* chosen = nullptr;
    // With both guns dry it goes across the level for ammunition, chests and weapons.
    const bool dry = !has_ammo(p, p.wep) && !has_ammo(p, p.bwep);
    const double reach = dry ? 1e9 : kPickupReach;
    auto go = [&](const Instance& i, bool away = false) {
        g.x = i.x, g.y = i.y, g.away = away, g.set = true;
        chosen = &i;
    };
    if (target && point_distance(p.x, p.y, target->x, target->y) < kTooClose)
        go(*target, true);
    else if (const Instance* pk = nearest_of(w, p, pickup_kinds(), reach, ignored_))
        go(*pk);
    else if (const chestprop* c = nearest_within<chestprop>(w, p.x, p.y, reach * 2, ignored_))
        go(*c);
    else if (const WepPickup* wp = nearest_within<WepPickup>(w, p.x, p.y, reach, ignored_);
             wp && wp->curse == 0 && (p.bwep == 0 || !has_ammo(p, p.wep)))
        go(*wp);
    else if (const enemy* e = nearest_within<enemy>(w, p.x, p.y, 1e9, ignored_))
        go(*e);
    else if (const Instance* b = nearest_of(w, p, exit_blockers(), 1e9, ignored_))
        go(*b);
    else if (const Portal* po = w.nearest<Portal>(p.x, p.y))
        go(*po);
    // A goal chased for ten seconds is out of its reach: the rest of the level goes without it.
    const InstId id = chosen && !chosen->is<Portal>() ? chosen->id : noone;
    if (id != goal_id_)
        goal_id_ = id, goal_frames_ = 0;
    else if (id != noone && ++goal_frames_ > 300)
        ignored_.insert(id);
    // Nothing left to chase but what it gave up on: after its wandering, it tries those again.
    if (g.set)
        aimless_frames_ = 0;
    else if (++aimless_frames_ > 600)
        ignored_.clear(), aimless_frames_ = 0;
    return g;
}

void Bot::move_toward(World& w, Player& p, const Goal& g) {
    // Stuck against something: wander a while in a fresh direction.
    if (++idle_frames_ >= 45) {
        if (point_distance(p.x, p.y, last_x_, last_y_) < 4 && wander_left_ == 0) {
            wander_left_ = 30;
            wander_dir_ = unit() * 360;
        }
        idle_frames_ = 0, last_x_ = p.x, last_y_ = p.y;
    }
    std::optional<double> dir;
    if (wander_left_ > 0 || !g.set) {
        if (wander_left_ > 0)
            --wander_left_;
        else if (one_in(60))
            wander_dir_ = unit() * 360;
        dir = w.mp_potential_dir(p, p.x + lengthdir_x(64, wander_dir_), p.y + lengthdir_y(64, wander_dir_), 4,
                                 heading_, &Wall::static_type());
    } else {
        double tx = g.x, ty = g.y;
        if (g.away) {
            const double a = point_direction(g.x, g.y, p.x, p.y);
            tx = p.x + lengthdir_x(64, a), ty = p.y + lengthdir_y(64, a);
        }
        dir = w.mp_potential_dir(p, tx, ty, 4, heading_, &Wall::static_type());
    }
    if (!dir) {
        // The step only turns so far from the heading: facing into a corner, it would find no way out.
        heading_ = wander_dir_ = unit() * 360;
        for (int k : kMoveKeys)
            hold(w, k, false);
        return;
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
    const double dx = lengthdir_x(1, key_dir), dy = lengthdir_y(1, key_dir);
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
