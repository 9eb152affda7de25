// random_start_test.cpp: every start of the game deals anew, and a start with the seed its session log
// named deals the same again: the pot numbers and colours of level 1 and the first example of a mixed
// order exercise, read off the screens as a child sees them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/system.h"
#include "screen_fixture.h"
#include "screens/math/math_test_support.h"
#include "screens/paint/paint_screen.h"

namespace {

using twtest::GameHarness;

// What one start of the game showed a child.
struct Dealt {
    std::vector<int> pots;         // the seven pot numbers of level 1
    std::vector<int> colors;       // the colours its elements were given
    std::string first_example;     // the first board of "Add 10" in mixed order, slot by slot
    std::string log;               // the session log's text
    bool operator==(const Dealt& o) const {
        return pots == o.pots && colors == o.colors && first_example == o.first_example;
    }
};

// Starts the game's services the way main() does (with `seed` as its random start) and plays to the
// first choices that depend on chance.
Dealt start_game(std::optional<uint64_t> seed) {
    // A generator left in one state by an earlier test must not make two starts look alike.
    rt::sys::rng().seed(99);
    GameHarness game(1024, 768, "", [&](tw::ServiceOptions& o) { o.random_seed = seed; });
    Dealt d;
    game.host->data()->difficulty_coeff = 2;
    game.go("Level1", 1.0f);
    auto* paint = dynamic_cast<tw::PaintScreen*>(game.screen());
    if (paint) {
        d.pots.assign(paint->pot_answers.begin(), paint->pot_answers.end());
        for (const auto& e : paint->elements) d.colors.push_back(e.color_index);
    }
    twtest::choose_exercise(game, "Add", 10, 1);
    game.go("MathGame");
    for (const char* slot : {"A", "B", "C"}) d.first_example += twtest::slot_text(game, slot) + " ";
    d.log = game.host->log()->get_log_text();
    return d;
}

TEST(RandomStart, TwoStartsWithoutASeedDealDifferently) {
    Dealt a = start_game(rt::sys::entropy_seed());
    Dealt b = start_game(rt::sys::entropy_seed());
    ASSERT_EQ(a.pots.size(), 7u);
    ASSERT_FALSE(a.colors.empty());
    EXPECT_FALSE(a == b) << "both starts dealt the same pots, colours and first example";
    EXPECT_NE(a.first_example, "<none> <none> <none> ");
    // Each session log names the seed it started from.
    EXPECT_NE(a.log.find("random seed"), std::string::npos);
}

TEST(RandomStart, TheSameSeedDealsTheSameAgainAndIsLogged) {
    Dealt a = start_game(4242);
    Dealt b = start_game(4242);
    ASSERT_EQ(a.pots.size(), 7u);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.log.find("`4242`"), std::string::npos) << a.log.substr(0, 600);
    Dealt c = start_game(4243);
    EXPECT_FALSE(a == c);
}

TEST(RandomStart, EntropySeedsDifferFromCallToCall) {
    uint64_t first = rt::sys::entropy_seed();
    int same = 0;
    for (int i = 0; i < 8; ++i) same += rt::sys::entropy_seed() == first;
    EXPECT_EQ(same, 0);
}

}  // namespace
