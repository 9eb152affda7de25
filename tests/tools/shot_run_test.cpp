// The screenshot tool's run: files and printed lines, languages and window sizes, skipped and refused
// tokens, failed writes, and the player's data left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "runtime/draw/image.h"
#include "runtime/platform/files.h"
#include "screens/paint/paint_screen.h"
#include "screens/start/start_scene.h"
#include "services/services.h"
#include "shot_fixture.h"
#include "support/warning_log.h"
#include "tools/shot/shot_token.h"

namespace {

using twtest::ShotHarness;
namespace fs = std::filesystem;

// Width and height of a PNG in the user directory; {0, 0} when it does not decode.
std::pair<int, int> png_size(const ShotHarness& h, const std::string& rel) {
    auto bytes = rt::files::read_user(rel);
    if (!bytes) return {0, 0};
    auto img = rt::decode_png(*bytes, rel);
    if (!img) return {0, 0};
    return {img->width, img->height};
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(ShotRun, WritesEachShotUnderItsNameAndPrintsItsLine) {
    ShotHarness h;
    h.start({"start_scene", "select_difficulty:ru@20", "math_select_difficulty:ka@2"});
    ASSERT_TRUE(h.finish());
    const std::vector<std::string> names = {"start_scene", "select_difficulty_ru@20", "math_select_difficulty_ka@2"};
    EXPECT_EQ(h.run->written(), names);
    std::vector<std::string> lines;
    for (const std::string& n : names) {
        EXPECT_EQ(png_size(h, "shots/" + n + ".png"), std::make_pair(1024, 768)) << n;
        lines.push_back("shot: " + n + " (1024x768)");
    }
    lines.push_back("shots written to " + fs::path(h.user_file("shots")).lexically_normal().string());
    EXPECT_EQ(h.printed, lines);
}

TEST(ShotRun, SizeAndLanguageComeFromTheArguments) {
    ShotHarness h(800, 600);
    h.start({"paint:de@30", "start_scene"});
    ASSERT_TRUE(h.reach(10));
    tw::GameData* data = tw::svc::data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->language_index, 2);  // de
    ASSERT_TRUE(h.reach(10 + 40));       // the second shot: back to the language the run began with
    EXPECT_EQ(h.run->current()->name, "start_scene");
    EXPECT_EQ(data->language_index, 0);
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(png_size(h, "shots/paint_de@30.png"), std::make_pair(800, 600));
    EXPECT_EQ(h.printed.front(), "shot: paint_de@30 (800x600)");
}

TEST(ShotRun, MissingScreensAndRefusedTokensAreSkippedWithAWarning) {
    twtest::WarningLog warnings;
    ShotHarness h;
    h.start({"no_such_screen", "start_scene:../../x", "paint@soon", "start_scene@3"});
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.run->written(), std::vector<std::string>{"start_scene@3"});
    EXPECT_TRUE(mentions(warnings.lines, "shot: missing no_such_screen"));
    EXPECT_TRUE(mentions(warnings.lines, "start_scene:../../x"));
    EXPECT_TRUE(mentions(warnings.lines, "paint@soon"));
    // Nothing is written outside the shots folder, and the folder holds only the one image.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(h.user_file("shots"))) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"start_scene@3.png"});
    EXPECT_FALSE(fs::exists(h.user_file("x.png")));
    EXPECT_FALSE(fs::exists(fs::path(h.user_file("")).parent_path() / "x.png"));
}

TEST(ShotRun, AFailedWriteIsWarnedAboutAndNotPrinted) {
    twtest::WarningLog warnings;
    ShotHarness h;
    // A folder where the image should go: the write cannot replace it.
    h.game.rt->user_dir().write("shots/start_scene@5.png/keep", "x");
    h.start({"start_scene@5", "start_scene@6"});
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(h.run->written(), std::vector<std::string>{"start_scene@6"});
    EXPECT_FALSE(mentions(h.printed, "shot: start_scene@5"));
    EXPECT_TRUE(mentions(h.printed, "shot: start_scene@6 (1024x768)"));
    EXPECT_TRUE(mentions(warnings.lines, "shots/start_scene@5.png"));
}

TEST(ShotRun, WithoutTokensTheDefaultListIsTaken) {
    ShotHarness h;
    h.start({});
    ASSERT_TRUE(h.finish());
    // Nineteen images in the order of the tool's default list, each at the default window size.
    const std::vector<std::string>& expected = tw::default_shot_tokens();
    EXPECT_EQ(expected.size(), 19u);
    EXPECT_EQ(h.run->written(), expected);
    for (const std::string& n : expected) EXPECT_EQ(png_size(h, "shots/" + n + ".png"), std::make_pair(1024, 768)) << n;
}

// Every file of the user folder but the shots and the session log, with its bytes.
std::map<std::string, std::string> player_files(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), dir).string();
        if (rel.rfind("shots/", 0) == 0 || rel.rfind("game_logs/", 0) == 0) continue;
        auto bytes = rt::files::read_file(e.path().string());
        out[rel] = bytes ? *bytes : std::string("<unreadable>");
    }
    return out;
}

TEST(ShotRun, PlayerDataIsLeftExactlyAsItWas) {
    std::string dir;
    std::map<std::string, std::string> before;
    {
        ShotHarness h(1024, 768, [](tw::ServiceOptions&) {
            // A player's folder: a finished painting with its thumbnail and results, a math exercise
            // left half-way, a recorded result and menu choices.
            rt::files::write_user("tintwise.cfg",
                                  "[prefs]\nPaintDataColors1=\"2,2,2,2,2,2\"\nPaintDataResultNumberGOOD11=6\n"
                                  "MathSession_Add_5_1=\"garbled\"\nDataResultNumberAdd5Index0=\"01.02.2026\\n9:05|40|1|\"\n"
                                  "selectedOperation=\"Mul\"\nselectedNumber=3\n");
            rt::files::make_user_dir("paint_thumbs");
            rt::files::write_user("paint_thumbs/l01.png", rt::encode_png(rt::Image(200, 150, rt::Color::white())));
        });
        dir = h.game.rt->user_dir().path();
        before = player_files(dir);
        ASSERT_EQ(before.size(), 2u);
        h.start({"paint_finished@130", "paint_resume@20", "paint_played@20", "select_level@20",
                 "math_game_played@30", "fraction_game_played@30", "math_select_addsub@10", "fraction_stats@10",
                 "start_languages@10"});
        ASSERT_TRUE(h.finish());
        EXPECT_EQ(h.run->written().size(), 9u);
        // The services end here: their closing save is part of what must not change anything.
        h.game.host.reset();
        EXPECT_EQ(player_files(dir), before);
    }
}

// A run that inspects the screens draws and writes nothing: each shot's screen reaches the callback at the
// capture frame, in the shot's language, and the closing line still names the folder.
TEST(ShotRun, AnInspectingRunHandsOverEachScreenInsteadOfWritingIt) {
    ShotHarness h;
    std::vector<std::string> seen;
    h.start({"start_scene", "paint:ru@20"}, [&](const tw::ShotSpec& spec, tw::TkScreen* screen) {
        tw::GameData* data = tw::svc::data();
        const char* kind = dynamic_cast<tw::StartScene*>(screen)    ? "start"
                           : dynamic_cast<tw::PaintScreen*>(screen) ? "paint"
                                                                     : "other";
        seen.push_back(spec.name + " " + kind + " " +
                       std::to_string(data ? data->language_index : -1) + " " + std::to_string(h.run->frame()));
    });
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(seen, (std::vector<std::string>{"start_scene start 0 111", "paint_ru@20 paint 1 21"}));
    EXPECT_TRUE(h.run->written().empty());
    EXPECT_FALSE(fs::exists(h.user_file("shots/start_scene.png")));
    EXPECT_FALSE(fs::exists(h.user_file("shots/paint_ru@20.png")));
    EXPECT_EQ(h.printed, std::vector<std::string>{"shots written to " +
                                                  fs::path(h.user_file("shots")).lexically_normal().string()});
}

}  // namespace
