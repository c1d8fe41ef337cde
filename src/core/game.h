#pragma once
// Everything the game keeps globally, on one object reached through the
// world. Grouped by concern; later subsystems add their own groups.
#include "core/host.h"
#include "core/key_cont.h"
#include "core/print.h"
#include "core/rng.h"
#include "core/text.h"
#include "engine/net/http.h"
#include "core/view_size.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "engine/world.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hvx {

class Game : public GameState {
public:
    // The data folder is fixed when the game is made. A game made without
    // one (level tools, test worlds) reads and writes no file of its own.
    explicit Game(std::string data_dir = {}) : data_dir_(std::move(data_dir)) {}
    const std::string& data_dir() const { return data_dir_; }
    // `name` inside the data folder; nothing when there is none (said in
    // the log the first time).
    std::optional<std::string> data_path(const std::string& name);

    // ---- Each subsystem's own share of the global state, made on first use
    // and dropped with the game (a program restart makes a fresh one).
    // Subsystems above core keep their globals here, so core needs no
    // header of theirs: `game(w).part<RunGlobals>()`.
    template <class T> T& part() {
        const std::size_t slot = part_slot<T>();
        if (slot >= parts_.size()) parts_.resize(slot + 1);
        if (!parts_[slot]) parts_[slot] = std::make_shared<T>();
        return *static_cast<T*>(parts_[slot].get());
    }

    // ---- The seeded streams and the run seed (`global.seed`).
    RngStreams rng;
    // ---- The globals set at load (view size, `global.index`, `global.pc_build`, ...).
    LoadGlobals load;

    // ---- Platform and folders (fixed by the boot object).
    struct Platform {
        std::string gamepath;    // prefix of the data-folder files; empty on desktop
        std::string assets_dir;  // the shipped files
        std::string locale_dir;  // "localizations/" among the shipped files
        std::string system_language = "en";
        bool fullscreen = false;
        double display_w = 0, display_h = 0; // 0: no display (headless)
        bool headless = false; // no window: co-op announces to this machine only
        // 0 = read the clock; otherwise the date to use (tests).
        int fixed_day = 0, fixed_month = 0, fixed_year = 0;
        // --seed on a headless run: the seed of every run that no other
        // source gives one, so the run plays the same every time.
        std::optional<std::uint32_t> launch_seed;
        // The program that decodes pack sounds in a child before the game
        // opens them (this executable in its check mode); empty: none.
        std::string sound_checker;
    } platform;

    // ---- Remote addresses: settings, all empty by default. An empty
    // address makes that service behave as offline. Webhooks are never logged.
    struct Remote {
        std::string data_base;      // base of the update, pack-list, daily and weekly files
        std::string download_page;  // opened from the update question
        std::string daily_webhook;  // result posts of daily runs
        std::string weekly_webhook; // result posts of weekly runs
        std::string invite_link;    // the community chat invite the main menu opens
        std::string paste_base;     // the paste service's API base (nothing calls it)
        // The code host's services for the pack catalogue: repository
        // search, raw files of a repository, branch archives.
        std::string pack_search, pack_raw, pack_archive;
        // Emoji ids of the chat server the posts go to, by lower-case emoji
        // name ([Emoji] of configs.ini); a name without one is posted as ":name:".
        std::map<std::string, std::string> emoji;
        // Remote-data requests give up after this long. Not a player
        // setting: tests shorten it.
        long data_timeout_ms = 10000;
    } remote;

    // ---- Input: the record every player reads, the gamepad bindings, and
    // whether the console is taking typed text (`global.console_active`).
    KeyCont _KeyCont;
    GpadKeys _gpad_key;
    double console_active = 0;

    // ---- Parsed coded texts (`global.draw_text_hvx_chache`).
    TextCache draw_text_hvx_chache;

    // ---- Run-wide globals.
    double coop = 0, is_server = 0, time = 0, crownpick = 1; // `global.hardmode` is run.hardmode

    // ---- Lists the controller owns.
    std::vector<std::string> string_split_list;
    std::vector<InstId> floor_screen; // the walls near the view are run.lisUpdateWalls

    // ---- Localisation: the code of the current table in UberCont.AllLocales
    // (a name, not a copy, so pack entries added later show at once).
    std::string locale_code = "en";
    bool locale_missing = false; // the current table could not be set: keys show

    // ---- Messages shown to the player (asynchronous message boxes) and
    // the console log; the dialog layer displays them.
    std::vector<std::string> messages;
    ConsoleLog console_log;           // the last 19 coloured lines
    std::set<InstId> reported_errors; // instances that reported an error (`_printerror`)

    // ---- Program end request (the title's QUIT).
    bool want_exit = false;

    // ---- What comes from outside the game library; set up with the game.
    Host* host = &offline_host();

private:
    std::string data_dir_;
    bool told_no_data_dir_ = false;

    static std::size_t next_part_slot();
    template <class T> static std::size_t part_slot() {
        static const std::size_t slot = next_part_slot();
        return slot;
    }
    std::vector<std::shared_ptr<void>> parts_;
};

Game& game(World& world);
Game& game(const Instance& inst);

// A file named under `global.gamepath` (the data folder) and one named
// without a folder (the working folder, the data folder's root on desktop).
// Nothing for a game without a data folder: there is no such file.
std::optional<std::string> data_file(World& world, const std::string& name);
std::optional<std::string> work_file(World& world, const std::string& name);

// Shows an asynchronous message to the player.
void show_message(World& world, const std::string& text);

} // namespace hvx
