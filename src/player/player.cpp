/*
 * Builds a player's starting state, ties sprites and voices to the character, lists the fields
 * that are stored with their permitted ranges, and finds players in the world. Creation sets the
 * plain numbers first, then lets assets_by_name turn `race` and `bskin` into asset ids, and takes
 * the first sprite and the mask from the result. Code that changes the character later has to call
 * assets_by_name again, as the ids do not follow `race` by themselves. The lookups at the end
 * return plain pointers to instances the world owns, or null.
 */
#include "player/player.h"

#include "core/uber_cont.h"
#include "core/utils.h"
#include "render/snd.h"
#include "run/game_cont.h"

#include <cmath>
#include <limits>
#include <string>

namespace hvx {

HVX_REGISTER(PlayerBase)
HVX_REGISTER(Player)

void Player::create() {
    // What a bare player stands with; the spawn gives the rest, and a
    // restored run its saved fields.
    index = 0;
    team = 2;
    size = 5;
    max_hp = 8;
    // The chain assigns from right to left, so max_hp must already be set. The health values then
    // start out equal and in place when the base's create runs.
    hp = lsthealth = last_hp = max_hp;
    hitme::create();
    persistent = true;
    can_pick = can_die = 1;
    alarm_[10] = 10;
    friction = 0.45;
    image_speed = 0.4;
    // Must come before the next line, because spr_idle gets its value here.
    assets_by_name();
    sprite_index = spr_idle;
    mask_index = own_mask();
}

// Looks up each asset by a composed name: race 3 gives "sprMutant3Idle" and "sndMutant3Hurt". It
// fills the ids only and leaves the sprite currently shown unchanged.
void PlayerBase::assets_by_name() {
    World& w = world();
    // The cast drops the decimals; to_string on the double itself would give "3.000000" and no
    // name would match.
    const std::string id = "Mutant" + std::to_string(static_cast<long long>(race));
    // The idle sprite decides for the whole set. If "sprMutant3BIdle" is found, the other looks
    // are taken with the B as well; if not, a player with `bskin` set falls back to the plain
    // sprites.
    const bool b = bskin != 0 && sprite_named(w, "spr" + id + "BIdle") >= 0;
    const std::string spr = "spr" + id + (b ? "B" : "");
    double* const sprites[] = {&spr_idle, &spr_walk, &spr_hurt, &spr_dead, &spr_gosit, &spr_sit};
    const char* const looks[] = {"Idle", "Walk", "Hurt", "Dead", "GoSit", "Sit"};
    // Pointers and names are paired by position, and the loop runs over the pointers. A new entry
    // has to go to the same place in both lists, or the names shift or are read past their end.
    // The voices below work the same way, but without a skin variant.
    for (std::size_t i = 0; i < std::size(sprites); ++i)
        *sprites[i] = sprite_named(w, spr + looks[i]);
    double* const voices[] = {&snd_hurt, &snd_dead, &snd_lowa, &snd_lowh, &snd_crwn, &snd_chst,
                              &snd_wrld, &snd_hvrx, &snd_valt, &snd_spch, &snd_cptn};
    const char* const lines[] = {"Hurt", "Dead", "LowA", "LowH", "Crwn", "Chst",
                                 "Wrld", "Hvrx", "Valt", "Spch", "Cptn"};
    for (std::size_t i = 0; i < std::size(voices); ++i)
        *voices[i] = snd_named(w, "snd" + id + lines[i]);
}

double PlayerBase::own_mask() const {
    // Not the scrapyard boss's own mask: that one is wider than a corridor.
    return sprite_named(world(), race == character::viz_ozi ? "mskVizOzi" : "mskPlayer");
}

namespace {

// True for a whole number within both bounds: 3 passes and 3.5 does not. NaN fails the
// comparisons, and infinity fails against a finite bound.
bool whole_in(double v, double lo, double hi) {
    return v >= lo && v <= hi && v == std::floor(v);
}

} // namespace

// Every field of a player, standing or downed, after the damageable base's;
// a player's `index` is its slot. The order is the snapshot's.
HVX_FIELDS(PlayerBase, t) {
    using P = PlayerBase;
    // One row ties a stored name to its member and its lowest and highest value, so a plain
    // numeric field needs just a new row at the right place in the order.
    struct Range {
        const char* name;
        double P::*member;
        double lo, hi;
    };
    // Stands for a field without a narrower limit of its own.
    constexpr double kAny = kAnyNumber;
    t.number("index", &P::index, 0, 3);
    const Range numbers[] = {
        // Who and what.
        {"is_me", &P::is_me, 0, 1},
        {"p", &P::p, 0, 3},
        {"race", &P::race, 1, 15},
        {"bskin", &P::bskin, 0, 1},
        {"crown", &P::crown, 0, 13},
        {"ultra", &P::ultra, 0, 3},
        {"level", &P::level, -kAny, kAny},
        {"can_pick", &P::can_pick, 0, 1},
        {"can_die", &P::can_die, 0, 1},
        {"canwalk", &P::canwalk, 0, 1},
        {"cantoxic", &P::cantoxic, 0, 1},
        // Weapons.
        {"curse", &P::curse, 0, 1},
        {"bcurse", &P::bcurse, 0, 1},
        {"reload", &P::reload, -kAny, kAny},
        {"breload", &P::breload, -kAny, kAny},
        {"can_shoot", &P::can_shoot, 0, 1},
        {"bcan_shoot", &P::bcan_shoot, 0, 1},
        {"clicked", &P::clicked, 0, 1},
        {"wkick", &P::wkick, -kAny, kAny},
        {"bwkick", &P::bwkick, -kAny, kAny},
        {"wepflip", &P::wepflip, -1, 1},
        {"bwepflip", &P::bwepflip, -1, 1},
        {"wepangle", &P::wepangle, -kAny, kAny},
        {"bwepangle", &P::bwepangle, -kAny, kAny},
        {"accuracy", &P::accuracy, 0, kAny},
        {"fingers", &P::fingers, -kAny, kAny},
        {"infammo", &P::infammo, -kAny, kAny},
        {"show_empty_cooldown", &P::show_empty_cooldown, -kAny, kAny},
        // Aim, facing and motion.
        {"gunangle", &P::gunangle, -kAny, kAny},
        {"angle", &P::angle, -kAny, kAny},
        {"right", &P::right, -1, 1},
        {"wepright", &P::wepright, -1, 1},
        {"bwepright", &P::bwepright, -1, 1},
        {"back", &P::back, -1, 1},
        {"maxspeed", &P::maxspeed, 0, kAny},
        {"roll", &P::roll, 0, 1},
        {"footstep", &P::footstep, -kAny, kAny},
        {"footextra", &P::footextra, -kAny, kAny},
        // Health shown and highlights.
        {"lsthealth", &P::lsthealth, -kAny, kAny},
        {"last_hp", &P::last_hp, -kAny, kAny},
        {"drawempty", &P::drawempty, -kAny, kAny},
        {"drawlowhp", &P::drawlowhp, -kAny, kAny},
        {"wave", &P::wave, -kAny, kAny},
        // Character and mutation state.
        {"spirit", &P::spirit, 0, 1},
        {"can_spirit", &P::can_spirit, 0, 1},
        {"spirit_y", &P::spirit_y, -kAny, kAny},
        {"spirit_index", &P::spirit_index, -kAny, kAny},
        {"bleed", &P::bleed, -kAny, kAny},
        {"headloses", &P::headloses, -kAny, kAny},
        {"rogue_ammo", &P::rogue_ammo, -kAny, kAny},
        {"rogue_ammo_max", &P::rogue_ammo_max, -kAny, kAny},
        {"hammerhead", &P::hammerhead, -kAny, kAny},
        {"hammerheads", &P::hammerheads, -kAny, kAny},
        {"froggas", &P::froggas, -kAny, kAny},
        {"horrortime", &P::horrortime, -kAny, kAny},
        {"horrornorad", &P::horrornorad, -kAny, kAny},
        // Sprites and voices.
        {"spr_gosit", &P::spr_gosit, -1, kAssetMax},
        {"spr_sit", &P::spr_sit, -1, kAssetMax},
        {"snd_lowa", &P::snd_lowa, -1, kAssetMax},
        {"snd_lowh", &P::snd_lowh, -1, kAssetMax},
        {"snd_crwn", &P::snd_crwn, -1, kAssetMax},
        {"snd_chst", &P::snd_chst, -1, kAssetMax},
        {"snd_wrld", &P::snd_wrld, -1, kAssetMax},
        {"snd_hvrx", &P::snd_hvrx, -1, kAssetMax},
        {"snd_valt", &P::snd_valt, -1, kAssetMax},
        {"snd_spch", &P::snd_spch, -1, kAssetMax},
        {"snd_cptn", &P::snd_cptn, -1, kAssetMax},
        {"snd_cnfm", &P::snd_cnfm, -1, kAssetMax},
    };
    // Adds the rows in table order, so moving a row also moves its field in the snapshot.
    for (const auto& [name, member, lo, hi] : numbers) t.number(name, member, lo, hi);
    // Weapons: none (0) or an id of the weapon table.
    for (const auto& [name, member] : {std::pair{"wep", &P::wep}, std::pair{"bwep", &P::bwep}}) {
        // A range alone cannot describe weapon ids, since there may be gaps between them, hence a
        // custom reader and writer. The captures copy `member`, because the lambdas outlive this
        // pass of the loop.
        t.custom(
            name, [member = member](const P& o) { return Value(o.*member); },
            [member = member](P& o, const Value& v) {
                if (!v.is_number()) return false;
                const double id = v.get<double>();
                // The range test comes first, so weapon_exists is asked only about whole ids from
                // 0 to 255. An id such as 12.5 is refused before the lookup, and 0 has to pass the
                // lookup too.
                if (!whole_in(id, 0, 255) || !weapon_exists(id)) return false;
                // Written only after the checks, so a refused value leaves the weapon as it was.
                o.*member = id;
                return true;
            });
    }
}

HVX_FIELDS(Player, t) {
    using P = Player;
    // Stored as an array of two numbers, x and then y.
    t.custom(
        "pointer", [](const P& o) { return Value(Value::array({o.pointer.x, o.pointer.y})); },
        [](P& o, const Value& v) {
            // The size is tested before the elements are read. An array with one or three entries,
            // or with text in it, is refused.
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
            const double px = v[0].get<double>(), py = v[1].get<double>();
            // Both coordinates are checked before either is assigned, so the pointer is never half
            // updated.
            if (!std::isfinite(px) || !std::isfinite(py)) return false;
            o.pointer = {px, py};
            return true;
        });
    // Ammo must not be negative. The upper bound is the largest finite double, so it sets no
    // practical limit; the limits per ammo type belong to the weapon table.
    t.numbers("ammo", &P::ammo, 0, std::numeric_limits<double>::max());
}

namespace {

// Visits the players in the world's order and keeps the first match. The visit does not stop
// early, but `pred` is no longer called once one is found. Returns null when none matches.
template <class F> Player* first_player_where(World& world, F&& pred) {
    Player* found = nullptr;
    world.with<Player>([&](Player& p) {
        if (!found && pred(p)) found = &p;
    });
    return found;
}

} // namespace

bool run_holds(World& world, MutationId m) {
    const GameCont* gc = game_cont(world);
    // Without a GameCont a null list is passed on, and skill_get decides the answer.
    return skill_get(gc ? &gc->skills : nullptr, m);
}

// Compares doubles exactly, which works because slots are whole numbers from 0 to 3. An empty slot
// gives null, so callers must check.
Player* player_of_index(World& world, double index) {
    return first_player_where(world, [index](const Player& p) { return p.index == index; });
}

// If several players are marked as local, the first one visited is returned; null when there is
// none.
Player* find_local_player(World& world) {
    return first_player_where(world, [](const Player& p) { return p.is_me != 0; });
}

} // namespace hvx
