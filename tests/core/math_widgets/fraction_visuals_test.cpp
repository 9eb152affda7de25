// The drawing elements of fractions and math progress: the apple pie's wedges and what it puts on
// screen, the slate's states (gap, covered, revealed, picture), the progress counter, and the fraction
// cards of the menus.
#include <gtest/gtest.h>

#include <cmath>

#include "core/math_widgets/apple_pie.h"
#include "core/math_widgets/fraction_menu.h"
#include "core/math_widgets/fraction_slate.h"
#include "core/math_widgets/math_progress.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "support/harness.h"

namespace {

// Angles are in radians and y grows downward on screen, so -PI / 2 points to twelve o'clock and 0
// to three o'clock.
constexpr float PI = 3.14159265358979f;

// Parts are raised to at least 1 first and the shaded count is then held within 0 and parts, so 3
// of 0 becomes 1 of 1. A single part needs no cut line; otherwise there is one line for each part.
// The rim has 32 points in the rows up to 4 parts, then 64 for 8 and 96 for 12.
TEST(ApplePie, ConfiguringClampsTheShadedPartsAndCutsAtLeastOneWedge) {
    struct Case { int shaded, parts, num, den, red, cuts, rim; };
    const Case cases[] = {{5, 3, 3, 3, 3, 3, 32}, {-1, 4, 0, 4, 0, 4, 32}, {1, 1, 1, 1, 1, 0, 32},
                          {3, 0, 1, 1, 1, 0, 32},  {2, 8, 2, 8, 2, 8, 64},  {7, 12, 7, 12, 7, 12, 96}};
    for (const Case& c : cases) {
        tw::ApplePie pie;
        pie.configure(c.shaded, c.parts);
        EXPECT_EQ(pie.num(), c.num) << c.shaded << " of " << c.parts;
        EXPECT_EQ(pie.den(), c.den) << c.shaded << " of " << c.parts;
        EXPECT_EQ(pie.red_wedges(), c.red) << c.shaded << " of " << c.parts;
        EXPECT_EQ(pie.cut_lines(), c.cuts) << c.shaded << " of " << c.parts;
        EXPECT_EQ(pie.rim_points(), c.rim) << c.shaded << " of " << c.parts;
    }
}

TEST(ApplePie, AWedgeRunsFromTheCentreAlongTheRimInSteps) {
    tw::ApplePie pie;
    pie.set_radius(34.0f);
    // A quarter from twelve o'clock: ceil((pi / 2) / 0.16) = 10 steps, so the centre and 11 rim points.
    auto pts = pie.wedge(-PI / 2, 0.0f);
    // The size is asserted first because the checks below index up to 11. The near comparisons
    // allow for float rounding, as the cosine of a rounded -PI / 2 is not exactly 0.
    ASSERT_EQ(pts.size(), 12u);
    EXPECT_EQ(pts[0], rt::Vec2(0, 0));
    EXPECT_NEAR(pts[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(pts[1].y, -34.0f, 1e-4f);
    EXPECT_NEAR(pts[11].x, 34.0f, 1e-4f);
    EXPECT_NEAR(pts[11].y, 0.0f, 1e-4f);
    // A thin wedge still has two steps.
    EXPECT_EQ(pie.wedge(0.0f, 0.05f).size(), 4u);
}

TEST(ApplePie, FillToColoursWedgesWithinTheParts) {
    tw::ApplePie pie;
    pie.configure(0, 5);
    // Filling is held to the same range as configuring: 9 of 5 stops at 5, and -2 stops at 0.
    pie.fill_to(9);
    EXPECT_EQ(pie.num(), 5);
    pie.fill_to(-2);
    EXPECT_EQ(pie.num(), 0);
}

TEST(ApplePie, TheFirstRedWedgeStartsAtTwelveOClock) {
    twtest::Harness h(200, 200);
    auto* pie = h.root()->add<tw::ApplePie>();
    pie->position = {100, 100};
    pie->set_radius(60.0f);
    pie->set_chalk(false);
    pie->set_show_leaf(false);
    pie->configure(1, 4);
    h.step(2);
    rt::Image img = h.capture();
    auto at = [&](int x, int y) { return img.get_pixel(x, y); };
    // Each sample lies 25 px across and 25 px down or up from the centre, about 35 px away. That
    // is well inside the radius of 60 and midway between the cuts of a quartered pie. Smaller y is
    // higher up, so (125, 75) is the quarter clockwise from twelve.
    rt::Color red = at(100 + 25, 100 - 25), empty = at(100 - 25, 100 + 25), other = at(100 - 25, 100 - 25);
    EXPECT_NEAR(red.r, 196 / 255.0f, 0.03f);
    EXPECT_NEAR(red.g, 66 / 255.0f, 0.03f);
    EXPECT_NEAR(empty.r, 252 / 255.0f, 0.03f);
    EXPECT_NEAR(empty.b, 236 / 255.0f, 0.03f);
    // Green is 66 in the red wedge and near 247 here, so a pie filled anticlockwise from twelve
    // would fail.
    EXPECT_NEAR(other.g, 247 / 255.0f, 0.03f) << "the quarter left of twelve stays empty";
}

// The slate joins the tree before each test because its labels do not exist until then. The root
// owns it, and the pointer here only refers to it.
struct SlateTest : ::testing::Test {
    twtest::Harness h{400, 400};
    tw::FractionSlate* slate = nullptr;
    void SetUp() override {
        slate = h.root()->add<tw::FractionSlate>();
        slate->position = {200, 150};
    }
};

TEST_F(SlateTest, AGapAsksForItsNumeratorUntilRevealed) {
    slate->configure(3, 4, true);
    EXPECT_EQ(slate->numerator_label()->text(), "?");
    EXPECT_EQ(slate->denominator_label()->text(), "4");
    // The pie is left empty along with the "?", since a shaded pie would give the answer away.
    EXPECT_EQ(slate->pie()->num(), 0);
    EXPECT_EQ(slate->pie()->den(), 4);
    // Covering hides the numerator alone and can be undone; it neither solves the gap nor touches
    // the denominator.
    slate->set_covered(true);
    EXPECT_FALSE(slate->numerator_label()->visible);
    EXPECT_TRUE(slate->denominator_label()->visible);
    slate->set_covered(false);
    EXPECT_TRUE(slate->numerator_label()->visible);
    // Revealing changes the solved flag, the digit and the pie together.
    slate->reveal(3);
    EXPECT_TRUE(slate->solved);
    EXPECT_EQ(slate->numerator_label()->text(), "3");
    EXPECT_EQ(slate->pie()->num(), 3);
}

TEST_F(SlateTest, AKnownFractionShowsItsDigitsAndPieBelow) {
    slate->configure(2, 5, false);
    EXPECT_EQ(slate->numerator_label()->text(), "2");
    EXPECT_EQ(slate->pie()->num(), 2);
    EXPECT_TRUE(slate->pie()->visible);
    EXPECT_FLOAT_EQ(slate->pie()->radius(), 38.0f);
    EXPECT_EQ(slate->pie()->position, rt::Vec2(0, 134));
    // The two numbers are centred 48 above and 48 below the middle, and each label sits 6.24
    // lower: -48 + 6.24 = -41.76 and 48 + 6.24 = 54.24. The hole is at the plain -48, without that
    // shift.
    EXPECT_NEAR(slate->numerator_label()->position.y, -41.76f, 0.001f);
    EXPECT_NEAR(slate->denominator_label()->position.y, 54.24f, 0.001f);
    rt::Vec2 hole = slate->hole_global();
    EXPECT_NEAR(hole.x, 200.0f, 0.001f);
    EXPECT_NEAR(hole.y, 150.0f - 48.0f, 0.001f);
    // The last argument turns off the pie below the digits.
    slate->configure(2, 5, false, false, false);
    EXPECT_FALSE(slate->pie()->visible);
}

TEST_F(SlateTest, PictureModeShowsALargeAppleWithoutDigits) {
    // The fourth argument selects the picture, which shows the pie even though the last argument
    // is false. The pie moves to the slate's middle and grows from radius 38 to 78.
    slate->configure(3, 8, false, true, false);
    EXPECT_FALSE(slate->numerator_label()->visible);
    EXPECT_FALSE(slate->denominator_label()->visible);
    EXPECT_TRUE(slate->pie()->visible);
    EXPECT_FLOAT_EQ(slate->pie()->radius(), 78.0f);
    EXPECT_EQ(slate->pie()->position, rt::Vec2(0, 0));
    EXPECT_EQ(slate->pie()->num(), 3);
}

TEST(SlateBeforeEntering, StateSetEarlyShowsOnceTheSlateEnters) {
    twtest::Harness h(200, 200);
    auto owned = std::make_unique<tw::FractionSlate>();
    owned->configure(5, 6, false);
    owned->set_style(rt::Color(0.2f, 0.4f, 0.8f, 1.0f), false, true);
    // No labels exist yet, so the slate has to remember the fraction and style and apply them on
    // entering.
    EXPECT_EQ(owned->numerator_label(), nullptr);
    // Ownership moves to the tree and leaves owned empty, so the test goes on with the returned
    // pointer.
    auto* slate = static_cast<tw::FractionSlate*>(h.root()->add_child(std::move(owned)));
    ASSERT_NE(slate->numerator_label(), nullptr);
    EXPECT_EQ(slate->numerator_label()->text(), "5");
    EXPECT_EQ(slate->numerator_label()->color(), rt::Color(0.2f, 0.4f, 0.8f, 1.0f));
    EXPECT_FALSE(slate->pie()->chalk());
}

TEST(MathProgress, CountsAreClampedAndWritten) {
    // The total is raised to at least 1 and a negative solved count to 0, so -3 of 0 reads "0 /
    // 1", the same text a new counter shows.
    const std::tuple<int, int, const char*> cases[] = {{2, 6, "2 / 6"}, {-3, 0, "0 / 1"}, {6, 6, "6 / 6"}};
    for (const auto& [solved, total, text] : cases) {
        tw::MathProgress p;
        p.set_counts(solved, total);
        EXPECT_EQ(p.label()->text(), text);
    }
    tw::MathProgress p;
    EXPECT_EQ(p.label()->text(), "0 / 1");
    EXPECT_EQ(p.z_index, 160);
    EXPECT_FALSE(p.z_relative);
    EXPECT_EQ(p.label()->anchor(), 2);
    EXPECT_EQ(p.label()->font_name(), "game_font_bold_50");
}

TEST(FractionMenu, SetCardsFollowTheirGridWithPieAndMessage) {
    twtest::Harness h(1024, 768);
    struct Grid { bool compact; float x0, y0, dx, dy, scale; int columns; };
    // Cards fill row by row. Card 5 is in column 1 and row 1 of the wide grid, at (-120, 110), but
    // in column 1 and row 2 of the compact one, at (398, 92).
    for (const Grid& g : {Grid{false, -360, -100, 240, 210, 0.8f, 4}, Grid{true, 240, -188, 158, 140, 0.55f, 2}}) {
        auto* parent = h.root()->add<rt::Node>("Parent");
        auto cards = tw::FractionMenu::build_sets(parent, "FractionSet", g.compact);
        ASSERT_EQ(cards.size(), 8u);
        EXPECT_NE(tw::find_tk_node(parent, "MenuFraction", false), nullptr);
        for (int i = 0; i < 8; ++i) {
            tw::TkNode* c = cards[(size_t)i];
            EXPECT_EQ(c->name(), "FractionSet" + std::to_string(601 + i));
            EXPECT_EQ(c->button->message, "FractionSet:" + std::to_string(601 + i));
            EXPECT_NEAR(c->position.x, g.x0 + g.dx * (float)(i % g.columns), 0.01f) << i;
            EXPECT_NEAR(c->position.y, g.y0 + g.dy * (float)(i / g.columns), 0.01f) << i;
            EXPECT_FLOAT_EQ(c->scale.x, g.scale);
            auto* pie = dynamic_cast<tw::ApplePie*>(c->find_child("Pie"));
            ASSERT_NE(pie, nullptr);
            EXPECT_FALSE(pie->chalk());
            EXPECT_FLOAT_EQ(pie->radius(), 44.0f);
            EXPECT_EQ(pie->position, rt::Vec2(0, -30));
            // The pie needs a higher z_index than its card, or the card could cover it.
            EXPECT_GT(pie->z_index, c->z_index);
        }
        // The pictures of the first and the last set: 3 of 4 and 1 of 2.
        auto* first = dynamic_cast<tw::ApplePie*>(cards[0]->find_child("Pie"));
        auto* last = dynamic_cast<tw::ApplePie*>(cards[7]->find_child("Pie"));
        EXPECT_EQ(first->num(), 3);
        EXPECT_EQ(first->den(), 4);
        EXPECT_EQ(last->num(), 1);
        EXPECT_EQ(last->den(), 2);
        // The step lets the queued removal run before the next layout is built under the same
        // names. The card pointers must not be used after it.
        parent->queue_free();
        h.step();
    }
}

TEST(FractionMenu, TheOperationCardShowsAPieBesideABlueHalf) {
    twtest::Harness h(1024, 768);
    tw::TkNode* card = tw::FractionMenu::build_difficulty_card(h.root(), {307.2f, 230.4f}, "ButtonFraction");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "ButtonFraction");
    EXPECT_EQ(card->button->message, "ButtonFraction");
    auto* pie = dynamic_cast<tw::ApplePie*>(card->find_child("Pie"));
    auto* half = dynamic_cast<tw::FractionSlate*>(card->find_child("Half"));
    ASSERT_NE(pie, nullptr);
    ASSERT_NE(half, nullptr);
    // The pie and the written half stand mirrored about the card's middle, at x -62 and 62.
    EXPECT_EQ(pie->position, rt::Vec2(-62, -26));
    EXPECT_EQ(pie->num(), 1);
    EXPECT_EQ(pie->den(), 2);
    EXPECT_EQ(half->position, rt::Vec2(62, -26));
    EXPECT_FLOAT_EQ(half->scale.x, 0.78f);
    EXPECT_EQ(half->numerator_label()->text(), "1");
    EXPECT_EQ(half->denominator_label()->text(), "2");
    // The half shows digits only, as the apple beside it already gives the picture.
    EXPECT_FALSE(half->pie()->visible);
    EXPECT_NEAR(half->ink.b, 200 / 255.0f, 0.001f);
    EXPECT_NEAR(card->find_label()->parent()->position.y, 68.352f, 0.001f);
}

}  // namespace
