// Scroller motion with bounds -2000 .. 0 and 16 ms steps: drags, flicks, rubber band, spring back.
#include <gtest/gtest.h>

#include <cmath>

#include "core/toolkit/inertial_scroll.h"

namespace {

using tw::InertialScroll;
constexpr float DT = 0.016f;

// Binds a scroller to its own node. The node is declared first, so it exists before the scroller
// and outlives it. A start outside -2000 .. 0 would be clamped by bind.
struct Strip {
    rt::Node node{"Strip"};
    InertialScroll scroll;
    explicit Strip(float start) {
        node.position.x = start;
        scroll.bind(&node, InertialScroll::Axis::X, -2000.0f, 0.0f);
    }
    float x() const { return node.position.x; }
};

// The pointer moves from 50 to 80, so the strip goes from -100 to -70.
TEST(InertialScroll, DragFollowsPointerOneToOne) {
    Strip s(-100.0f);
    s.scroll.begin(50.0f);
    s.scroll.drag(80.0f, DT);
    EXPECT_FLOAT_EQ(s.x(), -70.0f);
}

// Two drags of -80 px leave the strip at -960, far enough from -2000 to coast freely. Over the
// next 24 ticks, 0.384 s, it must travel more than 80 px on its own.
TEST(InertialScroll, FlickCoastsAfterRelease) {
    Strip s(-800.0f);
    s.scroll.begin(400.0f);
    s.scroll.tick(DT);
    s.scroll.drag(320.0f, DT);
    s.scroll.tick(DT);
    s.scroll.drag(240.0f, DT);
    s.scroll.end();
    float released = s.x();
    for (int i = 0; i < 24; ++i) s.scroll.tick(DT);
    EXPECT_LT(s.x(), released - 80.0f);
}

TEST(InertialScroll, RubberBandPastBoundThenSpringsBackSmoothly) {
    Strip s(0.0f);
    s.scroll.begin(0.0f);
    for (float p : {80.0f, 160.0f, 240.0f, 320.0f, 400.0f}) {
        s.scroll.drag(p, DT);
        s.scroll.tick(DT);
    }
    EXPECT_GT(s.x(), 0.0f);
    EXPECT_LT(s.x(), 220.0f);
    // The strip lags behind a pull past the bound: 400 px of pointer travel show as 400 * 160 /
    // 560, about 114 px. The total pull decides this, not the number of drag steps.
    EXPECT_NEAR(s.x(), 400.0f * 160.0f / 560.0f, 0.01f);

    s.scroll.end();
    float prev = s.x();
    for (int i = 1; i <= 60; ++i) {
        s.scroll.tick(DT);
        // The first 20 ticks may move fast. After them each step must stay under 3 px, so a spring
        // that ended by snapping to the bound would fail.
        if (i >= 21) {
            EXPECT_LT(std::fabs(s.x() - prev), 3.0f) << "tick " << i;
        }
        prev = s.x();
    }
    EXPECT_NEAR(s.x(), 0.0f, 0.6f);
}

TEST(InertialScroll, FlickPastBoundSettlesWithoutJump) {
    Strip s(-40.0f);
    // At 2400 px/s a 16 ms step covers up to about 38 px, so the strip soon runs from -40 past the
    // bound at 0.
    s.scroll.flick(2400.0f);
    float prev = s.x();
    for (int i = 0; i < 70; ++i) {
        s.scroll.tick(DT);
        // Steps are compared only when both ends lie within 10 px of the bound; the fast crossing
        // itself is allowed.
        if (std::fabs(s.x()) <= 10.0f && std::fabs(prev) <= 10.0f) {
            EXPECT_LT(std::fabs(s.x() - prev), 3.0f);
        }
        prev = s.x();
    }
    EXPECT_NEAR(s.x(), 0.0f, 0.6f);
}

// Bounds given in the wrong order are swapped, and bind moves the node inside them at once: 150
// becomes 0. Binding again switches the same scroller to the other axis, where -5000 becomes
// -2000.
TEST(InertialScroll, BindOrdersBoundsAndClampsPosition) {
    rt::Node node;
    InertialScroll scroll;
    node.position.x = 150.0f;
    scroll.bind(&node, InertialScroll::Axis::X, 0.0f, -2000.0f);
    EXPECT_FLOAT_EQ(scroll.min_pos(), -2000.0f);
    EXPECT_FLOAT_EQ(scroll.max_pos(), 0.0f);
    EXPECT_FLOAT_EQ(node.position.x, 0.0f);
    node.position.y = -5000.0f;
    scroll.bind(&node, InertialScroll::Axis::Y, -2000.0f, 0.0f);
    EXPECT_FLOAT_EQ(node.position.y, -2000.0f);
}

// An open drag owns the position, so neither call may move the strip or leave a speed behind for
// the release.
TEST(InertialScroll, FlickAndNudgeIgnoredDuringDrag) {
    Strip s(-500.0f);
    s.scroll.begin(10.0f);
    s.scroll.flick(1000.0f);
    s.scroll.nudge(50.0f);
    EXPECT_FLOAT_EQ(s.x(), -500.0f);
    EXPECT_FLOAT_EQ(s.scroll.velocity(), 0.0f);
}

TEST(InertialScroll, StillFingerReleasesWithoutFlick) {
    Strip s(-800.0f);
    s.scroll.begin(400.0f);
    // 100 px in one step is a fast move. The 30 ticks without a drag must wear that speed down
    // before end(), so that the strip drifts less than 2 px afterwards.
    s.scroll.drag(300.0f, DT);
    for (int i = 0; i < 30; ++i) s.scroll.tick(DT);  // finger holds still before lifting
    s.scroll.end();
    float released = s.x();
    for (int i = 0; i < 30; ++i) s.scroll.tick(DT);
    EXPECT_NEAR(s.x(), released, 2.0f);
}

TEST(InertialScroll, OperationsWithoutTargetDoNothing) {
    InertialScroll scroll;
    scroll.begin(1.0f);
    scroll.drag(5.0f, DT);
    scroll.end();
    scroll.flick(100.0f);
    scroll.tick(DT);
    EXPECT_FALSE(scroll.is_dragging());
    // Held by pointer so that the node can be destroyed while the scroller is still bound to it.
    auto node = std::make_unique<rt::Node>();
    scroll.bind(node.get(), InertialScroll::Axis::X, -10.0f, 0.0f);
    node.reset();  // the target goes away: the stale handle is noticed
    scroll.flick(100.0f);
    scroll.tick(DT);
    // With its target gone, the scroller reports position 0.
    EXPECT_FLOAT_EQ(scroll.position(), 0.0f);
}

}  // namespace
