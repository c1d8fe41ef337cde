#pragma once
// Zip extraction for resource packs. Every entry is checked before anything
// is written: absolute names, ".." and links are refused, as are archives
// over the entry or size caps. The archive is unpacked into a temporary
// sibling folder and moved into place only when all of it succeeded, so a
// refused or broken archive leaves the target folder as it was.
#include <cstdint>
#include <string>

namespace hvx {

struct ZipLimits {
    std::size_t max_entries = 20000;
    std::uint64_t max_total = std::uint64_t(1) << 30; // inflated bytes over all entries
    std::uint64_t max_entry = std::uint64_t(256) << 20;
};

enum class ZipResult { Ok, CannotOpen, TooManyEntries, TooLarge, UnsafeEntry, LinkEntry, Corrupt, CannotWrite };

const char* zip_result_text(ZipResult r);

// Extracts into target (created when missing; existing files of the same
// name are replaced, others kept).
ZipResult zip_extract(const std::string& archive, const std::string& target, const ZipLimits& limits = {});

} // namespace hvx
