#pragma once
// The testing aid --bot: a robot that plays a headless run through the same
// keys and mouse a player would use, never by writing game fields. It plays
// well enough to go deep: it plans its way over the floor (bot_path.h),
// dodges shots and blasts, keeps its guns fed, uses its character's ability
// (bot_ability.cpp) and takes offers by fixed tastes (bot_choice.h).
#include "app/bot_dodge.h"
#include "app/bot_goals.h"
#include "app/bot_path.h"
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
    // The first run was lost or won.
    bool first_run_over() const { return first_over_; }
    // How long the last frame's logic and drawing took; start-up before the first run is left out.
    void frame_took(double ms) {
        if (seen_player_) frame_ms_.push_back(ms);
    }
    // Frames count from the first with a player on.
    bool timing() const { return seen_player_; }
    // One line: where it got, levels cleared, kills, deaths with causes, how far
    // the first run went and how it ended, wins, frames.
    std::string summary(World& w) const;

    // What it sees around the player this frame.
    struct Sight {
        Instance* target = nullptr; // the enemy it shoots at
        double target_d = 0;
        int crowd = 0;              // enemies within reach of a swing
        int incoming = 0;           // shots about to hit where it stands
    };

  private:
    struct Goal {
        double x = 0, y = 0;
        bool away = false;   // move away from it
        bool strafe = false; // circle it at a distance
        double range = 0;    // how far off it circles
        bool set = false;
    };
    std::uint32_t next();
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    bool one_in(int n) { return next() % static_cast<std::uint32_t>(n) == 0; }

    void play(World& w, Player& p);
    void track_level(World& w);
    Sight look(World& w, Player& p);
    void shoot(World& w, Player& p, const Sight& s);
    // Swaps to the better gun in hand, and picks up what is worth more.
    void handle_weapons(World& w, Player& p);
    // Holds the ability button when the character's ability helps now.
    bool ability(World& w, Player& p, const Sight& s);
    Goal goal_for(World& w, Player& p, const Sight& s);
    void move_toward(World& w, Player& p, const Goal& g, const Sight& s);
    // Holds the keys of one of the eight directions (none: lets go).
    void press_toward(World& w, std::optional<double> dir);
    void aim_at(World& w, double x, double y);
    void hold(World& w, int key, bool on);
    void button(World& w, int b, bool on);
    void after_death(World& w);
    void let_go(World& w);
    void choose_offer(World& w);
    // Path steps to (x, y) from where the plan was made; none when walled off.
    std::optional<int> steps_to(double x, double y) const;

    std::uint64_t state_;
    long frames_ = 0, level_frames_ = 0, levels_cleared_ = 0, idle_frames_ = 0;
    long no_player_frames_ = 0, kills_ = 0;
    double level_key_ = -1, area_ = 0, subarea_ = 0, loops_ = 0, best_kills_ = 0;
    double heading_ = 0, wander_dir_ = 0, last_x_ = 0, last_y_ = 0;
    int wander_left_ = 0, fire_phase_ = 0, swap_wait_ = 0, pick_wait_ = 0;
    // The ability: frames left to hold it, and frames before it may be pressed again.
    int special_left_ = 0, special_wait_ = 0;
    double strafe_side_ = 1;
    InstId offer_ = noone, goal_id_ = noone;
    long goal_frames_ = 0, aimless_frames_ = 0;
    std::set<InstId> ignored_; // goals it could not reach in this level
    long offer_frames_ = 0;
    FloorGrid grid_;
    Dodge dodge_;
    std::optional<LevelTask> task_; // what this level asks besides its fights
    int plan_wait_ = 0;
    bool planned_ = false; // the grid's spread is from this level's player
    bool had_player_ = false, seen_player_ = false, stuck_ = false;
    // The first run's deepest level of the main road, as loops*100 + area*10 + subarea.
    double first_best_ = -1;
    bool first_over_ = false, first_won_ = false, won_this_run_ = false;
    long wins_ = 0;
    std::vector<std::string> deaths_;
    std::vector<double> frame_ms_;
    bool keys_[256] = {};
    bool buttons_[4] = {};
};

} // namespace hvx
