/*
 * Carries a level-up offer from selection to effect. A first press on an icon selects it; a press
 * on the selected one calls apply, which spends the point, changes the run and its players,
 * removes the icons with their controller and hands over to level_up_continue. The gamepad goes
 * through the same press, while a co-op message goes straight to select_offer and apply, so
 * receiving one sends nothing back. The counters in GameCont are the shared state, and they must
 * be settled before level_up_continue decides whether choices remain.
 */
#include "player/level_icons.h"
#include "frontend/unlock_screen.h"

#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/progress.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "frontend/achievements.h"
#include "frontend/char_select.h"
#include "frontend/screen_kinds.h"
#include "frontend/unlocks.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "player/crown_companion.h"
#include "player/spawn.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/snapshot.h"

#include <array>
#include <cmath>

namespace hvx {

HVX_REGISTER(LevelIcon)
HVX_FIELDS(LevelIcon, t) {
    // The upper bound of `selected` matches the cap in draw, which counts it from 1 up to 3 while
    // the icon stays selected.
    t.whole("num", &LevelIcon::num, 0, kAnyNumber)
        .whole("selected", &LevelIcon::selected, 0, 3)
        .number("appeary", &LevelIcon::appeary)
        .boolean("drawn_once", &LevelIcon::drawn_once);
}
HVX_REGISTER(SkillIcon)
HVX_FIELDS(SkillIcon, t) {
    // -1 has to be accepted: it marks an icon whose mutation has not been drawn yet.
    t.whole("skill", &SkillIcon::skill, -1, skill_count - 1);
}
HVX_REGISTER(UltraIcon)
HVX_FIELDS(UltraIcon, t) {
    t.whole("race", &UltraIcon::race, 0, 15);
}
HVX_REGISTER(CrownIcon)
HVX_FIELDS(CrownIcon, t) {
    t.whole("crown", &CrownIcon::crown, 0, kCrownMax);
}

namespace {

constexpr double kGrey = 8421504;
constexpr SoundId kMutationTick = 975, kCrownTick = 976, kCurseCleared = 1074;

// A co-op run is recognised by its controller instance alone. Both sending and the choice of
// branch in UltraIcon::apply rest on this.
bool networked(World& w) { return w.exists<CoopController>(); }

void each_player(World& w, const std::function<void(Player&)>& f) { w.with<Player>(f); }

LevCont* screen(World& w) { return w.first<LevCont>(); }

void set_splat(World& w) {
    if (LevCont* lc = screen(w)) lc->splat = 1;
}

// The icons of a kind, deselected, but the one offering `offer` selected;
// nullptr when none offers it.
template <class Icon, class Base> Icon* select_offer(World& w, double offer, double Base::*field) {
    // Base is deduced apart from Icon because &UltraIcon::num has the type double LevelIcon::*,
    // the class that declares the field.
    Icon* found = nullptr;
    w.with<Icon>([&](Icon& i) {
        // The clearing happens even when no icon matches, so an unknown offer leaves the row with
        // nothing selected. If two icons carry the same offer, the first one visited wins.
        i.selected = 0;
        if (!found && static_cast<Base&>(i).*field == offer) found = &i;
    });
    if (found) found->selected = 1;
    return found;
}

} // namespace

// ---- Shared selection.

void LevelIcon::create() {
    image_speed = 0;
    depth = -100;
}

double LevelIcon::tick_sound() const { return kMutationTick; }

// Tells the other peers about this icon; without co-op it does nothing. The offer travels as its
// value, not as a position in the row, and the receiver looks for an icon holding the same value.
void LevelIcon::send(std::uint8_t kind) const {
    World& w = world();
    if (!networked(w)) return;
    ByteBuffer msg;
    write_levelup(msg, kind, game(w).load.index, offer());
    buffer_send(w, msg.written());
}

void LevelIcon::select_only() {
    World& w = world();
    // This icon is among those cleared, so its own selection must be set afterwards.
    w.with(object_type(), [](Instance& i) { static_cast<LevelIcon&>(i).selected = 0; });
    selected = 1;
}

void LevelIcon::pointerEnter() {
    World& w = world();
    const UberCont* uc = uber(w);
    // Hovering selects only while opt_keyboard is on. Otherwise the selection comes from press,
    // and pointerLeave leaves it alone so that it survives until the second press.
    if (!uc || !uc->opt_keyboard) return;
    set_splat(w);
    snd_play(w, "sndUiHover");
    selected = 1;
    send(highlight_kind());
}

void LevelIcon::pointerLeave() {
    const UberCont* uc = uber(world());
    if (uc && uc->opt_keyboard) selected = 0;
}

void LevelIcon::leftPressed() { press(); }

// Works in two stages: an unselected icon only becomes selected and is announced, a selected one
// is applied. Since hovering can already select, one press may then be enough. Icons that are not
// pressable ignore both stages.
void LevelIcon::press() {
    if (!pressable()) return;
    World& w = world();
    if (selected > 0) {
        // Every peer applies the pick: the host relays it to the others,
        // never back to the one that chose. An ultra tells only while it
        // is still selected after applying.
        apply();
        // Message kinds come in pairs, so the chosen kind is the highlight plus one: 20 becomes 21
        // for a mutation. The send comes after apply has destroyed the icons and still reads this
        // one's offer, so it relies on the instance outliving its removal until press returns.
        if (!is<UltraIcon>() || selected > 0) send(highlight_kind() + 1);
        return;
    }
    set_splat(w);
    select_only();
    send(highlight_kind());
    if (hover_on_press()) snd_play(w, "sndUiHover");
}

// Advances the slide as well as drawing, so the speed depends on draw calls. With num 1 the offset
// runs 32, 9.6, 2.88, 0.864, 0.2592 and then snaps to 0 with the tick sound. An icon with num 0
// starts in place and gives no tick.
void LevelIcon::draw() {
    World& w = world();
    if (!drawn_once) {
        drawn_once = true;
        appeary = 32 * num;
    } else if (appeary > 0.5) {
        appeary *= 0.3;
    } else if (appeary != 0) {
        appeary = 0;
        snd_play_pitch(w, tick_sound(), 0.1);
    }
    // The slide above and the selection counter below run even without a renderer.
    // CrownIcon::pressable needs that, as it waits for drawn_once and a zero offset.
    if (Renderer* r = w.renderer) {
        const int colour = selected > 0 ? c_white : static_cast<int>(kGrey);
        r->draw_sprite_ext(static_cast<int>(sprite_index), frame(), x, y + appeary - (selected > 0 ? 1 : 0), 1, 1, 0,
                           colour, 1);
        if (selected > 0 && (appeary == 0 || !desc_waits_for_slide())) {
            std::string name, text;
            texts(name, text);
            std::string line = "@w" + loc(w, name) + "#@s" + loc(w, text);
            if (is<SkillIcon>()) line += "@s";
            r->draw_set_halign(HAlign::Centre);
            // `selected` doubles as a small rise of the text: it sits 62, 63 and then 64 pixels
            // above the bottom of the view on successive draws, and stays there.
            draw_text_hvx(w, w.view_w / 2 + desc_dx(), w.view_h - 61 - selected, line);
            r->draw_set_halign(HAlign::Left);
        }
    }
    if (selected > 0) selected = std::min(3.0, selected + 1);
}

// ---- Mutations.

void SkillIcon::create() {
    sprite_index = sprite_named(world(), "sprSkillIcon");
    LevelIcon::create();
}

// The undrawn value -1 is shown as frame 0 instead of a negative frame.
int SkillIcon::frame() const { return static_cast<int>(std::max(0.0, skill)); }

void SkillIcon::texts(std::string& name, std::string& text) const {
    const MutationTable t = scrSkills(skill_context(world()));
    // Without a row for the mutation both strings stay as the caller passed them, which in draw
    // means empty.
    if (auto row = t.row(skill)) name = row->skill_name, text = row->skill_text;
}

// Gives the mutation to the run first, then adjusts each player for effects that live in player
// fields, and last moves on to the next screen. Without a GameCont nothing happens and the icons
// stay.
void SkillIcon::apply() {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (!gc) return;
    // Copied, as is the patience flag's use below, before the icons and the controller are
    // destroyed.
    const MutationId m = skill;
    const LevCont* lc = screen(w);
    skill_set(gc->skills, gc->patienceskill, m, true, lc && lc->placeonpatience == 1);
    const MutationTable table = scrSkills(skill_context(w));
    const auto row = table.row(m);
    make_skill_text(w, row ? std::string(row->skill_name) : std::string());
    each_player(w, [&](Player& p) {
        if (m == mutation::rhino_skin) p.max_hp += 4, p.hp += 4;
        if (m == mutation::extra_feet) p.maxspeed += 0.5, p.footextra = 1;
        if (m == mutation::back_muscle) p.weapons = scrWeapons(player_races(w), true);
        // The order matters here: ammo is added first and then cut to each type's limit, and
        // max_hp regains the lost heads before hp is filled from it. With max_hp 6 and headloses 2
        // the player ends at 8 of 8. With a limit of 55, 50 rounds of type 2 become 70 and then
        // 55; a type without a limit keeps the sum.
        if (m == mutation::last_wish) {
            p.ammo[1] += 200;
            for (int t = 2; t <= 5; ++t) p.ammo[static_cast<std::size_t>(t)] += 20;
            p.max_hp += p.headloses;
            p.headloses = 0;
            for (int t = 1; t <= 5; ++t)
                if (auto most = p.weapons.typ_amax(t))
                    p.ammo[static_cast<std::size_t>(t)] = std::min(p.ammo[static_cast<std::size_t>(t)], *most);
            p.hp = p.max_hp;
            // Tested before the curses are cleared below, otherwise the sound would never play.
            if (p.curse != 0 || p.bcurse != 0) snd_play(w, kCurseCleared);
            // Fills up to the maximum but keeps a larger stock.
            if (p.race == character::rogue) p.rogue_ammo = std::max(p.rogue_ammo, p.rogue_ammo_max);
            p.curse = p.bcurse = 0;
        }
        if (m == mutation::eagle_eyes) p.accuracy *= 0.4;
        if (m == mutation::strong_spirit) p.spirit = 1;
    });
    static constexpr std::array<MutationId, 6> kHeavy{mutation::long_arms,         mutation::boiling_veins,
                                                      mutation::shotgun_shoulders, mutation::recycle_glands,
                                                      mutation::laser_brain,       mutation::bolt_marrow};
    for (MutationId h : kHeavy)
        if (m == h) gc->heavyheart += 1;
    // The point is spent and the old icons and controller are gone before level_up_continue runs.
    // Called earlier, it would count this choice as still open, and the cleanup could take the
    // next screen's icons with it.
    gc->skillpoints -= 1;
    if (m == mutation::open_mind) gc->openminds += 1;
    w.destroy_all(SkillIcon::static_type());
    w.destroy_all(LevCont::static_type());
    level_up_continue(w);
    // In the oasis the water sound replaces the mutation's own one.
    if (gc->area == area::oasis) snd_play(w, snd_id::water_gun);
    else if (row) snd_play(w, row->skill_msnd);
    // Saved last, so the save holds the spent point and the player changes.
    scrGameSave(w);
}

// ---- Ultras.

void UltraIcon::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprUltraIcon");
    LevelIcon::create();
    const Player* first = w.first<Player>();
    // Taken from the first player visited; 0 when there is no player.
    race = first ? first->race : 0;
    UberCont* uc = uber(w);
    bool local_skeleton = false;
    w.with<Player>([&](Player& p) { local_skeleton = local_skeleton || (p.is_me != 0 && p.race == character::skeleton); });
    double* got = uc ? progress_slot(uc->cgot, character::skeleton) : nullptr;
    // Every ultra icon runs this on creation. Setting the slot to 1 at once keeps the next icon of
    // the row from showing the unlock again.
    if (local_skeleton && got && *got == 0) {
        *got = 1;
        show_unlock_popup(w, "@wSKELETON UNLOCKED@s#FOR REACHING LEVEL ULTRA");
        UnlockScreen* card = w.create<UnlockScreen>(0, 0);
        card->race = character::skeleton;
        card->skin = 0;
        scrAchievement(w, 26);
    }
}

int UltraIcon::frame() const {
    // The co-op row uses the offer number itself, counted from 1, so num 1 shows frame 0. A
    // character's row names its frame in the table, with 0 when the row is missing.
    if (race == 0) return static_cast<int>(std::max(0.0, num - 1));
    const UltraRow* row = scrUltras().row(race, num);
    return row ? static_cast<int>(row->ultr_indx) : 0;
}

void UltraIcon::texts(std::string& name, std::string& text) const {
    if (const UltraRow* row = scrUltras().row(race, num)) name = row->ultr_name, text = row->ultr_text;
}

// Solo play writes the ultra to the players and the run and then applies the character's immediate
// effects. Co-op stores it in coopultra only and leaves the players' own `ultra` alone. Both ways
// end in level_up_continue, also after a room restart has been asked for.
void UltraIcon::apply() {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (!gc) return;
    // Kept as locals because the icon itself is destroyed a few lines further down, while the
    // values are needed to the end.
    const double s = num, r = race;
    const UltraRow* row = scrUltras().row(r, s);
    make_skill_text(w, row ? std::string(row->ultr_name) : std::string());
    w.destroy_all(UltraIcon::static_type());
    w.destroy_all(LevCont::static_type());
    gc->ultrapoints -= 1;
    if (!networked(w)) {
        each_player(w, [&](Player& p) { p.ultra = s; });
        gc->ultra = s;
        if (row) snd_play(w, row->ultr_msnd);
        if (r == character::zu) {
            gc->gocrib = 1;
            w.room_restart();
        }
        each_player(w, [&](Player& p) {
            if (s == 1 && p.race == character::crystal) p.max_hp += 6, p.hp += 6;
        });
        if (r == character::melting && s == 2) {
            // max_hp is halved upwards, so 5 becomes 3, and hp is filled to it. Each MELTING
            // player brings one skill point and the choice itself two more, which makes three for
            // a single one.
            each_player(w, [&](Player& p) {
                if (p.race != character::melting) return;
                p.max_hp = std::ceil(p.max_hp / 2);
                p.hp = p.max_hp;
                p.lsthealth = p.hp;
                gc->skillpoints += 1;
            });
            gc->skillpoints += 2;
        }
        each_player(w, [&](Player& p) {
            if (s == 1 && p.race == character::rogue) p.rogue_ammo_max += 3;
        });
        // Must follow the assignments of `ultra` above, because redeem sets the player's and the
        // run's value back to 0.
        if (r == character::skeleton && s == 1) redeem(w, *gc);
    } else {
        gc->coopultra = s;
        bool zu = false;
        each_player(w, [&](Player& p) { zu = zu || p.race == character::zu; });
        if (zu) {
            gc->gocrib = 1;
            w.room_restart();
        }
        if (const UltraRow* coop = scrUltras().row(0, s)) snd_play(w, coop->ultr_msnd);
    }
    level_up_continue(w);
}

// REDEMPTION: the SKELETON becomes MELTING again and levels up anew.
void UltraIcon::redeem(World& w, GameCont& gc) {
    each_player(w, [&](Player& p) {
        if (p.race != character::skeleton) return;
        p.race = character::melting;
        p.ultra = 0;
        // The run is reset inside the player loop, so nothing is touched unless a SKELETON is
        // present. The ultra point added here makes up for the one apply has just spent.
        gc.level = 10;
        gc.rad = 0;
        gc.race = character::melting;
        gc.ultrapoints += 1;
        gc.ultra = 0;
        gc.skillpoints += 8;
        gc.skills.clear();
        gc.wasskeleton = 1;
        p.maxspeed = 4;
        p.accuracy = 1;
        // The crown of death costs one point of max_hp, so 2 becomes 1 here. Giving the crown up
        // later adds that point back.
        p.max_hp = gc.crown == crown::death ? 1 : 2;
        // Has to come after the race change, since the sprite and voice names are built from
        // `race`.
        p.assets_by_name();
        p.hp = std::min(p.max_hp, p.hp);
        p.lsthealth = p.hp;
        // The stored record of this player's slot must change along with the instance, or the two
        // would disagree about the character.
        if (auto rec = playerinstance_get(w, p.index)) {
            rec->race = character::melting;
            playerinstance_set(w, *rec);
        }
    });
}

// ---- Crowns.

void CrownIcon::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprCrownIcon");
    LevelIcon::create();
    // Each icon fills its own crown table, which draws the changing tips.
    (void)scrCrowns(w.rand);
}

double CrownIcon::tick_sound() const { return kCrownTick; }

int CrownIcon::frame() const { return static_cast<int>(std::max(0.0, crown)); }

void CrownIcon::texts(std::string& name, std::string& text) const {
    if (auto row = game_cont(world()) ? game_cont(world())->crowns.row(crown) : std::nullopt)
        name = row->crown_name, text = row->crown_text;
}

void CrownIcon::apply() {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (!gc) return;
    CrownId c = crown;
    // The roll starts at id 2, so a roll of 0 gives crown 2 and the lower ids cannot come out. The
    // icon keeps offering the random id, and that is what send passes on.
    if (c == crown::random) c = 2 + w.rand.irandom(11);
    const CrownId old = gc->crown;
    gc->crown = c;
    gc->crownpoints -= 1;
    const auto row = gc->crowns.row(c);
    make_skill_text(w, row ? std::string(row->crown_name) : std::string());
    if (c == crown::none) w.destroy_all(Crown::static_type());
    // Returns the point taken by the old crown before the new one is handled. Taking death again
    // while holding it therefore nets zero: max_hp 8 goes to 9 and back to 8.
    if (old == crown::death) each_player(w, [](Player& p) { p.max_hp += 1; });
    // The flag grants the extra mutation once per run, and the save stores it at once. The point
    // must be added before level_up_continue so that it counts as a remaining choice.
    if (c == crown::destiny && gc->destiny == 0) {
        gc->skillpoints += 1;
        gc->destiny = 1;
        scrGameSave(w);
    }
    if (c == crown::death)
        each_player(w, [](Player& p) {
            p.max_hp -= 1;
            p.hp = std::min(p.hp, p.max_hp);
        });
    w.destroy_all(CrownIcon::static_type());
    w.destroy_all(LevCont::static_type());
    level_up_continue(w);
    w.with<Crown>([](Crown& k) { k.is_new = 1; });
    if (row) snd_play(w, row->crown_sond);
}

// ---- The gamepad.

bool levelup_pad_nav(World& w, double& sel, int h, bool confirm) {
    // Takes the first kind that has icons, in the order mutations, crowns, ultras.
    const TypeInfo* kind = nullptr;
    for (const TypeInfo* t : {&SkillIcon::static_type(), &CrownIcon::static_type(), &UltraIcon::static_type()})
        if (!kind && w.count(*t) > 0) kind = t;
    if (!kind) return false;
    const int n = w.count(*kind);
    sel += h;
    // Wraps in both directions: with three icons, 2 plus 1 goes to 0 and 0 minus 1 goes to 2. With
    // h 0, a position left over from a longer row falls back to the last icon.
    if (sel < 0 || sel >= n) sel = h == 1 ? 0 : n - 1;
    auto* icon = static_cast<LevelIcon*>(w.nth(*kind, static_cast<int>(sel)));
    if (!icon) return true;
    // An icon already selected is skipped here, because a press on it would apply it. When a move
    // and confirm arrive together, this press selects and the next one applies.
    if (h != 0 && icon->selected == 0) icon->press();
    if (confirm && icon->exists()) icon->press();
    return true;
}

// ---- Messages from other peers.

bool levelup_receive(World& w, std::uint8_t kind, std::uint8_t offer) {
    // Widened to double because the icons keep their offers as doubles, and select_offer compares
    // them exactly.
    const double o = offer;
    switch (kind) {
    case levelup_msg::skill_highlight:
        if (select_offer<SkillIcon>(w, o, &SkillIcon::skill)) {
            set_splat(w);
            snd_play(w, "sndUiHover");
        }
        return true;
    case levelup_msg::skill_chosen:
        // Calls apply and not press, so the pick takes effect whatever was selected here and is
        // not sent out again.
        if (SkillIcon* s = select_offer<SkillIcon>(w, o, &SkillIcon::skill)) s->apply();
        return true;
    case levelup_msg::ultra_highlight:
        if (select_offer<UltraIcon>(w, o, &UltraIcon::num)) {
            set_splat(w);
            snd_play(w, "sndUiHover");
        }
        return true;
    case levelup_msg::ultra_chosen: {
        UltraIcon* u = select_offer<UltraIcon>(w, o, &UltraIcon::num);
        if (!u) return true;
        u->selected = 0;
        u->apply();
        bool zu = false;
        // One ZU among the players is enough, whoever made the choice.
        w.with<Player>([&](Player& p) { zu = zu || p.race == character::zu; });
        if (zu) {
            if (GameCont* gc = game_cont(w)) gc->gocrib = 1;
            w.activate_all();
            w.room_restart();
        }
        return true;
    }
    case levelup_msg::crown_highlight:
        if (select_offer<CrownIcon>(w, o, &CrownIcon::crown)) {
            set_splat(w);
            snd_play(w, "sndUiHover");
        }
        return true;
    case levelup_msg::crown_chosen: {
        // Also the character select's crown: only a menu that exists takes it.
        if (Menu* m = w.first<Menu>()) m->loadout_crown = o;
        if (GameCont* gc = game_cont(w)) gc->crown = o;
        if (CrownIcon* c = select_offer<CrownIcon>(w, o, &CrownIcon::crown)) c->apply();
        return true;
    }
    default: return false;
    }
}

} // namespace hvx
