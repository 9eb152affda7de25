// audio_ogg.cpp: Ogg Vorbis streams decoded on the fly by stb_vorbis from bytes held in memory. Before
// stb_vorbis sees the bytes, every Ogg page is checked (framing, sizes, CRC) and a file with any bad
// page is refused: the decoder only ever reads whole, intact pages, and a damaged or cut-off file is
// reported at load instead of breaking off somewhere in the middle of the music; then its Vorbis headers
// are checked (vorbis_headers.h).
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/encoded_stream.h"
#include "runtime/audio/mixer.h"
#include "runtime/audio/vorbis_headers.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0; `crc`
// carries a running value from one piece of the page to the next.
uint32_t ogg_crc(uint32_t crc, const unsigned char* data, size_t len) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    for (size_t i = 0; i < len; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// Length of the run of intact pages at the start of `bytes` (0 when the first page is not one).
size_t intact_pages_length(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t pos = 0;
    std::array<unsigned char, 27 + 255> header{};
    while (pos + 27 <= size) {
        const unsigned char* p = b + pos;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) break;
        const size_t segments = p[26];
        if (pos + 27 + segments > size) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += p[27 + i];
        const size_t page = 27 + segments + body;
        if (pos + page > size) break;
        // The checksum covers the page with its own CRC field read as zero.
        std::memcpy(header.data(), p, 27 + segments);
        std::memset(header.data() + 22, 0, 4);
        uint32_t crc = ogg_crc(0, header.data(), 27 + segments);
        crc = ogg_crc(crc, p + 27 + segments, body);
        uint32_t want = static_cast<uint32_t>(p[22]) | (static_cast<uint32_t>(p[23]) << 8) |
                        (static_cast<uint32_t>(p[24]) << 16) | (static_cast<uint32_t>(p[25]) << 24);
        if (crc != want) break;
        pos += page;
    }
    return pos;
}


// A decoder and the memory it lives in. On some errors in a damaged setup header stb_vorbis returns
// without freeing the codebook lengths it was reading (the fuzz target, built with stb instrumented,
// found it leak); given an arena of ours it allocates nothing itself, and dropping the arena frees all
// of it whatever path it took.
struct VorbisDecoder {
    std::vector<char> arena;
    stb_vorbis* v = nullptr;
    ~VorbisDecoder() {
        if (v) stb_vorbis_close(v);  // frees nothing of its own in an arena, but ends its use of it
    }
};

// Opens a decoder, growing its arena while it runs short (our tracks need about 100 KB); null when the
// bytes are no readable Vorbis stream.
std::unique_ptr<VorbisDecoder> open_decoder(const std::string& bytes) {
    for (size_t size = 256u << 10; size <= 16u << 20; size *= 4) {
        auto d = std::make_unique<VorbisDecoder>();
        d->arena.resize(size);
        stb_vorbis_alloc alloc{d->arena.data(), static_cast<int>(size)};
        int error = 0;
        d->v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()), &error, &alloc);
        if (d->v) return d;
        if (error != VORBIS_outofmem) return nullptr;
    }
    return nullptr;
}

// One decoder over the stream's bytes; mono is read as one channel and copied to both.
class OggCursor : public AudioCursor {
    static constexpr int SKIP_FRAMES = 1024;

public:
    OggCursor(std::unique_ptr<VorbisDecoder> d, int channels) : _d(std::move(d)), _v(_d->v), _mono(channels == 1) {}

    int read(float* out, int frames) override {
        if (!_mono) return stb_vorbis_get_samples_float_interleaved(_v, 2, out, frames * 2);
        int n = stb_vorbis_get_samples_float_interleaved(_v, 1, out, frames);
        for (int i = n - 1; i >= 0; --i) out[i * 2] = out[i * 2 + 1] = out[i];
        return n;
    }

    // Decodes from the start up to the frame instead of calling stb_vorbis_seek: its page search trusts
    // the file's granule positions and fails an assertion, ending the program, when a damaged file
    // misleads it. The cost grows with the position; the game only ever seeks to the start.
    bool seek(int64_t frame) override {
        if (frame < 0 || stb_vorbis_seek_start(_v) == 0) return false;
        const int channels = _mono ? 1 : 2;
        float scratch[SKIP_FRAMES * 2];
        while (frame > 0) {
            const int want = static_cast<int>(std::min<int64_t>(frame, SKIP_FRAMES));
            const int n = stb_vorbis_get_samples_float_interleaved(_v, channels, scratch, want * channels);
            if (n <= 0) return false;  // the stream ends before the frame
            frame -= n;
        }
        return true;
    }

private:
    std::unique_ptr<VorbisDecoder> _d;
    stb_vorbis* _v;
    bool _mono;
};

// A cursor with its own decoder over the bytes; a mono file is read as one channel.
std::unique_ptr<AudioCursor> open_ogg_cursor(const std::string& bytes, int channels) {
    auto d = open_decoder(bytes);
    if (!d) return nullptr;
    return std::make_unique<OggCursor>(std::move(d), channels);
}

}  // namespace

std::shared_ptr<AudioStream> load_ogg(std::string bytes, const std::string& what) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: not an Ogg file");
        return nullptr;
    }
    size_t intact = intact_pages_length(bytes);
    if (intact == 0) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: its first page is damaged");
        return nullptr;
    }
    if (intact < bytes.size()) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: damaged or cut off after byte " + std::to_string(intact));
        return nullptr;
    }
    if (bytes.size() > 0x7FFFFFFF) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: file too large");
        return nullptr;
    }
    if (std::string problem = check_vorbis_headers(bytes); !problem.empty()) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: " + problem);
        return nullptr;
    }
    auto d = open_decoder(bytes);
    if (!d) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: no readable Vorbis stream");
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(d->v);
    unsigned frames = stb_vorbis_stream_length_in_samples(d->v);
    d.reset();
    if (info.channels < 1 || info.sample_rate < 1) {
        warn("audio: cannot play " + what + " as Ogg Vorbis: bad stream header");
        return nullptr;
    }
    return std::make_shared<EncodedStream>(std::move(bytes), static_cast<int>(info.sample_rate), info.channels,
                                           static_cast<int64_t>(frames), open_ogg_cursor);
}

}  // namespace rt
