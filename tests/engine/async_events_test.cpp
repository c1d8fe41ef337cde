// Asynchronous results reach every active instance that handles them, in
// creation order, and only those.
#include "engine_fixture.h"

#include "engine/os/services.h"

#include <string>
#include <vector>

namespace hvx::test {
namespace {

// The listeners append to this as they are called, so its order is the order of delivery. It
// outlives a single run of the test, which therefore clears it first.
std::vector<std::string> g_heard;

// Records its tag with one field of the payload, which shows both who was called and that the data
// arrived.
class AsyncEar : public Instance {
    HVX_OBJECT(AsyncEar, Instance)
public:
    std::string tag;
    void asyncHttp(const HttpEvent& e) override { g_heard.push_back(tag + ":http " + std::to_string(e.id)); }
    void asyncDialog(const DialogEvent& e) override { g_heard.push_back(tag + ":dialog " + e.result); }
    void asyncNetworking(const Datagram& d) override { g_heard.push_back(tag + ":udp " + std::to_string(d.port)); }
    void asyncSystem(const SystemEvent& e) override { g_heard.push_back(tag + ":system " + e.type); }
};

// Handles nothing asynchronous; must not be visited.
class AsyncDeaf : public Instance {
    HVX_OBJECT(AsyncDeaf, Instance)
};

HVX_REGISTER(AsyncEar)
HVX_REGISTER(AsyncDeaf)

TEST_F(WorldTest, AsyncResultsReachActiveHandlersInCreationOrder) {
    g_heard.clear();
    // The earlier instance gets the later letter, so creation order and alphabetical order differ
    // and the expected list can tell them apart.
    auto* b = world.create<AsyncEar>(0, 0);
    b->tag = "b";
    world.create<AsyncDeaf>(0, 0);
    auto* a = world.create<AsyncEar>(0, 0);
    a->tag = "a";
    auto* off = world.create<AsyncEar>(0, 0);
    off->tag = "off";
    // Still handles the events but is inactive, so no entry tagged "off" may appear.
    world.deactivate(*off);

    HttpEvent h;
    h.id = 7;
    dispatch_to_world(world, h);
    DialogEvent d;
    d.result = "yes";
    dispatch_to_world(world, d);
    Datagram g;
    g.port = 25000;
    dispatch_to_world(world, g);
    dispatch_to_world(world, SystemEvent{"volumeButtonPressed", "down"});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b:http 7", "a:http 7", "b:dialog yes", "a:dialog yes",
                                                 "b:udp 25000", "a:udp 25000", "b:system volumeButtonPressed",
                                                 "a:system volumeButtonPressed"}));
    // Overriding none of the handlers leaves the async bit clear, which marks the type as one not
    // to visit.
    EXPECT_EQ(handler_mask<AsyncDeaf>() & handler_bit::async, 0u);
}

} // namespace
} // namespace hvx::test
