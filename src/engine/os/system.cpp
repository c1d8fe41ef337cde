/*
 * Answers questions about the machine and runs helper processes. The platform, language and
 * network queries keep no state, while the device id lives in a file so that later runs get the
 * same one. Launcher lists the programs spawn starts until reap collects them; a child from
 * spawn_piped is not on that list and belongs to its PipedChild, whose finish ends it. After
 * finish, send_line and read_line do nothing more.
 */
#include "engine/os/system.h"

#include "engine/data/files.h"
#include "engine/log.h"
#include "engine/net/http.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>
#include <csignal>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace hvx {

Platform platform_type() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__APPLE__)
    return Platform::MacOS;
#else
    return Platform::Linux;
#endif
}

bool platform_is_desktop() {
    const Platform p = platform_type();
    return p != Platform::Android && p != Platform::IOS;
}

namespace {
bool id_is_valid(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Sixteen random bytes become the 32 lowercase digits id_is_valid expects, high half first: 0xA7
// gives "a7". getrandom may deliver fewer bytes than asked, hence the loop.
std::string random_id() {
    unsigned char bytes[16] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        s += hex[b >> 4];
        s += hex[b & 15];
    }
    return s;
}
} // namespace

std::string device_id(const DataFolders& folders) {
    if (folders.root.empty()) return random_id(); // no folder to keep it in
    const std::string path = folders.file("device_id");
    if (file_exists(path)) {
        // One too large to read is damaged too: kept, not overwritten.
        std::string s = file_read_text(path, kMaxDeviceIdFile).value_or("");
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
        if (id_is_valid(s)) return s;
        log_error(path + " is damaged: kept aside as device_id.bad, a new id is made");
        // When the move fails, returning here leaves the damaged file untouched; the write below
        // would replace it.
        if (!file_move(path, path + ".bad")) {
            log_error("the damaged device id could not be kept aside: the new id holds for this run only");
            return random_id();
        }
    }
    const std::string id = random_id();
    if (!folders.ensure() || !file_write_text(path, id + "\n"))
        log_error("the device id could not be stored: it holds for this run only");
    return id;
}

DeviceInfo device_info(std::string udid) {
    DeviceInfo info;
    info.udid = std::move(udid);
    utsname u{};
    if (uname(&u) == 0) {
        info.os = std::string(u.sysname) + " " + u.release;
        info.model = u.machine;
    }
    return info;
}

// Takes the leading letters in lower case and stops at the first other character: "pt_BR.UTF-8"
// gives "pt". Anything but two or three letters falls back to "en", which covers "C", "POSIX" and
// an empty string.
std::string language_from_locale(std::string_view loc) {
    std::string code;
    for (char c : loc) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
}

std::string system_language() {
    // The first variable that is set and not empty decides, even if it only yields the fallback:
    // LC_ALL=C gives "en" whatever LANG says.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return language_from_locale(v);
    return "en";
}

std::string Clipboard::get() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
    return local_;
}

void Clipboard::set(std::string_view text) {
    // Kept even when SDL takes the text, so get can still return it once video is down; it also
    // gives SDL the terminated string a string_view may lack.
    local_ = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(local_.c_str()) != 0)
        log_warn(std::string("clipboard: ") + SDL_GetError());
}

// reap does not wait, so programs still running outlive the launcher.
Launcher::~Launcher() { reap(); }

bool Launcher::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        log_error("cannot start " + argv[0]);
        return false;
    }
    children_.push_back(pid);
    return true;
}

std::unique_ptr<PipedChild> Launcher::spawn_piped(const std::vector<std::string>& argv, const ChildLimits& limits) {
    if (argv.empty()) return nullptr;
    // One socket pair for both directions: a send to a child that died
    // fails without a signal.
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return nullptr;
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The socket ends are close-on-exec, but the copies dup2 makes at 0 and 1 are not, so the
    // program keeps those. execv does not search PATH, so argv[0] must be a path. If it fails, the
    // child exits with 127, which shows up only in the status from finish.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child: only async-signal-safe calls until exec.
        ::dup2(sv[1], 0);
        ::dup2(sv[1], 1);
        if (limits.cpu_seconds > 0) {
            const rlimit cpu{static_cast<rlim_t>(limits.cpu_seconds), static_cast<rlim_t>(limits.cpu_seconds)};
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        if (limits.memory_bytes > 0) {
            const rlimit mem{static_cast<rlim_t>(limits.memory_bytes), static_cast<rlim_t>(limits.memory_bytes)};
            ::setrlimit(RLIMIT_AS, &mem);
        }
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(sv[1]);
    // With the child's end closed in this process, read_line can see end of file once the child is
    // gone.
    if (pid < 0) {
        ::close(sv[0]);
        log_error("cannot start " + argv[0]);
        return nullptr;
    }
    return std::make_unique<PipedChild>(pid, sv[0]);
}

PipedChild::~PipedChild() { finish(); }

bool PipedChild::send_line(const std::string& line) {
    if (done_ || in_ < 0) return false;
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(in_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Serves a line already buffered before looking at the clock, so a timeout of 0 can still return
// one. Each wait uses only what is left until the fixed end, so a child sending fragments cannot
// stretch it.
std::optional<std::string> PipedChild::read_line(int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done_ && in_ >= 0) {
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{in_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        char chunk[256];
        const ssize_t n = ::read(in_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        // Bounds a child that never ends its line: the last append starts from at most 4095 bytes,
        // so the buffer stays at or below 4351 and later chunks are dropped.
        if (buffer_.size() < 4096) buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

// done_ is set first, so a second call, such as the destructor's, returns the stored status. The
// child sees end of input, gets about 50 x 2 ms = 100 ms to exit, and is then killed; the blocking
// waitpid collects it.
int PipedChild::finish() {
    if (done_) return status_;
    done_ = true;
    if (in_ >= 0) ::shutdown(in_, SHUT_WR);
    // Given a moment to end by itself once its input is closed.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            if (in_ >= 0) ::close(in_);
            in_ = -1;
            return status_;
        }
        ::usleep(2000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    if (in_ >= 0) ::close(in_);
    in_ = -1;
    return status_;
}

bool Launcher::open_url(const std::string& url) {
    if (!url_is_web(url)) {
        log_error("refused to open an address that is not http or https");
        return false;
    }
    return spawn({"xdg-open", url});
}

void Launcher::reap() {
    // A result of 0 means still running and stays listed. A negative one, as when the pid is no
    // longer our child, would repeat at every call, so it is dropped too.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

bool network_available() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // ifa_addr may be null, so it is tested before the family is read below.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

} // namespace hvx
