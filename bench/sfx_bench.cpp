// sfx_bench.cpp: synthesising each effect from scratch (goal: under 0.3 ms per effect), the work the
// audio service spreads over one frame per effect after start-up.
#include <benchmark/benchmark.h>

#include "core/sound/sfx_synth.h"

static void BM_SynthesizeEffect(benchmark::State& state) {
    const std::string& id = tw::SfxSynth::IDS[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(tw::SfxSynth::synthesize(id));
    state.SetLabel(id);
}
BENCHMARK(BM_SynthesizeEffect)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);
