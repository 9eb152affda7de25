// dsp.h: small building blocks shared by the music synthesiser: the sample rate, a seeded random
// generator, a sine table, pitch and decibel helpers and one biquad filter section.
// Header-only so the synth program and the tests compile the same code without a shared library.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

namespace twm {

constexpr int SAMPLE_RATE = 32000;
constexpr double PI = 3.14159265358979323846;

// Seeded generator (splitmix64). Our own so that the same seed gives the same numbers with any
// standard library; std::uniform_real_distribution is not specified bit for bit.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}
    // Next 64 random bits.
    uint64_t next_u64() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next_u64() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }
private:
    uint64_t _state;
};

// Mixes several values into one seed, so each note gets its own stream that does not shift when
// another part of the score changes.
inline uint64_t mix_seed(uint64_t a, uint64_t b) {
    Rng r(a * 0x100000001B3ull ^ (b + 0x632BE59BD9B4E019ull));
    return r.next_u64();
}

// Sine of a phase given in cycles (any real), from a table with linear interpolation: about ten
// times cheaper than std::sin and accurate to ~1e-7, far below 16-bit resolution.
inline double sine_cycles(double phase) {
    constexpr int N = 8192;
    static const std::array<float, N + 1> table = [] {
        std::array<float, N + 1> t{};
        for (int i = 0; i <= N; ++i) t[i] = float(std::sin(2.0 * PI * i / N));
        return t;
    }();
    double p = phase - std::floor(phase);
    double x = p * N;
    int i = int(x);
    if (i >= N) i = N - 1;
    double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double midi_to_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }
inline double gain_to_db(double g) { return g > 1e-12 ? 20.0 * std::log10(g) : -240.0; }

// One biquad section in direct form I, double precision (the K-weighting filter needs it at low
// frequencies).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Filters one sample.
    double step(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
    // Clears the filter memory, keeping the coefficients.
    void reset() { x1 = x2 = y1 = y2 = 0; }
};

// Second-order low-pass (audio-cookbook form).
inline Biquad make_lowpass(double fs, double f0, double q) {
    double w = 2 * PI * f0 / fs, c = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    Biquad b;
    b.b0 = (1 - c) / 2 / a0; b.b1 = (1 - c) / a0; b.b2 = (1 - c) / 2 / a0;
    b.a1 = -2 * c / a0; b.a2 = (1 - al) / a0;
    return b;
}

// Second-order high-pass (audio-cookbook form).
inline Biquad make_highpass(double fs, double f0, double q) {
    double w = 2 * PI * f0 / fs, c = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    Biquad b;
    b.b0 = (1 + c) / 2 / a0; b.b1 = -(1 + c) / a0; b.b2 = (1 + c) / 2 / a0;
    b.a1 = -2 * c / a0; b.a2 = (1 - al) / a0;
    return b;
}

// Band-pass with 0 dB peak gain (audio-cookbook form).
inline Biquad make_bandpass(double fs, double f0, double q) {
    double w = 2 * PI * f0 / fs, c = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    Biquad b;
    b.b0 = al / a0; b.b1 = 0; b.b2 = -al / a0;
    b.a1 = -2 * c / a0; b.a2 = (1 - al) / a0;
    return b;
}

}  // namespace twm
