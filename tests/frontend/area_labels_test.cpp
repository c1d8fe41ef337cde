// The labels of points of a run, over areas, side areas, loops, hard mode
// and the ending's scenes.
#include "bosses/scene_kinds.h"
#include "core/startup_harness.h"
#include "frontend/area_labels.h"
#include "frontend/screen_kinds.h"
#include "run/game_cont.h"
#include "run/run_globals.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Checks the text that names a point of a run, in its usual form and its hard-mode form. The label
// functions take area, subarea and loops as arguments but also depend on the world, so each row
// starts a fresh game and puts the run's position, the hard-mode flag and the ending's scene
// objects in place before asking for both names.
enum class Scene { play, credits, cinematic, both };

// Loops add a suffix only above 0: 7-3 after two loops is "7-3 L2", or "7-3 H2" once the flag is
// set. The hard form gives H2 with the flag off too. Area 107 shows no suffix even at loop 1.
TEST(AreaLabels, EveryKindOfPointWithItsHardModeTwin) {
    struct Case {
        double area, sub, loops;
        bool hard;
        Scene scene;
        double run_area, run_sub; // where the run stands (for the captain's ending)
        const char* label;
        const char* hard_label;
    } cases[] = {
        {1, 1, 0, false, Scene::play, 1, 1, "1-1", "1-1"},
        {3, 2, 0, false, Scene::play, 1, 1, "3-2", "3-2"},
        {7, 3, 2, false, Scene::play, 1, 1, "7-3 L2", "7-3 H2"},
        {7, 3, 2, true, Scene::play, 1, 1, "7-3 H2", "7-3 H2"},
        {0, 1, 1, false, Scene::play, 1, 1, "0-1 L1", "0-1 H1"},
        {100, 1, 3, false, Scene::play, 1, 1, "??? L3", "??? H3"},
        {107, 1, 1, false, Scene::play, 1, 1, "$$$", "$$$"},
        {106, 2, 0, false, Scene::play, 1, 1, "HQ2", "HQ2"},
        {106, 3, 1, false, Scene::play, 1, 1, "HQ3 L1", "HQ3 H1"},
        {104, 1, 0, false, Scene::play, 1, 1, "4-?", "4-?"},
        {102, 1, 0, false, Scene::play, 1, 1, "2-?", "2-?"},
        {101, 1, 2, false, Scene::play, 1, 1, "1-? L2", "1-? H2"},
        {105, 1, 0, false, Scene::play, 1, 1, "5-?", "5-?"},
        // The ending: no loop part; END1 in the scene, END2 after the captain's chair.
        {7, 3, 1, false, Scene::credits, 7, 3, "END-3", "END-3"},
        {106, 3, 0, false, Scene::credits, 106, 3, "END2", "END2"},
        {7, 3, 0, false, Scene::cinematic, 7, 3, "END1", "7-3"},
        {7, 3, 2, false, Scene::cinematic, 7, 3, "END1", "7-3 H2"},
        {7, 3, 0, false, Scene::both, 106, 3, "END1", "END1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        World& w = gw.world;
        GameCont* gc = w.create<GameCont>(0, 0);
        // The run's position can differ from the point being named: the last row asks for 7-3
        // while the run stands at 106-3.
        gc->area = c.run_area, gc->subarea = c.run_sub;
        run_globals(w).hardmode = c.hard ? 1 : 0;
        if (c.scene == Scene::credits || c.scene == Scene::both) w.create<Credits>(0, 0);
        // With the cinematic alone the hard form keeps "7-3"; with the credits as well, and the
        // run at 106-3, it becomes "END1".
        if (c.scene == Scene::cinematic || c.scene == Scene::both) w.create<Cinematic>(0, 0);
        EXPECT_EQ(area_get_name(w, c.area, c.sub, c.loops), c.label);
        EXPECT_EQ(area_get_name_hard(w, c.area, c.sub, c.loops), c.hard_label);
    }
}

} // namespace
} // namespace hvx::test
