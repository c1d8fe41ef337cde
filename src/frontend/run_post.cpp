/*
 * Builds the chat post for the local player's run and sends it. scrPostRunReport gathers UberCont,
 * GameCont and Player, lets run_report_post build the body, and picks the webhook by weekly_run.
 * The emoji helpers turn numeric ids into icon names, which discord_emoji wraps for the chat with
 * the ids held in remote.emoji. pastebin_post stands apart and sends text as a web form.
 */
#include "frontend/run_post.h"

#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "core/web_gate.h"
#include "engine/gfx/colour.h"
#include "frontend/area_labels.h"
#include "frontend/discord_icons.h"
#include "player/ids.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "weapons/weapon_table.h"

#include <cstdio>

namespace hvx {

namespace {

// The system named after the nickname; phones name none.
constexpr std::string_view kPostPlatform =
#if defined(__ANDROID__)
    "";
#elif defined(_WIN32)
    ", Windows";
#elif defined(__linux__)
    ", Linux";
#else
    ", ??";
#endif

constexpr std::size_t kNicknameLength = 15;

// An id that id_index turns down gives an empty name, so the table is read only from 0 to N - 1.
template <std::size_t N> std::string_view icon_at(const std::array<std::string_view, N>& table, double id) {
    const auto i = id_index(id, 0, static_cast<int>(N) - 1);
    return i ? table[*i] : std::string_view();
}

std::string weapon_title(World& w, double id) {
    const auto name = uber_weapons(w).wep_name(id);
    return name ? string_lower_camel(*name) : std::string();
}

// The heading appears only when skills holds something, while the ultra has its own test. Each
// mutation ends in a space, so the ultra needs no separator.
std::string mutation_list(World& w, const GameCont& gc) {
    std::string out;
    if (!gc.skills.empty()) {
        out = "\n**Muts**:\n";
        for (const MutationId m : gc.skills.ids())
            out += mutation_emoji(w, m) + " ";
    }
    if (gc.ultra != 0) out += ultra_emoji(w, gc.race, gc.ultra);
    return out;
}

std::string post_date(const UberCont& uc) {
    return scrAddZero(uc.date_day, 1) + "." + scrAddZero(uc.date_month, 1) + "." + number_text(uc.date_year);
}

std::string input_mark(const UberCont& uc) {
    switch (control_mode(uc)) {
    case ControlMode::gamepad:
        return " \xF0\x9F\x8E\xAE"; // a gamepad
    case ControlMode::keyboard:
        return " \xE2\x8C\xA8"; // a keyboard
    case ControlMode::touch:
        break;
    }
    return "";
}

std::string form_escape(std::string_view text) {
    std::string out;
    // The byte is unsigned because std::isalnum is undefined for negative values and %02X must
    // print two digits. A space becomes %20.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

std::string discord_emoji(World& world, std::string_view name) {
    if (name == discord::kStandardDog) return std::string(name);
    const auto& ids = game(world).remote.emoji;
    // Only the lookup is in lower case, so a key with capitals in the emoji table would not match;
    // the text sent keeps the case of name.
    const auto it = ids.find(ascii_lower(name));
    if (it == ids.end()) return ":" + std::string(name) + ":";
    return "<:" + std::string(name) + ":" + it->second + ">";
}

std::string mutation_emoji(World& world, double mutation) {
    return discord_emoji(world, icon_at(discord::kMutationIcons, mutation));
}

std::string ultra_emoji(World& world, double race, double slot) {
    // Slots run from 1 to 3 but columns from 0 to 2, so slot 3 reads column 2. Both indices are
    // tested before either is used, and an empty name skips discord_emoji, which would still add
    // its colons.
    const auto r = id_index(race, 0, static_cast<int>(discord::kUltraIcons.size()) - 1);
    const auto s = id_index(slot, 1, 3);
    const std::string_view name = r && s ? discord::kUltraIcons[*r][*s - 1] : std::string_view();
    return name.empty() ? std::string() : discord_emoji(world, name);
}

std::string character_emoji(World& world, double race, double bskin) {
    const auto r = id_index(race, 0, static_cast<int>(discord::kCharacterIcons.size()) - 1);
    // A race outside the table falls back to row 0, and a bskin other than 1 to column 0.
    return discord_emoji(world, discord::kCharacterIcons[r.value_or(0)][bskin == 1 ? 1 : 0]);
}

std::string crown_emoji(World& world, double crown) {
    return discord_emoji(world, icon_at(discord::kCrownIcons, crown));
}

std::string post_nickname(std::string_view name) {
    std::string out;
    // Comparing single chars is enough for UTF-8, since the bytes of longer characters never equal
    // these ASCII signs. "a?b@c" becomes "a_bc".
    for (const char c : name) {
        if (c == '?' || c == '&')
            out += '_';
        else if (c != '@' && c != '#' && c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

Value run_report_post(World& w, const Player& p, const GameCont& gc, const UberCont& uc, double entry,
                      double average) {
    const bool weekly = uc.weekly_run != 0;
    std::string username = post_date(uc);
    if (weekly) {
        // Week 0 is shown when weekly_data is not an object or lacks "week".
        const double week = uc.weekly_data.is_object() && uc.weekly_data.contains("week")
                                ? scrReal(uc.weekly_data["week"])
                                : 0;
        username = "Week #" + number_text(week) + " " + username;
    }
    const std::string nickname = post_nickname(print_text(save_get_val(w, "etc", "name", "unnamed")));
    // The nickname is cut after post_nickname has dropped its signs, so those do not use up the
    // allowed length. The platform text and the input mark bring their own leading separator, as
    // either may be empty.
    const std::string title = character_emoji(w, gc.race, gc.bskin) + " " +
                              utf8_prefix(nickname, kNicknameLength) + std::string(kPostPlatform) +
                              input_mark(uc);

    // Every post of one seed has the same colour.
    w.rand.set_seed(static_cast<std::uint32_t>(game(w).rng.seed()));
    // This draw must come straight after set_seed, or another draw in between would shift the hue.
    // Seeding also replaces the state of w.rand, so later draws from it follow the run seed too.
    const double hue = w.rand.irandom(255);
    const std::string second = p.bwep != 0 ? ", " + weapon_title(w, p.bwep) : std::string();
    const std::string footer = average > 0
                                   ? "(v" + number_text(kBuildNumber) + ") Entry #" + number_text(entry) +
                                         ", player score: " + number_text(average)
                                   : "(no score improvement)";

    // The bold mark opened here is closed just before the weapons heading, so text added between
    // the two comes out bold.
    std::string description = " **" + area_get_name(w, gc.area, gc.subarea, gc.loops);
    if (gc.win != 0) description += " (Win)";
    const std::string filler = mutation_emoji(w, mutation::none) + " ";
    description +=
        filler + filler + filler + discord_emoji(w, discord::kKillsIcon) + " " + number_text(gc.kills);
    description += "**\n\n**Weapons**:\n" + weapon_title(w, p.wep) + second + mutation_list(w, gc);
    description += "\n**Crown**: " + crown_emoji(w, gc.crown);
    description += "\n**Time**: " + scrAddZero(gc.minutes, 1) + ":" + scrAddZero(gc.seconds, 1);

    Value embed = Value::object();
    embed["title"] = title;
    embed["description"] = description;
    embed["color"] = make_colour_hsv(hue, 200, 200);
    embed["footer"] = Value{{"text", footer}};
    Value body = Value::object();
    body["username"] = username;
    body["embeds"] = Value::array({embed});
    return body;
}

double scrPostRunReport(World& w, double entry, double average) {
    const UberCont* uc = uber(w);
    const GameCont* gc = game_cont(w);
    const Player* me = find_local_player(w);
    // Leaving here also leaves w.rand unseeded, since run_report_post has not run yet.
    if (!uc || !gc || !me) return -1;
    const Value body = run_report_post(w, *me, *gc, *uc, entry, average);
    const auto& remote = game(w).remote;
    const std::string& hook = uc->weekly_run != 0 ? remote.weekly_webhook : remote.daily_webhook;
    return scrHttpRequest(w, hook, "POST", {{"Content-type", "application/json"}}, value_dump(body));
}

double pastebin_post(World& w, const std::string& name, const std::string& text) {
    std::string base = game(w).remote.paste_base;
    if (base.empty()) return -1;
    // The base is a copy, so the added slash does not change the setting. back() needs the empty
    // case to have returned first.
    if (base.back() != '/') base += '/';
    const std::string form =
        "api_option=paste&api_paste_private=1&api_paste_name=" + form_escape(name) +
        "&api_paste_expire_date=N&api_paste_format=text&api_dev_key=&api_paste_code=" + form_escape(text);
    return scrHttpRequest(w, base + "api/api_post.php", "POST",
                          {{"Content-Type", "application/x-www-form-urlencoded"}}, form);
}

} // namespace hvx
