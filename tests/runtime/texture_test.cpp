// texture_test.cpp: renderer copies made lazily, refreshed after pixel changes, remade for a new renderer
// after the old one is destroyed; the resource texture cache, its one-time warnings and its trimming.
#include <gtest/gtest.h>

#include "support/warning_log.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "runtime/draw/canvas.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/draw/texture.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

using twtest::WarningLog;

// A software renderer on a small surface; draws one texture over the whole of it and reads a pixel.
struct SoftRenderer {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftRenderer() { destroy(); }
    void destroy() {
        if (!renderer) return;
        rt::renderer_destroyed(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        renderer = nullptr;
    }
    // Red channel at (x, y) after drawing `tex` over the surface.
    int draw_and_read(const std::shared_ptr<rt::Texture>& tex, int x, int y) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        rt::Canvas canvas(renderer);
        canvas.draw_texture_rect(tex, {0, 0, 16, 16});
        canvas.flush();
        SDL_RenderFlush(renderer);
        return static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4];
    }
};

}  // namespace

TEST(Texture, RendererCopyIsMadeOnFirstUseOnly) {
    auto tex = rt::Texture::from_image(rt::Image(4, 4, rt::Color::white()));
    EXPECT_EQ(tex->sdl_texture(nullptr), nullptr);
    SoftRenderer r;
    SDL_Texture* first = tex->sdl_texture(r.renderer);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tex->sdl_texture(r.renderer), first);
    EXPECT_EQ(rt::Texture::from_image(rt::Image())->sdl_texture(r.renderer), nullptr);
}

TEST(Texture, ChangedPixelsReachTheRenderer) {
    auto tex = rt::Texture::from_image(rt::Image(2, 2, rt::Color::black()));
    SoftRenderer r;
    EXPECT_EQ(r.draw_and_read(tex, 2, 2), 0);
    tex->update_region(0, 0, rt::Image(1, 1, rt::Color(1, 0, 0, 1)));  // top-left texel turns red
    EXPECT_EQ(r.draw_and_read(tex, 1, 1), 255);
    tex->update(rt::Image(3, 3, rt::Color(1, 0, 0, 1)));  // a new size makes a new copy
    EXPECT_EQ(r.draw_and_read(tex, 14, 14), 255);
    EXPECT_EQ(tex->width(), 3);
}

TEST(Texture, NewRendererAfterTheOldOneIsDestroyedGetsItsOwnCopy) {
    // Several renderers one after another, as tests that make several Apps do; a new renderer may reuse
    // the old one's address, so the texture must not hand out the destroyed copy.
    auto tex = rt::Texture::from_image(rt::Image(2, 2, rt::Color(1, 0, 0, 1)));
    for (int round = 0; round < 3; ++round) {
        SoftRenderer r;
        EXPECT_EQ(r.draw_and_read(tex, 8, 8), 255) << round;
        r.destroy();
        EXPECT_EQ(tex->owner(), nullptr);
    }
}

TEST(Texture, ResourceTexturesAreCachedAndFailuresWarnOnce) {
    twtest::TempDir dir;
    rt::Image img(3, 2, rt::Color(0, 1, 0, 1));
    dir.write("assets/ok.png", rt::encode_png(img));
    dir.write("assets/bad.png", "not a png");
    twtest::RedirectedFiles files(dir.path());
    rt::clear_texture_cache();
    {
        WarningLog log;
        auto a = rt::load_texture("assets/ok.png");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->width(), 3);
        EXPECT_EQ(rt::load_texture("assets/ok.png"), a);
        EXPECT_TRUE(log.lines.empty());
        for (const char* path : {"assets/missing.png", "assets/bad.png"}) {
            size_t before = log.lines.size();
            EXPECT_EQ(rt::load_texture(path), nullptr);
            EXPECT_EQ(rt::load_texture(path), nullptr);
            ASSERT_EQ(log.lines.size(), before + 1) << path;
            EXPECT_NE(log.lines.back().find(path), std::string::npos) << log.lines.back();
        }
        EXPECT_TRUE(rt::texture_exists("assets/ok.png"));
        EXPECT_FALSE(rt::texture_exists("assets/missing.png"));
        // A picture that arrives after a failed load (the browser fetches some late) loads then.
        dir.write("assets/missing.png", rt::encode_png(img));
        auto late = rt::load_texture("assets/missing.png");
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->height(), 2);
    }
    rt::clear_texture_cache();
}

TEST(Texture, PicturesLoadedWhileUsedAreFreedWithTheirLastHolder) {
    twtest::TempDir dir;
    dir.write("assets/layer.png", rt::encode_png(rt::Image(4, 3, rt::Color(1, 1, 1, 1))));
    twtest::RedirectedFiles files(dir.path());
    rt::clear_texture_cache();
    std::weak_ptr<rt::Texture> seen;
    {
        auto a = rt::load_texture_while_used("assets/layer.png");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(rt::load_texture_while_used("assets/layer.png"), a);  // shared while held
        EXPECT_EQ(rt::cached_texture("assets/layer.png"), a);
        seen = a;
    }
    EXPECT_TRUE(seen.expired());  // nothing keeps it once the screen let go
    EXPECT_EQ(rt::cached_texture("assets/layer.png"), nullptr);
    auto again = rt::load_texture_while_used("assets/layer.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), 4);
    rt::clear_texture_cache();
}

// A paint level's layers are loaded at once, decoded side by side; each answer must be the picture of
// its own path, a failure must warn once as a single load does, and the pictures are shared and freed
// as load_texture_while_used's are.
TEST(Texture, PicturesLoadedTogetherAreEachTheirOwnFilesAndFailuresWarnOnce) {
    twtest::TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 9; ++i) {
        paths.push_back("assets/layer" + std::to_string(i) + ".png");
        dir.write(paths.back(), rt::encode_png(rt::Image(40 + i, 30, rt::Color(i / 8.0f, 0, 1, 1))));
    }
    dir.write("assets/bad.png", "not a png");
    twtest::RedirectedFiles files(dir.path());
    rt::clear_texture_cache();
    {
        auto held = rt::load_texture_while_used(paths[4]);
        std::vector<std::string> asked = paths;
        asked.insert(asked.begin() + 2, "assets/missing.png");
        asked.push_back("assets/bad.png");
        asked.push_back(paths[1]);  // listed twice
        WarningLog log;
        auto got = rt::load_textures_while_used(asked);
        ASSERT_EQ(got.size(), asked.size());
        for (size_t k = 0; k < asked.size(); ++k) {
            const std::string& path = asked[k];
            if (path == "assets/missing.png" || path == "assets/bad.png") {
                EXPECT_EQ(got[k], nullptr) << path;
                continue;
            }
            ASSERT_NE(got[k], nullptr) << path;
            const int i = path[12] - '0';
            EXPECT_EQ(got[k]->width(), 40 + i) << path;
            EXPECT_EQ(got[k]->image().pixel(0, 0)[0], (int)(i / 8.0f * 255 + 0.5f)) << path;
            EXPECT_EQ(rt::cached_texture(path), got[k]) << path;
        }
        EXPECT_EQ(got[5], held);          // paths[4], already loaded, is not read again
        EXPECT_EQ(got.back(), got[1]);    // the same picture for a path listed twice
        ASSERT_EQ(log.lines.size(), 2u);  // the missing and the broken file, once each
        EXPECT_EQ(rt::load_textures_while_used({"assets/missing.png", "assets/bad.png"}),
                  (std::vector<std::shared_ptr<rt::Texture>>{nullptr, nullptr}));
        EXPECT_EQ(log.lines.size(), 2u);
    }
    EXPECT_EQ(rt::cached_texture(paths[0]), nullptr);  // freed with their last holder
    rt::clear_texture_cache();
}

TEST(Texture, TrimmingFreesOnlyTheCachedPicturesNothingElseHolds) {
    twtest::TempDir dir;
    for (const char* name : {"assets/held.png", "assets/idle.png"})
        dir.write(name, rt::encode_png(rt::Image(2, 2, rt::Color(1, 0, 0, 1))));
    twtest::RedirectedFiles files(dir.path());
    rt::clear_texture_cache();
    auto held = rt::load_texture("assets/held.png");
    std::weak_ptr<rt::Texture> idle = rt::load_texture("assets/idle.png");
    ASSERT_NE(held, nullptr);
    ASSERT_FALSE(idle.expired());  // the cache alone keeps it
    rt::trim_texture_cache();
    EXPECT_TRUE(idle.expired());
    EXPECT_EQ(rt::cached_texture("assets/held.png"), held);  // still on screen: kept and shared
    EXPECT_EQ(rt::load_texture("assets/held.png"), held);
    auto reloaded = rt::load_texture("assets/idle.png");  // comes back from the file when asked again
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->width(), 2);
    rt::clear_texture_cache();
}

namespace {

// A resource folder of its own for one test, with the texture cache and the pixel mode put back after.
struct ResFolder {
    twtest::TempDir dir;
    twtest::RedirectedFiles files{dir.path()};
    ResFolder() { rt::clear_texture_cache(); }
    ~ResFolder() {
        rt::release_pixels_after_upload(false);
        rt::clear_texture_cache();
    }
};

}  // namespace

TEST(Texture, PrefetchedPicturesAreTheFilesPicturesAndFailuresStillWarnOnce) {
    ResFolder res;
    rt::Image green(3, 2, rt::Color(0, 1, 0, 1)), red(5, 4, rt::Color(1, 0, 0, 1));
    res.dir.write("assets/green.png", rt::encode_png(green));
    res.dir.write("assets/red.png", rt::encode_png(red));
    res.dir.write("assets/bad.png", "not a png");
    WarningLog log;
    rt::prefetch_textures([] {
        return std::vector<std::string>{"assets/green.png", "assets/bad.png", "assets/missing.png", "assets/green.png"};
    });
    auto g = rt::load_texture("assets/green.png");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->image().rgba, green.rgba);
    auto r = rt::load_texture("assets/red.png");  // not prefetched: decoded as always
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->image().rgba, red.rgba);
    for (const char* path : {"assets/bad.png", "assets/missing.png"}) {
        EXPECT_EQ(rt::load_texture(path), nullptr) << path;
        EXPECT_EQ(rt::load_texture(path), nullptr) << path;
        size_t naming = 0;
        for (const std::string& line : log.lines) naming += line.find(path) != std::string::npos;
        EXPECT_EQ(naming, 1u) << path;
    }
}

TEST(Texture, AWindowsPicturesDecodeWhenFirstDrawnAndLetTheirPixelsGoAfterUpload) {
    ResFolder res;
    rt::Image red(16, 16, rt::Color(1, 0, 0, 1));
    res.dir.write("assets/red.png", rt::encode_png(red));
    res.dir.write("assets/damaged.png", rt::encode_png(red).substr(0, 60));  // header whole, data cut
    rt::release_pixels_after_upload(true);
    auto tex = rt::load_texture("assets/red.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 16);  // the size is known before any decoding
    EXPECT_FALSE(tex->holds_pixels());
    SoftRenderer r;
    EXPECT_EQ(r.draw_and_read(tex, 8, 8), 255);  // decoded for its first draw, in that draw
    EXPECT_FALSE(tex->holds_pixels());           // and let go once uploaded
    EXPECT_EQ(tex->image().rgba, red.rgba);      // a reader gets the pixels again
    // A new renderer gets the whole picture again from the file.
    r.destroy();
    SoftRenderer second;
    EXPECT_EQ(second.draw_and_read(tex, 3, 3), 255);
    // Pictures made in memory keep their pixels (nothing to read them again from).
    auto made = rt::Texture::from_image(red);
    EXPECT_EQ(second.draw_and_read(made, 3, 3), 255);
    EXPECT_TRUE(made->holds_pixels());
    // A damaged file that shows its size draws clear, with a warning, and never crashes.
    WarningLog log;
    auto damaged = rt::load_texture("assets/damaged.png");
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(second.draw_and_read(damaged, 3, 3), 0);
    EXPECT_EQ(damaged->image().rgba.size(), 16u * 16u * 4u);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("assets/damaged.png"), std::string::npos) << log.lines[0];
}
