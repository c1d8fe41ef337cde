#pragma once
// The record of a running run: where it is, how hard it is, the
// character's progress and the counters the chest rules read. It lives
// across room restarts and moves the run on at every room end.
#include "core/areas.h"
#include "engine/fields.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "player/crowns.h"
#include "player/skills.h"

namespace hvx {

class GameCont : public Instance {
    HVX_OBJECT(GameCont, Instance)
public:
    void create() override;
    void step() override;
    void roomEnd() override;
    void roomStart() override;
    void cleanup() override;
    // The run clock and the mutation row.
    void drawGui() override;


    // Run position and difficulty.
    double area = area::desert, subarea = 0, loops = 0, hard = 0;
    double lastarea = area::desert, lastsubarea = 1, hqarea = area::desert, hqsubarea = 1;
    double triedhq = 0, gocrib = 0, proto = 0, novans = 1, crownvisits = 0, level_end = 0;
    double waypoints = 0;
    Value waypnt = Value::array({1}), waysub = Value::array({1}), waylps = Value::array({0});
    // Character progress.
    double race = 0, bskin = 0, level = 1, rad = 0, skillpoints = 0, ultrapoints = 0, crownpoints = 0;
    SkillList skills;
    bool has_skills = false; // the list exists (a duplicate never makes one)
    double ultra = 0, coopultra = 0, crown = 0;
    double patiencepick = 0, patienceskill = 0, patient = 0, destiny = 0;
    double heavyheart = 0, wantheavy = 0, wasskeleton = 0, openminds = 0;
    // Counters and flags.
    double kills = 0, enemies = 0, nochest = 0, noradch = 0, horror = 0, blacksword = 0, popolevel = 0;
    double win = 0, last_hit = -1, timer = 0, seconds = 0, minutes = 0, tottimer = 0, crownrad = 0;
    // Carried in the snapshot; nothing acts on them.
    double banditbosses = 0, guitar = 0, vans = 0, spawn_vans = 0, start = 0, want_oasis = 0, gonna_oasis = 0;
    double fromcrib = 0, route = 0;
    // Tables filled at creation.
    double maxskill = 28;
    CrownTable crowns;

    // The level-up threshold this frame.
    double level_threshold() const;
    void add_waypoint(double a, double s, double l);

private:
    void advance();
};

// The run, or nullptr outside one.
GameCont* game_cont(World& w);

} // namespace hvx
