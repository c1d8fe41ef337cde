/*
 * Builds a run label in up to three steps: the area and subarea become text, the ending's text
 * replaces it while an ending scene is up, and otherwise a loop suffix is added. The two public
 * functions differ in which scenes count as the ending and in whether the H mark is forced.
 */
#include "frontend/area_labels.h"

#include "bosses/scene_kinds.h"
#include "core/areas.h"
#include "frontend/screen_kinds.h"
#include "run/game_cont.h"
#include "run/run_globals.h"

#include <cmath>

namespace hvx {

namespace {

// Floors rather than truncates, so 2.9 gives "2" and -0.5 gives "-1". Infinity and NaN are caught
// first because converting them to an integer is undefined.
std::string whole(double v) {
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::floor(v)));
}

struct Label {
    std::string area, sub;
};

Label plain_label(double area, double subarea) {
    if (area == area::headquarters) return {"HQ", whole(subarea)};
    if (area == area::crib) return {"$$$", ""};
    if (area > area::vault && area < area::headquarters) return {whole(area - 100), "-?"};
    if (area == area::vault) return {"???", ""};
    return {whole(area), "-" + whole(subarea)};
}

// The ending's label: "END1" in the scene, "END2" after the captain's chair.
bool ending_label(World& w, Label& l, bool ending) {
    if (!ending) return false;
    l.area = "END";
    // With neither case below met, sub keeps the text plain_label gave it.
    const GameCont* gc = game_cont(w);
    if (w.exists<Cinematic>())
        l.sub = "1";
    else if (gc && gc->area == area::headquarters && gc->subarea == 3)
        l.sub = "2";
    return true;
}

// The test is negated so that a NaN loop count also yields no suffix, as zero and negative counts
// do.
std::string loop_part(double area, double loops, bool hard) {
    if (!(loops > 0) || area == area::crib) return "";
    return (hard ? " H" : " L") + whole(loops);
}

} // namespace

std::string area_get_name(World& w, double area, double subarea, double loops) {
    Label l = plain_label(area, subarea);
    if (ending_label(w, l, w.exists<Credits>() || w.exists<Cinematic>())) return l.area + l.sub;
    return l.area + l.sub + loop_part(area, loops, run_globals(w).hardmode != 0);
}

std::string area_get_name_hard(World& w, double area, double subarea, double loops) {
    Label l = plain_label(area, subarea);
    if (ending_label(w, l, w.exists<Credits>())) return l.area + l.sub;
    return l.area + l.sub + loop_part(area, loops, true);
}

} // namespace hvx
