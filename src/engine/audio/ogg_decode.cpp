#include "engine/audio/ogg_decode.h"

#include "engine/audio/vorbis_setup.h"
#include "engine/data/files.h"

#include <vorbis/vorbisfile.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace hvx {

namespace {
bool g_guards = true; // see ogg_guards_enable
}

void ogg_guards_enable(bool on) {
    g_guards = on;
    vorbis_setup_check_enable(on);
}


namespace {

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        t[i] = r;
    }
    return t;
}
constexpr auto kCrcTable = make_crc_table();

} // namespace

std::uint32_t ogg_page_crc(std::string_view page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The checksum field itself counts as zeros.
        const auto byte = (i >= 22 && i < 26) ? 0u : static_cast<unsigned char>(page[i]);
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// A file with more logical streams than this is refused: a sound has one,
// and each costs the header check some memory.
constexpr std::size_t kMaxOggStreams = 1024;

// Puts each logical stream's first packets together the way the decoder's
// Ogg layer does (a gap in the page numbers drops the packet in progress; a
// continued page with none in progress skips its leading piece), so that
// the setup packet checked is the one the decoder will read.
class HeaderPackets {
public:
    // The page is whole and its checksum good; false with a reason when a
    // header packet must not reach the decoder.
    bool add_page(std::string_view page, std::string& error) {
        if (page[4] != 0) return true; // the decoder ignores other versions
        const auto flags = static_cast<unsigned char>(page[5]);
        const std::uint32_t serial = le32(page, 14);
        const std::uint64_t pageno = le32(page, 18);
        auto found = streams_.find(serial);
        if (found == streams_.end()) {
            if (streams_.size() >= kMaxOggStreams) {
                error = "too many logical streams";
                return false;
            }
            found = streams_.emplace(serial, Stream{}).first;
        }
        Stream& s = found->second;
        if (flags & 0x02) s = Stream{};
        if (s.packets >= kHeaderPackets) return true;
        if (s.next_page && pageno != *s.next_page) {
            s.partial.clear();
            s.pending = false;
        }
        s.next_page = pageno + 1;
        const std::size_t nseg = static_cast<unsigned char>(page[26]);
        std::size_t at = 27 + nseg;
        std::size_t seg = 0;
        if ((flags & 0x01) && !s.pending)
            while (seg < nseg) {
                const std::size_t len = static_cast<unsigned char>(page[27 + seg++]);
                at += len;
                if (len < 255) break;
            }
        for (; seg < nseg && s.packets < kHeaderPackets; ++seg) {
            const std::size_t len = static_cast<unsigned char>(page[27 + seg]);
            s.partial.append(page.substr(at, len));
            at += len;
            s.pending = len == 255;
            if (s.pending) continue;
            ++s.packets;
            if (s.partial.size() >= 7 && s.partial[0] == 5 && s.partial.compare(1, 6, "vorbis") == 0) {
                error = vorbis_setup_problem(s.partial);
                if (!error.empty()) return false;
            }
            s.partial.clear();
        }
        return true;
    }

private:
    static constexpr int kHeaderPackets = 3; // identification, comments, setup
    struct Stream {
        std::string partial;
        bool pending = false;
        std::optional<std::uint64_t> next_page; // not wrapping, as the decoder's count does not
        int packets = 0;
    };
    std::unordered_map<std::uint32_t, Stream> streams_;
};

// Walks the Ogg pages: each must be whole with a good checksum, and the
// stream must end with an end-of-stream page, which is how a truncated file
// shows itself (the decoder alone would quietly play what is left). The
// setup headers are checked on the way.
bool pages_sound(std::string_view b, std::string& error) {
    HeaderPackets headers;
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
        if (ogg_page_crc(b.substr(off, end - off)) != le32(b, off + 22)) {
            error = "damaged Ogg page at byte " + std::to_string(off);
            return false;
        }
        if (!headers.add_page(b.substr(off, end - off), error)) return false;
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
    std::shared_ptr<const std::string> owner; // may be empty when the caller keeps the bytes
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

// The decoder state is large; it lives on the heap, is never moved (the
// library keeps a pointer to the memory file) and is cleared once opened.
class VorbisReader final : public PcmStream {
public:
    VorbisReader(std::shared_ptr<const std::string> owner, std::string_view data) {
        mem_.owner = std::move(owner);
        mem_.data = data;
    }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;
    ~VorbisReader() override {
        if (open_) ov_clear(&vf_);
    }

    // On failure the library clears the state itself.
    bool open(std::string& error) {
        const ov_callbacks cb{mem_read, mem_seek, nullptr, mem_tell};
        if (ov_open_callbacks(&mem_, &vf_, nullptr, 0, cb) != 0) {
            error = "not an Ogg Vorbis stream";
            return false;
        }
        open_ = true;
        const vorbis_info* vi = ov_info(&vf_, -1);
        if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate < 4000 || vi->rate > 192000) {
            error = "unsupported channels or rate";
            return false;
        }
        info_.channels = vi->channels;
        info_.rate = static_cast<int>(vi->rate);
        const double t = ov_time_total(&vf_, -1);
        info_.seconds = t > 0 ? t : 0;
        if (info_.seconds > kMaxOggSeconds) {
            error = "sound is too long";
            return false;
        }
        return true;
    }
    const OggInfo& info() const { return info_; }

    int channels() const override { return info_.channels; }
    int rate() const override { return info_.rate; }
    long read(std::int16_t* out, long frames) override {
        if (failed_ && g_guards) return -1;
        const long want = frames * info_.channels * 2;
        long got = 0;
        while (got < want) {
            int section = 0;
            const long r = ov_read(&vf_, reinterpret_cast<char*>(out) + got, static_cast<int>(want - got), 0, 2, 1,
                                   &section);
            if (r == 0) break;
            const vorbis_info* now = r < 0 ? nullptr : ov_info(&vf_, section);
            if (!now || now->channels != info_.channels || now->rate != info_.rate) {
                failed_ = true;
                return -1;
            }
            got += r;
        }
        return got / (2 * info_.channels);
    }
    bool seek(double seconds) override { return (!failed_ || !g_guards) && ov_time_seek(&vf_, seconds) == 0; }

private:
    MemoryFile mem_;
    OggVorbis_File vf_{};
    bool open_ = false;
    // Once decoding failed the decoder is never called again: a failed set-up
    // leaves its state half built, and the next read or seek would use it.
    bool failed_ = false;
    OggInfo info_;
};

// A reader over bytes that passed every check; nullptr otherwise.
std::unique_ptr<VorbisReader> open_checked(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxOggBytes) {
        error = "file is too large";
        return nullptr;
    }
    if (!pages_sound(bytes, error)) return nullptr;
    auto reader = std::make_unique<VorbisReader>(nullptr, bytes);
    if (!reader->open(error)) return nullptr;
    return reader;
}

} // namespace

std::optional<OggInfo> check_ogg(std::string_view bytes, std::string& error) {
    const auto reader = open_checked(bytes, error);
    if (!reader) return std::nullopt;
    return reader->info();
}

std::optional<Pcm> decode_ogg(std::string_view bytes, std::string& error) {
    const auto reader = open_checked(bytes, error);
    if (!reader) return std::nullopt;
    const OggInfo* info = &reader->info();
    Pcm pcm;
    pcm.channels = info->channels;
    pcm.rate = info->rate;
    pcm.samples.reserve(static_cast<std::size_t>(info->seconds * info->rate + 1) * info->channels);
    std::int16_t buf[8192];
    const long chunk = static_cast<long>(sizeof buf / sizeof buf[0]) / pcm.channels;
    for (;;) {
        const long got = reader->read(buf, chunk);
        if (got == 0) break;
        if (got < 0) {
            error = "damaged audio data";
            return std::nullopt;
        }
        pcm.samples.insert(pcm.samples.end(), buf, buf + got * pcm.channels);
        if (pcm.seconds() > kMaxOggSeconds) {
            error = "sound is too long";
            return std::nullopt;
        }
    }
    if (pcm.samples.empty()) {
        error = "no audio in file";
        return std::nullopt;
    }
    return pcm;
}

std::shared_ptr<const std::string> read_ogg_file(const std::string& path, std::string& error) {
    // The read refuses (and logs) files over the cap.
    auto text = file_read_text(path, kMaxOggBytes);
    if (!text) {
        error = "cannot read file";
        return nullptr;
    }
    return std::make_shared<const std::string>(std::move(*text));
}

std::optional<Pcm> decode_ogg_file(const std::string& path, std::string& error) {
    const auto bytes = read_ogg_file(path, error);
    if (!bytes) return std::nullopt;
    return decode_ogg(*bytes, error);
}

std::unique_ptr<PcmStream> open_ogg_stream(std::shared_ptr<const std::string> bytes) {
    if (!bytes) return nullptr;
    const std::string_view view(*bytes);
    auto reader = std::make_unique<VorbisReader>(std::move(bytes), view);
    std::string error;
    if (!reader->open(error)) return nullptr;
    return reader;
}

} // namespace hvx
