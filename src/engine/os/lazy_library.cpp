/*
 * Loads a shared library on demand and looks up its functions. Both symbol and failure go through
 * open, whose once-flag makes the first outcome final, whether success or failure.
 */
#include "engine/os/lazy_library.h"

#include "engine/log.h"

#include <dlfcn.h>

namespace hvx {

// The name pointers are kept, not copied, so the strings must outlive the object; literals do.
LazyLibrary::LazyLibrary(const char* what, std::initializer_list<const char*> files) : what_(what), files_(files) {}

bool LazyLibrary::open() {
    std::call_once(once_, [this] {
        std::string why;
        for (const char* f : files_) {
            if ((handle_ = ::dlopen(f, RTLD_NOW | RTLD_LOCAL))) return;
            const char* e = ::dlerror();
            why += std::string(why.empty() ? "" : "; ") + (e ? e : f);
        }
        // Reached only when no file opened.
        failure_ = why.empty() ? "no library named" : why;
        log_error(std::string("cannot load the library for ") + what_ + ", going without it: " + failure_);
    });
    return handle_ != nullptr;
}

void* LazyLibrary::symbol(const char* name) {
    if (!open()) return nullptr;
    void* s = ::dlsym(handle_, name);
    if (!s) log_error(std::string("the library for ") + what_ + " lacks " + name);
    return s;
}

const std::string& LazyLibrary::failure() {
    open();
    return failure_;
}

} // namespace hvx
