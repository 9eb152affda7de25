// canvas_test.cpp: pixels drawn by the canvas through SDL's software renderer: filled shapes cover their
// inside only, anti-aliased lines fade at their edges, modulation and tints multiply, transforms place
// the geometry, texture runs batch into single submissions.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "runtime/draw/canvas.h"
#include "runtime/draw/texture.h"

namespace {

// A 64 x 64 RGBA surface cleared to opaque black, with a software renderer and a canvas on it.
struct SoftTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<rt::Canvas> canvas = std::make_unique<rt::Canvas>(renderer);
    SoftTarget() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~SoftTarget() {
        canvas.reset();
        rt::renderer_destroyed(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Red, green, blue of a pixel after sending everything drawn so far.
    SDL_Color at(int x, int y) {
        canvas->flush();
        SDL_RenderFlush(renderer);
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }
    int red(int x, int y) { return at(x, y).r; }
};

std::shared_ptr<rt::Texture> quadrant_texture() {
    // 4 x 4: left half red, right half blue.
    rt::Image img(4, 4, rt::Color(1, 0, 0, 1));
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) img.set_pixel(x, y, rt::Color(0, 0, 1, 1));
    return rt::Texture::from_image(std::move(img));
}

}  // namespace

TEST(Canvas, ConcavePolygonCoversItsInsideOnly) {
    SoftTarget t;
    ASSERT_NE(t.renderer, nullptr);
    // A "U": the notch between the arms (x 24..40, y 10..40) is outside the shape.
    t.canvas->draw_polygon({{10, 10}, {24, 10}, {24, 40}, {40, 40}, {40, 10}, {54, 10}, {54, 54}, {10, 54}},
                           rt::Color::white());
    struct Case { int x, y; bool inside; };
    const Case cases[] = {
        {15, 20, true}, {48, 20, true}, {32, 48, true}, {12, 52, true},  // arms and base
        {32, 20, false}, {32, 36, false},                                 // the notch
        {5, 5, false}, {60, 60, false}, {32, 58, false},                  // around it
    };
    for (const Case& c : cases) EXPECT_EQ(t.red(c.x, c.y), c.inside ? 255 : 0) << c.x << "," << c.y;
}

TEST(Canvas, PolygonWindingDoesNotMatterAndDegenerateInputDrawsNothing) {
    SoftTarget t;
    t.canvas->draw_polygon({{10, 10}, {10, 50}, {50, 50}, {50, 10}}, rt::Color::white());  // the other winding
    EXPECT_EQ(t.red(30, 30), 255);
    // Two points, all on one line, a self-crossing bow tie: no crash, nothing outside the points' hull.
    t.canvas->draw_polygon({{1, 1}, {60, 1}}, rt::Color::white());
    t.canvas->draw_polygon({{1, 60}, {30, 60}, {60, 60}}, rt::Color::white());
    t.canvas->draw_polygon({{55, 2}, {62, 9}, {62, 2}, {55, 9}}, rt::Color::white());
    EXPECT_EQ(t.red(5, 58), 0);
}

TEST(Canvas, AntialiasedLineHasPartialCoverageAtItsEdge) {
    // A horizontal line 3 px wide on y = 20: its core covers 19..21, the fringe fades over one pixel
    // beyond, so rows 18 and 21 are partly covered. (Coordinates are whole numbers because SDL's
    // software renderer snaps vertices to whole pixels.)
    for (bool aa : {true, false}) {
        SoftTarget t;
        t.canvas->draw_line({4, 20}, {60, 20}, rt::Color::white(), 3.0f, aa);
        EXPECT_EQ(t.red(30, 20), 255) << aa;
        EXPECT_EQ(t.red(30, 15), 0) << aa;
        int edge = t.red(30, 18);
        if (aa) {
            EXPECT_GT(edge, 60);
            EXPECT_LT(edge, 195);
        } else {
            EXPECT_TRUE(edge == 0 || edge == 255) << edge;
        }
    }
}

TEST(Canvas, HairlineFadesWithItsWidth) {
    SoftTarget t;
    t.canvas->draw_line({4, 10}, {60, 10}, rt::Color::white(), 1.0f);
    t.canvas->draw_line({4, 30}, {60, 30}, rt::Color::white(), 0.5f);
    int full = t.red(30, 10), half = t.red(30, 30);
    EXPECT_GT(full, 100);
    EXPECT_NEAR(half, full / 2, 12);
    EXPECT_EQ(t.red(30, 12), 0);
}

TEST(Canvas, PolylineJoinsLeaveNoGapAtCorners) {
    SoftTarget t;
    // A right angle: without a join the square beyond the corner, above the second segment's start and
    // right of the first segment's end, would stay empty.
    t.canvas->draw_polyline({{10, 10}, {50, 10}, {50, 50}}, rt::Color::white(), 4.0f);
    EXPECT_EQ(t.red(50, 8), 255);
    EXPECT_EQ(t.red(50, 9), 255);
    EXPECT_EQ(t.red(30, 30), 0);
    // A hairpin turn: the tip is covered by the round join, and nothing spills far beyond it.
    t.canvas->draw_polyline({{10, 40}, {40, 40}, {10, 44}}, rt::Color::white(), 4.0f);
    EXPECT_EQ(t.red(40, 40), 255);
    EXPECT_EQ(t.red(46, 40), 0);
}

TEST(Canvas, CircleAndArcCoverWhereTheyShould) {
    SoftTarget t;
    t.canvas->draw_circle({20, 20}, 10, rt::Color::white());
    EXPECT_EQ(t.red(20, 20), 255);
    EXPECT_EQ(t.red(27, 20), 255);
    EXPECT_EQ(t.red(28, 28), 0);  // outside the circle, inside its bounding box
    // A quarter arc from angle 0 to pi/2 (y down: from the right side round to the bottom).
    t.canvas->draw_arc({40, 40}, 15, 0.0f, 1.5708f, 0, rt::Color::white(), 3.0f);
    EXPECT_EQ(t.red(50, 50), 255);  // at 45 degrees
    EXPECT_EQ(t.red(54, 36), 0);    // above the start: not part of the arc
    EXPECT_EQ(t.red(25, 40), 0);    // the left side
    EXPECT_EQ(t.red(40, 40), 0);    // the centre
}

TEST(Canvas, ModulateAndTintMultiplyIntoTheColour) {
    SoftTarget t;
    t.canvas->set_modulate(rt::Color(0.5f, 1.0f, 1.0f, 1.0f));
    t.canvas->draw_rect({0, 0, 20, 20}, rt::Color::white());
    t.canvas->draw_texture_rect(quadrant_texture(), {30, 0, 20, 20}, rt::Color(1, 1, 1, 1), nullptr);
    SDL_Color plain = t.at(10, 10);
    EXPECT_NEAR(plain.r, 128, 1);
    EXPECT_EQ(plain.g, 255);
    t.canvas->set_modulate(rt::Color(1, 1, 1, 0.5f));
    t.canvas->draw_rect({0, 30, 20, 20}, rt::Color(0, 1, 0, 1));
    EXPECT_NEAR(t.at(10, 40).g, 128, 2);  // half green over black
    EXPECT_NEAR(t.at(34, 10).r, 128, 2);  // the modulated red half of the texture
}

TEST(Canvas, TextureSourceRegionPicksPartOfTheTexture) {
    SoftTarget t;
    rt::Rect right_half{2, 0, 2, 4};
    t.canvas->draw_texture_rect(quadrant_texture(), {0, 0, 32, 32}, rt::Color::white(), &right_half);
    SDL_Color c = t.at(16, 16);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 255);
}

TEST(Canvas, TransformPlacesAndScalesGeometry) {
    SoftTarget t;
    t.canvas->set_transform(rt::Transform2D::make({32, 32}, 0.0f, {2, 2}));
    t.canvas->draw_rect({-5, -5, 10, 10}, rt::Color::white());  // 20 x 20 around the centre
    EXPECT_EQ(t.red(32, 32), 255);
    EXPECT_EQ(t.red(23, 23), 255);
    EXPECT_EQ(t.red(20, 20), 0);
    EXPECT_EQ(t.red(43, 32), 0);
}

TEST(Canvas, RawTrianglesWithVertexColours) {
    SoftTarget t;
    rt::Color red(1, 0, 0, 1);
    t.canvas->draw_triangles(nullptr, {{{0, 0}, red, {}}, {{63, 0}, red, {}}, {{0, 63}, red, {}}});
    EXPECT_EQ(t.red(5, 5), 255);
    EXPECT_EQ(t.red(60, 60), 0);
}

TEST(Canvas, ConsecutiveDrawsOfOneTextureAreOneSubmission) {
    SoftTarget t;
    auto a = quadrant_texture(), b = quadrant_texture();
    for (int i = 0; i < 10; ++i) t.canvas->draw_texture_rect(a, {(float)i, 0, 4, 4});
    t.canvas->draw_rect({0, 40, 4, 4}, rt::Color::white());
    t.canvas->draw_circle({20, 40}, 3, rt::Color::white());  // plain colour continues the same run
    t.canvas->draw_texture_rect(b, {0, 50, 4, 4});
    t.canvas->draw_texture_rect(a, {10, 50, 4, 4});
    t.canvas->flush();
    EXPECT_EQ(t.canvas->draw_calls(), 4u);  // a, plain, b, a
}

TEST(Canvas, WithoutARendererShapesAreCountedAndDropped) {
    rt::Canvas canvas(nullptr);
    canvas.draw_rect({0, 0, 10, 10}, rt::Color::white());
    canvas.draw_texture_rect(quadrant_texture(), {0, 0, 4, 4});
    canvas.flush();
    EXPECT_EQ(canvas.triangle_count(), 4u);
    EXPECT_EQ(canvas.draw_calls(), 0u);
}
