// The three-number game on layouts that lack some of its nodes: each missing node is reported once,
// the tiles that remain keep their own places when cases are dealt, a family is finished even with
// fewer than four blackboard lines, and without all four slots OK does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"
#include "three_play.h"

namespace {

namespace fs = std::filesystem;
using twtest::GameHarness;
using twtest::ThreePlay;

// A resource tree with the real pictures, fonts and texts and only the game screen's layout, from which
// the named nodes are removed (wherever they stand).
struct LayoutWithout {
    twtest::TempDir dir;
    explicit LayoutWithout(const std::set<std::string>& names) {
        // Copies, not links: the resource layer refuses every path that leaves its root through a link.
        fs::path real = twtest::res_dir();
        fs::create_directories(dir.path() + "/assets/layout");
        for (const char* part : {"DataResource", "data", "fonts", "fx", "locale"})
            fs::copy(real / "assets" / part, dir.path() + "/assets/" + part, fs::copy_options::recursive);
        std::ifstream in(real / "assets/layout/math_three_game.json");
        nlohmann::json layout = nlohmann::json::parse(in);
        std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& list) {
            for (auto it = list.begin(); it != list.end();) {
                if (names.count(it->value("name", ""))) { it = list.erase(it); continue; }
                if (it->contains("children")) strip((*it)["children"]);
                ++it;
            }
        };
        strip(layout);
        std::ofstream(dir.path() + "/assets/layout/math_three_game.json") << layout.dump();
    }
};

int log_count(GameHarness& game, const std::string& text) {
    int n = 0;
    for (const auto& block : game.host->log()->ring()) n += block.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(MathThreeMissingNodes, AFamilyIsFinishedOnTwoBlackboardLines) {
    LayoutWithout res({"Example3", "Example4"});
    GameHarness game(1024, 768, "", {}, res.dir.path());
    ThreePlay play{game};
    game.go("MathThreeGame");
    ASSERT_NE(play.screen(), nullptr);
    EXPECT_EQ(log_count(game, "missing node Example3"), 1);
    EXPECT_EQ(log_count(game, "missing node Example4"), 1);
    // Solve doubles until a four-line family comes up, then write all four of its lines.
    for (int guard = 0; guard < 22 && play.screen()->current_case().lines.size() != 4; ++guard) {
        for (const auto& line : play.screen()->current_case().lines) play.enter_line(line);
        game.tap("ButtonNext", 0.2f);
    }
    std::vector<std::string> lines = play.screen()->current_case().lines;
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; ++i) play.enter_line(lines[i]);
    EXPECT_FALSE(play.screen()->solved_here());
    play.enter_line(lines[2]);  // a repeat of a line that found no room on the board
    EXPECT_TRUE(play.last_sound_is("error"));
    EXPECT_FALSE(play.screen()->solved_here());
    play.enter_line(lines[3]);
    EXPECT_TRUE(play.screen()->solved_here());
    EXPECT_TRUE(play.last_sound_is("win"));
    EXPECT_EQ(play.text_of("Example1"), lines[0]);
    EXPECT_EQ(play.text_of("Example2"), lines[1]);
    EXPECT_TRUE(game.tap("ButtonNext", 0.2f));
    EXPECT_FALSE(play.screen()->solved_here());
}

TEST(MathThreeMissingNodes, TheRemainingTilesKeepTheirPlacesAndOkNeedsAllFourSlots) {
    LayoutWithout res({"Number2", "C"});
    GameHarness game(1024, 768, "", {}, res.dir.path());
    ThreePlay play{game};
    game.go("MathThreeGame");
    ASSERT_NE(play.screen(), nullptr);
    EXPECT_EQ(log_count(game, "missing node Number2"), 1);
    EXPECT_EQ(log_count(game, "missing node C"), 1);
    EXPECT_EQ(log_count(game, "missing node"), 2);
    EXPECT_EQ(play.screen()->board().tile(1), nullptr);
    ASSERT_NE(play.screen()->board().tile(2), nullptr);
    EXPECT_EQ(play.screen()->board().tile(2)->name(), "Number3");
    // Dealt again and again, Number1 and Number3 stand on two different number homes, never on the
    // missing tile's, and each shows its own number of the triple.
    for (int round = 0; round < 12; ++round) {
        const tw::TileBoard& board = play.screen()->board();
        rt::Vec2 a = board.tile(0)->position, b = board.tile(2)->position;
        EXPECT_NE(a, b);
        for (rt::Vec2 p : {a, b}) EXPECT_TRUE(p == board.home(0) || p == board.home(2)) << p.x;
        const auto& t = play.screen()->current_case().triple;
        EXPECT_EQ(play.text_of("Number1"), std::to_string(t[0]));
        EXPECT_EQ(play.text_of("Number3"), std::to_string(t[2]));
        play.screen()->ButtonNextExample();  // not solved: nothing is dealt
        game.go("MathThreeGame", 0.2f);      // a fresh entry deals anew
    }

    int voice = game.host->audio()->voice_index();
    play.screen()->ButtonExampleOK();
    EXPECT_EQ(game.host->audio()->voice_index(), voice);  // no sound at all
    EXPECT_EQ(play.board(), (std::vector<std::string>{"", "", "", ""}));
}

}  // namespace
