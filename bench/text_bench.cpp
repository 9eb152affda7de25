// text_bench.cpp: measuring and drawing a 40-character line that needs fallback faces, once its shaping
// and glyphs are cached (the per-frame cost of a label). Goal: under 50 microseconds per line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "runtime/draw/canvas.h"
#include "runtime/text/text.h"

namespace {

const std::string NOTO = "/usr/share/fonts/truetype/noto/";

// Noto Sans Math as a Latin-only primary, so Cyrillic and Arabic come from fallbacks.
std::unique_ptr<rt::Font> make_font() {
    auto primary = rt::FontFace::load(NOTO + "NotoSansMath-Regular.ttf");
    auto sans = rt::FontFace::load(NOTO + "NotoSans-Regular.ttf");
    auto arabic = rt::FontFace::load(NOTO + "NotoSansArabic-Regular.ttf");
    if (!primary || !sans || !arabic) return nullptr;
    auto font = std::make_unique<rt::Font>(primary);
    font->set_fallbacks({sans, arabic});
    return font;
}

const char* LINES[] = {
    "Hello Привет мир and more words here ok",  // Latin + Cyrillic, 40 characters
    "مرحبا بكم في اللعبة 123 ok الرسم",          // Arabic with a number and a Latin word
};

void BM_TextLineWidthCached(benchmark::State& state) {
    auto font = make_font();
    if (!font) return state.SkipWithError("Noto fonts not installed");
    const char* line = LINES[state.range(0)];
    font->line_width(line, 24);
    for (auto _ : state) benchmark::DoNotOptimize(font->line_width(line, 24));
}
BENCHMARK(BM_TextLineWidthCached)->Arg(0)->Arg(1);

void BM_TextDrawLineCached(benchmark::State& state) {
    auto font = make_font();
    if (!font) return state.SkipWithError("Noto fonts not installed");
    const char* line = LINES[state.range(0)];
    rt::Canvas canvas(nullptr);  // geometry is built and counted, nothing rasterised
    font->draw_line(canvas, {10, 40}, line, 24, rt::Color::white());
    canvas.flush();
    for (auto _ : state) {
        font->draw_line(canvas, {10, 40}, line, 24, rt::Color::white());
        canvas.flush();
    }
}
BENCHMARK(BM_TextDrawLineCached)->Arg(0)->Arg(1);

void BM_TextShapeUncached(benchmark::State& state) {
    // First sight of a line: shaping through HarfBuzz (a fresh text each time).
    auto font = make_font();
    if (!font) return state.SkipWithError("Noto fonts not installed");
    std::string text = LINES[state.range(0)];
    const size_t base_len = text.size();
    int n = 0;
    for (auto _ : state) {
        text.resize(base_len);
        text += std::to_string(n++);
        benchmark::DoNotOptimize(font->line_width(text, 24));
    }
}
BENCHMARK(BM_TextShapeUncached)->Arg(0)->Arg(1);

}  // namespace
