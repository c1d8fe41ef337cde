#pragma once
// Runs a check in a child process whose address space may grow only so far,
// so that a refusal that regresses into a huge allocation fails the check
// instead of exhausting the machine.
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define HVX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HVX_TEST_ASAN 1
#endif
#endif

namespace hvx::test {

// True when `check` returned true in the child. Under the address sanitizer
// (whose shadow memory is reserved up front) the child runs without a cap.
inline bool passes_with_memory_cap(std::size_t extra_bytes, const std::function<bool()>& check) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const std::size_t now = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
#ifndef HVX_TEST_ASAN
        const rlimit cap{now + extra_bytes, now + extra_bytes};
        ::setrlimit(RLIMIT_AS, &cap);
#endif
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace hvx::test
