// The paint screen as a child uses it, on the shipped level 1: entry, pots and examples, strokes and
// verdicts, what a press on the controls does, finishing, the result and resume panels, starting over,
// the next level, and levels that cannot be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "core/paint/brush_strokes.h"
#include "core/paint/paint_save.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "paint_test_support.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/files.h"
#include "runtime/platform/system.h"
#include "screens/paint/paint_screen.h"
#include "screens/screen_fixture.h"
#include "services/game_data.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"

namespace {

using twtest::PaintScreenTest;
using Status = tw::PaintElement::Status;

TEST_F(PaintScreenTest, EntryOnLevelOneAtDifficultyTwo) {
    rt::sys::rng().seed(11);
    open(1, 2);
    tw::PaintScreen* p = paint();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->strokes, nullptr);
    ASSERT_EQ(p->elements.size(), 6u);
    EXPECT_EQ(p->count_all, 6);
    EXPECT_EQ(p->level_root->position, rt::Vec2(0.0f, -65.28f));

    // The medium brush is selected and its mark alone shows the selected colour.
    EXPECT_EQ(p->brush_index, 1);
    ASSERT_GE(p->selected_color_index, 1);
    ASSERT_LE(p->selected_color_index, 7);
    const char* marks[] = {"BrushX1", "BrushX2", "BrushX4"};
    for (int b = 0; b < 3; ++b) {
        tw::TkNode* mark = game.node(marks[b]);
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(mark->spr, nullptr);
        if (b == 1) EXPECT_EQ(mark->spr->modulate, tw::GameData::PALETTE[(size_t)p->selected_color_index - 1]);
        else EXPECT_FLOAT_EQ(mark->spr->modulate.a, 0.0f) << marks[b];
    }

    // Seven different numbers on the pots, each drawn in its palette colour.
    std::set<int> numbers(p->pot_answers.begin(), p->pot_answers.end());
    EXPECT_EQ(numbers.size(), 7u);
    for (int i = 1; i <= 7; ++i) {
        tw::TkNode* pot = game.node("ButtonColor" + std::to_string(i));
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(text_of(tw::find_tk_node(pot, "LabelColor" + std::to_string(i))),
                  std::to_string(p->pot_answers[(size_t)i - 1]));
        tw::TkNode* swatch = tw::find_tk_node(pot, "SpriteColor" + std::to_string(i));
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->spr->modulate, tw::GameData::PALETTE[(size_t)i - 1]);
    }

    // Every element can be judged and shows a sum whose value is on the pot of its colour.
    std::regex sum(R"((\d+) \+ (\d+))");
    for (const tw::PaintElement& e : p->elements) {
        EXPECT_FALSE(e.samples.empty()) << e.index;
        auto* label = dynamic_cast<tw::BmLabel*>(e.label.get());
        ASSERT_NE(label, nullptr);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(label->text(), m, sum)) << label->text();
        EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]), p->pot_answers[(size_t)e.color_index - 1]) << label->text();
        EXPECT_EQ(e.answer, p->pot_answers[(size_t)e.color_index - 1]);
    }
    EXPECT_EQ(text_of(game.node("LabelAll")), loc("labelLabelAll") + "6");
    EXPECT_FALSE(panel_shown());
}

TEST_F(PaintScreenTest, ExamplesAndPotsFollowTheDifficulty) {
    struct Case { int difficulty; const char* shape; int lo, hi; };
    const Case cases[] = {
        {1, R"(\d+)", 1, 10},          // plain numbers on 1..10
        {4, R"(\d+ − \d+)", 1, 9},     // subtractions to 10
        {6, R"(\d+ × \d+)", 4, 100},   // products
        {7, R"(\d+ : \d+)", 1, 10},    // quotients
    };
    for (const Case& c : cases) {
        open(1, c.difficulty);
        tw::PaintScreen* p = paint();
        ASSERT_NE(p, nullptr);
        std::set<int> numbers(p->pot_answers.begin(), p->pot_answers.end());
        EXPECT_EQ(numbers.size(), 7u) << c.difficulty;
        for (int n : numbers) {
            EXPECT_GE(n, c.lo) << c.difficulty;
            EXPECT_LE(n, c.hi) << c.difficulty;
        }
        for (const tw::PaintElement& e : p->elements) {
            auto* label = dynamic_cast<tw::BmLabel*>(e.label.get());
            EXPECT_TRUE(std::regex_match(label->text(), std::regex(c.shape))) << c.difficulty << ": " << label->text();
        }
    }
}

TEST_F(PaintScreenTest, StrokesAreJudgedAtRelease) {
    rt::sys::rng().seed(5);
    open(1, 2);
    tw::PaintScreen* p = paint();
    ASSERT_EQ(p->elements.size(), 6u);

    // A quarter of an element: no verdict, and the strokes stay.
    p->_select_color(p->elements[0].color_index);
    paint_element(0, p->elements[0].samples.size() / 4);
    EXPECT_EQ(p->elements[0].status, Status::NONE);
    EXPECT_FALSE(p->strokes->is_empty());

    // The rest of it in later strokes: filled, and the layer is cleared.
    paint_element(0);
    EXPECT_EQ(p->elements[0].status, Status::GOOD);
    EXPECT_TRUE(p->elements[0].is_busy);
    EXPECT_EQ(p->count_good, 1);
    EXPECT_EQ(p->count_all, 5);
    EXPECT_TRUE(p->strokes->is_empty());
    EXPECT_EQ(dynamic_cast<tw::BmLabel*>(p->elements[0].label.get())->text(), "");
    game.step_seconds(0.5f);
    EXPECT_TRUE(same_color(p->elements[0].sprite.get()->modulate,
                           tw::GameData::PALETTE[(size_t)p->elements[0].color_index - 1]));

    // A wrong colour: a mistake; the element stays open and takes the right colour later.
    p->_select_color(other_color(p->elements[1]));
    paint_element(1);
    EXPECT_EQ(p->elements[1].status, Status::BAD);
    EXPECT_FALSE(p->elements[1].is_busy);
    EXPECT_EQ(p->count_bad, 1);
    EXPECT_EQ(p->count_all, 5);
    p->_select_color(p->elements[1].color_index);
    paint_element(1);
    EXPECT_EQ(p->elements[1].status, Status::GOOD);
    EXPECT_EQ(p->count_good, 2);

    // One stroke over two open elements judges only the first of them and wipes both.
    std::vector<rt::Vec2> both = samples_of(2);
    for (rt::Vec2 s : samples_of(3)) both.push_back(s);
    p->_select_color(p->elements[2].color_index);
    stroke(both);
    EXPECT_EQ(p->elements[2].status, Status::GOOD);
    EXPECT_EQ(p->elements[3].status, Status::NONE);
    EXPECT_TRUE(p->strokes->is_empty());

    const std::string log = game.host->log()->get_log_text();
    EXPECT_NE(log.find("good"), std::string::npos);
    EXPECT_NE(log.find("bad"), std::string::npos);
}

TEST_F(PaintScreenTest, StrokesFollowTheFingerWithoutGaps) {
    open(1, 2);
    tw::PaintScreen* p = paint();
    p->_select_brush(0);
    // A fast drag: 300 px in three moves still leaves stamps no farther apart than the brush spacing.
    game.rt->press(at({-300, 0}));
    game.rt->move(at({-200, 0}));
    game.rt->move(at({-100, 0}));
    game.rt->move(at({0, 0}));
    ASSERT_TRUE(p->is_painting());
    const auto& stamps = p->strokes->stamps();
    ASSERT_GT(stamps.size(), 60u);
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_LE(stamps[i].point.distance_to(stamps[i - 1].point), 4.31f) << i;
    EXPECT_EQ(stamps.back().point, rt::Vec2(0, 0));
    EXPECT_EQ(stamps.back().color, tw::GameData::PALETTE[(size_t)p->selected_color_index - 1]);
    // A finger held still adds nothing, frame after frame.
    size_t held = stamps.size();
    game.step_seconds(0.5f);
    EXPECT_EQ(p->strokes->stamps().size(), held);
    game.rt->release(at({0, 0}));
    EXPECT_FALSE(p->is_painting());
}

TEST_F(PaintScreenTest, PressesOnControlsAndStripsPaintNothing) {
    open(1, 2);
    tw::PaintScreen* p = paint();
    struct Press { const char* what; rt::Vec2 view; };
    std::vector<Press> presses;
    for (const char* name : {"ButtonColor3", "ButtonBrushX4", "ButtonRubber", "ButtonExit"})
        presses.push_back({name, game.button_centre(name)});
    // Inside the bottom strip and the top-left box, away from any button.
    presses.push_back({"bottom strip", p->world->to_global({-600.0f, 380.0f})});
    presses.push_back({"top-left box", p->world->to_global({-500.0f, -300.0f})});
    for (const Press& press : presses) {
        game.rt->press(press.view);
        game.rt->move(press.view + rt::Vec2{3, 3});
        EXPECT_TRUE(p->strokes->is_empty()) << press.what;
        EXPECT_FALSE(p->is_painting()) << press.what;
        // Release off the button, so the exit does not leave the screen.
        game.rt->release(p->world->to_global({0.0f, -60.0f}));
        game.step_seconds(0.3f);
        ASSERT_EQ(paint(), p) << press.what;
    }
    // A stroke that runs into the bottom strip stops there and goes on once it is back on the picture.
    game.rt->press(at({0, 100}));
    game.rt->move(p->world->to_global({0, 300}));
    int before = p->strokes->stamp_count();
    game.rt->move(p->world->to_global({40, 310}));
    EXPECT_EQ(p->strokes->stamp_count(), before);
    game.rt->move(at({80, 100}));
    EXPECT_GT(p->strokes->stamp_count(), before);
    game.rt->release(at({80, 100}));
}

TEST_F(PaintScreenTest, RubberWipesStrokesButNotFills) {
    open(1, 2);
    tw::PaintScreen* p = paint();
    p->_select_color(p->elements[0].color_index);
    paint_element(0);
    stroke(samples_of(1, 3));
    ASSERT_FALSE(p->strokes->is_empty());
    ASSERT_TRUE(game.tap("ButtonRubber"));
    EXPECT_TRUE(p->strokes->is_empty());
    EXPECT_EQ(p->elements[0].status, Status::GOOD);
    EXPECT_EQ(p->count_good, 1);
}

TEST_F(PaintScreenTest, FinishingStoresTheResultBeforeThePanel) {
    open(1, 2);
    tw::PaintScreen* p = paint();
    paint()->_select_color(other_color(p->elements[4]));
    paint_element(4);
    ASSERT_EQ(p->elements[4].status, Status::BAD);
    finish_level();
    EXPECT_TRUE(p->is_finished());
    EXPECT_TRUE(p->is_revealing());
    EXPECT_FALSE(panel_shown());
    EXPECT_EQ(stored("ALL", 1), 6);
    EXPECT_EQ(stored("GOOD", 1), 6);
    EXPECT_EQ(stored("BAD", 1), 1);
    EXPECT_TRUE(std::regex_match(game.host->prefs()->get_string(game.host->data()->paint_key("DATE_TIME", 1)),
                                 std::regex(R"(\d\d\.\d\d\.\d\d\d\d)")));
    std::vector<int> colors = tw::PaintSave::load_colors(1);
    ASSERT_EQ(colors.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(colors[i], p->elements[i].color_index);
    EXPECT_TRUE(rt::files::user_exists("paint_thumbs/l01.png"));
    // The prefs file holds the result already.
    std::string cfg = rt::files::read_user("tintwise.cfg").value_or("");
    EXPECT_NE(cfg.find("PaintDataResultNumberALL21"), std::string::npos);

    // The painting controls fade and stop taking presses during the pause.
    game.step_seconds(0.5f);
    EXPECT_FALSE(game.node("ButtonColor1")->button->enabled);
    EXPECT_NEAR(game.node("ButtonColor1")->modulate.a, 0.0f, 0.01f);

    game.step_seconds(1.5f);
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(p->panel_mode(), tw::PaintScreen::PanelMode::RESULT);
    EXPECT_EQ(text_of(in_panel("LabelGood")), loc("labelLabelGood") + "6");
    EXPECT_EQ(text_of(in_panel("LabelBad")), loc("labelLabelError") + "1");
    EXPECT_EQ(text_of(in_panel("LabelAll")), loc("labelLabelAll") + "6");
    EXPECT_EQ(text_of(in_panel("ButtonNextLevel")), loc("labelButtonNext"));
    EXPECT_EQ(text_of(in_panel("ButtonExit")), loc("labelButtonOK"));

    // Continue: painting freely; strokes stay unjudged.
    tap_in_panel("ButtonClose");
    EXPECT_FALSE(p->is_finished());
    EXPECT_FALSE(panel_shown());
    game.step_seconds(0.4f);
    EXPECT_TRUE(game.node("ButtonColor1")->button->enabled);
    stroke(samples_of(2));
    EXPECT_FALSE(p->strokes->is_empty());
    EXPECT_EQ(p->count_good, 6);
}

TEST_F(PaintScreenTest, ATapDuringThePauseShowsTheResultOnce) {
    open(1, 2);
    tw::PaintScreen* p = paint();
    finish_level();
    ASSERT_TRUE(p->is_revealing());
    game.rt->click(p->world->to_global({0, 0}));
    EXPECT_TRUE(panel_shown());
    EXPECT_FALSE(p->is_revealing());
    tap_in_panel("ButtonClose");
    game.step_seconds(2.5f);
    EXPECT_FALSE(panel_shown());  // the pause's timer is gone
    size_t results = 0;
    std::string log = game.host->log()->get_log_text();
    for (size_t at = log.find("paint result"); at != std::string::npos; at = log.find("paint result", at + 1)) ++results;
    EXPECT_EQ(results, 1u);
}

TEST_F(PaintScreenTest, LeavingDuringThePauseKeepsTheResult) {
    open(1, 2);
    finish_level();
    game.rt->key(rt::KeyCode::Escape);
    game.step_seconds(0.5f);
    EXPECT_EQ(game.host->screens()->current_file(), "select_level");
    EXPECT_EQ(stored("ALL", 1), 6);
    EXPECT_EQ(tw::PaintSave::load_colors(1).size(), 6u);
}

TEST_F(PaintScreenTest, AFinishedLevelResumesAndStartsOver) {
    open(1, 2);
    finish_level();
    std::vector<int> colors = tw::PaintSave::load_colors(1);
    game.go("SelectLevel", 0.5f);
    open(1, 2);
    tw::PaintScreen* p = paint();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->is_finished());
    EXPECT_EQ(p->count_all, 0);
    EXPECT_EQ(p->elements[0].status, Status::GOOD);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p->elements[i].color_index, colors[i]);
        EXPECT_TRUE(same_color(p->elements[i].sprite.get()->modulate, tw::GameData::PALETTE[(size_t)colors[i] - 1]));
    }
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(p->panel_mode(), tw::PaintScreen::PanelMode::RESUME);
    EXPECT_EQ(text_of(in_panel("ButtonNextLevel")), loc("labelButtonAgain"));
    EXPECT_EQ(text_of(in_panel("LabelGood")), loc("labelLabelGood") + "6");

    std::string thumb = rt::files::read_user("paint_thumbs/l01.png").value_or("");
    ASSERT_FALSE(thumb.empty());
    std::string date = game.host->prefs()->get_string(game.host->data()->paint_key("DATE_TIME", 1));
    tap_in_panel("ButtonNextLevel");
    EXPECT_FALSE(p->is_finished());
    EXPECT_EQ(p->count_all, 6);
    EXPECT_EQ(p->count_good, 0);
    EXPECT_FALSE(panel_shown());
    for (const tw::PaintElement& e : p->elements) {
        EXPECT_EQ(e.status, Status::NONE);
        EXPECT_FALSE(dynamic_cast<tw::BmLabel*>(e.label.get())->text().empty());
        EXPECT_TRUE(same_color(e.sprite.get()->modulate, {1.0f, 1.0f, 1.0f, 0.7f}));
    }
    // "Paint Again" keeps the old painting, its thumbnail and its result until the new one is done.
    EXPECT_EQ(tw::PaintSave::load_colors(1), colors);
    EXPECT_EQ(rt::files::read_user("paint_thumbs/l01.png").value_or(""), thumb);
    EXPECT_EQ(stored("GOOD", 1), 6);
    EXPECT_EQ(stored("ALL", 1), 6);

    // Back at once: the old painting greets the child again, whole.
    ASSERT_TRUE(game.tap("ButtonExit"));
    EXPECT_EQ(game.host->screens()->current_file(), "select_level");
    EXPECT_EQ(tw::PaintSave::load_colors(1), colors);
    EXPECT_EQ(rt::files::read_user("paint_thumbs/l01.png").value_or(""), thumb);
    EXPECT_EQ(stored("GOOD", 1), 6);
    EXPECT_EQ(game.host->prefs()->get_string(game.host->data()->paint_key("DATE_TIME", 1)), date);
    open(1, 2);
    p = paint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->panel_mode(), tw::PaintScreen::PanelMode::RESUME);

    // Painted again to the end, in a wrong colour once: the new painting replaces the old one.
    tap_in_panel("ButtonNextLevel");
    p->_select_color(other_color(p->elements[2]));
    paint_element(2);
    ASSERT_EQ(p->count_bad, 1);
    finish_level();
    EXPECT_TRUE(p->is_revealing());
    EXPECT_EQ(stored("BAD", 1), 1);
    EXPECT_EQ(tw::PaintSave::load_colors(1), tw::PaintSave::collect_colors(p->elements));
    EXPECT_TRUE(rt::files::user_exists("paint_thumbs/l01.png"));
}

TEST_F(PaintScreenTest, StoredColoursThatDoNotFitAreNoPainting) {
    struct Case { const char* stored; };
    const Case cases[] = {{"1,2,3,4,5,8"}, {"1,2,3,4,5"}, {"1,2,,4,5,6"}, {"1,2,3,4,5,6,7"}, {"0,1,2,3,4,5"}};
    for (const Case& c : cases) {
        game.host->prefs()->set_string("PaintDataColors1", c.stored);
        open(1, 2);
        tw::PaintScreen* p = paint();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->is_finished()) << c.stored;
        EXPECT_EQ(p->count_all, 6) << c.stored;
        EXPECT_FALSE(panel_shown()) << c.stored;
    }
}

TEST_F(PaintScreenTest, NextLevelWrapsAndMissingLevelsAreSurvived) {
    // The level after the last one is level 1.
    game.host->data()->current_level = 20;
    open(20, 2);
    tw::PaintScreen* p = paint();
    ASSERT_NE(p, nullptr);
    if (!rt::files::res_exists("levels/level20.json")) {
        // Without its file the screen stays usable: controls, no picture, nothing to paint.
        EXPECT_EQ(p->strokes, nullptr);
        EXPECT_TRUE(p->elements.empty());
        EXPECT_NE(game.host->log()->get_log_text().find("cannot load level"), std::string::npos);
        game.rt->press(p->world->to_global({0, 0}));
        game.rt->release(p->world->to_global({0, 0}));
        EXPECT_FALSE(p->is_finished());
    }
    p->ButtonNextLevel();
    game.step_seconds(0.5f);
    EXPECT_EQ(game.host->data()->current_level, 1);
    ASSERT_NE(paint(), nullptr);
    EXPECT_EQ(paint()->elements.size(), 6u);

    // A level number the game does not have opens no picture and is logged.
    open(99, 2);
    ASSERT_NE(paint(), nullptr);
    EXPECT_TRUE(paint()->elements.empty());
    EXPECT_NE(game.host->log()->get_log_text().find("level99.json"), std::string::npos);
    ASSERT_TRUE(game.tap("ButtonExit"));
    EXPECT_EQ(game.host->screens()->current_file(), "select_level");
}

}  // namespace
