// sprite_test.cpp: where a sprite draws (centring, offset, region) and that mirroring swaps its sides.
#include <gtest/gtest.h>

#include <SDL.h>

#include "runtime/draw/canvas.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"

namespace {

// Exposes the draw step, which the scene tree normally calls.
struct DrawableSprite : rt::Sprite {
    using rt::Sprite::Sprite;
    using rt::Sprite::draw;
};

// 8 x 4: left half red, right half blue.
std::shared_ptr<rt::Texture> halves_texture() {
    // Starts all red and has its right half painted over. The two sides differ so that a
    // horizontal flip shows; top and bottom are alike, so a vertical one would not.
    rt::Image img(8, 4, rt::Color(1, 0, 0, 1));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) img.set_pixel(x, y, rt::Color(0, 0, 1, 1));
    return rt::Texture::from_image(std::move(img));
}

}  // namespace

TEST(Sprite, RectFollowsCentringOffsetAndRegion) {
    struct Case { const char* name; bool centered; rt::Vec2 offset; bool region; rt::Rect expect; };
    // Centring moves the corner by half the drawn size and the offset is added on top: -4 + 3 = -1
    // and -2 - 1 = -3. With a region, its 2 x 3 size sets the rect, while its position in the
    // texture moves nothing.
    const Case cases[] = {
        {"centred", true, {0, 0}, false, {-4, -2, 8, 4}},
        {"corner", false, {0, 0}, false, {0, 0, 8, 4}},
        {"centred with offset", true, {3, -1}, false, {-1, -3, 8, 4}},
        {"region", true, {0, 0}, true, {-1, -1.5f, 2, 3}},
    };
    for (const Case& c : cases) {
        rt::Sprite s("S", halves_texture());
        s.centered = c.centered;
        s.offset = c.offset;
        s.region_enabled = c.region;
        // Set for every row, so those with region_enabled off also prove that a disabled region is
        // ignored.
        s.region = {1, 0, 2, 3};
        EXPECT_EQ(s.rect(), c.expect) << c.name;
    }
    EXPECT_EQ(rt::Sprite("Empty").rect(), rt::Rect());
}

TEST(Sprite, FlipMirrorsTheTextureInPlace) {
    // A software renderer on a plain surface lets the test read pixels back without a window.
    // RGBA32 stores bytes as R, G, B, A on every platform, so the byte at x * 4 is red.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    struct Case { bool flip; int left_red, right_red; };
    for (Case c : {Case{false, 255, 0}, Case{true, 0, 255}}) {
        // Cleared each round, so nothing from the unflipped pass can be mistaken for the flipped
        // one.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        rt::Canvas canvas(renderer);
        DrawableSprite s("S", halves_texture());
        s.flip_h = c.flip;
        canvas.set_transform(rt::Transform2D::make({32, 16}, 0.0f, {4, 4}));  // 32 x 16 around the centre
        s.draw(canvas);
        // Two stages: the canvas hands its batch to the renderer, then SDL carries out its own
        // queued commands. Reading pixels before both could still show the cleared surface.
        canvas.flush();
        SDL_RenderFlush(renderer);
        auto red = [&](int x, int y) { return static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4]; };
        // The sprite covers x 16 to 48, so 20 lies in its left half, 44 in its right and 10
        // outside. Blue has no red in it, so one channel is enough to tell the halves apart.
        EXPECT_EQ(red(20, 16), c.left_red) << c.flip;
        EXPECT_EQ(red(44, 16), c.right_red) << c.flip;
        EXPECT_EQ(red(10, 16), 0) << "outside the sprite";
    }
    // Called while the renderer still exists. The surface goes last because the renderer draws
    // into it.
    rt::renderer_destroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
