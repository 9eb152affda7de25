// toolkit_bench.cpp: the screen toolkit's costs over the real resource tree, headless: building a layout
// of 200 nodes (what a screen switch pays), fitting the 27 language names into the language button's box
// (what opening the language panel pays), and one frame of 100 labels (bitmap and scalable-font lines).
// Goals: a 200-node layout well under a frame (16 ms), the 27 fits under 1 ms, 100 labels under 2 ms of
// frame building.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/app.h"
#include "runtime/draw/canvas.h"
#include "runtime/scene/scene_tree.h"
#include "services/loc/languages.h"

namespace {

using nlohmann::json;

// A headless App over the baked resource tree.
struct HeadlessApp {
    rt::App app;
    HeadlessApp() {
        rt::AppConfig c;
        c.headless = true;
        c.audio = false;
        c.res_dir = TW_BENCH_RES_DIR;
        c.user_dir = (std::filesystem::temp_directory_path() / "tintwise-bench").string();
        app.init(c);
    }
};

// 40 pill buttons, each with a shadow, a caption child and two decorations: 200 descriptions in all.
json layout_200() {
    json nodes = json::array();
    for (int i = 0; i < 40; ++i) {
        json pill = {{"name", "Pill"}, {"x", (i % 8) * 120 - 420}, {"y", (i / 8) * 120 - 240}, {"z", -1.0},
                     {"sprite", {{"texture", "DataResource/Content/Button_Next.png"}, {"scale", {0.88, 0.5}},
                                 {"trim", {0.0, 0.0, 246.0, 106.0}}}},
                     {"button", {{"message", "SetLanguage:" + std::to_string(i)}}}};
        pill["children"] = {
            {{"name", "Shadow"}, {"z", -0.9},
             {"sprite", {{"texture", "DataResource/Content/Button_Next_Shadow.png"}, {"scale", {0.77, 0.5}}}}},
            {{"name", "TextMesh"}, {"z", -1.5}, {"text", {{"text", "Caption " + std::to_string(i)}, {"scale", {4, 4}}}}},
            {{"name", "Dot"}, {"x", -90}},
            {{"name", "Dot"}, {"x", 90}}};
        nodes.push_back(pill);
    }
    return nodes;
}

void BM_LayoutBuild200Nodes(benchmark::State& state) {
    HeadlessApp h;
    json nodes = layout_200();
    for (auto _ : state) {
        auto parent = std::make_unique<rt::Node>("World");
        tw::TkLayout::build(parent.get(), nodes);
        benchmark::DoNotOptimize(parent->child_count());
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_FitLanguageNames(benchmark::State& state) {
    HeadlessApp h;
    const rt::Rect box{-108.24f, -26.5f, 216.48f, 53.0f};
    std::vector<std::unique_ptr<tw::BmLabel>> labels;
    for (const auto& lang : tw::LANGS) {
        auto l = std::make_unique<tw::BmLabel>();
        l->set_text(std::string(lang.name));
        l->set_text_scale(4.0f);
        l->capture_authored_scale();
        labels.push_back(std::move(l));
    }
    for (auto& l : labels) l->fit_to_box(box, {0, 0});  // fonts loaded, lines shaped once
    for (auto _ : state)
        for (auto& l : labels) {
            l->fit_to_box(box, {0, 0});
            benchmark::DoNotOptimize(l->text_scale());
        }
    state.SetItemsProcessed(state.iterations() * (int64_t)labels.size());
}

// 100 labels: the 27 language names (bitmap and scalable-font lines) and plain bitmap captions.
void add_labels(rt::Node* root) {
    for (int i = 0; i < 100; ++i) {
        auto* l = root->add<tw::BmLabel>("Label");
        l->position = {60.0f + (float)(i % 5) * 200.0f, 20.0f + (float)(i / 5) * 37.0f};
        l->set_text(i < 27 ? std::string(tw::LANGS[i].name) : "Caption " + std::to_string(i));
        l->set_text_scale(3.0f);
    }
}

void BM_Frame100LabelsBuild(benchmark::State& state) {
    HeadlessApp h;
    add_labels(h.app.tree().root());
    rt::Canvas canvas(nullptr);  // triangles made and batched, nothing rasterised
    h.app.tree().draw(canvas);   // glyphs rasterised once, as on any later frame
    canvas.flush();
    for (auto _ : state) {
        h.app.tree().draw(canvas);
        canvas.flush();
    }
    state.counters["triangles"] =
        benchmark::Counter((double)canvas.triangle_count() / (double)(state.iterations() + 1));
}

void BM_Frame100LabelsFullSoftware(benchmark::State& state) {
    // A whole App frame including the software rasteriser: an upper bound, not the device's budget.
    HeadlessApp h;
    add_labels(h.app.tree().root());
    h.app.step();
    for (auto _ : state) h.app.step();
}

}  // namespace

BENCHMARK(BM_LayoutBuild200Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitLanguageNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame100LabelsBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame100LabelsFullSoftware)->Unit(benchmark::kMillisecond);
