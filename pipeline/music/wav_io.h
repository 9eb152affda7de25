// wav_io.h: 16-bit PCM WAV files for the music bake: writing the rendered tracks (with seeded
// triangular dither, so the same score always gives the same bytes) and reading WAVs back to measure.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dsp.h"
#include "loudness.h"

namespace twm {

namespace detail {
inline void put_u32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void put_u16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}
inline uint32_t get_u32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | (unsigned char)b[at + size_t(i)];
    return v;
}
inline uint16_t get_u16(const std::string& b, size_t at) {
    return uint16_t((unsigned char)b[at] | ((unsigned char)b[at + 1] << 8));
}
}  // namespace detail

// The bytes of a stereo 16-bit WAV at SAMPLE_RATE.
inline std::string encode_wav16(const Stereo& s, uint64_t dither_seed) {
    using namespace detail;
    const uint32_t frames = uint32_t(s.frames());
    const uint32_t data = frames * 4;
    std::string b;
    b.reserve(44 + data);
    b += "RIFF";
    put_u32(b, 36 + data);
    b += "WAVEfmt ";
    put_u32(b, 16);
    put_u16(b, 1);  // PCM
    put_u16(b, 2);
    put_u32(b, SAMPLE_RATE);
    put_u32(b, SAMPLE_RATE * 4);
    put_u16(b, 4);
    put_u16(b, 16);
    b += "data";
    put_u32(b, data);
    Rng rng(dither_seed);
    for (uint32_t i = 0; i < frames; ++i) {
        for (float v : {s.l[i], s.r[i]}) {
            // Triangular dither of one step keeps quiet fades smooth instead of gritty.
            double d = (rng.uniform() - rng.uniform());
            double x = std::round(double(v) * 32767.0 + d);
            x = std::fmin(32767.0, std::fmax(-32768.0, x));
            put_u16(b, uint16_t(int16_t(x)));
        }
    }
    return b;
}

inline bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

inline bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Reads a 16-bit PCM WAV (mono or stereo) into floats; false with a reason for anything else.
inline bool decode_wav16(const std::string& b, Stereo& out, int& rate, std::string& why) {
    using namespace detail;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF WAVE file";
        return false;
    }
    int channels = 0, bits = 0;
    rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t len = get_u32(b, at + 4);
        size_t body = at + 8;
        if (len > b.size() - body) len = uint32_t(b.size() - body);  // tolerate a short last chunk
        if (id == "fmt " && len >= 16) {
            if (get_u16(b, body) != 1) { why = "not PCM"; return false; }
            channels = get_u16(b, body + 2);
            rate = int(get_u32(b, body + 4));
            bits = get_u16(b, body + 14);
        } else if (id == "data") {
            if (bits != 16 || (channels != 1 && channels != 2)) {
                why = "only 16-bit mono or stereo is read";
                return false;
            }
            size_t frames = len / size_t(2 * channels);
            out.resize(0);
            out.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                size_t p = body + i * size_t(2 * channels);
                out.l[i] = float(int16_t(get_u16(b, p)) / 32768.0);
                out.r[i] = channels == 2 ? float(int16_t(get_u16(b, p + 2)) / 32768.0) : out.l[i];
            }
            if (channels == 1) out.r.clear();
            return true;
        }
        at = body + len + (len & 1);
    }
    why = "no data chunk";
    return false;
}

}  // namespace twm
