// paint_element_test.cpp: sample points from a layer picture, coverage and the verdict at and around
// the 70 % threshold, judged against the selected colour rather than the stamps' colour.
#include <gtest/gtest.h>

#include "core/paint/brush_strokes.h"
#include "core/paint/paint_element.h"
#include "runtime/draw/image.h"

namespace {

using tw::BrushStrokes;
using tw::PaintElement;
using Status = PaintElement::Status;

TEST(PaintElement, SamplesAreTheOpaqueGridPixelsInLevelCoordinates) {
    EXPECT_EQ(PaintElement::sample_grid_step(), 19);
    rt::Image img(41, 39, rt::Color::transparent());
    img.set_pixel(0, 0, rt::Color(1, 1, 1, 1));
    img.set_pixel(19, 0, rt::Color(1, 1, 1, 254.0f / 255.0f));  // not fully opaque: no sample
    img.set_pixel(38, 19, rt::Color(0.5f, 0.5f, 0.5f, 1));      // any colour counts when opaque
    img.set_pixel(20, 20, rt::Color(1, 1, 1, 1));               // off the grid
    img.set_pixel(19, 38, rt::Color(1, 1, 1, 1));
    PaintElement e;
    e.build_samples(&img);
    // (x - 20.5) * 0.8, (y - 19.5) * 0.8: the pixel's top-left corner, the half size as a real number.
    const std::vector<rt::Vec2> expected = {{-16.4f, -15.6f}, {14.0f, -0.4f}, {-1.2f, 14.8f}};
    ASSERT_EQ(e.samples.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(e.samples[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(e.samples[i].y, expected[i].y, 1e-4) << i;
    }
    e.build_samples(nullptr);  // rebuilding starts afresh; no picture, no samples
    EXPECT_TRUE(e.samples.empty());
}

// An element with `n` samples 100 px apart on a row, and a stroke layer covering the first `covered`.
struct Row {
    PaintElement element;
    BrushStrokes strokes;
    Row(int n, int covered) {
        element.color_index = 3;
        for (int i = 0; i < n; ++i) element.samples.push_back({i * 100.0f, 0});
        for (int i = 0; i < covered; ++i) strokes.add({i * 100.0f + 5.0f, 0}, 0, rt::Color::hex(0x265CFA));
    }
};

TEST(PaintElement, CoverageAndVerdictAroundSeventyPercent) {
    struct Case { int n, covered; float coverage; Status verdict; };
    const Case cases[] = {
        {10, 7, 0.7f, Status::GOOD},
        {100, 70, 0.7f, Status::GOOD},
        {100, 69, 0.69f, Status::NONE},
        {20, 13, 0.65f, Status::NONE},
        {3, 3, 1.0f, Status::GOOD},
        {4, 0, 0.0f, Status::NONE},
    };
    for (const Case& c : cases) {
        Row row(c.n, c.covered);
        EXPECT_NEAR(row.element.coverage(row.strokes), c.coverage, 1e-6) << c.covered << "/" << c.n;
        EXPECT_EQ(row.element.check(row.strokes, 3), c.verdict) << c.covered << "/" << c.n;
    }
}

TEST(PaintElement, VerdictJudgesTheSelectedColourNotTheStamps) {
    Row row(5, 5);  // painted all over in blue
    for (int selected = 0; selected <= 8; ++selected)
        EXPECT_EQ(row.element.check(row.strokes, selected), selected == 3 ? Status::GOOD : Status::BAD) << selected;
}

TEST(PaintElement, WithoutSamplesNothingIsEverJudged) {
    PaintElement e;
    e.color_index = 1;
    BrushStrokes strokes;
    for (int y = -400; y <= 400; y += 20)
        for (int x = -400; x <= 400; x += 20) strokes.add({(float)x, (float)y}, 2, rt::Color::white());
    rt::Image blank(60, 60, rt::Color(1, 1, 1, 0.5f));  // half transparent everywhere
    e.build_samples(&blank);
    EXPECT_TRUE(e.samples.empty());
    EXPECT_EQ(e.coverage(strokes), 0.0f);
    EXPECT_EQ(e.check(strokes, 1), Status::NONE);
}

}  // namespace
