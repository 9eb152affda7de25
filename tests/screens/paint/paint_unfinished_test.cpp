// A painting the child leaves half-way is kept per level and difficulty and carried on after the game
// is quit and started again; what the stored entry may hold; and the stored results a resume panel
// reads, from files older versions wrote.
#include <gtest/gtest.h>

#include "core/paint/paint_progress.h"
#include "core/paint/paint_save.h"
#include "paint_test_support.h"
#include "runtime/platform/files.h"
#include "screens/paint/paint_screen.h"
#include "support/temp_dir.h"

namespace {

using twtest::GameHarness;
using twtest::PaintScreenTest;
using Status = tw::PaintElement::Status;

// What a child sees of a painting: which elements are filled, in which colour, the examples and pots.
struct Seen {
    std::vector<int> colors;
    std::vector<bool> filled;
    std::vector<std::string> examples;
    std::array<int, 7> pots{};
    bool operator==(const Seen&) const = default;
};

Seen seen(const tw::PaintScreen& p) {
    Seen s;
    for (const tw::PaintElement& e : p.elements) {
        s.colors.push_back(e.color_index);
        s.filled.push_back(e.is_busy);
        s.examples.push_back(e.example);
    }
    s.pots = p.pot_answers;
    return s;
}

TEST(PaintUnfinished, TwoRegionsPaintedAreThereAfterTheGameIsQuitAndStartedAgain) {
    twtest::TempDir user;
    Seen before;
    int bad_before = 0;
    {
        GameHarness game(1024, 768, "", {}, "", user.path());
        game.host->data()->difficulty_coeff = 2;
        game.go("Level3");
        auto* p = dynamic_cast<tw::PaintScreen*>(game.screen());
        ASSERT_NE(p, nullptr);
        ASSERT_GE(p->elements.size(), 4u);
        // Two regions filled and one miss, then Back.
        auto paint_in = [&](size_t i, int color) {
            p->_select_color(color);
            const auto& s = p->elements[i].samples;
            game.rt->press(p->level_root->to_global(s.front()));
            for (rt::Vec2 q : s) game.rt->move(p->level_root->to_global(q));
            game.rt->release(p->level_root->to_global(s.back()));
            game.step_seconds(0.1f);
        };
        paint_in(0, p->elements[0].color_index);
        paint_in(2, p->elements[2].color_index % 7 + 1);
        paint_in(2, p->elements[2].color_index);
        ASSERT_TRUE(p->elements[0].is_busy);
        ASSERT_TRUE(p->elements[2].is_busy);
        before = seen(*p);
        bad_before = p->count_bad;
        ASSERT_EQ(bad_before, 1);
        ASSERT_TRUE(game.tap("ButtonExit"));
        EXPECT_EQ(game.host->screens()->current_file(), "select_level");
        // The finished painting's storage is untouched: there is none yet.
        EXPECT_TRUE(tw::PaintSave::load_colors(3).empty());
    }  // the game quits
    {
        GameHarness game(1024, 768, "", {}, "", user.path());
        game.host->data()->difficulty_coeff = 2;
        game.go("Level3");
        auto* p = dynamic_cast<tw::PaintScreen*>(game.screen());
        ASSERT_NE(p, nullptr);
        game.capture("paint_resumed_unfinished");
        // The two regions are filled in their colours, the same numbers stand, no panel: painting goes on.
        EXPECT_EQ(seen(*p), before);
        EXPECT_EQ(p->count_good, 2);
        EXPECT_EQ(p->count_bad, 1);
        EXPECT_EQ(p->count_all, (int)p->elements.size() - 2);
        EXPECT_FALSE(p->is_finished());
        EXPECT_EQ(p->panel_mode(), tw::PaintScreen::PanelMode::NONE);
        for (int i = 1; i <= 7; ++i) {
            tw::TkNode* number = tw::find_tk_node(game.node("ButtonColor" + std::to_string(i)), "LabelColor" + std::to_string(i));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->find_label()->text(), std::to_string(before.pots[(size_t)i - 1]));
        }
        for (size_t i = 0; i < p->elements.size(); ++i) {
            auto* label = dynamic_cast<tw::BmLabel*>(p->elements[i].label.get());
            EXPECT_EQ(label->text(), before.filled[i] ? "" : before.examples[i]) << i;
            if (before.filled[i]) {
                EXPECT_EQ(p->elements[i].sprite.get()->modulate, tw::GameData::PALETTE[(size_t)before.colors[i] - 1]);
            }
        }
        // Another difficulty has a painting of its own: none.
        game.host->data()->difficulty_coeff = 3;
        game.go("Level3");
        EXPECT_EQ(dynamic_cast<tw::PaintScreen*>(game.screen())->count_good, 0);
        game.host->data()->difficulty_coeff = 2;
        game.go("Level3");
        p = dynamic_cast<tw::PaintScreen*>(game.screen());
        ASSERT_EQ(p->count_good, 2);

        // Finished: the result is stored as usual, with the miss, and the unfinished entry is gone.
        for (size_t i = 0; i < p->elements.size(); ++i) {
            if (p->elements[i].is_busy) continue;
            p->_select_color(p->elements[i].color_index);
            const auto& s = p->elements[i].samples;
            game.rt->press(p->level_root->to_global(s.front()));
            for (rt::Vec2 q : s) game.rt->move(p->level_root->to_global(q));
            game.rt->release(p->level_root->to_global(s.back()));
        }
        ASSERT_TRUE(p->is_finished());
        tw::Prefs* prefs = game.host->prefs();
        EXPECT_EQ(prefs->get_int(game.host->data()->paint_key("GOOD", 3), -9), (int64_t)p->elements.size());
        EXPECT_EQ(prefs->get_int(game.host->data()->paint_key("BAD", 3), -9), 1);
        EXPECT_EQ(prefs->get_int(game.host->data()->paint_key("ALL", 3), -9), (int64_t)p->elements.size());
        EXPECT_EQ(tw::PaintSave::load_colors(3), tw::PaintSave::collect_colors(p->elements));
        EXPECT_FALSE(prefs->has_key("PaintDataResultNumberOPEN23"));
        EXPECT_TRUE(rt::files::user_exists("paint_thumbs/l03.png"));
    }
}

TEST(PaintUnfinished, OnlyAnEntryThePaintScreenCouldHaveWrittenIsTaken) {
    tw::PaintProgress good;
    good.pots = {3, 5, 7, 9, 2, 4, 6};
    good.good = 1;
    good.bad = 2;
    good.elements = {{2, true, 5, "2 + 3"}, {4, false, 9, "4 + 5"}};
    auto back = tw::PaintProgress::parse(good.to_text(), 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pots, good.pots);
    EXPECT_EQ(back->bad, 2);
    ASSERT_EQ(back->elements.size(), 2u);
    EXPECT_TRUE(back->elements[0].filled);
    EXPECT_EQ(back->elements[1].example, "4 + 5");
    EXPECT_EQ(back->elements[1].answer, 9);

    const char* refused[] = {
        "",
        "not json",
        "[]",
        R"({"pots":[3,5,7,9,2,4],"good":0,"bad":0,"elements":[[2,0,5,"5"],[4,0,9,"9"]]})",      // six pots
        R"({"pots":[3,5,7,9,2,4,6],"good":0,"bad":0,"elements":[[2,0,5,"5"]]})",               // one element
        R"({"pots":[3,5,7,9,2,4,6],"good":0,"bad":0,"elements":[[8,0,5,"5"],[4,0,9,"9"]]})",   // colour 8
        R"({"pots":[3,5,7,9,2,4,6],"good":0,"bad":0,"elements":[[0,0,5,"5"],[4,0,9,"9"]]})",   // colour 0
        R"({"pots":[3,5,7,9,2,4,6],"good":-1,"bad":0,"elements":[[2,0,5,"5"],[4,0,9,"9"]]})",  // a count below 0
        R"({"pots":[3,5,7,9,2,4,6],"good":0,"bad":0,"elements":[[2,2,5,"5"],[4,0,9,"9"]]})",   // filled is 2
        R"({"pots":[3,5,7,9,2,4,6],"good":0,"bad":0,"elements":[[2,0,5,5],[4,0,9,"9"]]})",     // example no text
        R"({"pots":[3,5,7,9,2,4,6.5],"good":0,"bad":0,"elements":[[2,0,5,"5"],[4,0,9,"9"]]})", // pot not whole
        R"({"pots":[3,5,7,9,2,4,6],"bad":0,"elements":[[2,0,5,"5"],[4,0,9,"9"]]})",            // no good
    };
    for (const char* text : refused) EXPECT_FALSE(tw::PaintProgress::parse(text, 2)) << text;
}

TEST_F(PaintScreenTest, AnUnfinishedEntryThatDoesNotFitStartsAFreshPicture) {
    game.host->prefs()->set_string("PaintDataResultNumberOPEN21", R"({"pots":[1,2,3,4,5,6,7],"good":1,"bad":0,"elements":[[2,1,5,"5"]]})");
    open(1, 2);
    tw::PaintScreen* p = paint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count_all, 6);
    EXPECT_EQ(p->count_good, 0);
    EXPECT_NE(game.host->log()->get_log_text().find("unfinished painting refused"), std::string::npos);
}

TEST_F(PaintScreenTest, AResultWipedByAnOlderStartOverReadsAsNoResultOnResume) {
    open(1, 2);
    finish_level();
    game.go("SelectLevel", 0.5f);
    // Older versions wrote -1 at a start-over; a painting stored later at another difficulty then
    // meets them here.
    game.host->prefs()->set_int(game.host->data()->paint_key("GOOD", 1), -1);
    game.host->prefs()->set_int(game.host->data()->paint_key("BAD", 1), -1);
    open(1, 2);
    ASSERT_EQ(paint()->panel_mode(), tw::PaintScreen::PanelMode::RESUME);
    EXPECT_EQ(text_of(in_panel("LabelGood")), loc("labelLabelGood") + "6");
    EXPECT_EQ(text_of(in_panel("LabelBad")), loc("labelLabelError") + "0");
}

}  // namespace
