#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: one connection at a time,
// each answered and closed. Routes are set per path; what was asked and
// posted is kept for the test to read. Only loopback is ever bound.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hvx::test {

struct TestRoute {
    enum class Kind {
        answer,    // status and body, with their length
        hang,      // read, then never answered (held open until the server goes)
        cut_short, // a head promising more than the body sent, then closed
        huge,      // `size` bytes of 'x', streamed
        echo,      // the method, the X- headers and the body sent back
        no_length, // status and body with no length in the head, then closed
    };
    Kind kind = Kind::answer;
    int status = 200;
    std::string body;
    std::size_t size = 0;
    std::string content_type;
    // A pause before the answer, for tests of timeouts.
    std::chrono::milliseconds delay{0};
};

// A route of a kind; the answer's status and body, or the size of a huge one.
inline TestRoute make_route(TestRoute::Kind kind, int status = 200, std::string body = {}, std::size_t size = 0) {
    TestRoute r;
    r.kind = kind;
    r.status = status;
    r.body = std::move(body);
    r.size = size;
    return r;
}
inline TestRoute json_route(std::string body, int status = 200) {
    return make_route(TestRoute::Kind::answer, status, std::move(body));
}

// One request as the server read it.
struct TestRequest {
    std::string method, path, body;
    std::map<std::string, std::string> headers; // names in lower case
};

class TestServer {
public:
    TestServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        // The routes the transport's own tests use.
        route("/text", {TestRoute::Kind::answer, 200, "hello from the server"});
        route("/echo", {TestRoute::Kind::echo});
        route("/short", {TestRoute::Kind::cut_short, 200, "only a little", 5000});
        route("/hang", {TestRoute::Kind::hang});
        thread_ = std::thread([this] { run(); });
    }
    ~TestServer() {
        stop_ = true;
        thread_.join();
        for (int h : held_) ::close(h);
        ::close(fd_);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    // Paths not routed answer 404 "not here".
    void route(const std::string& path, TestRoute r) {
        std::lock_guard lock(mu_);
        routes_[path] = std::move(r);
    }
    void answer(const std::string& path, std::string body, int status = 200) {
        route(path, {TestRoute::Kind::answer, status, std::move(body)});
    }

    // Connections accepted, and requests read whole.
    int connections() const { return connections_; }
    int requests() const { return requests_; }
    std::vector<TestRequest> requests_to(const std::string& path) const {
        std::lock_guard lock(mu_);
        std::vector<TestRequest> out;
        for (const auto& r : seen_)
            if (r.path == path) out.push_back(r);
        return out;
    }
    std::vector<TestRequest> all_requests() const {
        std::lock_guard lock(mu_);
        return seen_;
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connections_;
            timeval tv{5, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            if (handle(c)) ::close(c);
        }
    }

    static void send_all(int c, const std::string& s) {
        std::size_t done = 0;
        while (done < s.size()) {
            const ssize_t n = ::send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    static std::string head_of(int status, std::size_t length, const std::string& type) {
        std::string h = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Not OK") +
                        "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n";
        if (!type.empty()) h += "Content-Type: " + type + "\r\n";
        return h + "\r\n";
    }

    // Returns false when the connection is to be held open.
    bool handle(int c) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return true;
            req.append(buf, static_cast<std::size_t>(n));
        }
        TestRequest got;
        const std::size_t head_end = req.find("\r\n\r\n");
        const std::string head = req.substr(0, head_end);
        got.body = req.substr(head_end + 4);
        std::size_t length = 0;
        std::string echoed; // the X- headers in the order sent
        for (std::size_t at = head.find("\r\n"); at != std::string::npos && at + 2 <= head.size();) {
            const std::size_t start = at + 2;
            std::size_t end = head.find("\r\n", start);
            const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
            at = end;
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(value.begin());
            got.headers[name] = value;
            if (name == "content-length") length = std::stoul(value);
            if (name.rfind("x-", 0) == 0) echoed += name + line.substr(colon) + "\n";
        }
        while (got.body.size() < length) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.body.append(buf, static_cast<std::size_t>(n));
        }
        got.method = head.substr(0, head.find(' '));
        const std::size_t p0 = head.find(' ') + 1;
        got.path = head.substr(p0, head.find(' ', p0) - p0);
        // The query is not part of the route.
        const std::string path = got.path.substr(0, got.path.find('?'));
        TestRoute r{TestRoute::Kind::answer, 404, "not here"};
        {
            std::lock_guard lock(mu_);
            seen_.push_back(got);
            // A route with its query is asked first, then the path alone.
            if (auto full = routes_.find(got.path); full != routes_.end()) r = full->second;
            else if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        }
        ++requests_;
        if (r.delay.count() > 0) std::this_thread::sleep_for(r.delay);
        switch (r.kind) {
        case TestRoute::Kind::hang: held_.push_back(c); return false;
        case TestRoute::Kind::cut_short:
            send_all(c, head_of(r.status, r.size, r.content_type) + r.body);
            break;
        case TestRoute::Kind::huge: {
            send_all(c, head_of(r.status, r.size, r.content_type));
            const std::string chunk(64 * 1024, 'x');
            for (std::size_t sent = 0; sent < r.size && !stop_; sent += chunk.size())
                send_all(c, chunk.substr(0, std::min(chunk.size(), r.size - sent)));
            break;
        }
        case TestRoute::Kind::echo: {
            const std::string body = got.method + "\n" + echoed + "\n" + got.body;
            send_all(c, head_of(r.status, body.size(), r.content_type) + body);
            break;
        }
        case TestRoute::Kind::answer: send_all(c, head_of(r.status, r.body.size(), r.content_type) + r.body); break;
        case TestRoute::Kind::no_length:
            send_all(c, "HTTP/1.1 " + std::to_string(r.status) + " OK\r\nConnection: close\r\n\r\n" + r.body);
            break;
        }
        return true;
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0}, requests_{0};
    std::thread thread_;
    std::vector<int> held_;
    mutable std::mutex mu_;
    std::map<std::string, TestRoute> routes_;
    std::vector<TestRequest> seen_;
};

} // namespace hvx::test
