// audio_decode_test.cpp: the WAV, Ogg Vorbis and MP3 streams: formats decode to the right samples, and
// damaged, cut-off, empty or wrong-kind bytes give a warning and no stream, never a crash or an overread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "runtime/audio/mixer.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

// Little-endian writers for building RIFF files by hand.
void put_u16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& s, uint32_t v) {
    put_u16(s, v & 0xFFFF);
    put_u16(s, v >> 16);
}
std::string chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    put_u32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s += '\0';
    return s;
}

struct WavSpec {
    uint16_t tag;  // 1 PCM, 3 float, 0xFFFE extensible (PCM inside)
    int channels, rate, bits;
};

// A WAV file holding `samples` (interleaved, -1..1), with a padded odd-sized chunk in front of "fmt ".
std::string build_wav(const WavSpec& w, const std::vector<float>& samples) {
    std::string fmt;
    put_u16(fmt, w.tag);
    put_u16(fmt, w.channels);
    put_u32(fmt, w.rate);
    put_u32(fmt, w.rate * w.channels * w.bits / 8);
    put_u16(fmt, w.channels * w.bits / 8);
    put_u16(fmt, w.bits);
    if (w.tag == 0xFFFE) {
        put_u16(fmt, 22);
        put_u16(fmt, w.bits);
        put_u32(fmt, w.channels == 2 ? 3 : 4);
        put_u16(fmt, 1);  // sub-format: PCM, then the rest of the GUID
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string data;
    for (float v : samples) {
        if (w.tag == 3) {
            uint32_t u;
            std::memcpy(&u, &v, 4);
            put_u32(data, u);
        } else if (w.bits == 8) {
            data += static_cast<char>(static_cast<int>(std::lround(v * 127)) + 128);
        } else if (w.bits == 16) {
            put_u16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
        } else if (w.bits == 24) {
            uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 8388607)));
            data += static_cast<char>(u & 0xFF);
            data += static_cast<char>((u >> 8) & 0xFF);
            data += static_cast<char>((u >> 16) & 0xFF);
        } else {
            put_u32(data, static_cast<uint32_t>(static_cast<int32_t>(std::llround(v * 2147483647.0))));
        }
    }
    std::string body = "WAVE" + chunk("LIST", "odd") + chunk("fmt ", fmt) + chunk("data", data);
    std::string file = "RIFF";
    put_u32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// Every frame of a stream, read through one cursor in uneven chunks (stereo interleaved).
std::vector<float> decode_all(const rt::AudioStream& stream, int limit_frames = 1 << 20) {
    std::vector<float> out;
    auto cursor = stream.open();
    if (!cursor) return out;
    std::vector<float> buf(777 * 2);
    int n;
    while ((n = cursor->read(buf.data(), 777)) > 0 && static_cast<int>(out.size()) / 2 < limit_frames) {
        EXPECT_LE(n, 777);
        out.insert(out.end(), buf.begin(), buf.begin() + n * 2);
    }
    return out;
}

std::string read_fixture(const std::string& name) {
    std::ifstream in(twtest::fixture("audio/" + name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Rewrites every Ogg page checksum, so a test can change header fields and still pass the page check.
void reseal_ogg_pages(std::string& bytes) {
    auto crc_of = [](const unsigned char* d, size_t n) {
        uint32_t crc = 0;
        for (size_t i = 0; i < n; ++i) {
            crc ^= static_cast<uint32_t>(d[i]) << 24;
            for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
        }
        return crc;
    };
    auto* b = reinterpret_cast<unsigned char*>(bytes.data());
    for (size_t pos = 0; pos + 27 <= bytes.size() && std::memcmp(b + pos, "OggS", 4) == 0;) {
        size_t page = 27 + b[pos + 26];
        for (size_t i = 0; i < b[pos + 26]; ++i) page += b[pos + 27 + i];
        std::memset(b + pos + 22, 0, 4);
        uint32_t crc = crc_of(b + pos, page);
        for (int k = 0; k < 4; ++k) b[pos + 22 + k] = static_cast<unsigned char>(crc >> (8 * k));
        pos += page;
    }
}

// Vorbis header fields, packed from the lowest bit of each byte up.
class VorbisBits {
public:
    VorbisBits& put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++_bit) {
            if (_bit % 8 == 0) _bytes += '\0';
            if ((value >> i) & 1) _bytes.back() = static_cast<char>(_bytes.back() | (1 << (_bit % 8)));
        }
        return *this;
    }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
    size_t _bit = 0;
};

// A codebook of `entries` with the given codeword lengths (one per entry, not sparse), and with a value
// table of `values` zeros (4 bits each) when `lookup` is 1 or 2.
void put_codebook(VorbisBits& b, uint32_t dimensions, uint32_t entries, const std::vector<int>& lengths, int lookup,
                  uint32_t values) {
    b.put(0x564342, 24).put(dimensions, 16).put(entries, 24).put(0, 1).put(0, 1);
    for (int length : lengths) b.put(static_cast<uint32_t>(length - 1), 5);
    b.put(static_cast<uint32_t>(lookup), 4);
    if (lookup == 0) return;
    b.put(0, 32).put(0, 32).put(3, 4).put(0, 1);
    for (uint32_t i = 0; i < values; ++i) b.put(0, 4);
}

// One Ogg page holding whole packets (checksum left for reseal_ogg_pages).
std::string ogg_page(const std::vector<std::string>& packets, int flags, int sequence) {
    std::string lacing, body;
    for (const std::string& p : packets) {
        for (size_t left = p.size();; left -= 255) {
            lacing += static_cast<char>(left < 255 ? left : 255);
            if (left < 255) break;
        }
        body += p;
    }
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(flags);
    page += std::string(8, '\0');   // granule position
    page += std::string("\x2a\0\0\0", 4);  // stream serial
    put_u32(page, static_cast<uint32_t>(sequence));
    put_u32(page, 0);               // checksum
    page += static_cast<char>(lacing.size());
    return page + lacing + body;
}

// A mono 8 kHz Vorbis file whose setup header holds a plain codebook, then the one that `codebook`
// writes, and one floor, residue, mapping and mode that stb_vorbis takes. The floor reads one value with
// the second codebook, and the one audio packet has it read all ones: a codeword no table lookup finds,
// so the decoder searches the codebook's codewords one by one.
std::string vorbis_file(const std::function<void(VorbisBits&)>& codebook) {
    std::string id = std::string("\x01vorbis", 7);
    put_u32(id, 0);  // version
    id += '\x01';    // channels
    put_u32(id, 8000);
    for (int i = 0; i < 3; ++i) put_u32(id, 0);  // bit rates
    id += '\x88';                                // both block sizes 256
    id += '\x01';
    std::string comments = std::string("\x03vorbis", 7);
    put_u32(comments, 4);
    comments += "test";
    put_u32(comments, 0);
    comments += '\x01';
    VorbisBits b;
    b.put(1, 8);  // two codebooks
    put_codebook(b, 1, 2, {1, 1}, 0, 0);
    codebook(b);
    b.put(0, 6).put(0, 16);                                                   // time domain
    // Floor 1: one partition of class 0 (one value, read with codebook 1), 4 range bits, the value at x 8.
    b.put(0, 6).put(1, 16).put(1, 5).put(0, 4).put(0, 3).put(0, 2).put(2, 8).put(0, 2).put(4, 4).put(8, 4);
    b.put(0, 6).put(0, 16).put(0, 24).put(0, 24).put(0, 24).put(0, 6).put(0, 8).put(0, 3).put(0, 1);  // residue
    b.put(0, 6).put(0, 16).put(0, 1).put(0, 1).put(0, 2).put(0, 8).put(0, 8).put(0, 8);  // mapping
    b.put(0, 6).put(0, 1).put(0, 16).put(0, 16).put(0, 8);                    // mode
    b.put(1, 1);                                                              // framing
    VorbisBits audio;
    audio.put(0, 1).put(1, 1).put(0, 8).put(0, 8).put(0xFFFFFFFF, 32);  // audio; floor used, its ends at 0
    std::string file = ogg_page({id}, 0x02, 0) + ogg_page({comments, "\x05vorbis" + b.bytes()}, 0, 1) +
                       ogg_page({audio.bytes()}, 0x04, 2);
    reseal_ogg_pages(file);
    return file;
}

// Upward zero crossings of one channel, which count a tone's periods.
int rising_crossings(const std::vector<float>& s, int channel) {
    int n = 0;
    for (size_t i = 2 + channel; i < s.size(); i += 2)
        if (s[i - 2] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

float rms(const std::vector<float>& s, int channel) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = channel; i < s.size(); i += 2, ++count) sum += s[i] * s[i];
    return count ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

class AudioDecodeTest : public testing::Test {
protected:
    void SetUp() override {
        rt::set_log_sink([this](bool, const std::string& m) { warnings.push_back(m); });
    }
    void TearDown() override { rt::set_log_sink(nullptr); }
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(AudioDecodeTest, WavFormatsDecodeToTheirSamples) {
    const std::vector<float> tone = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.99f, 0.125f, -0.75f};
    struct Case {
        WavSpec spec;
        float tolerance;
    } cases[] = {
        {{1, 1, 22050, 8}, 1.0f / 64}, {{1, 1, 32000, 16}, 1e-4f}, {{1, 2, 44100, 16}, 1e-4f},
        {{1, 2, 48000, 24}, 1e-6f},    {{1, 1, 8000, 32}, 1e-6f},  {{3, 2, 44100, 32}, 0.0f},
        {{0xFFFE, 2, 48000, 16}, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.spec.tag << ", " << c.spec.channels << " ch, " << c.spec.bits << " bits");
        auto stream = rt::load_wav(build_wav(c.spec, tone), "tone.wav");
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->sample_rate(), c.spec.rate);
        EXPECT_EQ(stream->channels(), c.spec.channels);
        const int frames = static_cast<int>(tone.size()) / c.spec.channels;
        EXPECT_EQ(stream->length_frames(), frames);
        std::vector<float> got = decode_all(*stream);
        ASSERT_EQ(got.size(), static_cast<size_t>(frames) * 2);
        for (int f = 0; f < frames; ++f) {
            for (int ch = 0; ch < 2; ++ch) {
                float want = tone[f * c.spec.channels + (c.spec.channels == 2 ? ch : 0)];
                EXPECT_NEAR(got[f * 2 + ch], want, c.tolerance) << "frame " << f << " channel " << ch;
            }
        }
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioDecodeTest, WavCursorSeeksAndStopsAtTheEnd) {
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = i / 128.0f;
    auto stream = rt::load_wav(build_wav({1, 1, 32000, 16}, ramp), "ramp.wav");
    ASSERT_NE(stream, nullptr);
    auto cursor = stream->open();
    ASSERT_TRUE(cursor->seek(90));
    float buf[64 * 2];
    EXPECT_EQ(cursor->read(buf, 64), 10);
    EXPECT_NEAR(buf[0], 90 / 128.0f, 1e-4);
    EXPECT_EQ(cursor->read(buf, 64), 0);
    EXPECT_FALSE(cursor->seek(101));
    EXPECT_FALSE(cursor->seek(-1));
}

TEST_F(AudioDecodeTest, BrokenWavGivesNoStreamAndAWarningNamingTheFile) {
    const std::vector<float> tone(64, 0.25f);
    const std::string good = build_wav({1, 2, 44100, 16}, tone);
    auto patched = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Offsets in `good`: "LIST" chunk 12..23, "fmt " header at 24, its body at 32, "data" at 48.
    std::string fmt_too_long;
    put_u32(fmt_too_long, 100000);
    std::string empty_data;
    put_u32(empty_data, 0);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only RIFF", "RIFF"},
        {"not WAVE", patched(8, "AVI ")},
        {"three channels", patched(34, std::string("\x03\x00", 2))},
        {"12 bits", patched(46, std::string("\x0C\x00", 2))},
        {"float of 16 bits", patched(32, std::string("\x03\x00", 2))},
        {"block size mismatch", patched(44, std::string("\x05\x00", 2))},
        {"zero rate", patched(36, std::string("\0\0\0\0", 4))},
        {"format chunk past the end", patched(28, fmt_too_long)},
        {"no data chunk", good.substr(0, 48)},
        {"no frames", patched(52, empty_data).substr(0, 56)},
        {"no format chunk", patched(24, "junk")},
        {"cut inside the header", good.substr(0, 30)},
        {"cut inside the data", good.substr(0, good.size() - 6)},
        {"an Ogg file", read_fixture("tone_mono_44100.ogg")},
    };
    for (const Case& c : cases) {
        warnings.clear();
        EXPECT_EQ(rt::load_wav(c.bytes, "music/broken.wav"), nullptr) << c.what;
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("music/broken.wav"), std::string::npos) << warnings[0];
    }
}

TEST_F(AudioDecodeTest, WavWithUnknownDataSizePlaysToTheEnd) {
    const std::vector<float> tone(200, 0.25f);  // 100 stereo frames of 4 bytes
    std::string streamed = build_wav({1, 2, 44100, 16}, tone);
    streamed.replace(52, 4, std::string("\xFF\xFF\xFF\xFF", 4));  // the "data" size a streaming writer leaves
    streamed.resize(streamed.size() - 40);
    auto stream = rt::load_wav(streamed, "streamed.wav");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->length_frames(), 90);
    EXPECT_EQ(decode_all(*stream).size(), 90u * 2);
}

TEST_F(AudioDecodeTest, EncodedTonesDecodeToTheirPitchAndLength) {
    struct Case {
        const char* file;
        int rate, channels;
        int left_hz, right_hz;
    } cases[] = {
        {"tone_mono_44100.ogg", 44100, 1, 440, 440},
        {"tone_stereo_48000.ogg", 48000, 2, 440, 660},
        {"tone_mono_44100.mp3", 44100, 1, 440, 440},
        {"tone_stereo_48000.mp3", 48000, 2, 440, 660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string bytes = read_fixture(c.file);
        ASSERT_FALSE(bytes.empty()) << "fixture missing; run tests/fixtures/make_audio_fixtures.sh";
        bool ogg = std::string(c.file).find(".ogg") != std::string::npos;
        auto stream = ogg ? rt::load_ogg(bytes, c.file) : rt::load_mp3(bytes, c.file);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->sample_rate(), c.rate);
        EXPECT_EQ(stream->channels(), c.channels);
        EXPECT_NEAR(stream->length_seconds(), 1.0, 0.03);
        std::vector<float> s = decode_all(*stream);
        EXPECT_NEAR(static_cast<double>(s.size()) / 2 / c.rate, 1.0, 0.03);
        EXPECT_NEAR(rising_crossings(s, 0), c.left_hz, 6);
        EXPECT_NEAR(rising_crossings(s, 1), c.right_hz, 6);
        EXPECT_NEAR(rms(s, 0), 16000.0f / 32768.0f / std::sqrt(2.0f), 0.05f);
        if (c.channels == 1) {
            bool same = true;
            for (size_t i = 0; i + 1 < s.size(); i += 2) same = same && s[i] == s[i + 1];
            EXPECT_TRUE(same) << "mono plays the same on both sides";
        }
        auto cursor = stream->open();
        ASSERT_TRUE(cursor->seek(c.rate / 2));
        std::vector<float> buf(c.rate * 2);
        int rest = 0, n;
        while ((n = cursor->read(buf.data(), c.rate)) > 0) rest += n;
        EXPECT_NEAR(rest, c.rate / 2, c.rate / 30);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioDecodeTest, LoadAudioResPicksTheDecoderByExtension) {
    twtest::TempDir res;
    res.write("music/a.OGG", read_fixture("tone_mono_44100.ogg"));
    res.write("music/b.mp3", read_fixture("tone_mono_44100.mp3"));
    res.write("music/c.wav", build_wav({1, 1, 32000, 16}, std::vector<float>(32, 0.1f)));
    res.write("music/d.flac", "fLaC");
    twtest::RedirectedFiles files(res.path());
    EXPECT_NE(rt::load_audio_res("music/a.OGG"), nullptr);
    EXPECT_NE(rt::load_audio_res("music/b.mp3"), nullptr);
    EXPECT_NE(rt::load_audio_res("music/c.wav"), nullptr);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(rt::load_audio_res("music/d.flac"), nullptr);
    EXPECT_EQ(rt::load_audio_res("music/none.ogg"), nullptr);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AudioDecodeTest, DamagedCompressedFilesNeverCrash) {
    // Cut-off and bit-flipped versions of the real fixtures: each either loads and then decodes to the
    // end without reading out of bounds (the sanitizer build checks), or gives null with a warning.
    // A cut-off file, which its own framing gives away, must give null.
    std::mt19937 rng(1234);
    for (const char* file : {"tone_stereo_48000.ogg", "tone_stereo_48000.mp3", "tone_mono_44100.mp3"}) {
        const std::string good = read_fixture(file);
        ASSERT_FALSE(good.empty());
        const bool ogg = std::string(file).find(".ogg") != std::string::npos;
        auto load = [&](const std::string& b) { return ogg ? rt::load_ogg(b, file) : rt::load_mp3(b, file); };
        std::vector<std::string> variants;
        for (size_t cut = 1; cut < good.size(); cut += good.size() / 23 + 1) variants.push_back(good.substr(0, cut));
        for (int i = 0; i < 24; ++i) {
            std::string flipped = good;
            for (int k = 0; k < 1 + i % 4; ++k) flipped[rng() % flipped.size()] ^= static_cast<char>(1 + rng() % 255);
            variants.push_back(flipped);
        }
        for (const std::string& v : variants) {
            warnings.clear();
            auto stream = load(v);
            if (!stream) {
                EXPECT_FALSE(warnings.empty());
                continue;
            }
            std::vector<float> s = decode_all(*stream, 10 * 48000);
            for (float x : s) ASSERT_TRUE(std::isfinite(x));
        }
        for (size_t cut : {size_t(20), good.size() / 2, good.size() - 1}) {
            warnings.clear();
            EXPECT_EQ(load(good.substr(0, cut)), nullptr) << file << " cut to " << cut << " bytes";
            EXPECT_EQ(warnings.size(), 1u);
        }
    }
}

TEST_F(AudioDecodeTest, OggHeadersWithLengthsPastTheirPacketAreRefused) {
    // Intact pages whose Vorbis header fields lie: the decoder would trust them (allocate what a
    // comment count asks for, crash cleaning up when that fails, or resample from an absurd rate).
    const std::string good = read_fixture("tone_mono_44100.ogg");
    const size_t id = good.find("\x01vorbis"), comments = good.find("\x03vorbis");
    ASSERT_NE(id, std::string::npos);
    ASSERT_NE(comments, std::string::npos);
    uint32_t vendor = 0;
    std::memcpy(&vendor, good.data() + comments + 7, 4);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"vendor length", comments + 7, 0x7FFFFFF0u},
        {"comment count", comments + 11 + vendor, 0x7FFFFFFFu},
        {"sample rate", id + 12, 0x7FFFFFFFu},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k) bytes[c.at + k] = static_cast<char>(c.value >> (8 * k));
        reseal_ogg_pages(bytes);
        warnings.clear();
        EXPECT_EQ(rt::load_ogg(bytes, "music/x.ogg"), nullptr) << c.what;
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("music/x.ogg"), std::string::npos) << warnings[0];
    }
    std::string resealed = good;
    reseal_ogg_pages(resealed);
    EXPECT_NE(rt::load_ogg(resealed, "music/x.ogg"), nullptr);
}

TEST_F(AudioDecodeTest, DamagedOggCodebooksAreRefusedWithoutLeaking) {
    // Codeword lengths that overfill the code tree make stb_vorbis give up inside a codebook, on an error
    // path that left its temporary codebook memory behind (sparse codebooks keep their lengths there);
    // the sanitizer build's leak check fails the program if any is lost again.
    const std::function<void(VorbisBits&)> overfull[] = {
        [](VorbisBits& b) { put_codebook(b, 1, 3, {1, 1, 1}, 0, 0); },
        [](VorbisBits& b) {
            b.put(0x564342, 24).put(1, 16).put(16, 24).put(0, 1).put(1, 1);  // sparse, 16 entries
            for (int entry = 0; entry < 16; ++entry) {
                if (entry < 3) {
                    b.put(1, 1).put(0, 5);  // present, 1 bit
                } else {
                    b.put(0, 1);
                }
            }
            b.put(0, 4);
        },
    };
    for (const auto& book : overfull) {
        warnings.clear();
        EXPECT_EQ(rt::load_ogg(vorbis_file(book), "music/x.ogg"), nullptr);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("no readable Vorbis stream"), std::string::npos) << warnings[0];
    }
}

TEST_F(AudioDecodeTest, OggCodebooksThatOverflowTheDecodersArithmeticAreRefused) {
    // stb_vorbis sizes a lookup-1 codebook with pow() converted to int, and matches the codewords of a
    // small codebook against (1 << length) - 1 in int: both overflow (undefined in C) on headers that
    // are otherwise well formed. Such codebooks are refused before it reads them; their neighbours play.
    using Book = std::function<void(VorbisBits&)>;
    struct Case {
        const char* what;
        bool plays;
        Book book;
    } cases[] = {
        {"two 1-bit codewords", true, [](VorbisBits& b) { put_codebook(b, 1, 2, {1, 1}, 0, 0); }},
        {"a 3 x 3 lookup-1 grid", true, [](VorbisBits& b) { put_codebook(b, 2, 9, {1, 2, 3, 4, 5, 6, 7, 8, 8}, 1, 3); }},
        {"a lookup-2 table", true, [](VorbisBits& b) { put_codebook(b, 2, 2, {1, 1}, 2, 4); }},
        {"19 dimensions over one entry", true, [](VorbisBits& b) { put_codebook(b, 19, 1, {1}, 1, 1); }},
        {"20 dimensions over one entry", false, [](VorbisBits& b) { put_codebook(b, 20, 1, {1}, 1, 1); }},
        {"31 dimensions over one entry", false, [](VorbisBits& b) { put_codebook(b, 31, 1, {1}, 1, 1); }},
        {"a 30-bit codeword", true, [](VorbisBits& b) { put_codebook(b, 1, 2, {1, 30}, 0, 0); }},
        {"a 31-bit codeword", false, [](VorbisBits& b) { put_codebook(b, 1, 2, {1, 31}, 0, 0); }},
        {"ordered codewords of 31 bits", false,
         [](VorbisBits& b) { b.put(0x564342, 24).put(1, 16).put(2, 24).put(1, 1).put(30, 5).put(2, 2).put(0, 4); }},
        {"a value table longer than the header", false,
         [](VorbisBits& b) {
             b.put(0x564342, 24).put(1, 16).put(0xFFFFFF, 24).put(1, 1).put(0, 5).put(0xFFFFFF, 24);
             b.put(2, 4).put(0, 32).put(0, 32).put(3, 4).put(0, 1);
         }},
    };
    for (const Case& c : cases) {
        warnings.clear();
        auto stream = rt::load_ogg(vorbis_file(c.book), "music/crafted.ogg");
        EXPECT_EQ(stream != nullptr, c.plays) << c.what;
        if (c.plays) {
            EXPECT_TRUE(warnings.empty()) << c.what << ": " << (warnings.empty() ? "" : warnings[0]);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("music/crafted.ogg"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("codebook 1"), std::string::npos) << c.what << ": " << warnings[0];
    }
}

TEST_F(AudioDecodeTest, OggSeekLandsOnItsFrameAndSurvivesALyingLength) {
    // The last page's position claims more than 2^32 frames, far more than the file holds. Seeking past
    // the real end must fail quietly (the decoder's own page search fails an assertion there, which
    // ends the program); within it, the cursor must land on exactly the frame asked for.
    std::string bytes = read_fixture("tone_stereo_48000.ogg");
    const size_t last_page = bytes.rfind("OggS");
    ASSERT_NE(last_page, std::string::npos);
    const uint64_t claimed = (uint64_t(1) << 32) | 48000;
    for (int k = 0; k < 8; ++k) bytes[last_page + 6 + k] = static_cast<char>(claimed >> (8 * k));
    reseal_ogg_pages(bytes);
    auto stream = rt::load_ogg(bytes, "music/long.ogg");
    ASSERT_NE(stream, nullptr);
    const std::vector<float> all = decode_all(*stream);
    ASSERT_GT(all.size(), 2u * 30000);

    auto cursor = stream->open();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->seek(static_cast<int64_t>(all.size() / 2) + 2000));
    for (int64_t frame : {int64_t(24000), int64_t(0), int64_t(1)}) {
        ASSERT_TRUE(cursor->seek(frame)) << frame;
        float got[2 * 64];
        ASSERT_EQ(cursor->read(got, 64), 64);
        for (int i = 0; i < 128; ++i) ASSERT_FLOAT_EQ(got[i], all[static_cast<size_t>(frame) * 2 + i]) << frame;
    }
}

TEST_F(AudioDecodeTest, EmptyGarbageAndWrongKindGiveNoStream) {
    std::mt19937 rng(99);
    std::string garbage(6000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng() & 0x7F);  // no 0xFF byte: no MPEG frame sync
    const std::string ogg = read_fixture("tone_mono_44100.ogg");
    const std::string mp3 = read_fixture("tone_mono_44100.mp3");
    const std::string wav = build_wav({1, 1, 32000, 16}, std::vector<float>(64, 0.1f));
    struct Case {
        const char* what;
        bool as_ogg;
        std::string bytes;
    } cases[] = {
        {"empty ogg", true, ""},
        {"garbage ogg", true, garbage},
        {"OggS then garbage", true, "OggS" + garbage},
        {"mp3 as ogg", true, mp3},
        {"wav as ogg", true, wav},
        {"empty mp3", false, ""},
        {"garbage mp3", false, garbage},
        {"ID3 then garbage", false, "ID3\x04\0\0\0\0\0\x10" + garbage},
        {"ogg as mp3", false, ogg},
        {"wav as mp3", false, wav},
    };
    for (const Case& c : cases) {
        warnings.clear();
        auto stream = c.as_ogg ? rt::load_ogg(c.bytes, "music/x") : rt::load_mp3(c.bytes, "music/x");
        EXPECT_EQ(stream, nullptr) << c.what;
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("music/x"), std::string::npos) << warnings[0];
    }
}

TEST_F(AudioDecodeTest, CompressedStreamsLoopThroughTheMixer) {
    for (const char* file : {"tone_mono_44100.ogg", "tone_stereo_48000.mp3"}) {
        SCOPED_TRACE(file);
        std::string bytes = read_fixture(file);
        bool ogg = std::string(file).find(".ogg") != std::string::npos;
        auto stream = ogg ? rt::load_ogg(bytes, file) : rt::load_mp3(bytes, file);
        ASSERT_NE(stream, nullptr);
        stream->loop = true;
        rt::Mixer::get().open(true);
        rt::AudioPlayer p;
        int ends = 0;
        p.on_finished = [&] { ++ends; };
        p.set_stream(stream);
        p.set_pitch(1.5f);
        p.play();
        std::vector<float> out(rt::MIX_RATE * 2);
        for (int i = 0; i < 3; ++i) rt::Mixer::get().pump(rt::MIX_RATE, out.data());  // 4.5 s of a 1 s tone
        rt::Mixer::get().dispatch_events();
        EXPECT_TRUE(p.is_playing());
        EXPECT_EQ(ends, 0);
        EXPECT_GT(rms(out, 0), 0.2f);
        EXPECT_LT(p.position_seconds(), 1.0);
    }
}
