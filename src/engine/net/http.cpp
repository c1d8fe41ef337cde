/*
 * Runs web requests in the background of a polling loop. A request is checked, given a Transfer
 * that owns its resources, and added to one shared curl multi handle; each poll moves the
 * transfers on, reports file progress and turns finished ones into final events. Refused requests
 * wait in a list until the next poll, so callers handle refusals and network failures in the same
 * way. The client's state has no lock, so calls on one client must not overlap.
 */
#include "engine/net/http.h"

#include "engine/data/files.h"
#include "engine/log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace hvx {

bool url_is_web(const std::string& url) {
    auto starts = [&](const char* p) { return url.size() > std::strlen(p) && strncasecmp(url.c_str(), p, std::strlen(p)) == 0; };
    std::size_t host;
    if (starts("https://")) host = 8;
    else if (starts("http://")) host = 7;
    else return false;
    if (host >= url.size() || url[host] == '/' || url[host] == ':' || url[host] == '?' || url[host] == '#') return false;
    // Read as unsigned, so bytes above 0x7f do not turn negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool url_is_loopback(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    char* host = nullptr;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host &&
              (std::strcmp(host, "127.0.0.1") == 0 || std::strcmp(host, "[::1]") == 0);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

namespace {
// The library's global set-up belongs to the process, not to one client, so it runs once however
// many clients there are.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_token(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c))) return false;
    return true;
}

// A line break would end the header early and a zero byte would cut the C string given to curl. An
// empty value passes.
bool header_value_ok(const std::string& s) {
    for (unsigned char c : s)
        if (c == '\r' || c == '\n' || c == 0) return false;
    return true;
}
} // namespace

// Everything one request owns. Curl keeps raw pointers to this object, its error buffer and its
// request body, so it must not move in memory; that is why the client holds it through a
// unique_ptr. Returning early from request() frees whatever was set up so far.
struct HttpClient::Transfer {
    int id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest req;
    std::string body;
    std::string tmp_path;
    // Open for a file request until finish() closes it; -1 makes on_data collect the answer in
    // body.
    int fd = -1;
    std::int64_t received = 0;
    // The byte count in the last progress event, so poll() can tell whether anything new came.
    std::int64_t reported = -1;
    std::size_t cap = 0;
    bool over_cap = false;
    bool write_failed = false;
    char errbuf[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (fd >= 0) ::close(fd);
        // finish() clears the path once the file has its final name, so this removes only
        // downloads that did not complete.
        if (!tmp_path.empty()) ::unlink(tmp_path.c_str());
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    // Curl's write callback. Returning less than len makes curl abort the transfer with a general
    // write error; the two flags tell finish() the real reason.
    static std::size_t on_data(char* p, std::size_t size, std::size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t len = size * n;
        // Checked before anything is stored: with a cap of 100 and 90 bytes received, a block of
        // 10 passes and a block of 11 aborts.
        if (static_cast<std::size_t>(t->received) + len > t->cap) {
            t->over_cap = true;
            return 0;
        }
        if (t->fd >= 0) {
            std::size_t done = 0;
            while (done < len) {
                // One write may take only part of the block, so the loop goes on from where it
                // stopped.
                const ssize_t w = ::write(t->fd, p + done, len - done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    t->write_failed = true;
                    return 0;
                }
                done += static_cast<std::size_t>(w);
            }
        } else {
            t->body.append(p, len);
        }
        t->received += static_cast<std::int64_t>(len);
        return len;
    }
};

// The network library opens with the first request, not with the program.
HttpClient::HttpClient() = default;

// Curl wants the easy handles taken off the multi handle first, then freed, and the multi handle
// freed last. Without a multi handle there are no transfers, so the loop does not use a null one.
HttpClient::~HttpClient() {
    for (auto& t : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::fail_later(int id, std::string why) {
    HttpEvent e;
    e.id = id;
    e.state = HttpState::Failed;
    e.error = std::move(why);
    failed_.push_back(std::move(e));
}

int HttpClient::get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return request(std::move(r));
}

int HttpClient::get_file(const std::string& url, const std::string& path) {
    HttpRequest r;
    r.url = url;
    r.file = path;
    return request(std::move(r));
}

int HttpClient::post(const std::string& url, const std::string& body, const std::map<std::string, std::string>& headers) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.headers = headers;
    return request(std::move(r));
}

// The id is taken before any check, so a refused request also has one for its Failed event.
int HttpClient::request(HttpRequest req) {
    const int id = next_id_++;
    // Comes first so that an offline request does not touch curl; the loopback check below already
    // calls into it.
    if (!online_) {
        fail_later(id, "offline");
        return id;
    }
    // Addresses and headers may come from settings or remote data: anything
    // that could smuggle another protocol or an extra header line is refused.
    if (!url_is_web(req.url)) {
        log_error("http: refused address (http and https only)");
        fail_later(id, "bad address");
        return id;
    }
    if (loopback_only_ && !url_is_loopback(req.url)) {
        fail_later(id, "offline (loopback only)");
        return id;
    }
    if (!is_token(req.method)) {
        fail_later(id, "bad method");
        return id;
    }
    for (const auto& [k, v] : req.headers)
        if (!is_token(k) || !header_value_ok(v)) {
            log_error("http: refused a malformed header");
            fail_later(id, "bad header");
            return id;
        }

    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->req = std::move(req);
    const bool to_file = !t->req.file.empty();
    // The request's own cap wins; otherwise a file may have 512 MiB and a text answer 16 MiB.
    t->cap = t->req.max_bytes ? t->req.max_bytes : to_file ? kMaxFile : kMaxText;
    if (to_file) {
        const auto parent = std::filesystem::path(t->req.file).parent_path().string();
        if (!parent.empty() && !dir_create(parent)) {
            fail_later(id, "cannot create the download folder");
            return id;
        }
        // The temporary file lies beside its target, so the rename in finish() stays on one file
        // system and replaces the target in one step. mkostemp writes the real name over the X's.
        std::string tmpl = t->req.file + ".part-XXXXXX";
        t->fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (t->fd < 0) {
            log_error("http: cannot create " + tmpl + ": " + std::strerror(errno));
            fail_later(id, "cannot write the file");
            return id;
        }
        ::fchmod(t->fd, 0644);
        // Set only once the file exists, so the destructor has nothing to unlink after a failed
        // creation.
        t->tmp_path = tmpl;
    }

    if (!multi_) {
        global_init();
        multi_ = curl_multi_init();
    }
    CURL* e = multi_ ? curl_easy_init() : nullptr;
    if (!e) {
        fail_later(id, "cannot start the request");
        return id;
    }
    t->easy = e;
    const long timeout = t->req.timeout_ms > 0 ? t->req.timeout_ms : to_file ? kFileTimeoutMs : kTextTimeoutMs;
    curl_easy_setopt(e, CURLOPT_URL, t->req.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // The address check above saw only the first address; this holds redirects to the same two
    // protocols.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect could lead off this machine unchecked, so in loopback mode a 3xx is simply the
    // answer.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, loopback_only_ ? 0L : 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
    // Connecting gets no more time than the whole request: a timeout of 5000 gives 5000, one of
    // 30000 gives 10000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, kConnectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Halvorax");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // A GET never carries a body (curl would turn it into a POST); a HEAD
    // expects no answer body.
    if (t->req.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (t->req.method != "GET") {
        // Setting the post fields already makes curl send a POST; for other methods, such as PUT,
        // only the word is replaced.
        if (t->req.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t->req.method.c_str());
        // The explicit size lets the body hold zero bytes. Curl does not copy the body, so it has
        // to stay unchanged in t->req until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->req.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->req.body.c_str());
    }
    for (const auto& [k, v] : t->req.headers) t->headers = curl_slist_append(t->headers, (k + ": " + v).c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        fail_later(id, "cannot start the request");
        return id;
    }
    transfers_.push_back(std::move(t));
    return id;
}

// Builds the final event. The easy handle must still exist, because length and status are read
// from it.
void HttpClient::finish(Transfer& t, int code, std::vector<HttpEvent>& out) {
    HttpEvent ev;
    ev.id = t.id;
    ev.received = t.received;
    curl_off_t len = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    ev.total = len;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &ev.status);
    if (code != CURLE_OK) {
        ev.state = HttpState::Failed;
        // Our own reasons go first, since curl would report both as a write error.
        ev.error = t.over_cap ? "answer too large" : t.write_failed ? "cannot write the file"
                   : t.errbuf[0] ? t.errbuf : curl_easy_strerror(static_cast<CURLcode>(code));
    } else if (t.fd >= 0) {
        // A file request fails on any status outside 2xx, while a text request with a 404 is Done
        // and leaves the status to the caller.
        const bool good_status = ev.status >= 200 && ev.status < 300;
        // Data is synced before the rename, so the final name does not come to stand for contents
        // that never reached the disk.
        const bool synced = ::fsync(t.fd) == 0;
        const bool closed = ::close(t.fd) == 0;
        t.fd = -1;
        if (!good_status) {
            ev.state = HttpState::Failed;
            ev.error = "HTTP status " + std::to_string(ev.status);
        } else if (!synced || !closed || ::rename(t.tmp_path.c_str(), t.req.file.c_str()) != 0) {
            ev.state = HttpState::Failed;
            ev.error = "cannot write the file";
        } else {
            t.tmp_path.clear(); // it is the file now
            ev.state = HttpState::Done;
            ev.file = t.req.file;
        }
    } else {
        ev.state = HttpState::Done;
        ev.body = std::move(t.body);
    }
    // curl's own message may name the host; addresses (webhooks) stay out of the log.
    if (ev.state == HttpState::Failed) {
        const std::string why = code == CURLE_OK || t.over_cap || t.write_failed
                                    ? ev.error
                                    : curl_easy_strerror(static_cast<CURLcode>(code));
        log_error("http: request " + std::to_string(t.id) + " failed: " + why);
    }
    out.push_back(std::move(ev));
}

// Appends to out without clearing it. Queued refusals are handed over first, even when no transfer
// is running.
void HttpClient::poll(std::vector<HttpEvent>& out) {
    for (auto& e : failed_) out.push_back(std::move(e));
    failed_.clear();
    if (transfers_.empty()) return;
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);

    for (auto& t : transfers_) {
        // Only file requests report progress, and only when the count has changed, so a stalled
        // download stays quiet.
        if (t->fd < 0 || t->received == 0 || t->received == t->reported) continue;
        t->reported = t->received;
        HttpEvent ev;
        ev.id = t->id;
        ev.state = HttpState::Progress;
        ev.received = t->received;
        curl_off_t len = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        ev.total = len;
        out.push_back(std::move(ev));
    }

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied now because removing the handle below makes msg invalid.
        const int code = msg->data.result;
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if ((*it)->easy != easy) continue;
            curl_multi_remove_handle(m, easy);
            finish(**it, code, out);
            // Frees the transfer after its event is built; the iterator is then invalid, hence the
            // break.
            transfers_.erase(it);
            break;
        }
    }
}

// Refusals still waiting for the next poll are not counted, so zero does not mean that every event
// has been delivered.
std::size_t HttpClient::active() const { return transfers_.size(); }

} // namespace hvx
