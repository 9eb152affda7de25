// audio_service_bench.cpp: one second of game audio through the audio service: a music track decoded
// on the fly plus eight effect voices started through Audio::play with varied pitch, mixed in frames of
// 1/60 s the way the App pumps the null sink (goal: well under 5 ms per second of audio).
#include <benchmark/benchmark.h>

#include "core/sound/game_audio.h"
#include "runtime/platform/files.h"
#include "services/audio/audio.h"

namespace {

const char* EFFECTS[] = {"ui_tap", "move", "key", "star", "coin", "paint_fill", "paint_pot", "win"};

void BM_MixSecondWithMusicAndEightVoices(benchmark::State& state) {
    rt::files::set_res_root(TW_BENCH_RES_DIR);
    rt::Mixer::get().open(true);
    tw::AudioOptions o;
    o.output = true;
    o.web = false;
    o.attach = false;
    o.seed = 1;
    tw::Audio audio(nullptr, nullptr, tw::game_audio_sources(), o);
    for (const char* id : EFFECTS) audio.play(id);  // build the bank outside the timing
    if (!audio.is_music_active()) state.SkipWithError("no music track in the resource tree");
    for (auto _ : state) {
        for (const char* id : EFFECTS) audio.play_varied(id, 0.06f);
        for (int frame = 0; frame < 60; ++frame) {
            audio.process(1.0f / 60.0f);
            rt::Mixer::get().pump(frame % 3 == 2 ? 534 : 533);
            rt::Mixer::get().dispatch_events();
        }
    }
    state.SetLabel("1 s of audio per iteration");
}
BENCHMARK(BM_MixSecondWithMusicAndEightVoices)->Unit(benchmark::kMillisecond);

}  // namespace
