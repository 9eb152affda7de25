// The paint screens over a resource tree that differs from the baked one: pictures that arrive after
// start, as in the browser (the paint screen waits, the level strip draws its tiles again), and level
// files with an element that can never be painted or an element count that differs from the elements.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/paint/brush_strokes.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_save.h"
#include "paint_test_support.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/files.h"
#include "screens/paint/paint_screen.h"
#include "screens/res_mirror.h"

namespace {

using twtest::GameHarness;
using twtest::ResMirror;

tw::PaintScreen* paint(GameHarness& game) { return dynamic_cast<tw::PaintScreen*>(game.screen()); }

// Paints every open element of the screen in its own colour over all its samples.
void paint_all(GameHarness& game) {
    tw::PaintScreen* p = paint(game);
    for (tw::PaintElement& e : p->elements) {
        if (e.is_busy) continue;
        p->_select_color(e.color_index);
        game.rt->press(p->level_root->to_global(e.samples.front()));
        for (rt::Vec2 s : e.samples) game.rt->move(p->level_root->to_global(s));
        game.rt->release(p->level_root->to_global(e.samples.back()));
    }
}

// Opaque pixels of a texture's picture.
int opaque_pixels(const std::shared_ptr<rt::Texture>& tex) {
    if (!tex) return 0;
    const rt::Image& img = tex->image();
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.pixel(x, y)[3] > 0;
    return n;
}

TEST(PaintResTree, APaintScreenOpenedBeforeThePicturesWaitsForThem) {
    ResMirror res;
    std::vector<std::string> pictures = res.remove_all("assets/levels", ".png");
    ASSERT_FALSE(pictures.empty());
    GameHarness game(1024, 768, "", {}, res.root());
    game.host->data()->difficulty_coeff = 2;
    game.go("Level1");
    tw::PaintScreen* p = paint(game);
    ASSERT_NE(p, nullptr);
    // A quiet wait: no page whose elements all count as done, nothing to paint, nothing finishes.
    EXPECT_TRUE(p->is_waiting());
    EXPECT_TRUE(p->elements.empty());
    game.rt->press(p->world->to_global({0, -65}));
    game.rt->release(p->world->to_global({0, -65}));
    game.step_seconds(0.5f);
    EXPECT_FALSE(p->is_finished());
    EXPECT_FALSE(p->is_revealing());
    game.capture("paint_waiting_for_pictures");

    for (const std::string& rel : pictures) res.restore(rel);
    game.step_seconds(0.5f);
    EXPECT_FALSE(p->is_waiting());
    ASSERT_EQ(p->elements.size(), 6u);
    EXPECT_EQ(p->count_all, 6);
    for (const tw::PaintElement& e : p->elements) EXPECT_FALSE(e.samples.empty());
    paint_all(game);
    EXPECT_TRUE(p->is_finished());
    EXPECT_EQ(p->count_bad, 0);
}

TEST(PaintResTree, LevelTilesAreDrawnAgainWhenThePicturesArrive) {
    ResMirror res;
    std::vector<std::string> pictures = res.remove_all("assets/levels", ".png");
    GameHarness game(1024, 768, "", {}, res.root());
    game.go("SelectLevel", 1.5f);
    tw::TkNode* tile = game.node("Level01");
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->spr, nullptr);
    std::shared_ptr<rt::Texture> own = tile->spr->texture;  // the tile's own picture stays meanwhile
    tw::TkNode* tile3 = game.node("Level03");
    ASSERT_NE(tile3, nullptr);
    std::shared_ptr<rt::Texture> own3 = tile3->spr->texture;
    EXPECT_EQ(own, tile->spr->texture);

    for (const std::string& rel : pictures) res.restore(rel);
    game.step_seconds(1.5f);
    // Every tile now shows its level's outline, drawn from the pictures.
    EXPECT_NE(tile->spr->texture, own);
    EXPECT_NE(tile3->spr->texture, own3);
    EXPECT_GT(opaque_pixels(tile->spr->texture), 1000);
    EXPECT_GT(opaque_pixels(tile3->spr->texture), 1000);
    EXPECT_EQ(tile->spr->texture->image().width, 200);
}

// Level 1's file as baked, changed by `edit`.
std::string level1_with(const std::function<void(nlohmann::json&)>& edit) {
    auto text = rt::files::read_file(twtest::res_dir() + "/levels/level01.json");
    nlohmann::json j = nlohmann::json::parse(*text);
    edit(j);
    return j.dump();
}

TEST(PaintResTree, ElementsThatCanNeverBePaintedCountAsDone) {
    // A picture that is missing, and one with no opaque pixel at all.
    ResMirror res;
    rt::Image clear(900, 675, rt::Color(1, 1, 1, 0));
    res.write("assets/levels/clear_test.png", rt::encode_png(clear));
    res.write("levels/level01.json", level1_with([](nlohmann::json& j) {
                  j["elements"][1]["image"] = "levels/not_there.png";
                  j["elements"][3]["image"] = "levels/clear_test.png";
              }));
    GameHarness game(1024, 768, "", {}, res.root());
    game.host->data()->difficulty_coeff = 2;
    game.go("Level1");
    tw::PaintScreen* p = paint(game);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->is_waiting());  // one missing picture is a broken file, not a late one
    ASSERT_EQ(p->elements.size(), 6u);
    EXPECT_EQ(p->count_all, 4);
    EXPECT_TRUE(p->elements[1].is_busy);
    EXPECT_TRUE(p->elements[3].is_busy);
    paint_all(game);
    EXPECT_TRUE(p->is_finished());

    // Painted again from the resume panel: the same two stay done, the other four open again.
    game.go("Level1");
    p = paint(game);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->panel_mode(), tw::PaintScreen::PanelMode::RESUME);
    p->ButtonNextLevel();
    EXPECT_EQ(p->count_all, 4);
    for (size_t i = 0; i < p->elements.size(); ++i) {
        bool never = i == 1 || i == 3;
        EXPECT_EQ(p->elements[i].is_busy, never) << i;
        EXPECT_EQ(p->elements[i].status, never ? tw::PaintElement::Status::GOOD : tw::PaintElement::Status::NONE) << i;
    }
}

TEST(PaintResTree, TheScreenCountsTheElementsThereAreNotTheFilesCount) {
    for (int claimed : {9, 2}) {
        SCOPED_TRACE(claimed);
        ResMirror res;
        res.write("levels/level01.json", level1_with([claimed](nlohmann::json& j) { j["element_count"] = claimed; }));
        GameHarness game(1024, 768, "", {}, res.root());
        game.host->data()->difficulty_coeff = 2;
        game.go("Level1");
        tw::PaintScreen* p = paint(game);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->count_all, 6);
        paint_all(game);
        EXPECT_TRUE(p->is_finished());
        EXPECT_EQ(game.host->prefs()->get_int(game.host->data()->paint_key("ALL", 1), -9), 6);
        EXPECT_EQ(tw::PaintSave::load_colors(1).size(), 6u);
    }
}

}  // namespace
