/*
 * Drives the in-game console: one persistent instance that edits a line of text, keeps a history
 * and draws the log, plus the commands themselves. step opens and closes the panel and passes a
 * finished line to handle_console_command, which lower-cases it, splits it at spaces and lets
 * run_command choose a handler. Handlers change the world directly and report by printing or by
 * throwing ConsoleError, which ends the command with a red line. Whether the panel is open is kept
 * in the game's console_active; the instance's own `open` is just a request for one toggle.
 */
#include "modding/console.h"

#include "core/areas.h"
#include "core/game.h"
#include "core/progress.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/data/files.h"
#include "engine/fields.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "engine/os/services.h"
#include "engine/types.h"
#include "enemies/enemy.h"
#include "modding/resource_packs.h"
#include "modding/sprite_replace.h"
#include "player/player.h"
#include "player/races.h"
#include "player/spawn.h"
#include "projectiles/projectile.h"
#include "render/snd.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/weapon_table.h"
#include "world/props.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace hvx {

HVX_REGISTER(Console)
HVX_FIELDS(Console, t) {
    // Null, or what the seed command was given; the run start checks it.
    t.value("seed", &Console::seed,
            [](const Value& v) { return v.is_null() || v.is_number() || v.is_string(); });
    // A set of bits stored as a number; it is cast to int wherever a bit is tested or flipped.
    t.number("flags", &Console::flags, 0, 255);
    // The value -1 means that no history line is selected.
    t.number("historypos", &Console::historypos, -1, kAnyNumber);
    t.number("open", &Console::open, 0, 1);
}

namespace {

// A command's fault: caught by the command line and shown in red.
struct ConsoleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `_console_instance_names`: lower-case type name -> type.
struct ConsoleNames {
    std::unordered_map<std::string, const TypeInfo*> names;
};

// Separates a count from a part of a name: "3" is true, while "0.5" and "dog" are false.
bool number_above_half(const std::string& word) {
    const auto n = parse_number(word);
    return n && *n > 0.5;
}

// The index counts the command word as 0, so the number in the error text is the parameter's
// position as typed.
double need_number(const std::vector<std::string>& words, std::size_t i) {
    if (i >= words.size()) throw ConsoleError("parameter " + std::to_string(i) + " is missing");
    const auto n = parse_number(words[i]);
    if (!n) throw ConsoleError("\"" + words[i] + "\" is not a number");
    return *n;
}

// Throwing instead of returning null lets handlers use the result at once and ends the command
// when there is no run.
GameCont& need_run(World& w) {
    GameCont* gc = game_cont(w);
    if (!gc) throw ConsoleError("there is no run");
    return *gc;
}

// A start past the last word gives an empty string, and there is no leading space.
std::string join_from(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

struct Help {
    const char* name;
    const char* text;
};
// In ascending name order, texts as the game has always shown them.
constexpr Help kHelp[] = {
    {"area", "Transit to some area"},
    {"help", "Definitely helps you"},
    {"instgen", "Instantenious generation flag"},
    {"killall", "Kills everyone and everything while also preventing portal from spawn"},
    {"lvl", "Instantly reach level ultra"},
    {"mobile", "Enable/disable mobile mode"},
    {"mut", "Grants you mutation"},
    {"nodeath", "Disable death"},
    {"rads", "Gain some rads"},
    {"reload", "Reload all resourcepacks"},
    {"reset", "Reset the game"},
    {"restart", "Restart the run"},
    {"seed", "Set seed, works properly after restart"},
    {"spawn", "Spawns something at start coordinates"},
    {"wep", "Gives you a weapon"},
};

// The difficulty a teleport adds for the area it lands in.
double area_offset(double a) {
    struct Row {
        double area, offset;
    };
    static constexpr Row rows[] = {{1, 1}, {3, 4}, {5, 8}, {7, 12}, {100, 6}, {101, 1},
                                   {102, 4}, {103, 5}, {104, 7}, {105, 10}, {106, 1}};
    // Areas missing from the table, the even ones among them, add 0.
    for (const Row& r : rows)
        if (r.area == a) return r.offset;
    return 0;
}

struct LevelCode {
    double area = 1, sub = 1;
};

LevelCode parse_level_code(const std::string& code) {
    auto number = [&](const std::string& text) {
        const auto n = parse_number(text);
        if (!n) throw ConsoleError("\"" + code + "\" is no level code");
        return *n;
    };
    // With a start position of 0, rfind can match only at the front, which makes this a prefix
    // test.
    if (code.rfind("hq", 0) == 0) return {area::headquarters, number(code.substr(2))};
    if (code == "???" || code == "vault") return {area::vault, 1};
    const auto dash = code.find('-');
    if (dash == std::string::npos) throw ConsoleError("\"" + code + "\" is no level code");
    std::string a = code.substr(0, dash);
    const std::string s = code.substr(dash + 1);
    if (s == "?") return {100 + number(a), 1};
    a.erase(std::remove(a.begin(), a.end(), 'b'), a.end());
    return {number(a), number(s)};
}

// Every parameter, the player and the run are checked before the first assignment to the run, so a
// mistyped command leaves the run as it was.
void teleport(Console& self, const std::vector<std::string>& words) {
    World& w = self.world();
    if (words.size() < 2) throw ConsoleError("parameter 1 is missing");
    const LevelCode code = parse_level_code(words[1]);
    std::optional<double> loops;
    if (words.size() > 2) {
        std::string lw = words[2];
        // Both "l2" and "2" are read as 2 loops.
        lw.erase(std::remove(lw.begin(), lw.end(), 'l'), lw.end());
        const auto n = parse_number(lw);
        if (!n) throw ConsoleError("\"" + words[2] + "\" is not a number");
        loops = *n;
    }
    if (!is_area_id(code.area)) throw ConsoleError("area " + number_text(code.area) + " names no area");
    Player* p = w.first<Player>();
    if (!p) throw ConsoleError("there is no player");
    GameCont& gc = need_run(w);

    gc.area = code.area;
    // The run is set to the level before the wanted one: 3-2 is stored as area 3, subarea 1.
    gc.subarea = code.sub - 1;
    // An even area is reached from the end of the odd one before it. Area
    // 0 is the loop's start and has none before it.
    const int ai = static_cast<int>(gc.area);
    // For 2-1 the stored place becomes area 1, subarea 3. Areas from 100 up are left alone whether
    // even or odd.
    if (gc.area > 0 && gc.area < 100 && ai % 2 == 0) {
        gc.area -= 1;
        gc.subarea = 3;
    }
    // Uses the adjusted place: for 3-2 it gives 1 - 1 + 4 = 4, for 2-1 it gives 3 - 1 + 1 = 3.
    gc.hard = gc.subarea - 1 + area_offset(gc.area);
    print(w, "Teleporting to " + number_text(gc.area) + "-" + number_text(gc.subarea) + " L" + number_text(gc.loops) +
                 " h: " + number_text(gc.hard));
    if (loops) {
        gc.loops = *loops;
        // A difficulty of 4 with 2 loops becomes 4 * 3 = 12.
        gc.hard *= gc.loops + 1;
    } else {
        gc.loops = 0;
    }
    // The portal gets its closing sprite and has its animation end called by hand, so that handler
    // runs now and not after the frames have played.
    auto* portal = w.create<Portal>(p->x, p->y);
    portal->sprite_index = sprite_named(w, "sprPortalDisappear");
    portal->image_index = 0;
    portal->animationEnd();
}

void give_weapon(Console& self, const std::vector<std::string>& words) {
    World& w = self.world();
    // The list is indexed by weapon id, with empty strings in the gaps, because scrContentIdByName
    // returns a position that is used as the id.
    std::vector<std::string> names;
    for (const WeaponRow& r : weapon_rows()) {
        if (static_cast<std::size_t>(r.id) >= names.size()) names.resize(static_cast<std::size_t>(r.id) + 1);
        names[static_cast<std::size_t>(r.id)] = std::string(r.wep_name);
    }
    // With no parameter the search text is empty and matches nothing, which ends in the message
    // below.
    const double id = scrContentIdByName({words.begin() + 1, words.end()}, names);
    if (id < 0) {
        print(w, "Failed to find given weapon");
        return;
    }
    // A typed number comes back without a check against the names, so the row has to be looked up
    // before any player is changed.
    const WeaponRow* row = weapon_row(id);
    if (!row) throw ConsoleError("weapon " + number_text(id) + " names no weapon");
    w.with<Player>([&](Player& p) {
        if (const auto amax = p.weapons.typ_amax(row->wep_type))
            p.ammo[static_cast<std::size_t>(row->wep_type)] = *amax;
        // Successive grants alternate between the slots. With weapon 1 in hand and an empty second
        // slot, granting 5 fills the second slot; granting 6 then replaces the 1, since the hand
        // does not hold the 5; granting 7 finds the 6 in hand and goes to the second slot.
        const auto last = self.debuglastwep.find(p.id);
        if ((last != self.debuglastwep.end() && p.wep == last->second) || p.bwep == 0) p.bwep = id;
        else p.wep = id;
        self.debuglastwep[p.id] = id;
        // Shortens a longer wait to 1 but leaves a smaller value as it is.
        p.reload = std::min(p.reload, 1.0);
    });
}

void toggle_mutation(Console& self, const std::vector<std::string>& words) {
    World& w = self.world();
    GameCont& gc = need_run(w);
    std::vector<std::string> names;
    // Unlike the weapon list, this one takes positions as they come, so the rows must stand in id
    // order starting at 0.
    for (const MutationRow& r : skill_rows()) names.emplace_back(r.skill_name);
    const double id = scrContentIdByName({words.begin() + 1, words.end()}, names);
    // Catches both the -1 of a failed search and a match at position 0.
    if (id <= 0.5) {
        printc(w, "Unknown mut given", log_colour::red);
        return;
    }
    // The second test rejects fractions such as 3.5. The range test before it keeps the conversion
    // to int within bounds.
    if (id >= skill_count || id != static_cast<int>(id))
        throw ConsoleError("mutation " + number_text(id) + " names no mutation");
    const auto m = static_cast<MutationId>(id);
    // Passing the opposite of the current state makes a repeated command take the mutation away
    // again.
    skill_set(gc.skills, gc.patienceskill, m, !skill_get(&gc.skills, m), false);
    gc.has_skills = true;
}

// The words are taken by value because scrParseSpawn removes the name from them. What is left
// after the command word is the number, hence index 1 below.
void spawn(Console& self, std::vector<std::string> words) {
    World& w = self.world();
    Game& g = game(w);
    const TypeInfo* type = scrParseSpawn(w, words);
    if (!type) {
        printc(w, "Cannot create given object", log_colour::red);
        return;
    }
    const double count = words.size() > 1 ? need_number(words, 1) : 1;
    if (type->is_a(Player::static_type())) {
        // For a player the number is the character, not a count, so "spawn player 4" makes one
        // player of character 4; without a number it is character 1.
        const double race = count;
        if (race < 1 || race > kCharacterMax || race != std::floor(race))
            throw ConsoleError("character " + number_text(race) + " names no character");
        const GameCont* gc = game_cont(w);
        Player* p = scrSpawnPlayer(w, 10016, 10016, g.load.index, race, gc ? gc->bskin : 0);
        if (!p) return;
        p->x = p->xstart = 10016;
        p->y = p->ystart = 10016;
        p->visible = true;
        if (const CharacterRow* row = p->races.row(static_cast<CharacterId>(race))) p->wep = row->race_swep;
        return;
    }
    double x = 10016, y = 10016;
    // Desktop builds place the instances at the mouse instead of the fixed spot.
    if (g.load.pc_build) x = w.mouse_world_x(), y = w.mouse_world_y();
    // A count is a developer's number, not a memory budget.
    const int n = static_cast<int>(std::clamp(count, 0.0, 1000.0));
    // A count of 2.7 makes 2 instances, 5000 makes 1000, and 0 or less makes none.
    for (int i = 0; i < n; ++i) w.create_instance(*type, x, y);
}

void kill_all(World& w) {
    for (const TypeInfo* t : {&enemy::static_type(), &prop::static_type(), &projectile::static_type(),
                              &Portal::static_type()})
        w.destroy_all(*t, false);
    const double mask = sprite_named(w, "mskPlayer");
    // Players that already have the normal mask are left alone; the others are put back to an
    // upright, visible idle pose along with the mask.
    w.with<Player>([&](Player& p) {
        if (p.mask_index == mask) return;
        p.angle = 0;
        p.sprite_index = p.spr_idle;
        p.image_index = 0;
        p.visible = true;
        p.mask_index = mask;
    });
}

void export_sprites(World& w) {
    const auto folder = data_file(w, "exportsprites");
    int count = 0;
    if (folder && w.renderer && dir_create(*folder)) {
        Renderer& r = *w.renderer;
        // The walk ends at the first id that does not exist, so sprites beyond a gap in the ids
        // would not be exported.
        for (int spr = 0; r.sprite_exists(spr); ++spr)
            if (sprite_strip_save(r, spr, *folder + "/" + r.sprite_get_name(spr) + ".png")) ++count;
    }
    // Printed in every case: without a folder or a renderer the count is 0.
    print(w, "Exported", count, "sprites");
}

// 0 when recognised.
double run_command(Console& self, const std::vector<std::string>& words) {
    World& w = self.world();
    Game& g = game(w);
    UberCont* uc = uber(w);
    // The first word exists even for an empty line, because string_split_array returns at least
    // one piece.
    const std::string& cmd = words[0];
    if (cmd == "help") {
        printc(w, "All commands available:", log_colour::yellow);
        for (const Help& h : kHelp) print(w, std::string(h.name) + " - " + h.text);
    } else if (cmd == "spawn") {
        spawn(self, words);
    } else if (cmd == "lvl") {
        need_run(w).rad += 9990;
    } else if (cmd == "reload") {
        discard_custom_sprites(w, true);
        discard_custom_sounds(w);
        if (uc) load_resourcepacks(*uc);
    } else if (cmd == "rads" || cmd == "rad") {
        const double n = need_number(words, 1);
        need_run(w).rad += n;
    } else if (cmd == "mut" || cmd == "skill") {
        toggle_mutation(self, words);
    } else if (cmd == "killall") {
        kill_all(w);
    } else if (cmd == "wep" || cmd == "weapon" || cmd == "gun") {
        give_weapon(self, words);
    } else if (cmd == "nodeath" || cmd == "nd") {
        w.with<Player>([&](Player& p) {
            // Values above 0.5 count as on, and the result is written back as exactly 0 or 1. Each
            // player is switched from its own state.
            p.can_die = p.can_die > 0.5 ? 0 : 1;
            print(w, p.can_die > 0.5 ? "You can now become dead" : "You can no longer become dead");
        });
    } else if (cmd == "goto" || cmd == "area") {
        teleport(self, words);
    } else if (cmd == "instgen") {
        // The exclusive or flips this one bit and keeps the other flags.
        self.flags = static_cast<double>(static_cast<int>(self.flags) ^ static_cast<int>(Console::kInstantGen));
    } else if (cmd == "clear") {
        g.console_log.clear();
    } else if (cmd == "mobile") {
        if (!uc) throw ConsoleError("there is no controller");
        uc->opt_keyboard = uc->opt_keyboard > 0.5 ? 0 : 1;
    } else if (cmd == "restart") {
        if (!uc) throw ConsoleError("there is no controller");
        // Just leaves a request with the controller, whereas reset below calls the world's restart
        // directly.
        uc->want_restart = 1;
    } else if (cmd == "reset") {
        w.game_restart();
    } else if (cmd == "seed") {
        if (words.size() < 2) throw ConsoleError("parameter 1 is missing");
        const std::string& v = words[1];
        // "0" must be caught before the number test, which would otherwise store it as a seed.
        if (v == "none" || v == "null" || v == "0") {
            self.seed = Value();
            print(w, "Seed has been reset.");
        } else if (const auto n = parse_number(v)) {
            self.seed = *n;
            print(w, "Seed set to " + number_text(*n));
        } else {
            printc(w, "Bad value given.", log_colour::red);
        }
    } else if (cmd == "close") {
        g.console_active = 0;
        // Silent, but a phone's keyboard must not stay up over the game.
        if (g.load.pc_build == 0) g.host->show_keyboard(false);
    } else if (cmd == "load" || cmd == "loadmod") {
        print(w, ":^) hehe");
    } else if (cmd == "exportsprites") {
        export_sprites(w);
    } else if (cmd == "hard") {
        print(w, "Current difficulty:", need_run(w).hard);
    } else {
        // Tells step that the word is unknown, so the echoed line is shown in grey.
        return 1;
    }
    return 0;
}

// Leaves the alpha and colour of its last text set on the renderer; draw_panel puts the old ones
// back at its end.
struct TextAt {
    Renderer& r;
    // Black at the four one-pixel offsets, then the colour.
    void operator()(double x, double y, std::string_view s, int colour, double alpha) const {
        r.draw_set_alpha(alpha);
        r.draw_set_colour(0);
        for (const auto [dx, dy] : {std::pair{-1, 0}, {0, 1}, {0, -1}, {1, 0}}) r.draw_text(x + dx, y + dy, s);
        r.draw_set_colour(colour);
        r.draw_text(x, y, s);
    }
};

} // namespace

std::vector<std::string> string_split_array(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The index runs one past the last character so that the final piece is added too. Empty
    // pieces are kept: "a  b" gives "a", "" and "b", and an empty text gives one empty piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// The result is either a number above 0.5 exactly as typed, the position of the first equal name,
// or -1. Callers have to check the range of a typed number themselves.
double scrContentIdByName(const std::vector<std::string>& words, const std::vector<std::string>& names) {
    std::string text = join_from(words, 0);
    if (const auto n = parse_number(text); n && *n > 0.5) return *n;
    // Command lines arrive in lower case while the names are compared in capitals, so ASCII
    // letters are raised first.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == text) return static_cast<double>(i);
    return -1;
}

const TypeInfo* scrParseSpawn(World& world, std::vector<std::string>& words) {
    auto& table = game(world).part<ConsoleNames>().names;
    // Built at the first use and kept with the game. The aliases are assigned after the type
    // names, so an alias wins over a type of the same name.
    if (table.empty()) {
        const TypeRegistry& reg = TypeRegistry::get();
        for (int i = 0; i < reg.count(); ++i)
            if (const TypeInfo* t = reg.by_id(i)) table.emplace(ascii_lower(t->name), t);
        for (const auto& [alias, name] : {std::pair{"bigdog", "ScrapBoss"}, {"halvorax", "Nothing"},
                                          {"captain", "Last"}, {"bigbandit", "BanditBoss"}})
            if (const TypeInfo* t = reg.find(name)) table[alias] = t;
    }
    std::string name;
    // The index stays put after an erase because the next word has moved into its place. For
    // "spawn big dog 3" the name becomes "bigdog", which is an alias, and the words left are
    // "spawn" and "3".
    for (std::size_t i = 1; i < words.size();) {
        if (number_above_half(words[i])) break;
        if (parse_number(words[i])) {
            ++i; // a number of 0.5 or less is passed over and stays
            continue;
        }
        name += words[i];
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const auto it = table.find(ascii_lower(name));
    return it == table.end() ? nullptr : it->second;
}

// Returns 1 for an unknown command and 0 otherwise. A command that fails also returns 0, so its
// line is echoed as a known one after the red message.
double handle_console_command(Console& self, const std::string& line) {
    World& w = self.world();
    const std::vector<std::string> words = string_split_array(ascii_lower(line), ' ');
    try {
        return run_command(self, words);
    } catch (const std::exception& e) {
        printc(w, std::string("Console exception: ") + e.what(), log_colour::red);
        log_error(std::string("console command \"") + line + "\" failed: " + e.what());
    }
    return 0;
}

void Console::create() {
    persistent = true;
    World& w = world();
    // The new instance is already in the count, so a value above 1 means that a console survived
    // from before; the newcomer leaves.
    if (w.count<Console>() > 1) {
        instance_destroy(false);
        return;
    }
    // Kept as the normal size of the interface, because draw_panel doubles the world's values
    // while it draws.
    width = w.gui_w;
    height = w.gui_h;
    historypos = 0;
    alarm_[0] = 30;
}

void Console::alarm(int n) {
    if (n != 0) return;
    // Swaps the cursor between a bar and nothing every 30 frames, which makes it blink.
    cursor = cursor.empty() ? "|" : "";
    alarm_[0] = 30;
}

// Does nothing while the console option is off, so closing the read-only panel is silent.
void Console::feedback(bool opening) {
    const UberCont* uc = uber(world());
    if (!uc || uc->opt_console == 0) return;
    snd_play(world(), opening ? "sndUiClick" : "sndUiBack");
    if (on_phone()) game(world()).host->show_keyboard(opening);
}

bool Console::on_phone() { return game(world()).load.pc_build == 0; }

// An open panel keeps the button on a phone even when the option is off.
bool Console::shows_open_button() {
    const UberCont* uc = uber(world());
    return on_phone() && ((uc && uc->opt_console != 0) || game(world()).console_active != 0);
}

bool Console::in_open_button(double x, double y) const {
    const double vw = world().gui_w;
    // The same 18 by 18 square that draw_open_button fills; the two must change together. With a
    // width of 320 it covers x 284-302 and y 30-48.
    return x >= vw - 36 && x <= vw - 18 && y >= 30 && y <= 48;
}

void Console::instant_generation() {
    World& w = world();
    const GenCont* gen = w.first<GenCont>();
    if (!gen) return;
    // Squeezes many generation steps into one frame. The limit of 100 passes ends the loop even
    // when the floor goal is not reached.
    for (int pass = 0; pass < 100; ++pass) {
        w.with<FloorMaker>([](FloorMaker& m) { m.step(); });
        if (w.count<Floor>() >= gen->goal || !w.exists<GenCont>()) break;
    }
}

void Console::step() {
    World& w = world();
    Game& g = game(w);
    InputState& in = w.input;
    const UberCont* uc = uber(w);
    // The back-quote opens and closes; it is never text.
    std::erase(in.keyboard_string, '`');

    if (!uc || uc->opt_console == 0) {
        // Opened read-only to show a broken pack's lines: any of the keys
        // that close a console, or a click, puts it away.
        if (g.console_active != 0 &&
            (in.key_pressed(vk::escape) || in.key_pressed(vk::backquote) || in.key_pressed(vk::enter) ||
             in.mouse_pressed(mb::left)))
            g.console_active = 0;
        return;
    }
    // In daily, weekly and continued runs nothing below is reached, so the console can neither be
    // toggled nor take commands.
    if (uc->daily_run || uc->weekly_run || uc->continued_run) return;

    if (command_binding == 1 && g.console_active == 0) {
        // Nothing in the game turns binding on; kept as the game has it.
        if (in.key_pressed('P') && !bound_command.empty()) handle_console_command(*this, bound_command);
        if (in.mouse_pressed(mb::right)) {
            bound_command.clear();
            print(w, "Bind removed.");
        }
    }
    // Clearing the text drops whatever was typed during play, so a freshly opened panel starts
    // with an empty line.
    if (in.key_pressed(vk::backquote) || open == 1) {
        g.console_active = g.console_active != 0 ? 0 : 1;
        feedback(g.console_active != 0);
        in.keyboard_string.clear();
        open = 0;
    }
    // A phone's back key arrives as Backspace.
    if (in.key_pressed(vk::escape) || (on_phone() && in.key_pressed(vk::backspace)) ||
        (in.key_pressed(vk::enter) && in.keyboard_string.empty())) {
        if (g.console_active != 0) {
            g.console_active = 0;
            feedback(false);
        }
    }
    // Placed before the return for a closed panel, so the flag works during normal play too.
    if (static_cast<int>(flags) & static_cast<int>(kInstantGen)) instant_generation();
    // Read at the next step's toggle, like the back-quote.
    if (shows_open_button() && in.mouse_pressed(mb::left) && in_open_button(in.mouse_x(), in.mouse_y())) open = 1;
    if (g.console_active == 0) return;

    // Both directions wrap. With three lines and -1 selected, Up goes to 2 and then 1; Down goes
    // to 2 and from there to 0.
    if (!history.empty()) {
        const auto n = static_cast<double>(history.size());
        bool moved = false;
        if (in.key_pressed(vk::up)) {
            historypos = historypos <= 0 ? n - 1 : historypos - 1;
            moved = true;
        } else if (in.key_pressed(vk::down)) {
            historypos = historypos + 1 >= n ? 0 : historypos + 1;
            moved = true;
        }
        // The clamp keeps the index valid, since the field's declared range has no upper limit
        // tied to the history.
        if (moved) in.keyboard_string = history[static_cast<std::size_t>(std::clamp(historypos, 0.0, n - 1))];
    }
    if (in.key_held(vk::control) && in.key_pressed('V') && w.services) in.keyboard_string += w.services->clipboard.get();

    if (in.key_pressed(vk::enter) && !in.keyboard_string.empty()) {
        const std::string line = in.keyboard_string;
        // Repeating the same line in a row stores it once; the command itself still runs.
        if (line != laststr) {
            history.push_back(line);
            laststr = line;
        }
        // The command runs before its line is echoed because the echo's colour depends on the
        // result. The line therefore stands below its own output in the log, and after "clear" it
        // is the one line left.
        const double unknown = handle_console_command(*this, line);
        printc(w, line, unknown == 1 ? log_colour::grey : log_colour::command);
        in.keyboard_string.clear();
        // The next Up starts again from the newest line.
        historypos = -1;
    }
}

void Console::drawGuiEnd() {
    World& w = world();
    if (!w.renderer || !exists()) return;
    // The panel goes first so that the button is drawn on top of it.
    if (game(w).console_active != 0) draw_panel(*w.renderer);
    if (shows_open_button()) draw_open_button(*w.renderer);
}

void Console::draw_open_button(Renderer& r) {
    const double vw = world().gui_w;
    // The renderer's settings are saved here and restored at the end, so whatever draws next is
    // not affected.
    const double old_alpha = r.draw_get_alpha();
    const int old_colour = r.draw_get_colour();
    const HAlign old_h = r.draw_get_halign();
    const VAlign old_v = r.draw_get_valign();
    r.draw_set_colour(0);
    r.draw_set_alpha(0.5);
    r.draw_rectangle(vw - 36, 30, vw - 18, 48, false);
    r.draw_set_alpha(1);
    r.draw_set_colour(c_white);
    r.draw_set_halign(HAlign::Centre);
    r.draw_set_valign(VAlign::Middle);
    r.draw_text(vw - 26, 40, "~");
    r.draw_set_alpha(old_alpha);
    r.draw_set_colour(old_colour);
    r.draw_set_halign(old_h);
    r.draw_set_valign(old_v);
}

void Console::draw_panel(Renderer& r) {
    World& w = world();
    Game& g = game(w);
    const UberCont* uc = uber(w);
    const bool read_only = !uc || uc->opt_console == 0;
    const double gw = width > 0 ? width : w.gui_w, gh = height > 0 ? height : w.gui_h;
    // The panel is laid out in a space twice the normal size, so coordinates run to gw * 2 and gh
    // * 2. The normal size has to be restored before returning, since the button and its hit test
    // read gui_w.
    w.gui_w = gw * 2;
    w.gui_h = gh * 2;
    const int old_font = r.draw_get_font();
    const double old_alpha = r.draw_get_alpha();
    const int old_colour = r.draw_get_colour();
    const HAlign old_h = r.draw_get_halign();
    const VAlign old_v = r.draw_get_valign();
    r.draw_set_font(font_find("fontConsole"));
    r.draw_set_halign(HAlign::Left);
    r.draw_set_valign(VAlign::Top);

    // Measured in the doubled space: with gh at 240, out of 480, the panel reaches 300 on a
    // desktop, 195 on a phone and 456 when it is read-only.
    const double bottom = gh * (read_only ? 1.9 : on_phone() ? 1.25 * 0.65 : 1.25);
    r.draw_set_colour(0);
    r.draw_set_alpha(0.6);
    r.draw_rectangle(0, 0, gw * 2, bottom, false);

    const TextAt text{r};
    const double lh = r.string_height("A");
    const auto& lines = g.console_log.lines();
    const auto& colours = g.console_log.colours();
    double y = bottom - lh - 2;
    // Goes from the newest line at the bottom to the oldest. The test before the decrement lets
    // the unsigned index stop at 0 and skips an empty log. Colours share the index, so both lists
    // must have the same length.
    for (std::size_t i = lines.size(); i-- > 0;) {
        const int colour = static_cast<int>(colours[i]);
        const std::string shown = colours[i] == log_colour::command ? "> " + lines[i] : lines[i];
        text(14, y, shown, colour, 1);
        y -= lh;
    }
    // The input row hangs below the panel and is left out when the console takes no commands.
    if (!read_only) {
        r.draw_set_colour(0);
        r.draw_set_alpha(0.3);
        r.draw_rectangle(0, bottom, gw * 2, bottom + lh, false);
        text(14, bottom, "> " + w.input.keyboard_string + cursor, c_white, 1);
    }
    r.draw_set_font(old_font);
    r.draw_set_alpha(old_alpha);
    r.draw_set_colour(old_colour);
    r.draw_set_halign(old_h);
    r.draw_set_valign(old_v);
    w.gui_w = gw;
    w.gui_h = gh;
}

} // namespace hvx
