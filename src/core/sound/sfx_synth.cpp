// sfx_synth.cpp: recipes and building blocks of the synthesised effects. Arithmetic is done in double
// (as the recipes were tuned) and only the working buffer holds 32-bit floats; the sample counts of
// each partial come from the same products and truncations, so every sound is sample-exact.
#include "core/sound/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace tw {

const std::array<std::string, 16> SfxSynth::IDS = {
    "ui_tap", "ui_back", "toggle", "move", "key", "star", "win", "fail",
    "error", "coin", "paint_pot", "paint_brush", "paint_fill", "paint_miss", "paint_erase", "paint_done",
};

namespace {

enum class LayerKind { Tone, Bell, PaintBell };

struct Layer {
    LayerKind kind;
    double freq, amp, start, length, attack, curve;
};

struct Recipe {
    std::string_view name;
    double duration;
    std::vector<Layer> layers;
};

constexpr double E6 = 1318.51, C6 = 1046.5, G5 = 783.99, A5 = 880.0, B5 = 987.77, E5 = 659.25, C5 = 523.25;
constexpr double D5 = 587.33, B4 = 493.88, G4 = 392.0;
constexpr LayerKind BELL = LayerKind::Bell, PAINT = LayerKind::PaintBell, TONE = LayerKind::Tone;

// Builds the recipe table once; the arpeggios place note i at step × i, as they were composed.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = [] {
        std::vector<Recipe> t;
        t.push_back({"tap", 0.14, {{BELL, E6, 0.16, 0.0, 0.11, 0.007, 2.4}}});
        t.push_back({"close", 0.22, {{BELL, C6, 0.11, 0.0, 0.11, 0.008, 2.4}, {BELL, G5, 0.1, 0.05, 0.13, 0.008, 2.5}}});
        t.push_back({"move", 0.12, {{BELL, A5, 0.11, 0.0, 0.09, 0.006, 2.5}}});
        t.push_back({"key", 0.22, {{BELL, G5, 0.12, 0.0, 0.1, 0.008, 2.4}, {BELL, B5, 0.13, 0.06, 0.14, 0.008, 2.3}}});
        t.push_back({"star", 0.26, {{BELL, C6, 0.1, 0.0, 0.2, 0.008, 2.5}}});
        {
            const double f[4] = {C5, E5, G5, C6}, a[4] = {0.13, 0.12, 0.11, 0.12};
            Recipe r{"win", 0.88, {}};
            for (int i = 0; i < 4; ++i) r.layers.push_back({BELL, f[i], a[i], 0.18 * i, 0.2, 0.008, 2.4});
            t.push_back(r);
        }
        {
            const double f[3] = {D5, B4, G4};
            Recipe r{"fail", 0.86, {}};
            for (int i = 0; i < 3; ++i) r.layers.push_back({BELL, f[i], 0.15, 0.13 * i, 0.48, 0.01, 2.3});
            t.push_back(r);
        }
        t.push_back({"error", 0.3, {{BELL, E5, 0.13, 0.0, 0.12, 0.008, 2.4}, {BELL, C5, 0.12, 0.1, 0.16, 0.008, 2.5}}});
        t.push_back({"coin", 0.16, {{TONE, G5, 0.08, 0.0, 0.12, 0.006, 2.6}, {TONE, C6, 0.03, 0.03, 0.09, 0.006, 2.8}}});
        t.push_back({"paint_pot", 0.18, {{PAINT, D5, 0.14, 0.0, 0.14, 0.01, 2.3}}});
        t.push_back({"paint_brush", 0.16, {{PAINT, E5, 0.13, 0.0, 0.12, 0.01, 2.4}}});
        t.push_back({"paint_fill", 0.4,
                     {{PAINT, D5, 0.13, 0.0, 0.16, 0.012, 2.2}, {PAINT, G5, 0.15, 0.08, 0.22, 0.01, 2.1}}});
        t.push_back({"paint_miss", 0.34,
                     {{PAINT, G5, 0.12, 0.0, 0.14, 0.01, 2.3}, {PAINT, E5, 0.11, 0.1, 0.18, 0.01, 2.4}}});
        t.push_back({"paint_erase", 0.3,
                     {{PAINT, A5, 0.12, 0.0, 0.12, 0.01, 2.3}, {PAINT, E5, 0.11, 0.08, 0.16, 0.01, 2.5}}});
        {
            const double f[4] = {C5, G5, E5, C6}, a[4] = {0.12, 0.11, 0.1, 0.13};
            Recipe r{"paint_done", 1.0, {}};
            for (int i = 0; i < 4; ++i) r.layers.push_back({PAINT, f[i], a[i], 0.2 * i, 0.18, 0.01, 2.3});
            t.push_back(r);
        }
        return t;
    }();
    return table;
}

// Maps an effect id or alias to its recipe name; empty when there is none.
std::string_view recipe_name(const std::string& id) {
    static const std::map<std::string, std::string_view, std::less<>> aliases = {
        {"ui_tap", "tap"}, {"tap", "tap"}, {"toggle", "tap"},
        {"ui_back", "close"}, {"close", "close"},
        {"move", "move"}, {"key", "key"}, {"star", "star"}, {"win", "win"},
        {"fail", "fail"}, {"loss", "fail"}, {"error", "error"}, {"coin", "coin"},
        {"paint_pot", "paint_pot"}, {"paint_brush", "paint_brush"}, {"paint_fill", "paint_fill"},
        {"paint_miss", "paint_miss"}, {"paint_erase", "paint_erase"}, {"whoosh", "paint_erase"},
        {"paint_done", "paint_done"},
    };
    auto it = aliases.find(id);
    return it == aliases.end() ? std::string_view{} : it->second;
}

const Recipe* find_recipe(std::string_view name) {
    for (const Recipe& r : recipes())
        if (r.name == name) return &r;
    return nullptr;
}

// Mixes a recipe into a fresh buffer.
std::vector<float> render(const Recipe& r) {
    std::vector<float> buf = SfxSynth::_buf(r.duration);
    for (const Layer& l : r.layers) {
        switch (l.kind) {
        case LayerKind::Tone: SfxSynth::_tone(buf, l.freq, l.freq, l.amp, l.start, l.length, l.attack, l.curve); break;
        case LayerKind::Bell: SfxSynth::_bell(buf, l.freq, l.amp, l.start, l.length, l.attack, l.curve); break;
        case LayerKind::PaintBell:
            SfxSynth::_paint_bell(buf, l.freq, l.amp, l.start, l.length, l.attack, l.curve);
            break;
        }
    }
    return buf;
}

}  // namespace

std::vector<float> SfxSynth::_buf(double duration) {
    double n = std::trunc(RATE * duration);
    // A negative or NaN duration still gives the one-sample buffer.
    return std::vector<float>(n >= 1.0 ? (size_t)n : 1, 0.0f);
}

namespace {

// Positions j / L of the points 0 .. L-1 of one span of L samples; built once, before main.
template <int L>
struct SpanPositions {
    double t[L];
};

template <int L>
SpanPositions<L> make_span_positions() {
    SpanPositions<L> s{};
    for (int j = 0; j < L; ++j) s.t[j] = (double)j / L;
    return s;
}

template <int L>
const SpanPositions<L> SPAN_POSITIONS = make_span_positions<L>();

// Fills L samples of x^c between the exact ends g0 = x0^c and g1 = x1^c with the quintic Hermite
// polynomial through the values and the first two derivatives at both ends (h: the change of x over
// the span), evaluated in Horner form.
template <int L>
void interpolate_span(double* out, double x0, double g0, double x1, double g1, double c, double h) {
    const double m0 = c * g0 / x0 * h, m1 = c * g1 / x1 * h;
    const double a0 = c * (c - 1) * g0 / (x0 * x0) * h * h, a1 = c * (c - 1) * g1 / (x1 * x1) * h * h;
    const double d = g1 - g0;
    const double k2 = 0.5 * a0;
    const double k3 = 10 * d - 6 * m0 - 4 * m1 - 1.5 * a0 + 0.5 * a1;
    const double k4 = -15 * d + 8 * m0 + 7 * m1 + 1.5 * a0 - a1;
    const double k5 = 6 * d - 3 * m0 - 3 * m1 - 0.5 * a0 + 0.5 * a1;
    const SpanPositions<L>& s = SPAN_POSITIONS<L>;
    for (int j = 0; j < L; ++j) {
        const double t = s.t[j];
        out[j] = ((((k5 * t + k4) * t + k3) * t + k2) * t + m0) * t + g0;
    }
    out[0] = g0;
}

// Envelope of every sample of a tone of `count` samples. The decay's power x^c is evaluated exactly
// at the ends of spans and between them by quintic Hermite interpolation (x^c has the derivatives
// c·x^c/x and c(c-1)·x^c/x²), which takes most pow() calls out of the loop. Spans shorten as x nears 0,
// where x^c bends hardest, and the last stretch is evaluated exactly. Summed over every partial of
// every recipe, the deviation from the exact curve would be expected to move about 0.001 rounded
// samples in all (tests compare every sample with a direct evaluation). Rejected: cubic spans of one
// length with an exact tail below x = 0.01, which needed more than twice the pow() calls and came
// a hundred times closer to moving a sample.
void fill_envelope(std::vector<double>& env, long long count, double attack_frac, double curve) {
    struct Tier { double x_min; int len; };
    constexpr Tier TIERS[] = {{0.05, 64}, {0.01, 32}, {0.002, 16}, {0.0005, 8}};
    env.resize((size_t)count);
    const double rest = 1.0 - attack_frac;
    long long i = 0;
    for (; i < count; ++i) {
        const double p = (double)i / (double)count;
        if (attack_frac > 0.0 && p < attack_frac) env[i] = p / attack_frac;
        else break;
    }
    if (rest <= 0.0 || curve < 2.0) {
        for (; i < count; ++i) env[i] = SfxSynth::_envelope((double)i / (double)count, attack_frac, curve);
        return;
    }
    auto x_at = [&](long long k) { return 1.0 - ((double)k / (double)count - attack_frac) / rest; };
    const double dx = -1.0 / ((double)count * rest);  // change of x per sample
    long long known_at = -1;  // sample whose power the last span left in `known`
    double known = 0.0;
    while (i < count) {
        int len = 0;
        double x1 = 0.0;
        for (const Tier& t : TIERS) {
            if (i + t.len > count) continue;
            x1 = x_at(i + t.len);
            if (x1 >= t.x_min) {
                len = t.len;
                break;
            }
        }
        const double x0 = x_at(i);
        if (len == 0) {
            env[i] = std::pow(x0, curve);
            ++i;
            continue;
        }
        const double g0 = known_at == i ? known : std::pow(x0, curve), g1 = std::pow(x1, curve);
        const double h = dx * len;
        switch (len) {
        case 64: interpolate_span<64>(&env[i], x0, g0, x1, g1, curve, h); break;
        case 32: interpolate_span<32>(&env[i], x0, g0, x1, g1, curve, h); break;
        case 16: interpolate_span<16>(&env[i], x0, g0, x1, g1, curve, h); break;
        default: interpolate_span<8>(&env[i], x0, g0, x1, g1, curve, h); break;
        }
        i += len;
        known_at = i;
        known = g1;
    }
}

}  // namespace

void SfxSynth::_tone(std::vector<float>& buf, double freq_start, double freq_end, double amp, double start_s,
                     double dur_s, double attack_s, double decay_curve) {
    const long long first = (long long)std::floor(start_s * RATE);
    const long long count = (long long)std::floor(dur_s * RATE);
    if (count <= 0) return;
    const double attack_frac = std::clamp(attack_s / dur_s, 0.0, 0.9);
    const long long size = (long long)buf.size();
    thread_local std::vector<double> env;
    fill_envelope(env, count, attack_frac, decay_curve);
    // Skipped samples do not advance the phase, so a partial cut at the buffer's start keeps its shape.
    const long long lo = std::max(0LL, -first), hi = std::min(count, size - first);
    if (freq_start == freq_end) {
        // Constant pitch: the phase of the j-th written sample is (j + 1) steps, so the sines follow the
        // recurrence sin(x + 4w) = 2 cos(4w) sin(x) - sin(x - 4w), run as four independent chains (one
        // per lane) so the loop is not held up by one long dependency. Drift over the longest tone
        // stays below 1e-10, far under the buffer's float precision.
        const double w = 2.0 * std::numbers::pi * freq_start / RATE;
        const double c4 = 2.0 * std::cos(4.0 * w);
        double cur[4], prev[4];
        for (int k = 0; k < 4; ++k) {
            cur[k] = std::sin((k + 1) * w);
            prev[k] = std::sin((k - 3) * w);
        }
        float* out = buf.data() + first;
        const double* e = env.data();
        long long i = lo;
        for (; i + 4 <= hi; i += 4) {
            for (int k = 0; k < 4; ++k) {
                out[i + k] = (float)(out[i + k] + cur[k] * amp * e[i + k]);
                const double next = c4 * cur[k] - prev[k];
                prev[k] = cur[k];
                cur[k] = next;
            }
        }
        for (int k = 0; i < hi; ++i, ++k) out[i] = (float)(out[i] + cur[k] * amp * e[i]);
        return;
    }
    double phase = 0.0;
    for (long long i = lo; i < hi; ++i) {
        const double p = (double)i / (double)count;
        phase += 2.0 * std::numbers::pi * (freq_start + (freq_end - freq_start) * p) / RATE;
        buf[first + i] = (float)(buf[first + i] + std::sin(phase) * amp * env[i]);
    }
}

double SfxSynth::_envelope(double p, double attack_frac, double decay_curve) {
    if (p < 0.0 || p > 1.0) return 0.0;
    if (attack_frac > 0.0 && p < attack_frac) return p / attack_frac;
    const double rest = 1.0 - attack_frac;
    if (rest <= 0.0) return 0.0;
    return std::pow(1.0 - (p - attack_frac) / rest, decay_curve);
}

void SfxSynth::_bell(std::vector<float>& buf, double freq, double amp, double start_s, double dur_s,
                     double attack_s, double decay_curve) {
    _tone(buf, freq, freq, amp, start_s, dur_s, attack_s, decay_curve);
    _tone(buf, freq * 2.0, freq * 2.0, amp * 0.2, start_s, dur_s * 0.7, attack_s, decay_curve + 0.4);
    _tone(buf, freq * 3.0, freq * 3.0, amp * 0.05, start_s, dur_s * 0.42, attack_s, decay_curve + 0.8);
}

void SfxSynth::_paint_bell(std::vector<float>& buf, double freq, double amp, double start_s, double dur_s,
                           double attack_s, double decay_curve) {
    _tone(buf, freq, freq, amp, start_s, dur_s, attack_s, decay_curve);
    _tone(buf, freq * 2.0, freq * 2.0, amp * 0.14, start_s, dur_s * 0.62, attack_s, decay_curve + 0.5);
    _tone(buf, freq * 3.0, freq * 3.0, amp * 0.025, start_s, dur_s * 0.3, attack_s, decay_curve + 0.9);
}

std::vector<int16_t> SfxSynth::_finish(const std::vector<float>& buf) {
    const size_t n = buf.size();
    // The peak over eight lanes, so the scan runs on vector registers; the largest float is the same
    // whichever way the maxima are grouped.
    float lanes[8] = {};
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], std::fabs(buf[i + k]));
    float peak_f = 0.0f;
    for (float l : lanes) peak_f = std::max(peak_f, l);
    for (; i < n; ++i) peak_f = std::max(peak_f, std::fabs(buf[i]));
    const double peak = peak_f;
    const double gain = peak <= 0.95 ? 1.0 : 0.95 / peak;
    const size_t fade = std::min<size_t>(96, std::max<size_t>(1, n / 16));
    std::vector<int16_t> out(n);
    // Limits, scales and rounds to the nearest integer, halves away from zero: a truncating cast of
    // v ± 0.5, much cheaper than lround. The fades get loops of their own, keeping the body's loop
    // free of their tests.
    auto to_pcm = [](double v) {
        v = std::min(1.0, std::max(-1.0, v)) * 32767.0;
        return (int16_t)(int)(v + std::copysign(0.5, v));
    };
    const size_t head = std::min(fade, n), tail = std::max(head, n - std::min(fade, n));
    for (i = 0; i < head; ++i) out[i] = to_pcm(buf[i] * gain * (double)i / (double)fade);
    for (i = head; i < tail; ++i) out[i] = to_pcm(buf[i] * gain);
    for (i = tail; i < n; ++i) out[i] = to_pcm(buf[i] * gain * (double)(n - 1 - i) / (double)fade);
    return out;
}

std::shared_ptr<rt::PcmSound> SfxSynth::_stream(const std::vector<float>& buf) {
    return std::make_shared<rt::PcmSound>(_finish(buf), RATE, 1);
}

std::optional<std::vector<int16_t>> SfxSynth::synthesize(const std::string& id) {
    const Recipe* r = find_recipe(recipe_name(id));
    if (!r) return std::nullopt;
    return _finish(render(*r));
}

std::shared_ptr<rt::PcmSound> SfxSynth::build_one(const std::string& id) {
    // Keyed by recipe so "toggle" and "ui_tap" share one sound. Main thread only, like all callers.
    static std::map<std::string_view, std::shared_ptr<rt::PcmSound>> cache;
    const std::string_view name = recipe_name(id);
    if (name.empty()) return nullptr;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    const Recipe* r = find_recipe(name);
    if (!r) return nullptr;
    auto sound = _stream(render(*r));
    cache.emplace(name, sound);
    return sound;
}

std::map<std::string, std::shared_ptr<rt::PcmSound>> SfxSynth::build_library() {
    std::map<std::string, std::shared_ptr<rt::PcmSound>> lib;
    for (const std::string& id : IDS) lib[id] = build_one(id);
    return lib;
}

}  // namespace tw
