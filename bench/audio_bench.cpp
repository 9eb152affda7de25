// audio_bench.cpp: the cost of mixing one second of output with a busy scene's load: eight effect voices
// (in-memory PCM) and two music streams (Ogg Vorbis and MP3 decoded on the fly), all pitch-shifted so
// the resampler does real work. Goal: at most 5 ms per mixed second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "runtime/audio/mixer.h"

namespace {

std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/tests/fixtures/audio/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Half a second of a decaying two-partial tone, like a synthesised effect.
std::shared_ptr<rt::PcmSound> effect(float hz) {
    std::vector<int16_t> s(rt::MIX_RATE / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rt::MIX_RATE;
        double v = (std::sin(2 * M_PI * hz * t) + 0.4 * std::sin(4 * M_PI * hz * t)) * std::exp(-4 * t);
        s[i] = static_cast<int16_t>(v * 9000);
    }
    return std::make_shared<rt::PcmSound>(std::move(s), rt::MIX_RATE, 1);
}

void BM_MixOneSecond(benchmark::State& state) {
    rt::Mixer& mixer = rt::Mixer::get();
    mixer.open(true);
    mixer.add_bus("Music");
    mixer.add_bus("SFX");

    std::vector<std::unique_ptr<rt::AudioPlayer>> players;
    for (int i = 0; i < 8; ++i) {
        auto sound = effect(300.0f + 70.0f * i);
        sound->loop = true;  // keeps every voice busy for the whole measured second
        auto p = std::make_unique<rt::AudioPlayer>();
        p->set_stream(sound);
        p->set_bus("SFX");
        p->set_pitch(0.9f + 0.05f * i);
        p->play();
        players.push_back(std::move(p));
    }
    auto ogg = rt::load_ogg(read_fixture("tone_stereo_48000.ogg"), "tone_stereo_48000.ogg");
    auto mp3 = rt::load_mp3(read_fixture("tone_stereo_48000.mp3"), "tone_stereo_48000.mp3");
    if (!ogg || !mp3) {
        state.SkipWithError("audio fixtures missing");
        return;
    }
    for (auto& music : {ogg, mp3}) {
        music->loop = true;
        auto p = std::make_unique<rt::AudioPlayer>();
        p->set_stream(music);
        p->set_bus("Music");
        p->set_pitch(1.06f);
        p->set_volume_db(-6.0f);
        p->play();
        players.push_back(std::move(p));
    }

    std::vector<float> out(rt::MIX_RATE * 2);
    for (auto _ : state) {
        // Device-sized blocks, as the audio callback asks for them.
        for (int done = 0; done < rt::MIX_RATE; done += 1024) {
            int n = std::min(1024, rt::MIX_RATE - done);
            mixer.mix(out.data() + done * 2, n);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("one second of output, 8 voices + 2 decoded music streams");
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
