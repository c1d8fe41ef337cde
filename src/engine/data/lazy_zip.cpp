// The archive library (and the compression and crypto libraries under it),
// opened by the first pack archive read or written. The forwarders are
// written by scripts/lazy_stubs.
#include <zip.h>

#include "engine/os/lazy_library.h"

namespace {
// Built on the first call rather than at program start, and shared by all the forwarders below.
// Initialising a function's static is thread-safe, so two threads making their first calls
// together still get one object.
hvx::LazyLibrary& zip_library() {
    // The 4 belongs to the library's binary interface and has to agree with the zip.h this is
    // compiled against.
    static hvx::LazyLibrary lib("pack archives", {"libzip.so.4"});
    return lib;
}
} // namespace

// Each line gives the library, the return type, the name, the parameters and the arguments to pass
// on. Calls that return a number also carry -1, the value by which libzip reports failure in calls
// such as zip_file_add and zip_fread; those returning a pointer or nothing carry none. The types
// must match the declarations in zip.h.
HVX_LAZY_CALL(zip_library(), int, zip_close, (zip_t * a0), (a0), -1)
HVX_LAZY_CALL(zip_library(), zip_int64_t, zip_dir_add, (zip_t * a0, const char * a1, zip_flags_t a2), (a0, a1, a2), -1)
HVX_LAZY_CALL(zip_library(), void, zip_discard, (zip_t * a0), (a0))
HVX_LAZY_CALL(zip_library(), int, zip_fclose, (zip_file_t * a0), (a0), -1)
HVX_LAZY_CALL(zip_library(), zip_int64_t, zip_file_add, (zip_t * a0, const char * a1, zip_source_t * a2, zip_flags_t a3), (a0, a1, a2, a3), -1)
HVX_LAZY_CALL(zip_library(), int, zip_file_get_external_attributes, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_uint8_t * a3, zip_uint32_t * a4), (a0, a1, a2, a3, a4), -1)
HVX_LAZY_CALL(zip_library(), int, zip_file_set_external_attributes, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_uint8_t a3, zip_uint32_t a4), (a0, a1, a2, a3, a4), -1)
HVX_LAZY_CALL(zip_library(), zip_file_t *, zip_fopen_index, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2), (a0, a1, a2))
HVX_LAZY_CALL(zip_library(), zip_int64_t, zip_fread, (zip_file_t * a0, void * a1, zip_uint64_t a2), (a0, a1, a2), -1)
HVX_LAZY_CALL(zip_library(), zip_int64_t, zip_get_num_entries, (zip_t * a0, zip_flags_t a1), (a0, a1), -1)
HVX_LAZY_CALL(zip_library(), zip_t *, zip_open, (const char * a0, int a1, int * a2), (a0, a1, a2))
HVX_LAZY_CALL(zip_library(), zip_source_t *, zip_source_buffer, (zip_t * a0, const void * a1, zip_uint64_t a2, int a3), (a0, a1, a2, a3))
HVX_LAZY_CALL(zip_library(), int, zip_stat_index, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_stat_t * a3), (a0, a1, a2, a3), -1)
HVX_LAZY_CALL(zip_library(), void, zip_stat_init, (zip_stat_t * a0), (a0))
