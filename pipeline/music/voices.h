// voices.h: the instruments of the music synthesiser. Each voice turns one note (frequency,
// velocity, held seconds) into mono samples that start at the note-on. All attacks are shaped
// (never a step) so no note starts with a click, and tones are kept soft in the highs so the music
// sits under the game's bright effect chimes.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp.h"
#include "score.h"

namespace twm {

// Attack, decay, sustain, release; times in seconds.
struct Adsr {
    double a, d, s, r;
};

// Raised-cosine ramp 0 -> 1 for u in [0, 1]: a smooth start that a linear ramp would only approximate.
inline double smooth_ramp(double u) {
    if (u <= 0) return 0;
    if (u >= 1) return 1;
    return 0.5 - 0.5 * std::cos(PI * u);
}

// Envelope level at time t of a note held for `hold` seconds; the release starts from the level
// reached at note-off and falls to exactly zero.
inline double adsr_level(const Adsr& e, double t, double hold) {
    auto held = [&](double x) {
        if (x < e.a) return smooth_ramp(x / e.a);
        return e.s + (1.0 - e.s) * std::exp(-(x - e.a) / std::max(e.d, 1e-4));
    };
    if (t < hold) return held(t);
    double u = (t - hold) / std::max(e.r, 1e-4);
    if (u >= 1) return 0;
    return held(hold) * (1.0 - smooth_ramp(u));
}

// Exponential fall that reaches -60 dB after t60 seconds.
inline double decay60(double t, double t60) { return std::exp(-6.907755 * t / std::max(t60, 1e-3)); }

// Decay time shortened for higher notes, as struck bars and strings do.
inline double pitch_scaled(double t60, double hz) { return t60 * std::pow(261.63 / hz, 0.35); }

inline double pick(double value, double fallback) { return value >= 0 ? value : fallback; }

// Soft pad: two slightly detuned additive tones with few, falling harmonics.
inline void voice_pad(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                      std::vector<float>& out) {
    Adsr env{pick(ins.attack, 0.45), 0.9, 0.8, pick(ins.release, 1.1)};
    size_t n = size_t((hold + env.r) * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    const int H = 7;
    double amp[H], ph[2][H];
    double tilt = 1.25 - ins.bright;
    double norm = 0;
    for (int h = 0; h < H; ++h) {
        amp[h] = std::exp(-h * tilt) / (h + 1);
        if ((h + 1) * hz * 1.01 > 6000) amp[h] = 0;  // keep pads out of the high register
        norm += amp[h];
        ph[0][h] = rng.uniform();
        ph[1][h] = rng.uniform();
    }
    const double detune = std::pow(2.0, 6.0 / 1200.0);
    const double f[2] = {hz / detune, hz * detune};
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double s = 0;
        for (int v = 0; v < 2; ++v)
            for (int h = 0; h < H; ++h)
                if (amp[h] > 0) s += amp[h] * sine_cycles(ph[v][h] + f[v] * (h + 1) * t);
        out[i] = float(0.56 * s / (2 * norm) * vel * adsr_level(env, t, hold));
    }
}

// Plucked string (Karplus-Strong) with an all-pass for exact tuning; short decay gives pizzicato.
inline void voice_pluck(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                        std::vector<float>& out) {
    double t60 = pitch_scaled(pick(ins.decay, 1.6), hz);
    double rel = pick(ins.release, 0.12);
    double len = std::min(hold + rel, t60);
    size_t n = size_t(len * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    double period = double(SAMPLE_RATE) / hz;
    int N = std::max(2, int(std::floor(period - 0.5)));
    double frac = std::clamp(period - N - 0.5, 0.05, 1.0);
    double c = (1 - frac) / (1 + frac);
    // Excitation: seeded noise smoothed by a one-pole low-pass; brighter settings keep more highs.
    std::vector<double> line(N);
    double lp = 0, a = 0.25 + 0.6 * ins.bright, mean = 0;
    for (int i = 0; i < N; ++i) {
        lp += a * (rng.bipolar() - lp);
        line[i] = lp;
        mean += lp;
    }
    mean /= N;
    double peak = 1e-9;
    for (double& v : line) { v -= mean; peak = std::max(peak, std::fabs(v)); }
    for (double& v : line) v /= peak;
    double rho = std::pow(10.0, -3.0 / (t60 * hz));
    double last = 0, apx = 0, apy = 0;
    Biquad tone = make_lowpass(SAMPLE_RATE, std::min(2200.0 + 5000.0 * ins.bright, 0.4 * SAMPLE_RATE), 0.6);
    size_t p = 0;
    for (size_t i = 0; i < n; ++i) {
        double y = line[p];
        double avg = rho * 0.5 * (y + last);
        last = y;
        double ap = c * avg + apx - c * apy;
        apx = avg;
        apy = ap;
        line[p] = ap;
        p = (p + 1) % size_t(N);
        double t = double(i) / SAMPLE_RATE;
        double g = smooth_ramp(t / 0.003);
        if (t > hold) g *= 1.0 - smooth_ramp((t - hold) / rel);
        g *= 1.0 - smooth_ramp((t - (len - 0.01)) / 0.01);  // end exactly at zero
        out[i] = float(tone.step(y) * 1.9 * vel * g);
    }
}

// Sum of decaying sine partials {ratio, amplitude, t60 share}; the shared shape of struck voices.
struct Partial {
    double ratio, amp, t60_share;
};

inline void struck(const Partial* parts, int count, double t60, double attack, double rel, double hz,
                   double vel, double hold, Rng& rng, std::vector<float>& out) {
    double len = std::min(hold + rel, t60);
    size_t n = size_t(len * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    double ph[8];
    for (int k = 0; k < count && k < 8; ++k) ph[k] = rng.uniform() * 0.05;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double s = 0;
        for (int k = 0; k < count && k < 8; ++k) {
            double f = hz * parts[k].ratio;
            if (f > 9000) continue;
            s += parts[k].amp * decay60(t, t60 * parts[k].t60_share) * sine_cycles(ph[k] + f * t);
        }
        double g = smooth_ramp(t / attack);
        if (t > hold) g *= 1.0 - smooth_ramp((t - hold) / rel);
        g *= 1.0 - smooth_ramp((t - (len - 0.01)) / 0.01);
        out[i] = float(s * vel * g);
    }
}

// Marimba: a wooden bar's fundamental with its high, quickly dying overtones (about 4x and 10x).
inline void voice_marimba(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                          std::vector<float>& out) {
    double b = ins.bright;
    const Partial parts[] = {{1.0, 0.78, 1.0}, {3.93, 0.2 + 0.25 * b, 0.22}, {9.9, 0.04 + 0.06 * b, 0.07}};
    struck(parts, 3, pitch_scaled(pick(ins.decay, 1.3), hz), pick(ins.attack, 0.003),
           pick(ins.release, 0.5), hz, vel, hold, rng, out);
}

// Music box: a steel tine, nearly pure, with a faint octave and a slightly detuned twin for shimmer.
inline void voice_musicbox(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                           std::vector<float>& out) {
    double b = ins.bright;
    const Partial parts[] = {{1.0, 0.5, 1.0}, {1.0018, 0.16, 0.8}, {2.0, 0.08 + 0.12 * b, 0.45},
                             {5.42, 0.02 + 0.04 * b, 0.12}};
    struck(parts, 4, pitch_scaled(pick(ins.decay, 2.2), hz), pick(ins.attack, 0.002),
           pick(ins.release, 0.9), hz, vel, hold, rng, out);
}

// Bell: two-operator FM with a non-integer ratio; the modulation index fades so the tone mellows.
inline void voice_bell(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                       std::vector<float>& out) {
    double t60 = pitch_scaled(pick(ins.decay, 3.0), hz);
    double rel = pick(ins.release, 1.2), attack = pick(ins.attack, 0.004);
    double len = std::min(hold + rel, t60);
    size_t n = size_t(len * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    double index0 = 0.4 + 1.4 * ins.bright, ratio = 3.5, ph = rng.uniform();
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double index = index0 * std::exp(-t / 0.45);
        double m = index * sine_cycles(hz * ratio * t) / (2 * PI);  // index in radians -> cycles
        double s = sine_cycles(ph + hz * t + m) * decay60(t, t60);
        double g = smooth_ramp(t / attack);
        if (t > hold) g *= 1.0 - smooth_ramp((t - hold) / rel);
        g *= 1.0 - smooth_ramp((t - (len - 0.01)) / 0.01);
        out[i] = float(0.5 * s * vel * g);
    }
}

// Electric-piano keys: FM at ratio 1 with a quickly falling index, a warm bark that settles to a sine.
inline void voice_keys(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                       std::vector<float>& out) {
    double t60 = pitch_scaled(pick(ins.decay, 3.0), hz);
    double rel = pick(ins.release, 0.18), attack = pick(ins.attack, 0.004);
    double len = std::min(hold + rel, t60);
    size_t n = size_t(len * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    double index0 = (0.3 + 1.2 * ins.bright) * (0.6 + 0.4 * vel), ph = rng.uniform();
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double index = 0.12 + index0 * std::exp(-t / 0.3);
        double m = index * sine_cycles(hz * t) / (2 * PI);
        double s = sine_cycles(ph + hz * t + m) * decay60(t, t60);
        double g = smooth_ramp(t / attack);
        if (t > hold) g *= 1.0 - smooth_ramp((t - hold) / rel);
        g *= 1.0 - smooth_ramp((t - (len - 0.01)) / 0.01);
        out[i] = float(0.62 * s * vel * g);
    }
}

// Round bass: a sine with a little second and third harmonic, plucked-style envelope.
inline void voice_bass(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                       std::vector<float>& out) {
    Adsr env{pick(ins.attack, 0.012), 0.4, 0.55, pick(ins.release, 0.12)};
    size_t n = size_t((hold + env.r) * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    double b = ins.bright, ph = rng.uniform();
    double h2 = 0.15 + 0.3 * b, h3 = 0.03 + 0.12 * b;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double x = ph + hz * t;
        double s = sine_cycles(x) + h2 * std::exp(-t / 0.5) * sine_cycles(2 * x) +
                   h3 * std::exp(-t / 0.25) * sine_cycles(3 * x);
        out[i] = float(0.5 * s * vel * adsr_level(env, t, hold));
    }
}

// Soft flute-like lead: nearly a sine, gentle harmonics, vibrato that grows once the note settles.
inline void voice_flute(const Instrument& ins, double hz, double vel, double hold, Rng& rng,
                        std::vector<float>& out) {
    Adsr env{pick(ins.attack, 0.07), 0.3, 0.85, pick(ins.release, 0.2)};
    size_t n = size_t((hold + env.r) * SAMPLE_RATE) + 1;
    out.assign(n, 0.f);
    double b = ins.bright, vib_ph = rng.uniform(), phase = rng.uniform();
    double h2 = 0.1 + 0.25 * b, h3 = 0.02 + 0.08 * b;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double depth = 0.0035 * smooth_ramp((t - 0.2) / 0.4);
        double f = hz * (1.0 + depth * sine_cycles(vib_ph + 5.1 * t));
        phase += f / SAMPLE_RATE;
        double s = sine_cycles(phase) + h2 * sine_cycles(2 * phase) + h3 * sine_cycles(3 * phase);
        out[i] = float(0.36 * s * vel * adsr_level(env, t, hold));
    }
}

// Light percussion: a soft sine kick, a band-limited shaker, a woody rim click.
inline void voice_kit(const Instrument& ins, int drum, double vel, Rng& rng, std::vector<float>& out) {
    if (drum == DRUM_KICK) {
        size_t n = size_t(0.42 * SAMPLE_RATE);
        out.assign(n, 0.f);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / SAMPLE_RATE;
            double f = 50.0 + 65.0 * std::exp(-t / 0.03);
            phase += f / SAMPLE_RATE;
            double g = smooth_ramp(t / 0.002) * std::exp(-t / 0.14) * (1.0 - smooth_ramp((t - 0.4) / 0.02));
            out[i] = float(0.9 * sine_cycles(phase) * g * vel);
        }
    } else if (drum == DRUM_SHAKER) {
        size_t n = size_t(0.16 * SAMPLE_RATE);
        out.assign(n, 0.f);
        Biquad bp = make_bandpass(SAMPLE_RATE, 4200.0 + 2000.0 * ins.bright, 0.9);
        Biquad lp = make_lowpass(SAMPLE_RATE, 7500.0, 0.7);
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / SAMPLE_RATE;
            double g = smooth_ramp(t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.03) *
                       (1.0 - smooth_ramp((t - 0.14) / 0.02));
            out[i] = float(lp.step(bp.step(rng.bipolar())) * 1.6 * g * vel);
        }
    } else {
        size_t n = size_t(0.12 * SAMPLE_RATE);
        out.assign(n, 0.f);
        Biquad lp = make_lowpass(SAMPLE_RATE, 3000.0, 0.7);
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / SAMPLE_RATE;
            double body = 0.7 * std::exp(-t / 0.03) * sine_cycles(820.0 * t) +
                          0.3 * std::exp(-t / 0.015) * sine_cycles(1390.0 * t);
            double click = lp.step(rng.bipolar()) * std::exp(-t / 0.004);
            double g = smooth_ramp(t / 0.0015) * (1.0 - smooth_ramp((t - 0.1) / 0.02));
            out[i] = float((body + 0.25 * click) * 1.4 * g * vel);
        }
    }
}

// Renders one note of an instrument. `pitch` is a MIDI number (a Drum for the kit).
inline void render_voice(const Instrument& ins, int pitch, double vel, double hold, Rng& rng,
                         std::vector<float>& out) {
    double hz = midi_to_hz(pitch);
    switch (ins.voice) {
        case Voice::pad: voice_pad(ins, hz, vel, hold, rng, out); break;
        case Voice::pluck: voice_pluck(ins, hz, vel, hold, rng, out); break;
        case Voice::marimba: voice_marimba(ins, hz, vel, hold, rng, out); break;
        case Voice::bell: voice_bell(ins, hz, vel, hold, rng, out); break;
        case Voice::musicbox: voice_musicbox(ins, hz, vel, hold, rng, out); break;
        case Voice::bass: voice_bass(ins, hz, vel, hold, rng, out); break;
        case Voice::keys: voice_keys(ins, hz, vel, hold, rng, out); break;
        case Voice::flute: voice_flute(ins, hz, vel, hold, rng, out); break;
        case Voice::kit: voice_kit(ins, pitch, vel, rng, out); break;
    }
}

}  // namespace twm
