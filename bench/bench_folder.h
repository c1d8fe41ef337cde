#pragma once
// A data folder of one benchmark program's own: named after the benchmark and
// this process, so two benchmark programs run at once never share one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hvx::bench {

inline std::filesystem::path bench_folder_path(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

struct BenchFolder {
    std::filesystem::path path;
    // `save`, when given, is written as the folder's Halvorax.sav.
    explicit BenchFolder(const std::string& name, const char* save = nullptr)
        : path(bench_folder_path(name)) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
        if (save) std::ofstream(path / "Halvorax.sav") << save;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};

} // namespace hvx::bench
