// Sounds and songs from packs: checked, decoded whole, and streamed. Each
// input runs twice: as it is, and with every page's checksum made good, so
// that mutations reach the Vorbis decoder instead of stopping at the pages.
#include "engine/audio/ogg_decode.h"
#include "fuzz/fuzz_target.h"

#include <memory>

using namespace hvx;

namespace {

// The bytes with the checksum of every whole page rewritten.
std::string with_good_checksums(std::string b) {
    for (std::size_t off = 0; off + 27 <= b.size() && b.compare(off, 4, "OggS") == 0;) {
        const std::size_t nseg = static_cast<unsigned char>(b[off + 26]);
        if (off + 27 + nseg > b.size()) break;
        std::size_t end = off + 27 + nseg;
        for (std::size_t i = 0; i < nseg; ++i) end += static_cast<unsigned char>(b[off + 27 + i]);
        if (end > b.size()) break;
        const std::uint32_t crc = ogg_page_crc(std::string_view(b).substr(off, end - off));
        for (int k = 0; k < 4; ++k) b[off + 22 + k] = static_cast<char>((crc >> (8 * k)) & 0xff);
        off = end;
    }
    return b;
}

void run(const std::string& bytes) {
    std::string error;
    const auto info = check_ogg(bytes, error);
    const auto pcm = decode_ogg(bytes, error);
    HVX_FUZZ_CHECK(!pcm || info);
    if (!info) return;
    HVX_FUZZ_CHECK(info->channels >= 1 && info->channels <= 2 && info->seconds <= kMaxOggSeconds);
    if (pcm) HVX_FUZZ_CHECK(pcm->channels == info->channels && pcm->samples.size() % pcm->channels == 0);
    auto stream = open_ogg_stream(std::make_shared<const std::string>(bytes));
    if (!stream) return;
    std::int16_t buf[4096];
    for (int i = 0; i < 64; ++i) {
        const long got = stream->read(buf, 4096 / stream->channels());
        if (got <= 0) break;
        HVX_FUZZ_CHECK(got <= 4096 / stream->channels());
    }
    stream->seek(0.5);
    stream->read(buf, 16);
}

} // namespace

HVX_FUZZ_TARGET(ogg) {
    const std::string bytes(fuzz::as_text(data, size));
    run(bytes);
    const std::string mended = with_good_checksums(bytes);
    if (mended != bytes) run(mended);
    return 0;
}
