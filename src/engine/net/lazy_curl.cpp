// The network stack (libcurl and the TLS, name and compression libraries
// under it), opened by the first web request. The fixed-argument forwarders
// are written by scripts/lazy_stubs.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/os/lazy_library.h"

#include <cstdarg>

// The prototypes are libcurl's, with an enumeration before the "...", as its
// own definitions have; the enumeration is int-sized, so nothing is promoted.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {
hvx::LazyLibrary& curl_library() {
    static hvx::LazyLibrary lib("the network", {"libcurl.so.4", "libcurl-gnutls.so.4"});
    return lib;
}
} // namespace

// An option's one argument is a long, a pointer or a curl_off_t, by its number's range.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    static const auto f = hvx::lazy_function<decltype(curl_easy_setopt)>(curl_library(), "curl_easy_setopt");
    if (!f) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode r;
    if (option < CURLOPTTYPE_OBJECTPOINT) r = f(curl, option, va_arg(ap, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) r = f(curl, option, va_arg(ap, curl_off_t));
    else r = f(curl, option, va_arg(ap, void*));
    va_end(ap);
    return r;
}

// Every query takes a pointer to its answer.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    static const auto f = hvx::lazy_function<decltype(curl_easy_getinfo)>(curl_library(), "curl_easy_getinfo");
    if (!f) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    const CURLcode r = f(curl, info, va_arg(ap, void*));
    va_end(ap);
    return r;
}

extern "C" const char* curl_easy_strerror(CURLcode code) {
    static const auto f = hvx::lazy_function<decltype(curl_easy_strerror)>(curl_library(), "curl_easy_strerror");
    return f ? f(code) : curl_library().failure().c_str();
}

HVX_LAZY_CALL(curl_library(), void, curl_easy_cleanup, (CURL *curl), (curl))
HVX_LAZY_CALL(curl_library(), CURL *, curl_easy_init, (void), ())
HVX_LAZY_CALL(curl_library(), void, curl_free, (void *p), (p))
HVX_LAZY_CALL(curl_library(), CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
HVX_LAZY_CALL(curl_library(), CURLMcode, curl_multi_add_handle, (CURLM *multi_handle, CURL *curl_handle), (multi_handle, curl_handle), CURLM_INTERNAL_ERROR)
HVX_LAZY_CALL(curl_library(), CURLMcode, curl_multi_cleanup, (CURLM *multi_handle), (multi_handle), CURLM_INTERNAL_ERROR)
HVX_LAZY_CALL(curl_library(), CURLMsg *, curl_multi_info_read, (CURLM *multi_handle, int *msgs_in_queue), (multi_handle, msgs_in_queue))
HVX_LAZY_CALL(curl_library(), CURLM *, curl_multi_init, (void), ())
HVX_LAZY_CALL(curl_library(), CURLMcode, curl_multi_perform, (CURLM *multi_handle, int *running_handles), (multi_handle, running_handles), CURLM_INTERNAL_ERROR)
HVX_LAZY_CALL(curl_library(), CURLMcode, curl_multi_remove_handle, (CURLM *multi_handle, CURL *curl_handle), (multi_handle, curl_handle), CURLM_INTERNAL_ERROR)
HVX_LAZY_CALL(curl_library(), struct curl_slist *, curl_slist_append, (struct curl_slist *list, const char *data), (list, data))
HVX_LAZY_CALL(curl_library(), void, curl_slist_free_all, (struct curl_slist *list), (list))
HVX_LAZY_CALL(curl_library(), CURLU *, curl_url, (void), ())
HVX_LAZY_CALL(curl_library(), void, curl_url_cleanup, (CURLU *handle), (handle))
HVX_LAZY_CALL(curl_library(), CURLUcode, curl_url_get, (CURLU *handle, CURLUPart what, char **part, unsigned int flags), (handle, what, part, flags), CURLUE_OUT_OF_MEMORY)
HVX_LAZY_CALL(curl_library(), CURLUcode, curl_url_set, (CURLU *handle, CURLUPart what, const char *part, unsigned int flags), (handle, what, part, flags), CURLUE_OUT_OF_MEMORY)
