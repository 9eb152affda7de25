// The paint screen's parts counter ("Parts: 12") stays inside the view on a 4:3 screen, the narrowest the
// game meets, in every language: on the level with the most parts and with a two-digit count.
#include <gtest/gtest.h>

#include <string>

#include "core/paint/brush_strokes.h"

#include "core/paint/paint_level.h"
#include "screens/label_bounds.h"
#include "screens/paint/paint_screen.h"
#include "screens/screen_fixture.h"
#include "services/loc/languages.h"
#include "services/loc/loc.h"

namespace {

using twtest::GameHarness;

TEST(PaintCounter, StaysInsideTheViewAtFourByThreeInEveryLanguage) {
    int most_level = 0;
    size_t most_parts = 0;
    {
        GameHarness files;  // level files are read through the resource tree it sets up
        for (int level = 1; level <= 20; ++level) {
            auto file = tw::PaintLevel::load(level);
            if (file && file->elements.size() > most_parts) most_level = level, most_parts = file->elements.size();
        }
    }
    ASSERT_GE(most_parts, 12u);  // the twelve-part pictures are the longest counts shipped
    for (size_t lang = 0; lang < tw::LANGS.size(); ++lang) {
        const std::string code(tw::LANGS[lang].code);
        GameHarness game(1024, 768, std::to_string(lang));
        game.go("Level" + std::to_string(most_level));
        auto* paint = dynamic_cast<tw::PaintScreen*>(game.screen());
        ASSERT_NE(paint, nullptr) << code;
        tw::TkNode* counter = tw::find_tk_node(game.node("PanelUp"), "LabelAll");
        ASSERT_NE(counter, nullptr) << code;
        tw::BmLabel* label = counter->find_label();
        ASSERT_NE(label, nullptr) << code;
        EXPECT_EQ(label->text(), tw::text_or_key("labelLabelAll") + std::to_string(most_parts)) << code;
        tw::TkNode* easel = game.node("Easel");
        ASSERT_NE(easel, nullptr) << code;
        const float easel_right = twtest::view_box(*easel, easel->sprite_box).right();
        game.capture("paint_counter_" + code);  // with TW_CAPTURE_DIR set, to look at
        rt::Rect drawn = twtest::drawn_text_box(*label);
        EXPECT_TRUE(twtest::lies_within(drawn, twtest::view_rect(), 0.0f))
            << code << " \"" << label->text() << "\" spans x " << drawn.left() << ".." << drawn.right()
            << " of a view 0.." << twtest::view_rect().right();
        EXPECT_GE(drawn.left(), easel_right) << code << " \"" << label->text() << "\" runs onto the picture";
        // Readable still: a word that has to shrink keeps most of the designed size.
        EXPECT_GE(label->text_scale(), 0.7f * label->authored_scale) << code << " \"" << label->text() << "\"";
    }
}

// A count the screen never shows yet (two digits, the longest word) still ends inside the view and clear
// of the picture: the counter grows to the left and shrinks into its strip.
TEST(PaintCounter, AnyCountStaysInsideItsStrip) {
    GameHarness game(1024, 768, "20");  // ka, the widest word
    game.go("Level1");
    auto* paint = dynamic_cast<tw::PaintScreen*>(game.screen());
    ASSERT_NE(paint, nullptr);
    tw::TkNode* counter = tw::find_tk_node(game.node("PanelUp"), "LabelAll");
    tw::TkNode* easel = game.node("Easel");
    ASSERT_TRUE(counter && counter->find_label() && easel);
    const float easel_right = twtest::view_box(*easel, easel->sprite_box).right();
    ASSERT_GE(paint->elements.size(), 3u);
    const int counts[] = {5, 99, 12345};
    for (size_t i = 0; i < 3; ++i) {
        // The count as the screen shows it after a right fill, from a start one higher.
        const int count = counts[i];
        const tw::PaintElement& e = paint->elements[i];
        paint->count_all = count + 1;
        paint->_select_color(e.color_index);
        for (rt::Vec2 s : e.samples) paint->strokes->add(s, 1, tw::PaintScreen::_color_of(e.color_index));
        paint->_test_elements();
        ASSERT_EQ(counter->find_label()->text(), tw::text_or_key("labelLabelAll") + std::to_string(count));
        rt::Rect drawn = twtest::drawn_text_box(*counter->find_label());
        EXPECT_TRUE(twtest::lies_within(drawn, twtest::view_rect(), 0.0f)) << count;
        EXPECT_GE(drawn.left(), easel_right) << count;
    }
}

}  // namespace
