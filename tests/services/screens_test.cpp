// Screen navigation with small test screens on a bare scene tree: the deferred switch, the "Level"
// rule, refused names and the preferences save on every switch.
#include "services/navigation/screens.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "runtime/scene/scene_tree.h"
#include "services/game_data.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"
#include "service_env.h"

namespace {

// A screen that records its life in a shared journal.
class TestScreen : public rt::Node {
public:
    // The entry is made in the constructor, so the journal shows the moment a factory ran, not the
    // moment a switch was asked for.
    TestScreen(std::string name, std::vector<std::string>& journal) : rt::Node(name), _journal(journal) {
        _journal.push_back("make " + name);
    }
    // The base part is still whole while this body runs, so name() can still be read here.
    ~TestScreen() override { _journal.push_back("destroy " + this->name()); }

protected:
    void exit_tree() override { _journal.push_back("exit " + name()); }

private:
    // Only a reference: the journal belongs to the fixture and must outlive the screens, which
    // write to it even in their destructors.
    std::vector<std::string>& _journal;
};

// Navigator over a bare tree with a recording screen registered for each file of SCREEN_MAP. A
// test asks for a switch with go_to, steps the tree with frame(), then reads the journal and the
// current screen.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        screens.attach(&tree);
        for (const auto& e : tw::SCREEN_MAP) {
            // The file name is copied and captured by value because the factory runs long after
            // this loop has ended.
            std::string file(e.file);
            screens.register_screen(file, [this, file] { return std::make_unique<TestScreen>(file, journal); });
        }
    }
    // One step of a sixtieth of a second. A switch queued before or during the step has landed
    // when it returns.
    void frame() { tree.advance(1.0f / 60.0f); }

    twtest::ServiceEnv env;
    tw::GameLog log{env.log_options()};
    tw::Prefs prefs{&log};
    tw::GameData data;
    std::vector<std::string> journal;  // before the tree: screens write to it while the tree dies
    rt::SceneTree tree;
    // Declared last and so destroyed first, while the log, preferences, data and tree it was given
    // are still alive.
    tw::Screens screens{&log, &prefs, &data};
};

TEST_F(ScreensTest, SwitchLandsAtTheEndOfTheFrameAndReplacesTheOldScreenWhole) {
    screens.go_to("StartScene");
    EXPECT_EQ(screens.current(), nullptr);  // not before the frame ends
    EXPECT_TRUE(journal.empty());
    frame();
    ASSERT_NE(screens.current(), nullptr);
    EXPECT_EQ(screens.current_file(), "start_scene");
    EXPECT_EQ(screens.current()->parent(), tree.root()->find_child("Screens"));
    // A NodeRef can still be asked alive() after the node is gone, where the raw pointer from
    // current() would dangle.
    rt::NodeRef old = screens.current()->ref();
    old.get()->add<rt::Node>("child");  // a subtree goes with its screen

    // Drops the "make start_scene" entry so the comparison below covers the second switch alone.
    journal.clear();
    screens.go_to("MathGame");
    EXPECT_TRUE(old.alive());  // the caller's handler still runs against the old screen
    frame();
    EXPECT_FALSE(old.alive());
    // The order matters: the old screen leaves the tree and is destroyed before the new one is
    // made, so the two do not exist side by side.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit start_scene", "destroy start_scene", "make math_game"}));
    EXPECT_EQ(screens.current_file(), "math_game");
    EXPECT_EQ(tree.root()->find_child("Screens")->child_count(), 1);
}

// Checks both directions: each row resolves and opens its file, then the map must have the same
// size and hold no entry outside the rows.
TEST_F(ScreensTest, TheScreenMapIsTheTableOfTenNamesAndFiles) {
    struct Row { const char* name; const char* file; } rows[] = {
        {"StartScene", "start_scene"}, {"SelectDifficulty", "select_difficulty"}, {"SelectLevel", "select_level"},
        {"MathSelectDifficulty", "math_select_difficulty"}, {"MathSelectNumber", "math_select_number"},
        {"MathGame", "math_game"}, {"MathStatistic", "math_statistic"},
        {"MathThreeSelectNumber", "math_three_select_number"}, {"MathThreeGame", "math_three_game"},
        {"Paint", "paint"}};
    for (const Row& r : rows) {
        EXPECT_EQ(tw::Screens::screen_file(r.name), std::optional<std::string>(r.file)) << r.name;
        screens.go_to(r.name);
        frame();
        EXPECT_EQ(screens.current_file(), r.file) << r.name;
    }
    // No other name is in the map.
    EXPECT_EQ(tw::SCREEN_MAP.size(), std::size(rows));
    for (const auto& e : tw::SCREEN_MAP) {
        bool listed = false;
        for (const Row& r : rows) listed = listed || (e.name == r.name && e.file == r.file);
        EXPECT_TRUE(listed) << e.name;
    }
}

// After "Level" the leading digits are read as the level, so "Level7b" gives 7. Zero, a negative
// number, no digits or a number too large still open the paint screen but leave the level at 4.
TEST_F(ScreensTest, LevelNamesOpenThePaintScreen) {
    struct Case { const char* name; int level; };
    for (const Case& c : {Case{"Level12", 12}, Case{"Level0", 4}, Case{"Level-3", 4}, Case{"Level", 4},
                          Case{"Levelabc", 4}, Case{"Levels", 4}, Case{"Level7b", 7},
                          Case{"Level99999999999999999999", 4}}) {
        // Starting from 4, which none of the names spells, tells a level left alone from one that
        // was parsed. Going through StartScene makes sure "paint" comes from this case and not
        // from the one before.
        data.current_level = 4;
        screens.go_to("StartScene");
        frame();
        screens.go_to(c.name);
        frame();
        EXPECT_EQ(screens.current_file(), "paint") << c.name;
        EXPECT_EQ(data.current_level, c.level) << c.name;
    }
}

// Names are matched with their case: "startscene" and "level3" are refused just like an empty
// name.
TEST_F(ScreensTest, UnknownNameKeepsTheScreenAndSavesNothing) {
    screens.go_to("StartScene");
    frame();
    rt::Node* current = screens.current();
    // Leaves a change pending, so a save made by a refused call would show both in the flag and as
    // a file.
    prefs.set_int("selectedNumber", 20);
    for (const char* name : {"Nope", "", "startscene", "level3"}) {
        screens.go_to(name);
        frame();
        EXPECT_EQ(screens.current(), current) << name;
        // The first 14 characters of a block come before its level tag and are cut off for the
        // comparison.
        EXPECT_EQ(log.ring().back().substr(14), "ERR [Scene] unknown screen\n- name: `" + std::string(name) + "`");
    }
    EXPECT_TRUE(prefs.is_changed());
    EXPECT_FALSE(env.user.exists("tintwise.cfg"));
}

// There is no frame() here on purpose: the save happens inside go_to itself, before the new screen
// is built.
TEST_F(ScreensTest, ChangedPreferenceIsOnDiskOnceTheNextScreenIsChosen) {
    prefs.set_string("selectedOperation", "Div");
    screens.go_to("MathSelectNumber");
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nselectedOperation=\"Div\"\n");
}

TEST_F(ScreensTest, ScreenWithoutFactoryIsRefused) {
    // A second navigator on the same tree without any factory: the name is in the map, but nothing
    // can build its file.
    tw::Screens bare(&log, &prefs, &data);
    bare.attach(&tree);
    prefs.set_int("x", 1);
    bare.go_to("StartScene");
    frame();
    EXPECT_EQ(bare.current(), nullptr);
    EXPECT_TRUE(twtest::ring_has(log, "ERR [Scene] screen not registered\n- name: `StartScene`\n- file: `start_scene`"));
    // The refusal comes without a save, so the change to x is still pending.
    EXPECT_TRUE(prefs.is_changed());
}

// A later request replaces the queued one. The single journal entry proves that the first two
// screens were not even constructed.
TEST_F(ScreensTest, SeveralCallsInOneFrameBuildOnlyTheLast) {
    screens.go_to("StartScene");
    screens.go_to("SelectLevel");
    screens.go_to("MathStatistic");
    frame();
    EXPECT_EQ(journal, std::vector<std::string>{"make math_statistic"});
    EXPECT_EQ(screens.current_file(), "math_statistic");
}

TEST_F(ScreensTest, ScreenMayAskForTheNextScreenFromItsOwnFrameStep) {
    // Registering the same file again replaces the factory from SetUp; with the old one the screen
    // would have no process step and stay current.
    screens.register_screen("start_scene", [this] {
        auto s = std::make_unique<TestScreen>("start_scene", journal);
        // The call comes from inside the screen that is about to be replaced. This works because
        // the switch waits for the end of the frame, when the handler has returned.
        s->on_process = [this](float) { screens.go_to("SelectDifficulty"); };
        return s;
    });
    screens.go_to("StartScene");
    frame();  // builds the start screen
    frame();  // its process asks to move on; the switch lands at the end of this frame
    EXPECT_EQ(screens.current_file(), "select_difficulty");
}

TEST_F(ScreensTest, ClearDropsTheQueuedSwitchAndALaterCallStillLands) {
    screens.go_to("StartScene");
    screens.clear();
    frame();
    EXPECT_EQ(screens.current(), nullptr);
    // Dropping a queued switch is a normal outcome and must not be reported as a failed creation.
    EXPECT_FALSE(twtest::ring_has(log, "screen not created"));

    // A switch asked for after the clear, in the same frame, builds its screen and keeps it.
    screens.go_to("StartScene");
    // The clear falls between two requests of one frame. It must cancel the first without taking
    // the second with it, hence exactly one "make" entry.
    screens.clear();
    screens.go_to("MathGame");
    frame();
    ASSERT_NE(screens.current(), nullptr);
    EXPECT_EQ(screens.current_file(), "math_game");
    EXPECT_EQ(journal, std::vector<std::string>{"make math_game"});
    EXPECT_FALSE(twtest::ring_has(log, "screen not created"));
}

TEST_F(ScreensTest, DestroyedNavigatorLeavesTheQueuedSwitchHarmless) {
    auto temp = std::make_unique<tw::Screens>(&log, &prefs, &data);
    temp->attach(&tree);
    temp->register_screen("start_scene", [this] { return std::make_unique<TestScreen>("x", journal); });
    temp->go_to("StartScene");
    // The navigator goes while its switch is still queued for the end of the frame. The empty
    // journal shows that the factory was not run afterwards.
    temp.reset();
    frame();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
