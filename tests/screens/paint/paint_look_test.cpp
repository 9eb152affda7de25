// The paint menus and the paint screen as a person looks at them: with TW_CAPTURE_DIR set, captures of
// the difficulty cards, the level strip (bare and with a finished painting), the paint screen of each
// shipped level, half painted, and its result and resume panels, in several scripts and sizes.
#include <gtest/gtest.h>

#include "core/paint/paint_level.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "screens/look_support.h"
#include "screens/paint/paint_screen.h"
#include "screens/screen_fixture.h"
#include "services/game_data.h"
#include "services/loc/languages.h"
#include "services/prefs/prefs.h"

namespace {

using twtest::GameHarness;

tw::PaintScreen* paint(GameHarness& game) { return dynamic_cast<tw::PaintScreen*>(game.screen()); }

// Drags a finger over every sample of an element with the medium brush, in rows.
void paint_over(GameHarness& game, const tw::PaintElement& e) {
    tw::PaintScreen* p = paint(game);
    if (!p || e.samples.empty()) return;
    game.rt->press(p->level_root->to_global(e.samples.front()));
    for (rt::Vec2 s : e.samples) game.rt->move(p->level_root->to_global(s));
    game.rt->release(p->level_root->to_global(e.samples.back()));
}

// Every caption of the paint menus and the paint screen fits its button in every language, and the
// texts that are no buttons' (the panel's title and counts, the difficulty under the title band) fit the
// room the layout gives them.
TEST(PaintLook, EveryCaptionFitsInEveryLanguage) {
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        const std::string code(tw::LANGS[(size_t)lang].code);
        GameHarness game(1024, 768, std::to_string(lang));
        game.host->data()->difficulty_coeff = 5;
        // A painting stored for level 1, so the paint screen opens with the resume panel's texts.
        game.host->prefs()->set_string("PaintDataColors1", "1,2,3,4,5,6");
        for (const char* screen : {"SelectDifficulty", "SelectLevel", "Level1"}) {
            game.go(screen, 0.1f);
            ASSERT_NE(game.screen(), nullptr);
            twtest::for_each_captioned_button(game.screen()->world, [&](tw::TkNode* n, tw::BmLabel* l) {
                rt::Vec2 size = l->measure();
                EXPECT_LE(size.x, n->sprite_box.w + 0.5f) << code << " " << screen << " " << n->name() << ": " << l->text();
                EXPECT_LE(size.y, n->sprite_box.h + 0.5f) << code << " " << screen << " " << n->name() << ": " << l->text();
            });
        }
        struct Room { const char* under; const char* name; float width; };
        const Room rooms[] = {{"InfoPaper", "Title", 780.0f}, {"InfoPaper", "LabelGood", 250.0f},
                              {"InfoPaper", "LabelBad", 250.0f}, {"InfoPaper", "LabelAll", 250.0f},
                              {"PanelUp", "LabelAll", 180.0f}};
        ASSERT_EQ(paint(game)->panel_mode(), tw::PaintScreen::PanelMode::RESUME) << code;
        for (const Room& r : rooms) {
            tw::TkNode* n = tw::find_tk_node(game.node(r.under), r.name);
            ASSERT_NE(n, nullptr) << r.name;
            EXPECT_LE(n->label->measure().x, r.width) << code << " " << r.under << "/" << r.name << ": " << n->label->text();
        }
        game.go("SelectLevel", 0.1f);
        EXPECT_LE(game.node("TextMeshDiff")->label->measure().x, 900.0f) << code;
    }
}

TEST(PaintLook, CapturesOfTheMenusAndThePaintScreen) {
    if (!std::getenv("TW_CAPTURE_DIR")) GTEST_SKIP() << "set TW_CAPTURE_DIR to write the captures";
    twtest::for_each_capture_setting([](GameHarness& game, const std::string& tag, int) {
        game.go("SelectDifficulty");
        game.capture("difficulty_" + tag);
        game.tap("Button2_To10", 1.5f);
        game.capture("levels_" + tag);
        // Dragged to the far end and back.
        rt::Vec2 mid = game.screen()->view_size() * 0.5f;
        game.rt->press(mid);
        for (int k = 1; k <= 40; ++k) game.rt->move(mid + rt::Vec2{-60.0f * (float)k, 0});
        game.rt->release(mid + rt::Vec2{-2400, 0});
        game.step_seconds(2.0f);
        game.capture("levels_end_" + tag);
        game.rt->press(mid);
        for (int k = 1; k <= 40; ++k) game.rt->move(mid + rt::Vec2{60.0f * (float)k, 0});
        game.rt->release(mid + rt::Vec2{2400, 0});
        game.step_seconds(2.0f);
        game.tap("Level01", 1.5f);
        game.capture("paint_" + tag);
        tw::PaintScreen* p = paint(game);
        ASSERT_NE(p, nullptr);
        ASSERT_FALSE(p->elements.empty());
        // A scribble with each brush in another pot's colour, looked at, then rubbed out.
        const char* brushes[] = {"ButtonBrushX1", "ButtonBrushX2", "ButtonBrushX4"};
        for (int b = 0; b < 3; ++b) {
            game.tap(brushes[b], 0.2f);
            game.tap("ButtonColor" + std::to_string(2 * b + 1), 0.2f);
            // Across the open sky above the house, which belongs to no element.
            rt::Vec2 from = p->level_root->to_global({130.0f, -250.0f + 45.0f * (float)b});
            game.rt->press(from);
            for (int k = 1; k <= 10; ++k)
                game.rt->move(from + rt::Vec2{22.0f * (float)k, -18.0f * (float)(k % 2)});
            game.rt->release(from + rt::Vec2{220.0f, 0.0f});
        }
        game.step_seconds(0.3f);
        game.capture("paint_brushes_" + tag);
        game.tap("ButtonRubber", 0.3f);
        // Two right fills and one wrong one, then the rest; the pots are tapped like a child does.
        for (size_t i = 0; i < p->elements.size(); ++i) {
            tw::PaintElement& e = p->elements[i];
            game.tap("ButtonColor" + std::to_string(i == 2 ? e.color_index % 7 + 1 : e.color_index), 0.2f);
            paint_over(game, e);
            game.step_seconds(0.3f);
            if (i == 2) game.capture("paint_half_" + tag);
            if (i == 2) {
                game.tap("ButtonColor" + std::to_string(e.color_index), 0.2f);
                paint_over(game, e);
                game.step_seconds(0.3f);
            }
        }
        game.step_seconds(2.5f);
        game.capture("result_" + tag);
        tw::TkNode* ok = tw::find_tk_node(game.node("PanelResult"), "ButtonExit");
        ASSERT_NE(ok, nullptr);
        game.rt->click(ok->button->to_global(ok->button->hit_rect.center()));
        game.step_seconds(1.5f);
        game.capture("levels_done_" + tag);
        game.tap("Level01", 1.5f);
        game.capture("resume_" + tag);
        for (int level : {2, 3}) {
            game.go("Level" + std::to_string(level));
            game.capture("paint_level" + std::to_string(level) + "_" + tag);
        }
    });
}

}  // namespace
