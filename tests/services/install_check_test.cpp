// install_check_test.cpp: each file the start screen needs, missing or damaged in turn, is named, and a
// whole set of them passes.
#include "services/install_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "service_env.h"

namespace {

// The tests share one temporary resource tree, and googletest builds a fresh one for each test, so
// it starts without any file. A test that needs a passing install must call write_whole_install()
// itself; the last test relies on not calling it.
class InstallCheck : public ::testing::Test {
protected:
    // The smallest files that pass: a layout list, texts, font metrics, an atlas and a font.
    void write_whole_install() {
        env.res.write("assets/layout/start_scene.json", R"([{"name": "Root"}])");
        env.res.write("assets/locale/en.json", R"({"labelSettings": "Settings"})");
        env.res.write("assets/fonts/metrics.json", R"({"game_font_50": {}})");
        // The length 8 covers the PNG signature only. Plain text follows it, so the check must
        // accept the file by its first bytes without decoding a picture.
        env.res.write("assets/fonts/game_font_50.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest of it");
        // 64 bytes that are no real font still pass, while the single byte "x" below counts as cut
        // short.
        env.res.write("assets/fonts/Nunito-ExtraBold.ttf", std::string(64, '\1'));
    }
    twtest::ServiceEnv env;
};

TEST_F(InstallCheck, AWholeInstallPasses) {
    write_whole_install();
    EXPECT_FALSE(tw::find_install_problem().has_value());
}

TEST_F(InstallCheck, EachMissingOrDamagedFileIsNamedWithWhatIsWrong) {
    struct Case {
        const char* file;
        std::string bytes;  // "" removes the file
        const char* why;
    } cases[] = {
        {"assets/layout/start_scene.json", "", "missing or unreadable"},
        {"assets/layout/start_scene.json", "[{\"name\": \"Ro", "not valid JSON"},
        {"assets/layout/start_scene.json", "{\"name\": \"Root\"}", "not a list of nodes"},
        {"assets/locale/en.json", "", "missing or unreadable"},
        {"assets/locale/en.json", "[]", "not a JSON object"},
        {"assets/fonts/metrics.json", "{", "not valid JSON"},
        {"assets/fonts/game_font_50.png", "GIF89a", "not a PNG picture"},
        {"assets/fonts/Nunito-ExtraBold.ttf", "", "missing or unreadable"},
        {"assets/fonts/Nunito-ExtraBold.ttf", "x", "empty or cut short"},
    };
    for (const Case& c : cases) {
        // Writing all five files again repairs the damage of the previous case, so each round has
        // exactly one bad file.
        write_whole_install();
        if (c.bytes.empty()) std::filesystem::remove(env.res.file(c.file));
        else env.res.write(c.file, c.bytes);
        auto problem = tw::find_install_problem();
        ASSERT_TRUE(problem.has_value()) << c.file << " " << c.why;
        EXPECT_EQ(problem->file, c.file);
        EXPECT_EQ(problem->why, c.why) << c.file;
        std::string message = tw::install_problem_message(*problem);
        // For example "assets/locale/en.json is not a JSON object" must appear somewhere in the
        // message.
        EXPECT_NE(message.find(std::string(c.file) + " is " + c.why), std::string::npos) << message;
    }
}

// With everything absent only one problem comes back, so this also fixes that the layout is looked
// at before the other files.
TEST_F(InstallCheck, AnEmptyResourceFolderNamesTheStartScreensLayout) {
    auto problem = tw::find_install_problem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->file, "assets/layout/start_scene.json");
}

}  // namespace
