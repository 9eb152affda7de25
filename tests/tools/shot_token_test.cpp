// Shot tokens: how arguments split into screen, marker, language and frame, which file name each gets,
// which tokens are refused, window sizes and the default list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/shot/shot_token.h"
#include "tools/shot/shot_variants.h"

namespace {

using tw::ShotMarker;

struct NamedToken {
    const char* token;
    const char* name;
    const char* base;
    ShotMarker marker;
    const char* language;
    int frame;
};

TEST(ShotToken, TokensGiveTheirFileNames) {
    const NamedToken cases[] = {
        {"math_game", "math_game", "math_game", ShotMarker::NONE, "", 110},
        {"math_game@30", "math_game@30", "math_game", ShotMarker::NONE, "", 30},
        {"start_scene:de", "start_scene_de", "start_scene", ShotMarker::NONE, "de", 110},
        {"start_scene:de@30", "start_scene_de@30", "start_scene", ShotMarker::NONE, "de", 30},
        {"paint:de@30", "paint_de@30", "paint", ShotMarker::NONE, "de", 30},
        {"math_game_played", "math_game_played", "math_game", ShotMarker::PLAYED, "", 110},
        {"fraction_game_played:ar", "fraction_game_played_ar", "fraction_game", ShotMarker::PLAYED, "ar", 110},
        {"paint_finished@200", "paint_finished@200", "paint", ShotMarker::FINISHED, "", 200},
        {"select_level_pressed:ja", "select_level_pressed_ja", "select_level", ShotMarker::PRESSED, "ja", 110},
        {"paint_resume:th@4", "paint_resume_th@4", "paint", ShotMarker::RESUME, "th", 4},
        // The marker at the very end chooses the action; all markers leave the screen name.
        {"paint_resume_pressed", "paint_resume_pressed", "paint", ShotMarker::PRESSED, "", 110},
        // An explicit 110 is the default frame and is not written.
        {"paint@110", "paint", "paint", ShotMarker::NONE, "", 110},
        // Languages are named by their canonical code, whatever form the token used.
        {"start_scene:KA", "start_scene_ka", "start_scene", ShotMarker::NONE, "ka", 110},
        {"start_scene:pt_BR", "start_scene_pt", "start_scene", ShotMarker::NONE, "pt", 110},
        {"start_scene:ru-RU@2", "start_scene_ru@2", "start_scene", ShotMarker::NONE, "ru", 2},
        {"start_scene:nb", "start_scene_no", "start_scene", ShotMarker::NONE, "no", 110},
        {"start_scene:in", "start_scene_id", "start_scene", ShotMarker::NONE, "id", 110},
        // Frames are clamped to 1 .. 10000.
        {"paint@0", "paint@1", "paint", ShotMarker::NONE, "", 1},
        {"paint@-5", "paint@1", "paint", ShotMarker::NONE, "", 1},
        {"paint@10001", "paint@10000", "paint", ShotMarker::NONE, "", 10000},
        {"paint@99999999999999999999999", "paint@10000", "paint", ShotMarker::NONE, "", 10000},
    };
    for (const NamedToken& c : cases) {
        SCOPED_TRACE(c.token);
        auto spec = tw::parse_shot_token(c.token);
        ASSERT_TRUE(spec.has_value());
        EXPECT_EQ(spec->name, c.name);
        EXPECT_EQ(spec->base, c.base);
        EXPECT_EQ(spec->marker, c.marker);
        EXPECT_EQ(spec->language, c.language);
        EXPECT_EQ(spec->frame, c.frame);
    }
}

TEST(ShotToken, LanguageIndexFollowsTheLanguageList) {
    const std::pair<const char*, int> cases[] = {{"en", 0}, {"ru", 1}, {"ja", 8}, {"ar", 12}, {"th", 14},
                                                 {"ka", 20}, {"no", 26}, {"nn", 26}};
    for (const auto& [code, index] : cases) {
        auto spec = tw::parse_shot_token(std::string("start_scene:") + code);
        ASSERT_TRUE(spec.has_value()) << code;
        EXPECT_EQ(spec->language_index, index) << code;
    }
    EXPECT_EQ(tw::parse_shot_token("start_scene")->language_index, -1);
}

TEST(ShotToken, UnsafeOrUnknownPartsAreRefusedWithAReason) {
    const char* refused[] = {
        "start_scene:../../x",  // a language that would leave the shots folder
        "start_scene:xx",       // no such language (the localisation service would quietly take English)
        "start_scene:",         // an empty language
        "start_scene:d3",       // digits in a language
        "../paint",             // a path as screen part
        "paint/x",
        "paint x",
        "",                     // nothing at all
        ":de",                  // no screen part
        "@30",
        "paint@",               // an empty frame
        "paint@3.5",            // not a whole number
        "paint@+3",
        "paint@30:de",          // the frame comes last
        "paint@3@4",
        "bild\xc3\xa4",         // letters outside ASCII
    };
    for (const char* token : refused) {
        std::string why;
        EXPECT_FALSE(tw::parse_shot_token(token, &why).has_value()) << token;
        EXPECT_FALSE(why.empty()) << token;
    }
}

TEST(ShotToken, NamesKeepToLettersDigitsAndThreeMarks) {
    EXPECT_TRUE(tw::is_safe_shot_name("math_game-2@30"));
    EXPECT_TRUE(tw::is_safe_shot_name("A9"));
    for (const char* bad : {"", "a.b", "a/b", "a\\b", "a:b", "a b", "..", "a\x01"})
        EXPECT_FALSE(tw::is_safe_shot_name(bad)) << bad;
}

TEST(ShotToken, WindowSizesAreClampedToTheirBounds) {
    struct Size {
        const char* text;
        int w, h;
    };
    const Size cases[] = {{"800x600", 800, 600}, {"1920x1080", 1920, 1080}, {"10x10", 64, 64},
                          {"0x0", 64, 64},       {"9000x20000", 8192, 8192}, {"64x8192", 64, 8192},
                          {"99999999999999999999x5", 8192, 64}};
    for (const Size& c : cases) {
        int w = 0, h = 0;
        ASSERT_TRUE(tw::parse_window_size(c.text, w, h)) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
    for (const char* not_size : {"800", "x600", "800x", "800X600", "-800x600", "8.5x6", "paint", "800x600x2"}) {
        int w = 7, h = 9;
        EXPECT_FALSE(tw::parse_window_size(not_size, w, h)) << not_size;
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 9);
    }
}

// Without shots the tool takes nineteen: every screen of the game, the start screen's two panels, an
// answered math game and the fraction menu, game and statistics, each once, at the default frame.
TEST(ShotToken, DefaultListShowsEveryScreenAndItsPanelsOnce) {
    const std::vector<std::string>& tokens = tw::default_shot_tokens();
    EXPECT_EQ(tokens.size(), 19u);
    std::set<std::string> names, screens, bases;
    bool answered_game = false;
    std::map<std::string, int> fraction_screens;
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        auto spec = tw::parse_shot_token(token);
        ASSERT_TRUE(spec.has_value());
        EXPECT_TRUE(names.insert(spec->name).second) << "taken twice";
        EXPECT_EQ(spec->language, "");
        EXPECT_EQ(spec->frame, 110);
        screens.insert(tw::shot_screen_file(*spec));
        bases.insert(spec->base);
        answered_game |= spec->base == "math_game" && spec->marker == ShotMarker::PLAYED;
        if (spec->base.rfind("fraction_", 0) == 0) fraction_screens[tw::shot_screen_file(*spec)]++;
    }
    for (const char* screen : {"start_scene", "select_difficulty", "select_level", "paint", "math_select_difficulty",
                               "math_select_number", "math_game", "math_statistic", "math_three_select_number",
                               "math_three_game"})
        EXPECT_TRUE(screens.count(screen)) << screen;
    EXPECT_TRUE(bases.count("start_settings"));
    EXPECT_TRUE(bases.count("start_languages"));
    EXPECT_TRUE(answered_game);
    for (const char* screen : {"math_select_number", "math_game", "math_statistic"})
        EXPECT_GE(fraction_screens[screen], 1) << "a fraction shot of " << screen;
}

}  // namespace
