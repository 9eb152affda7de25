// loudness.h: level meters for the music bake: sample peak and integrated loudness after
// ITU-R BS.1770 (K-weighting, 400 ms blocks with 75 % overlap, absolute gate -70 LUFS, relative
// gate -10 LU). The synth normalises every track with it so that all tracks sit at one loudness.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "dsp.h"

namespace twm {

// Planar stereo audio at SAMPLE_RATE.
struct Stereo {
    std::vector<float> l, r;
    size_t frames() const { return l.size(); }
    // Resizes both channels, filling new frames with silence.
    void resize(size_t n) { l.resize(n, 0.f); r.resize(n, 0.f); }
};

// The two K-weighting stages for any sample rate, designed from the analogue prototype the
// standard's 48 kHz coefficients come from (the 48 kHz table alone would be wrong at 32 kHz).
inline void make_k_weighting(double fs, Biquad& shelf, Biquad& highpass) {
    {
        const double f0 = 1681.974450955533, g_db = 3.999843853973347, q = 0.7071752369554196;
        double k = std::tan(PI * f0 / fs);
        double vh = std::pow(10.0, g_db / 20.0);
        double vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1.0 + k / q + k * k;
        shelf = Biquad{};
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        double k = std::tan(PI * f0 / fs);
        double a0 = 1.0 + k / q + k * k;
        highpass = Biquad{};
        highpass.b0 = 1.0; highpass.b1 = -2.0; highpass.b2 = 1.0;
        highpass.a1 = 2.0 * (k * k - 1.0) / a0;
        highpass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

constexpr double LUFS_SILENT = -std::numeric_limits<double>::infinity();

// Integrated loudness in LUFS of one or two channels (right may be empty for mono). Audio shorter
// than one 400 ms block, or entirely below the absolute gate, gives LUFS_SILENT.
inline double integrated_lufs(const std::vector<float>& left, const std::vector<float>& right,
                              int fs = SAMPLE_RATE) {
    const size_t n = left.size();
    const size_t step = size_t(fs) / 10;  // 100 ms: blocks are four consecutive steps
    if (step == 0 || n < 4 * step) return LUFS_SILENT;
    const size_t steps = n / step;
    // Sum of K-weighted squares per 100 ms step, both channels added (weight 1 for L and R).
    std::vector<double> energy(steps, 0.0);
    const std::vector<float>* chans[2] = {&left, &right};
    for (const auto* ch : chans) {
        if (ch->size() != n) continue;
        Biquad shelf, hp;
        make_k_weighting(fs, shelf, hp);
        for (size_t s = 0; s < steps; ++s) {
            double acc = 0;
            for (size_t i = s * step; i < (s + 1) * step; ++i) {
                double y = hp.step(shelf.step((*ch)[i]));
                acc += y * y;
            }
            energy[s] += acc;
        }
    }
    const size_t blocks = steps - 3;
    std::vector<double> z(blocks);
    for (size_t b = 0; b < blocks; ++b)
        z[b] = (energy[b] + energy[b + 1] + energy[b + 2] + energy[b + 3]) / double(4 * step);
    auto to_lufs = [](double ms) { return ms > 0 ? -0.691 + 10.0 * std::log10(ms) : LUFS_SILENT; };
    // Mean of the blocks above a gate, or 0 when none is.
    auto gated_mean = [&](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double v : z)
            if (to_lufs(v) > gate) { sum += v; ++count; }
        return count ? sum / double(count) : 0.0;
    };
    double abs_mean = gated_mean(-70.0);
    if (abs_mean <= 0) return LUFS_SILENT;
    double rel_gate = to_lufs(abs_mean) - 10.0;
    return to_lufs(gated_mean(std::max(rel_gate, -70.0)));
}

// Largest absolute sample value over both channels, in dBFS (-240 for silence).
inline double peak_dbfs(const Stereo& s) {
    float p = 0;
    for (float v : s.l) p = std::max(p, std::fabs(v));
    for (float v : s.r) p = std::max(p, std::fabs(v));
    return gain_to_db(p);
}

inline double integrated_lufs(const Stereo& s) { return integrated_lufs(s.l, s.r); }

}  // namespace twm
