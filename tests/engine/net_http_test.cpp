/*
 * Runs an asynchronous HTTP client against a test server. A request only returns an id; its
 * results come later as events that poll appends to a list, and Pump repeats that polling until
 * the wanted id has a final event. The cases cover echoed requests, error statuses, downloads to
 * disk, time-outs and addresses refused before connecting. Tests with a server declare it before
 * the client, so the client is destroyed first.
 */
#include "data_temp_dir.h"
#include "engine/data/files.h"
#include "engine/log.h"
#include "engine/net/http.h"
#include "support/test_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace hvx;
using namespace hvx::testing;

namespace {
// Far above the 1000-byte cap used below, and large enough that a download is expected to report
// progress before it ends. It is no multiple of 26, so the pattern stops mid-alphabet: 300000 % 26
// is 12 and the last byte is 'l'.
constexpr std::size_t kFileSize = 300000;

std::string file_payload() {
    std::string s(kFileSize, '\0');
    // Byte 27 is 'b' again, so a chunk lost or written at the wrong offset shows up in the
    // comparison unless the shift is a multiple of 26.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// The transport's routes, with the file answer it downloads.
class TestServer : public hvx::test::TestServer {
public:
    // Serves the same text the download test compares with, so the two cannot drift apart.
    TestServer() { answer("/file", file_payload()); }
};

// Polls the client, keeping every event, until the request with this id has
// its final event; the deadline is generous and only guards against a hang.
class Pump {
public:
    // Keeps a reference, so the client has to outlive the pump; the tests declare it first.
    explicit Pump(HttpClient& http) : http_(http) {}
    // Rescans everything seen so far before it polls. Events of other ids stay in the list, so
    // while the caller waits for one request the answer to another may arrive, and a later call
    // finds it without polling again.
    std::vector<HttpEvent> until_done(int id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            std::vector<HttpEvent> mine;
            for (const auto& e : seen_)
                if (e.id == id) mine.push_back(e);
            // Whatever is not Progress counts as final, and only the newest event of the id is
            // looked at.
            if (!mine.empty() && mine.back().state != HttpState::Progress) return mine;
            if (std::chrono::steady_clock::now() > deadline) {
                // Records a failure without stopping the test, so the caller may get an empty list
                // or one that ends in Progress.
                ADD_FAILURE() << "request " << id << " never finished";
                return mine;
            }
            // Adds to the list and does not replace it; the scan above depends on that.
            http_.poll(seen_);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    HttpEvent final_event(int id) {
        auto evs = until_done(id);
        // The list is empty if the deadline passed without an event, and back() must not be called
        // then.
        return evs.empty() ? HttpEvent{} : evs.back();
    }

private:
    HttpClient& http_;
    std::vector<HttpEvent> seen_;
};

} // namespace

// All three requests are started before the first poll, so their answers may come in any order and
// only the ids tell them apart.
TEST(NetHttp, GetTextPostWithHeadersAndMethods) {
    TestServer server;
    HttpClient http;
    Pump pump(http);
    const int a = http.get(server.url("/text"));
    const int b = http.post(server.url("/echo"), "{\"embeds\":[]}", {{"Content-Type", "application/json"},
                                                                    {"X-Token", "abc"}});
    HttpRequest put;
    put.method = "PUT";
    put.url = server.url("/echo");
    put.headers = {{"X-One", "1"}, {"X-Two", "two words"}};
    put.body = "body";
    const int c = http.request(put);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);

    const HttpEvent ea = pump.final_event(a);
    EXPECT_TRUE(ea.ok());
    EXPECT_EQ(ea.status, 200);
    EXPECT_EQ(ea.body, "hello from the server");
    const HttpEvent eb = pump.final_event(b);
    EXPECT_TRUE(eb.ok());
    // The expected echo is the method, the x- headers with lower-case names, an empty line and the
    // body. Content-Type was sent too but is not part of it.
    EXPECT_EQ(eb.body, "POST\nx-token: abc\n\n{\"embeds\":[]}");
    const HttpEvent ec = pump.final_event(c);
    EXPECT_EQ(ec.body, "PUT\nx-one: 1\nx-two: two words\n\nbody");
    // Once the final events are out, no request may still count as active.
    EXPECT_EQ(http.active(), 0u);
}

TEST(NetHttp, NotFoundIsAnAnswerWithItsStatus) {
    TestServer server;
    HttpClient http;
    Pump pump(http);
    const HttpEvent e = pump.final_event(http.get(server.url("/missing")));
    // For a plain request a 404 is a finished exchange: the state is Done and only ok() is false.
    // The same status fails a download to a file, as a test below shows.
    EXPECT_EQ(e.state, HttpState::Done);
    EXPECT_EQ(e.status, 404);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.body, "not here");
}

TEST(NetHttp, DownloadReportsProgressAndWritesTheFileWhole) {
    TestServer server;
    TempDir t;
    HttpClient http;
    Pump pump(http);
    // The test does not make the _download folder itself, so the download has to cope with a
    // missing parent folder.
    const std::string path = t / "data/_download/123.zip";
    const int id = http.get_file(server.url("/file"), path);
    const auto evs = pump.until_done(id);
    // Stops here if events are missing, because the code below takes evs.back().
    ASSERT_GE(evs.size(), 2u) << "at least one progress report, then the end";
    std::int64_t last = 0;
    // Leaves out the last event, which is the end and not progress. Writing i + 1 < size avoids
    // size - 1, which would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < evs.size(); ++i) {
        EXPECT_EQ(evs[i].state, HttpState::Progress);
        // Strictly greater, starting from 0: a report without new bytes would fail.
        EXPECT_GT(evs[i].received, last);
        EXPECT_EQ(evs[i].total, static_cast<std::int64_t>(kFileSize));
        last = evs[i].received;
    }
    const HttpEvent& done = evs.back();
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.file, path);
    EXPECT_EQ(slurp(path), file_payload());
    EXPECT_EQ(dir_list(t / "data/_download"), std::vector<std::string>{"123.zip"}) << "no partial file left";
}

TEST(NetHttp, FailedDownloadsLeaveNoFileUnderTheFinalName) {
    TestServer server;
    TempDir t;
    HttpClient http;
    Pump pump(http);
    QuietLog q;
    // An older file already sits at the target, so a failed download that touched it would be
    // noticed.
    spit(t / "old.zip", "old archive");
    // The error page must not be stored as the archive. The request fails, yet the status is still
    // reported.
    const HttpEvent missing = pump.final_event(http.get_file(server.url("/missing"), t / "old.zip"));
    EXPECT_EQ(missing.state, HttpState::Failed);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(slurp(t / "old.zip"), "old archive");

    HttpRequest capped;
    capped.url = server.url("/file");
    capped.file = t / "capped.zip";
    // The file answer has 300000 bytes, so the limit is passed early and the request must fail and
    // leave nothing behind.
    capped.max_bytes = 1000;
    const HttpEvent too_big = pump.final_event(http.request(capped));
    EXPECT_EQ(too_big.state, HttpState::Failed);
    EXPECT_EQ(too_big.error, "answer too large");
    EXPECT_EQ(dir_list(t.path()), std::vector<std::string>{"old.zip"});

    // The server promises more than it sends, then hangs up.
    const HttpEvent cut = pump.final_event(http.get_file(server.url("/short"), t / "old.zip"));
    EXPECT_EQ(cut.state, HttpState::Failed);
    EXPECT_EQ(slurp(t / "old.zip"), "old archive");
    EXPECT_EQ(dir_list(t.path()), std::vector<std::string>{"old.zip"}) << "no partial file left";
}

TEST(NetHttp, TimeOutFailsTheRequest) {
    TestServer server;
    HttpClient http;
    Pump pump(http);
    HttpRequest r;
    r.url = server.url("/hang");
    // Much shorter than the 20 seconds of Pump, so it is the request's own limit that ends the
    // wait.
    r.timeout_ms = 200;
    QuietLog q;
    const HttpEvent e = pump.final_event(http.request(r));
    EXPECT_EQ(e.state, HttpState::Failed);
    // The wording of the error is left open; it only has to say something.
    EXPECT_FALSE(e.error.empty());
}

TEST(NetHttp, OfflineAndMalformedRequestsFailWithoutTheNetwork) {
    TestServer server;
    HttpClient http;
    Pump pump(http);
    QuietLog q;
    http.set_online(false);
    // An id is handed out even while offline. The failure arrives as an event, so callers need
    // just one path for errors.
    const int off = http.get(server.url("/text"));
    std::vector<HttpEvent> evs;
    // Polled once by hand, since Pump would hide a failure that takes several rounds.
    http.poll(evs);
    ASSERT_EQ(evs.size(), 1u) << "fails at the next poll";
    EXPECT_EQ(evs[0].id, off);
    EXPECT_EQ(evs[0].state, HttpState::Failed);
    EXPECT_EQ(evs[0].error, "offline");

    http.set_online(true);
    const int bad_scheme = http.get("file:///etc/passwd");
    // The line break inside the value would start a second header line if it were sent as it
    // stands.
    const int bad_header = http.post(server.url("/echo"), "", {{"X-Bad", "a\r\nInjected: 1"}});
    // A space in the method would split the request line in the wrong place.
    const int bad_method = http.request({"GE T", server.url("/echo"), {}, "", "", 0, 0});
    // poll appends, so the offline event has to go before the new ones are counted.
    evs.clear();
    http.poll(evs);
    ASSERT_EQ(evs.size(), 3u);
    for (const auto& e : evs) EXPECT_EQ(e.state, HttpState::Failed);
    // The failures are reported in the order the requests were made.
    EXPECT_EQ(evs[0].id, bad_scheme);
    EXPECT_EQ(evs[1].id, bad_header);
    EXPECT_EQ(evs[2].id, bad_method);
    EXPECT_EQ(server.requests(), 0) << "nothing reached the server";
}

TEST(NetHttp, WebAddressCheck) {
    // The scheme is compared without regard to case.
    for (const char* ok : {"http://a.b/c", "https://example.org/x?y=1", "HTTPS://HOST"}) EXPECT_TRUE(url_is_web(ok)) << ok;
    // Besides other schemes this covers an empty host, a space, a line break and a leading dash.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:///x", "ftp://a",
                            "https://a b", "https://a\n", "-https://a", "mailto:x@y"})
        EXPECT_FALSE(url_is_web(bad)) << bad;
}

TEST(NetHttp, LoopbackOnlyReachesThisMachineAndNothingElse) {
    TestServer server;
    HttpClient http;
    // Set before the first request, so every request of this test falls under it.
    http.set_loopback_only(true);
    Pump pump(http);
    QuietLog q;
    EXPECT_TRUE(pump.final_event(http.get(server.url("/text"))).ok());
    // Names, other hosts and a loopback address used as a user name all fail
    // before any connection is tried.
    const std::string port = std::to_string(server.port());
    // The first address carries the server's real port, so it could raise the request count below
    // if it were let through. In the third, the host is what follows the @, here 192.0.2.1.
    const std::string refused[] = {"http://localhost:" + port + "/text", "http://192.0.2.1/text",
                                   "http://127.0.0.1@192.0.2.1/text", "https://example.invalid/"};
    for (const std::string& url : refused) {
        const HttpEvent e = pump.final_event(http.get(url));
        EXPECT_EQ(e.state, HttpState::Failed) << url;
        EXPECT_EQ(e.error, "offline (loopback only)") << url;
    }
    // One request, from the allowed address at the top; the refused ones added none.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(url_is_loopback("http://[::1]:80/x"));
    EXPECT_FALSE(url_is_loopback("http://127.0.0.2/"));
}
