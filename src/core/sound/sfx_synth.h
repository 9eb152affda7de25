// sfx_synth.h: the game's sound effects, synthesised at run time instead of loaded from files. Every
// effect is a short recipe of sine partials (bells) with a linear attack and a power-curve decay, mixed
// into a float buffer, peak-limited, faded at both edges and returned as 16-bit mono PCM at 32000 Hz.
// Deterministic: the same id always gives the same samples. Finished sounds are kept in a process-wide
// cache, so an effect is synthesised at most once per run (aliases share the sound of their recipe).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/audio/mixer.h"

namespace tw {

class SfxSynth {
public:
    static constexpr int RATE = 32000;
    static const std::array<std::string, 16> IDS;

    // The finished sound of an effect id or alias (cached), or null when no recipe matches.
    static std::shared_ptr<rt::PcmSound> build_one(const std::string& id);
    // Every id of IDS mapped to its sound.
    static std::map<std::string, std::shared_ptr<rt::PcmSound>> build_library();
    // The finished 16-bit samples of an id, synthesised afresh (no cache); nullopt without a recipe.
    static std::optional<std::vector<int16_t>> synthesize(const std::string& id);

    // Building blocks of the recipes (public so tests can check them one by one).
    static std::vector<float> _buf(double duration);
    static void _tone(std::vector<float>& buf, double freq_start, double freq_end, double amp, double start_s,
                      double dur_s, double attack_s, double decay_curve);
    static double _envelope(double p, double attack_frac, double decay_curve);
    static void _bell(std::vector<float>& buf, double freq, double amp, double start_s, double dur_s,
                      double attack_s, double decay_curve);
    static void _paint_bell(std::vector<float>& buf, double freq, double amp, double start_s, double dur_s,
                            double attack_s, double decay_curve);
    // Peak limit, edge fades and conversion to 16-bit values.
    static std::vector<int16_t> _finish(const std::vector<float>& buf);
    static std::shared_ptr<rt::PcmSound> _stream(const std::vector<float>& buf);
};

}  // namespace tw
