#include "engine/audio/ogg_decode.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace hvx {

namespace {

// Walks the Ogg pages: each must be whole and the stream must end with an
// end-of-stream page, which is how a truncated file shows itself (the
// decoder alone would quietly play what is left).
bool pages_complete(std::string_view b, std::string& error) {
    std::size_t off = 0;
    bool eos = false;
    int pages = 0;
    while (off < b.size()) {
        if (b.size() - off < 27 || b.compare(off, 4, "OggS") != 0) {
            error = pages == 0 ? "not an Ogg file" : "damaged Ogg page at byte " + std::to_string(off);
            return false;
        }
        const auto flags = static_cast<unsigned char>(b[off + 5]);
        const std::size_t nseg = static_cast<unsigned char>(b[off + 26]);
        if (b.size() - off < 27 + nseg) {
            error = "file is cut short";
            return false;
        }
        std::size_t body = 0;
        for (std::size_t i = 0; i < nseg; ++i) body += static_cast<unsigned char>(b[off + 27 + i]);
        const std::size_t end = off + 27 + nseg + body;
        if (end > b.size()) {
            error = "file is cut short";
            return false;
        }
        eos = (flags & 0x04) != 0;
        off = end;
        ++pages;
    }
    if (pages == 0) {
        error = "empty file";
        return false;
    }
    if (!eos) {
        error = "file is cut short (no end of stream)";
        return false;
    }
    return true;
}

struct MemoryFile {
    std::string_view data;
    std::size_t pos = 0;
};

std::size_t mem_read(void* ptr, std::size_t size, std::size_t n, void* src) {
    auto* f = static_cast<MemoryFile*>(src);
    if (size == 0) return 0;
    const std::size_t want = size * n;
    const std::size_t left = f->data.size() - f->pos;
    const std::size_t got = want < left ? want : left;
    std::memcpy(ptr, f->data.data() + f->pos, got);
    f->pos += got;
    return got / size;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(src);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->data.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(f->data.size())) return -1;
    f->pos = static_cast<std::size_t>(to);
    return 0;
}

long mem_tell(void* src) { return static_cast<long>(static_cast<MemoryFile*>(src)->pos); }

// The decoder state is large; it lives on the heap and is cleared once opened.
struct VorbisFile {
    OggVorbis_File vf{};
    bool open = false;
    VorbisFile() = default;
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile() {
        if (open) ov_clear(&vf);
    }
};

} // namespace

std::optional<Pcm> decode_ogg(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxOggBytes) {
        error = "file is too large";
        return std::nullopt;
    }
    if (!pages_complete(bytes, error)) return std::nullopt;

    MemoryFile mem{bytes};
    const ov_callbacks cb{mem_read, mem_seek, nullptr, mem_tell};
    const auto file = std::make_unique<VorbisFile>();
    // On failure the library clears the state itself.
    if (ov_open_callbacks(&mem, &file->vf, nullptr, 0, cb) != 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    file->open = true;
    OggVorbis_File* vf = &file->vf;
    const vorbis_info* info = ov_info(vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 4000 || info->rate > 192000) {
        error = "unsupported channels or rate";
        return std::nullopt;
    }
    Pcm pcm;
    pcm.channels = info->channels;
    pcm.rate = static_cast<int>(info->rate);
    const double limit = kMaxOggSeconds * pcm.rate * pcm.channels;
    const ogg_int64_t total = ov_pcm_total(vf, -1);
    if (total > 0 && static_cast<double>(total) * pcm.channels <= limit)
        pcm.samples.reserve(static_cast<std::size_t>(total) * pcm.channels);

    char buf[16384];
    int section = 0;
    for (;;) {
        const long got = ov_read(vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            error = "damaged audio data";
            return std::nullopt;
        }
        const vorbis_info* now = ov_info(vf, section);
        if (!now || now->channels != pcm.channels || now->rate != pcm.rate) {
            error = "chained streams of different formats";
            return std::nullopt;
        }
        const std::size_t n = static_cast<std::size_t>(got) / 2;
        if (static_cast<double>(pcm.samples.size() + n) > limit) {
            error = "sound is too long";
            return std::nullopt;
        }
        const std::size_t at = pcm.samples.size();
        pcm.samples.resize(at + n);
        std::memcpy(pcm.samples.data() + at, buf, n * 2);
    }
    if (pcm.samples.empty()) {
        error = "no audio in file";
        return std::nullopt;
    }
    return pcm;
}

std::optional<Pcm> decode_ogg_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read file";
        return std::nullopt;
    }
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0 || static_cast<std::size_t>(size) > kMaxOggBytes) {
        error = size < 0 ? "cannot read file" : "file is too large";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        error = "cannot read file";
        return std::nullopt;
    }
    return decode_ogg(bytes, error);
}

} // namespace hvx
