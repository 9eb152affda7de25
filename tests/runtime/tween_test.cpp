// Tweens: easing curves at sample points, step timing without drift, sequential and parallel groups,
// start values read late, kill keeping values, and the death of bound and target nodes.
#include <gtest/gtest.h>

#include "runtime/scene/scene_tree.h"
#include "runtime/scene/tween.h"

using namespace rt;

namespace {
// Durations below are chosen as whole frames of this length: 0.1 s is 6 frames and 0.5 s is 30.
constexpr float DT = 1.0f / 60.0f;

// Advances the tree by fixed steps without reading a clock, so a test can name the exact frame on
// which something happens.
void run(SceneTree& tree, int frames) {
    for (int i = 0; i < frames; ++i) tree.advance(DT);
}
}  // namespace

TEST(Easing, CurvesAtSamplePoints) {
    // Reference values of Penner's equations (Back s = 1.70158, InOut s x 1.525; Elastic period 0.3).
    struct Case { Trans trans; Ease ease; float t; float want; };
    // The values can be checked by hand. Quad InOut at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875; Sine
    // OutIn at 0.25 is half of Sine Out at 0.5; Bounce In at 0.5 is 1 minus Bounce Out at 0.5.
    // Back and Elastic may leave the range 0 to 1.
    const Case cases[] = {
        {Trans::Linear, Ease::InOut, 0.3f, 0.3f},
        {Trans::Sine, Ease::In, 0.5f, 0.2928932f},
        {Trans::Sine, Ease::Out, 0.5f, 0.7071068f},
        {Trans::Sine, Ease::InOut, 0.25f, 0.1464466f},
        {Trans::Sine, Ease::OutIn, 0.25f, 0.3535534f},
        {Trans::Quad, Ease::In, 0.5f, 0.25f},
        {Trans::Quad, Ease::InOut, 0.75f, 0.875f},
        {Trans::Cubic, Ease::Out, 0.5f, 0.875f},
        {Trans::Expo, Ease::In, 0.5f, 0.03125f},
        {Trans::Expo, Ease::Out, 0.5f, 0.96875f},
        {Trans::Back, Ease::In, 0.5f, -0.0876975f},
        {Trans::Back, Ease::Out, 0.5f, 1.0876975f},
        {Trans::Back, Ease::Out, 0.8f, 1.0464506f},   // overshoot on the way in
        {Trans::Back, Ease::InOut, 0.25f, -0.0996818f},
        {Trans::Back, Ease::InOut, 0.75f, 1.0996818f},
        {Trans::Bounce, Ease::Out, 0.5f, 0.765625f},
        {Trans::Bounce, Ease::In, 0.5f, 0.234375f},
        {Trans::Elastic, Ease::Out, 0.5f, 1.015625f},
        {Trans::Elastic, Ease::In, 0.5f, -0.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease_value(c.trans, c.ease, c.t), c.want, 2e-5)
            << "trans " << (int)c.trans << " ease " << (int)c.ease << " t " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Trans t : {Trans::Linear, Trans::Sine, Trans::Back, Trans::Quad, Trans::Cubic, Trans::Expo,
                    Trans::Elastic, Trans::Bounce})
        for (Ease e : {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn}) {
            // Exact equality, since an ending of 0.99999 would leave a property just short of its
            // target. Times outside 0 to 1 are held to the nearer end.
            EXPECT_EQ(ease_value(t, e, 0.0f), 0.0f);
            EXPECT_EQ(ease_value(t, e, 1.0f), 1.0f);
            EXPECT_EQ(ease_value(t, e, -0.5f), 0.0f);
            EXPECT_EQ(ease_value(t, e, 1.5f), 1.0f);
            // NaN minus NaN is NaN, which fails the comparison with 0, so comparing the value with
            // itself catches it.
            EXPECT_NEAR(ease_value(t, e, 0.5f), ease_value(t, e, 0.5f), 0);  // no NaN
        }
}

TEST(Tween, PropertyReachesItsTargetOnTheRightFrame) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    t->tween_property(n, Prop::PositionX, 100.0f, 0.5f);  // linear
    run(tree, 15);
    EXPECT_NEAR(n->position.x, 50.0f, 1e-3);
    run(tree, 14);
    EXPECT_TRUE(t->is_running());
    run(tree, 1);
    // Thirty float additions of 1/60 need not sum to exactly 0.5, yet the step must finish on
    // frame 30 and land exactly on its target.
    EXPECT_EQ(n->position.x, 100.0f);
    EXPECT_FALSE(t->is_running());
    EXPECT_EQ(tree.running_tween_count(), 0);
}

TEST(Tween, LeftoverTimePassesToTheNextStepSoLongChainsDoNotDrift) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    // One step lasts one and a half frames. If each step rounded up to whole frames, the chain
    // would need 200 frames instead of 150.
    auto t = n->create_tween();
    // 100 steps of 0.025 s = 2.5 s: ends on frame 150, as one 2.5 s step would.
    for (int i = 1; i <= 100; ++i) t->tween_property(n, Prop::PositionX, (float)i, 0.025f);
    int finished_at = -1;
    t->on_finished([&] { finished_at = (int)tree.frame(); });
    run(tree, 2);
    // Two frames of 1/60 s cover the first step and a third of the second.
    EXPECT_NEAR(n->position.x, 1.0f + (2 * DT - 0.025f) / 0.025f, 1e-3);
    // Makes 162 frames in total, so a chain that ends a few frames late is reported with its wrong
    // frame number and not as -1.
    run(tree, 160);
    EXPECT_EQ(finished_at, 150);
    EXPECT_EQ(n->position.x, 100.0f);
}

TEST(Tween, SequentialStepsReadTheirStartWhenTheyBegin) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    t->tween_property(n, Prop::PositionX, 10.0f, 0.1f);
    // The offset is added to the value found when this step begins. Read at creation, the start
    // would be 0 and the result 5 instead of 15.
    t->tween_property(n, Prop::PositionX, 5.0f, 0.1f).relative();  // 10 -> 15
    t->tween_property(n, Prop::PositionY, 20.0f, 0.1f).from(-20.0f);
    run(tree, 6);
    EXPECT_NEAR(n->position.x, 10.0f, 1e-4);
    n->position.y = 99;  // ignored: the third step starts from its own "from"
    run(tree, 6);
    EXPECT_NEAR(n->position.x, 15.0f, 1e-4);
    // Half of the third step: midway between -20 and 20 is 0, while a start from 99 would give
    // 59.5.
    run(tree, 3);
    EXPECT_NEAR(n->position.y, 0.0f, 1e-3);
    run(tree, 3);
    EXPECT_NEAR(n->position.y, 20.0f, 1e-4);
}

TEST(Tween, ParallelStepsRunTogetherAndTheGroupWaitsForTheLongest) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    bool after = false;
    t->tween_property(n, Prop::Scale, Vec2{2, 2}, 0.2f);
    // parallel() puts this step in the same group as the scale step. The callback added next opens
    // a new group and waits for both.
    t->parallel().tween_property(n, Prop::Rotation, 1.0f, 0.1f);
    t->tween_callback([&] { after = true; });
    run(tree, 6);
    EXPECT_NEAR(n->rotation, 1.0f, 1e-5);
    // After 0.1 s the rotation is complete but the scale is only halfway from 1 to 2, so the group
    // is still open and the callback must not have run.
    EXPECT_NEAR(n->scale.x, 1.5f, 1e-3);
    EXPECT_FALSE(after);
    run(tree, 6);
    // The callback runs on frame 12, the same frame that ends the longer step.
    EXPECT_TRUE(after);
    EXPECT_EQ(n->scale, Vec2(2, 2));
}

TEST(Tween, SetParallelJoinsEverythingUntilChain) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    t->set_parallel(true);
    t->tween_property(n, Prop::PositionX, 10.0f, 0.1f);
    t->tween_property(n, Prop::PositionY, 10.0f, 0.1f);
    // chain() closes the group that set_parallel keeps adding to, so the rotation starts only
    // after both position steps.
    t->chain().tween_property(n, Prop::Rotation, 1.0f, 0.1f);
    run(tree, 6);
    // Run one after the other, the two steps would leave y at 0 after six frames.
    EXPECT_EQ(n->position, Vec2(10, 10));
    EXPECT_NEAR(n->rotation, 0.0f, 1e-4);  // the chained step has only just begun
}

TEST(Tween, DelaysIntervalsAndZeroLengthSteps) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    std::vector<float> seen;
    t->tween_property(n, Prop::ModulateAlpha, 0.0f, 0.0f);  // at once, on the first frame
    t->tween_interval(0.1f);
    t->tween_method([&](float v) { seen.push_back(v); }, 0.0f, 1.0f, 0.0f);
    t->tween_property(n, Prop::PositionX, 60.0f, 0.1f).delay(0.1f);
    run(tree, 1);
    EXPECT_EQ(n->modulate.a, 0.0f);
    EXPECT_TRUE(seen.empty());
    // Frame 6 completes the interval, as the zero-length step before it used no time. The
    // zero-length method step then calls once with its end value 1 and never with 0.
    run(tree, 5);
    EXPECT_EQ(seen, (std::vector<float>{1.0f}));
    run(tree, 6);
    EXPECT_NEAR(n->position.x, 0.0f, 1e-3);  // at the end of its delay
    // Three of the six moving frames have passed since the delay ended: 60 * 0.5 = 30.
    run(tree, 3);
    EXPECT_NEAR(n->position.x, 30.0f, 1e-3);
}

TEST(Tween, KillStopsWhereItIsAndSkipsOnFinished) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    bool finished = false;
    t->tween_property(n, Prop::PositionX, 60.0f, 1.0f);
    t->on_finished([&] { finished = true; });
    run(tree, 30);
    t->kill();
    // Read after kill(), so this also shows that killing neither jumps to the end value nor goes
    // back to the start.
    float at = n->position.x;
    EXPECT_NEAR(at, 30.0f, 1e-3);
    // Long enough for the tween to have finished had it still been alive, so a late move or
    // on_finished call would show.
    run(tree, 60);
    EXPECT_EQ(n->position.x, at);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(t->is_valid());
    EXPECT_EQ(tree.running_tween_count(), 0);
}

TEST(Tween, BoundNodeDyingMidTweenDropsItWithoutTouchingTheNode) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    int calls = 0;
    // This step names no node, so the node that created the tween is the only thing that can end
    // it early.
    t->tween_method([&](float) { calls++; }, 0, 1, 1.0f);
    run(tree, 10);
    n->queue_free();
    run(tree, 1);  // still alive this frame, freed at its end
    // Counted after the frame in which the node is freed, because the method may still be called
    // during that frame. The tween is then at frame 11 of 60, so any survivor would keep adding
    // calls.
    int at_death = calls;
    run(tree, 10);
    EXPECT_EQ(calls, at_death);
    EXPECT_FALSE(t->is_running());
    EXPECT_EQ(tree.running_tween_count(), 0);
}

TEST(Tween, StepWhoseTargetDiedIsSkipped) {
    SceneTree tree;
    Node* holder = tree.root()->add<Node>("holder");
    Node* target = tree.root()->add<Node>("target");
    auto t = holder->create_tween();
    t->tween_property(target, Prop::PositionX, 10.0f, 0.1f);
    t->tween_property(holder, Prop::PositionX, 10.0f, 0.1f);
    run(tree, 2);
    target->queue_free();
    // Twelve frames in total cover both steps even if the dead target's step still takes up its
    // full 0.1 s.
    run(tree, 10);
    EXPECT_EQ(holder->position.x, 10.0f);
    EXPECT_FALSE(t->is_running());
}

TEST(Tween, TweenMadeBeforeTheNodeEntersRunsOnceItDoes) {
    SceneTree tree;
    auto owned = std::make_unique<Node>("late");
    // Taken before ownership moves into the tree; add_child receives the same object, so the
    // pointer stays good.
    Node* n = owned.get();
    // The node has no tree yet and the returned tween is not kept here, so the tween must be held
    // until the node enters.
    n->create_tween()->tween_property(n, Prop::PositionX, 6.0f, 0.1f);
    tree.root()->add_child(std::move(owned));
    // Six frames are the full 0.1 s, so no time may be lost on entry.
    run(tree, 6);
    EXPECT_EQ(n->position.x, 6.0f);
}

TEST(Tween, CallbackMayKillItsOwnTweenAndStartAnother) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto first = n->create_tween();
    first->tween_callback([&] {
        // Kills the tween while it is in the middle of running this callback, and the next line
        // adds a new tween during the same pass over the tree.
        first->kill();
        n->create_tween()->tween_property(n, Prop::PositionX, 6.0f, 0.1f);
    });
    first->tween_property(n, Prop::PositionY, 99.0f, 0.1f);
    // Two frames more than the new tween needs, which leaves room for it to start a frame later. Y
    // staying at 0 shows that the killed tween never began its next step.
    run(tree, 8);
    EXPECT_EQ(n->position, Vec2(6.0f, 0.0f));
}

TEST(Tween, MismatchedValueSizesAreFittedOrRefused) {
    SceneTree tree;
    Node* n = tree.root()->add<Node>("n");
    auto t = n->create_tween();
    t->tween_property(n, Prop::Scale, 3.0f, 0.1f);               // one number: uniform scale
    t->tween_property(n, Prop::Rotation, Vec2{1, 2}, 0.1f);      // refused: the step only waits
    // Twelve frames cover both steps, so the refused one still takes its 0.1 s and the tween ends
    // normally.
    run(tree, 12);
    EXPECT_EQ(n->scale, Vec2(3, 3));
    EXPECT_EQ(n->rotation, 0.0f);
    EXPECT_FALSE(t->is_running());
}
