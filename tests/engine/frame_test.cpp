// The frame, creation and destruction, rooms, alarms, type changes and
// activation, seen through objects that record what runs.
#include "engine_fixture.h"

#include "engine/gmath.h"

#include <functional>

namespace hvx::test {
namespace {

// Shared by the handlers of the types below, which have no link to the fixture. Creating an object
// already writes here, so most tests clear it after their setup.
std::vector<std::string> g_events;

void note(const std::string& s) { g_events.push_back(s); }

// Records every handler it runs as "tag:handler".
class FrRec : public Instance {
    HVX_OBJECT(FrRec, Instance)
public:
    std::string tag = "r";
    // Each hook runs after its event is recorded, so what the hook notes comes later in the log.
    // An empty hook is skipped.
    std::function<void(FrRec&)> on_step, on_begin, on_end, on_destroy, on_room_start, on_create;
    std::function<void(FrRec&, int)> on_alarm;

    void rec(const std::string& what) { note(tag + ":" + what); }
    void create() override {
        rec("create");
        if (on_create) on_create(*this);
    }
    void destroy() override {
        rec("destroy");
        if (on_destroy) on_destroy(*this);
    }
    void cleanup() override { rec("cleanup"); }
    void beginStep() override {
        rec("beginStep");
        if (on_begin) on_begin(*this);
    }
    void step() override {
        rec("step");
        if (on_step) on_step(*this);
    }
    void endStep() override {
        rec("endStep");
        if (on_end) on_end(*this);
    }
    void alarm(int n) override {
        rec("alarm" + std::to_string(n));
        if (on_alarm) on_alarm(*this, n);
    }
    void draw() override { rec("draw"); }
    void drawGuiBegin() override { rec("guiBegin"); }
    void drawGui() override { rec("gui"); }
    void drawGuiEnd() override { rec("guiEnd"); }
    void roomStart() override {
        rec("roomStart");
        if (on_room_start) on_room_start(*this);
    }
    void roomEnd() override { rec("roomEnd"); }
    void animationEnd() override { rec("animationEnd"); }
    void user(int n) override { rec("user" + std::to_string(n)); }
    void leftPressed() override { rec("leftPressed"); }
    // Writing "class" in the parameter declares FrTarget in the enclosing namespace, since its
    // definition comes further down.
    void on_target(class FrTarget&) { rec("collision"); }
};
HVX_REGISTER(FrRec)

class FrTarget : public Instance {
    HVX_OBJECT(FrTarget, Instance)
};
HVX_REGISTER(FrTarget)
HVX_COLLISION(FrRec, FrTarget, on_target)

// A family for creation order and per-type lists.
class FrBase : public Instance {
    HVX_OBJECT(FrBase, Instance)
public:
    // The id in the text lets a test tell which object a line belongs to when creations nest.
    void create() override { note("base#" + std::to_string(static_cast<long long>(id))); }
};
HVX_REGISTER(FrBase)

class FrChild : public FrBase {
    HVX_OBJECT(FrChild, FrBase)
public:
    bool spawn = false;
    void create() override {
        // A child sets its own fields, then runs its parent's creation.
        note("child#" + std::to_string(static_cast<long long>(id)));
        FrBase::create();
    }
};
HVX_REGISTER(FrChild)

class FrGrandchild : public FrChild {
    HVX_OBJECT(FrGrandchild, FrChild)
public:
    void create() override {
        note("grandchild#" + std::to_string(static_cast<long long>(id)));
        FrChild::create();
    }
};
HVX_REGISTER(FrGrandchild)

// Creates a child from its creation, which creates a grandchild.
class FrNest : public FrBase {
    HVX_OBJECT(FrNest, FrBase)
public:
    // Does not call FrBase::create, so the nest leaves no "base#" line of its own. The two inner
    // creations write their lines between its begin and end.
    void create() override {
        note("nest-begin");
        world().create<FrChild>(0, 0);
        world().create<FrGrandchild>(0, 0);
        note("nest-end");
    }
};
HVX_REGISTER(FrNest)

// Types that change into each other share FrMorph's fields.
class FrMorph : public Instance {
    HVX_OBJECT(FrMorph, Instance)
public:
    double hp = 0;
    // Notes the type's name at the time of the call, which shows in which form an object ran its
    // alarm after a change.
    void alarm(int n) override { note(object_name() + ":alarm" + std::to_string(n)); }
};
HVX_REGISTER(FrMorph)

class FrMorphA : public FrMorph {
    HVX_OBJECT(FrMorphA, FrMorph)
public:
    // A and B start with different sprites, so that a type change can be seen to bring in the new
    // type's sprite.
    FrMorphA() { sprite_index = sprBox16; }
    double only_a = 0;
    void create() override { note("A:create"); }
    void destroy() override { note("A:destroy"); }
};
HVX_REGISTER(FrMorphA)

class FrMorphB : public FrMorph {
    HVX_OBJECT(FrMorphB, FrMorph)
public:
    FrMorphB() { sprite_index = sprBox8c; }
    void create() override { note("B:create"); }
    void destroy() override { note("B:destroy"); }
};
HVX_REGISTER(FrMorphB)

// Handlers declared in the private part still run, in the type and its children.
class FrQuiet : public Instance {
    HVX_OBJECT(FrQuiet, Instance)
private:
    void step() override { note("quiet:step"); }
    void alarm(int n) override { note("quiet:alarm" + std::to_string(n)); }
    void drawGui() override { note("quiet:gui"); }
};
HVX_REGISTER(FrQuiet)

class FrQuietChild : public FrQuiet {
    HVX_OBJECT(FrQuietChild, FrQuiet)
};
HVX_REGISTER(FrQuietChild)

class FrameTest : public WorldTest {
protected:
    // The log is a global and outlives a single test, while the fixture is built anew for each
    // one.
    FrameTest() { g_events.clear(); }
    FrRec* rec(const std::string& tag, double x = 0, double y = 0) {
        auto* r = world.create<FrRec>(x, y);
        // The object's create() has already run by now, so its creation was logged under the
        // default tag "r".
        r->tag = tag;
        return r;
    }
    // Events with this prefix, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        // The match is on the start of the event, so "a:alarm1" would also take in "a:alarm10";
        // choose alarm numbers and tags with that in mind.
        std::vector<std::string> out;
        for (const auto& e : g_events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    using Events = std::vector<std::string>;
};

// ---------------------------------------------------------------- the frame

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    world.add_room({"romInit", nullptr});
    world.start(0);
    auto* r = rec("r", 100, 100);
    r->sprite_index = sprAnim3;
    r->image_index = 2; // wraps in this frame's animation
    r->alarm_[0] = 1;
    // Movement falls between step and collision: x is still 100 in the step hook and reads 101 in
    // the end step hook.
    r->hspeed = 1;
    // After the move r covers 101 to 108 and the target 101 to 116 across, so the boxes overlap in
    // the collision phase.
    world.create<FrTarget>(101, 100)->sprite_index = sprBox16;
    r->on_step = [](FrRec& self) { note("x-at-step=" + number_text(self.x)); };
    r->on_end = [](FrRec& self) { note("x-at-end=" + number_text(self.x)); };
    world.on_async = [] { note("async"); };
    // The same hook is called at three points of the drawing, and the noted names show where each
    // falls among the draw handlers.
    world.draw_hook = [](DrawStage s) { note(s == DrawStage::World ? "hook:world" : s == DrawStage::Overlay ? "hook:overlay" : "hook:done"); };
    g_events.clear();

    // The frame is stepped by hand because frames() leaves no room for input between begin_frame
    // and step_frame. The mouse at 100,100 is on the top left pixel of r, which makes the press
    // its own.
    world.input.begin_frame();
    world.input.mouse_move(100, 100);
    world.input.mouse_down(mb::left);
    world.step_frame();

    // The target records nothing, so each line is from r, its hooks or the world's hooks. Alarms
    // come before input, and input before the step.
    const Events want = {"async",      "r:beginStep",    "r:alarm0",      "r:leftPressed", "r:step",
                         "x-at-step=100", "r:collision", "r:endStep",     "x-at-end=101",  "r:animationEnd",
                         "hook:world", "r:draw",         "hook:overlay",  "r:guiBegin",    "r:gui",
                         "r:guiEnd",   "hook:done"};
    EXPECT_EQ(g_events, want);
}

TEST_F(FrameTest, EveryInstanceFinishesAPhaseBeforeTheNextBegins) {
    rec("a");
    rec("b");
    g_events.clear();
    frames(1);
    // With no alarm, sprite or input in play, the events left are the steps and the drawing. The
    // pairs would come out mixed if one instance ran several phases in a row.
    const Events want = {"a:beginStep", "b:beginStep", "a:step",  "b:step",  "a:endStep", "b:endStep",
                         "a:draw",      "b:draw",      "a:guiBegin", "b:guiBegin", "a:gui", "b:gui",
                         "a:guiEnd",    "b:guiEnd"};
    EXPECT_EQ(g_events, want);
}

TEST_F(FrameTest, HandlersRunWhereverTheyAreDeclared) {
    // The alarm is armed on the parent type's object alone, so the alarm line is expected once,
    // while step and drawGui show up twice, the second time through inheritance.
    world.create<FrQuiet>(0, 0)->alarm_[1] = 1;
    world.create<FrQuietChild>(0, 0);
    g_events.clear();
    frames(1);
    EXPECT_EQ(g_events, (Events{"quiet:alarm1", "quiet:step", "quiet:step", "quiet:gui", "quiet:gui"}));
}

TEST_F(FrameTest, DrawingFollowsDepthThenCreationOrder) {
    // The nearest is created first, so drawing in plain creation order would fail. Larger depths
    // are drawn earlier, and equal ones in the order of creation.
    rec("near")->depth = -5;
    rec("far")->depth = 10;
    rec("mid1")->depth = 0;
    rec("mid2")->depth = 0;
    rec("hidden")->visible = false;
    g_events.clear();
    frames(1);
    const Events want = {"far:draw", "mid1:draw", "mid2:draw", "near:draw"};
    Events draws;
    // The colon in ":draw" picks the draw handler's own events; the GUI ones end in "guiBegin",
    // "gui" and "guiEnd".
    for (const auto& e : g_events)
        if (e.ends_with(":draw")) draws.push_back(e);
    EXPECT_EQ(draws, want);
}

// The order is kept from frame to frame: each change that moves it must
// show in the next frame's drawing.
TEST_F(FrameTest, DrawingOrderFollowsChangesFromFrameToFrame) {
    FrRec* a = rec("a");
    FrRec* b = rec("b");
    FrRec* c = rec("c");
    a->depth = 1, b->depth = 2, c->depth = 3;
    // Runs one frame and joins the tags in the order drawn, so depths 1, 2 and 3 for a, b and c
    // give "cba".
    auto drawn = [&] {
        g_events.clear();
        frames(1);
        std::string out;
        for (const auto& e : g_events)
            if (e.ends_with(":draw")) out += e.substr(0, e.find(':'));
        return out;
    };
    EXPECT_EQ(drawn(), "cba");
    // Asked twice with nothing changed, to check that the order also holds in a frame that had no
    // reason to alter it.
    EXPECT_EQ(drawn(), "cba");
    a->depth = 5; // a depth change
    EXPECT_EQ(drawn(), "acb");
    b->visible = false;
    EXPECT_EQ(drawn(), "ac");
    b->visible = true;
    rec("d")->depth = 4; // a newcomer between
    // The depths are now a 5, d 4, c 3 and b 2.
    EXPECT_EQ(drawn(), "adcb");
    world.deactivate(*a);
    EXPECT_EQ(drawn(), "dcb");
    world.activate(*a);
    c->instance_destroy();
    // Two changes in one frame: a is back at depth 5 and c is gone, which leaves a 5, d 4 and b 2.
    EXPECT_EQ(drawn(), "adb");
    a->depth = std::nan(""); // no number counts as 0
    // With a counted as 0 the order is d 4, b 2, a 0.
    EXPECT_EQ(drawn(), "dba");
}

TEST_F(FrameTest, ManyDepthsStillDrawInOrder) {
    // More depths than the buckets hold, ties among them, and a depth that is no number.
    std::vector<FrRec*> rs;
    for (int k = 0; k < 150; ++k) {
        auto* r = rec("d" + std::to_string(k));
        // As 37 and 100 share no factor, k from 0 to 99 gives 100 different depths, and k + 100
        // repeats that of k. For k = 1 and k = 101 the remainder is 37 and the depth -13.5, which
        // is a tie.
        r->depth = (k * 37) % 100 - 50.5;
        rs.push_back(r);
    }
    // The other depths end in .5, so the 0 this counts as is a depth of its own.
    rs[3]->depth = std::nan("");
    g_events.clear();
    frames(1);
    std::vector<FrRec*> drawn;
    for (const auto& e : g_events) {
        if (!e.ends_with(":draw")) continue;
        // Takes the number out of the tag: "d17:draw" has its colon at 3, so two characters from
        // position 1 give 17.
        const int k = std::stoi(e.substr(1, e.find(':') - 1));
        drawn.push_back(rs[static_cast<std::size_t>(k)]);
    }
    ASSERT_EQ(drawn.size(), rs.size());
    // Comparisons with a value that is no number are false, so it is mapped to 0 first, as the
    // drawing does.
    auto depth = [](const FrRec* r) { return std::isnan(r->depth) ? 0.0 : r->depth; };
    for (std::size_t k = 1; k < drawn.size(); ++k) {
        ASSERT_GE(depth(drawn[k - 1]), depth(drawn[k]));
        if (depth(drawn[k - 1]) == depth(drawn[k])) {
            // Ids grow with creation, so a smaller id stands for the earlier object.
            ASSERT_LT(drawn[k - 1]->id, drawn[k]->id);
        }
    }
}

TEST_F(FrameTest, InstanceCreatedInAPhaseJoinsFromTheNextPhase) {
    auto* a = rec("a");
    rec("c");
    a->on_step = [](FrRec& self) {
        // Holds the creation to the first frame, so that running more frames would not add another
        // b each time.
        if (self.world().frame() != 1) return;
        auto* b = self.world().create<FrRec>(0, 0);
        b->tag = "b";
        // Queries see it at once.
        note("count=" + std::to_string(self.world().count<FrRec>()));
    };
    g_events.clear();
    frames(1);
    // b is counted during the running step, and c still has its turn, but b gets no step of its
    // own. Its first phase is the end step.
    const Events want = {"a:beginStep", "c:beginStep", "a:step", "r:create", "count=3", "c:step",
                         "a:endStep",   "c:endStep",   "b:endStep"};
    Events got;
    for (const auto& e : g_events)
        if (!e.ends_with("draw") && e.find("gui") == std::string::npos) got.push_back(e);
    EXPECT_EQ(got, want);
}

TEST_F(FrameTest, CreationRunsBeforeTheCreatorGoesOnThroughChildren) {
    auto* n = world.create<FrNest>(0, 0);
    const auto id = [](long long base, int k) { return std::to_string(base + k); };
    // The nest has its id before its creation handler runs, so the child made inside gets the next
    // one and the grandchild the one after.
    const long long first = static_cast<long long>(n->id);
    const Events want = {"nest-begin", "child#" + id(first, 1), "base#" + id(first, 1),
                         "grandchild#" + id(first, 2), "child#" + id(first, 2), "base#" + id(first, 2),
                         "nest-end"};
    EXPECT_EQ(g_events, want);
    // Per-type lists include descendants and keep creation order.
    auto* c2 = world.create<FrChild>(0, 0);
    auto* b = world.create<FrBase>(0, 0);
    // The five are the nest, the child and grandchild it made, c2 and b. The nest and b are not
    // FrChild, which leaves three of those.
    EXPECT_EQ(world.count<FrBase>(), 5);
    EXPECT_EQ(world.count<FrChild>(), 3);
    EXPECT_EQ(world.count<FrGrandchild>(), 1);
    std::vector<InstId> order;
    world.with<FrBase>([&](FrBase& i) { order.push_back(i.id); });
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), n->id);
    EXPECT_EQ(order[3], c2->id);
    EXPECT_EQ(order[4], b->id);
    EXPECT_EQ(world.first<FrChild>()->id, first + 1);
    // nth counts from 0: the FrChild list is the nested child, the nested grandchild, then c2 at
    // 2. Past the end it gives null.
    EXPECT_EQ(world.nth<FrChild>(2), c2);
    EXPECT_EQ(world.nth<FrChild>(3), nullptr);
}

// ---------------------------------------------------------------- destruction

TEST_F(FrameTest, DestroyInsideAHandlerFinishesItAndRunsTheDestroyOnce) {
    auto* a = rec("a");
    rec("b");
    // Kept apart from the object, because after the frame the pointer must not be used while the
    // id may still be asked for.
    const InstId id = a->id;
    // While the destroy handler runs the object still counts and exists. It drops out once cleanup
    // has been recorded.
    a->on_destroy = [](FrRec& self) {
        note("during count=" + std::to_string(self.world().count<FrRec>()) +
             " exists=" + std::to_string(self.exists()));
        self.instance_destroy(); // a second request from inside is a no-op
    };
    // The destruction runs inside the call, yet the rest of this handler goes on with the same
    // object. That is why the object must stay in memory until the handler has returned.
    a->on_step = [](FrRec& self) {
        self.instance_destroy();
        self.instance_destroy();
        self.x = 55; // harmless
        note("after count=" + std::to_string(self.world().count<FrRec>()) +
             " exists=" + std::to_string(self.exists()));
    };
    g_events.clear();
    frames(1);
    const Events want = {"a:step", "a:destroy", "during count=2 exists=1", "a:cleanup", "after count=1 exists=0"};
    Events seq;
    for (const auto& e : g_events)
        if (e.rfind("a:", 0) == 0 || e.rfind("during", 0) == 0 || e.rfind("after", 0) == 0) seq.push_back(e);
    // No further phase of the frame runs for it.
    Events tail(seq.begin() + 1, seq.end());
    // The entry dropped from the front is a:beginStep, which ran before the destruction. A later
    // a:endStep or a:draw would make the lists differ.
    EXPECT_EQ(tail, want);
    EXPECT_EQ(world.find(id), nullptr);
    // Just b is left, so the destroyed object no longer counts even in the total.
    EXPECT_EQ(world.instance_count_total(), 1u);
    // Handler calls through the id are harmless.
    world.perform_step(id);
    world.perform_alarm(id, 0);
    world.perform_user(id, 3);
    frames(1);
    EXPECT_EQ(only("a:destroy").size(), 1u);
}

TEST_F(FrameTest, DestroyWithoutHandlerRunsOnlyTheCleanup) {
    auto* a = rec("a");
    g_events.clear();
    // False leaves out the destroy handler but not the cleanup, and the object is out of the count
    // at once, without a frame in between.
    a->instance_destroy(false);
    EXPECT_EQ(g_events, (Events{"a:cleanup"}));
    EXPECT_EQ(world.count<FrRec>(), 0);
}

TEST_F(FrameTest, IdsAreNeverReused) {
    std::vector<InstId> seen;
    for (int i = 0; i < 5; ++i) {
        auto* r = rec("x");
        seen.push_back(r->id);
        r->instance_destroy(false);
        // A frame runs after each destruction, so that the old object has left the world before
        // the next id is given out.
        frames(1);
    }
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

// ---------------------------------------------------------------- rooms

TEST_F(FrameTest, RoomRestartRunsEndsThenCreatesThenStartsPersistentOnesToo) {
    // The populate function runs each time the room is entered, so a restart builds room1 and
    // room2 again as new objects.
    world.add_room({"romInit", [](World& w) {
                        w.create<FrRec>(0, 0)->tag = "room1";
                        w.create<FrRec>(0, 0)->tag = "room2";
                    }});
    world.add_room({"romGame", nullptr});
    auto* keep = rec("keep");
    keep->persistent = true;
    world.start(0);
    // The instances of the room are created by its populate, before the tag is set:
    // their creation shows as "r:create".
    g_events.clear();
    keep->on_step = [](FrRec& self) {
        // The frame check keeps it to one restart. The call is a request: room1 and room2 still
        // take their step before the change is carried out.
        if (self.world().frame() == 1) self.world().room_restart();
    };
    frames(1);
    // The persistent object gets roomEnd and roomStart like the others but is neither cleaned up
    // nor created again. Cleanup runs here without a destroy handler.
    const Events want = {
        "keep:beginStep", "room1:beginStep", "room2:beginStep", "keep:step", "room1:step", "room2:step",
        "keep:roomEnd",   "room1:roomEnd",   "room2:roomEnd",   "room1:cleanup", "room2:cleanup",
        "r:create",       "r:create",        "keep:roomStart",  "room1:roomStart", "room2:roomStart",
    };
    // The frame's remaining phases and drawing are skipped.
    EXPECT_EQ(g_events, want);
    EXPECT_EQ(world.count<FrRec>(), 3);
    EXPECT_EQ(world.room(), 0);
}

TEST_F(FrameTest, RoomGotoRemovesNonPersistentAndStartsTheNewRoom) {
    world.add_room({"romInit", [](World& w) { w.create<FrRec>(0, 0)->tag = "init"; }});
    world.add_room({"romGame", [](World& w) { w.create<FrRec>(0, 0)->tag = "game"; }});
    world.start(0);
    EXPECT_EQ(world.room_index("romGame"), 1);
    auto* keep = rec("keep");
    keep->persistent = true;
    // Called between frames, this only leaves a request. The log is cleared after it and still
    // receives init's roomEnd, so the change happens in the next frame.
    world.room_goto(1);
    g_events.clear();
    frames(1);
    EXPECT_EQ(world.room(), 1);
    EXPECT_EQ(world.count<FrRec>(), 2);
    // No init:beginStep is expected: the pending change is carried out before the frame's first
    // phase.
    EXPECT_EQ(only("init:"), (Events{"init:roomEnd", "init:cleanup"}));
    // Persistence can be dropped at run time.
    keep->persistent = false;
    world.room_goto(0);
    frames(1);
    // Without persistence keep is removed along with the old room, and the one left is the new
    // "init".
    EXPECT_EQ(world.count<FrRec>(), 1);
}

TEST_F(FrameTest, RoomChangesThatKeepBouncingAreBoundedPerFrame) {
    // Each room's start sends to the other: the world must not hang.
    auto bounce = [](int to) {
        // Gives a populate function for a room whose object asks for the other room as soon as it
        // starts. The target is captured by value, because bounce has returned by the time it
        // runs.
        return [to](World& w) {
            auto* r = w.create<FrRec>(0, 0);
            r->on_room_start = [to](FrRec& self) { self.world().room_goto(to); };
        };
    };
    world.add_room({"romInit", bounce(1)});
    world.add_room({"romGame", bounce(0)});
    world.start(0);
    frames(3);
    // The last request is left waiting when a frame reaches its bound, so the bouncing goes on in
    // later frames and a change is still open here.
    EXPECT_TRUE(world.room_change_pending());
    // Each change removes the object of the room it leaves, so they do not pile up.
    EXPECT_EQ(world.count<FrRec>(), 1);
}

// The generation tells which call of the factory made the object, so a test can see whether the
// globals were replaced.
struct FrGlobals : GameState {
    int generation = 0;
};

TEST_F(FrameTest, GameRestartClearsEverythingAndMakesFreshGlobals) {
    int made = 0;
    world.make_globals = [&] {
        auto g = std::make_unique<FrGlobals>();
        g->generation = ++made;
        return g;
    };
    // This first call gives generation 1; the restart must call the factory again to reach 2.
    world.globals = world.make_globals();
    world.add_room({"romInit", [](World& w) { w.create<FrRec>(0, 0)->tag = "boot"; }});
    world.add_room({"romGame", nullptr});
    world.start(0);
    // Moves away from the first room, so that ending up in room 0 is the work of the restart.
    world.room_goto(1);
    frames(1);
    auto* keep = rec("keep");
    keep->persistent = true;
    g_events.clear();
    world.game_restart();
    frames(1);
    EXPECT_EQ(world.room(), 0);
    // Persistence does not save an object from a game restart. It is cleaned up with no roomEnd,
    // no destroy handler and no further phase.
    EXPECT_EQ(only("keep:"), (Events{"keep:cleanup"}));
    EXPECT_EQ(world.count<FrRec>(), 1);
    EXPECT_EQ(static_cast<FrGlobals*>(world.globals.get())->generation, 2);
}

// ---------------------------------------------------------------- alarms

struct AlarmCase {
    double start;
    int fires_on; // frame, 0 for never
};

TEST_F(FrameTest, AlarmsFireWhenTheCountReachesZeroOrBelow) {
    // The count drops by 1 a frame: 2.5 goes to 1.5, 0.5 and then -0.5, so it fires in frame 3,
    // and 1.0001 needs a second frame. A start at 0 or below is an idle alarm and does not fire.
    const AlarmCase cases[] = {{1, 1}, {0.5, 1}, {2, 2}, {2.5, 3}, {3, 3}, {1.0001, 2}, {0, 0}, {-1, 0}, {-0.5, 0}};
    std::vector<FrRec*> rs;
    for (const auto& c : cases) {
        // The start value serves as the tag, so two cases must not share one or their events could
        // not be told apart.
        auto* r = rec(number_text(c.start));
        r->alarm_[5] = c.start;
        rs.push_back(r);
    }
    g_events.clear();
    std::vector<int> fired(std::size(cases), 0);
    // The log keeps growing over the frames, so an event found once is found again later; fired
    // holds the first frame in which it showed. Five frames go past the latest expected one, 3.
    for (int f = 1; f <= 5; ++f) {
        frames(1);
        for (std::size_t k = 0; k < rs.size(); ++k)
            for (const auto& e : g_events)
                if (e == rs[k]->tag + ":alarm5" && !fired[k]) fired[k] = f;
    }
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(fired[k], cases[k].fires_on) << "alarm starting at " << cases[k].start;
    // A fired alarm reads -1 again.
    EXPECT_EQ(rs[0]->alarm_[5], -1);
}

TEST_F(FrameTest, AlarmsReArmCancelAndWaitWhenArmedInTheSameTick) {
    auto* a = rec("a");
    a->alarm_[0] = 2;
    int fires = 0;
    // Alarm 0 is re-armed to 2 and so fires in frames 2, 4 and 6. Alarm 1 follows one frame
    // behind.
    a->on_alarm = [&](FrRec& self, int n) {
        if (n == 0) {
            ++fires;
            self.alarm_[0] = 2;  // re-armed in its own handler
            self.alarm_[1] = 1;  // armed in this tick: counts from the next frame
        }
    };
    auto* other = rec("o");
    other->alarm_[2] = 5;
    frames(2);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(a->alarm_[0], 2);
    // Alarm 1 comes after alarm 0 in number, but the 1 written during this tick must not be
    // counted down in the same tick.
    EXPECT_EQ(a->alarm_[1], 1);
    EXPECT_EQ(only("a:alarm1").size(), 0u);
    frames(1);
    EXPECT_EQ(only("a:alarm1").size(), 1u);
    // Written from another instance: cancelled before it fires.
    other->alarm_[2] = -1;
    frames(4);
    EXPECT_TRUE(only("o:alarm").empty());
    // Seven frames have run in all, which takes in the firings of frames 2, 4 and 6. The other
    // object's alarm stood at 2 when it was cancelled and would have fired in frame 5.
    EXPECT_EQ(fires, 3);
}

TEST_F(FrameTest, AControllerCanTakeOverTheCountdown) {
    auto* e = rec("enemy");
    // Takes the object out of the frame's own countdown, so five frames leave the 2 as it was.
    // From here tick_alarms does the counting.
    e->alarms_external = true;
    e->alarm_[1] = 2;
    frames(5);
    EXPECT_EQ(e->alarm_[1], 2);
    world.tick_alarms(*e);
    EXPECT_EQ(e->alarm_[1], 1);
    // The first tick brought 2 to 1; this one reaches zero and runs the handler straight away,
    // with no frame involved.
    world.tick_alarms(*e);
    EXPECT_EQ(only("enemy:alarm1").size(), 1u);
    // A deactivated instance counts nothing, even for the controller.
    e->alarm_[1] = 1;
    world.deactivate(*e);
    world.tick_alarms(*e);
    EXPECT_EQ(e->alarm_[1], 1);
}

TEST_F(FrameTest, HandlersRunOnDemand) {
    auto* a = rec("a");
    g_events.clear();
    world.perform_step(a->id);
    // Alarm 4 was not armed: a call on demand runs the handler whatever the count says.
    world.perform_alarm(a->id, 4);
    world.perform_user(a->id, 7);
    world.perform_create(a->id);
    world.perform_animation_end(a->id);
    EXPECT_EQ(g_events, (Events{"a:step", "a:alarm4", "a:user7", "a:create", "a:animationEnd"}));
}

// ---------------------------------------------------------------- type change

struct ChangeCase {
    // How the change is made, paired with the handlers it should run, in order.
    ChangeMode mode;
    std::vector<std::string> handlers;
};

TEST_F(FrameTest, TypeChangeKeepsIdFieldsAlarmsAndPlace) {
    const ChangeCase cases[] = {
        {ChangeMode::NoHandlers, {}},
        {ChangeMode::DestroyAndCreate, {"A:destroy", "B:create"}},
        {ChangeMode::CreateOnly, {"B:create"}},
    };
    for (const auto& c : cases) {
        // A world of its own for each case, so that counts and list order are not disturbed by
        // earlier ones. The sprite table is shared.
        World w(sprites_.get());
        // Neighbours on both sides, to show that the changed object keeps its place in the list
        // and does not move to the end.
        auto* before = w.create<FrRec>(0, 0);
        auto* a = w.create<FrMorphA>(40, 50);
        auto* after = w.create<FrRec>(0, 0);
        a->hp = 7;
        a->alarm_[3] = 2.5;
        a->direction = 90;
        a->speed = 2;
        // The change returns another object, so from there on the test goes by the id and b, not
        // by a.
        const InstId id = a->id;
        g_events.clear();
        FrMorphB* b = w.change_type<FrMorphB>(*a, c.mode);
        EXPECT_EQ(g_events, c.handlers);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->id, id);
        EXPECT_EQ(w.find(id), b);
        EXPECT_EQ(b->hp, 7);
        EXPECT_EQ(b->x, 40);
        EXPECT_EQ(b->alarm_[3], 2.5);
        // Direction 90 points up and y grows downwards, so a speed of 2 gives a vertical speed of
        // -2.
        EXPECT_DOUBLE_EQ(b->vspeed, -2);
        EXPECT_EQ(b->sprite_index, sprBox8c); // the new type's own sprite
        EXPECT_EQ(w.count<FrMorphA>(), 0);
        EXPECT_EQ(w.count<FrMorphB>(), 1);
        // The shared parent's list must hold the object once, neither losing it nor listing both
        // forms.
        EXPECT_EQ(w.count<FrMorph>(), 1);
        std::vector<InstId> order;
        w.with(w.all(), [&](Instance& i) { order.push_back(i.id); });
        EXPECT_EQ(order, (std::vector<InstId>{before->id, id, after->id}));
        // The running alarm goes on and fires in the new type.
        g_events.clear();
        // Three frames bring 2.5 below zero. They are stepped by hand because frames() drives the
        // fixture's own world.
        for (int f = 0; f < 3; ++f) {
            w.input.begin_frame();
            w.step_frame();
        }
        EXPECT_EQ(only("FrMorphB:alarm3").size(), 1u);
    }
}

TEST_F(FrameTest, ATypeChangedDuringAPhaseRunsInItsNewFormAtItsOldPlace) {
    auto* a = rec("a");
    auto* m = world.create<FrMorphA>(0, 0);
    const InstId mid = m->id;
    rec("c");
    // The lambda keeps the id and looks the object up, since a pointer would go stale when the
    // type changes.
    a->on_step = [mid](FrRec& self) {
        if (auto* target = self.world().find(mid)) self.world().change_type<FrMorphB>(*target, ChangeMode::NoHandlers);
    };
    // The changed instance is visited in its new form by a running iteration.
    int seen_b = 0;
    // Changes the object back while a loop over the instances is standing on it. A second visit in
    // the form of B would raise seen_b to 2.
    a->on_end = [&](FrRec& self) {
        self.world().with(self.world().all(), [&](Instance& i) {
            if (i.is<FrMorphB>()) ++seen_b;
            if (i.id == mid && seen_b == 1 && i.is<FrMorphB>()) self.world().change_type<FrMorphA>(i, ChangeMode::NoHandlers);
        });
    };
    frames(1);
    EXPECT_EQ(seen_b, 1);
    ASSERT_NE(world.find(mid), nullptr);
    EXPECT_TRUE(world.find(mid)->is<FrMorphA>());
    // Its old object is gone after the frame: only three instances remain.
    EXPECT_EQ(world.instance_count_total(), 3u);
}

TEST_F(FrameTest, CopyKeepsFieldsWithAFreshIdAtTheEnd) {
    auto* a = world.create<FrMorphA>(3, 4);
    a->hp = 9;
    a->alarm_[2] = 5;
    g_events.clear();
    // The copy has the type of its source, which makes the cast from the base pointer valid. By
    // default no creation handler runs.
    auto* copy = static_cast<FrMorphA*>(world.copy_instance(*a));
    EXPECT_TRUE(g_events.empty());
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(copy->id, a->id);
    EXPECT_EQ(copy->hp, 9);
    EXPECT_EQ(copy->alarm_[2], 5);
    EXPECT_EQ(copy->x, 3);
    // With true the copy also runs its creation handler. This makes the third object with the
    // source and the first copy.
    world.copy_instance(*a, true);
    EXPECT_EQ(g_events, (Events{"A:create"}));
    EXPECT_EQ(world.count<FrMorphA>(), 3);
}

// ---------------------------------------------------------------- activation

TEST_F(FrameTest, DeactivatedInstancesAreUnseenByEveryQuery) {
    // Walls are looked up through the grid and FrRec objects are not, so the queries below check
    // activation on both ways of searching.
    world.set_grid_type(TestWall::static_type());
    // The boxes are probe 0 to 15, r 5 to 20 and the wall 8 to 23 on both axes. Point 6,6 meets r
    // but not the wall, the diagonal crosses both, and the circle of radius 10 reaches the corner
    // of r at about 7.1.
    auto* probe = world.create<FrMorphA>(0, 0); // 16x16 at the origin
    auto* r = rec("r", 5, 5);
    r->sprite_index = sprBox16;
    r->alarm_[0] = 1;
    auto* w = world.create<TestWall>(8, 8);
    const InstId rid = r->id;

    using Query = std::function<bool()>; // true when something is seen
    // A name starting with "wall" marks a query that depends on the wall, and seen() picks the
    // expected result by it. New entries must follow this. "place-any" can meet either object, so
    // the two are switched off together.
    const std::vector<std::pair<std::string, Query>> queries = {
        {"find", [&] { return world.find(rid) != nullptr; }},
        {"count", [&] { return world.count<FrRec>() > 0; }},
        {"exists", [&] { return world.exists<FrRec>(); }},
        {"first", [&] { return world.first<FrRec>() != nullptr; }},
        {"with", [&] { bool any = false; world.with<FrRec>([&](FrRec&) { any = true; }); return any; }},
        {"nearest", [&] { return world.nearest<FrRec>(0, 0) != nullptr; }},
        {"furthest", [&] { return world.furthest<FrRec>(0, 0) != nullptr; }},
        {"random", [&] { return world.random_of(FrRec::static_type()) != nullptr; }},
        {"place", [&] { return world.place_meeting(*probe, 0, 0, FrRec::static_type()); }},
        {"place-any", [&] { return world.instance_place(*probe, 0, 0, world.all()) != nullptr; }},
        {"point", [&] { return world.collision_point(6, 6, FrRec::static_type()) != nullptr; }},
        {"rectangle", [&] { return world.collision_rectangle(0, 0, 30, 30, FrRec::static_type()) != nullptr; }},
        {"line", [&] { return world.collision_line(0, 0, 30, 30, FrRec::static_type()) != nullptr; }},
        {"circle", [&] { return world.collision_circle(0, 0, 10, FrRec::static_type()) != nullptr; }},
        {"wall-place", [&] { return world.place_meeting(*probe, 0, 0, TestWall::static_type()); }},
        {"wall-solid", [&] { return !world.place_free(*probe, 0, 0); }},
        {"wall-point", [&] { return !world.position_free(10, 10); }},
        {"wall-line", [&] { return world.collision_line(0, 0, 30, 30, TestWall::static_type()) != nullptr; }},
    };
    auto seen = [&](bool want_r, bool want_w) {
        for (const auto& [name, q] : queries) {
            const bool want = name.rfind("wall", 0) == 0 ? want_w : want_r;
            EXPECT_EQ(q(), want) << name;
        }
    };
    // Each query must first find its object, or its silence after the deactivation would prove
    // nothing.
    seen(true, true);
    world.deactivate(*r);
    world.deactivate_type(TestWall::static_type());
    seen(false, false);
    g_events.clear();
    frames(3);
    EXPECT_TRUE(only("r:").empty()); // no handler, no alarm, no drawing
    // The alarm stood at 1 and would have fired in the first frame, so the count was held, not
    // just the handler.
    EXPECT_EQ(r->alarm_[0], 1);
    // find_any still reaches the object, which shows that it was set aside and not destroyed.
    EXPECT_NE(world.find_any(rid), nullptr);
    world.activate_all();
    seen(true, true);
    (void)w;
}

TEST_F(FrameTest, DeactivateAllButAListOfTypesAndIds) {
    auto* keep_by_id = rec("id");
    auto* gone = rec("gone");
    auto* child = world.create<FrChild>(0, 0);
    auto* base = world.create<FrBase>(0, 0);
    // Keeping FrChild does not keep its parent type: child stays, while the plain FrBase object
    // goes. keep_by_id is of no listed type and stays through its id.
    world.deactivate_all_except_types({&FrChild::static_type()}, {keep_by_id->id});
    EXPECT_TRUE(keep_by_id->is_active());
    EXPECT_TRUE(child->is_active());
    EXPECT_FALSE(gone->is_active());
    EXPECT_FALSE(base->is_active());
    // An empty list spares nothing, so the two kept before go as well.
    world.deactivate_all_except({});
    EXPECT_EQ(world.count(world.all()), 0);
    world.activate(*gone);
    // The count is 1 because gone was woken alone; the other FrRec is still inactive.
    EXPECT_EQ(world.count<FrRec>(), 1);
}

} // namespace
} // namespace hvx::test
