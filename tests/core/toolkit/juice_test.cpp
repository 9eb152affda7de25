// Motion effects sampled at set times on a bare scene tree stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "core/toolkit/juice.h"
#include "runtime/scene/node.h"
#include "runtime/scene/scene_tree.h"

namespace {

using tw::Juice;

// Effects advance only when the tree is stepped. Values read straight after a Juice call are
// therefore those the call sets at once, and later ones come from its motion.
struct JuiceTest : ::testing::Test {
    rt::SceneTree tree;
    rt::Node* node = nullptr;
    void SetUp() override { node = tree.root()->add<rt::Node>("Item"); }
    // Advances the tree by `seconds` in 1/60 s frames.
    void run(float seconds) {
        // Rounding matters for times written with few digits: 0.0833 s is 4.998 frames and must
        // count as 5, where truncation would give 4.
        int frames = (int)std::lround(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) tree.advance(1.0f / 60.0f);
    }
};

TEST_F(JuiceTest, PopInWaitsSmallAndTransparentThenArrivesWithOvershoot) {
    Juice::pop_in(node, 0.2f);
    EXPECT_FLOAT_EQ(node->scale.x, 0.55f);
    EXPECT_FLOAT_EQ(node->modulate.a, 0.0f);
    // Nine frames, still inside the 0.2 s wait, so the starting pose must be held.
    run(0.15f);
    EXPECT_FLOAT_EQ(node->scale.x, 0.55f);
    EXPECT_FLOAT_EQ(node->modulate.a, 0.0f);
    // The highest scale is tracked frame by frame, because the overshoot is gone again by the time
    // the motion ends.
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        run(1.0f / 60.0f);
        peak = std::max(peak, node->scale.x);
    }
    EXPECT_GT(peak, 1.0f);  // back-out overshoots on the way
    EXPECT_FLOAT_EQ(node->modulate.a, 1.0f);
    run(0.2f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4f);
}

// The second call comes while the first pop is under way and must set the starting pose again
// instead of going on from the current one.
TEST_F(JuiceTest, PopInRestartsFromTheSmallTransparentPose) {
    Juice::pop_in(node);
    run(0.15f);
    Juice::pop_in(node);
    EXPECT_FLOAT_EQ(node->scale.x, 0.55f);
    EXPECT_FLOAT_EQ(node->modulate.a, 0.0f);
}

TEST_F(JuiceTest, EntranceCutShortStillEndsFullyVisible) {
    // A press (or any effect) during the wait or the fade stops the pop's scale, never its fade.
    struct Case { float cut_at; } cases[] = {{0.1f}, {0.3f}};
    for (const auto& c : cases) {
        rt::Node* n = tree.root()->add<rt::Node>("Button");
        Juice::pop_in(n, 0.2f);
        run(c.cut_at);
        // The squash takes over the scale while the pop holds the node small. To settle at 1 it
        // needs the base scale from before the pop; taking the current 0.55 as the base would
        // leave the button small.
        Juice::squash(n);
        run(0.6f);
        EXPECT_FLOAT_EQ(n->modulate.a, 1.0f) << "cut at " << c.cut_at;
        EXPECT_NEAR(n->scale.x, 1.0f, 1e-4f);
    }
    rt::Node* panel = tree.root()->add<rt::Node>("Panel");
    Juice::panel_in(panel);
    run(0.05f);
    // The shake moves the position, yet the fade begun by panel_in must still reach full opacity.
    Juice::shake(panel);
    run(0.4f);
    EXPECT_FLOAT_EQ(panel->modulate.a, 1.0f);
}

// The first effect on a node records its scale as the base, here 0.8. Writing 1.0 to the node
// later does not change that record, so the second bounce still ends at 0.8. Code that resizes a
// node on purpose has to call rebase.
TEST_F(JuiceTest, BaseScaleIsTakenOnceUntilRebased) {
    node->scale = {0.8f, 0.8f};
    Juice::bounce_pop(node);
    run(1.3f);
    EXPECT_NEAR(node->scale.x, 0.8f, 1e-4f);
    node->scale = {1.0f, 1.0f};
    Juice::bounce_pop(node);
    run(1.3f);
    EXPECT_NEAR(node->scale.x, 0.8f, 1e-4f);
    Juice::rebase(node, {1.0f, 1.0f});
    Juice::bounce_pop(node);
    run(1.3f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4f);
}

TEST_F(JuiceTest, BounceStepsReachTheirPeaks) {
    Juice::bounce_pop(node);
    run(0.0833f);
    EXPECT_NEAR(node->scale.x, 1.7f, 0.05f);
    // 25 more frames after the first 5 reach the second, lower peak at 0.5 s.
    run(0.25f + 0.1667f);
    EXPECT_NEAR(node->scale.x, 1.4f, 0.05f);
}

TEST_F(JuiceTest, DelayedBounceStandsAtBaseAndAnotherEffectCancelsIt) {
    Juice::rebase(node, {1.0f, 1.0f});
    // Put off its base of 1 on purpose, to show that the delayed bounce resets the scale when
    // called and not when the wait ends.
    node->scale = {2.0f, 2.0f};
    Juice::bounce_pop(node, 0.3f);
    EXPECT_FLOAT_EQ(node->scale.x, 1.0f);  // set at once, before the wait
    run(0.25f);
    EXPECT_FLOAT_EQ(node->scale.x, 1.0f);
    Juice::shake(node);  // during the wait: the pending bounce never starts
    float peak = 0.0f;
    // 40 frames cover the last 0.05 s of the wait and the time of the first peak, so a bounce that
    // still started would be seen.
    for (int i = 0; i < 40; ++i) {
        run(1.0f / 60.0f);
        peak = std::max(peak, node->scale.x);
    }
    EXPECT_FLOAT_EQ(peak, 1.0f);
}

TEST_F(JuiceTest, ShakeReturnsToTheFirstHome) {
    node->position = {10.0f, 20.0f};
    Juice::shake(node);
    run(0.05f);
    // At this moment the shake is 14 px to the right of home, 10 + 14.
    EXPECT_NEAR(node->position.x, 24.0f, 0.5f);
    run(0.3f);
    EXPECT_FLOAT_EQ(node->position.x, 10.0f);
    EXPECT_FLOAT_EQ(node->position.y, 20.0f);
    // Home is recorded by the first shake. Moving the node to 300 by hand does not replace it, and
    // the next shake brings the node back to 10.
    node->position = {300.0f, 20.0f};
    Juice::shake(node, 5.0f);
    run(0.3f);
    EXPECT_FLOAT_EQ(node->position.x, 10.0f);
}

// Landing interrupts the pick-up halfway. The tilt must be gone after 0.1 s while the bounce, on
// the scale alone, runs on and ends at the base.
TEST_F(JuiceTest, LandStopsPickUpAndStraightens) {
    Juice::pick_up(node);
    run(0.05f);
    EXPECT_GT(node->rotation, 0.0f);
    Juice::land(node);
    EXPECT_FLOAT_EQ(node->scale.x, 1.0f);  // the bounce starts from the base scale at once
    run(0.1f);
    EXPECT_NEAR(node->rotation, 0.0f, 1e-5f);
    run(1.2f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4f);
}

TEST_F(JuiceTest, PickUpAndPutDown) {
    Juice::pick_up(node);
    run(0.2f);
    EXPECT_NEAR(node->scale.x, Juice::PICK_SCALE, 1e-4f);
    EXPECT_NEAR(node->rotation, Juice::PICK_TILT, 1e-5f);
    Juice::put_down(node);
    run(0.2f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(node->rotation, 0.0f, 1e-5f);
}

TEST_F(JuiceTest, SquashSettlesAtBase) {
    Juice::squash(node);
    // 0.09 s rounds to 5 frames, where the node is at its widest and flattest: about 1.22 across
    // and 0.84 high.
    run(0.09f);
    EXPECT_NEAR(node->scale.x, 1.22f, 0.02f);
    EXPECT_NEAR(node->scale.y, 0.84f, 0.02f);
    run(0.5f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(node->scale.y, 1.0f, 1e-4f);
}

TEST_F(JuiceTest, FlashKeepsTheColour) {
    rt::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    Juice::flash(node, red);
    // The flash starts from the colour mixed with white: red's green channel goes from 0 to 0.55.
    // It then fades to the colour passed in, not to the white the node had before.
    EXPECT_NEAR(node->modulate.g, 0.55f, 1e-5f);
    run(0.4f);
    EXPECT_NEAR(node->modulate.r, 1.0f, 1e-5f);
    EXPECT_NEAR(node->modulate.g, 0.0f, 1e-5f);
    EXPECT_NEAR(node->modulate.b, 0.0f, 1e-5f);
}

TEST_F(JuiceTest, PanelInGrowsFromEightyPercent) {
    Juice::panel_in(node);
    EXPECT_FLOAT_EQ(node->scale.x, 0.8f);
    EXPECT_FLOAT_EQ(node->modulate.a, 0.0f);
    run(0.35f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(node->modulate.a, 1.0f);
}

TEST_F(JuiceTest, MissingOrDyingNodesAreIgnored) {
    Juice::pop_in(nullptr);
    Juice::shake(nullptr);
    Juice::flash(nullptr, rt::Color::white());
    EXPECT_EQ(Juice::retween(nullptr), nullptr);
    // The delay leaves a motion pending when the node is freed. The 0.5 s that follow go past the
    // wait, so a motion that outlived its node would act here.
    Juice::pop_in(node, 0.1f);
    node->queue_free();
    run(0.5f);  // the motion dies with the node; nothing touches freed memory
    EXPECT_EQ(tree.root()->child_count(), 0);
}

}  // namespace
