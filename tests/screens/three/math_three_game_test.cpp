// The three-number game as a child plays it: the range preference chooses the table, the screen deals
// five tiles onto their homes, tiles snap and swap, a tile dropped away from the slots goes back to the
// row, OK writes new correct lines and sends wrong, repeated and incomplete ones home with the error
// sound, a family is solved (counted and praised) after all its lines, Next deals the next case, and the
// end of the range leads to the start screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <set>

#include "runtime/platform/system.h"
#include "runtime/scene/particles.h"
#include "three_play.h"

namespace {

using twtest::GameHarness;
using twtest::ThreePlay;

const char* const TILES[] = {"Number1", "Number2", "Number3", "OperationAdd", "OperationSub"};

// Enters the game with a stored range (an empty text stores nothing).
void enter_game(GameHarness& game, const std::string& range) {
    if (!range.empty()) game.host->prefs()->set_int("MathThreeGameSelectedNumber", std::stoi(range));
    game.go("MathThreeGame");
}

struct MathThreeGameTest : ::testing::Test {
    GameHarness game;
    ThreePlay play{game};
    void SetUp() override {
        rt::sys::rng().seed(20261230);
        enter_game(game, "10");
        ASSERT_NE(play.screen(), nullptr);
    }
    bool shown(const std::string& name) const {
        tw::TkNode* n = game.node(name);
        return n && n->is_visible_in_tree() && (!n->button || n->button->enabled);
    }
    // Enters every line of the current case, checking it is solved exactly at the last one.
    void solve_case() {
        std::vector<std::string> lines = play.screen()->current_case().lines;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(play.screen()->solved_here());
            play.enter_line(lines[i]);
        }
        EXPECT_TRUE(play.screen()->solved_here()) << lines.front();
    }
};

TEST(MathThreeGameRange, TheStoredRangeChoosesTheTable) {
    struct Case { const char* stored; size_t cases; std::string first_tiles_of_some_case; };
    const Case cases[] = {{"", 22, "2 3 5"}, {"10", 22, "2 3 5"}, {"20", 30, "6 12 6"}, {"7", 22, "1 9 10"}};
    for (const Case& c : cases) {
        GameHarness game;
        enter_game(game, c.stored);
        auto* screen = dynamic_cast<tw::MathThreeGame*>(game.screen());
        ASSERT_NE(screen, nullptr) << c.stored;
        EXPECT_EQ(screen->cases().size(), c.cases) << c.stored;
        EXPECT_EQ(screen->order().size(), c.cases) << c.stored;
        std::set<int> seen(screen->order().begin(), screen->order().end());
        EXPECT_EQ(seen.size(), c.cases) << "order is a permutation";
        bool found = false;
        for (const auto& f : screen->cases()) {
            std::string t = std::to_string(f.triple[0]) + " " + std::to_string(f.triple[1]) + " " +
                            std::to_string(f.triple[2]);
            found |= t == c.first_tiles_of_some_case;
        }
        EXPECT_TRUE(found) << c.stored;
    }
}

TEST_F(MathThreeGameTest, EntryDealsFiveTilesOntoTheirHomesAndHidesNext) {
    ThreePlay& p = play;
    for (const char* t : TILES) EXPECT_TRUE(shown(t)) << t;
    for (const char* s : twtest::THREE_SLOTS) EXPECT_NE(game.node(s), nullptr) << s;
    EXPECT_EQ(p.board(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(p.text_of("OperationAdd"), "+");
    EXPECT_EQ(p.text_of("OperationSub"), "\u2212");  // the long minus a child reads, not a hyphen
    EXPECT_FALSE(shown("ButtonNext"));
    EXPECT_TRUE(shown("ButtonOK"));
    EXPECT_EQ(play.screen()->case_index(), 0);

    // The number tiles carry the triple in its stored order, and stand on the three number homes.
    const auto& triple = play.screen()->current_case().triple;
    std::multiset<std::string> homes, standing;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.text_of(TILES[i]), std::to_string(triple[(size_t)i]));
        rt::Vec2 h = play.screen()->board().home(i);
        homes.insert(std::to_string((int)h.x) + "," + std::to_string((int)h.y));
        rt::Vec2 at = game.node(TILES[i])->position;
        standing.insert(std::to_string((int)at.x) + "," + std::to_string((int)at.y));
    }
    EXPECT_EQ(homes, standing);
    for (int i = 3; i < 5; ++i) EXPECT_EQ(game.node(TILES[i])->position, play.screen()->board().home(i));
}

TEST_F(MathThreeGameTest, PlayingTheWholeRangeSolvesEveryFamilyAndEndsOnTheStartScreen) {
    // The doubles of the range need two lines, every other family four: 82 lines in 22 cases.
    const std::set<std::string> doubles = {"4 4 8", "3 3 6", "5 5 10"};
    int lines_written = 0;
    for (int k = 0; k < 22; ++k) {
        ASSERT_EQ(play.screen()->case_index(), k);
        const auto& t = play.screen()->current_case().triple;
        std::string triple = std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]);
        size_t needed = doubles.count(triple) ? 2 : 4;
        ASSERT_EQ(play.screen()->current_case().lines.size(), needed) << triple;
        solve_case();
        lines_written += (int)needed;
        std::vector<std::string> board = play.board();
        EXPECT_EQ((size_t)std::count_if(board.begin(), board.end(), [](auto& l) { return !l.empty(); }), needed);
        EXPECT_TRUE(play.last_sound_is("win"));
        EXPECT_TRUE(shown("ButtonNext"));
        EXPECT_FALSE(shown("ButtonOK"));
        std::string expected_caption = game.host->loc()->t(k == 21 ? "labelButtonEnd" : "labelButtonNextExample");
        EXPECT_EQ(play.text_of("ButtonNext"), expected_caption) << k;
        ASSERT_TRUE(game.tap("ButtonNext", 0.2f));
        if (k < 21) {
            EXPECT_EQ(play.board(), (std::vector<std::string>{"", "", "", ""}));
            EXPECT_FALSE(shown("ButtonNext"));
            EXPECT_TRUE(shown("ButtonOK"));
        }
    }
    EXPECT_EQ(lines_written, 82);
    game.step_seconds(0.3f);
    EXPECT_EQ(game.host->screens()->current_file(), "start_scene");
}

TEST_F(MathThreeGameTest, ACorrectLineIsWrittenOnceAndARepeatedWrongOrIncompleteLineShakesBackHome) {
    const auto& family = play.screen()->current_case();
    std::string first = family.lines[0];
    // Where the deal put each tile: a line sent back must return every tile exactly there.
    std::vector<rt::Vec2> dealt;
    for (const char* t : TILES) dealt.push_back(game.node(t)->position);
    play.enter_line(first);
    EXPECT_EQ(play.board()[0], tw::line_as_read(first));
    EXPECT_TRUE(play.last_sound_is(family.lines.size() > 1 ? "coin" : "win"));
    EXPECT_EQ(play.on_slot("A").empty(), false) << "a right line stays on the form";

    // The first line is an addition "a + b = c"; "a + c = b" uses the same tiles and is no line.
    std::istringstream in(first);
    std::string a, op, b, eq, c;
    in >> a >> op >> b >> eq >> c;
    struct Case { const char* what; std::function<void()> act; };
    const Case cases[] = {
        {"the same line again", [&] { play.press_ok(); }},
        {"a line that is no line of the family", [&] { play.enter_line(a + " + " + c + " = " + b); }},
        {"a line with an empty slot", [&] {
             play.drag_to_slot(play.on_slot("A").empty() ? "Number1" : play.on_slot("A"), "A");
             play.drag_to_slot("OperationAdd", "Operaion");
             play.press_ok();
         }},
    };
    for (const Case& k : cases) {
        k.act();
        EXPECT_TRUE(play.last_sound_is("error")) << k.what;
        EXPECT_EQ(play.board(), (std::vector<std::string>{tw::line_as_read(first), "", "", ""})) << k.what;
        EXPECT_FALSE(play.screen()->solved_here()) << k.what;
        // Mid-way the tiles swing; when the motion is over they stand where they were dealt, the form empty.
        game.step_seconds(0.7f);
        for (const char* s : twtest::THREE_SLOTS) EXPECT_EQ(play.on_slot(s), "") << k.what << " " << s;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(game.node(TILES[i])->position.x, dealt[i].x, 0.01f) << k.what << " " << TILES[i];
            EXPECT_NEAR(game.node(TILES[i])->position.y, dealt[i].y, 0.01f) << k.what << " " << TILES[i];
        }
    }
}

TEST_F(MathThreeGameTest, AWrongLineSwingsSidewaysBeforeItGoesHome) {
    play.enter_line(play.screen()->current_case().lines[0]);
    std::string on_a = play.on_slot("A");
    rt::Vec2 slot = play.centre("A");
    game.tap("ButtonOK", 0.0f);  // the same line again
    float widest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        game.step_seconds(1.0f / 60.0f);
        rt::Vec2 at = play.centre(on_a);
        if (std::fabs(at.y - slot.y) < 0.5f) widest = std::max(widest, std::fabs(at.x - slot.x));
    }
    EXPECT_GT(widest, 8.0f) << "the tile shakes where it stands before it flies home";
}

TEST_F(MathThreeGameTest, TheCountShowsFinishedFamiliesAndAFinishedFamilyIsPraised) {
    auto count = [&] {
        rt::Node* p = game.screen()->world->find_child("Progress");
        auto* l = p ? dynamic_cast<tw::BmLabel*>(p->find_child("Label")) : nullptr;
        return l && p->is_visible_in_tree() ? l->text() : std::string("<none>");
    };
    auto praise = [&]() -> tw::BmLabel* {
        auto* l = dynamic_cast<tw::BmLabel*>(game.screen()->world->find_child("Praise"));
        return l && l->is_visible_in_tree() ? l : nullptr;
    };
    auto bursts = [&] {
        int n = 0;
        std::function<void(const rt::Node*)> walk = [&](const rt::Node* node) {
            n += dynamic_cast<const rt::ParticleEmitter*>(node) != nullptr;
            for (const auto& c : node->children()) walk(c.get());
        };
        walk(game.screen()->world);
        return n;
    };
    EXPECT_EQ(count(), "0 / 22");
    EXPECT_EQ(praise(), nullptr);
    EXPECT_TRUE(shown("Hint"));
    std::vector<std::string> lines = play.screen()->current_case().lines;
    for (size_t i = 0; i + 1 < lines.size(); ++i) play.enter_line(lines[i]);
    game.step_seconds(3.0f);  // earlier bursts, if any, have run out
    EXPECT_EQ(bursts(), 0) << "a single right line is not yet a family";
    play.enter_line(lines.back());
    EXPECT_TRUE(play.screen()->solved_here());
    EXPECT_GT(bursts(), 0) << "the finished family bursts into stars";
    EXPECT_EQ(count(), "1 / 22");
    tw::BmLabel* word = praise();
    ASSERT_NE(word, nullptr);
    std::vector<std::string> words = game.host->loc()->list("sGoodMessage");
    EXPECT_NE(std::find(words.begin(), words.end(), word->text()), words.end()) << word->text();
    EXPECT_FALSE(shown("Hint")) << "the praise stands in the hint's place";
    game.tap("ButtonNext", 0.3f);
    EXPECT_EQ(count(), "1 / 22");
    EXPECT_EQ(praise(), nullptr);
    EXPECT_TRUE(shown("Hint"));

    GameHarness wide;
    enter_game(wide, "20");
    rt::Node* p = wide.screen()->world->find_child("Progress");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<tw::BmLabel*>(p->find_child("Label"))->text(), "0 / 30");
}

TEST_F(MathThreeGameTest, DroppingOnATakenSlotSwapsAndTilesSwapInsideTheForm) {
    // Number1 onto A, then Number2 onto A: Number2 takes A and Number1 goes where Number2 was picked up.
    play.drag_to_slot("Number1", "A");
    EXPECT_EQ(play.on_slot("A"), "Number1");
    EXPECT_TRUE(play.last_sound_is("key"));
    rt::Vec2 number2_was = game.node("Number2")->position;
    play.drag_to_slot("Number2", "A");
    EXPECT_EQ(play.on_slot("A"), "Number2");
    EXPECT_EQ(game.node("Number1")->position, number2_was);

    // Two tiles in the form change places: OperationAdd on B, then Number2 from A onto B.
    play.drag_to_slot("OperationAdd", "B");
    play.drag_to_slot("Number2", "B");
    EXPECT_EQ(play.on_slot("B"), "Number2");
    EXPECT_EQ(play.on_slot("A"), "OperationAdd");
    game.step_seconds(1.3f);  // the landing bounces settle
    for (const char* t : {"Number2", "OperationAdd"}) {
        EXPECT_NEAR(game.node(t)->scale.x, 1.0f, 0.01f) << t;
        EXPECT_NEAR(game.node(t)->rotation, 0.0f, 0.01f) << t;
        EXPECT_EQ(game.node(t)->z_index, 0) << t;
        EXPECT_TRUE(game.node(t)->z_relative) << t;
    }
}

TEST_F(MathThreeGameTest, ATileDroppedBesideASlotGoesBackToTheRowAndOneJustInsideSnaps) {
    // One and a half layout units (57.6) is the snapping distance: just outside it the tile goes back to
    // where it rests in the row, just inside it the tile lands exactly on the slot.
    const rt::Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const rt::Vec2 rest = play.centre("Number3");
    for (const char* slot : twtest::THREE_SLOTS) {
        for (rt::Vec2 d : directions) {
            rt::Vec2 beside = play.centre(slot) + d * 58.1f;
            play.drag("Number3", beside);
            EXPECT_LT(play.centre("Number3").distance_to(rest), 0.01f) << slot;
            EXPECT_NE(play.on_slot(slot), "Number3") << slot;
            EXPECT_EQ(game.node("Number3")->z_index, 0);
            rt::Vec2 inside = play.centre(slot) + d * 57.1f;
            play.drag("Number3", inside);
            EXPECT_EQ(play.on_slot(slot), "Number3") << slot << " " << d.x << "," << d.y;
            EXPECT_TRUE(play.last_sound_is("key"));
        }
    }
}

TEST_F(MathThreeGameTest, ADraggedTileIsDrawnAboveEverythingAndFollowsThePointerItself) {
    rt::Vec2 from = play.centre("OperationSub");
    game.rt->press(from + rt::Vec2(20, 15));
    EXPECT_EQ(play.screen()->dragged(), 4);
    EXPECT_EQ(game.node("OperationSub")->effective_z(), 400);
    EXPECT_TRUE(play.last_sound_is("move"));
    rt::Vec2 to = {100, 300};
    game.rt->move(to);
    // The tile's centre is under the pointer: the grab offset is not kept.
    EXPECT_LT(play.centre("OperationSub").distance_to(to), 0.01f);
    game.rt->release(to);
    game.step_seconds(0.3f);
    EXPECT_EQ(play.screen()->dragged(), -1);
    EXPECT_TRUE(play.last_sound_is("move"));
    EXPECT_LT(play.centre("OperationSub").distance_to(from), 0.01f) << "back in the row";
    EXPECT_NEAR(game.node("OperationSub")->scale.x, 1.0f, 0.01f);
}

TEST_F(MathThreeGameTest, ATileReleasedOutsideTheWindowComesBackAndTheFamilyCanBeFinished) {
    // A "+" tile let go above the window's top edge, and a number tile below its bottom-left corner.
    rt::Vec2 plus = play.centre("OperationAdd"), number = play.centre("Number1");
    play.drag("OperationAdd", {1200.0f, -100.0f});
    play.drag("Number1", {-200.0f, 900.0f});
    EXPECT_LT(play.centre("OperationAdd").distance_to(plus), 0.01f);
    EXPECT_LT(play.centre("Number1").distance_to(number), 0.01f);
    std::vector<std::string> lines = play.screen()->current_case().lines;
    for (const std::string& line : lines) play.enter_line(line);
    EXPECT_TRUE(play.screen()->solved_here());
}

TEST_F(MathThreeGameTest, EitherTileOfADoubleFillsEitherNumberPlace) {
    // 8 = 4 + 4 written twice over, with the two 4 tiles in both orders: the line is accepted the first
    // time whatever the order, and the second time it is a repeat.
    GameHarness g;
    g.host->prefs()->set_int("MathThreeGameSelectedNumber", 10);
    ThreePlay p{g};
    g.go("MathThreeGame");
    // Advance to a double by solving the cases before it.
    for (int guard = 0; guard < 22; ++guard) {
        const auto& t = p.screen()->current_case().triple;
        if (t[0] == t[1]) break;
        for (const auto& line : p.screen()->current_case().lines) p.enter_line(line);
        g.tap("ButtonNext", 0.2f);
    }
    const auto& t = p.screen()->current_case().triple;
    ASSERT_EQ(t[0], t[1]);
    std::string n = std::to_string(t[0]), sum = std::to_string(t[2]);
    p.drag_to_slot("Number1", "A");
    p.drag_to_slot("OperationAdd", "Operaion");
    p.drag_to_slot("Number2", "B");
    p.drag_to_slot("Number3", "C");
    p.press_ok();
    EXPECT_EQ(p.board()[0], n + " + " + n + " = " + sum);
    EXPECT_TRUE(p.last_sound_is("coin"));
    p.drag_to_slot("Number1", "B");  // the two equal tiles change places
    EXPECT_EQ(p.on_slot("A"), "Number2");
    p.press_ok();
    EXPECT_TRUE(p.last_sound_is("error"));
    p.enter_line(sum + " - " + n + " = " + n);
    EXPECT_TRUE(p.screen()->solved_here());
    EXPECT_EQ(p.board(), (std::vector<std::string>{n + " + " + n + " = " + sum, sum + " \u2212 " + n + " = " + n, "", ""}));
}

TEST_F(MathThreeGameTest, NextBeforeTheCaseIsSolvedDoesNothing) {
    auto triple = play.screen()->current_case().triple;
    play.screen()->ButtonNextExample();
    game.step_seconds(0.2f);
    EXPECT_EQ(play.screen()->case_index(), 0);
    EXPECT_EQ(play.screen()->current_case().triple, triple);
    EXPECT_FALSE(shown("ButtonNext"));
    EXPECT_FALSE(game.host->screens()->switch_pending());
}

TEST_F(MathThreeGameTest, BackAndEscapeLeadToTheRangeMenu) {
    struct Case { const char* how; };
    for (const Case& c : {Case{"back"}, Case{"escape"}}) {
        game.go("MathThreeGame");
        if (std::string(c.how) == "back") ASSERT_TRUE(game.tap("ButtonExit"));
        else game.rt->key(rt::KeyCode::Escape);
        game.step_seconds(0.2f);
        EXPECT_EQ(game.host->screens()->current_file(), "math_three_select_number") << c.how;
    }
}

TEST_F(MathThreeGameTest, ACorrectLineIsLoggedAsFound) {
    std::string line = play.screen()->current_case().lines[1];
    play.enter_line(line);
    bool logged = false;
    for (const auto& block : game.host->log()->ring())
        logged |= block.find("[Math] triplet found") != std::string::npos && block.find(line) != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
