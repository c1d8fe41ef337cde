/*
 * Gathers the results of asynchronous work once per dispatch and hands them to the registered
 * listeners. HTTP results, datagrams, dialog answers and queued system events are collected first,
 * in that order, and delivered only afterwards, so listeners may open sockets or dialogs without
 * disturbing the collection. The UDP methods work on sockets by id, and that id also marks the
 * datagrams received.
 */
#include "engine/os/services.h"

#include "engine/input.h"
#include "engine/world.h"

#include <type_traits>

namespace hvx {

Services::Services(const LaunchOptions& opts) : folders(resolve_data_dir(opts)), args_(opts.args) {
    folders.ensure();
}

int Services::listen(AsyncListener listener) {
    // Tokens are not reused, so an old one cannot remove a newer listener.
    const int token = next_listener_++;
    listeners_.emplace(token, std::move(listener));
    return token;
}

void Services::unlisten(int token) { listeners_.erase(token); }

void Services::dispatch(const InputState& input, double gui_w, double gui_h) {
    std::vector<AsyncEvent> events;

    std::vector<HttpEvent> http_events;
    http.poll(http_events);
    for (auto& e : http_events) events.emplace_back(std::move(e));

    std::vector<Datagram> datagrams;
    for (auto& [id, sock] : sockets_) sock.receive(datagrams, id);
    for (auto& d : datagrams) events.emplace_back(std::move(d));

    std::vector<DialogEvent> answers;
    dialogs.update(input, gui_w, gui_h, answers);
    for (auto& a : answers) events.emplace_back(std::move(a));

    for (auto& e : system_events_) events.emplace_back(std::move(e));
    // Cleared before delivery, so events that a listener causes to be queued wait for the next
    // dispatch.
    system_events_.clear();

    launcher.reap();

    for (const AsyncEvent& e : events) {
        // Tokens first: a listener may add or remove listeners.
        std::vector<int> tokens;
        for (const auto& [token, fn] : listeners_) tokens.push_back(token);
        for (int token : tokens) {
            auto it = listeners_.find(token);
            // An earlier listener removed this one during the same event. One added meanwhile
            // starts with the next event.
            if (it == listeners_.end()) continue;
            AsyncListener fn = it->second; // survives its own removal
            fn(e);
        }
    }
}

void dispatch_to_world(World& world, const AsyncEvent& e) {
    std::visit(
        [&world](const auto& ev) {
            using E = std::decay_t<decltype(ev)>;
            // The choice is made at compile time; any type not named here goes to dispatch_system.
            if constexpr (std::is_same_v<E, HttpEvent>) world.dispatch_http(ev);
            else if constexpr (std::is_same_v<E, Datagram>) world.dispatch_datagram(ev);
            else if constexpr (std::is_same_v<E, DialogEvent>) world.dispatch_dialog(ev);
            else world.dispatch_system(ev);
        },
        e);
}

int Services::udp_open(int port, bool shared) {
    UdpSocket s;
    // A failed open uses up no id, and -1 is never a valid one.
    if (!s.open(port, shared)) return -1;
    const int id = next_socket_++;
    sockets_.emplace(id, std::move(s));
    return id;
}

void Services::udp_close(int id) { sockets_.erase(id); }

UdpSocket* Services::udp(int id) {
    auto it = sockets_.find(id);
    return it == sockets_.end() ? nullptr : &it->second;
}

bool Services::udp_send(int id, const std::string& address, int port, std::span<const std::uint8_t> bytes) {
    // An unknown or closed id makes the send return false.
    UdpSocket* s = udp(id);
    return s && s->send_to(address, port, bytes);
}

bool Services::udp_broadcast(int id, int port, std::span<const std::uint8_t> bytes) {
    UdpSocket* s = udp(id);
    return s && s->broadcast(port, bytes);
}

const std::string& Services::device_id() {
    // Cached after the first non-empty result. The qualifier is needed because the member hides
    // the free function of the same name.
    if (device_id_.empty()) device_id_ = hvx::device_id(folders);
    return device_id_;
}

DeviceInfo Services::device_info() { return hvx::device_info(device_id()); }

} // namespace hvx
