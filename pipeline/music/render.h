// render.h: turns a parsed score into finished stereo audio: places every note of the song in
// time (tempo, swing, seeded looseness), mixes the voices with pan and reverb send, shapes the ends,
// and masters the result to one loudness with a look-ahead peak limiter.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp.h"
#include "loudness.h"
#include "reverb.h"
#include "score.h"
#include "voices.h"

namespace twm {

struct MasterSettings {
    // Under the game's effects: their momentary loudness runs from about -22 to -35 LUFS, most near -28,
    // so music mastered higher would cover the clicks and chimes a child listens for.
    double target_lufs = -30.0;
    double ceiling_db = -1.5;    // sample peak; leaves room for the lossy encoders' overshoot
};

struct RenderReport {
    double peak_db = 0;
    double lufs = 0;
    double seconds = 0;
    double limiter_db = 0;  // deepest gain reduction of the limiter (0 = it never acted)
};

// Position in beats after swing: the off-beat eighth of each beat moves from 0.5 to `swing`.
inline double swing_beats(double beat, double swing) {
    double whole = std::floor(beat), f = beat - whole;
    double w = f < 0.5 ? f * 2 * swing : swing + (f - 0.5) * 2 * (1 - swing);
    return whole + w;
}

// Gain that keeps both channels at or below `ceiling` (linear): reductions are reached by a linear
// ramp over the look-ahead before each peak and released smoothly, so the limiter never clicks.
// Returns the deepest reduction in dB.
inline double limit_peaks(Stereo& s, double ceiling) {
    const size_t n = s.frames();
    if (n == 0) return 0;
    const double lookahead = 0.005 * SAMPLE_RATE;
    const double release = std::exp(-1.0 / (0.12 * SAMPLE_RATE));
    std::vector<float> g(n);
    for (size_t i = 0; i < n; ++i) {
        float p = std::max(std::fabs(s.l[i]), std::fabs(s.r[i]));
        g[i] = p > ceiling ? float(ceiling / p) : 1.f;
    }
    // Backward pass: the gain may rise by at most 1/lookahead per sample going back from a peak.
    for (size_t i = n - 1; i-- > 0;) g[i] = std::min(g[i], float(g[i + 1] + 1.0 / lookahead));
    // Forward pass: recover towards unity with a smooth exponential release.
    double cur = 1.0, deepest = 1.0;
    for (size_t i = 0; i < n; ++i) {
        cur = 1.0 - (1.0 - cur) * release;
        cur = std::min(cur, double(g[i]));
        deepest = std::min(deepest, cur);
        s.l[i] = float(s.l[i] * cur);
        s.r[i] = float(s.r[i] * cur);
    }
    return gain_to_db(deepest);
}

inline void apply_gain(Stereo& s, double gain) {
    for (float& v : s.l) v = float(v * gain);
    for (float& v : s.r) v = float(v * gain);
}

// Renders the whole song (every pattern in order, then the tail) without mastering.
inline Stereo mix_score(const Score& score) {
    const double spb = 60.0 / score.tempo;
    const double song_sec = swing_beats(score.song_beats(), score.swing) * spb;
    const size_t frames = size_t(std::ceil((song_sec + score.tail) * SAMPLE_RATE)) + 1;
    Stereo dry;
    dry.resize(frames);
    std::vector<float> send(frames, 0.f);
    std::vector<float> note;
    std::vector<uint64_t> counters(score.instruments.size(), 0);

    double offset = 0;
    for (int pi : score.song) {
        const Pattern& pat = score.patterns[pi];
        for (const Part& part : pat.parts) {
            const Instrument& ins = score.instruments[part.instrument];
            const double angle = (ins.pan + 1) * PI / 4;  // constant-power pan
            const double gl = std::cos(angle) * ins.volume, gr = std::sin(angle) * ins.volume;
            for (const NoteEvent& ev : part.notes) {
                // Every note has its own seeded stream: editing one part leaves the others' sound alone.
                Rng rng(mix_seed(mix_seed(score.seed, uint64_t(part.instrument) + 1),
                                 counters[part.instrument]++));
                double t0 = swing_beats(offset + ev.beat, score.swing) * spb;
                double t1 = swing_beats(offset + ev.beat + ev.length, score.swing) * spb;
                double loose = ins.human * rng.bipolar();
                double start = std::max(0.0, t0 + loose);
                double vel = std::clamp(ev.velocity * (1.0 + 0.05 * rng.bipolar()), 0.0, 1.0);
                vel = std::pow(vel, 1.4);
                int pitch = ev.pitch;  // a kit's pitch names a drum and is never shifted
                if (ins.voice != Voice::kit) pitch = std::clamp(pitch + 12 * ins.octave, 12, 120);
                // Legato overlap hides the small gap a release would leave between tied notes.
                double hold = std::max(0.02, t1 - t0 - 0.01);
                render_voice(ins, pitch, vel, hold, rng, note);
                size_t at = size_t(std::llround(start * SAMPLE_RATE));
                size_t count = std::min(note.size(), frames > at ? frames - at : 0);
                for (size_t i = 0; i < count; ++i) {
                    dry.l[at + i] += float(note[i] * gl);
                    dry.r[at + i] += float(note[i] * gr);
                    send[at + i] += float(note[i] * ins.volume * ins.reverb);
                }
            }
        }
        offset += pat.length;
    }

    Reverb room(score.room, score.damp, score.width);
    Stereo wet = room.process(send);
    // Master tone: a high-pass against rumble and DC, a gentle low-pass against harsh highs.
    Biquad hp[2] = {make_highpass(SAMPLE_RATE, 30, 0.7), make_highpass(SAMPLE_RATE, 30, 0.7)};
    Biquad lp[2] = {make_lowpass(SAMPLE_RATE, 10000, 0.6), make_lowpass(SAMPLE_RATE, 10000, 0.6)};
    for (size_t i = 0; i < frames; ++i) {
        dry.l[i] = float(lp[0].step(hp[0].step(dry.l[i] + score.wet * wet.l[i])));
        dry.r[i] = float(lp[1].step(hp[1].step(dry.r[i] + score.wet * wet.r[i])));
    }
    // Ends: a short fade-in so the first sample is silent, and the tail fading to exact silence so a
    // looping player (or the next track) starts cleanly.
    const size_t fade_in = size_t(0.006 * SAMPLE_RATE);
    for (size_t i = 0; i < std::min(fade_in, frames); ++i) {
        double g = smooth_ramp(double(i) / fade_in);
        dry.l[i] = float(dry.l[i] * g);
        dry.r[i] = float(dry.r[i] * g);
    }
    const double fade_sec = std::max(0.05, std::min(score.tail * 0.7, 3.0));
    const size_t fade_out = std::min(frames, size_t(fade_sec * SAMPLE_RATE));
    for (size_t k = 0; k < fade_out; ++k) {
        size_t i = frames - 1 - k;
        double g = smooth_ramp(double(k) / fade_out);
        dry.l[i] = float(dry.l[i] * g);
        dry.r[i] = float(dry.r[i] * g);
    }
    return dry;
}

// Brings a mix to the target loudness and under the ceiling. Limiting lowers loudness a little,
// so the gain is corrected and limited once more.
inline RenderReport master(Stereo& s, const MasterSettings& m = {}) {
    RenderReport rep;
    const double ceiling = db_to_gain(m.ceiling_db);
    for (int pass = 0; pass < 3; ++pass) {
        double lufs = integrated_lufs(s);
        if (lufs == LUFS_SILENT) break;
        double diff = m.target_lufs - lufs;
        if (pass > 0 && std::fabs(diff) < 0.05) break;
        apply_gain(s, db_to_gain(std::clamp(diff, -40.0, 40.0)));
        rep.limiter_db = std::min(rep.limiter_db, limit_peaks(s, ceiling));
    }
    rep.lufs = integrated_lufs(s);
    rep.peak_db = peak_dbfs(s);
    rep.seconds = double(s.frames()) / SAMPLE_RATE;
    return rep;
}

// Renders and masters a score.
inline Stereo render_score(const Score& score, RenderReport* report = nullptr,
                           const MasterSettings& m = {}) {
    Stereo s = mix_score(score);
    RenderReport rep = master(s, m);
    if (report) *report = rep;
    return s;
}

}  // namespace twm
