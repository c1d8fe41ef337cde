/*
 * Gives tests a folder of their own on disk, a switch that keeps expected errors off stderr, and
 * two helpers that read and write whole files. TempDir and QuietLog act through their lifetime:
 * the constructor sets up and the destructor undoes, even when a failed assertion returns early.
 */
#pragma once
// Test helpers: a fresh folder per test, removed afterwards; a quiet log.
#include "engine/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hvx::testing {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hvx-test-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so it needs a writable
        // string.
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder when it is destroyed, while the first object still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Silences stderr while expected errors are logged.
struct QuietLog {
    QuietLog() { hvx::set_log_to_stderr(false); }
    // This turns stderr on whatever its state was before, so an inner guard would end the silence
    // of an outer one.
    ~QuietLog() { hvx::set_log_to_stderr(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void spit(const std::string& path, const std::string& text) {
    // Parents are created first, so tests can write into folders that do not exist yet. The stream
    // is a temporary and closes at the end of its statement, before anything reads the file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace hvx::testing
