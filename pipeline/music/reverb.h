// reverb.h: a small stereo room for the music: parallel damped comb filters into series all-passes
// per channel (the Schroeder layout), the right channel's delays slightly longer for width, fed
// from a mono send after a short pre-delay.
#pragma once
#include <vector>

#include "dsp.h"
#include "loudness.h"

namespace twm {

class Reverb {
public:
    // room 0..1 sets the tail length, damp 0..1 how fast the highs die, width 0..1 the stereo spread.
    Reverb(double room, double damp, double width) : _width(width) {
        // Mutually prime delays (in samples at 44.1 kHz), scaled to our rate.
        static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int alls[4] = {556, 441, 341, 225};
        const double scale = SAMPLE_RATE / 44100.0;
        for (int ch = 0; ch < 2; ++ch) {
            int spread = ch ? 23 : 0;
            for (int i = 0; i < 8; ++i) _comb[ch][i].init(int((combs[i] + spread) * scale));
            for (int i = 0; i < 4; ++i) _all[ch][i].init(int((alls[i] + spread) * scale));
        }
        _feedback = 0.7 + 0.28 * room;
        _damp = 0.2 + 0.4 * damp;
        _predelay.assign(size_t(0.015 * SAMPLE_RATE), 0.f);
    }

    // Runs the send through the room; returns the wet stereo signal, same length.
    Stereo process(const std::vector<float>& send) {
        Stereo out;
        out.resize(send.size());
        const double w1 = 0.5 + _width / 2, w2 = (1 - _width) / 2;
        size_t pd = 0;
        for (size_t i = 0; i < send.size(); ++i) {
            double in = _predelay[pd] * 0.015;
            _predelay[pd] = send[i];
            pd = (pd + 1) % _predelay.size();
            double y[2];
            for (int ch = 0; ch < 2; ++ch) {
                double acc = 0;
                for (auto& c : _comb[ch]) acc += c.step(in, _feedback, _damp);
                for (auto& a : _all[ch]) acc = a.step(acc);
                y[ch] = acc;
            }
            out.l[i] = float(3.0 * (y[0] * w1 + y[1] * w2));
            out.r[i] = float(3.0 * (y[1] * w1 + y[0] * w2));
        }
        return out;
    }

private:
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0;
        void init(int n) { buf.assign(size_t(n), 0.0); }
        // Feedback comb with a one-pole low-pass in the loop (the damping).
        double step(double in, double fb, double damp) {
            double out = buf[pos];
            store = out * (1 - damp) + store * damp;
            buf[pos] = in + store * fb;
            pos = (pos + 1) % buf.size();
            return out;
        }
    };
    struct AllPass {
        std::vector<double> buf;
        size_t pos = 0;
        void init(int n) { buf.assign(size_t(n), 0.0); }
        double step(double in) {
            double b = buf[pos];
            buf[pos] = in + b * 0.5;
            pos = (pos + 1) % buf.size();
            return b - in;
        }
    };
    Comb _comb[2][8];
    AllPass _all[2][4];
    std::vector<float> _predelay;
    double _feedback, _damp, _width;
};

}  // namespace twm
