#pragma once
// A booted game with the shipped sprites (so floors have masks), for the
// camera controller's tests: either a bare stage with a player and a
// camera, or a run's first generated level.
#include "core/startup_harness.h"
#include "engine/launch.h"
#include "engine/sprites.h"
#include "flow/tolvanek.h"
#include "player/player.h"
#include "render/back_cont.h"

namespace hvx::test {

class CameraWorld {
public:
    // The launch seed makes the run's level the same every time; the day is
    // an ordinary one, without Christmas snow.
    explicit CameraWorld(std::uint32_t seed = 7)
        : gw(dir.path().string(),
             [](Game& g) { g.platform.fixed_day = 10, g.platform.fixed_month = 6, g.platform.fixed_year = 2021; },
             seed) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        sprites.load_manifest(find_assets_dir(LaunchOptions{}) + "/sprites.txt");
        gw.world.sprites = &sprites;
        gw.start();
        gw.frame();
    }
    // A player and a camera on an empty stage, the view centred on the player.
    void stage(double px = 10016, double py = 10016) {
        gw.world.destroy_all(Tolvanek::static_type(), false); // no splash cards, no spiral
        player = local_player(px, py);
        camera = gw.world.create<BackCont>(0, 0);
        centre();
    }
    // The first level of a run, built, with the local player in it.
    void level() {
        player = local_player(0, 0);
        gw.start_run();
        gw.finish_level();
        camera = gw.world.first<BackCont>();
    }
    void centre() {
        uc().view_xview_val = player->x - view_w() / 2;
        uc().view_yview_val = player->y - view_h() / 2;
    }
    double view_w() { return gw.g().load.view_width_val; }
    double view_h() { return gw.g().load.view_height_val; }
    UberCont& uc() { return *gw.uc(); }
    World& w() { return gw.world; }

    TempDir dir;
    SpriteTable sprites;
    GameWorld gw;
    Player* player = nullptr;
    BackCont* camera = nullptr;

private:
    Player* local_player(double x, double y) {
        Player* p = gw.world.create<Player>(x, y);
        p->index = gw.g().load.index;
        p->wep = 1; // a revolver
        return p;
    }
};

} // namespace hvx::test
