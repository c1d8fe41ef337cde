#include "engine/audio/vorbis_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace hvx {

namespace {

// Vorbis packs fields from each byte's low bit up.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : b_(bytes), end_(std::uint64_t(bytes.size()) * 8) {}

    // n is at most 32.
    std::optional<std::uint32_t> read(int n) {
        const std::uint64_t at = pos_;
        if (!skip(n)) return std::nullopt;
        // Five bytes hold 32 bits at any starting bit.
        std::uint64_t v = 0;
        for (std::uint64_t k = 0, first = at >> 3; k < 5 && first + k < b_.size(); ++k)
            v |= std::uint64_t(static_cast<unsigned char>(b_[first + k])) << (8 * k);
        return static_cast<std::uint32_t>((v >> (at & 7)) & ((std::uint64_t(1) << n) - 1));
    }
    bool skip(std::uint64_t n) {
        if (n > end_ - pos_) {
            pos_ = end_;
            return false;
        }
        pos_ += n;
        return true;
    }

private:
    std::string_view b_;
    std::uint64_t end_;
    std::uint64_t pos_ = 0;
};

int ilog(std::uint32_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

// r^dim, saturated just above the most entries a book can have.
std::uint64_t power(std::uint64_t r, std::uint32_t dim) {
    std::uint64_t acc = 1;
    for (std::uint32_t i = 0; i < dim && acc <= (1u << 24); ++i) acc *= r;
    return acc;
}

// The greatest r with r^dim <= entries: how many values a book of lookup
// type 1 lists.
std::uint64_t lookup1_values(std::uint32_t entries, std::uint32_t dim) {
    if (entries == 0) return 0;
    auto r = static_cast<std::uint64_t>(std::floor(std::pow(double(entries), 1.0 / dim)));
    if (r < 1) r = 1;
    while (r > 1 && power(r, dim) > entries) --r;
    while (power(r + 1, dim) <= entries) ++r;
    return r;
}

constexpr const char* kDamaged = "damaged Vorbis setup";

// Whether the codeword lengths make a whole prefix code, by the decoder's
// own rule: no codeword may fall under a shorter one, and every branch must
// be taken, except in a book of a single used entry.
bool lengths_make_a_code(const std::vector<std::uint8_t>& lengths) {
    std::array<std::uint32_t, 33> marker{};
    long used = 0;
    for (const std::uint8_t length : lengths) {
        if (length == 0) continue;
        std::uint32_t entry = marker[length];
        if (length < 32 && (entry >> length) != 0) return false;
        ++used;
        for (int j = length; j > 0; --j) {
            if (marker[j] & 1) {
                marker[j] = j == 1 ? marker[1] + 1 : marker[j - 1] << 1;
                break;
            }
            ++marker[j];
        }
        for (int j = length + 1; j < 33; ++j) {
            if ((marker[j] >> 1) != entry) break;
            entry = marker[j];
            marker[j] = marker[j - 1] << 1;
        }
    }
    if (used == 1 && marker[2] == 2) return true;
    for (int i = 1; i < 33; ++i)
        if (marker[i] & (0xffffffffu >> (32 - i))) return false;
    return true;
}

// One codebook, walked as the decoder reads it; empty when it reads whole
// and its code can be built.
std::string codebook_problem(BitReader& in) {
    const auto sync = in.read(24);
    const auto dim = in.read(16);
    const auto entries = in.read(24);
    if (!sync || *sync != 0x564342 || !entries) return kDamaged;
    if (ilog(*dim) + ilog(*entries) > 24) return kDamaged;
    const auto ordered = in.read(1);
    if (!ordered) return kDamaged;
    std::vector<std::uint8_t> lengths(*entries, 0);
    if (*ordered == 0) {
        const auto sparse = in.read(1);
        if (!sparse) return kDamaged;
        for (auto& length : lengths) {
            const auto used = *sparse ? in.read(1) : std::optional<std::uint32_t>(1);
            if (!used) return kDamaged;
            if (*used == 0) continue;
            const auto bits = in.read(5);
            if (!bits) return kDamaged;
            length = static_cast<std::uint8_t>(*bits + 1);
        }
    } else {
        const auto first = in.read(5);
        if (!first) return kDamaged;
        std::uint32_t length = *first + 1;
        for (std::uint32_t i = 0; i < *entries; ++length) {
            const auto num = in.read(ilog(*entries - i));
            if (!num || length > 32 || *num > *entries - i || (*num > 0 && ((*num - 1) >> (length - 1)) > 1))
                return kDamaged;
            std::fill_n(lengths.begin() + i, *num, static_cast<std::uint8_t>(length));
            i += *num;
        }
    }
    const auto maptype = in.read(4);
    if (!maptype || *maptype > 2) return kDamaged;
    if (*maptype != 0) {
        if (!in.skip(64)) return kDamaged;
        const auto quant = in.read(4);
        if (!quant || !in.skip(1)) return kDamaged;
        const std::uint64_t values =
            *maptype == 1 ? (*dim == 0 ? 0 : lookup1_values(*entries, *dim)) : std::uint64_t(*entries) * *dim;
        if (!in.skip(values * (*quant + 1))) return kDamaged;
    }
    if (!lengths_make_a_code(lengths)) return "a Vorbis codebook's codeword lengths make no code";
    return {};
}

} // namespace

namespace {
bool g_setup_check = true;
}

void vorbis_setup_check_enable(bool on) { g_setup_check = on; }

std::string vorbis_setup_problem(std::string_view packet) {
    if (!g_setup_check) return {};
    if (packet.size() < 7 || packet[0] != 5 || packet.substr(1, 6) != "vorbis") return kDamaged;
    BitReader in(packet.substr(7));
    const auto books = in.read(8);
    if (!books) return kDamaged;
    for (std::uint32_t i = 0; i <= *books; ++i)
        if (std::string why = codebook_problem(in); !why.empty()) return why;
    return {};
}

} // namespace hvx
