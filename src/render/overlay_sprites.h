#pragma once
// The sprites the HUD, the overlay layers and the controller's screens draw,
// looked up by name once per sprite table instead of every frame.
#include "engine/world.h"

#include <array>

namespace hvx {

struct OverlaySprites {
    // The HUD.
    int healthbar = -1, healthfill = -1, bleedhud = -1, rogue = -1, rogue_ultra = -1;
    int expbar = -1, expbar_level = -1, ultra_level = -1, daily = -1, epickup = -1;
    std::array<int, 6> gauge_bg{-1, -1, -1, -1, -1, -1}, gauge{-1, -1, -1, -1, -1, -1}; // by AmmoType 1-5
    // The overlay layers and the small world-space texts and badges.
    int fog_sewers = -1, fog_pizza = -1, crosshair = -1, indicator = -1, fainted = -1, portal_arrow = -1;
    int play_buttons = -1, loadout_arrow = -1, strong_spirit = -1, hammer_head = -1;
    int level_up = -1, wep_swap = -1, popup_mask = -1, van_open = -1;
    // The run clock's row.
    int skill_icon = -1, ultra_icon = -1, ultra_icon_coop = -1, patience_icon = -1;
    // The controller's screens.
    int saving = -1, unlock_splat = -1, pause_button = -1, boss_intro = -1, boss_back = -1, boss_name = -1;
    int boss_name_splat = -1, text_paused = -1, char_splat = -1, side_art = -1;
    int portrait = -1, portrait_b = -1, portrait_headless = -1, portrait_rebel = -1;
    // The shadow layer and the bloom halos.
    int shadow = -1, shadow_big = -1, shd16 = -1, shd24 = -1, shd32 = -1, shd64 = -1, shd96 = -1;
    int laser_start = -1, laser_end = -1, enemy_laser_start = -1, enemy_laser_end = -1, rocket_flame = -1;
    int nothing_beam = -1, nothing_beam_stretch = -1, nothing_beam_stop = -1, rad_chest_glow = -1;
    int floor2b = -1, floor2b_bloom = -1, floor102b = -1, floor102b_bloom = -1;
};

// All -1 while the world has no sprite table.
const OverlaySprites& overlay_sprites(World& world);

} // namespace hvx
