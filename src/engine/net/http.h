#pragma once
// HTTP through libcurl's multi interface, polled once per frame from the
// game loop: requests never block, and each answer arrives as an event with
// the id its request returned.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hvx {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::map<std::string, std::string> headers;
    std::string body;
    // When set, the answer is written to this file (atomically, and only
    // for a 2xx answer) instead of into the event's body.
    std::string file;
    long timeout_ms = 0;        // whole request; 0 takes the default for its kind
    std::size_t max_bytes = 0;  // answer size cap; 0 takes the default
};

enum class HttpState { Progress, Done, Failed };

struct HttpEvent {
    int id = -1;
    HttpState state = HttpState::Failed;
    long status = 0;          // the HTTP status when an answer came
    std::string body;         // text requests
    std::string file;         // file requests: the file written
    std::int64_t received = 0;
    std::int64_t total = -1;  // -1 when the server gave no length
    std::string error;        // why it failed
    bool ok() const { return state == HttpState::Done && status >= 200 && status < 300; }
};

class HttpClient {
public:
    static constexpr long kTextTimeoutMs = 30000;
    static constexpr long kFileTimeoutMs = 15 * 60 * 1000;
    static constexpr long kConnectTimeoutMs = 10000;
    static constexpr std::size_t kMaxText = std::size_t(16) << 20;
    static constexpr std::size_t kMaxFile = std::size_t(512) << 20;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Offline: every request fails at the next poll without any network use.
    void set_online(bool on) { online_ = on; }
    bool online() const { return online_; }
    // Only addresses on this machine (127.0.0.1, [::1]) are reached, with no
    // redirects; others fail as offline. A testing aid.
    void set_loopback_only(bool on) { loopback_only_ = on; }
    bool loopback_only() const { return loopback_only_; }

    int get(const std::string& url);
    int get_file(const std::string& url, const std::string& path);
    int post(const std::string& url, const std::string& body, const std::map<std::string, std::string>& headers = {});
    int request(HttpRequest req);

    // Drives the transfers and appends what happened since the last poll:
    // at most one progress event per file request, then the final events.
    void poll(std::vector<HttpEvent>& out);
    std::size_t active() const;

private:
    struct Transfer;
    void fail_later(int id, std::string why);
    void finish(Transfer& t, int curl_code, std::vector<HttpEvent>& out);

    void* multi_ = nullptr;
    bool online_ = true;
    bool loopback_only_ = false;
    int next_id_ = 1;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<HttpEvent> failed_;
};

// http:// or https:// with a host and no blanks or control characters.
bool url_is_web(const std::string& url);
// The address's host is 127.0.0.1 or [::1].
bool url_is_loopback(const std::string& url);

} // namespace hvx
