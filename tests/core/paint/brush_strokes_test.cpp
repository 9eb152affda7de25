// brush_strokes_test.cpp: stamping along strokes, spacing, the stamp limit, coverage against a direct
// check of every stamp, the soft-edge pictures, and which stamps are joined by ribbons when drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "core/paint/brush_strokes.h"
#include "runtime/draw/canvas.h"
#include "runtime/platform/system.h"

namespace {

using tw::BrushStrokes;

const rt::Color RED = rt::Color::hex(0xFF2020);

// Exposes drawing to a counting canvas.
struct DrawProbe : BrushStrokes {
    size_t triangles_drawn() {
        rt::Canvas canvas(nullptr);
        draw(canvas);
        canvas.flush();
        return canvas.triangle_count();
    }
};

TEST(BrushStrokes, BrushRadiiAndSpacings) {
    struct Case { int brush; float radius, spacing; };
    for (const Case& c : {Case{0, 15.36f, 4.3008f}, Case{1, 30.72f, 8.6016f}, Case{2, 46.08f, 12.9024f}}) {
        EXPECT_NEAR(BrushStrokes::brush_radius(c.brush), c.radius, 1e-4) << c.brush;
        EXPECT_NEAR(BrushStrokes::brush_spacing(c.brush), c.spacing, 1e-4) << c.brush;
    }
}

TEST(BrushStrokes, StrokeOfEightyPixelsHoldsTwentyEvenStamps) {
    BrushStrokes s;
    s.begin_stroke();
    s.add({0, 0}, 0, RED);
    s.add({80, 0}, 0, RED);
    ASSERT_EQ(s.stamp_count(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(s.stamps()[(size_t)i].point.x, 80.0f * (float)i / 19.0f, 1e-3) << i;
        EXPECT_EQ(s.stamps()[(size_t)i].point.y, 0.0f);
        EXPECT_EQ(s.stamps()[(size_t)i].stroke_id, 1);
    }
    EXPECT_EQ(s.stamps().back().point, rt::Vec2(80, 0));
}

TEST(BrushStrokes, StrokesCountFromOneAndStampsOutsideStrokesHaveNone) {
    BrushStrokes s;
    s.add({0, 0}, 1, RED);
    s.begin_stroke();
    s.add({100, 0}, 1, RED);
    s.end_stroke();
    s.begin_stroke();
    s.add({200, 0}, 1, RED);
    s.end_stroke();
    s.add({300, 0}, 1, RED);
    ASSERT_EQ(s.stamp_count(), 4);
    EXPECT_EQ(s.stamps()[0].stroke_id, 0);
    EXPECT_EQ(s.stamps()[1].stroke_id, 1);
    EXPECT_EQ(s.stamps()[2].stroke_id, 2);
    EXPECT_EQ(s.stamps()[3].stroke_id, 0);
}

TEST(BrushStrokes, SmallMovesAndRepeatedPositionsPlaceNothing) {
    BrushStrokes s;
    s.begin_stroke();
    s.add({10, 10}, 0, RED);
    s.add({10.3f, 10}, 0, RED);   // below 0.5 px from the last point: no segment
    s.add({10.6f, 10}, 0, RED);   // 0.3 px again
    EXPECT_EQ(s.stamp_count(), 1);
    s.add({10.6f, 10.5f}, 0, RED);  // a 0.5 px segment whose stamp is within 1 px of the last stamp
    EXPECT_EQ(s.stamp_count(), 1);
    s.end_stroke();
    s.add({10.5f, 10.5f}, 2, RED);  // a single stamp on top of the last one
    EXPECT_EQ(s.stamp_count(), 1);
    s.add({11, 10}, 2, RED);        // exactly 1 px away counts
    EXPECT_EQ(s.stamp_count(), 2);
}

TEST(BrushStrokes, AFullLayerGivesUpItsOldestStrokesToTheNewOne) {
    // Sixty old strokes of 100 stamps each fill the layer.
    BrushStrokes s;
    for (int k = 0; k < 60; ++k) {
        s.begin_stroke();
        for (int i = 0; i < 100; ++i) s.add({(float)i * 3.0f, (float)k * 3.0f}, 0, RED);
        s.end_stroke();
    }
    ASSERT_EQ(s.stamp_count(), 6000);
    ASSERT_TRUE(s.covers({0, 0}));
    // A new stroke far away still paints; the first strokes made room for it, whole.
    s.begin_stroke();
    s.add({-500, -500}, 2, RED);
    s.add({500, 500}, 2, RED);
    s.end_stroke();
    EXPECT_TRUE(s.covers({-500, -500}));
    EXPECT_TRUE(s.covers({500, 500}));
    EXPECT_TRUE(s.covers({0, 0}));  // the middle of the new stroke
    EXPECT_LE(s.stamp_count(), 6000);
    EXPECT_FALSE(s.covers({297, 0}));   // the end of the oldest stroke is gone with it
    EXPECT_TRUE(s.covers({297, 177}));  // the newest old stroke stays
    EXPECT_GT(s.stamps().front().stroke_id, 1);
    EXPECT_EQ(s.stamps().front().point.x, 0.0f);  // a stroke goes whole, from its first stamp
    // What stays is still found by coverage, exactly as a direct check of every stamp finds it.
    for (float x = -10; x < 320; x += 7)
        for (float y = -10; y < 190; y += 7) {
            bool direct = false;
            for (const auto& st : s.stamps())
                direct = direct || (rt::Vec2{x, y} - st.point).length() <= BrushStrokes::brush_radius(st.brush_index);
            ASSERT_EQ(s.covers({x, y}), direct) << x << "," << y;
        }
}

TEST(BrushStrokes, OneOpenStrokeThatFillsTheLayerStopsUntilLifted) {
    BrushStrokes s;
    s.begin_stroke();
    for (int i = 0; i < 6100; ++i) s.add({(float)(i % 100) * 3.0f, (float)(i / 100) * 3.0f}, 0, RED);
    EXPECT_EQ(s.stamp_count(), 6000);
    EXPECT_TRUE(s.covers({0, 0}));  // its own start stays: a verdict may still need it
    s.end_stroke();
    s.begin_stroke();
    s.add({-500, -500}, 2, RED);
    EXPECT_TRUE(s.covers({-500, -500}));
    s.clear();
    EXPECT_TRUE(s.is_empty());
    EXPECT_FALSE(s.covers({0, 0}));
}

TEST(BrushStrokes, ASlowDragLeavesTheSameTrailAsAFastOne) {
    // 80 px dragged as 80 moves of 1 px, and as 200 moves of 0.4 px (a slow finger, a large window).
    auto drag = [](BrushStrokes& s, int moves, float step) {
        s.begin_stroke();
        for (int i = 0; i <= moves; ++i) s.add({(float)i * step, 0.0f}, 0, RED);
        s.end_stroke();
    };
    BrushStrokes fast, slow;
    drag(fast, 80, 1.0f);
    drag(slow, 200, 0.4f);
    EXPECT_EQ(fast.stamp_count(), 81);
    ASSERT_GT(slow.stamp_count(), 40);
    EXPECT_EQ(slow.stamps().front().point, rt::Vec2(0, 0));
    EXPECT_GE(slow.stamps().back().point.x, 79.0f);
    for (size_t i = 1; i < slow.stamps().size(); ++i)
        EXPECT_LE(slow.stamps()[i].point.x - slow.stamps()[i - 1].point.x, BrushStrokes::brush_spacing(0)) << i;
    // Across the whole band both paint the same points, and neither paints beside it.
    for (float x = 0; x <= 79; x += 0.5f)
        for (float y : {-15.0f, -8.0f, 0.0f, 8.0f, 15.0f}) {
            EXPECT_TRUE(fast.covers({x, y})) << x << "," << y;
            EXPECT_TRUE(slow.covers({x, y})) << x << "," << y;
        }
    for (float x = -20; x <= 100; x += 5) {
        EXPECT_FALSE(fast.covers({x, 15.5f}));
        EXPECT_FALSE(slow.covers({x, 15.5f}));
    }
}

TEST(BrushStrokes, StampsLandOnlyOnThePaperAndAStrokeGoesOnWhereItComesBack) {
    DrawProbe s;
    s.set_paper({-100, -100, 200, 200});
    s.begin_stroke();
    s.add({0, 0}, 0, RED);
    s.add({300, 0}, 0, RED);   // out over the right edge
    s.add({300, 50}, 0, RED);  // along outside
    s.add({50, 50}, 0, RED);   // and back in
    s.end_stroke();
    for (const auto& st : s.stamps()) EXPECT_TRUE(s.on_paper(st.point)) << st.point.x << "," << st.point.y;
    EXPECT_TRUE(s.covers({90, 0}));
    EXPECT_TRUE(s.covers({60, 50}));
    EXPECT_FALSE(s.covers({150, 0}));
    EXPECT_FALSE(s.covers({300, 25}));
    // The way back starts afresh: no ribbon is drawn across the gap outside the paper.
    int breaks = 0;
    for (size_t i = 1; i < s.stamps().size(); ++i)
        if (!s.stamps()[i].joined) ++breaks;
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(s.covers({100.5f, 25.0f}));
    // A stroke that begins off the paper paints from where it enters it.
    s.begin_stroke();
    s.add({-300, -50}, 0, RED);
    s.add({-50, -50}, 0, RED);
    EXPECT_TRUE(s.covers({-90, -50}));
    EXPECT_FALSE(s.covers({-150, -50}));
    s.end_stroke();
}

TEST(BrushStrokes, BrokenPointerPositionsStampNothing) {
    const float nan = std::nanf(""), inf = INFINITY;
    for (rt::Vec2 bad : {rt::Vec2{nan, 0}, rt::Vec2{0, inf}, rt::Vec2{-inf, nan}}) {
        BrushStrokes loose;
        loose.add(bad, 1, RED);
        EXPECT_TRUE(loose.is_empty());
        BrushStrokes s;
        s.begin_stroke();
        s.add(bad, 1, RED);
        EXPECT_TRUE(s.is_empty());
        s.add({10, 10}, 1, RED);
        s.add(bad, 1, RED);
        EXPECT_EQ(s.stamp_count(), 1);
        s.add({40, 10}, 1, RED);  // the stroke goes on from the last good point
        EXPECT_TRUE(s.covers({25, 10}));
        for (const auto& st : s.stamps()) EXPECT_TRUE(std::isfinite(st.point.x) && std::isfinite(st.point.y));
    }
}

TEST(BrushStrokes, ClearDuringAStrokeKeepsTheStrokeGoing) {
    BrushStrokes s;
    s.begin_stroke();
    s.add({0, 0}, 0, RED);
    s.add({40, 0}, 0, RED);
    s.clear();
    s.add({100, 0}, 0, RED);  // a single stamp: the last point was forgotten
    ASSERT_EQ(s.stamp_count(), 1);
    EXPECT_EQ(s.stamps()[0].point, rt::Vec2(100, 0));
    EXPECT_EQ(s.stamps()[0].stroke_id, 1);
    s.add({120, 0}, 0, RED);  // continues from it: 20 px at 4.3008 px spacing is 5 steps
    EXPECT_EQ(s.stamp_count(), 6);
    EXPECT_EQ(s.stamps().back().stroke_id, 1);
}

TEST(BrushStrokes, CoverageIncludesTheRimAndNothingBeyond) {
    struct Case { rt::Vec2 stamp; int brush; rt::Vec2 point; bool covered; };
    const Case cases[] = {
        {{0, 0}, 0, {15.36f, 0}, true},
        {{0, 0}, 0, {15.37f, 0}, false},
        {{0, 0}, 1, {0, -30.72f}, true},
        {{0, 0}, 1, {0, -30.74f}, false},
        // The largest brush reaches into the neighbouring cells, also on the negative side.
        {{0, 0}, 2, {46.08f, 0}, true},
        {{0, 0}, 2, {0, -46.08f}, true},
        {{-46.08f, 0}, 2, {0, 0}, true},
        {{-46.08f, -46.08f}, 2, {-92.2f, -46.08f}, false},
        {{1, 1}, 2, {-30, -30}, true},
        // Far from the picture (a pointer dragged off it) coverage works the same.
        {{5000, -5000}, 1, {5020, -5000}, true},
        {{5000, -5000}, 1, {5040, -5000}, false},
        {{-3000, 2500}, 2, {-3000, 2500 + 40}, true},
    };
    for (const Case& c : cases) {
        BrushStrokes s;
        s.add(c.stamp, c.brush, RED);
        EXPECT_EQ(s.covers(c.point), c.covered) << c.point.x << "," << c.point.y << " brush " << c.brush;
    }
}

TEST(BrushStrokes, CoverageAgreesWithCheckingEveryStamp) {
    rt::sys::Rng rng(42);
    BrushStrokes s;
    for (int i = 0; i < 400; ++i) {
        if (i % 40 == 0) s.begin_stroke();
        s.add({rng.randf_range(-400, 400), rng.randf_range(-300, 300)}, rng.randi_range(0, 2), RED);
    }
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        rt::Vec2 p{rng.randf_range(-450, 450), rng.randf_range(-350, 350)};
        bool direct = false;
        for (const auto& st : s.stamps()) {
            float r = BrushStrokes::brush_radius(st.brush_index);
            rt::Vec2 d = p - st.point;
            direct = direct || d.x * d.x + d.y * d.y <= r * r;
        }
        EXPECT_EQ(s.covers(p), direct) << p.x << "," << p.y;
        hits += direct;
    }
    EXPECT_GT(hits, 100);  // the sample actually exercises covered points
}

TEST(BrushStrokes, SoftEdgeIsOpaqueInsideSeventyPercentAndHalfAtEightyFive) {
    EXPECT_EQ(BrushStrokes::falloff(0.0f), 1.0f);
    EXPECT_EQ(BrushStrokes::falloff(0.7f), 1.0f);
    EXPECT_NEAR(BrushStrokes::falloff(0.85f), 0.5f, 1e-5);
    EXPECT_NEAR(BrushStrokes::falloff(0.775f), 1.0f - 0.15625f, 1e-5);  // s = 0.25: s^2 (3 - 2 s)
    EXPECT_EQ(BrushStrokes::falloff(1.0f), 0.0f);
    EXPECT_EQ(BrushStrokes::falloff(3.0f), 0.0f);
}

TEST(BrushStrokes, DotAndRibbonPicturesAreWhiteWithTheSoftEdge) {
    rt::Image dot = BrushStrokes::make_dot_image();
    ASSERT_EQ(dot.width, 128);
    ASSERT_EQ(dot.height, 128);
    EXPECT_EQ(dot.pixel(64, 64)[3], 255);
    EXPECT_EQ(dot.pixel(64, 64)[0], 255);
    EXPECT_EQ(dot.pixel(0, 0)[3], 0);      // corner: beyond the rim
    EXPECT_EQ(dot.pixel(0, 63)[3], 0);     // middle of the left edge: just beyond the rim
    EXPECT_EQ(dot.pixel(20, 64)[3], 255);  // t ~ 0.69
    int half = dot.pixel(64 + 54, 64)[3];  // t ~ 0.857
    EXPECT_NEAR(half, 0.5 * 255, 14);

    rt::Image ribbon = BrushStrokes::make_ribbon_image();
    ASSERT_EQ(ribbon.width, 8);
    ASSERT_EQ(ribbon.height, 128);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(ribbon.pixel(x, 0)[3], 0);
        EXPECT_EQ(ribbon.pixel(x, 64)[3], 255);
        EXPECT_EQ(ribbon.pixel(x, 127)[3], 0);
        EXPECT_EQ(ribbon.pixel(x, 40)[3], ribbon.pixel(0, 40)[3]);  // every pixel of a row alike
    }
}

TEST(BrushStrokes, OnlyStampsOfOneStrokeAreJoinedByRibbons) {
    // Each dot and each ribbon is one textured quad of two triangles.
    DrawProbe apart;
    apart.add({0, 0}, 0, RED);
    apart.add({5, 0}, 0, RED);
    apart.add({10, 0}, 0, RED);
    EXPECT_EQ(apart.triangles_drawn(), 3u * 2u);

    DrawProbe joined;
    joined.begin_stroke();
    joined.add({0, 0}, 0, RED);
    joined.add({8, 0}, 0, RED);  // two segments' worth of stamps: 0, 4, 8
    EXPECT_EQ(joined.stamp_count(), 3);
    EXPECT_EQ(joined.triangles_drawn(), (3u + 2u) * 2u);

    DrawProbe two;
    two.begin_stroke();
    two.add({0, 0}, 0, RED);
    two.end_stroke();
    two.begin_stroke();
    two.add({3, 0}, 0, RED);  // a new stroke: no ribbon back to the first
    EXPECT_EQ(two.triangles_drawn(), 2u * 2u);
}

}  // namespace
