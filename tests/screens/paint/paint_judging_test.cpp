// How the paint screen judges and shows a child's strokes on the shipped level 1: paint that spills
// over an outline is never a mistake while a wrong colour still is, a wrong fill fades back so it never
// looks done, paint stays on the picture's paper, and a long free painting never runs out of brush.
#include <gtest/gtest.h>

#include "core/paint/brush_strokes.h"
#include "core/toolkit/bm_label.h"
#include "paint_test_support.h"
#include "runtime/draw/image.h"
#include "runtime/platform/system.h"
#include "screens/paint/paint_screen.h"
#include "services/game_data.h"

namespace {

using twtest::PaintScreenTest;
using Status = tw::PaintElement::Status;

std::vector<rt::Vec2> joined(std::vector<rt::Vec2> a, const std::vector<rt::Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PaintScreenTest, PaintSpilledOverAnOutlineIsNeverAMistake) {
    // Elements 0 and 1 of level 1 are given colours 2 and 5 (1 and 5 in the last case); a stroke is
    // painted through the samples named, in the colour selected.
    enum Path { A_THEN_B, B_THEN_A, ONE_OF_A_THEN_B, B_ONLY };
    struct Case {
        const char* what;
        Path path;
        int color_b, selected;
        Status a, b;
        int bad;
    };
    const Case cases[] = {
        {"begun on A in its colour, over B too", A_THEN_B, 5, 2, Status::GOOD, Status::NONE, 0},
        {"begun on B, but A is covered in its colour", B_THEN_A, 5, 2, Status::GOOD, Status::NONE, 0},
        {"begun on A, B covered in a colour of neither", ONE_OF_A_THEN_B, 5, 6, Status::NONE, Status::NONE, 0},
        {"begun on B in a wrong colour", B_ONLY, 5, 2, Status::NONE, Status::BAD, 1},
        {"two of one colour in one stroke", A_THEN_B, 2, 2, Status::GOOD, Status::GOOD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.host->prefs()->erase(game.host->data()->paint_key("OPEN", 1));  // the case before kept its fills
        open(1, 2);
        tw::PaintScreen* p = paint();
        ASSERT_NE(p, nullptr);
        p->elements[0].color_index = 2;
        p->elements[1].color_index = c.color_b;
        p->_select_color(c.selected);
        std::vector<rt::Vec2> a = samples_of(0), b = samples_of(1);
        switch (c.path) {
        case A_THEN_B: stroke(joined(a, b)); break;
        case B_THEN_A: stroke(joined(b, a)); break;
        case ONE_OF_A_THEN_B: stroke(joined({a[a.size() / 2]}, b)); break;
        case B_ONLY: stroke(b); break;
        }
        EXPECT_EQ(p->elements[0].status, c.a);
        EXPECT_EQ(p->elements[1].status, c.b);
        EXPECT_EQ(p->count_bad, c.bad);
        // Another element the stroke spilled onto may be filled (in its own colour), never blamed.
        for (size_t i = 2; i < p->elements.size(); ++i) EXPECT_NE(p->elements[i].status, Status::BAD) << i;
        // Without a verdict the strokes stay for the next one; with one they are wiped.
        bool verdict = c.a != Status::NONE || c.b != Status::NONE;
        EXPECT_EQ(p->strokes->is_empty(), verdict);
        game.go("SelectLevel", 0.2f);
    }
}

TEST_F(PaintScreenTest, AWrongFillFadesBackToTheOpenLookAndItsNumberStays) {
    rt::sys::rng().seed(3);
    open(1, 2);
    tw::PaintScreen* p = paint();
    tw::PaintElement& e = p->elements[1];
    const std::string example = e.example;
    const int wrong = other_color(e);
    const rt::Color unfilled{1.0f, 1.0f, 1.0f, 0.7f};
    auto* label = dynamic_cast<tw::BmLabel*>(e.label.get());
    const rt::Vec2 label_home = label->position;
    int mark = sound_mark();
    p->_select_color(wrong);
    paint_element(1);
    ASSERT_EQ(e.status, Status::BAD);
    EXPECT_TRUE(has_sound(sounds_since(mark), "paint_miss"));
    // The miss shows: the number shakes and the wrong colour flashes on the element.
    EXPECT_NE(label->position.x, label_home.x);
    game.step_seconds(0.3f);
    game.capture("paint_wrong_fill_flash");
    EXPECT_TRUE(same_color(e.sprite.get()->modulate, tw::GameData::PALETTE[(size_t)wrong - 1]));
    // Then the element looks open again, with its number, so no child takes it for done.
    game.step_seconds(1.0f);
    game.capture("paint_wrong_fill_after");
    EXPECT_TRUE(same_color(e.sprite.get()->modulate, unfilled));
    EXPECT_EQ(label->text(), example);
    EXPECT_EQ(label->position, label_home);
    EXPECT_FALSE(e.is_busy);

    // A right fill soon after a wrong one keeps its colour: the fade of the wrong one is called off.
    tw::PaintElement& f = p->elements[2];
    p->_select_color(other_color(f));
    paint_element(2);
    ASSERT_EQ(f.status, Status::BAD);
    p->_select_color(f.color_index);
    paint_element(2);
    ASSERT_EQ(f.status, Status::GOOD);
    game.step_seconds(1.5f);
    EXPECT_TRUE(same_color(f.sprite.get()->modulate, tw::GameData::PALETTE[(size_t)f.color_index - 1]));
}

TEST_F(PaintScreenTest, PaintStaysOnThePaperAndAStrokeGoesOnWhenItComesBack) {
    open(1, 2);
    tw::PaintScreen* p = paint();
    // The paper is the picture's 900 x 675 canvas at scale 0.8, centred on the level origin.
    EXPECT_EQ(p->paper(), rt::Rect(-360.0f, -270.0f, 720.0f, 540.0f));
    rt::Image before = game.rt->capture();
    p->_select_color(6);
    // From the paper out onto the meadow on the left, down, and back onto the paper.
    stroke({{-250, -150}, {-440, -150}, {-440, 100}, {-250, 100}});
    game.capture("paint_stroke_leaves_paper");
    rt::Image after = game.rt->capture();
    for (const auto& s : p->strokes->stamps())
        EXPECT_TRUE(p->paper().contains(s.point)) << s.point.x << "," << s.point.y;
    EXPECT_TRUE(p->strokes->covers({-250, 100}));  // painted again after coming back
    EXPECT_TRUE(p->strokes->covers({-300, -150}));
    // Off the paper the meadow looks as it did, right up to the sheet's edge; on it the paint shows.
    auto pixel_at = [&](const rt::Image& img, rt::Vec2 level_point) {
        rt::Vec2 v = at(level_point);
        return img.pixel((int)v.x, (int)v.y);
    };
    for (rt::Vec2 off : {rt::Vec2{-440, -150}, rt::Vec2{-440, 0}, rt::Vec2{-400, 100}, rt::Vec2{-364, -150}}) {
        const uint8_t* a = pixel_at(before, off);
        const uint8_t* b = pixel_at(after, off);
        EXPECT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) << off.x << "," << off.y;
    }
    const uint8_t* a = pixel_at(before, {-300, -150});
    const uint8_t* b = pixel_at(after, {-300, -150});
    EXPECT_FALSE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);
}

TEST_F(PaintScreenTest, FreePaintingAfterContinueNeverRunsOutOfBrush) {
    open(1, 2);
    finish_level();
    game.step_seconds(2.5f);
    ASSERT_TRUE(panel_shown());
    tap_in_panel("ButtonClose");
    tw::PaintScreen* p = paint();
    ASSERT_FALSE(p->is_finished());
    p->_select_brush(0);
    // Scribbles back and forth over the picture: far more stamps than the layer holds.
    for (int k = 0; k < 14; ++k) {
        std::vector<rt::Vec2> zigzag;
        for (int i = 0; i < 40; ++i) zigzag.push_back({-340.0f + (float)(i % 2) * 680.0f, -250.0f + (float)i * 12.0f});
        stroke(zigzag);
    }
    // The newest stroke is all there: the brush still paints, wherever the child goes.
    stroke({{0, 0}, {200, 0}});
    EXPECT_TRUE(p->strokes->covers({0, 0}));
    EXPECT_TRUE(p->strokes->covers({100, 0}));
    EXPECT_TRUE(p->strokes->covers({200, 0}));
    EXPECT_LE(p->strokes->stamp_count(), tw::BrushStrokes::MAX_STAMPS);
    // Free painting is never judged: the picture does not finish again.
    EXPECT_FALSE(p->is_revealing());
    EXPECT_FALSE(p->is_finished());
    EXPECT_FALSE(panel_shown());
}

TEST_F(PaintScreenTest, AStrokeAfterContinueIsNotJudgedAndFinishesNothing) {
    open(1, 2);
    finish_level();
    game.step_seconds(2.5f);
    tap_in_panel("ButtonClose");
    tw::PaintScreen* p = paint();
    p->_select_color(p->elements[0].color_index);
    stroke(samples_of(0));
    game.step_seconds(2.5f);
    EXPECT_FALSE(p->strokes->is_empty());  // the paint stays where the child put it
    EXPECT_FALSE(p->is_revealing());
    EXPECT_FALSE(p->is_finished());
    EXPECT_FALSE(panel_shown());
}

TEST_F(PaintScreenTest, ColoursOutsideThePotsPaintWhite) {
    struct Case { int color; rt::Color shown; };
    const Case cases[] = {{0, rt::Color::white()}, {8, rt::Color::white()}, {-1, rt::Color::white()},
                          {1, rt::Color::hex(0xFF2020)}, {7, rt::Color::hex(0xA13FD4)}};
    for (const Case& c : cases) EXPECT_TRUE(same_color(tw::PaintScreen::_color_of(c.color), c.shown)) << c.color;
    open(1, 2);
    tw::PaintScreen* p = paint();
    p->_select_color(0);
    stroke({{-100, 0}, {-60, 0}});
    ASSERT_FALSE(p->strokes->is_empty());
    for (const auto& s : p->strokes->stamps()) EXPECT_TRUE(same_color(s.color, rt::Color::white()));
}

TEST_F(PaintScreenTest, SoundsOfEntryPotsBrushesAndFills) {
    // Entry chooses a brush and a pot in silence.
    int mark = sound_mark();
    open(1, 2);
    tw::PaintScreen* p = paint();
    auto entry = sounds_since(mark);
    EXPECT_FALSE(has_sound(entry, "paint_pot"));
    EXPECT_FALSE(has_sound(entry, "paint_brush"));

    // Each pot and each brush sounds at its own pitch.
    const float pot_pitch[] = {0.89f, 1.0f, 1.12f, 1.34f, 1.5f, 1.68f, 1.78f};
    for (int c = 1; c <= 7; ++c) {
        mark = sound_mark();
        p->_select_color(c);
        auto played = sounds_since(mark);
        ASSERT_EQ(played.size(), 1u) << c;
        EXPECT_EQ(played[0].id, "paint_pot");
        EXPECT_NEAR(played[0].pitch, pot_pitch[c - 1], 1e-4) << c;
    }
    const float brush_pitch[] = {1.18f, 1.0f, 0.84f};
    for (int b = 0; b < 3; ++b) {
        mark = sound_mark();
        p->_select_brush(b);
        auto played = sounds_since(mark);
        ASSERT_EQ(played.size(), 1u) << b;
        EXPECT_EQ(played[0].id, "paint_brush");
        EXPECT_NEAR(played[0].pitch, brush_pitch[b], 1e-4) << b;
    }

    // A fill sounds, except the last one, which is the finishing sound's.
    for (size_t i = 0; i < p->elements.size(); ++i) {
        p->_select_color(p->elements[i].color_index);
        mark = sound_mark();
        paint_element(i);
        ASSERT_TRUE(p->elements[i].is_busy);
        auto played = sounds_since(mark);
        bool last = i + 1 == p->elements.size();
        EXPECT_EQ(has_sound(played, "paint_fill"), !last) << i;
        EXPECT_EQ(has_sound(played, "paint_done"), last) << i;
    }
}

}  // namespace
