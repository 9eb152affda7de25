// Labels: line splitting, the per-line fallback decision, centring on whole atlas pixels, fitting, labels
// made in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/toolkit/bm_font.h"
#include "core/toolkit/bm_label.h"
#include "runtime/platform/log.h"
#include "toolkit_fixture.h"

namespace {

using tw::BmLabel;

// The test framework builds a new fixture for each test, so res lives exactly as long as one test.
// The BmFontMetrics tests further down do without it and write their own metrics.
struct BmLabelTest : ::testing::Test {
    twtest::ToolkitRes res;
};

TEST_F(BmLabelTest, TrailingLineBreaksDoNotAddLines) {
    // Only breaks at the end are dropped; an empty line between two others still counts. Empty
    // text gives one line, not none.
    struct Case { const char* text; size_t lines; } cases[] = {
        {"", 1}, {"\n", 1}, {"one", 1}, {"one\ntwo", 2}, {"one\ntwo\n\n", 2}, {"one\n\ntwo", 3}};
    for (const auto& c : cases) {
        BmLabel l;
        l.set_text(c.text);
        EXPECT_EQ(l.lines().size(), c.lines) << "text: " << c.text;
    }
}

TEST_F(BmLabelTest, FallbackDecisionPerLine) {
    BmLabel l;
    struct Case { std::u32string line; bool fallback; } cases[] = {
        {U"Hello", false},
        {U"Привет", true},          // Cyrillic the bitmap font lacks
        {U"caf\u00e9", true},       // one missing letter at 233 sends the whole line to the scalable font
        {U"a~b", false},            // a missing 126 is drawn as the font's space
        {U"\t", false},             // control characters never trigger it
    };
    for (const auto& c : cases) EXPECT_EQ(l.is_fallback_line(c.line), c.fallback);
    // Three advances of 20 atlas pixels: the missing middle character takes the width of the space
    // instead of collapsing to nothing.
    EXPECT_FLOAT_EQ(l.font()->line_width(U"a~b"), 60.0f);
}

TEST_F(BmLabelTest, BoldFontNameChoosesBoldScalableFont) {
    // The match looks for the word anywhere in the name and ignores case.
    EXPECT_TRUE(tw::UiFont::is_bold_name("game_font_bold_50"));
    EXPECT_TRUE(tw::UiFont::is_bold_name("GAME_BOLD"));
    EXPECT_FALSE(tw::UiFont::is_bold_name("game_font_50"));
}

TEST_F(BmLabelTest, MeasureAndFallbackSize) {
    BmLabel l;
    l.set_text("abc\nde");
    l.set_text_scale(10.0f);  // k = 1.2
    rt::Vec2 size = l.measure();
    // The width is that of the longest line, 3 glyphs x 20 x 1.2 = 72, and the height counts both
    // lines, 2 x 50 x 1.2 = 120.
    EXPECT_FLOAT_EQ(size.x, 3 * 20 * 1.2f);
    EXPECT_FLOAT_EQ(size.y, 2 * 50 * 1.2f);
    EXPECT_EQ(l.fallback_size(), 60);
    l.set_text_scale(0.5f);
    // The plain result would be 50 x 0.12 x 0.5 = 3, so the floor decides.
    EXPECT_EQ(l.fallback_size(), 8);  // never below 8 px
}

TEST_F(BmLabelTest, FallbackSizeRoundsWrittenHalvesUp) {
    // size x 0.12 x scale lands exactly on a half in each case; floats put some just below it.
    struct Case { const char* font; float scale; int px; } cases[] = {
        {"small_font_18", 6.25f, 14},   // 13.5
        {"small_font_18", 3.125f, 8},   // 6.75 rounds to 7, raised to the floor of 8
        {"small_font_18", 10.0f, 22},   // 21.6
        {"game_font_50", 2.25f, 14},    // 13.5
        {"game_font_50", 4.25f, 26},    // 25.5
    };
    // For example 18 x 0.12 x 6.25 is 13.5 on paper. If the float product falls slightly short,
    // ordinary rounding would give 13 instead of 14.
    for (const auto& c : cases) {
        BmLabel l;
        l.set_font_name(c.font);
        l.set_text_scale(c.scale);
        EXPECT_EQ(l.fallback_size(), c.px) << c.font << " at " << c.scale;
    }
}

TEST_F(BmLabelTest, CentredBitmapLinesStartOnWholeAtlasPixels) {
    // Widths in atlas pixels: 20 per glyph, plus the character spacing after each one.
    struct Case { const char* text; float spacing; int atlas_width; } cases[] = {
        {"A", 0.0f, 20}, {"AB", 0.0f, 40}, {"ABC", 1.0f, 63}, {"ABCDE", 1.0f, 105}, {"W", 3.0f, 23}};
    for (const auto& c : cases) {
        // Scales from 0.1 to 12.0 are tried because the start must be a whole number of atlas
        // pixels at every size, not just at convenient ones.
        for (int tenths = 1; tenths <= 120; ++tenths) {
            BmLabel l;
            l.set_text(c.text);
            l.char_spacing = c.spacing;
            l.set_text_scale(tenths / 10.0f);
            float k = BmLabel::UNIT * l.text_scale();
            // "ABC" with spacing 1 is 63 wide, so its exact centre would start at -31.5 atlas
            // pixels; the label starts at -32, which is k / 2 further left on screen.
            float x = l.line_left(l.lines()[0]);
            // Exact centring for even widths; half an atlas pixel further left for odd ones.
            float expected = -(c.atlas_width / 2.0f) * k - (c.atlas_width % 2 ? k / 2.0f : 0.0f);
            ASSERT_NEAR(x, expected, 1e-4f) << c.text << " at scale " << tenths / 10.0f;
        }
    }
    BmLabel l;
    l.set_text("ABC");
    l.set_text_scale(10.0f);
    // At k = 1.2 the line is 60 x 1.2 = 72 wide. Anchors 0 and 3 start it at the origin, 2 and 8
    // end it there, and 4 centres it.
    for (auto [anchor, x] : {std::pair{0, 0.0f}, {3, 0.0f}, {2, -72.0f}, {8, -72.0f}, {4, -36.0f}}) {
        l.set_anchor(anchor);
        EXPECT_FLOAT_EQ(l.line_left(l.lines()[0]), x) << "anchor " << anchor;
    }
}

TEST_F(BmLabelTest, FittingShrinksIntoTheInsetBox) {
    BmLabel l;
    l.set_text("WIDE CAPTION\nTWO");
    l.set_text_scale(5.0f);
    rt::Rect box{-100, -38, 200, 76};
    // At scale 5 the text is 144 x 60. The inset is 0.12 x 76 = 9.12, leaving 181.76 x 57.76, so
    // the height is what forces the shrinking, to about 4.81 or less.
    l.fit_to_box(box, {0, 0});
    // Fitting lowers the scale in use but leaves the designed one alone, since later fits start
    // again from it.
    EXPECT_FLOAT_EQ(l.authored_scale, 5.0f);
    EXPECT_LT(l.text_scale(), 5.0f);
    rt::Vec2 size = l.measure();
    float inset = std::clamp(0.12f * 76.0f, 6.0f, 14.0f);
    EXPECT_LE(size.x, 200 - 2 * inset + 1e-3f);
    EXPECT_LE(size.y, 76 - 2 * inset + 1e-3f);
}

TEST_F(BmLabelTest, FittingNeverGrowsNorShrinksBelowMinimum) {
    BmLabel l;
    l.set_text("Hi");
    l.set_text_scale(2.0f);
    l.fit_to_box({-100, -50, 200, 100}, {0, 0});
    EXPECT_FLOAT_EQ(l.text_scale(), 2.0f);  // fits already: authored scale exactly

    l.set_text(std::string(200, 'W'));
    l.fit_to_box({-100, -50, 200, 100}, {0, 0});
    // 200 glyphs at scale 2 are 960 wide against a room of 176, which would need a factor near
    // 0.18. The minimum stops the shrinking first, so this text stays wider than the box.
    EXPECT_FLOAT_EQ(l.text_scale(), 2.0f * BmLabel::MIN_FIT);

    l.set_text("Hi");
    l.fit_to_box({-100, -50, 200, 100}, {0, 0});
    EXPECT_FLOAT_EQ(l.text_scale(), 2.0f);  // a shorter text restores the designed size
}

TEST_F(BmLabelTest, ALabelMadeInCodeKeepsTheScaleItWasMadeAtAsItsDesign) {
    rt::Node parent("Card");
    // add_to fixes the design scale at 3 straight away, unlike the labels above, which get theirs
    // from set_text_scale before the fit.
    BmLabel* l = BmLabel::add_to(&parent, "Pin", "game_font_bold_50", 3.0f, 1, {0.5f, 0.25f, 0.0f, 0.6f});
    ASSERT_EQ(parent.find_child("Pin"), l);
    EXPECT_EQ(l->font_name(), "game_font_bold_50");
    EXPECT_EQ(l->anchor(), 1);
    EXPECT_EQ(l->color(), rt::Color(0.5f, 0.25f, 0.0f, 0.6f));
    // A later change of scale is not the design: fitting into ample room comes back to 3.
    l->set_text("Hi");
    l->set_text_scale(6.0f);
    l->fit_to_box({-400, -200, 800, 400}, {0, 0});
    EXPECT_FLOAT_EQ(l->text_scale(), 3.0f);
    // Leaving out the colour argument gives opaque white.
    EXPECT_EQ(BmLabel::add_to(&parent, "Plain", "game_font_50", 2.0f, 4)->color(), rt::Color(1, 1, 1, 1));
}

TEST_F(BmLabelTest, RoomDependsOnAnchor) {
    BmLabel l;
    rt::Rect inner{-50, -20, 100, 40};
    // The room is measured from the origin to the edges the text can grow towards. With the origin
    // at x 10 and edges at -50 and 50, anchor 0 has 40 to the right, anchor 2 has 60 to the left,
    // and anchor 4 has twice the nearer side, 80. An origin outside the box, as at x 60, gives 0
    // and not a negative width.
    struct Case { int anchor; rt::Vec2 origin; rt::Vec2 room; } cases[] = {
        {4, {10, 0}, {80, 40}}, {0, {10, 0}, {40, 20}}, {2, {10, 0}, {60, 20}},
        {8, {10, 0}, {60, 20}}, {4, {60, 0}, {0, 40}}};
    for (const auto& c : cases) {
        l.set_anchor(c.anchor);
        rt::Vec2 r = l.room_for_anchor(inner, c.origin);
        EXPECT_FLOAT_EQ(r.x, c.room.x) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(r.y, c.room.y) << "anchor " << c.anchor;
    }
}

TEST(BmFontMetrics, BadMetricsGiveDefaults) {
    twtest::TempDir dir;
    // Declared after dir so that it is destroyed first: the redirection ends before the directory
    // it points to goes away.
    twtest::RedirectedFiles files(dir.path());
    struct Case { const char* metrics; } cases[] = {
        {"[1, 2, 3]"},
        {"not json"},
        {R"({"game_font_50": {"size": "big", "glyphs": {"65": [1, 2, 3], "66": [0,0,1,1,0,0,"x"], "x": [0,0,1,1,0,0,9]}}})"}};
    for (const auto& c : cases) {
        dir.write("assets/fonts/metrics.json", c.metrics);
        // Fonts are cached, so without this the second and third cases would be answered from the
        // metrics of the first.
        tw::BmFont::reset_cache();
        auto f = tw::BmFont::get_font("game_font_50");
        EXPECT_EQ(f->size(), 50);
        EXPECT_EQ(f->line_height(), 50);
        EXPECT_EQ(f->base(), 40);
        EXPECT_FALSE(f->has_glyph('A'));
        EXPECT_FALSE(f->has_glyph('B'));
        // With no usable glyphs there is no space to stand in for a missing letter either, so the
        // width is zero.
        EXPECT_FLOAT_EQ(f->line_width(U"AB"), 0.0f);
    }
    // Keeps the damaged font from staying in the cache for the tests that run afterwards.
    tw::BmFont::reset_cache();
}

TEST(BmFontMetrics, DamagedEntriesAreReported) {
    twtest::TempDir dir;
    twtest::RedirectedFiles files(dir.path());
    std::vector<std::string> reports;
    rt::set_log_sink([&](bool, const std::string& m) { reports.push_back(m); });
    // In the last case only entry 65 is usable. Skipped are 66 (too few values), 67 (a string
    // among them), 68 (too many), 69 (a number out of range), the key "x" and 70 (an object),
    // which makes the 6 in the report.
    struct Case { const char* metrics; const char* report; int glyphs; } cases[] = {
        {"[1, 2, 3]", "BmFont: assets/fonts/metrics.json is not an object", 0},
        {R"({"game_font_50": [50, 50, 40]})", "BmFont: metrics of game_font_50 are not an object", 0},
        {R"({"game_font_50": {"glyphs": [[0,0,1,1,0,0,9]]}})", "BmFont: glyphs of game_font_50 are not an object", 0},
        {R"({"game_font_50": {"size": 1e300, "base": "deep", "glyphs": {"65": [0,0,1,1,0,0,9], "66": [1, 2, 3],
            "67": [0,0,1,1,0,0,"x"], "68": [0,0,1,1,0,0,9,9], "69": [0,0,1,1,0,0,1e300], "x": [0,0,1,1,0,0,9],
            "70": {"x": 0}}}})", "BmFont: game_font_50: 6 glyph entries skipped", 1},
    };
    for (const auto& c : cases) {
        // Clearing first means a message left from an earlier case cannot satisfy the search
        // below.
        reports.clear();
        dir.write("assets/fonts/metrics.json", c.metrics);
        tw::BmFont::reset_cache();
        auto f = tw::BmFont::get_font("game_font_50");
        // Looks for the expected report among all messages, so other log output in between does no
        // harm.
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end()) << c.metrics;
        EXPECT_EQ(f->size(), 50);
        EXPECT_EQ(f->base(), 40);
        EXPECT_EQ(f->has_glyph('A'), c.glyphs == 1);
        for (char32_t code : {U'B', U'C', U'D', U'E', U'F'}) EXPECT_FALSE(f->has_glyph(code));
        // A label in the damaged font still measures and draws without failing.
        BmLabel l;
        l.set_text("ABC\nDEF");
        // Zero is allowed, because three of the four cases leave the font without any glyph.
        EXPECT_GE(l.measure().x, 0.0f);
    }
    // The sink holds a reference to the local reports list, so it has to be removed before that
    // list goes out of scope.
    rt::set_log_sink(nullptr);
    tw::BmFont::reset_cache();
}

}  // namespace
