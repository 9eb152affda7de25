// paint_screen_bench.cpp: the paint screen as the player meets it, headless, on level 1. Goals on the
// development machine: entering the paint screen (the old screen torn down, the level's picture,
// samples, pots and examples built, the first frame's tree walk) at most 50 ms; one frame of the paint
// screen with 6000 stamps on the stroke layer at most 2 ms of CPU (the frame's process step and the
// geometry of the whole screen into a canvas without a renderer, as frame_bench's "Build").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/paint/brush_strokes.h"
#include "runtime/draw/canvas.h"
#include "runtime/platform/app.h"
#include "runtime/scene/scene_tree.h"
#include "screens/paint/paint_screen.h"
#include "screens/screen_registry.h"
#include "services/game_data.h"
#include "services/navigation/screens.h"
#include "services/services.h"

namespace {

// The runtime headless with every service but audio, the screens registered.
struct PaintGame {
    rt::App app;
    std::unique_ptr<tw::ServiceHost> host;
    PaintGame() {
        rt::AppConfig c;
        c.headless = true;
        c.res_dir = TW_BENCH_RES_DIR;
        c.user_dir = (std::filesystem::temp_directory_path() / "tintwise-bench-paint").string();
        app.init(c);
        tw::ServiceOptions o;
        o.log_options = tw::GameLogOptions();
        o.loc_options.system_locale = [] { return std::string("en_US"); };
        host = std::make_unique<tw::ServiceHost>(std::move(o));
        host->screens()->attach(&app.tree());
        tw::register_screens(*host->screens());
        host->data()->difficulty_coeff = 2;
    }
    ~PaintGame() { host.reset(); }
    tw::PaintScreen* paint() const { return dynamic_cast<tw::PaintScreen*>(host->screens()->current()); }
};

void BM_EnterThePaintScreen(benchmark::State& state) {
    PaintGame game;
    game.host->screens()->go_to("Level1");
    game.app.tree().advance(1.0f / 60.0f);
    if (!game.paint() || game.paint()->elements.empty()) {
        state.SkipWithError("level 1 did not open");
        return;
    }
    rt::Canvas canvas(nullptr);
    for (auto _ : state) {
        game.host->screens()->go_to("Level1");
        game.app.tree().advance(1.0f / 60.0f);
        game.app.tree().draw(canvas);
        canvas.flush();
    }
}

void BM_PaintScreenFrameWithSixThousandStamps(benchmark::State& state) {
    PaintGame game;
    game.host->screens()->go_to("Level1");
    game.app.tree().advance(1.0f / 60.0f);
    tw::PaintScreen* p = game.paint();
    if (!p || !p->strokes) {
        state.SkipWithError("level 1 did not open");
        return;
    }
    for (int i = 0; i < 120; ++i) game.app.tree().advance(1.0f / 60.0f);  // entry motions settle
    // A scribble back and forth over the whole picture with the large brush, one long stroke.
    p->strokes->begin_stroke();
    for (int row = 0; p->strokes->stamp_count() < tw::BrushStrokes::MAX_STAMPS && row < 1000; ++row) {
        float y = -260.0f + (float)(row % 22) * 24.0f;
        p->strokes->add({row % 2 ? 350.0f : -350.0f, y}, 2, tw::GameData::PALETTE[(size_t)(row % 7)]);
    }
    p->strokes->end_stroke();
    state.counters["stamps"] = p->strokes->stamp_count();
    rt::Canvas canvas(nullptr);
    game.app.tree().draw(canvas);
    canvas.flush();
    for (auto _ : state) {
        game.app.tree().advance(1.0f / 60.0f);
        game.app.tree().draw(canvas);
        canvas.flush();
    }
}

}  // namespace

BENCHMARK(BM_EnterThePaintScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreenFrameWithSixThousandStamps)->Unit(benchmark::kMillisecond);

namespace {

void BM_EnterTheLevelStrip(benchmark::State& state) {
    PaintGame game;
    for (auto _ : state) {
        game.host->screens()->go_to("SelectLevel");
        game.app.tree().advance(1.0f / 60.0f);
    }
}

}  // namespace

BENCHMARK(BM_EnterTheLevelStrip)->Unit(benchmark::kMillisecond);

namespace {

// Each of the twenty levels entered once, its pictures read from the files (nothing cached yet). Goal on
// the development machine: at most 30 ms per level.
void BM_EnterEachLevelTheFirstTime(benchmark::State& state) {
    PaintGame game;
    int level = 0;
    for (auto _ : state) {
        level = level % tw::GameData::MAX_LEVELS + 1;
        game.host->screens()->go_to("Level" + std::to_string(level));
        game.app.tree().advance(1.0f / 60.0f);
    }
}

}  // namespace

BENCHMARK(BM_EnterEachLevelTheFirstTime)->Unit(benchmark::kMillisecond)->Iterations(20);
