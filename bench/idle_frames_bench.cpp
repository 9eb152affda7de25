// idle_frames_bench.cpp: how many frames a second the game draws and presents, headless, on screens at
// rest and while something moves. Goals: near 0 drawn frames/s on a screen at rest (its entrance
// settled, nothing touched), 60 while a finger paints or drags. "drawn/s" counts frames sent to the
// renderer per second of game time; the time per iteration is the CPU cost of one such frame (the
// screen's step, the tree walk and the comparison with the frame on screen; drawn frames add the
// software rasteriser's work, which a GPU does on a device).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench_game.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int SETTLE_FRAMES = 240;  // every screen's entrance motion is over after 4 s

// The game on a screen, its entrance settled, drawing every frame it would show a change.
struct RestingGame : twbench::Game {
    // draw_frames false: the steps draw nothing, and the benchmark draws when it wants.
    explicit RestingGame(const std::string& screen, bool draw_frames = true)
        : Game(twbench::temp_folder("tintwise-bench-idle"), draw_frames) {
        // Small output: the counts do not depend on the size, and the rasteriser stays out of the way.
        app.resize(256, 192);
        enter(screen);
        for (int i = 0; i < SETTLE_FRAMES; ++i) app.step(DT);
    }
};

// Reports drawn frames per second of game time over the benchmark's iterations.
void report_drawn(benchmark::State& state, const rt::App& app, uint64_t drawn_before) {
    double frames = (double)state.iterations();
    state.counters["drawn/s"] = frames > 0 ? (double)(app.drawn_frame_count() - drawn_before) * 60.0 / frames : 0.0;
}

// A screen at rest: frames stepped with no input.
void BM_IdleScreen(benchmark::State& state, const char* screen) {
    RestingGame game(screen);
    uint64_t drawn = game.app.drawn_frame_count();
    for (auto _ : state) game.app.step(DT);
    report_drawn(state, game.app, drawn);
}

// The same screen drawn every frame, as the loop did before frames at rest were skipped.
void BM_IdleScreenDrawnAnyway(benchmark::State& state, const char* screen) {
    RestingGame game(screen, false);
    uint64_t drawn = game.app.drawn_frame_count();
    for (auto _ : state) {
        game.app.step(DT);
        game.app.render_frame();
    }
    report_drawn(state, game.app, drawn);
}

// A finger held down and moving in a circle over the middle of the screen: a paint stroke on the paint
// screen, a drag of the level strip on the level menu.
void BM_FingerMoving(benchmark::State& state, const char* screen) {
    RestingGame game(screen);
    game.pointer(rt::InputType::PointerDown, {512, 384}, true);
    game.app.step(DT);
    uint64_t drawn = game.app.drawn_frame_count();
    int i = 0;
    for (auto _ : state) {
        float a = (float)(i++ % 120) * (6.2831853f / 120.0f);
        game.pointer(rt::InputType::PointerMotion, {512.0f + 120.0f * std::cos(a), 384.0f + 60.0f * std::sin(a)}, true);
        game.app.step(DT);
    }
    report_drawn(state, game.app, drawn);
    game.pointer(rt::InputType::PointerUp, {512, 384}, false);
    game.app.step(DT);
}

}  // namespace

BENCHMARK_CAPTURE(BM_IdleScreen, start, "StartScene")->Iterations(600);
BENCHMARK_CAPTURE(BM_IdleScreen, select_level, "SelectLevel")->Iterations(600);
BENCHMARK_CAPTURE(BM_IdleScreen, paint, "Level1")->Iterations(600);
BENCHMARK_CAPTURE(BM_IdleScreen, math_game, "MathGame")->Iterations(600);
BENCHMARK_CAPTURE(BM_IdleScreen, three_game, "MathThreeGame")->Iterations(600);
BENCHMARK_CAPTURE(BM_IdleScreenDrawnAnyway, start, "StartScene")->Iterations(600);
BENCHMARK_CAPTURE(BM_FingerMoving, paint, "Level1")->Iterations(600);
BENCHMARK_CAPTURE(BM_FingerMoving, select_level, "SelectLevel")->Iterations(600);
