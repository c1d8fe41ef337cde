#pragma once
// What the game needs from outside its own library: web requests, message
// boxes and the co-op transport. The program hands the real one to the game
// at set-up; tests hand their own. Answers (HTTP results, datagrams, dialog
// answers) arrive later with the frame's asynchronous events.
#include "engine/net/http.h"

#include <cstdint>
#include <span>
#include <string>

namespace hvx {

class Host {
public:
    virtual ~Host() = default;
    // Starts a web request; its id (>= 0), or -1 when it could not be sent.
    virtual double http_request(const HttpRequest& req) = 0;
    // Shows an asynchronous message box.
    virtual void show_message(const std::string& text) = 0;
    // Asks a yes-or-no question, or for a line of text; the answer comes
    // later as a dialog event with the returned id (-1: none will come).
    virtual double show_question(const std::string& text) = 0;
    virtual double get_string(const std::string& caption, const std::string& default_text) = 0;
    // Phones: whether the game takes the hardware volume keys.
    virtual void set_volume_control(bool on) = 0;
    // Phones: shows or hides the on-screen keyboard.
    virtual void show_keyboard(bool on) = 0;
    // Starts the display afresh with these antialiasing and vertical-sync settings.
    virtual void reset_display(int antialias, bool vsync) = 0;
    // Datagrams on the local network: a socket id, or -1 when the port cannot be bound.
    virtual int udp_open(int port, bool shared) = 0;
    virtual void udp_close(int socket) = 0;
    virtual bool udp_send(int socket, const std::string& address, int port, std::span<const std::uint8_t> bytes) = 0;
    virtual bool udp_broadcast(int socket, int port, std::span<const std::uint8_t> bytes) = 0;
    // Whether the device reports a network connection.
    virtual bool network_available() = 0;
    // Opens an address in the system browser; false when it could not.
    virtual bool open_url(const std::string& url) = 0;
};

// A host with no network and no dialogs: requests are not sent, messages
// only reach the log. Level tools and unit tests run on it.
class OfflineHost : public Host {
public:
    double http_request(const HttpRequest&) override { return -1; }
    void show_message(const std::string& text) override;
    double show_question(const std::string& text) override;
    double get_string(const std::string& caption, const std::string&) override;
    void set_volume_control(bool) override {}
    void show_keyboard(bool) override {}
    void reset_display(int, bool) override {}
    int udp_open(int, bool) override { return -1; }
    void udp_close(int) override {}
    bool udp_send(int, const std::string&, int, std::span<const std::uint8_t>) override { return false; }
    bool udp_broadcast(int, int, std::span<const std::uint8_t>) override { return false; }
    bool network_available() override { return false; }
    bool open_url(const std::string&) override { return false; }
};

// The shared offline host; it keeps no state.
Host& offline_host();

} // namespace hvx
