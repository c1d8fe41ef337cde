/*
 * Builds the campfire scene with a row of character buttons, turns presses into a choice and
 * starts the run. The choice lives in the local player's record: CharSelect::leftPressed writes it
 * there, and Menu::draw reads the race back each frame to pick the portrait, the name and the
 * figure the camera glides to. A second press on the selected button, or a press on GoButton,
 * starts the run, and both work on the server alone. Menu places and draws the buttons itself.
 * Where weekly data is present, one preset button replaces the row.
 */
#include "frontend/char_select.h"
#include "modding/mod_hooks.h"

#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/campfire.h"
#include "frontend/daily_list.h"
#include "frontend/loadout.h"
#include "frontend/menu_art.h"
#include "player/spawn.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/depths.h"
#include "weapons/weapon_table.h"
#include "world/effects.h"
#include "world/rad_chest.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hvx {

HVX_REGISTER(Menu)
HVX_FIELDS(Menu, t) {
    t.number("widescreen", &Menu::widescreen)
        .whole("race", &Menu::race, 0, kCharacterMax)
        .numbers("char", &Menu::char_)
        .text("hint", &Menu::hint)
        .number("port_x", &Menu::port_x)
        .numbers("ports_x", &Menu::ports_x)
        .number("splat_index", &Menu::splat_index)
        .number("dailylistfavor", &Menu::dailylistfavor)
        .flag("weekly", &Menu::weekly)
        .flag("loadout", &Menu::loadout)
        .number("loadout_frame", &Menu::loadout_frame)
        .number("loadout_wep", &Menu::loadout_wep)
        .number("loadout_skin", &Menu::loadout_skin)
        .number("loadout_crown", &Menu::loadout_crown);
}
HVX_REGISTER(CharSelect)
HVX_FIELDS(CharSelect, t) {
    t.whole("num", &CharSelect::num, 0, kCharacterMax)
        .number("pos", &CharSelect::pos)
        .flag("selected", &CharSelect::selected);
}
HVX_REGISTER(GoButton)

namespace {

constexpr double kCorpseTidyRange = 8;

// Both bounds count as inside. The type is tested first so that get is not called on text or null,
// and a fraction such as 2.5 fails the floor test even between the bounds.
bool whole_in(const Value& v, double lo, double hi) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= lo && d <= hi && d == std::floor(d);
}

// Without an UberCont, or with no slot for the id, the answer is 0, which callers treat as locked.
double cgot(World& w, double id) {
    const UberCont* uc = uber(w);
    const double* got = uc ? progress_slot(uc->cgot, id) : nullptr;
    return got ? *got : 0;
}

bool weekly_run(World& w) {
    const UberCont* uc = uber(w);
    return uc && uc->weekly_run != 0;
}

// The start weapon a press gives: the stored golden one where chosen
// (outside daily runs), else the character's own.
double start_weapon(World& w, double id) {
    const UberCont* uc = uber(w);
    if (!uc) return 1;
    const double* own = progress_slot(uc->race_swep, id);
    const double swep = own ? *own : 1;
    if (uc->daily_run != 0) return swep;
    const double* gold = progress_slot(uc->cwep, id);
    // The golden weapon needs both a cwep slot and a non-zero saved cswep flag; an unset flag
    // reads as 0 and leaves the character's own weapon.
    return gold && save_get_num(w, "cswep", id, 0) != 0 ? *gold : swep;
}


CharSelect* selected_button(World& w) {
    CharSelect* sel = nullptr;
    w.with<CharSelect>([&](CharSelect& c) {
        if (!sel && c.selected == 1) sel = &c;
    });
    return sel;
}


} // namespace

void send_player_choice(World& w, const Value& rec) {
    const auto num = [&](const char* key) { return value_number(rec[key]); };
    ByteBuffer msg;
    write_player_choice(msg, {num("index"), num("race"), num("skin"), num("cwep")});
    buffer_send(w, msg.written());
}

// The pointer leads into the live playerinstances object, so a write through it changes the record
// itself. Use it at once, since erasing the entry leaves it dangling.
Value* local_player_record(World& world) {
    UberCont* uc = uber(world);
    if (!uc || !uc->playerinstances.is_object()) return nullptr;
    const std::string key = number_text(game(world).load.index);
    auto it = uc->playerinstances.find(key);
    return it != uc->playerinstances.end() && it->is_object() ? &*it : nullptr;
}

// Each field is judged alone, so one bad value does not spoil the rest: char 3 with crown 20 gives
// race 3 and keeps crown 1.
WeeklyPreset weekly_preset_of(const Value& d) {
    WeeklyPreset p;
    if (!d.is_object()) return p;
    auto field = [&](const char* key) -> const Value& {
        static const Value none;
        const auto it = d.find(key);
        return it == d.end() ? none : *it;
    };
    if (whole_in(field("char"), 0, 15)) p.race = field("char").get<double>();
    if (const Value& v = field("startwep"); whole_in(v, 1, 65535) && weapon_exists(v.get<double>()))
        p.cwep = v.get<double>();
    if (whole_in(field("bskin"), 0, 1)) p.skin = field("bskin").get<double>();
    if (whole_in(field("crown"), 0, 13)) p.crown = field("crown").get<double>();
    return p;
}

// ---------------------------------------------------------------- Menu

void Menu::create() {
    World& w = world();
    depth = depth::menu_screen;
    widescreen = 36;
    // The start button is made before the row, because make_buttons may remove it again when the
    // row is too long.
    if (game(w).is_server == 1) w.create<GoButton>(0, 0);
    races = scrRaces();
    race = 0;
    bake_menu_captions(w);
    place_campfire_scene(*this);
    make_buttons();
    port_x = 0;
    ports_x = {0, 0, 0, 0};
    splat_index = 0;
    alarm_[10] = 3;
    loadout = 0;
    crown = 1;
    mode = 0;
    loadout_crown = 1;
    // Runs after make_buttons, since it replaces that row, and after loadout_crown is set to 1,
    // which would otherwise overwrite the preset's crown.
    weekly_preset();
    weekly = weekly_run(w) ? 1 : 0;
    hint.clear();
    // Needs the finished row to press. The hint is cleared beforehand, so one raised here by a
    // locked character stays on screen.
    user(0);
    dailylistfavor = 0;
    place_buttons();
    Mod_MenuCreate();
}

void Menu::make_buttons() {
    World& w = world();
    const UberCont* uc = uber(w);
    const bool april = uc && uc->april_fools != 0;
    double pos = 0;
    auto make = [&](CharacterId id) {
        auto* b = w.create<CharSelect>(0, 0);
        b->num = id;
        b->pos = pos++;
    };
    for (CharacterId id = character::random; id <= character::rogue; ++id)
        make(id);
    // This character joins without a look at cgot, while the two below stay out of the row until
    // unlocked. Those from the loop above are in the row either way, and draw shows them as locked
    // where needed.
    if (april) make(character::viz_ozi);
    for (CharacterId id : {character::skeleton, character::frog})
        if (cgot(w, id) != 0) make(id);
    // A row of more than 13 leaves the narrow view no room for the start button.
    if (uc && uc->opt_resolution == 0 && pos > 13) w.destroy_all(GoButton::static_type());
}

void Menu::weekly_preset() {
    World& w = world();
    const UberCont* uc = uber(w);
    if (!uc || !uc->weekly_data.is_object()) return;
    const WeeklyPreset p = weekly_preset_of(uc->weekly_data);
    if (Value* rec = local_player_record(w)) {
        (*rec)["race"] = p.race;
        (*rec)["cwep"] = p.cwep;
        (*rec)["skin"] = p.skin;
    }
    loadout_crown = p.crown;
    w.destroy_all(CharSelect::static_type());
    auto* b = w.create<CharSelect>(0, 0);
    b->num = p.race;
    b->pos = 0;
    // Set directly rather than through leftPressed, which would replace the preset's skin with the
    // saved one. As the button already counts as selected, the first press on it starts the run on
    // the server.
    b->selected = 1;
}

void Menu::user(int n) {
    World& w = world();
    const UberCont* uc = uber(w);
    if (n != 0 || !uc || weekly_run(w) || !uc->playerinstances.is_object()) return;
    for (int slot = 0; slot < 4; ++slot) {
        const auto it = uc->playerinstances.find(std::to_string(slot));
        if (it == uc->playerinstances.end() || !it->is_object()) continue;
        const double r = value_number((*it)["race"]);
        if (r == character::random) continue;
        // The button is found first and pressed after the walk, because leftPressed walks the same
        // row itself.
        CharSelect* hit = nullptr;
        w.with<CharSelect>([&](CharSelect& c) {
            if (!hit && c.num == r) hit = &c;
        });
        // A press on a selected button would start the run on the server, so that one is passed
        // over.
        if (hit && hit->selected != 1) hit->leftPressed();
    }
}

void Menu::alarm(int n) {
    World& w = world();
    if (n == 10) {
        if (!w.exists<CharSelect>()) return;
        w.destroy_all(RadChest::static_type(), false);
        for (Instance* c : w.snapshot(Corpse::static_type())) {
            if (!c->exists()) continue;
            for (InstId f : char_) {
                const Instance* i = w.find(f);
                if (i && point_distance(c->x, c->y, i->x, i->y) <= kCorpseTidyRange) {
                    c->instance_destroy(false);
                    break;
                }
            }
        }
    } else if (n == 11) {
        hint.clear();
    }
}

void Menu::place_buttons() {
    World& w = world();
    const double vx = w.view_x, vy = w.view_y, W = w.view_w, H = w.view_h;
    w.with<CharSelect>([&](CharSelect& c) {
        // In a view of 320 by 240, pos 3 lands at x 76, y 208. An open DailyList raises
        // dailylistfavor to 48, which puts the row at y 256, below the view.
        c.x = vx + 16 + 20 * c.pos;
        c.y = vy + H - 32 + dailylistfavor;
    });
    w.with<GoButton>([&](GoButton& g) {
        g.x = vx + W - 24 + 4 * dailylistfavor;
        g.y = vy + H - 12;
    });
}

void Menu::glide_camera() {
    World& w = world();
    UberCont* uc = uber(w);
    // id_index gives nothing for a race outside 0 to 15, which keeps the char_ lookup within its
    // 16 entries.
    const auto slot = id_index(race, 0, 15);
    if (!uc || !slot) return;
    const Instance* fig = w.find(char_[static_cast<std::size_t>(*slot)]);
    if (!fig) return;
    // Covers a tenth of the remaining distance per frame: a gap of 100 shrinks by 10, then 9, then
    // 8.1, so the camera slows near the figure.
    uc->view_xview_val += (fig->x - w.view_w / 2 - uc->view_xview_val) * 0.1;
    uc->view_yview_val += (fig->y - w.view_h / 2 - uc->view_yview_val) * 0.1;
}

void Menu::draw() {
    World& w = world();
    scrDrawSpiral(*this);
    if (const Value* rec = local_player_record(w)) race = value_number((*rec)["race"]);
    // Opening the list takes three frames, 16, 32 and 48, and closing takes two, 24 and 0.
    if (w.exists<DailyList>())
        dailylistfavor = std::min(dailylistfavor + 16, 48.0);
    else
        dailylistfavor = std::max(dailylistfavor - 24, 0.0);
    draw_portrait_and_texts();
    loadout_panel(*this);
    // A press sets port_x to 150. The portrait is drawn before the offset shrinks, so it slides in
    // through 150, 30, 6 and 1.2.
    port_x *= 0.2;
    if (splat_index < 3) splat_index += 1;
    // Placed after dailylistfavor has changed and before the row is drawn, so the buttons shift in
    // the same frame.
    place_buttons();
    glide_camera();

    Renderer* r = w.renderer;
    if (!r) return;
    const UberCont* uc = uber(w);
    const double normal = sprite_named(w, "sprCharSelect"), locked = sprite_named(w, "sprCharSelectLocked");
    const double badge = sprite_named(w, "sprNew");
    w.with<CharSelect>([&](CharSelect& c) {
        // A weekly preset may name a character the save has not unlocked, so weekly counts as
        // open.
        const bool open = cgot(w, c.num) != 0 || weekly == 1;
        const int tint = c.selected == 1 ? c_white : c_gray;
        const double spr = open ? normal : locked;
        if (spr >= 0) r->draw_sprite_ext(static_cast<int>(spr), c.num, c.x, c.y + 16, 1, 1, 0, tint, 1);
        // An open character whose ctot_dead count is still 0 gets the badge; a missing slot draws
        // none.
        const double* dead = uc ? progress_slot(uc->ctot_dead, c.num) : nullptr;
        if (open && c.num != character::random && dead && *dead <= 0 && badge >= 0)
            r->draw_sprite(static_cast<int>(badge), 0, c.x - 6, c.y + 6);
    });
    w.with<GoButton>([&](GoButton& g) { g.draw_self(); });
}

void Menu::draw_portrait_and_texts() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    const double vx = w.view_x, vy = w.view_y, W = w.view_w, H = w.view_h, y = dailylistfavor;
    const Value* rec = local_player_record(w);
    const bool bskin = rec && value_number((*rec)["skin"]) == 1;
    const int portrait = r->sprite_find(bskin ? "sprBigPortraitB" : "sprBigPortrait");
    r->draw_sprite(portrait, race, vx - 24 - port_x - 4 * y, vy + H - 37);
    r->draw_sprite(r->sprite_find("sprCharSplat"), splat_index, vx - 1.6 * y, vy + H - 35);
    const int names = r->sprite_find("sprBigNames");
    const double nx = vx - 4 * y, ny = vy + H - 59 + (race == character::random ? 26 : 0);
    // Three black copies, up to one pixel right and two down, form the shadow under the name.
    for (const auto& d : {std::pair{1, 0}, {1, 2}, {0, 2}})
        r->draw_sprite_ext(names, race, nx + d.first, ny + d.second, 1, 1, 0, c_black, 1);
    r->draw_sprite(names, race, nx, ny);

    // The bars come after the portrait, splat and name to cover what reaches into them, and before
    // the text and the button row, which stay on top.
    r->draw_set_colour(c_black);
    r->draw_rectangle(vx, vy, vx + W, vy + widescreen - 1, false);
    r->draw_rectangle(vx, vy + H - widescreen, vx + W, vy + H, false);

    if (const CharacterRow* row = races.row(race)) {
        std::string text = loc(w, row->race_pass) + "#" + loc(w, row->race_acti);
        // "A, B" becomes "A#B", a line break at the first comma; later commas stay.
        if (const auto comma = text.find(", "); comma != std::string::npos) text.replace(comma, 2, "#");
        r->draw_set_colour(c_white);
        draw_text_hvx(w, vx + 6 - 4 * y, vy + H - 56, text);
    }
}

void Menu::drawGui() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r || hint.empty()) return;
    const std::string text = loc(w, upper(hint));
    const double cx = w.gui_w / 2, cy = w.gui_h - 30;
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_valign(VAlign::Middle);
    const double hw = r->string_width(text) / 2 + 8, hh = r->string_height(text) / 2 + 8;
    r->draw_set_colour(make_colour_rgb(49, 41, 61));
    // Two overlapping rectangles, each cut 4 pixels short at both ends of one axis, leave the
    // corners open, and circles of radius 4 fill them into a rounded box.
    r->draw_rectangle(cx - hw + 4, cy - hh, cx + hw - 4, cy + hh, false);
    r->draw_rectangle(cx - hw, cy - hh + 4, cx + hw, cy + hh - 4, false);
    for (const auto& c : {std::pair{cx - hw + 4, cy - hh + 4},
                          {cx + hw - 4, cy - hh + 4},
                          {cx - hw + 4, cy + hh - 4},
                          {cx + hw - 4, cy + hh - 4}})
        r->draw_circle(c.first, c.second, 4, false);
    r->draw_set_colour(c_black);
    r->draw_text(cx + 1, cy + 1, text);
    r->draw_set_colour(c_white);
    r->draw_text(cx, cy, text);
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
}

// ---------------------------------------------------------------- CharSelect

void CharSelect::create() {
    World& w = world();
    mask_index = sprite_named(w, "mskCharSelect");
    image_speed = 0;
    races = scrRaces();
}

void CharSelect::leftPressed() {
    World& w = world();
    Game& g = game(w);
    if (w.exists<DailyList>()) return;
    Menu* menu = w.first<Menu>();
    // A locked press changes neither the selection nor the record; it shows the hint and restarts
    // the alarm that clears it.
    if (cgot(w, num) == 0 && !weekly_run(w)) {
        if (!menu) return;
        const CharacterRow* row = races.row(num);
        menu->hint = std::string("locked#") + std::string(row ? row->race_lock : "");
        menu->alarm_[11] = Menu::kHintFrames;
        return;
    }
    if (selected == 1) {
        if (g.is_server == 1) scrRunStart(w);
        return;
    }
    w.with<CharSelect>([](CharSelect& c) { c.selected = 0; });
    selected = 1;
    if (Value* rec = local_player_record(w)) {
        (*rec)["race"] = num;
        (*rec)["skin"] = save_get_index(w, "cskin", num, 0, 0, 1);
        // A weekly run keeps the weapon that weekly_preset wrote.
        if (!weekly_run(w)) (*rec)["cwep"] = start_weapon(w, num);
        if (g.coop == 1) send_player_choice(w, *rec);
    }
    w.with<GoButton>([](GoButton& b) { b.pulse(); });
    if (menu) {
        if (num >= character::viz_ozi) menu->loadout = 0;
        menu->port_x = 150;
    }
    snd_play(w, num == character::viz_ozi ? std::string("sndVizOziSlct")
                                          : "sndMutant" + number_text(num) + "Slct");
}

// ---------------------------------------------------------------- GoButton

void GoButton::create() {
    sprite_index = sprite_named(world(), "sprGoButton");
    image_speed = 0;
    image_index = 0;
    depth = depth::menu_screen - 1;
}

// Going back to frame 0 lets a new selection restart a pulse still running; animationEnd stops it
// after one pass.
void GoButton::pulse() {
    image_index = 0;
    image_speed = 0.4;
}

void GoButton::animationEnd() {
    image_speed = 0;
    image_index = 0;
}

void GoButton::leftPressed() {
    World& w = world();
    // Until a character is selected the button does nothing, even on the server.
    if (game(w).is_server != 1 || !selected_button(w)) return;
    scrRunStart(w);
}

} // namespace hvx
