#pragma once
// The program's services, owned in one place and reached through
// World::services: files, HTTP, UDP, dialogs and the system. Everything
// that answers later (HTTP, datagrams, dialogs) is collected once per frame
// and handed, in arrival order, to the listeners the game registered.
#include "engine/data/paths.h"
#include "engine/launch.h"
#include "engine/net/http.h"
#include "engine/net/udp.h"
#include "engine/os/datetime.h"
#include "engine/os/dialogs.h"
#include "engine/os/system.h"
#include "engine/os/window.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace hvx {

class InputState;
class World;

// A system event: on phones the volume keys ("volumeButtonPressed" or
// "volumeButtonReleased", with "down" or "up"); a desktop sends none.
struct SystemEvent {
    std::string type;
    std::string volume;
};

using AsyncEvent = std::variant<HttpEvent, Datagram, DialogEvent, SystemEvent>;
using AsyncListener = std::function<void(const AsyncEvent&)>;

class Services {
public:
    explicit Services(const LaunchOptions& opts);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    DataFolders folders;
    HttpClient http;
    Dialogs dialogs;
    Clipboard clipboard;
    Launcher launcher;
    MemoryWindow memory_window;
    // The desktop window replaces this; headless runs keep the stand-in.
    WindowControl* window = &memory_window;

    // ---- Asynchronous results.
    // Returns a token for unlisten. Listeners may be added or removed while
    // events are handed out; a removed one hears nothing more.
    int listen(AsyncListener listener);
    void unlisten(int token);
    // Polls every source, then hands out what arrived. The frame calls it
    // first thing (World::on_async); the dialog takes this frame's input.
    void dispatch(const InputState& input, double gui_w, double gui_h);

    // ---- UDP: sockets by id; -1 when the port cannot be bound.
    int udp_open(int port, bool shared = false);
    void udp_close(int id);
    UdpSocket* udp(int id);
    bool udp_send(int id, const std::string& address, int port, std::span<const std::uint8_t> bytes);
    bool udp_broadcast(int id, int port, std::span<const std::uint8_t> bytes);

    // ---- System.
    Platform platform() const { return platform_type(); }
    // Made on first use and kept in the data folder.
    const std::string& device_id();
    DeviceInfo device_info();
    std::string language() const { return system_language(); }
    DateTime now() const { return datetime_now(); }
    double now_day_count() const { return datetime_day_count(datetime_now()); }
    std::int64_t micros() const { return micros_now(); }
    bool open_url(const std::string& url) { return launcher.open_url(url); }
    bool network_available() const { return hvx::network_available(); }
    bool in_background() const { return window->in_background(); }
    // Everything the program was started with, its name first.
    const std::vector<std::string>& args() const { return args_; }

    // ---- Phone-only services, answered as a desktop does: files are
    // always accessible, and the volume keys stay with the system.
    bool storage_permission() const { return true; }
    void request_storage_permission() {}
    void set_volume_control(bool) {}
    void show_keyboard(bool on) { window->set_keyboard_shown(on); }

    // A system event to hand out with the next dispatch.
    void post_system(SystemEvent e) { system_events_.push_back(std::move(e)); }

private:
    std::vector<SystemEvent> system_events_;
    std::map<int, AsyncListener> listeners_;
    int next_listener_ = 1;
    std::map<int, UdpSocket> sockets_;
    int next_socket_ = 1;
    std::string device_id_;
    std::vector<std::string> args_;
};

// Hands an event to the world's instances (World::dispatch_http and kin).
void dispatch_to_world(World& world, const AsyncEvent& e);

} // namespace hvx
