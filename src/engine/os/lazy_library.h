#pragma once
// Shared libraries opened on first use, so that start-up does not pay for the
// window, image, sound, network and archive stacks (--help touches none of
// them, and they pull in some eighty libraries between them). The
// program calls their functions by their own names; the forwarders written by
// scripts/lazy_stubs find each one in the library at its first call.
#include <initializer_list>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace hvx {

class LazyLibrary {
public:
    // `what` says what it is for, in the log ("the window"); `files` are tried in turn.
    LazyLibrary(const char* what, std::initializer_list<const char*> files);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens it the first time it is asked; a library that cannot be opened is
    // logged once and stays missing.
    bool open();
    // nullptr when the library or the function is missing.
    void* symbol(const char* name);
    // Why it could not be opened; empty while it could.
    const std::string& failure();

private:
    const char* what_;
    std::vector<const char*> files_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string failure_;
};

template <class F>
F* lazy_function(LazyLibrary& lib, const char* name) {
    return reinterpret_cast<F*>(lib.symbol(name));
}

// What a forwarder returns when its function is missing: the value given, else zero.
template <class R, class... A>
R lazy_fallback(A... a) {
    if constexpr (std::is_void_v<R>) return;
    else if constexpr (sizeof...(A) > 0) return R(a...);
    else return R{};
}

} // namespace hvx

// A forwarder: the function `name` of the library `lib` (an expression giving
// a LazyLibrary&), with the prototype of the library's header.
#define HVX_LAZY_CALL(lib, ret, name, params, args, ...)                                                  \
    extern "C" ret name params {                                                                          \
        static const auto f = ::hvx::lazy_function<decltype(name)>(lib, #name);                            \
        if (!f) return ::hvx::lazy_fallback<ret>(__VA_ARGS__);                                             \
        return f args;                                                                                    \
    }
