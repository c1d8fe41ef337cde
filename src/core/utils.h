#pragma once
// Small shared functions for numbers, text, angles, motion and instances.
// "random" here is the runtime's own source, not the seeded streams.
#include "engine/gmath.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "engine/world.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

// A decimal number spelled out whole (blanks around allowed), else nullopt.
std::optional<double> parse_number(std::string_view text);

double scrReal(const Value& v);
std::string scrAddZero(double n, int w);
// ASCII letters upper-cased; the rest as it stands.
std::string upper(std::string s);
inline std::string scrOnOff(bool v) { return v ? "ON" : "OFF"; }
template <class T> T qm(bool cond, T a, T b) { return cond ? a : b; }
double random_spread(World& world, double n);
double angle_lerp(double a, double b, double t);
std::string string_lower_camel(std::string_view text);
// A-Z to a-z; every other byte as it is.
std::string ascii_lower(std::string_view text);
// The first n characters (UTF-8 code points) of a text.
std::string utf8_prefix(std::string_view text, std::size_t n);
// The parts are kept in the game's one shared list, valid until the next call.
const std::vector<std::string>& string_split_list(World& world, std::string_view text, std::string_view sep);
std::string generate_uid(World& world, int length = 9);
// A sprite number by name (names composed at run time), -1 when the
// manifest has none.
double sprite_named(const World& world, std::string_view name);
Instance* instance_random(World& world, const TypeInfo& type);
// Motion of speed s toward dir added only while the caller is slower than s.
void motion_addm(Instance& self, double dir, double s, double cap = 16);
// Hits ask for short pauses through this; they have no effect.
inline double sleep(double) { return 0; }

// 1 when both exist and no wall of type WallT lies on the line from b to a.
template <class WallT> bool see_object(World& world, const Instance* a, const Instance* b) {
    if (!a || !b || !a->exists() || !b->exists()) return false;
    return world.collision_line(b->x, b->y, a->x, a->y, WallT::static_type()) == nullptr;
}

// A player only while its invulnerability frames are over; anything else always.
template <class PlayerT> bool scr_can_hit(const Instance& target) {
    if (target.is<PlayerT>()) return static_cast<const PlayerT&>(target).inframes <= 0;
    return true;
}

// Facing from the aim (flag) or from the horizontal motion.
template <class T> void scrRight(T& self, bool by_aim) {
    if (by_aim) self.right = (self.gunangle > 270 || (self.gunangle > 0 && self.gunangle < 90)) ? 1 : -1;
    else self.right = self.hspeed > 0 ? 1 : -1;
}

} // namespace hvx
