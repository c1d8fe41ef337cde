#pragma once
// A fuzz target: one entry point that takes any bytes, feeds them to one of
// the game's readers of outside input, and checks what must hold whatever
// the bytes are. Each lives in tests/fuzz/NAME_fuzz.cpp with its seed corpus
// in tests/fuzz/corpus/NAME/. The normal tests replay every corpus file
// through its entry point; the fuzz build (clang, HVX_FUZZ) makes one
// libFuzzer program per target, fuzz_NAME, run by scripts/fuzz NAME SECONDS.
//
// tests/fuzz/unmended/NAME/ keeps inputs that still fail inside a library
// we cannot mend from here; they are not replayed until someone does.
//
// A new target is a file with
//     HVX_FUZZ_TARGET(name) { ...use data, size...; return 0; }
// and a folder of a few seed inputs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace hvx::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Entry run;
};

inline std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

struct Registration {
    Registration(const char* name, Entry run) { targets().push_back({name, run}); }
};

// The corpus file being replayed, named when a check fails.
inline std::string& replaying() {
    static std::string name;
    return name;
}

// What must hold for every input: a failure is a finding, reported and
// ended at once so that both libFuzzer and the corpus replay see it.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s%s%s\n", file, line, what,
                 replaying().empty() ? "" : " on ", replaying().c_str());
    std::abort();
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace hvx::fuzz

#define HVX_FUZZ_CHECK(cond)                                                                                           \
    do {                                                                                                               \
        if (!(cond)) ::hvx::fuzz::fail(#cond, __FILE__, __LINE__);                                                     \
    } while (0)

#define HVX_FUZZ_TARGET(name)                                                                                          \
    static int hvx_fuzz_##name(const std::uint8_t* data, std::size_t size);                                           \
    static const ::hvx::fuzz::Registration hvx_fuzz_reg_##name(#name, &hvx_fuzz_##name);                              \
    static int hvx_fuzz_##name([[maybe_unused]] const std::uint8_t* data, [[maybe_unused]] std::size_t size)
