// three_game_bench.cpp: one frame of the three-number game while a tile is dragged over the form and the
// blackboard (pointer move, snap test against the four slots, the tile's pick-up motion, the frame's
// geometry built into a counting canvas). Goal on this machine: <= 2 ms CPU per frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_game.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/canvas.h"
#include "screens/three/math_three_game.h"

namespace {

void BM_ThreeFrameWhileDraggingATile(benchmark::State& state) {
    twbench::Game game(twbench::temp_folder("tintwise-bench-three-drag"));
    game.host->prefs()->set_int("MathThreeGameSelectedNumber", 20);
    game.enter("MathThreeGame");
    for (int i = 0; i < 90; ++i) game.app.step(1.0f / 60.0f);
    auto* screen = dynamic_cast<tw::MathThreeGame*>(game.host->screens()->current());
    tw::TkNode* tile = screen ? screen->board().tile(0) : nullptr;
    if (!tile) {
        state.SkipWithError("no number tile");
        return;
    }
    rt::Vec2 from = tile->global_position();
    game.pointer(rt::InputType::PointerDown, from, true);
    game.app.step(1.0f / 60.0f);
    rt::Canvas canvas(nullptr);
    float t = 0.0f;
    for (auto _ : state) {
        // Back and forth across the slots, so some frames snap and others do not.
        t += 0.05f;
        rt::Vec2 at = from + rt::Vec2{300.0f * std::sin(t), -170.0f - 60.0f * std::cos(t)};
        game.pointer(rt::InputType::PointerMotion, at, true);
        game.app.step(1.0f / 60.0f);
        game.app.tree().draw(canvas);
        canvas.flush();
    }
    if (screen->dragged() != 0) state.SkipWithError("the tile was not being dragged");
    state.counters["triangles"] =
        benchmark::Counter((double)canvas.triangle_count() / (double)std::max<int64_t>(state.iterations(), 1));
}

}  // namespace

BENCHMARK(BM_ThreeFrameWhileDraggingATile)->Unit(benchmark::kMillisecond);
