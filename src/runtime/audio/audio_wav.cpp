// audio_wav.cpp: RIFF WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo.
// The header is checked once at load (every size against the bytes really present); the cursor then
// converts samples straight from the file bytes, so a long WAV costs no second copy.
#include <cstring>

#include "runtime/audio/little_endian.h"
#include "runtime/audio/mixer.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
// Only a wrapper: parse_wav() replaces it with the sub-format code, so decode_sample() sees just
// PCM or float.
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_RATE = 384000;

// Filled by parse_wav(). Until channels and bits are set, frame_bytes() is 0 and must not be used
// as a divisor.
struct WavFormat {
    uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    size_t data_offset = 0;
    size_t data_size = 0;
    int64_t frames = 0;
    int frame_bytes() const { return channels * bits / 8; }
};

// One sample at `p` as a float in -1..1.
float decode_sample(const unsigned char* p, const WavFormat& f) {
    if (f.format == FORMAT_FLOAT) {
        uint32_t u = read_u32_le(p);
        float v;
        // Copying the bits avoids an unaligned or wrongly typed read from the file bytes.
        std::memcpy(&v, &u, sizeof v);
        return v == v ? v : 0.0f;  // a NaN in the file plays as silence
    }
    switch (f.bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0 and 255 about 0.99.
    case 8: return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
    case 16: return static_cast<int16_t>(read_u16_le(p)) * (1.0f / 32768.0f);
    case 24: {
        // The three bytes go into the top of the word so that their sign bit lands in bit 31;
        // shifting back by 8 then extends the sign. FF FF FF becomes 0xFFFFFF00, which is -256,
        // and then -1.
        int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                         (static_cast<uint32_t>(p[2]) << 24));
        return static_cast<float>(v >> 8) * (1.0f / 8388608.0f);
    }
    // Only 32-bit PCM gets here, since parse_wav() refuses other widths.
    default: return static_cast<float>(static_cast<int32_t>(read_u32_le(p))) * (1.0f / 2147483648.0f);
    }
}

// Owns the file bytes that its cursors read; each cursor holds just its own position, so several
// can play one stream at once.
class WavStream : public AudioStream {
public:
    WavStream(std::string bytes, const WavFormat& format) : _bytes(std::move(bytes)), _format(format) {}
    std::unique_ptr<AudioCursor> open() const override;
    int sample_rate() const override { return _format.rate; }
    int channels() const override { return _format.channels; }
    int64_t length_frames() const override { return _format.frames; }
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(_bytes.data()) + _format.data_offset;
    }
    const WavFormat& format() const { return _format; }

private:
    std::string _bytes;
    WavFormat _format;
};

class WavCursor : public AudioCursor {
public:
    // The stream must outlive the cursor, which reads its bytes through this reference.
    explicit WavCursor(const WavStream& stream) : _stream(stream) {}

    int read(float* out, int frames) override {
        const WavFormat& f = _stream.format();
        int64_t n64 = f.frames - _pos;
        // Compared in 64 bits before narrowing, so a long remainder cannot overflow int; at the
        // end the result is 0.
        int n = static_cast<int>(n64 < frames ? (n64 > 0 ? n64 : 0) : frames);
        const int step = f.bits / 8;
        const unsigned char* p = _stream.data() + static_cast<size_t>(_pos) * f.frame_bytes();
        // `p` moves by whole frames while `step` is one sample: 24-bit stereo advances 6 bytes and
        // finds the right channel 3 bytes in.
        for (int i = 0; i < n; ++i, p += f.frame_bytes()) {
            float l = decode_sample(p, f);
            out[i * 2] = l;
            out[i * 2 + 1] = f.channels == 2 ? decode_sample(p + step, f) : l;
        }
        _pos += n;
        return n;
    }

    bool seek(int64_t frame) override {
        // The end itself is a valid target; read() then returns 0.
        if (frame < 0 || frame > _stream.format().frames) return false;
        _pos = frame;
        return true;
    }

private:
    const WavStream& _stream;
    int64_t _pos = 0;
};

std::unique_ptr<AudioCursor> WavStream::open() const { return std::make_unique<WavCursor>(*this); }

// Walks the chunks; an explanation of what is wrong, or empty when `out` describes playable audio.
std::string parse_wav(const std::string& bytes, WavFormat& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The size is tested first so the comparisons stay inside the bytes. The RIFF size field is
    // not consulted; chunks are measured against the real length.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    bool have_fmt = false, have_data = false;
    size_t pos = 12;
    // Stops once both chunks are found, so anything after them is ignored. They may come in either
    // order, because the frame count is worked out after the loop.
    while (pos + 8 <= size && !(have_fmt && have_data)) {
        const unsigned char* id = b + pos;
        const size_t chunk = read_u32_le(b + pos + 4);
        const size_t body = pos + 8;
        // Cannot wrap below zero: the loop condition guarantees the 8 header bytes are present.
        const size_t avail = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // 16 bytes cover the fields read here, the last being the bit depth at offsets 14 and
            // 15.
            if (chunk < 16 || chunk > avail) return "broken format chunk";
            out.format = read_u16_le(b + body);
            out.channels = read_u16_le(b + body + 2);
            // Dropping the top bit keeps the int non-negative; the range check below refuses what
            // is still too large.
            out.rate = static_cast<int>(read_u32_le(b + body + 4) & 0x7fffffff);
            int block_align = read_u16_le(b + body + 12);
            out.bits = read_u16_le(b + body + 14);
            if (out.format == FORMAT_EXTENSIBLE) {
                // The sub-format code sits at offsets 24 and 25, hence at least 26 bytes.
                if (chunk < 26) return "broken extensible format chunk";
                out.format = read_u16_le(b + body + 24);  // first two bytes of the sub-format GUID
            }
            if (out.channels < 1 || out.channels > 2) return std::to_string(out.channels) + " channels";
            if (out.rate < 1 || out.rate > MAX_RATE) return "sample rate " + std::to_string(out.rate);
            bool ok_bits = out.format == FORMAT_PCM ? (out.bits == 8 || out.bits == 16 || out.bits == 24 || out.bits == 32)
                                                    : out.format == FORMAT_FLOAT && out.bits == 32;
            if (!ok_bits) return "sample format " + std::to_string(out.format) + "/" + std::to_string(out.bits) + " bits";
            // The cursor steps by frame_bytes(), so the file must agree: 16-bit stereo needs 4.
            if (block_align != out.frame_bytes()) return "block size does not match the sample format";
            have_fmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // 0xFFFFFFFF is what streaming writers leave when they never learnt the size: up to the end.
            if (chunk == 0xFFFFFFFFu) {
                out.data_size = avail;
            } else if (chunk > avail) {
                return "cut off (" + std::to_string(avail) + " of " + std::to_string(chunk) + " data bytes)";
            } else {
                out.data_size = chunk;
            }
            out.data_offset = body;
            have_data = true;
        }
        // Reached by an open-ended data chunk or an oversized unknown one: nothing can follow
        // either, and `pos` must not move past the end.
        if (chunk > avail) break;
        // A 5-byte chunk whose body starts at 20 puts the next header at 26, not 25.
        pos = body + chunk + (chunk & 1);  // chunks are padded to even sizes
    }
    if (!have_fmt) return "no format chunk";
    if (!have_data) return "no data chunk";
    // Whole frames only: 10 bytes of 16-bit stereo give 2 frames and the last 2 bytes are ignored.
    // The format check above keeps the divisor from being zero.
    out.frames = static_cast<int64_t>(out.data_size / out.frame_bytes());
    if (out.frames == 0) return "no audio frames";
    return {};
}

}  // namespace

std::shared_ptr<AudioStream> load_wav(std::string bytes, const std::string& what) {
    WavFormat format;
    std::string problem = parse_wav(bytes, format);
    if (!problem.empty()) {
        warn("audio: cannot play " + what + " as WAV: " + problem);
        return nullptr;
    }
    // `format` holds an offset rather than a pointer, so it stays valid when the bytes move into
    // the stream.
    return std::make_shared<WavStream>(std::move(bytes), format);
}

}  // namespace rt
