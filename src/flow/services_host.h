#pragma once
// The program's host: web requests, message boxes and datagrams through
// its services.
#include "core/host.h"
#include "engine/os/services.h"

namespace hvx {

class ServicesHost : public Host {
public:
    explicit ServicesHost(Services& s) : s_(s) {}
    double http_request(const HttpRequest& req) override { return s_.http.request(req); }
    void show_message(const std::string& text) override;
    double show_question(const std::string& text) override { return s_.dialogs.question(text); }
    double get_string(const std::string& caption, const std::string& default_text) override {
        return s_.dialogs.input(caption, default_text);
    }
    void set_volume_control(bool on) override { s_.set_volume_control(on); }
    void show_keyboard(bool on) override { s_.show_keyboard(on); }
    void reset_display(int antialias, bool vsync) override { s_.window->reset_display(antialias, vsync); }
    int udp_open(int port, bool shared) override { return s_.udp_open(port, shared); }
    void udp_close(int socket) override { s_.udp_close(socket); }
    bool udp_send(int socket, const std::string& address, int port, std::span<const std::uint8_t> bytes) override {
        return s_.udp_send(socket, address, port, bytes);
    }
    bool udp_broadcast(int socket, int port, std::span<const std::uint8_t> bytes) override {
        return s_.udp_broadcast(socket, port, bytes);
    }
    // A headless run sends no web request, so it has no connection either;
    // one let reach this machine only counts that as its connection.
    bool network_available() override {
        return s_.http.online() && (s_.http.loopback_only() || s_.network_available());
    }
    bool open_url(const std::string& url) override { return s_.open_url(url); }

private:
    Services& s_;
};

} // namespace hvx
