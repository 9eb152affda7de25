// The paint menus as a child uses them: the difficulty cards and what each one chooses, the level strip
// with its stored position, thumbnails and results, tap versus drag, flicks and the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/paint/paint_save.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "screens/paint/paint_screen.h"
#include "screens/paint/select_level.h"
#include "screens/screen_fixture.h"
#include "services/game_data.h"
#include "services/prefs/prefs.h"

namespace {

using twtest::GameHarness;

std::string text_of(tw::TkNode* n) {
    tw::BmLabel* l = n ? n->find_label() : nullptr;
    return l ? l->text() : "<none>";
}

TEST(PaintMenus, StartLeadsToTheDifficultyCards) {
    GameHarness game;
    game.go("StartScene");
    ASSERT_TRUE(game.tap("ButtonStart", 1.0f));
    EXPECT_EQ(game.host->screens()->current_file(), "select_difficulty");
    ASSERT_TRUE(game.tap("ButtonExit", 1.0f));
    EXPECT_EQ(game.host->screens()->current_file(), "start_scene");
}

TEST(PaintMenus, EachCardChoosesItsDifficulty) {
    struct Card { const char* node; const char* key; int coefficient; const char* title_key; };
    // The middle rows cross over: the third card chooses 4, the fourth 3; the level screen's title names
    // the card that chose.
    const Card cards[] = {
        {"Button1_Numbers", "labelButtonDiff1", 1, "labelButtonDiff1"},
        {"Button2_To10", "labelButtonDiff2", 2, "labelButtonDiff2"},
        {"Button3_Sub_To10", "labelButtonDiff3", 4, "labelButtonDiff3"},
        {"Button4_From10", "labelButtonDiff4", 3, "labelButtonDiff4"},
        {"Button5_Sub_From10", "labelButtonDiff5", 5, "labelButtonDiff5"},
        {"Button6_Mul", "labelButtonDiff6", 6, "labelButtonDiff6"},
        {"Button7_Div", "labelButtonDiff7", 7, "labelButtonDiff7"},
    };
    GameHarness game;
    for (const Card& c : cards) {
        game.go("SelectDifficulty");
        EXPECT_TRUE(game.node("Menu1")->is_visible_in_tree());
        EXPECT_FALSE(game.node("Menu2")->is_visible_in_tree());
        EXPECT_EQ(text_of(game.node(c.node)), game.host->loc()->t(c.key)) << c.node;
        ASSERT_TRUE(game.tap(c.node, 1.0f)) << c.node;
        EXPECT_EQ(game.host->data()->difficulty_coeff, c.coefficient) << c.node;
        EXPECT_EQ(game.host->screens()->current_file(), "select_level") << c.node;
        EXPECT_EQ(text_of(game.node("TextMeshDiff")), game.host->loc()->t_flat(c.title_key)) << c.node;
    }
}

TEST(PaintMenus, TheStripEntersWithinItsBounds) {
    struct Case { double stored; float x; };
    const Case cases[] = {{-3000.0, -2150.4f}, {50.0, 0.0f}, {-700.0, -700.0f},
                          {std::numeric_limits<double>::quiet_NaN(), 0.0f},
                          {-std::numeric_limits<double>::infinity(), 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(tw::SelectLevel::clamp_scroll(c.stored), c.x) << c.stored;

    GameHarness game;
    game.host->prefs()->set_float("posSaveX", -3000.0);
    game.go("SelectLevel");
    EXPECT_FLOAT_EQ(game.node("Levels")->position.x, -2150.4f);
}

TEST(PaintMenus, TilesShowResultsOfTheCurrentDifficulty) {
    GameHarness game;
    tw::Prefs* prefs = game.host->prefs();
    struct Stored { int level; int64_t good, bad, all; };
    // Level 7's file was damaged: a count no picture can have reads as no result.
    for (const Stored& s : {Stored{1, 6, 0, 6}, Stored{4, 6, 2, 6}, Stored{7, 6, 0, 5000000000LL}}) {
        game.host->data()->difficulty_coeff = 2;
        prefs->set_int(game.host->data()->paint_key("GOOD", s.level), s.good);
        prefs->set_int(game.host->data()->paint_key("BAD", s.level), s.bad);
        prefs->set_int(game.host->data()->paint_key("ALL", s.level), s.all);
        prefs->set_string(game.host->data()->paint_key("DATE_TIME", s.level), "07.03.2026");
    }
    game.host->data()->difficulty_coeff = 2;
    game.go("SelectLevel");
    struct Tile { const char* name; const char* result; rt::Color color; const char* date; };
    const rt::Color gold{212.0f / 255.0f, 184.0f / 255.0f, 15.0f / 255.0f, 1.0f};
    const Tile tiles[] = {{"Level01", "6/6", gold, "07.03.2026"},
                          {"Level04", "4/6", rt::Color{1.0f, 0.0f, 0.0f, 1.0f}, "07.03.2026"},
                          {"Level02", "", gold, ""},
                          {"Level07", "", gold, ""}};
    for (const Tile& t : tiles) {
        tw::TkNode* tile = game.node(t.name);
        ASSERT_NE(tile, nullptr);
        tw::TkNode* result = tw::find_tk_node(tile, "TextMesh");
        tw::TkNode* date = tw::find_tk_node(tile, "TextDate");
        EXPECT_EQ(result->label->text(), t.result) << t.name;
        EXPECT_EQ(result->label->color(), t.color) << t.name;
        EXPECT_EQ(date->label->text(), t.date) << t.name;
        EXPECT_EQ(result->position, rt::Vec2(-96.0f, 109.44f));
        EXPECT_EQ(date->position, rt::Vec2(61.44f, 109.44f));
        EXPECT_FLOAT_EQ(result->label->text_scale(), 4.0f);
    }
    // Another difficulty shows no result.
    game.host->data()->difficulty_coeff = 3;
    game.go("SelectLevel");
    EXPECT_EQ(tw::find_tk_node(game.node("Level01"), "TextMesh")->label->text(), "");
}

TEST(PaintMenus, AFinishedPaintingShowsOnItsTile) {
    GameHarness game;
    game.host->data()->difficulty_coeff = 2;
    game.go("SelectLevel", 0.5f);
    tw::TkNode* bare = game.node("Level01");
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->has_meta("paint_thumb"));
    // A level not painted yet shows its bare outline (clear between the strokes), not the blank sheet.
    const rt::Image& outline = bare->spr->texture->image();
    ASSERT_EQ(outline.width, 200);
    EXPECT_EQ(outline.pixel(100, 75)[3], 0);

    // Level 1 finished in red everywhere, stored the way the paint screen stores it.
    std::vector<int> reds(6, 1);
    tw::PaintSave::store_colors(1, reds);
    tw::PaintSave::write_thumb(1, reds);
    game.go("SelectLevel");
    tw::TkNode* tile = game.node("Level01");
    ASSERT_TRUE(tile->has_meta("paint_thumb"));
    ASSERT_NE(tile->spr->texture, nullptr);
    const rt::Image& img = tile->spr->texture->image();
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 150);
    // Some of the picture is red paint: red high, green and blue low, opaque.
    int red = 0;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const uint8_t* p = img.pixel(x, y);
            if (p[3] == 255 && p[0] > 200 && p[1] < 80 && p[2] < 80) ++red;
        }
    EXPECT_GT(red, 100);
    // The level screen entered at another difficulty still shows the picture.
    game.host->data()->difficulty_coeff = 5;
    game.go("SelectLevel");
    EXPECT_TRUE(game.node("Level01")->has_meta("paint_thumb"));
}

TEST(PaintMenus, APaintingOfAnOlderPictureLeavesTheTileBare) {
    // Level 1 has six parts; a painting stored when it had one part fewer or more, with the thumbnail
    // of that older picture, is not shown: the paint screen would start the level afresh.
    for (size_t parts : {5u, 7u}) {
        GameHarness game;
        game.host->data()->difficulty_coeff = 2;
        std::vector<int> reds(parts, 1);
        tw::PaintSave::store_colors(1, reds);
        tw::PaintSave::write_thumb(1, std::vector<int>(6, 1));
        game.go("SelectLevel", 0.5f);
        tw::TkNode* tile = game.node("Level01");
        ASSERT_NE(tile, nullptr);
        EXPECT_FALSE(tile->has_meta("paint_thumb")) << parts << " parts";
        ASSERT_NE(tile->spr->texture, nullptr);
        EXPECT_EQ(tile->spr->texture->image().pixel(100, 75)[3], 0) << parts << " parts: not the outline";
    }
}

TEST(PaintMenus, ATapOpensALevelAndADragScrolls) {
    GameHarness game;
    game.go("SelectLevel");
    tw::TkNode* strip = game.node("Levels");
    rt::Vec2 tile = game.button_centre("Level03");

    // Press and move 20 px: the strip follows, the tile opens nothing.
    game.rt->press(tile);
    game.rt->move(tile + rt::Vec2{-10, 0});
    game.rt->move(tile + rt::Vec2{-20, 0});
    game.rt->release(tile + rt::Vec2{-20, 0});
    game.step_seconds(0.5f);
    EXPECT_EQ(game.host->screens()->current_file(), "select_level");
    EXPECT_LT(strip->position.x, -15.0f);

    // Press and release within 12 px: the level opens.
    tile = game.button_centre("Level03");
    game.rt->press(tile);
    game.rt->move(tile + rt::Vec2{-8, 0});
    game.rt->release(tile + rt::Vec2{-8, 0});
    game.step_seconds(0.5f);
    EXPECT_EQ(game.host->screens()->current_file(), "paint");
    EXPECT_EQ(game.host->data()->current_level, 3);
    // The strip's place was stored on the way.
    EXPECT_LT(game.host->prefs()->get_float("posSaveX", 0.0), -15.0);
}

TEST(PaintMenus, FlicksCoastAndTheWheelMovesTowardTheFirstLevels) {
    GameHarness game;
    game.host->prefs()->set_float("posSaveX", -1000.0);
    game.go("SelectLevel", 0.2f);
    tw::TkNode* strip = game.node("Levels");
    // A quick flick to the left keeps moving after the finger lifts.
    rt::Vec2 from = game.screen()->view_size() * 0.5f + rt::Vec2{0, 300};
    game.rt->press(from);
    for (int i = 1; i <= 4; ++i) game.rt->move(from + rt::Vec2{-60.0f * (float)i, 0});
    game.rt->release(from + rt::Vec2{-240, 0});
    float released = strip->position.x;
    game.step_seconds(0.4f);
    EXPECT_LT(strip->position.x, released - 80.0f);
    game.step_seconds(2.0f);
    EXPECT_GE(strip->position.x, -2150.4f - 0.01f);

    // A wheel step up moves toward larger x.
    float before = strip->position.x;
    rt::InputEvent wheel;
    wheel.type = rt::InputType::Wheel;
    wheel.position = from;
    wheel.delta = {0, 1};
    game.rt->app().inject(wheel);
    game.step_seconds(0.3f);
    EXPECT_GT(strip->position.x, before);
    // Escape stores the place and goes back.
    game.step_seconds(2.0f);
    double settled = strip->position.x;
    game.rt->key(rt::KeyCode::Escape);
    game.step_seconds(0.3f);
    EXPECT_EQ(game.host->screens()->current_file(), "select_difficulty");
    EXPECT_NEAR(game.host->prefs()->get_float("posSaveX", 0.0), settled, 0.01);
}

}  // namespace
