// Sounds and songs from packs: checked, decoded whole, and streamed.
#include "engine/audio/ogg_decode.h"
#include "fuzz/fuzz_target.h"

#include <memory>

using namespace hvx;

HVX_FUZZ_TARGET(ogg) {
    const std::string_view bytes = fuzz::as_text(data, size);
    std::string error;
    const auto info = check_ogg(bytes, error);
    const auto pcm = decode_ogg(bytes, error);
    HVX_FUZZ_CHECK(!pcm || info);
    if (!info) return 0;
    HVX_FUZZ_CHECK(info->channels >= 1 && info->channels <= 2 && info->seconds <= kMaxOggSeconds);
    if (pcm) HVX_FUZZ_CHECK(pcm->channels == info->channels && pcm->samples.size() % pcm->channels == 0);
    auto stream = open_ogg_stream(std::make_shared<const std::string>(bytes));
    if (!stream) return 0;
    std::int16_t buf[4096];
    for (int i = 0; i < 64; ++i) {
        const long got = stream->read(buf, 4096 / stream->channels());
        if (got <= 0) break;
        HVX_FUZZ_CHECK(got <= 4096 / stream->channels());
    }
    stream->seek(0.5);
    stream->read(buf, 16);
    return 0;
}
