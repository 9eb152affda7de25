// The range menu of the three-number game: reached from the start screen, its texts and entrance, the
// two range cards storing their choice at once and opening the game with that table, and the way back.
#include <gtest/gtest.h>

#include "core/toolkit/bm_label.h"
#include "runtime/platform/files.h"
#include "screens/screen_fixture.h"
#include "screens/three/math_three_game.h"

namespace {

using twtest::GameHarness;

std::string caption(GameHarness& game, const std::string& name) {
    tw::TkNode* n = game.node(name);
    tw::BmLabel* l = n ? n->find_label() : nullptr;
    return l ? l->text() : "";
}

TEST(MathThreeSelectNumber, TheStartScreensThreeNumberButtonLeadsHere) {
    GameHarness game;
    game.go("StartScene");
    ASSERT_TRUE(game.tap("ButtonMathThree", 0.3f));
    EXPECT_EQ(game.host->screens()->current_file(), "math_three_select_number");
}

TEST(MathThreeSelectNumber, EntrySetsTheTextsAndPopsTheCardsInOneAfterTheOther) {
    GameHarness game(1024, 768, "1");  // Russian, so a text left as its key would show
    game.go("MathThreeSelectNumber", 0.0f);
    game.step_seconds(0.05f);
    // 0.05 s in, the first card is growing and the second still waits at 55 % of its size.
    EXPECT_GT(game.node("Button10")->scale.x, 0.6f);
    EXPECT_FLOAT_EQ(game.node("Button20")->scale.x, 0.55f);
    game.step_seconds(1.0f);
    EXPECT_NEAR(game.node("Button20")->scale.x, 1.0f, 0.001f);
    tw::Loc* loc = game.host->loc();
    const std::pair<const char*, const char*> texts[] = {{"ButtonExit", "labelButtonBack"},
                                                         {"PanelUp", "MainScene_Menu3"},
                                                         {"Button10", "labelThreeButtonAddSub1"},
                                                         {"Button20", "labelThreeButtonAddSub2"}};
    for (const auto& [name, key] : texts) {
        EXPECT_EQ(caption(game, name), loc->t(key)) << name;
        EXPECT_NE(caption(game, name), key) << name;
    }
}

TEST(MathThreeSelectNumber, ARangeCardStoresItsChoiceAndOpensTheGameWithItsTable) {
    struct Case { const char* card; int stored; size_t cases; };
    for (const Case& c : {Case{"Button20", 20, 30}, Case{"Button10", 10, 22}}) {
        GameHarness game;
        game.go("MathThreeSelectNumber");
        ASSERT_TRUE(game.tap(c.card, 0.3f)) << c.card;
        EXPECT_EQ(game.host->prefs()->get_int("MathThreeGameSelectedNumber", -1), c.stored);
        // Saved at once: the file holds the choice.
        std::optional<std::string> file = rt::files::read_user("tintwise.cfg");
        ASSERT_TRUE(file.has_value());
        EXPECT_NE(file->find("MathThreeGameSelectedNumber"), std::string::npos);
        EXPECT_NE(file->find(std::to_string(c.stored)), std::string::npos);
        auto* screen = dynamic_cast<tw::MathThreeGame*>(game.screen());
        ASSERT_NE(screen, nullptr) << c.card;
        EXPECT_EQ(screen->cases().size(), c.cases);
    }
}

TEST(MathThreeSelectNumber, BackAndEscapeLeadToTheStartScreen) {
    for (bool escape : {false, true}) {
        GameHarness game;
        game.go("MathThreeSelectNumber");
        if (escape) game.rt->key(rt::KeyCode::Escape);
        else ASSERT_TRUE(game.tap("ButtonExit"));
        game.step_seconds(0.2f);
        EXPECT_EQ(game.host->screens()->current_file(), "start_scene") << escape;
        EXPECT_FALSE(game.host->prefs()->has_key("MathThreeGameSelectedNumber"));
    }
}

}  // namespace
