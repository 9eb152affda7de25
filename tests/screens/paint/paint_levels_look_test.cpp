// Every shipped paint picture on the real paint screen at the second difficulty: each level opens with
// one element per region of its level file, and a child who paints every region in its pot's colour
// gets every region accepted. With TW_CAPTURE_DIR set it also writes each level as it opens (labels in
// place) and once painted, to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/paint/paint_level.h"
#include "core/paint/paint_save.h"
#include "screens/paint/paint_screen.h"
#include "screens/screen_fixture.h"

namespace {

using twtest::GameHarness;

tw::PaintScreen* paint(GameHarness& game) { return dynamic_cast<tw::PaintScreen*>(game.screen()); }

// Drags a finger over every sample of an element, in the order the samples were taken (rows).
void paint_over(GameHarness& game, const tw::PaintElement& e) {
    tw::PaintScreen* p = paint(game);
    game.rt->press(p->level_root->to_global(e.samples.front()));
    for (rt::Vec2 s : e.samples) game.rt->move(p->level_root->to_global(s));
    game.rt->release(p->level_root->to_global(e.samples.back()));
    game.step_seconds(0.3f);
}

TEST(PaintLevelsLook, EveryLevelOpensWithItsRegionsAndCanBePaintedToTheEnd) {
    GameHarness game(1024, 768);
    game.go("SelectDifficulty");
    ASSERT_TRUE(game.tap("Button2_To10", 1.5f));
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        char name[32];
        std::snprintf(name, sizeof name, "level%02d", level);
        auto file = tw::PaintLevel::load(level);
        ASSERT_TRUE(file);
        game.go("Level" + std::to_string(level));
        tw::PaintScreen* p = paint(game);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->level(), level);
        ASSERT_EQ(p->elements.size(), file->elements.size());
        game.capture(std::string(name) + "_start");
        // Brush strokes spill over onto neighbours and may get one judged in a wrong colour; a second
        // round in the right colours mends those, as a child would.
        for (int round = 0; round < 2; ++round)
            for (tw::PaintElement& e : p->elements) {
                if (e.is_busy) continue;
                ASSERT_FALSE(e.samples.empty()) << "element " << e.index;
                p->_select_color(e.color_index);
                paint_over(game, e);
            }
        for (const tw::PaintElement& e : p->elements)
            EXPECT_TRUE(e.is_busy) << "element " << e.index << " not accepted";
        game.capture(std::string(name) + "_painted");
        game.step_seconds(2.5f);  // the result panel
    }
}

// Paints an element as a careful child colours a shape in: one stroke along each run of neighbouring
// samples (a row inside the shape), each begun on the element itself, until the element is filled.
void paint_carefully(GameHarness& game, tw::PaintElement& e) {
    tw::PaintScreen* p = paint(game);
    std::vector<rt::Vec2> run;
    for (size_t k = 0; k < e.samples.size() && !e.is_busy; ++k) {
        run.push_back(e.samples[k]);
        bool last = k + 1 == e.samples.size() || e.samples[k + 1].distance_to(e.samples[k]) > 16.0f;
        if (!last) continue;
        game.rt->press(p->level_root->to_global(run.front()));
        for (rt::Vec2 s : run) game.rt->move(p->level_root->to_global(s));
        game.rt->release(p->level_root->to_global(run.back()));
        run.clear();
    }
}

TEST(PaintLevelsLook, EveryLevelPaintedCarefullyWithEachBrushHasNoMistake) {
    GameHarness game(1024, 768);
    game.host->data()->difficulty_coeff = 2;
    for (int brush = 0; brush < 3; ++brush)
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE("brush " + std::to_string(brush) + ", level " + std::to_string(level));
            if (!tw::PaintLevel::load(level)) continue;
            tw::PaintSave::clear(level);  // the painting of the brush before: a fresh picture
            game.go("Level" + std::to_string(level), 0.3f);
            tw::PaintScreen* p = paint(game);
            ASSERT_NE(p, nullptr);
            ASSERT_FALSE(p->is_finished());
            p->_select_brush(brush);
            for (tw::PaintElement& e : p->elements) {
                if (e.is_busy) continue;
                p->_select_color(e.color_index);
                paint_carefully(game, e);
                EXPECT_TRUE(e.is_busy) << "element " << e.index << " painted whole but not filled";
                ASSERT_EQ(p->count_bad, 0) << "element " << e.index << " was blamed";
            }
            EXPECT_TRUE(p->is_finished());
            EXPECT_EQ(game.host->prefs()->get_int(game.host->data()->paint_key("BAD", level), -1), 0);
        }
}

}  // namespace
