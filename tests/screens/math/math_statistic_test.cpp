// The results chart as a parent reads it: bar heights of speed and mistakes, the last five runs, the
// durations, the series of multiplication in order mode, switching between numbers, the empty chart's
// line and the legend.
#include <gtest/gtest.h>

#include "core/math/math_results.h"
#include "core/toolkit/bm_label.h"
#include "math_test_support.h"
#include "screens/math/math_statistic.h"

namespace {

using namespace twtest;

// Drives the results chart through stored records: a test writes runs with record, shows them with
// open and reads the drawn bars back with bars. Records go in before the chart opens.
struct MathStatisticTest : ::testing::Test {
    GameHarness game;
    // Returns null when the screen that opened is not the chart. The mode is part of what is asked
    // for, because multiplication keeps separate results for random and order mode.
    tw::MathStatistic* open(const std::string& op, int number, int random_cases = 1) {
        choose_exercise(game, op, number, random_cases);
        // The mode also goes straight into the live game data, the object that record asks for its
        // keys.
        if (tw::GameData* d = game.host->data()) d->random_cases = random_cases;
        game.go("MathStatistic");
        return dynamic_cast<tw::MathStatistic*>(game.screen());
    }
    // Stores one run as stamp, seconds and mistakes, each followed by a bar sign, so 30 seconds
    // without a mistake reads "01.02.2026\n9:05|30.000000|0|". The caller picks the index, which
    // lets a test place a broken record between good ones. The key comes from the game data, so a
    // test that cares about the mode must set it first.
    void record(const std::string& op, int number, const char* stamp, double seconds, int errors, int index) {
        game.host->prefs()->set_string(game.host->data()->math_key(op, number, index),
                                       std::string(stamp) + "|" + std::to_string(seconds) + "|" +
                                           std::to_string(errors) + "|");
    }
    struct Bar { float height; std::string value, caption; };
    // Collects the bars whose node name starts with `side`, in child order, and so passes over the
    // other side and the empty chart's note. The chart must be the current screen, and each
    // matching node must carry its "height" meta, since neither is checked. A missing label gives
    // an empty string.
    std::vector<Bar> bars(const char* side) {
        std::vector<Bar> out;
        auto* s = dynamic_cast<tw::MathStatistic*>(game.screen());
        for (const auto& c : s->bars()->children()) {
            if (c->name().rfind(side, 0) != 0) continue;
            auto* v = dynamic_cast<tw::BmLabel*>(c->find_child("Value"));
            auto* cap = dynamic_cast<tw::BmLabel*>(c->find_child("Caption"));
            out.push_back({*c->get_meta<float>("height"), v ? v->text() : "", cap ? cap->text() : ""});
        }
        return out;
    }
};

TEST_F(MathStatisticTest, OneFaultlessRunFillsTheTimeBarAndLeavesTheErrorBarLow) {
    record("Add", 5, "01.02.2026\n9:05", 30.0, 0, 0);
    open("Add", 5);
    auto time = bars("TimeBar"), errors = bars("ErrorBar");
    ASSERT_EQ(time.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    // A single run is its own fastest, so it gets the full height of 50.
    EXPECT_FLOAT_EQ(time[0].height, 50.0f);
    EXPECT_EQ(time[0].value, "0:30");
    EXPECT_EQ(time[0].caption, "01.02.2026\n9:05");
    // No mistakes still leaves a bar of height 1, so the column can be seen under its "0".
    EXPECT_FLOAT_EQ(errors[0].height, 1.0f);
    EXPECT_EQ(errors[0].value, "0");
}

TEST_F(MathStatisticTest, TimeBarsShrinkWithTheDurationAndErrorBarsGrowWithMistakes) {
    record("Sub", 8, "a\nb", 20.0, 4, 0);
    record("Sub", 8, "a\nb", 40.0, 2, 1);
    record("Sub", 8, "a\nb", 80.0, 1, 2);
    open("Sub", 8);
    auto time = bars("TimeBar"), errors = bars("ErrorBar");
    ASSERT_EQ(time.size(), 3u);
    // The fastest run sets the scale for time: 50 * 20 / 20 = 50, 50 * 20 / 40 = 25 and 50 * 20 /
    // 80 = 12.5.
    const float heights[3] = {50.0f, 25.0f, 12.5f};
    // The run with the most mistakes sets the scale here: 50 * 4 / 4 = 50, 50 * 2 / 4 = 25 and 50
    // * 1 / 4 = 12.5.
    const float error_heights[3] = {50.0f, 25.0f, 12.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(time[i].height, heights[i], 0.01f) << i;
        EXPECT_NEAR(errors[i].height, error_heights[i], 0.01f) << i;
    }
}

TEST_F(MathStatisticTest, SevenRunsShowTheLastFiveOldestFirst) {
    for (int i = 0; i < 7; ++i) record("Add", 3, ("run" + std::to_string(i + 1) + "\nx").c_str(), 10.0 + i, i, i);
    open("Add", 3);
    auto time = bars("TimeBar");
    ASSERT_EQ(time.size(), 5u);
    // Runs are named run1 to run7 and the first two drop out, so bar 0 is run3 and bar 4 is run7.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(time[i].caption, "run" + std::to_string(i + 3) + "\nx");
    // Oldest on the left.
    auto* s = dynamic_cast<tw::MathStatistic*>(game.screen());
    // Children come in pairs, one pair to a run. The second bar of a pair stands 40.32 to the
    // right of the first, and the next run starts 115.2 after the one before.
    EXPECT_NEAR(s->bars()->child(0)->position.x, -441.6f, 0.01f);
    EXPECT_NEAR(s->bars()->child(1)->position.x, -441.6f + 40.32f, 0.01f);
    EXPECT_NEAR(s->bars()->child(2)->position.x, -441.6f + 115.2f, 0.01f);
    EXPECT_NEAR(s->bars()->child(0)->position.y, 172.8f, 0.01f);
}

TEST_F(MathStatisticTest, DurationsReadAsMinutesAndSeconds) {
    // Fractions of a second are cut off, not rounded (125.9 gives 2:05), a negative duration reads
    // as zero, and minutes run on past an hour instead of turning into hours.
    const std::pair<double, const char*> cases[] = {
        {125.9, "2:05"}, {59.0, "0:59"}, {65.0, "1:05"}, {0.0, "0:00"}, {-3.0, "0:00"}, {3600.0, "60:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(tw::MathStatistic::duration_text(seconds), text) << seconds;
}

TEST_F(MathStatisticTest, MultiplicationInOrderModeKeepsItsOwnSeries) {
    // Must come before record, because the mode in the game data decides under which key the run
    // is stored.
    game.host->data()->random_cases = 0;
    record("Mul", 4, "a\nb", 50.0, 1, 0);
    // The same number opened in random mode finds nothing, and opened in order mode finds the run,
    // so the two series do not mix.
    open("Mul", 4, 1);
    EXPECT_TRUE(bars("TimeBar").empty());
    open("Mul", 4, 0);
    EXPECT_EQ(bars("TimeBar").size(), 1u);
}

TEST_F(MathStatisticTest, PressingANumberShowsItsChart) {
    // Two runs for 7 against one for 5 let the number of bars tell which chart is on show.
    record("Add", 7, "a\nb", 50.0, 1, 0);
    record("Add", 7, "a\nb", 70.0, 2, 1);
    record("Add", 5, "a\nb", 30.0, 0, 0);
    open("Add", 5);
    EXPECT_EQ(bars("TimeBar").size(), 1u);
    ASSERT_TRUE(game.tap("Button7", 0.5f));
    EXPECT_EQ(game.host->prefs()->get_int("selectedNumber"), 7);
    EXPECT_EQ(bars("TimeBar").size(), 2u);
    EXPECT_EQ(bars("ErrorBar").size(), 2u);
    // The chart is redrawn in place: the press changes the stored number but does not leave the
    // screen.
    EXPECT_EQ(game.host->screens()->current_file(), "math_statistic");
}

TEST_F(MathStatisticTest, LegendNamesTheTopRowMistakesAndTheNextTheTimeTheGreenBarShows) {
    open("Add", 5);
    tw::TkNode* info = game.node("Info");
    ASSERT_NE(info, nullptr);
    std::vector<tw::TkNode*> rows;
    for (const auto& c : info->children())
        if (auto* n = dynamic_cast<tw::TkNode*>(c.get()); n && n->label) rows.push_back(n);
    ASSERT_EQ(rows.size(), 2u);
    // Sorted by height on the plate, the smaller y being the upper row, so the test does not
    // depend on the order of the children.
    if (rows[1]->position.y < rows[0]->position.y) std::swap(rows[0], rows[1]);
    EXPECT_EQ(rows[0]->label->text(), "Mistakes");
    EXPECT_EQ(rows[1]->label->text(), "Time") << "the green bar's figure is a duration such as 1:05";
}

// The empty chart's line, found under the bars' node; null when the chart has bars.
tw::BmLabel* empty_note(GameHarness& game) {
    // Null also comes back when the current screen is not the chart, so a test that expects no
    // note counts the bars as well.
    auto* s = dynamic_cast<tw::MathStatistic*>(game.screen());
    return s ? dynamic_cast<tw::BmLabel*>(s->bars()->find_child("EmptyNote")) : nullptr;
}

TEST_F(MathStatisticTest, AnEmptyChartSaysSoInAFriendlyLineThatGoesWithTheFirstBars) {
    record("Add", 7, "a\nb", 50.0, 1, 0);
    open("Add", 5);
    EXPECT_TRUE(bars("TimeBar").empty());
    tw::BmLabel* note = empty_note(game);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "No results yet.\nFinish this exercise,\nand your bars will grow here!");
    // Goes from an empty chart to one with a run and on to another empty one, so the note has to
    // vanish and also come back.
    ASSERT_TRUE(game.tap("Button7", 0.5f));
    EXPECT_EQ(empty_note(game), nullptr);
    EXPECT_EQ(bars("TimeBar").size(), 1u);
    ASSERT_TRUE(game.tap("Button9", 0.5f));
    EXPECT_NE(empty_note(game), nullptr);
}

TEST(MathStatisticTexts, TheEmptyLineAndTheLegendFitTheirPlaceInEveryLanguage) {
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        GameHarness game(1024, 768, std::to_string(lang));
        std::string code(tw::LANGS[(size_t)lang].code);
        choose_exercise(game, "Add", 5);
        game.go("MathStatistic", 1.0f);
        tw::BmLabel* note = empty_note(game);
        ASSERT_NE(note, nullptr) << code;
        // A text equal to its own key means the language has no entry for it.
        EXPECT_NE(note->text(), "labelStatsNoResults") << code << ": the language has the text";
        // Inside the chart's paper: the paper of the layout spans about 560 x 400 units.
        rt::Vec2 size = note->measure();
        EXPECT_LE(size.x, 540.0f) << code << ": " << note->text();
        EXPECT_LE(size.y, 320.0f) << code << ": " << note->text();
        // A long text could pass the size checks just by being shrunk, so the scale may not fall
        // to 0.6 of the authored one or below.
        EXPECT_GT(note->text_scale(), 0.6f * note->authored_scale) << code << ": readable, not squeezed";
        // The time legend, written rightwards from its swatch, ends on the legend's plate (whose right
        // end stands near x 80 of the world at 1024 x 768).
        tw::TkNode* row = tw::find_tk_node(game.node("Info"), "GoodRow");
        ASSERT_NE(row, nullptr);
        tw::BmLabel* time = row->find_label();
        // The label's position is brought into world units before its width is added, which gives
        // the right end of the text.
        float end = game.screen()->world->to_local(time->global_position()).x + time->measure().x;
        EXPECT_LE(end, 70.0f) << code << ": " << time->text();
    }
}

TEST_F(MathStatisticTest, FractionsGetTheCompactCardsAndAnUnknownCodeShowsTheFirstSet) {
    record("Fra", 601, "a\nb", 50.0, 1, 0);
    // No fraction set has the number 77. The one run is stored under 601, so finding its bar shows
    // that the chart itself fell back, not just the number it reports.
    tw::MathStatistic* s = open("Fra", 77);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->number(), 601);
    EXPECT_EQ(bars("TimeBar").size(), 1u);
    tw::TkNode* card = game.node("FractionSet608");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->scale.x, 0.55f);
    ASSERT_TRUE(game.tap("FractionSet604", 0.5f));
    EXPECT_EQ(game.host->prefs()->get_int("selectedNumber"), 604);
    EXPECT_TRUE(bars("TimeBar").empty());
    // The chosen card stands in front of its neighbours, and its pie still in front of the card.
    tw::TkNode* chosen = game.node("FractionSet604");
    ASSERT_NE(chosen, nullptr);
    rt::Node* pie = chosen->find_child("Pie");
    ASSERT_NE(pie, nullptr);
    EXPECT_GT(chosen->z_index, card->z_index);
    EXPECT_GT(pie->z_index, chosen->z_index);
}

TEST_F(MathStatisticTest, UnreadableRecordsAreSkippedWithoutEndingTheSeries) {
    record("Add", 2, "a\nb", 30.0, 0, 0);
    // This text has none of the separators a record needs. The chart must pass over index 1 and
    // still read index 2, so the second bar shown is the third record.
    game.host->prefs()->set_string(game.host->data()->math_key("Add", 2, 1), "broken");
    record("Add", 2, "c\nd", 60.0, 3, 2);
    open("Add", 2);
    auto time = bars("TimeBar");
    ASSERT_EQ(time.size(), 2u);
    EXPECT_EQ(time[1].caption, "c\nd");
}

}  // namespace

namespace {

TEST(MathStatisticMark, TheChartsNumberStandsOutAndFollowsTheChoice) {
    twtest::GameHarness game;
    twtest::choose_exercise(game, "Add", 5);
    game.go("MathStatistic");
    // Reads the resting scale, not the current one, which a press may still be moving. The names
    // must exist under MenuAdd, as the result is used unchecked.
    auto scale_of = [&](const char* name) { return tw::find_tk_node(game.node("MenuAdd"), name)->rest_scale.x; };
    EXPECT_GT(scale_of("Button5"), scale_of("Button4"));
    ASSERT_TRUE(game.tap("Button7", 0.5f));
    EXPECT_GT(scale_of("Button7"), scale_of("Button4"));
    // The number chosen before goes back to exactly the size of one never chosen.
    EXPECT_FLOAT_EQ(scale_of("Button5"), scale_of("Button4"));
    tw::TkNode* seven = tw::find_tk_node(game.node("MenuAdd"), "Button7");
    EXPECT_NEAR(seven->scale.x, seven->rest_scale.x, 0.01f) << "a press springs back to the larger pose";
}

}  // namespace

namespace {

TEST(MathStatisticPlay, ThreeRunsPlayedShowAsThreePairsOfBars) {
    twtest::GameHarness game;
    // Plays through the real menu and game instead of writing records, so it covers the way from a
    // finished exercise to its bars.
    for (int run = 0; run < 3; ++run) {
        twtest::choose_exercise(game, "Add", 5);
        game.go("MathSelectNumber");
        ASSERT_TRUE(game.tap("Button5", 0.5f));
        tw::MathGame* g = twtest::math_game(game);
        ASSERT_NE(g, nullptr);
        const int total = g->total();  // Next after the last example ends the screen
        for (int i = 0; i < total; ++i) {
            if (run == 1 && i == 0) {  // one mistake in the second run
                int right = twtest::board_answer(game);
                // Zero is the wrong answer unless zero is right, in which case 1 is. The example
                // stays on the board, so solve_current below answers it again and the run ends
                // with one mistake.
                ASSERT_TRUE(twtest::answer(game, right == 0 ? 1 : 0));
            }
            ASSERT_TRUE(twtest::solve_current(game)) << run << " " << i;
        }
        EXPECT_EQ(game.host->screens()->current_file(), "math_select_number");
    }
    ASSERT_TRUE(game.tap("ButtonStats", 0.8f));
    auto* s = dynamic_cast<tw::MathStatistic*>(game.screen());
    ASSERT_NE(s, nullptr);
    std::vector<std::string> errors;
    int time_bars = 0;
    for (const auto& c : s->bars()->children()) {
        auto* v = dynamic_cast<tw::BmLabel*>(c->find_child("Value"));
        if (c->name() == "ErrorBar") errors.push_back(v->text());
        else ++time_bars;
    }
    EXPECT_EQ(time_bars, 3);
    // The values come oldest run first, so the mistake of the second run stands in the middle.
    EXPECT_EQ(errors, (std::vector<std::string>{"0", "1", "0"}));
}

}  // namespace
