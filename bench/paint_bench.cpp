// paint_bench.cpp: the paint activity's hot paths on the baked levels. Goals on the development
// machine: judging every element of the largest level after a stroke of 1500 stamps at most 0.1 ms (the
// screen asks only the elements of the selected colour and the one the stroke began on, so this is the
// worst case of a level painted in one colour); drawing a stroke
// layer of 6000 stamps at most 2 ms of CPU (geometry only, no renderer); building a thumbnail from the
// files at most 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/paint/brush_strokes.h"
#include "core/paint/paint_element.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_save.h"
#include "runtime/draw/canvas.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/files.h"

namespace {

// The elements of the baked level with the most sample points, with their samples built.
std::vector<tw::PaintElement> largest_level_elements(int* level_out) {
    rt::files::set_res_root(TW_BENCH_RES_DIR);
    std::vector<tw::PaintElement> best;
    size_t best_samples = 0;
    for (int level = 1; level <= 20; ++level) {
        auto file = tw::PaintLevel::load(level);
        if (!file) continue;
        std::vector<tw::PaintElement> elements;
        size_t samples = 0;
        for (const auto& entry : file->elements) {
            tw::PaintElement e;
            e.index = entry.index;
            e.color_index = 1;
            if (auto bytes = rt::files::read_res(tw::PaintLevel::asset_path(entry.image)))
                if (auto img = rt::decode_png(*bytes)) e.build_samples(&*img);
            samples += e.samples.size();
            elements.push_back(std::move(e));
        }
        if (samples > best_samples) {
            best_samples = samples;
            best = std::move(elements);
            *level_out = level;
        }
    }
    return best;
}

// A child's scribble over the whole picture with the large brush: long strokes back and forth.
void scribble(tw::BrushStrokes& s, int stamps) {
    s.begin_stroke();
    for (int i = 0; s.stamp_count() < stamps && i < 100000; ++i) {
        float t = (float)i * 0.05f;
        s.add({320.0f * std::sin(t * 1.3f), 230.0f * std::sin(t * 0.7f + 1.0f)}, i / 400 % 3, rt::Color::white());
    }
    s.end_stroke();
}

// Judging after a stroke of range(0) stamps scribbled over the whole picture.
void BM_JudgeEveryElementOfTheLargestLevel(benchmark::State& state) {
    int level = 0;
    auto elements = largest_level_elements(&level);
    if (elements.empty()) return state.SkipWithError("no baked levels");
    const int stamps = (int)state.range(0);
    tw::BrushStrokes strokes;
    scribble(strokes, stamps);
    size_t samples = 0;
    for (const auto& e : elements) samples += e.samples.size();
    for (auto _ : state)
        for (const auto& e : elements) benchmark::DoNotOptimize(e.check(strokes, 1));
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(elements.size()) + " elements, " +
                   std::to_string(samples) + " samples, " + std::to_string(stamps) + " stamps");
}
BENCHMARK(BM_JudgeEveryElementOfTheLargestLevel)->Arg(300)->Arg(1500)->Unit(benchmark::kMicrosecond);

struct DrawProbe : tw::BrushStrokes {
    void draw_to(rt::Canvas& c) { draw(c); }
};

void BM_DrawSixThousandStamps(benchmark::State& state) {
    DrawProbe strokes;
    scribble(strokes, tw::BrushStrokes::MAX_STAMPS);
    rt::Canvas canvas(nullptr);
    for (auto _ : state) {
        strokes.draw_to(canvas);
        canvas.flush();
    }
    state.SetLabel(std::to_string(strokes.stamp_count()) + " stamps");
}
BENCHMARK(BM_DrawSixThousandStamps)->Unit(benchmark::kMicrosecond);

// Building level 3's thumbnail. range(0) = 1: as on finishing a picture, whose layers the paint screen
// holds as textures; 0: from the files, as for a level tile whose stored thumbnail is unusable (the
// bake's small copies of the layers); 2: from the full layers, as for a level file without the copies.
void BM_BuildThumbnail(benchmark::State& state) {
    rt::files::set_res_root(TW_BENCH_RES_DIR);
    rt::clear_texture_cache();
    auto file = tw::PaintLevel::load(3);
    if (!file) return state.SkipWithError("level 3 is not baked");
    const bool on_show = state.range(0) == 1;
    if (on_show) {
        rt::load_texture(tw::PaintLevel::asset_path(file->base_image));
        for (const auto& e : file->elements) rt::load_texture(tw::PaintLevel::asset_path(e.image));
    }
    const bool full = state.range(0) == 2;
    if (full) {
        file->base_thumb.clear();
        for (auto& e : file->elements) e.thumb.clear();
    }
    std::vector<int> colors;
    for (size_t i = 0; i < file->elements.size(); ++i) colors.push_back(1 + (int)i % 7);
    for (auto _ : state) {
        if (full) benchmark::DoNotOptimize(tw::PaintSave::build_thumb(*file, colors));
        else benchmark::DoNotOptimize(tw::PaintSave::build_thumb(3, colors));
    }
    const char* labels[] = {"layers from the files", "layers on show", "full layers from the files"};
    state.SetLabel(labels[state.range(0)]);
    rt::clear_texture_cache();
}
BENCHMARK(BM_BuildThumbnail)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
