// sfx_synth_test.cpp: the synthesised effects: sizes, aliases, edge fades, levels, and the samples
// themselves checked against a closed-form sum of the partials.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/sound/sfx_synth.h"

namespace tw {
namespace {

// Returns an empty vector after a recorded failure when the id is unknown, because EXPECT lets a
// non-void helper go on. A caller that indexes the result should therefore check its size first,
// as the tests below do with ASSERT.
std::vector<int16_t> samples_of(const std::string& id) {
    auto s = SfxSynth::synthesize(id);
    EXPECT_TRUE(s.has_value()) << id;
    return s.value_or(std::vector<int16_t>{});
}

TEST(SfxSynth, EveryIdBuildsMonoPcmOfItsSize) {
    // Each size is duration × 32000 samples per second × 2 bytes. For example, "win" lasts 0.88 s,
    // which gives 28160 samples and 56320 bytes. "toggle" has the size of "ui_tap" because it
    // shares that recipe.
    const std::map<std::string, size_t> bytes = {
        {"ui_tap", 8960}, {"ui_back", 14080}, {"toggle", 8960}, {"move", 7680}, {"key", 14080},
        {"star", 16640}, {"win", 56320}, {"fail", 55040}, {"error", 19200}, {"coin", 10240},
        {"paint_pot", 11520}, {"paint_brush", 10240}, {"paint_fill", 25600}, {"paint_miss", 21760},
        {"paint_erase", 19200}, {"paint_done", 64000},
    };
    // The equal count and the throwing bytes.at(id) below work together: an id added to IDS
    // without a row here fails, and so does a row whose id was dropped.
    ASSERT_EQ(SfxSynth::IDS.size(), bytes.size());
    for (const std::string& id : SfxSynth::IDS) {
        auto sound = SfxSynth::build_one(id);
        ASSERT_TRUE(sound) << id;
        EXPECT_EQ(sound->sample_rate(), 32000) << id;
        EXPECT_EQ(sound->channels(), 1) << id;
        EXPECT_FALSE(sound->loop) << id;
        EXPECT_EQ(sound->samples().size() * 2, bytes.at(id)) << id;
    }
}

TEST(SfxSynth, AliasesGiveTheSamplesOfTheirRecipe) {
    const std::pair<const char*, const char*> pairs[] = {
        {"toggle", "ui_tap"}, {"tap", "ui_tap"}, {"loss", "fail"}, {"whoosh", "paint_erase"}, {"close", "ui_back"},
    };
    for (auto [alias, id] : pairs) EXPECT_EQ(samples_of(alias), samples_of(id)) << alias;
    // Without this line the alias checks would also pass if every id produced the same samples.
    EXPECT_NE(samples_of("ui_tap"), samples_of("ui_back"));
}

TEST(SfxSynth, UnknownIdsGiveNothing) {
    // Ids are matched exactly, so a different case or a trailing space makes a known name unknown.
    for (const char* id : {"reward", "", "UI_TAP", "ui_tap "}) {
        EXPECT_EQ(SfxSynth::build_one(id), nullptr) << id;
        EXPECT_FALSE(SfxSynth::synthesize(id).has_value()) << id;
    }
}

TEST(SfxSynth, BuildOneIsCachedAndDeterministic) {
    // This compares pointers, not contents: the second call must hand back the object built by the
    // first.
    EXPECT_EQ(SfxSynth::build_one("win"), SfxSynth::build_one("win"));
    // An alias shares the cached object of its recipe instead of holding a second copy with equal
    // samples.
    EXPECT_EQ(SfxSynth::build_one("toggle"), SfxSynth::build_one("ui_tap"));
    // Here the contents are compared, so the cached sound must equal a separate synthesis of the
    // same id.
    EXPECT_EQ(SfxSynth::build_one("win")->samples(), samples_of("win"));
    auto lib = SfxSynth::build_library();
    EXPECT_EQ(lib.size(), 16u);
    for (const std::string& id : SfxSynth::IDS) EXPECT_EQ(lib.at(id), SfxSynth::build_one(id)) << id;
}

TEST(SfxSynth, EdgesAreSilentAndFadedAndLevelsStayUnlimited) {
    for (const std::string& id : SfxSynth::IDS) {
        auto s = samples_of(id);
        // 192 is twice the longest fade of 96 samples, so beyond this size the fade-in and
        // fade-out cannot overlap.
        ASSERT_GT(s.size(), 192u);
        EXPECT_EQ(s.front(), 0) << id;
        EXPECT_EQ(s.back(), 0) << id;
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs((int)v));
        // No recipe reaches the 0.95 limit; the loudest (fail) peaks near 0.23 of full scale.
        EXPECT_LT(peak, 0.95 * 32767) << id;
        // "fail" is the loudest because its three notes last 0.48 s each but start only 0.13 s
        // apart, so they sound together for part of the time. The other recipes must stay below
        // 0.2.
        if (id == "fail") EXPECT_NEAR(peak / 32767.0, 0.23, 0.01);
        else EXPECT_LT(peak / 32767.0, 0.2) << id;
    }
}

// One partial in closed form: with a constant frequency the phase at tone sample i is (i + 1) steps.
double partial(int idx, double f, double amp, double start, double dur, double attack, double curve) {
    // Start and length are floored to whole samples separately. For the third note of "win", start
    // 0.36 gives first = 11520 and length 0.2 gives count = 6400, so index 12000 is tone sample
    // 480 at position p = 0.075.
    const int first = (int)std::floor(start * 32000), count = (int)std::floor(dur * 32000);
    const int i = idx - first;
    if (i < 0 || i >= count) return 0.0;
    const double p = (double)i / count;
    return std::sin((i + 1) * 2 * std::numbers::pi * f / 32000) * amp *
           SfxSynth::_envelope(p, std::clamp(attack / dur, 0.0, 0.9), curve);
}

// The overtones at two and three times the frequency are quieter, shorter and more steeply curved,
// so they die away before the fundamental. The attack stays the same in seconds and so takes a
// larger share of a shorter overtone: 0.007 s is about 6% of a 0.11 s note but about 9% of its
// 0.077 s second partial.
double bell(int idx, double f, double a, double start, double dur, double attack, double curve) {
    return partial(idx, f, a, start, dur, attack, curve) + partial(idx, 2 * f, 0.2 * a, start, 0.7 * dur, attack, curve + 0.4) +
           partial(idx, 3 * f, 0.05 * a, start, 0.42 * dur, attack, curve + 0.8);
}

// Differs from bell only in its factors: the overtones are weaker and end sooner, and their curves
// are steeper, which leaves a purer tone.
double paint_bell(int idx, double f, double a, double start, double dur, double attack, double curve) {
    return partial(idx, f, a, start, dur, attack, curve) +
           partial(idx, 2 * f, 0.14 * a, start, 0.62 * dur, attack, curve + 0.5) +
           partial(idx, 3 * f, 0.025 * a, start, 0.3 * dur, attack, curve + 0.9);
}

// The expected values contain neither edge fades nor peak gain, so the test points must lie at
// least 96 samples from both ends of a sound. Index 100 of "ui_tap" is just past the fade-in.
TEST(SfxSynth, SamplesMatchTheSumOfTheirPartials) {
    struct Case { const char* id; int idx; double expected; };
    const Case cases[] = {
        {"ui_tap", 100, bell(100, 1318.51, 0.16, 0, 0.11, 0.007, 2.4)},
        {"ui_tap", 1000, bell(1000, 1318.51, 0.16, 0, 0.11, 0.007, 2.4)},
        // Inside the overlap of both notes of "close" (second starts at sample 1600).
        {"ui_back", 2500, bell(2500, 1046.5, 0.11, 0, 0.11, 0.008, 2.4) + bell(2500, 783.99, 0.1, 0.05, 0.13, 0.008, 2.5)},
        // The tone-only recipe: no overtones.
        {"coin", 1500, partial(1500, 783.99, 0.08, 0, 0.12, 0.006, 2.6) + partial(1500, 1046.5, 0.03, 0.03, 0.09, 0.006, 2.8)},
        // Third note of the arpeggio, placed at 0.18 × 2 s.
        {"win", 12000, bell(12000, 783.99, 0.11, 0.36, 0.2, 0.008, 2.4)},
        {"fail", 9000, bell(9000, 587.33, 0.15, 0, 0.48, 0.01, 2.3) + bell(9000, 493.88, 0.15, 0.13, 0.48, 0.01, 2.3) +
                           bell(9000, 392.0, 0.15, 0.26, 0.48, 0.01, 2.3)},
        {"paint_fill", 4000, paint_bell(4000, 587.33, 0.13, 0, 0.16, 0.012, 2.2) +
                                 paint_bell(4000, 783.99, 0.15, 0.08, 0.22, 0.01, 2.1)},
        {"paint_done", 15000, paint_bell(15000, 659.25, 0.1, 0.4, 0.18, 0.01, 2.3)},
    };
    for (const Case& c : cases) {
        auto s = samples_of(c.id);
        ASSERT_LT((size_t)c.idx, s.size());
        // 0.005 of full scale is about 164 steps, far above the tolerance of one step used below,
        // so a silent or missing partial cannot pass by chance.
        ASSERT_GT(std::fabs(c.expected), 0.005) << c.id << " test point should not be near silence";
        EXPECT_NEAR(s[c.idx], c.expected * 32767.0, 1.0) << c.id << " at " << c.idx;
    }
    // The notes of "paint_done" are shorter than their spacing: between them the buffer is silent.
    EXPECT_EQ(samples_of("paint_done")[6000], 0);
}

// The recipes evaluated the plain way: every partial sample by sample with its running phase and the
// envelope's power, into a float buffer, then peak limit, fades and rounding with lround.
std::vector<int16_t> render_directly(double duration, const std::vector<std::array<double, 7>>& layers) {
    // A zero or negative duration still gives one sample, the same rule that _buf is tested for
    // further down.
    std::vector<float> buf((size_t)std::max(1.0, std::trunc(32000 * duration)), 0.0f);
    auto tone = [&](double f, double amp, double start, double dur, double attack, double curve) {
        const long long first = (long long)std::floor(start * 32000), count = (long long)std::floor(dur * 32000);
        const double attack_frac = std::clamp(attack / dur, 0.0, 0.9);
        double phase = 0.0;
        for (long long i = 0; i < count; ++i) {
            const long long idx = first + i;
            // Skipping comes before the phase step, so samples in front of the buffer do not
            // advance the phase, although they do count towards the envelope position.
            if (idx < 0 || idx >= (long long)buf.size()) continue;
            // The phase moves before it is used, so the first sample is one step into the sine and
            // not zero. It is summed up rather than computed as a product because the comparison
            // is exact and the rounding has to build up in the same way.
            phase += 2 * std::numbers::pi * f / 32000;
            // The sum is narrowed to float after every partial, so the order in which layers and
            // overtones are added can change the last bits. Keep that order when editing a recipe.
            buf[idx] = (float)(buf[idx] + std::sin(phase) * amp *
                                              SfxSynth::_envelope((double)i / count, attack_frac, curve));
        }
    };
    // Layer: kind (0 tone, 1 bell, 2 paint bell), frequency, amp, start, length, attack, curve.
    for (const auto& [kind, f, a, start, len, attack, curve] : layers) {
        tone(f, a, start, len, attack, curve);
        if (kind == 1) {
            tone(2 * f, 0.2 * a, start, 0.7 * len, attack, curve + 0.4);
            tone(3 * f, 0.05 * a, start, 0.42 * len, attack, curve + 0.8);
        } else if (kind == 2) {
            tone(2 * f, 0.14 * a, start, 0.62 * len, attack, curve + 0.5);
            tone(3 * f, 0.025 * a, start, 0.3 * len, attack, curve + 0.9);
        }
    }
    // The fade is a sixteenth of the buffer, held between 1 and 96 samples: 3840 samples would
    // give 240, which is cut to 96.
    const size_t n = buf.size(), fade = std::min<size_t>(96, std::max<size_t>(1, n / 16));
    double peak = 0.0;
    for (float v : buf) peak = std::max(peak, (double)std::fabs(v));
    // The gain only ever reduces: a quiet sound keeps its level and is not raised to the limit.
    const double gain = peak <= 0.95 ? 1.0 : 0.95 / peak;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double v = buf[i] * gain;
        // The factor runs from 0 at the first sample to (fade - 1) / fade at the last faded one,
        // and the tail mirrors it down to 0 at n - 1.
        if (i < fade) v = v * i / fade;
        else if (i >= n - fade) v = v * (n - 1 - i) / fade;
        out[i] = (int16_t)std::lround(std::clamp(v, -1.0, 1.0) * 32767);
    }
    return out;
}

TEST(SfxSynth, EverySampleEqualsTheDirectEvaluationOfItsRecipe) {
    // Pitches in hertz rounded to two decimals, so octaves are not exact doubles: E5 is 659.25 but
    // E6 is 1318.51. Deriving one from the other would change the samples.
    constexpr double E6 = 1318.51, C6 = 1046.5, G5 = 783.99, A5 = 880.0, B5 = 987.77, E5 = 659.25, C5 = 523.25,
                     D5 = 587.33, B4 = 493.88, G4 = 392.0;
    struct Case { const char* id; double duration; std::vector<std::array<double, 7>> layers; };
    // "toggle" has no row because the alias test already ties it to "ui_tap".
    const Case cases[] = {
        {"ui_tap", 0.14, {{1, E6, 0.16, 0, 0.11, 0.007, 2.4}}},
        {"ui_back", 0.22, {{1, C6, 0.11, 0, 0.11, 0.008, 2.4}, {1, G5, 0.1, 0.05, 0.13, 0.008, 2.5}}},
        {"move", 0.12, {{1, A5, 0.11, 0, 0.09, 0.006, 2.5}}},
        {"key", 0.22, {{1, G5, 0.12, 0, 0.1, 0.008, 2.4}, {1, B5, 0.13, 0.06, 0.14, 0.008, 2.3}}},
        {"star", 0.26, {{1, C6, 0.1, 0, 0.2, 0.008, 2.5}}},
        {"win", 0.88, {{1, C5, 0.13, 0, 0.2, 0.008, 2.4}, {1, E5, 0.12, 0.18, 0.2, 0.008, 2.4},
                       {1, G5, 0.11, 0.18 * 2, 0.2, 0.008, 2.4}, {1, C6, 0.12, 0.18 * 3, 0.2, 0.008, 2.4}}},
        {"fail", 0.86, {{1, D5, 0.15, 0, 0.48, 0.01, 2.3}, {1, B4, 0.15, 0.13, 0.48, 0.01, 2.3},
                        {1, G4, 0.15, 0.13 * 2, 0.48, 0.01, 2.3}}},
        {"error", 0.3, {{1, E5, 0.13, 0, 0.12, 0.008, 2.4}, {1, C5, 0.12, 0.1, 0.16, 0.008, 2.5}}},
        {"coin", 0.16, {{0, G5, 0.08, 0, 0.12, 0.006, 2.6}, {0, C6, 0.03, 0.03, 0.09, 0.006, 2.8}}},
        {"paint_pot", 0.18, {{2, D5, 0.14, 0, 0.14, 0.01, 2.3}}},
        {"paint_brush", 0.16, {{2, E5, 0.13, 0, 0.12, 0.01, 2.4}}},
        {"paint_fill", 0.4, {{2, D5, 0.13, 0, 0.16, 0.012, 2.2}, {2, G5, 0.15, 0.08, 0.22, 0.01, 2.1}}},
        {"paint_miss", 0.34, {{2, G5, 0.12, 0, 0.14, 0.01, 2.3}, {2, E5, 0.11, 0.1, 0.18, 0.01, 2.4}}},
        {"paint_erase", 0.3, {{2, A5, 0.12, 0, 0.12, 0.01, 2.3}, {2, E5, 0.11, 0.08, 0.16, 0.01, 2.5}}},
        {"paint_done", 1.0, {{2, C5, 0.12, 0, 0.18, 0.01, 2.3}, {2, G5, 0.11, 0.2, 0.18, 0.01, 2.3},
                             {2, E5, 0.1, 0.2 * 2, 0.18, 0.01, 2.3}, {2, C6, 0.13, 0.2 * 3, 0.18, 0.01, 2.3}}},
    };
    for (const Case& c : cases) {
        const auto expected = render_directly(c.duration, c.layers);
        const auto got = samples_of(c.id);
        ASSERT_EQ(got.size(), expected.size()) << c.id;
        size_t differing = 0, first = 0;
        // Walking backwards leaves the lowest differing index in first, and counting gives one
        // message per recipe instead of one per sample.
        for (size_t i = got.size(); i-- > 0;)
            if (got[i] != expected[i]) ++differing, first = i;
        EXPECT_EQ(differing, 0u) << c.id << ", first at sample " << first;
    }
}

TEST(SfxSynth, EnvelopeRisesLinearlyThenDecaysByItsCurve) {
    struct Case { double p, attack, curve, expected; };
    const Case cases[] = {
        {-0.1, 0.1, 2.0, 0.0}, {1.1, 0.1, 2.0, 0.0},   // outside the tone
        {0.0, 0.1, 2.0, 0.0}, {0.05, 0.1, 2.0, 0.5},   // attack ramp
        {0.1, 0.1, 2.0, 1.0}, {0.55, 0.1, 2.0, 0.25},  // decay: (1 - 0.5)^2
        {1.0, 0.1, 2.0, 0.0},
        {0.0, 0.0, 3.0, 1.0}, {0.5, 0.0, 3.0, 0.125},  // no attack: starts at full level
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SfxSynth::_envelope(c.p, c.attack, c.curve), c.expected, 1e-12) << c.p << " " << c.attack;
}

TEST(SfxSynth, BufferSizeAndFadeLengthFollowTheDuration) {
    EXPECT_EQ(SfxSynth::_buf(0.0).size(), 1u);
    EXPECT_EQ(SfxSynth::_buf(-1.0).size(), 1u);
    EXPECT_EQ(SfxSynth::_buf(0.001).size(), 32u);
    EXPECT_EQ(SfxSynth::_buf(1.0).size(), 32000u);

    // A constant buffer shows the fade ramps: n ÷ 16 samples below 1536 samples, 96 from there on.
    struct Case { size_t n, fade; };
    // 1 and 10 samples divide to 0 and are raised to a fade of 1, while 5000 gives 312 and is cut
    // to 96.
    for (Case c : {Case{1, 1}, Case{10, 1}, Case{32, 2}, Case{800, 50}, Case{1536, 96}, Case{5000, 96}}) {
        std::vector<float> flat(c.n, 0.5f);
        auto out = SfxSynth::_finish(flat);
        ASSERT_EQ(out.size(), c.n);
        EXPECT_EQ(out.front(), 0) << c.n;
        EXPECT_EQ(out.back(), 0) << c.n;
        // A single sample is all fade and has no full-level middle to check.
        if (c.n < 2 * c.fade + 1) continue;
        const int16_t full = (int16_t)std::lround(0.5 * 32767);
        EXPECT_EQ(out[c.fade], full) << c.n;                   // first unfaded sample
        EXPECT_LT(out[c.fade - 1], full) << c.n;               // last faded one
        EXPECT_EQ(out[c.n - 1 - c.fade], full) << c.n;         // just before the tail fade
        // The tail's first sample already has the factor (fade - 1) / fade, so it is below full
        // level.
        EXPECT_LT(out[c.n - c.fade], full) << c.n;
    }
}

TEST(SfxSynth, FinishLimitsPeaksAndRoundsHalvesAwayFromZero) {
    std::vector<float> loud(400, 0.0f);
    // The peak of 1.9 gives a gain of 0.95 / 1.9 = 0.5 for the whole buffer, so its neighbour is
    // halved too rather than only the peak being clipped. With 400 samples the fades cover 25 at
    // each end and leave index 200 untouched.
    loud[200] = 1.9f;
    loud[201] = -0.95f;
    auto out = SfxSynth::_finish(loud);
    EXPECT_EQ(out[200], (int16_t)std::lround(0.95 * 32767));  // scaled to the 0.95 limit
    EXPECT_EQ(out[201], (int16_t)std::lround(-0.475 * 32767));

    std::vector<float> half(400, 0.0f);
    // The peak is under the limit, so the gain is 1 and the exact half survives until rounding.
    // Truncation would give 16383, and rounding halves upwards would give -16383 for the negative
    // sample.
    half[200] = 0.5f;  // 16383.5 steps exactly
    half[201] = -0.5f;
    auto r = SfxSynth::_finish(half);
    EXPECT_EQ(r[200], 16384);
    EXPECT_EQ(r[201], -16384);
}

TEST(SfxSynth, ToneSkipsSamplesOutsideTheBufferWithoutAdvancingItsPhase) {
    // A tone starting 10 samples before the buffer: its first in-buffer sample still has the phase of
    // one step, its envelope that of position 10.
    std::vector<float> buf(100, 0.0f);
    const double f = 1000.0, count = 3200;
    // With no attack and a curve of 1 the envelope is simply 1 - p, so position 10 of 3200 gives
    // 0.996875.
    SfxSynth::_tone(buf, f, f, 0.5, -10.0 / 32000, 0.1, 0.0, 1.0);
    const double step = 2 * std::numbers::pi * f / 32000;
    EXPECT_NEAR(buf[0], std::sin(step) * 0.5 * (1 - 10 / count), 1e-6);
    EXPECT_NEAR(buf[1], std::sin(2 * step) * 0.5 * (1 - 11 / count), 1e-6);

    // A tone running past the end writes nothing beyond it, and a zero-length tone adds nothing.
    std::vector<float> small(10, 0.0f);
    SfxSynth::_tone(small, f, f, 0.5, 0.0, 1.0, 0.0, 1.0);
    // With zero length, attack / duration would be 0 / 0. A NaN or any added signal from this call
    // would make the check below fail.
    SfxSynth::_tone(small, f, f, 0.5, 0.0, 0.0, 0.0, 1.0);
    EXPECT_NEAR(small[9], std::sin(10 * step) * 0.5 * (1 - 9 / 32000.0), 1e-6);
}

}  // namespace
}  // namespace tw
