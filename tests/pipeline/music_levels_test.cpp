// music_levels_test.cpp: the music synthesiser of the bake step: the loudness meter against signals
// of known loudness, score parsing (and its faults with line numbers), byte-identical renders,
// mastering to the loudness target under the peak ceiling, and the game's own scores.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../pipeline/music/loudness.h"
#include "../../pipeline/music/render.h"
#include "../../pipeline/music/score.h"
#include "../../pipeline/music/wav_io.h"

namespace {

std::vector<float> sine(double hz, double amp, double seconds) {
    std::vector<float> v(size_t(seconds * twm::SAMPLE_RATE));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = float(amp * std::sin(2 * twm::PI * hz * double(i) / twm::SAMPLE_RATE));
    return v;
}

std::vector<float> concat(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A short score using every voice, small enough to render in a test.
const char* SNIPPET = R"(title Snippet
tempo 120
meter 4/4
swing 0.56
tail 1
seed 5
instrument pad pad vol=0.5
instrument pl pluck pan=-0.4
instrument ma marimba pan=0.3
instrument be bell
instrument mb musicbox
instrument ba bass
instrument ke keys
instrument fl flute
instrument dr kit rev=0.1
pattern A
  pad: c4+e4+g4:w
  pl: c4:e e4 g4 c5 g4 e4 c4 e4
  ma: e5:q g5 e5 c5
  be: c5:h g5
  mb: c6:q e6 g6 e6
  ba: c2:q r c2 g2
  ke: r:e c4+e4+g4 r c4+e4+g4 r c4+e4+g4 r c4+e4+g4
  fl: g4:q. a4:e g4:q e4
  dr: k:e sh rim sh k sh rim sh
end
song A*2
)";

twm::Score parse_ok(const std::string& text) {
    twm::ParseResult r = twm::parse_score(text);
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    return r.score;
}

}  // namespace

// Integrated loudness of signals whose value follows from the definition: a 997 Hz tone sits where
// the K-weighting is 0 dB after the -0.691 offset, so one channel at amplitude A reads
// 20 log10(A) - 3.01 LUFS and two such channels 3.01 dB more; the gates drop silence and
// passages more than 10 LU below the rest.
TEST(MusicLoudness, KnownSignals) {
    const auto tone = sine(997, 0.1, 10);
    const std::vector<float> none;
    // Where 10 s of tone meet what follows, three of the 100 overlapping blocks hold 3/4, 1/2 and
    // 1/4 of the tone; they pass both gates and lower the mean to 98.5 %.
    const double edge = 10 * std::log10(0.985);
    struct Case {
        const char* name;
        std::vector<float> left, right;
        double expected, tolerance;
    };
    const Case cases[] = {
        {"one channel at -20 dBFS", tone, std::vector<float>(tone.size(), 0.f), -23.01, 0.05},
        {"mono input", tone, none, -23.01, 0.05},
        {"both channels at -20 dBFS", tone, tone, -20.0, 0.05},
        {"-30 dBFS", sine(997, 0.0316228, 10), none, -33.01, 0.05},
        {"silence after the tone is gated out", concat(tone, std::vector<float>(tone.size(), 0.f)), none,
         -23.01 + edge, 0.05},
        {"a passage 40 dB lower is gated out", concat(tone, sine(997, 0.001, 10)), none, -23.01 + edge,
         0.05},
        // The weighting's high shelf lifts the top by about 4 dB and its high-pass cuts the bottom.
        {"8 kHz reads louder", sine(8000, 0.1, 10), none, -19.6, 0.6},
        {"20 Hz reads quieter", sine(20, 0.1, 10), none, -37.0, 3.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(twm::integrated_lufs(c.left, c.right), c.expected, c.tolerance) << c.name;
}

TEST(MusicLoudness, TooShortOrSilentIsSilent) {
    EXPECT_EQ(twm::integrated_lufs(sine(997, 0.5, 0.39), {}), twm::LUFS_SILENT);
    EXPECT_EQ(twm::integrated_lufs(std::vector<float>(32000, 0.f), {}), twm::LUFS_SILENT);
    EXPECT_EQ(twm::integrated_lufs(sine(997, 1e-5, 2), {}), twm::LUFS_SILENT);  // below -70 LUFS
}

// Every fault is reported with the line it is on, never as a crash or a half-read score.
TEST(MusicScore, FaultsNameTheirLine) {
    const std::string head = "tempo 100\ninstrument a pluck\n";  // lines 1-2
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {head + "volume 3\nsong x\n", 3, "unknown directive 'volume'"},
        {head + "pattern x\n  a: c4:w\n  a: h4:w\nend\nsong x\n", 5, "bad pitch 'h4'"},
        {head + "pattern x\n  a: c4:h d4 e4 | f4:w\nend\nsong x\n", 4, "bar 1 of 'a' lasts 6 beats"},
        {head + "pattern x\n  a: c4:w\n  b: c4:w\nend\nsong x\n", 5, "unknown instrument 'b'"},
        {head + "pattern x\n  a: c4:z\nend\nsong x\n", 4, "bad duration"},
        {head + "pattern x\n  a: ~:w\nend\nsong x\n", 4, "'~' continues a note"},
        {head + "pattern x\n  a: c4:w\nend\nsong y\n", 6, "unknown pattern 'y'"},
        {head + "pattern x\n  a: c4:w\nend\n", 5, "no 'song' line"},
        {head + "pattern x\n  a: c4:w\n", 4, "has no 'end'"},
        {"tempo 400\n", 1, "'tempo' must lie between"},
        {"instrument a kazoo\n", 1, "unknown voice 'kazoo'"},
        {"instrument a pluck vol=9\n", 1, "'vol' must lie between"},
        {"instrument d kit\npattern x\n  d: c4:w\nend\nsong x\n", 3, "unknown drum 'c4'"},
        {"meter 5/3\n", 1, "time signature"},
        // Parts that do not tile the pattern are caught at its end.
        {"meter 3/4\ninstrument a pluck\ninstrument b bass\npattern x\n  a: c4:h. | c4:h.\n"
         "  b: c2:h. | c2:h. | c2:h.\nend\nsong x\n",
         7, "does not fill the pattern's 9 evenly"},
    };
    for (const auto& c : cases) {
        twm::ParseResult r = twm::parse_score(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text << "\n" << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
}

TEST(MusicScore, BinaryJunkIsAFaultNotACrash) {
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk.push_back(char((i * 7919) % 251));
    EXPECT_FALSE(twm::parse_score(junk).ok);
    EXPECT_FALSE(twm::parse_score("").ok);
}

// Sticky durations, dotted values, ties across a bar, chords, comments after sharps, and a short
// groove repeated across its pattern.
TEST(MusicScore, NotesLandOnTheirBeats) {
    twm::Score s = parse_ok(
        "tempo 90\n"
        "instrument a pluck oct=-1\n"
        "instrument d kit\n"
        "pattern x   # two bars\n"
        "  a: c4:h e4 | ~:q g4:e. f#4:s r:h   # f#4 is a sharp, this is a comment\n"
        "  d: k:q sh @100 k+rim sh\n"
        "end\n"
        "song x*3\n");
    ASSERT_EQ(s.patterns.size(), 1u);
    EXPECT_EQ(s.song, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(s.instruments[0].octave, -1);
    const twm::Pattern& p = s.patterns[0];
    EXPECT_DOUBLE_EQ(p.length, 8);
    const auto& a = p.parts[0].notes;
    ASSERT_EQ(a.size(), 4u);
    struct Want { double beat, length; int pitch; };
    const Want want[] = {{0, 2, 60}, {2, 3, 64}, {5, 0.75, 67}, {5.75, 0.25, 66}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(a[i].beat, want[i].beat) << i;
        EXPECT_DOUBLE_EQ(a[i].length, want[i].length) << i;
        EXPECT_EQ(a[i].pitch, want[i].pitch) << i;
    }
    // The one-bar drum groove (5 hits: k, sh, k+rim, sh) fills both bars.
    const auto& d = p.parts[1].notes;
    ASSERT_EQ(d.size(), 10u);
    EXPECT_DOUBLE_EQ(d[5].beat, 4);
    EXPECT_EQ(d[2].pitch, twm::DRUM_KICK);
    EXPECT_EQ(d[3].pitch, twm::DRUM_RIM);
    EXPECT_DOUBLE_EQ(d[3].beat, 2);
    EXPECT_NEAR(d[3].velocity, 100.0 / 127.0, 1e-9);
    EXPECT_NEAR(d[0].velocity, 0.8, 1e-9);
}

// The same score gives the same bytes; the seed is what varies the small looseness of playing.
TEST(MusicRender, SameScoreSameBytes) {
    twm::Score s = parse_ok(SNIPPET);
    const std::string a = twm::encode_wav16(twm::render_score(s), 7);
    const std::string b = twm::encode_wav16(twm::render_score(parse_ok(SNIPPET)), 7);
    EXPECT_TRUE(a == b);
    s.seed = 6;
    EXPECT_FALSE(twm::encode_wav16(twm::render_score(s), 7) == a);
}

// Quiet and loud mixes both come out at the target loudness, under the ceiling, silent at both ends.
TEST(MusicRender, MasteredToTargetUnderCeiling) {
    twm::Score quiet = parse_ok(SNIPPET);
    twm::Score loud = quiet;
    for (auto& ins : loud.instruments) ins.volume = 2.0;
    // A hard-hitting kick far above the rest makes the limiter work.
    loud.instruments.back().volume = 2.0;
    for (auto& p : loud.patterns)
        for (auto& part : p.parts)
            for (auto& n : part.notes) n.velocity = 1.0;
    for (const twm::Score* s : {&quiet, &loud}) {
        twm::RenderReport rep;
        twm::Stereo out = twm::render_score(*s, &rep);
        EXPECT_NEAR(rep.lufs, twm::MasterSettings{}.target_lufs, 0.3);
        EXPECT_NEAR(twm::integrated_lufs(out), rep.lufs, 1e-9);
        EXPECT_LE(rep.peak_db, -1.5 + 1e-4);
        EXPECT_EQ(out.l.front(), 0.f);
        EXPECT_EQ(out.r.back(), 0.f);
        EXPECT_NEAR(rep.seconds, 2 * 2.0 + 1.0, 0.01);  // two bars at 120 bpm plus the tail
    }
}

// Each drum of the kit has its own sound: the kick lowest, the rim in the middle, the shaker highest
// (counted by zero crossings, which follow the main frequency of each).
TEST(MusicRender, KitDrumsDiffer) {
    auto crossings = [](const char* drum) {
        std::string text = std::string("tempo 100\ninstrument d kit\npattern p\n  d: ") + drum +
                           ":q " + drum + " " + drum + " " + drum + "\nend\nsong p\n";
        twm::Stereo s = twm::mix_score(parse_ok(text));
        int n = 0;
        for (size_t i = 1; i < s.frames(); ++i) n += (s.l[i - 1] < 0) != (s.l[i] < 0);
        return n;
    };
    int kick = crossings("kick"), rim = crossings("rim"), shaker = crossings("shaker");
    EXPECT_LT(kick * 4, rim);
    EXPECT_LT(rim * 2, shaker);
}

TEST(MusicRender, LimiterHoldsCeilingWithoutSteps) {
    twm::Stereo s;
    s.l = sine(220, 0.3, 1);
    s.r = s.l;
    for (size_t i = 16000; i < 16100; ++i) s.l[i] = 1.5f;  // a burst far over the ceiling
    twm::limit_peaks(s, 0.5);
    EXPECT_LE(twm::peak_dbfs(s), twm::gain_to_db(0.5) + 1e-4);
    // The gain ramps in over the look-ahead: the sine before the burst is already turned down,
    // but no single step between samples is larger than the sine itself makes.
    double max_step = 0;
    for (size_t i = 1; i < 16000; ++i) max_step = std::max(max_step, double(std::fabs(s.r[i] - s.r[i - 1])));
    EXPECT_LT(max_step, 0.3 * 2 * twm::PI * 220 / twm::SAMPLE_RATE * 1.01);
    EXPECT_LT(std::fabs(s.r[15999]), 0.3 * 0.5 / 1.5 + 0.01);
}

TEST(MusicWav, RoundTripAndRejects) {
    twm::Stereo s;
    s.l = sine(440, 0.5, 0.1);
    s.r = sine(660, 0.25, 0.1);
    std::string bytes = twm::encode_wav16(s, 1);
    twm::Stereo back;
    int rate = 0;
    std::string why;
    ASSERT_TRUE(twm::decode_wav16(bytes, back, rate, why)) << why;
    EXPECT_EQ(rate, 32000);
    ASSERT_EQ(back.frames(), s.frames());
    for (size_t i = 0; i < s.frames(); i += 97) {
        EXPECT_NEAR(back.l[i], s.l[i], 2.0 / 32768);
        EXPECT_NEAR(back.r[i], s.r[i], 2.0 / 32768);
    }
    for (std::string bad : {std::string("RIFF"), std::string("RIFF\x10\0\0\0WAVEjunk", 16),
                            bytes.substr(0, 36)})
        EXPECT_FALSE(twm::decode_wav16(bad, back, rate, why)) << why;
}

// The game's scores all parse and last 60 to 120 seconds; there are at least six moods.
TEST(MusicScores, GameScoresParseAndFitTheirLength) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TW_SOURCE_DIR) / "art" / "music";
    int count = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".score") continue;
        ++count;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        twm::ParseResult r = twm::parse_score(text.str());
        ASSERT_TRUE(r.ok) << e.path() << ":" << r.line << ": " << r.message;
        double sec = twm::swing_beats(r.score.song_beats(), r.score.swing) * 60.0 / r.score.tempo +
                     r.score.tail;
        EXPECT_GE(sec, 60.0) << e.path();
        EXPECT_LE(sec, 120.0) << e.path();
    }
    EXPECT_GE(count, 6);
}
