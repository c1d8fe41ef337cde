#pragma once
// Starts the run from the campfire as a player does: the character's button
// pressed twice (select, then go), then the run start's room restart.
#include "core/startup_harness.h"
#include "frontend/char_select.h"
#include "player/player.h"

#include <gtest/gtest.h>

namespace hvx::test {

// The local player of the new run; nullptr (and a failure) without one.
inline Player* start_run_from_campfire(GameWorld& gw, double race = 1) {
    CharSelect* button = nullptr;
    gw.world.with<CharSelect>([&](CharSelect& c) {
        if (c.num == race) button = &c;
    });
    EXPECT_NE(button, nullptr) << "no button for character " << race;
    if (!button) return nullptr;
    button->leftPressed();
    button->leftPressed();
    gw.frame();
    Player* p = find_local_player(gw.world);
    EXPECT_NE(p, nullptr);
    return p;
}

} // namespace hvx::test
