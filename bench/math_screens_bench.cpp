// math_screens_bench.cpp: what a child waits for on the math screens: entering the math game (tables,
// board, buttons), one frame while a fraction tile is dragged over the board, and entering the results
// screen with a full series of 1000 records. Goals on this machine: entry <= 30 ms, frame <= 2 ms CPU,
// results <= 20 ms. Frames are built, not rasterised: the software renderer's pixel work is a GPU's on
// a device (frame_bench measures it separately).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_game.h"
#include "core/math/math_results.h"
#include "core/math_widgets/number_apple.h"
#include "core/sound/game_audio.h"
#include "runtime/draw/canvas.h"
#include "runtime/platform/app.h"
#include "screens/math/math_game.h"
#include "screens/screen_registry.h"
#include "services/services.h"

namespace {

// The shared headless game, with the math menu choices.
struct Game : twbench::Game {
    using twbench::Game::Game;
    void choose(const std::string& op, int number) {
        host->prefs()->set_string("selectedOperation", op);
        host->prefs()->set_int("selectedNumber", number);
    }
};

std::string folder(const char* name) { return twbench::temp_folder(name); }

void BM_EnterMathGame(benchmark::State& state) {
    Game game(folder("tintwise-bench-math-game"));
    game.choose("Add", 12);
    game.host->prefs()->set_int("RandomCases", 1);
    for (auto _ : state) {
        game.enter(state.range(0) ? "MathGame" : "MathSelectNumber");
        game.enter("MathGame");
    }
}

void BM_FrameWhileDraggingATile(benchmark::State& state) {
    Game game(folder("tintwise-bench-math-drag"));
    game.choose("Fra", 604);
    game.enter("MathGame");
    for (int i = 0; i < 60; ++i) game.app.step(1.0f / 60.0f);
    auto* screen = dynamic_cast<tw::MathGame*>(game.host->screens()->current());
    if (!screen || screen->number_buttons().empty()) {
        state.SkipWithError("no fraction tiles");
        return;
    }
    rt::Vec2 from = screen->number_buttons().back()->global_position();
    rt::InputEvent down;
    down.type = rt::InputType::PointerDown;
    down.position = from;
    down.pointer_held = true;
    game.app.inject(down);
    game.app.step(1.0f / 60.0f);
    // The frame's geometry is built as for the screen, into a canvas that counts and drops it.
    rt::Canvas canvas(nullptr);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.05f;
        rt::InputEvent move;
        move.type = rt::InputType::PointerMotion;
        move.position = from + rt::Vec2{-300.0f * (0.5f + 0.5f * std::sin(t)), -250.0f * (0.5f + 0.5f * std::cos(t))};
        move.pointer_held = true;
        game.app.inject(move);
        game.app.step(1.0f / 60.0f);
        game.app.tree().draw(canvas);
        canvas.flush();
    }
    // A tile that did not follow the pointer would make this frame meaningless.
    if (screen->number_buttons().back()->global_position().distance_to(from) < 1.0f)
        state.SkipWithError("the tile was not dragged");
    state.counters["triangles"] =
        benchmark::Counter((double)canvas.triangle_count() / (double)std::max<int64_t>(state.iterations(), 1));
}

void BM_EnterResultsWithAThousandRecords(benchmark::State& state) {
    Game game(folder("tintwise-bench-math-stats"));
    game.choose("Add", 5);
    for (int i = 0; i < tw::MathResults::MAX_RECORDS; ++i) tw::MathResults::append("Add", 5, 20.0 + i % 50, i % 4);
    for (auto _ : state) {
        game.enter("MathSelectNumber");
        game.enter("MathStatistic");
    }
}

}  // namespace

// Each iteration enters twice (via the number menu, or the game twice): half the time per entry.
BENCHMARK(BM_EnterMathGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWhileDraggingATile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterResultsWithAThousandRecords)->Unit(benchmark::kMillisecond);
