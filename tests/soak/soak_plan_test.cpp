// soak_plan_test.cpp: the soak's choice of actions: each kind's share of many draws, the steps each kind
// plans, and the same steps for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "main/soak/soak_plan.h"
#include "runtime/platform/system.h"

namespace {

using tw::SoakPlanner;
using tw::SoakStep;

// Two buttons and two pictures in a 1024 x 768 view.
tw::SoakTargets some_targets() {
    // The view size is set for the whole process, not held in the returned targets, so it is set
    // again each time targets are made.
    rt::sys::set_view_size({1024, 768});
    return {{{100, 100}, {900, 650}}, {{400, 300}, {600, 500}}};
}

// Plans one action and takes all its steps.
std::vector<SoakStep> plan_one(SoakPlanner& planner, const tw::SoakTargets& targets, std::string& name) {
    // Hands the action's name back through `name`, then drains the queue, so the next plan_action
    // starts with no steps left over from this one.
    name = planner.plan_action(targets);
    std::vector<SoakStep> steps;
    while (planner.has_steps()) steps.push_back(planner.take_step());
    return steps;
}

TEST(SoakPlan, EachKindOfActionTakesItsShareOfManyDraws) {
    // The shares a restless child's actions are drawn with, in percent.
    const std::map<std::string, double> shares = {
        {"tap-button", 38}, {"tap-thing", 10}, {"drag", 16}, {"flick", 7},    {"long-press", 4}, {"tap-anywhere", 7},
        {"wheel", 4},       {"escape", 4},     {"key", 2},   {"resize", 2},   {"language", 2},   {"wait", 4}};
    const tw::SoakTargets targets = some_targets();
    // A fixed seed draws the same actions on every run, so the tolerance below can't fail by
    // chance from one run to the next.
    SoakPlanner planner(1);
    std::map<std::string, int> drawn;
    constexpr int DRAWS = 200000;
    std::string name;
    for (int i = 0; i < DRAWS; ++i) {
        plan_one(planner, targets, name);
        drawn[name]++;
    }
    // Looks for kinds missing from the table; the loop after it looks for table kinds that are
    // drawn too often or too rarely.
    for (const auto& [kind, n] : drawn) EXPECT_TRUE(shares.count(kind)) << "an unknown action " << kind;
    // A kind that was never drawn is inserted by drawn[kind] with a count of 0. Its 0 percent then
    // fails, because the smallest share, 2, is further from 0 than the tolerance of 0.5.
    for (const auto& [kind, share] : shares) {
        // Four standard deviations of the largest share over this many draws is about 0.45 points.
        EXPECT_NEAR(100.0 * drawn[kind] / DRAWS, share, 0.5) << kind;
    }
}

TEST(SoakPlan, EveryActionPlansTheStepsItIsNamedFor) {
    const tw::SoakTargets targets = some_targets();
    const std::vector<std::pair<int, int>> sizes = {{1024, 768}, {1920, 1080}, {1280, 1024}, {2400, 1080},
                                                    {800, 600},  {1366, 768},  {1600, 1200}, {640, 480}};
    // Compares each axis by itself, so the reach is a square: with r = 6, (106, 94) still counts
    // as near (100, 100).
    auto near_one_of = [](rt::Vec2 p, const std::vector<rt::Vec2>& of, float r) {
        for (rt::Vec2 q : of)
            if (std::fabs(p.x - q.x) <= r && std::fabs(p.y - q.y) <= r) return true;
        return false;
    };
    SoakPlanner planner(3);
    std::string name;
    // Enough draws to meet the rare kinds too: a kind with a 2 percent share comes up about 60
    // times in 3000. Kinds without a branch below are only checked for having steps.
    for (int i = 0; i < 3000; ++i) {
        std::vector<SoakStep> steps = plan_one(planner, targets, name);
        // Stops the test here on an empty plan, since front() and back() need at least one step.
        ASSERT_FALSE(steps.empty()) << name;
        const SoakStep& first = steps.front();
        const SoakStep& last = steps.back();
        if (name == "tap-button") {
            // Down on a button (a finger's width off its centre), up where it went down, at most 3 frames later.
            ASSERT_EQ(first.event.type, rt::InputType::PointerDown);
            EXPECT_TRUE(near_one_of(first.event.position, targets.buttons, 6.0f));
            EXPECT_EQ(last.event.type, rt::InputType::PointerUp);
            EXPECT_EQ(last.event.position, first.event.position);
            EXPECT_LE(steps.size(), 5u);
            // Visits the steps strictly between first and last. Writing k + 1 < size() avoids
            // subtracting from an unsigned size, and a plan of one or two steps has nothing to
            // visit.
            for (size_t k = 1; k + 1 < steps.size(); ++k) EXPECT_EQ(steps[k].kind, SoakStep::NONE);
        } else if (name == "drag" || name == "flick") {
            ASSERT_EQ(first.event.type, rt::InputType::PointerDown);
            EXPECT_TRUE(first.event.pointer_held);
            EXPECT_EQ(last.event.type, rt::InputType::PointerUp);
            // Between down and up there may be only motion; an empty step or a second press inside
            // the gesture fails.
            for (size_t k = 1; k + 1 < steps.size(); ++k) EXPECT_EQ(steps[k].event.type, rt::InputType::PointerMotion);
        } else if (name == "escape" || name == "key") {
            ASSERT_EQ(steps.size(), 2u);
            EXPECT_TRUE(first.event.key_pressed);
            EXPECT_FALSE(last.event.key_pressed);
            // The release must name the key that was pressed, or that key would stay down for the
            // steps that follow.
            EXPECT_EQ(first.event.key, last.event.key);
            if (name == "escape") {
                EXPECT_EQ(first.event.key, rt::KeyCode::Escape);
            }
        } else if (name == "resize") {
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(first.kind, SoakStep::RESIZE);
            EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(first.width, first.height)), sizes.end())
                << first.width << "x" << first.height;
        } else if (name == "language") {
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(first.kind, SoakStep::LANGUAGE);
            EXPECT_GE(first.language, 0);
            // The upper bound is exclusive: indices 0 to 26 pass.
            EXPECT_LT(first.language, 27);
        } else if (name == "wait") {
            EXPECT_GE(steps.size(), 5u);
            EXPECT_LE(steps.size(), 44u);
            for (const SoakStep& s : steps) EXPECT_EQ(s.kind, SoakStep::NONE);
        }
    }
}

TEST(SoakPlan, TheSameSeedPlansTheSameStepsAndAnotherSeedOthers) {
    const tw::SoakTargets targets = some_targets();
    auto run = [&](uint64_t seed) {
        // Each run gets a planner of its own, so its draws start from the seed and not from where
        // an earlier run stopped.
        SoakPlanner planner(seed);
        std::string trace, name;
        // The trace holds the action name, step kind, event type and position of every step from
        // 300 actions, one line per step, so a single differing step makes two traces unequal.
        for (int i = 0; i < 300; ++i)
            for (const SoakStep& s : plan_one(planner, targets, name))
                trace += name + " " + std::to_string((int)s.kind) + " " + std::to_string((int)s.event.type) + " " +
                         std::to_string(s.event.position.x) + "," + std::to_string(s.event.position.y) + "\n";
        return trace;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

}  // namespace
