// canvas_bench.cpp: one frame's worth of drawing submitted to the canvas: 2000 sprites (from a few
// textures, in runs) and 200 text labels. Goal: under 2 ms of CPU for our side. Measured once without a
// renderer (geometry only) and once with SDL's software renderer on a 1024 x 768 surface (adds SDL's
// rasterising, which a GPU renderer does not spend on the CPU).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "runtime/draw/canvas.h"
#include "runtime/text/text.h"
#include "runtime/draw/texture.h"

namespace {

std::vector<std::shared_ptr<rt::Texture>> make_textures() {
    std::vector<std::shared_ptr<rt::Texture>> t;
    for (int i = 0; i < 8; ++i) t.push_back(rt::Texture::from_image(rt::Image(32, 32, rt::Color(1, i / 8.0f, 0, 1))));
    return t;
}

std::unique_ptr<rt::Font> make_font() {
    auto face = rt::FontFace::load("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    return face ? std::make_unique<rt::Font>(face) : nullptr;
}

// Draws the frame: sprites grouped by texture (as z-sorted layers mostly are), then the labels.
void draw_frame(rt::Canvas& canvas, const std::vector<std::shared_ptr<rt::Texture>>& tex, rt::Font& font) {
    const rt::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 2000; ++i) {
        float x = (float)(i * 37 % 1000), y = (float)(i * 53 % 740);
        canvas.set_transform(rt::Transform2D::make({x, y}, 0.1f * (i % 7), {1, 1}));
        const rt::Vec2 pts[4] = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
        canvas.draw_texture_quad(tex[(size_t)(i / 250)], pts, uvs);
    }
    canvas.set_transform({});
    for (int i = 0; i < 200; ++i)
        font.draw_line(canvas, {(float)(i % 10) * 100, (float)(i / 10) * 38 + 20}, "Label 12", 20, rt::Color::white());
    canvas.flush();
}

void BM_CanvasFrameGeometryOnly(benchmark::State& state) {
    auto tex = make_textures();
    auto font = make_font();
    if (!font) return state.SkipWithError("Noto Sans not installed");
    rt::Canvas canvas(nullptr);
    draw_frame(canvas, tex, *font);
    for (auto _ : state) draw_frame(canvas, tex, *font);
}
BENCHMARK(BM_CanvasFrameGeometryOnly)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrameSoftwareRenderer(benchmark::State& state) {
    auto tex = make_textures();
    auto font = make_font();
    if (!font) return state.SkipWithError("Noto Sans not installed");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        rt::Canvas canvas(renderer);
        draw_frame(canvas, tex, *font);
        for (auto _ : state) {
            draw_frame(canvas, tex, *font);
            SDL_RenderFlush(renderer);
        }
    }
    rt::renderer_destroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_CanvasFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
