// The encoded record file (zlib, then Base64, then JSON). The first byte
// chooses the layer the rest of the input stands for, each wrapped by the
// real encoder so that mutations reach the inner layers too; every one goes
// through the real decoder.
#include "core/records_file.h"
#include "engine/data/codec.h"
#include "fuzz/fuzz_target.h"

using namespace hvx;

HVX_FUZZ_TARGET(record_file) {
    if (size == 0) return 0;
    const std::string_view rest = fuzz::as_text(data + 1, size - 1);
    std::vector<std::uint8_t> file;
    switch (data[0] % 3) {
    case 0: file.assign(data + 1, data + size); break;                                   // the file itself
    case 1: file = zlib_compress(as_bytes(std::string(rest) + '\0')); break;              // its Base64 text
    default: file = zlib_compress(as_bytes(base64_encode(rest) + '\0')); break;          // its JSON text
    }
    std::string error;
    const auto value = secure_decode(file, &error);
    if (!value) {
        HVX_FUZZ_CHECK(!error.empty());
        return 0;
    }
    const auto again = secure_decode(secure_encode(*value), &error);
    HVX_FUZZ_CHECK(again && value_dump(*again) == value_dump(*value));
    return 0;
}
