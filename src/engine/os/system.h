#pragma once
// Operating-system services: the platform, the device, the language, the
// clipboard, the browser and the network.
#include "engine/data/paths.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace hvx {

enum class Platform { Linux, Windows, MacOS, Android, IOS };

Platform platform_type();
bool platform_is_desktop();

struct DeviceInfo {
    std::string udid;   // unique per install, see device_id
    std::string os;     // kernel name and release
    std::string model;  // machine type
};

// A random id made once per install and kept in the data folder (no
// hardware id is read). A damaged file is kept aside and a new id made.
// With no data folder the id holds for this run only.
std::string device_id(const DataFolders& folders);
// A "device_id" file larger than this is damaged.
inline constexpr std::size_t kMaxDeviceIdFile = 4096;
// The device's description around an id from device_id.
DeviceInfo device_info(std::string udid);

// Two-letter language code from LC_ALL, LC_MESSAGES or LANG; "en" when
// they name none ("C", "POSIX", unset).
std::string system_language();
std::string language_from_locale(std::string_view locale);

// The system clipboard through SDL when its video part runs; otherwise a
// clipboard of this process, so copy and paste still work headless.
class Clipboard {
public:
    std::string get() const;
    void set(std::string_view text);
    bool has_text() const { return !get().empty(); }

private:
    std::string local_;
};

// What a checking child may use: CPU seconds and address space (0: no limit).
struct ChildLimits {
    int cpu_seconds = 0;
    std::size_t memory_bytes = 0;
};

// A child talking over its standard input and output, one line each way.
class PipedChild {
public:
    // `socket` is this end of the pair that is the child's input and output.
    PipedChild(pid_t pid, int socket) : pid_(pid), in_(socket) {}
    ~PipedChild();
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;
    bool send_line(const std::string& line);
    // The next line it writes; nothing when it ends or `timeout_ms` passes.
    std::optional<std::string> read_line(int timeout_ms);
    // Ends it (killed when still running) and returns its wait status.
    int finish();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
    int in_;
    std::string buffer_;
    bool done_ = false;
    int status_ = 0;
};

// Starts helper programs without a shell and reaps them.
class Launcher {
public:
    ~Launcher();
    // Opens an http or https address in the browser (xdg-open); other
    // schemes are refused.
    bool open_url(const std::string& url);
    // Runs program with its arguments; false when it could not start.
    bool spawn(const std::vector<std::string>& argv);
    // Runs program under the limits with its standard input and output as
    // pipes; nullptr when it could not start.
    std::unique_ptr<PipedChild> spawn_piped(const std::vector<std::string>& argv, const ChildLimits& limits);
    // Collects programs that ended (called once per frame).
    void reap();
    std::size_t running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

// True when an interface other than loopback is up with an address.
bool network_available();

} // namespace hvx
