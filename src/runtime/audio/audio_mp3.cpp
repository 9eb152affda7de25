// audio_mp3.cpp: MP3 streams decoded on the fly by libmpg123 from bytes held in memory. Each cursor has
// its own decoder reading through a replaced reader (read and seek over the byte buffer), which keeps
// seeking exact and needs no feeding loop. Output is forced to stereo, float where the library can.
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "runtime/audio/encoded_stream.h"
#include "runtime/audio/mixer.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

// The bytes a decoder reads, with its own read position.
struct MemorySource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

ssize_t source_read(void* handle, void* buf, size_t count) {
    auto* src = static_cast<MemorySource*>(handle);
    size_t n = std::min(count, src->size - src->pos);
    std::memcpy(buf, src->data + src->pos, n);
    src->pos += n;
    return static_cast<ssize_t>(n);
}

off_t source_seek(void* handle, off_t offset, int whence) {
    auto* src = static_cast<MemorySource*>(handle);
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(src->pos)
                                          : whence == SEEK_END ? static_cast<long long>(src->size) : -1;
    long long target = base + static_cast<long long>(offset);
    if (base < 0 || target < 0 || target > static_cast<long long>(src->size)) return -1;
    src->pos = static_cast<size_t>(target);
    return static_cast<off_t>(target);
}

void init_library() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// A decoder over `src`, or null; `problem` says why. Fills rate, channels and encoding of the output.
mpg123_handle* open_decoder(MemorySource* src, long& rate, int& channels, int& encoding, std::string& problem) {
    init_library();
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        problem = "no decoder";
        return nullptr;
    }
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0.0);
    if (mpg123_replace_reader_handle(mh, source_read, source_seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, src) != MPG123_OK || mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK) {
        problem = mpg123_strerror(mh);
        mpg123_delete(mh);
        return nullptr;
    }
    if (channels != 2 || (encoding != MPG123_ENC_FLOAT_32 && encoding != MPG123_ENC_SIGNED_16) || rate < 1) {
        problem = "unexpected output format";
        mpg123_close(mh);
        mpg123_delete(mh);
        return nullptr;
    }
    return mh;
}

// Whether the bytes start like an MP3 file: an ID3v2 tag or an MPEG audio frame header. libmpg123
// itself would search a long way for a frame in any bytes, and play noise out of a wrong file.
bool looks_like_mp3(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 10 && std::memcmp(b, "ID3", 3) == 0) return true;
    return bytes.size() >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0 &&
           (b[2] & 0xF0) != 0xF0 && (b[2] & 0x0C) != 0x0C;
}

uint32_t read_be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The byte count that the first frame's Xing / Info tag promises for the stream, or 0 when there is
// none; with it a cut-off file can be told from a short one before any of it plays.
size_t promised_stream_bytes(const std::string& bytes, size_t& frame_start) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    frame_start = 0;
    if (size >= 10 && std::memcmp(b, "ID3", 3) == 0) {
        size_t tag = ((b[6] & 0x7F) << 21) | ((b[7] & 0x7F) << 14) | ((b[8] & 0x7F) << 7) | (b[9] & 0x7F);
        frame_start = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    if (frame_start + 4 > size || b[frame_start] != 0xFF || (b[frame_start + 1] & 0xE0) != 0xE0) return 0;
    const unsigned char* h = b + frame_start;
    const bool mpeg1 = ((h[1] >> 3) & 3) == 3;
    const bool mono = (h[3] >> 6) == 3;
    size_t offset = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)) + ((h[1] & 1) ? 0 : 2);
    if (frame_start + offset + 16 > size) return 0;
    const unsigned char* tag = h + offset;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return 0;
    uint32_t flags = read_be32(tag + 4);
    if (!(flags & 2)) return 0;
    return read_be32(tag + 8 + ((flags & 1) ? 4 : 0));
}

class Mp3Cursor : public AudioCursor {
public:
    Mp3Cursor(std::unique_ptr<MemorySource> src, mpg123_handle* mh, int encoding)
        : _src(std::move(src)), _mh(mh), _float(encoding == MPG123_ENC_FLOAT_32) {}
    ~Mp3Cursor() override {
        mpg123_close(_mh);
        mpg123_delete(_mh);
    }

    int read(float* out, int frames) override {
        if (_ended || frames <= 0) return 0;
        const size_t frame_bytes = 2 * (_float ? sizeof(float) : sizeof(int16_t));
        const size_t want = static_cast<size_t>(frames) * frame_bytes;
        auto* dst = reinterpret_cast<unsigned char*>(out);
        size_t have = 0;
        for (int tries = 0; have < want && tries < 64; ++tries) {
            size_t done = 0;
            int rc = mpg123_read(_mh, dst + have, want - have, &done);
            have += done;
            if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) continue;
            _ended = true;  // MPG123_DONE, or a decode error, which ends the stream the same way
            break;
        }
        int got = static_cast<int>(have / frame_bytes);
        if (!_float) {
            // Widen in place from the back: each float takes the room of two int16 values.
            const auto* s16 = reinterpret_cast<const int16_t*>(out);
            for (int i = got * 2 - 1; i >= 0; --i) out[i] = s16[i] * (1.0f / 32768.0f);
        }
        return got;
    }

    bool seek(int64_t frame) override {
        if (frame < 0) return false;
        off_t at = mpg123_seek(_mh, static_cast<off_t>(frame), SEEK_SET);
        if (at < 0) return false;
        _ended = false;
        return true;
    }

private:
    std::unique_ptr<MemorySource> _src;  // the decoder reads through it; freed after the decoder
    mpg123_handle* _mh;
    bool _float;
    bool _ended = false;
};

// A cursor with its own decoder over the bytes (output always stereo, so the file's channels do not matter).
std::unique_ptr<AudioCursor> open_mp3_cursor(const std::string& bytes, int) {
    auto src = std::make_unique<MemorySource>();
    src->data = reinterpret_cast<const unsigned char*>(bytes.data());
    src->size = bytes.size();
    long rate = 0;
    int channels = 0, encoding = 0;
    std::string problem;
    mpg123_handle* mh = open_decoder(src.get(), rate, channels, encoding, problem);
    if (!mh) return nullptr;
    return std::make_unique<Mp3Cursor>(std::move(src), mh, encoding);
}

}  // namespace

std::shared_ptr<AudioStream> load_mp3(std::string bytes, const std::string& what) {
    if (!looks_like_mp3(bytes)) {
        warn("audio: cannot play " + what + " as MP3: not an MP3 file");
        return nullptr;
    }
    size_t frame_start = 0;
    size_t promised = promised_stream_bytes(bytes, frame_start);
    if (promised > 0 && bytes.size() - frame_start < promised) {
        warn("audio: cannot play " + what + " as MP3: cut off (" + std::to_string(bytes.size() - frame_start) +
             " of " + std::to_string(promised) + " bytes)");
        return nullptr;
    }
    MemorySource src{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    long rate = 0;
    int channels = 0, encoding = 0;
    std::string problem;
    mpg123_handle* mh = open_decoder(&src, rate, channels, encoding, problem);
    if (!mh) {
        warn("audio: cannot play " + what + " as MP3: " + problem);
        return nullptr;
    }
    // The source channel count is the file's; the decoder's output is always stereo.
    mpg123_frameinfo info{};
    int source_channels = mpg123_info(mh, &info) == MPG123_OK && info.mode == MPG123_M_MONO ? 1 : 2;
    // Decode a little to be sure this is audio and not a lucky header in front of other bytes.
    unsigned char probe[4096];
    size_t done = 0;
    int rc = mpg123_read(mh, probe, sizeof probe, &done);
    off_t length = mpg123_length(mh);
    mpg123_close(mh);
    mpg123_delete(mh);
    if (done == 0 && rc != MPG123_OK) {
        warn("audio: cannot play " + what + " as MP3: no audio frames");
        return nullptr;
    }
    return std::make_shared<EncodedStream>(std::move(bytes), static_cast<int>(rate), source_channels,
                                           length > 0 ? static_cast<int64_t>(length) : 0, open_mp3_cursor);
}

}  // namespace rt
