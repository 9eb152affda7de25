// frame_bench.cpp: the cost of one frame of a busy screen, headless: 2000 sprites and 200 text labels.
// "Build" is the game's CPU side of a frame: walking and sorting the tree, making and batching the
// triangles, into a canvas without a renderer. "Submit" also hands the batches to SDL's software
// renderer, and "Full" is a whole App frame; both include rasterising on the CPU, which a GPU does on
// a real device, so they are upper bounds rather than the frame budget.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "runtime/platform/app.h"
#include "runtime/draw/canvas.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "runtime/text/text.h"
#include "runtime/draw/texture.h"

namespace {

constexpr int SPRITES = 2000;
constexpr int LABELS = 200;
const char* FONT = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// A headless App with a screenful of sprites and (when the font exists) labels.
struct BusyScene {
    rt::App app;
    std::shared_ptr<rt::Font> font;
    explicit BusyScene(bool labels) {
        rt::AppConfig c;
        c.headless = true;
        c.res_dir = TW_BENCH_RES_DIR;
        c.user_dir = (std::filesystem::temp_directory_path() / "tintwise-bench").string();
        app.init(c);
        rt::Image img(32, 32, rt::Color(1, 0.6f, 0.2f, 1));
        auto tex = rt::Texture::from_image(img);
        rt::Node* root = app.tree().root();
        auto& rng = rt::sys::rng();
        rng.seed(1);
        for (int i = 0; i < SPRITES; ++i) {
            auto* s = root->add<rt::Sprite>("s", tex);
            s->position = {rng.randf_range(0, 1024), rng.randf_range(0, 768)};
            s->rotation = rng.randf_range(0, 6.28f);
            s->z_index = rng.randi_range(-3, 3);
        }
        if (!labels) return;
        auto face = rt::FontFace::load(FONT);
        if (!face) return;
        font = std::make_shared<rt::Font>(face);
        for (int i = 0; i < LABELS; ++i) {
            rt::Node* n = root->add<rt::Node>("label");
            n->position = {(float)(i % 10) * 100, 20.0f + (float)(i / 10) * 37};
            std::string text = "Label " + std::to_string(i);
            auto f = font;
            n->on_draw = [f, text](rt::Canvas& c) { f->draw_line(c, {0, 0}, text, 20, rt::Color::white()); };
        }
    }
};

void submit_frame(benchmark::State& state, bool labels) {
    BusyScene scene(labels);
    if (labels && !scene.font) {
        state.SkipWithError("font missing");
        return;
    }
    scene.app.step();  // glyphs rasterised and textures uploaded once, as on any later frame
    rt::Canvas& canvas = *scene.app.canvas();
    SDL_Renderer* r = scene.app.renderer();
    for (auto _ : state) {
        scene.app.tree().draw(canvas);
        canvas.flush();
        state.PauseTiming();
        SDL_RenderPresent(r);  // the software rasteriser runs here, outside the measured part
        state.ResumeTiming();
    }
}

void build_frame(benchmark::State& state, bool labels) {
    BusyScene scene(labels);
    if (labels && !scene.font) {
        state.SkipWithError("font missing");
        return;
    }
    rt::Canvas canvas(nullptr);
    scene.app.tree().draw(canvas);  // glyphs rasterised once, as on any later frame
    canvas.flush();
    for (auto _ : state) {
        scene.app.tree().draw(canvas);
        canvas.flush();
    }
    state.counters["triangles"] = benchmark::Counter((double)canvas.triangle_count() / (double)(state.iterations() + 1));
}

void BM_FrameBuildSprites(benchmark::State& state) { build_frame(state, false); }
void BM_FrameBuildSpritesAndLabels(benchmark::State& state) { build_frame(state, true); }
void BM_FrameSubmitSprites(benchmark::State& state) { submit_frame(state, false); }
void BM_FrameSubmitSpritesAndLabels(benchmark::State& state) { submit_frame(state, true); }

void BM_FrameFullSoftware(benchmark::State& state) {
    BusyScene scene(true);
    scene.app.step();
    for (auto _ : state) scene.app.step();
}

}  // namespace

BENCHMARK(BM_FrameBuildSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBuildSpritesAndLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSubmitSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSubmitSpritesAndLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFullSoftware)->Unit(benchmark::kMillisecond);
