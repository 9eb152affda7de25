// The math menus as a child uses them: the start screen's math button, the operation cards, the number
// cards of each operation with their progress pins, the fraction-set cards, the order-mode switch and
// the way back.
#include <gtest/gtest.h>

#include <functional>

#include "core/math/fraction_tables.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/toggle_switch.h"
#include "math_test_support.h"
#include "screens/look_support.h"
#include "screens/math/math_select_number.h"

namespace {

using namespace twtest;

// Each TEST_F gets a fresh fixture object and with it its own GameHarness. The plain TEST cases
// further down build their harness themselves, because they need a new one for each table row,
// language or capture setting.
struct MathMenusTest : ::testing::Test {
    GameHarness game;
    std::string current() { return game.host->screens()->current_file(); }
    // The search starts at the menu node because cards in different menus share names, such as
    // Button3 in MenuAdd and MenuMul. A missing card gives "<no card>" and a card without a pin
    // gives "", so a check against "" also proves that the card exists. Only the current mode's
    // ProgressPin counts here; an OtherOrderPin reads as "".
    std::string pin_on(const std::string& menu, const std::string& card) {
        tw::TkNode* c = tw::find_tk_node(game.node(menu), card);
        if (!c) return "<no card>";
        auto* pin = dynamic_cast<tw::BmLabel*>(c->find_child("ProgressPin"));
        return pin ? pin->text() : "";
    }
    // Puts an unfinished exercise in place without playing it. The order mode is no parameter: the
    // session is kept under the mode in the host's random_cases at the time of the call, so a test
    // that wants the other mode must set that field first. The pin reads "done / total", so 2 and
    // 6 give "2 / 6".
    void store_half_done(const std::string& op, int number, int done, int total) {
        std::vector<tw::MathExample> ex;
        std::vector<int> order;
        for (int i = 0; i < total; ++i) {
            // Example i is the sum i + 1, so i = 2 gives 2 + 1 = 3. The sign stays "+" even when
            // op is "Mul", since the pins checked here depend only on the counts. The order list
            // needs one index for each example.
            ex.push_back({i, 1, i + 1, "+"});
            order.push_back(i);
        }
        tw::MathSession::store(op, number, ex, order, done, 12.0, 0);
    }
};

TEST_F(MathMenusTest, StartScreenMathButtonOpensTheOperationMenu) {
    game.go("StartScene");
    ASSERT_TRUE(game.tap("ButtonMath", 0.5f));
    EXPECT_EQ(current(), "math_select_difficulty");
    game.rt->key(rt::KeyCode::Escape);
    // The key press needs frames to take effect, so the clock runs on before the current screen is
    // read.
    game.step_seconds(0.5f);
    EXPECT_EQ(current(), "start_scene");
}

TEST_F(MathMenusTest, EachOperationCardChoosesItsOperation) {
    const std::pair<const char*, const char*> cards[] = {{"ButtonAdd", "Add"}, {"ButtonSub", "Sub"},
                                                         {"ButtonAddSub", "AddSub"}, {"ButtonMul", "Mul"},
                                                         {"ButtonDiv", "Div"}, {"ButtonFraction", "Fra"}};
    for (const auto& [card, op] : cards) {
        // The tap leaves the operation menu, so every round has to open it again before the next
        // card can be found.
        game.go("MathSelectDifficulty");
        ASSERT_TRUE(game.tap(card, 0.5f)) << card;
        EXPECT_EQ(game.host->prefs()->get_string("selectedOperation"), op);
        EXPECT_EQ(current(), "math_select_number") << card;
    }
}

TEST_F(MathMenusTest, BottomRowOfTheOperationMenuStandsEightUnitsApart) {
    game.go("MathSelectDifficulty");
    const std::pair<const char*, rt::Vec2> cards[] = {
        {"ButtonMul", {-307.2f, 230.4f}}, {"ButtonDiv", {0.0f, 230.4f}}, {"ButtonFraction", {307.2f, 230.4f}}};
    // Only the card centres are compared. They lie 307.2 apart, so a gap of eight units goes with
    // cards 299.2 wide.
    for (const auto& [name, at] : cards) {
        tw::TkNode* n = game.node(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_NEAR(n->rest_position.x, at.x, 0.01f) << name;
        EXPECT_NEAR(n->rest_position.y, at.y, 0.01f) << name;
    }
    // The fraction card carries a drawn one half, built from two separate labels, so numerator and
    // denominator are read one by one.
    auto* half = dynamic_cast<tw::FractionSlate*>(game.node("ButtonFraction")->find_child("Half"));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->numerator_label()->text(), "1");
    EXPECT_EQ(half->denominator_label()->text(), "2");
}

TEST_F(MathMenusTest, OnlyExercisesLeftWithSolvedExamplesArePinned) {
    // Three cases side by side: card 5 has two solved examples, card 7 has a stored session with
    // none solved, and card 6 has no session at all. Only the first may show a pin. The sessions
    // are stored before the screen opens so that it can find them.
    store_half_done("Add", 5, 2, 6);
    store_half_done("Add", 7, 0, 6);
    choose_exercise(game, "Add", 1);
    game.go("MathSelectNumber");
    EXPECT_EQ(pin_on("MenuAdd", "Button5"), "2 / 6");
    EXPECT_EQ(pin_on("MenuAdd", "Button7"), "");
    EXPECT_EQ(pin_on("MenuAdd", "Button6"), "");
}

TEST_F(MathMenusTest, MultiplicationPinsLandOnTheShownMenuAndTheTwentyCardStartsItsSet) {
    store_half_done("Mul", 3, 4, 10);
    // Set 320 is the multiplication set behind ButtonRandomMulDiv20, so its progress must appear
    // on that card and not on a numbered one.
    store_half_done("Mul", 320, 5, 20);
    choose_exercise(game, "Mul", 1);
    game.go("MathSelectNumber");
    EXPECT_TRUE(game.node("MenuMul")->is_visible_in_tree());
    EXPECT_FALSE(game.node("MenuAdd")->is_visible_in_tree());
    EXPECT_EQ(pin_on("MenuMul", "Button3"), "4 / 10");
    EXPECT_EQ(pin_on("MenuAdd", "Button3"), "") << "the hidden menu's card of the same name gets no pin";
    EXPECT_EQ(pin_on("MenuMul", "ButtonRandomMulDiv20"), "5 / 20");
    ASSERT_TRUE(game.tap("ButtonRandomMulDiv20", 0.5f));
    EXPECT_EQ(game.host->prefs()->get_int("selectedNumber"), 320);
    EXPECT_EQ(current(), "math_game");

    // The same card serves both operations and its number depends on the chosen one: 320 for
    // multiplication, 420 for division. The exercise is chosen anew so that the 320 left by the
    // first tap cannot satisfy the second check.
    choose_exercise(game, "Div", 1);
    game.go("MathSelectNumber");
    ASSERT_TRUE(game.tap("ButtonRandomMulDiv20", 0.5f));
    EXPECT_EQ(game.host->prefs()->get_int("selectedNumber"), 420);
}

TEST_F(MathMenusTest, NumberCardsStartTheirExercise) {
    // Each row holds the operation, the card to tap and the number that must end up in the
    // preferences.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Add", "Button14", 14}, {"Sub", "Button3", 3}, {"AddSub", "ButtonRandom220", 220},
        {"AddSub", "ButtonRandom10001", 10001}, {"Div", "Button9", 9}};
    for (const auto& [op, card, number] : cases) {
        // Every round starts from number 1, which is none of the expected numbers, so a card that
        // stores nothing fails the check.
        choose_exercise(game, op, 1);
        game.go("MathSelectNumber");
        ASSERT_TRUE(game.tap(card, 0.5f)) << op << " " << card;
        EXPECT_EQ(game.host->prefs()->get_int("selectedNumber"), number) << card;
        EXPECT_EQ(current(), "math_game") << card;
    }
}

TEST_F(MathMenusTest, FractionCardsStandInTwoRowsOfFourAndStartTheirSet) {
    std::vector<tw::FractionCase> cases = tw::FractionTables::cases(605);
    // The pin's total is the number of stored cases, so the list is cut to twenty and the order
    // gets exactly twenty indexes. With three done the card has to read "3 / 20".
    cases.resize(20);
    std::vector<int> order(20);
    for (int i = 0; i < 20; ++i) order[i] = i;
    tw::MathSession::store("Fra", 605, cases, order, 3, 40.0, 1);
    choose_exercise(game, "Fra", 601);
    game.go("MathSelectNumber");
    const int codes[8] = {601, 602, 603, 604, 605, 606, 607, 608};
    const float xs[4] = {-360.0f, -120.0f, 120.0f, 360.0f};
    for (int i = 0; i < 8; ++i) {
        tw::TkNode* card = game.node("FractionSet" + std::to_string(codes[i]));
        ASSERT_NE(card, nullptr) << codes[i];
        // The card's global position is turned into the coordinates of the screen's world node, so
        // the expected numbers hold whichever nodes lie between the two.
        rt::Vec2 at = game.screen()->world->to_local(card->global_position());
        // The column is i % 4 and the row changes at i = 4. For i = 5, set 606, that gives x =
        // -120 and y = 110.
        EXPECT_NEAR(at.x, xs[i % 4], 0.01f) << codes[i];
        EXPECT_NEAR(at.y, i < 4 ? -100.0f : 110.0f, 0.01f) << codes[i];
    }
    EXPECT_EQ(pin_on("MenuFraction", "FractionSet605"), "3 / 20");
    ASSERT_TRUE(game.tap("FractionSet603", 0.5f));
    EXPECT_EQ(game.host->prefs()->get_int("selectedNumber"), 603);
    EXPECT_EQ(current(), "math_game");
}

TEST_F(MathMenusTest, OrderModeToggleFlipsAndReturns) {
    choose_exercise(game, "Add", 1, 1);
    game.go("MathSelectNumber");
    tw::Loc* loc = game.host->loc();
    EXPECT_EQ(game.node("ButtonRand")->find_label()->text(), loc->t("labelTrainingButtonRandom"));
    game.tap("ButtonRand", 0.3f);
    EXPECT_EQ(game.host->prefs()->get_int("RandomCases"), 0);
    // The mode is held twice, as a stored preference and as a field in the host's data. Sessions
    // are kept under the field, so a tap has to change both or the menu and the saved progress
    // would part ways.
    EXPECT_EQ(game.host->data()->random_cases, 0);
    EXPECT_EQ(game.node("ButtonRand")->find_label()->text(), loc->t("labelTrainingButtonRandomNot"));
    game.tap("ButtonRand", 0.3f);
    EXPECT_EQ(game.host->prefs()->get_int("RandomCases"), 1);
    EXPECT_EQ(game.node("ButtonRand")->find_label()->text(), loc->t("labelTrainingButtonRandom"));
}

TEST_F(MathMenusTest, PinsFollowTheOrderModeInForce) {
    store_half_done("Add", 4, 1, 5);  // random mode
    choose_exercise(game, "Add", 1, 0);
    game.go("MathSelectNumber");
    // The session still exists, as the second half shows; it merely belongs to the other mode, so
    // the card has no ProgressPin.
    EXPECT_EQ(pin_on("MenuAdd", "Button4"), "");
    choose_exercise(game, "Add", 1, 1);
    game.go("MathSelectNumber");
    EXPECT_EQ(pin_on("MenuAdd", "Button4"), "1 / 5");
}

// A value a parent or a damaged file left under "RandomCases" means one mode to the menu and the game
// alike: the switch's caption and the key the game keeps its exercise under agree.
TEST(MathOrderMode, AStoredValueOutsideZeroAndOneMeansTheSameModeInTheMenuAndTheGame) {
    // Here store writes the raw preference and mixed is the mode it must come to. The table
    // expects 2, the huge number and a text to mean mixed order, and -1 and 0 to mean in order.
    // The huge number fits 64 bits but not 32, so narrowing it must not change the mode.
    struct Case { const char* what; std::function<void(tw::Prefs&)> store; bool mixed; };
    const Case cases[] = {
        {"2", [](tw::Prefs& p) { p.set_int("RandomCases", 2); }, true},
        {"-1", [](tw::Prefs& p) { p.set_int("RandomCases", -1); }, false},
        {"huge", [](tw::Prefs& p) { p.set_int("RandomCases", 9000000000000000000LL); }, true},
        {"text", [](tw::Prefs& p) { p.set_string("RandomCases", "often"); }, true},
        {"0", [](tw::Prefs& p) { p.set_int("RandomCases", 0); }, false},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps session keys apart: the first case leaves a key ending
        // in _1, which the second case requires to be absent.
        GameHarness game;
        choose_exercise(game, "Add", 5);
        // The raw value goes in after choose_exercise, which takes an order mode of its own and
        // could otherwise overwrite it.
        c.store(*game.host->prefs());
        game.go("MathSelectNumber");
        tw::Loc* loc = game.host->loc();
        EXPECT_EQ(game.node("ButtonRand")->find_label()->text(),
                  loc->t(c.mixed ? "labelTrainingButtonRandom" : "labelTrainingButtonRandomNot")) << c.what;
        auto* sw = dynamic_cast<tw::ToggleSwitch*>(game.node("ButtonRand")->find_child("Switch"));
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->is_on(), c.mixed) << c.what;
        c.store(*game.host->prefs());  // as the file held it, whatever the menu saw
        game.go("MathGame");
        // Solving one example makes the game save its session, and the key it is saved under
        // reveals which mode the game read.
        ASSERT_TRUE(solve_current(game, false)) << c.what;
        // The key is made of operation, number and mode. A stored 2 must therefore give
        // MathSession_Add_5_1, with the mode brought to 0 or 1 before it enters the key.
        const std::string kept = c.mixed ? "MathSession_Add_5_1" : "MathSession_Add_5_0";
        const std::string not_kept = c.mixed ? "MathSession_Add_5_0" : "MathSession_Add_5_1";
        EXPECT_TRUE(game.host->prefs()->has_key(kept)) << c.what;
        EXPECT_FALSE(game.host->prefs()->has_key(not_kept)) << c.what;
        // This would catch the raw stored 2 being used in the key as it stands.
        EXPECT_FALSE(game.host->prefs()->has_key("MathSession_Add_5_2")) << c.what;
    }
}

TEST_F(MathMenusTest, TheOrderButtonIsASwitchWhoseKnobSlidesToTheMode) {
    choose_exercise(game, "Add", 1, 1);
    game.go("MathSelectNumber");
    auto* sw = dynamic_cast<tw::ToggleSwitch*>(game.node("ButtonRand")->find_child("Switch"));
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->is_on());
    EXPECT_FLOAT_EQ(sw->knob(), 1.0f) << "mixed order: knob on the right";
    // The switch stands inside the button, left of its caption.
    tw::TkNode* button = game.node("ButtonRand");
    rt::Vec2 at = sw->position;
    // The switch's position is its centre in the button's coordinates, so half its width on either
    // side gives its edges. The left edge must lie inside the button's box and the right edge
    // before the caption's origin.
    EXPECT_GT(at.x - tw::ToggleSwitch::WIDTH / 2.0f, button->sprite_box.left());
    EXPECT_LT(at.x + tw::ToggleSwitch::WIDTH / 2.0f, button->find_label()->global_position().x -
                                                         button->global_position().x);
    // The step is kept short to catch the knob on its way: the state has already flipped while the
    // knob is still above 0. The further 0.3 seconds let it arrive.
    game.tap("ButtonRand", 0.05f);
    EXPECT_FALSE(sw->is_on());
    EXPECT_GT(sw->knob(), 0.0f) << "the knob slides rather than jumps";
    game.step_seconds(0.3f);
    EXPECT_FLOAT_EQ(sw->knob(), 0.0f);
}

TEST(MathOrderSwitch, BothCaptionsStayRightOfTheKnobInEveryLanguage) {
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        // The harness takes the language as its index in LANGS, written as a string. Caption
        // widths differ between languages, so each one gets its own run.
        GameHarness game(1024, 768, std::to_string(lang));
        std::string code(tw::LANGS[(size_t)lang].code);
        choose_exercise(game, "Add", 1, 1);
        game.go("MathSelectNumber", 0.1f);
        // The first pass measures the mixed-order caption, and the tap at its end brings up the
        // in-order caption for the second pass.
        for (int flip = 0; flip < 2; ++flip) {
            tw::TkNode* button = game.node("ButtonRand");
            rt::Node* sw = button->find_child("Switch");
            tw::BmLabel* caption = button->find_label();
            ASSERT_TRUE(sw && caption) << code;
            // Both in the button's coordinates; the caption is centred on its origin.
            float centre = button->to_local(caption->global_position()).x;
            float half = caption->measure().x / 2.0f;
            // A caption centred at 40 and 100 wide spans -10 to 90, so the switch's right edge may
            // be at -10 at most and the button's right edge must be at 90 or beyond.
            EXPECT_GE(centre - half, sw->position.x + tw::ToggleSwitch::WIDTH / 2.0f) << code << ": " << caption->text();
            EXPECT_LE(centre + half, button->sprite_box.right()) << code << ": " << caption->text();
            EXPECT_LE(caption->measure().y, button->sprite_box.h) << code << ": " << caption->text();
            game.tap("ButtonRand", 0.3f);
        }
    }
}

TEST_F(MathMenusTest, SwitchingTheModeShowsTheOtherModesExerciseDimmedAndTheModesOwnPins) {
    store_half_done("Add", 4, 1, 5);  // mixed order
    // The field decides under which mode the next session is stored, so it is set to 0 for card 9
    // and put back to 1 afterwards. Card 4 then waits in mixed order and card 9 in order.
    game.host->data()->random_cases = 0;
    store_half_done("Add", 9, 3, 5);  // in order
    game.host->data()->random_cases = 1;
    choose_exercise(game, "Add", 1, 1);
    game.go("MathSelectNumber");
    // Gives null when the card has no pin for the other mode. The card itself must exist in
    // MenuAdd, since the lookup result is used directly.
    auto other_pin = [&](const char* card) -> tw::BmLabel* {
        return dynamic_cast<tw::BmLabel*>(tw::find_tk_node(game.node("MenuAdd"), card)->find_child("OtherOrderPin"));
    };
    EXPECT_EQ(pin_on("MenuAdd", "Button4"), "1 / 5");
    EXPECT_EQ(pin_on("MenuAdd", "Button9"), "");
    ASSERT_NE(other_pin("Button9"), nullptr);
    EXPECT_EQ(other_pin("Button9")->text(), "3 / 5");
    EXPECT_LT(other_pin("Button9")->color().a, 1.0f) << "dimmed: it waits in the other mode";
    EXPECT_EQ(other_pin("Button4"), nullptr);

    // The screen is not reopened here, so the tap itself has to swap the pins: each card's
    // progress moves between ProgressPin and OtherOrderPin.
    game.tap("ButtonRand", 0.3f);
    EXPECT_EQ(pin_on("MenuAdd", "Button9"), "3 / 5") << "in order now: its own exercise is pinned at once";
    EXPECT_EQ(other_pin("Button9"), nullptr);
    EXPECT_EQ(pin_on("MenuAdd", "Button4"), "");
    ASSERT_NE(other_pin("Button4"), nullptr) << "the mixed-order exercise does not vanish without a sign";
    EXPECT_EQ(other_pin("Button4")->text(), "1 / 5");

    game.tap("ButtonRand", 0.3f);
    EXPECT_EQ(pin_on("MenuAdd", "Button4"), "1 / 5");
    // After two flips the card must have its PinBadge child again, not just the pin's text.
    EXPECT_EQ(tw::find_tk_node(game.node("MenuAdd"), "Button4")->find_child("PinBadge") != nullptr, true);
}

TEST_F(MathMenusTest, ANumberFinishedAtLeastOnceWearsAStar) {
    choose_exercise(game, "Add", 1, 1);
    ASSERT_TRUE(tw::MathResults::append("Add", 5, 40.0, 1));
    // Multiplication keeps a series per order mode: finished in order, it is still finished.
    game.host->data()->random_cases = 0;
    ASSERT_TRUE(tw::MathResults::append("Mul", 3, 50.0, 0));
    game.host->data()->random_cases = 1;
    // Searches inside the given menu, as pin_on does, because Button3 exists in both. A card that
    // is not found counts as one without a star.
    auto star = [&](const char* menu, const char* card) {
        tw::TkNode* c = tw::find_tk_node(game.node(menu), card);
        return c && c->find_child("FinishedMark") != nullptr;
    };
    game.go("MathSelectNumber");
    EXPECT_TRUE(star("MenuAdd", "Button5"));
    EXPECT_FALSE(star("MenuAdd", "Button6"));
    EXPECT_FALSE(star("MenuAdd", "Button3")) << "a multiplication record marks no addition card";
    choose_exercise(game, "Mul", 1, 1);
    game.go("MathSelectNumber");
    EXPECT_TRUE(star("MenuMul", "Button3"));
    EXPECT_FALSE(star("MenuMul", "Button5"));
    EXPECT_FALSE(star("MenuAdd", "Button3")) << "the hidden menu's card of the same name gets no star";
}

TEST(MathFeedbackLook, CapturesOfStarsPinsTheSwitchAndTheEmptyChart) {
    if (!std::getenv("TW_CAPTURE_DIR")) GTEST_SKIP() << "set TW_CAPTURE_DIR to write the captures";
    // The tag goes into every capture name, so the settings do not overwrite each other's
    // pictures.
    twtest::for_each_capture_setting([](GameHarness& game, const std::string& tag, int) {
        choose_exercise(game, "Add", 1, 1);
        std::vector<tw::MathExample> ex;
        std::vector<int> order;
        for (int i = 0; i < 6; ++i) {
            ex.push_back({i, 1, i + 1, "+"});
            order.push_back(i);
        }
        // Numbers 5 and 12 get results for the stars. Number 4 is stored in mixed order and number
        // 9 in order, so one picture shows both kinds of pin.
        tw::MathResults::append("Add", 5, 40.0, 1);
        tw::MathResults::append("Add", 12, 40.0, 1);
        tw::MathSession::store("Add", 4, ex, order, 2, 10.0, 0);
        game.host->data()->random_cases = 0;
        tw::MathSession::store("Add", 9, ex, order, 3, 10.0, 0);
        game.host->data()->random_cases = 1;
        game.go("MathSelectNumber", 1.0f);
        game.capture("feedback_numbers_" + tag);
        game.tap("ButtonRand", 1.0f);
        game.capture("feedback_numbers_in_order_" + tag);
        // Nothing was recorded for addition 7, so the statistics screen opens with an empty chart.
        game.host->prefs()->set_int("selectedNumber", 7);
        game.go("MathStatistic", 1.5f);
        game.capture("feedback_stats_empty_" + tag);
        // The earlier tap on ButtonRand switched the menu to in order, so mixed order is asked for
        // again. The six sums are reused for set 220, whose pin then counts 4 of 6.
        choose_exercise(game, "AddSub", 110, 1);
        tw::MathResults::append("AddSub", 120, 80.0, 0);
        tw::MathSession::store("AddSub", 220, ex, order, 4, 10.0, 0);
        game.go("MathSelectNumber", 1.0f);
        game.capture("feedback_drawn_sets_" + tag);
    });
}

TEST_F(MathMenusTest, BackAndStatisticsLeadWhereTheyShould) {
    choose_exercise(game, "Sub", 1);
    game.go("MathSelectNumber");
    // The title follows the operation: subtraction uses the second label, while an unknown
    // operation falls back to the first, as the last test checks.
    EXPECT_EQ(game.node("TextMeshDiff")->find_label()->text(), game.host->loc()->t_flat("labelButtonTrainingDiff2"));
    game.tap("ButtonStats", 0.5f);
    EXPECT_EQ(current(), "math_statistic");
    // Leaving the statistics goes back to the number cards they were opened from. Only the Escape
    // after that leads on to the operation menu.
    game.tap("ButtonExit", 0.5f);
    EXPECT_EQ(current(), "math_select_number");
    game.rt->key(rt::KeyCode::Escape);
    game.step_seconds(0.5f);
    EXPECT_EQ(current(), "math_select_difficulty");
}

TEST_F(MathMenusTest, AnUnknownOperationShowsNoMenuAndTheAdditionTitle) {
    // "Pow" is none of the operations the cards can choose. The screen must still open, with the
    // menus checked below hidden and a title to show.
    choose_exercise(game, "Pow", 1);
    game.go("MathSelectNumber");
    for (const char* menu : {"MenuAdd", "MenuMul", "MenuAddSub"})
        EXPECT_FALSE(game.node(menu)->is_visible_in_tree()) << menu;
    EXPECT_EQ(game.node("TextMeshDiff")->find_label()->text(), game.host->loc()->t_flat("labelButtonTrainingDiff1"));
}

}  // namespace
