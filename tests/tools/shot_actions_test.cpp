// The markers' actions as the run performs them at frame 4: answered math and fraction examples, a
// half-painted and a finished picture, a held button, the start panels, the resume panel and the
// level tile's preview colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/math_widgets/number_apple.h"
#include "core/paint/brush_strokes.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_save.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/files.h"
#include "screens/math/math_game.h"
#include "screens/paint/paint_screen.h"
#include "screens/start/start_scene.h"
#include "services/services.h"
#include "shot_fixture.h"
#include "tools/shot/shot_run.h"

namespace {

using twtest::ShotHarness;

// Opens one shot and steps past its action.
template <class Screen>
Screen* shot_after_action(ShotHarness& h, const std::string& token, int frame = 8) {
    h.start({token});
    if (!h.reach(frame)) return nullptr;
    return dynamic_cast<Screen*>(h.screen());
}

TEST(ShotActions, PlayedAnswersTheMathExampleRight) {
    ShotHarness h;
    auto* game = shot_after_action<tw::MathGame>(h, "math_game_played@40");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->operation(), "Add");
    EXPECT_EQ(game->current_number(), 5);
    EXPECT_TRUE(game->is_success());
    EXPECT_EQ(game->count_error(), 0);
}

TEST(ShotActions, PlayedAnswersFractionExamplesOnTheirSnapPoint) {
    for (const char* token : {"fraction_game_played@40", "fraction_parts_played@40", "fraction_equal_played@40"}) {
        SCOPED_TRACE(token);
        ShotHarness h;
        auto* game = shot_after_action<tw::MathGame>(h, token);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->is_fraction());
        EXPECT_TRUE(game->is_success());
        EXPECT_EQ(game->count_error(), 0);
        // The tile carrying the answer rests where the game lands dropped tiles.
        tw::NumberApple* on_gap = nullptr;
        for (tw::NumberApple* b : game->number_buttons())
            if (b->position.distance_to(game->snap_point()) < 1.0f) on_gap = b;
        ASSERT_NE(on_gap, nullptr);
        EXPECT_EQ(on_gap->value(), game->expected());
    }
}

TEST(ShotActions, PlayedPaintsTwoElementsAndLeavesAStrokeOpen) {
    ShotHarness h;
    auto* paint = shot_after_action<tw::PaintScreen>(h, "paint_played@40");
    ASSERT_NE(paint, nullptr);
    ASSERT_GE(paint->elements.size(), 3u);
    EXPECT_EQ(paint->elements[0].status, tw::PaintElement::Status::GOOD);
    EXPECT_EQ(paint->elements[1].status, tw::PaintElement::Status::GOOD);
    EXPECT_EQ(paint->elements[2].status, tw::PaintElement::Status::NONE);
    for (size_t i = 3; i < paint->elements.size(); ++i) EXPECT_EQ(paint->elements[i].status, tw::PaintElement::Status::NONE);
    EXPECT_EQ(paint->selected_color_index, paint->elements[2].color_index);
    // Left on the layer: the third element's stamps with brush 1 (the medium one), and one stroke with
    // it through (-90, 50) .. (110, -30).
    ASSERT_NE(paint->strokes, nullptr);
    EXPECT_EQ(paint->strokes->stroke_counter(), 1);
    EXPECT_TRUE(paint->strokes->covers({-90, 50}));
    EXPECT_TRUE(paint->strokes->covers({110, -30}));
    bool loose = false, stroked = false;
    for (const auto& s : paint->strokes->stamps()) {
        EXPECT_EQ(s.brush_index, 1);
        (s.stroke_id == 0 ? loose : stroked) = true;
    }
    EXPECT_TRUE(loose);
    EXPECT_TRUE(stroked);
    EXPECT_FALSE(paint->is_finished());
}

TEST(ShotActions, FinishedFillsEveryElementAndStoresNothing) {
    ShotHarness h;
    auto* paint = shot_after_action<tw::PaintScreen>(h, "paint_finished@40");
    ASSERT_NE(paint, nullptr);
    for (const auto& e : paint->elements) {
        if (!e.is_busy) {
            EXPECT_EQ(e.status, tw::PaintElement::Status::GOOD);
        }
    }
    EXPECT_TRUE(paint->is_finished());
    EXPECT_EQ(paint->count_bad, 0);
    EXPECT_EQ(tw::svc::prefs()->get_string("PaintDataColors1", ""), "");
    EXPECT_FALSE(rt::files::user_exists("paint_thumbs/l01.png"));
}

TEST(ShotActions, PressedHoldsTheFirstEnabledButtonWithoutReleasingIt) {
    ShotHarness h;
    auto* screen = shot_after_action<tw::TkScreen>(h, "select_difficulty_pressed@60", 40);
    ASSERT_NE(screen, nullptr);
    tw::TkButton* first = nullptr;
    for (const auto& ref : screen->buttons()) {
        auto* b = ref.as<tw::TkButton>();
        if (b && b->enabled && b->message != "ButtonEmpty") {
            first = b;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->host(), nullptr);
    // Held: grown to 1.1 times and still on the same screen (no release, so no message sent).
    EXPECT_NEAR(first->host()->scale.x / first->host()->rest_scale.x, 1.1f, 0.01f);
    EXPECT_EQ(h.game.host->screens()->current_file(), "select_difficulty");
    int grown = 0;
    for (const auto& ref : screen->buttons())
        if (auto* b = ref.as<tw::TkButton>(); b && b->host() && b->host()->scale.x > b->host()->rest_scale.x * 1.05f)
            ++grown;
    EXPECT_EQ(grown, 1);
}

TEST(ShotActions, StartPanelsOpenOnTheStartScreen) {
    {
        ShotHarness h;
        auto* start = shot_after_action<tw::StartScene>(h, "start_settings@40", 30);
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->settings_open());
        EXPECT_FALSE(start->languages_open());
    }
    {
        ShotHarness h;
        auto* start = shot_after_action<tw::StartScene>(h, "start_languages@40", 30);
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->languages_open());
    }
    {
        ShotHarness h;
        auto* start = shot_after_action<tw::StartScene>(h, "start_scene@40", 30);
        ASSERT_NE(start, nullptr);
        EXPECT_FALSE(start->settings_open());
        EXPECT_FALSE(start->languages_open());
    }
}

// A player's own painting of level 1 in the preferences.
void store_painting(tw::ServiceOptions&) {
    rt::files::write_user("tintwise.cfg", "[prefs]\nPaintDataColors1=\"7,7,7,7,7,7\"\n");
}

// Level 1's preview: for each element the colour 1, 3, 5, 2, 6, 4 at its place where its object may
// have it, else the first colour it may have.
std::vector<int> expected_preview() {
    const int wanted[] = {1, 3, 5, 2, 6, 4};
    auto file = tw::PaintLevel::load(1);
    std::vector<int> out;
    for (size_t i = 0; file && i < file->elements.size(); ++i) {
        auto allowed = tw::PaintObjectMap::allowed_colors(1, file->elements[i].index, file->elements[i].color_variant);
        bool may = std::find(allowed.begin(), allowed.end(), wanted[i]) != allowed.end();
        out.push_back(may ? wanted[i] : allowed.front());
    }
    return out;
}

TEST(ShotActions, ThePreviewPaintingIsOneTheGameCouldPaint) {
    ShotHarness h;
    std::vector<int> preview = expected_preview();
    ASSERT_EQ(preview.size(), 6u);
    EXPECT_EQ(tw::ShotRun::preview_level_colors(), preview);
    // The sun, house, roof and door keep red, yellow, cyan and orange; the grass may not be blue nor the
    // cloud green, so they take a colour of their own.
    EXPECT_EQ((std::vector<int>{preview[0], preview[1], preview[2], preview[3]}), (std::vector<int>{1, 3, 5, 2}));
    EXPECT_NE(preview[4], 6);
    EXPECT_NE(preview[5], 4);
}

TEST(ShotActions, ResumeOpensLevelOneWithAStoredPainting) {
    ShotHarness h;
    auto* paint = shot_after_action<tw::PaintScreen>(h, "paint_resume@40", 30);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->level(), 1);
    EXPECT_EQ(paint->panel_mode(), tw::PaintScreen::PanelMode::RESUME);
    EXPECT_EQ(tw::PaintSave::load_colors(1), expected_preview());
}

TEST(ShotActions, PaintWithoutResumeIgnoresTheStoredPainting) {
    ShotHarness h(1024, 768, store_painting);
    auto* paint = shot_after_action<tw::PaintScreen>(h, "paint@40", 30);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->panel_mode(), tw::PaintScreen::PanelMode::NONE);
    EXPECT_TRUE(tw::PaintSave::load_colors(1).empty());
}

// A player's painting of level 1 and the strip left far along, past level 1's tile.
void store_painting_and_strip(tw::ServiceOptions&) {
    rt::files::write_user("tintwise.cfg", "[prefs]\nPaintDataColors1=\"7,7,7,7,7,7\"\nposSaveX=-500.0\n");
}

TEST(ShotActions, LevelTileShowsThePreviewColoursWhateverIsStored) {
    ShotHarness h(1024, 768, store_painting_and_strip);
    auto* strip = shot_after_action<tw::TkScreen>(h, "select_level@40", 10);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(tw::PaintSave::load_colors(1), expected_preview());
    // Level 1's tile is on the screen, whatever strip position was stored.
    tw::TkNode* tile = strip->node("Level01");
    ASSERT_NE(tile, nullptr);
    rt::Vec2 at = tile->global_position();
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, 1024.0f);
}

}  // namespace
