/*
 * Decides whether an Ogg file decodes by having a child process try it, so a crash or stall in the
 * decoder ends the child and not the game. A request first looks for a stored verdict on the same
 * file contents, and only then sends the path down a pipe and waits for one line back. The loop at
 * the end of the file is the child's side of that exchange. Verdicts are loaded at construction
 * and written back at destruction.
 */
#include "modding/ogg_check.h"

#include "core/game.h"
#include "engine/audio/ogg_decode.h"
#include "engine/audio/vorbis_setup.h"
#include "engine/data/files.h"
#include "engine/data/json_file.h"
#include "engine/log.h"
#include "engine/os/system.h"

#include <cstdio>
#include <iostream>
#include <sys/stat.h>

namespace hvx {

OggCheckSetup& ogg_check_setup(World& world) { return game(world).part<OggCheckSetup>(); }

namespace {

constexpr const char* kVerdictFile = "oggchecks.json";
constexpr int kFileSeconds = 10;                        // wall time for one file
constexpr std::size_t kChildMemory = std::size_t(1) << 30; // address space of the child
constexpr std::size_t kMaxVerdicts = 4096;

// The unsigned char matters: a signed one would extend bytes above 127 into the high bits and
// change the hash. The result is 16 hex digits, padded with zeros.
std::string hash_text(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Decodes the whole file and seeks in it as the music player does.
bool decodes_in_full(const std::string& path) {
    std::string error;
    const auto bytes = read_ogg_file(path, error);
    if (!bytes) return false;
    // A failure here does not return early, so the stream reads below still run.
    bool ok = static_cast<bool>(decode_ogg(*bytes, error));
    // Then as the music player reads: from the start, after seeks, and on
    // after a failed read.
    auto stream = open_ogg_stream(bytes);
    if (!stream) return false;
    std::int16_t buf[4096];
    // The second 0.0 makes the stream seek backwards. Only a negative read counts as a failure;
    // reaching the end does not.
    for (const double at : {0.0, 0.5, 0.0}) {
        stream->seek(at);
        for (int i = 0; i < 4; ++i)
            if (stream->read(buf, 1024) < 0) ok = false;
    }
    return ok;
}

} // namespace

struct OggVerdicts::Impl {
    World& world;
    std::string file;  // the verdicts, in the data folder
    Value known = Value::object();
    bool changed = false;
    std::unique_ptr<PipedChild> child;
    Launcher launcher;

    // One child serves many files and is started on the first request. Null means it could not be
    // started, which ask() turns into false.
    PipedChild* ensure_child() {
        const OggCheckSetup& setup = ogg_check_setup(world);
        if (child) return child.get();
        std::vector<std::string> argv{game(world).platform.sound_checker, "--check-ogg"};
        if (setup.skip_preparse) argv.emplace_back("--check-ogg-raw");
        child = launcher.spawn_piped(argv, {kFileSeconds, kChildMemory});
        if (child) ++ogg_check_setup(world).children;
        return child.get();
    }
    // The child's verdict; a child that dies or stalls is ended, and the
    // next file gets a new one.
    bool ask(const std::string& path) {
        PipedChild* c = ensure_child();
        if (!c) return false;
        if (c->send_line(path)) {
            // Waits 10500, half a second beyond the child's own limit. No answer, or one other
            // than the two words, falls through to ending the child.
            if (const auto answer = c->read_line(kFileSeconds * 1000 + 500)) {
                if (*answer == "ok") return true;
                if (*answer == "bad") return false;
            }
        }
        // Must come before the reset, which drops the child; the empty pointer then makes
        // ensure_child() start another.
        const int status = child->finish();
        log_warn("sound check: the checker ended on " + path + " (status " + std::to_string(status) + ")");
        child.reset();
        return false;
    }
};

OggVerdicts::OggVerdicts(World& world) : impl_(std::make_unique<Impl>(Impl{world, {}, Value::object()})) {
    if (const auto f = data_file(world, kVerdictFile)) {
        impl_->file = *f;
        // A file that is missing, not an object or over the limit leaves the verdicts empty, and
        // they are built up again.
        if (auto v = json_read_file(*f); v && v->is_object() && v->size() <= kMaxVerdicts) impl_->known = std::move(*v);
    }
}

OggVerdicts::~OggVerdicts() {
    if (impl_->child) impl_->child->finish();
    if (impl_->changed && !impl_->file.empty()) json_write_file(impl_->file, impl_->known);
}

bool OggVerdicts::decodes(const std::string& path) {
    Impl& s = *impl_;
    if (game(s.world).platform.sound_checker.empty()) return true; // the in-process checks alone
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) > kMaxOggBytes) return false;
    const auto bytes = file_read_text(path, kMaxOggBytes);
    if (!bytes) return false;
    const double size = static_cast<double>(st.st_size);
    const double mtime = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    const std::string hash = hash_text(*bytes);
    // The defaults -1 and "" match no real size or hash, so an entry lacking either is asked
    // again.
    if (const auto it = s.known.find(path); it != s.known.end() && it->is_object()) {
        const Value& v = *it;
        if (v.value("size", -1.0) == size && v.value("mtime", -1.0) == mtime && v.value("hash", "") == hash &&
            v.contains("ok") && v["ok"].is_boolean())
            return v["ok"].get<bool>();
    }
    const bool ok = s.ask(path);
    // Once full, new paths are still answered but not stored, while known paths keep being
    // updated.
    if (s.known.size() < kMaxVerdicts || s.known.contains(path)) {
        s.known[path] = Value{{"size", size}, {"mtime", mtime}, {"hash", hash}, {"ok", ok}};
        s.changed = true;
    }
    return ok;
}


int ogg_check_main(bool skip_preparse) {
    if (skip_preparse) ogg_guards_enable(false);
    set_log_to_stderr(false);
    std::string path;
    while (std::getline(std::cin, path)) {
        const bool ok = decodes_in_full(path);
        // The flush of std::endl is needed: the parent waits for this line, and piped output would
        // otherwise stay in the buffer.
        std::cout << (ok ? "ok" : "bad") << std::endl;
    }
    return 0;
}

} // namespace hvx
