/*
 * Turns sprite names into the ids the drawing code uses and keeps them with the game, so a frame
 * normally costs one pointer comparison instead of dozens of name lookups. overlay_sprites fetches
 * the cache from the world's game; resolve fills it on the first call and again whenever the world
 * points at another sprite table. Callers hold a reference into that cache, so a later refill
 * changes the values they see through it.
 */
#include "render/overlay_sprites.h"

#include "core/game.h"
#include "engine/sprites.h"

namespace hvx {

namespace {

// A null table is a valid key, so the pointer alone can't tell a cache that was never filled from
// one filled without a table; the flag does.
struct SpriteCache {
    const SpriteTable* table = nullptr;
    bool filled = false;
    OverlaySprites s;
};

OverlaySprites resolve(const SpriteTable* t) {
    OverlaySprites s;
    if (!t) return s;
    auto f = [t](const char* name) { return t->find(name); };
    s.healthbar = f("sprHealthBar"), s.healthfill = f("sprHealthFill"), s.bleedhud = f("sprBleedHUD");
    s.rogue = f("sprRogueAmmoHUD"), s.rogue_ultra = f("sprRogueAmmoHUDUltra");
    s.expbar = f("sprExpBar"), s.expbar_level = f("sprExpBarLevel"), s.ultra_level = f("sprUltraLevel");
    s.daily = f("sprDailyIcon"), s.epickup = f("sprEPickup");
    const char* const bg[] = {"sprBulletIconBG", "sprShotIconBG", "sprBoltIconBG", "sprExploIconBG", "sprEnergyIconBG"};
    const char* const fill[] = {"sprBulletIcon", "sprShotIcon", "sprBoltIcon", "sprExploIcon", "sprEnergyIcon"};
    // The name lists count from 0 and the gauges from 1, so entry i goes to slot i + 1:
    // sprBulletIconBG lands in gauge_bg[1], sprEnergyIconBG in gauge_bg[5]. Slot 0 keeps its -1.
    // Both lists must stay in the same ammo order.
    for (std::size_t i = 0; i < 5; ++i) s.gauge_bg[i + 1] = f(bg[i]), s.gauge[i + 1] = f(fill[i]);
    s.fog_sewers = f("sprSewerFog"), s.fog_pizza = f("sprPizzaSewerFog"), s.crosshair = f("sprCrosshair");
    s.indicator = f("sprPlayerIndicator"), s.fainted = f("sprFaintedBar"), s.portal_arrow = f("sprPortalindicator");
    s.play_buttons = f("sprPlayButtons"), s.loadout_arrow = f("sprLoadoutArrow");
    s.strong_spirit = f("sprStrongSpirit"), s.hammer_head = f("sprHammerHead");
    s.level_up = f("sprLevelUp"), s.wep_swap = f("sprWepSwap"), s.popup_mask = f("mskPopupText");
    s.van_open = f("sprVanOpen");
    s.skill_icon = f("sprSkillIconHUD"), s.ultra_icon = f("sprUltraIconHUD");
    s.ultra_icon_coop = f("sprUltraIconCoopHUD"), s.patience_icon = f("sprPatienceIconHUD");
    s.saving = f("sprSaving"), s.unlock_splat = f("sprUnlockPopupSplat"), s.pause_button = f("sprPauseButton");
    s.boss_intro = f("sprBossIntro"), s.boss_back = f("sprBossIntroBackLayer"), s.boss_name = f("sprBossName");
    s.boss_name_splat = f("sprBossNameSplat"), s.text_paused = f("sprTextPaused"), s.char_splat = f("sprCharSplat");
    s.side_art = f("sprSideArt");
    s.portrait = f("sprBigPortrait"), s.portrait_b = f("sprBigPortraitB");
    s.portrait_headless = f("sprBigPortraitHeadless"), s.portrait_rebel = f("sprBigPortraitRebelFrozen");
    s.shadow = f("sprShadow"), s.shadow_big = f("sprShadowBig");
    s.shd16 = f("shd16"), s.shd24 = f("shd24"), s.shd32 = f("shd32"), s.shd64 = f("shd64"), s.shd96 = f("shd96");
    s.laser_start = f("sprLaserStart"), s.laser_end = f("sprLaserEnd");
    s.enemy_laser_start = f("sprEnemyLaserStart"), s.enemy_laser_end = f("sprEnemyLaserEnd");
    s.rocket_flame = f("sprRocketFlame"), s.rad_chest_glow = f("sprRadChestGlow");
    s.nothing_beam = f("sprNothingBeam"), s.nothing_beam_stretch = f("sprNothingBeamStretch");
    s.nothing_beam_stop = f("sprNothingBeamStop");
    s.floor2b = f("sprFloor2B"), s.floor2b_bloom = f("sprFloor2BBloom");
    s.floor102b = f("sprFloor102B"), s.floor102b_bloom = f("sprFloor102BBloom");
    return s;
}

} // namespace

const OverlaySprites& overlay_sprites(World& world) {
    SpriteCache& c = game(world).part<SpriteCache>();
    // The table is compared by address, not by content: a sprite added to the same table after the
    // first call keeps the id, or the -1, found then.
    if (!c.filled || c.table != world.sprites) {
        c.table = world.sprites;
        c.s = resolve(world.sprites);
        c.filled = true;
    }
    return c.s;
}

} // namespace hvx
