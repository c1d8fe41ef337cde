#pragma once
// The testing aid --bot: a robot that plays a headless run through the same
// keys and mouse a player would use, never by writing game fields. It need
// not play well; it keeps the run moving so every system gets exercised.
#include "engine/world.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace hvx {

class Player;

class Bot {
  public:
    // Play frames of one level before it counts as stuck: five minutes.
    static constexpr long kStuckFrames = 5 * 60 * 30;

    explicit Bot(std::uint32_t seed);

    // This frame's keys and mouse, after the frame's input began and before
    // the world steps.
    void feed(World& w);
    // A level was played for kStuckFrames without leaving it.
    bool stuck() const { return stuck_; }
    // How long the last frame's logic and drawing took; start-up before the first run is left out.
    void frame_took(double ms) {
        if (seen_player_) frame_ms_.push_back(ms);
    }
    // Frames count from the first with a player on.
    bool timing() const { return seen_player_; }
    // One line: where it got, levels cleared, kills, deaths with causes, frames.
    std::string summary(World& w) const;

  private:
    struct Goal {
        double x = 0, y = 0;
        bool away = false; // move away from it
        bool set = false;
    };
    std::uint32_t next();
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    bool one_in(int n) { return next() % static_cast<std::uint32_t>(n) == 0; }

    void play(World& w, Player& p);
    void track_level(World& w);
    Goal goal_for(World& w, Player& p, const Instance* target);
    void move_toward(World& w, Player& p, const Goal& g);
    void aim_at(World& w, double x, double y);
    void hold(World& w, int key, bool on);
    void button(World& w, int b, bool on);
    void after_death(World& w);
    void let_go(World& w);
    void choose_offer(World& w);

    std::uint64_t state_;
    long frames_ = 0, level_frames_ = 0, levels_cleared_ = 0, idle_frames_ = 0;
    long no_player_frames_ = 0, kills_ = 0;
    double level_key_ = -1, area_ = 0, subarea_ = 0, loops_ = 0, best_kills_ = 0;
    double heading_ = 0, wander_dir_ = 0, last_x_ = 0, last_y_ = 0;
    int wander_left_ = 0, fire_phase_ = 0, special_left_ = 0, swap_wait_ = 0, pick_wait_ = 0;
    InstId offer_ = noone, goal_id_ = noone;
    long goal_frames_ = 0, aimless_frames_ = 0;
    std::set<InstId> ignored_; // goals it could not reach in this level
    long offer_frames_ = 0;
    bool had_player_ = false, seen_player_ = false, stuck_ = false;
    std::vector<std::string> deaths_;
    std::vector<double> frame_ms_;
    bool keys_[256] = {};
    bool buttons_[4] = {};
};

} // namespace hvx
