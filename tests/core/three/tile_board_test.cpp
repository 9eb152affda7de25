// The tile board of the three-number game on small hand-built layouts: fixed tile places when a tile or
// slot is missing, dealing the number tiles (all present and with one missing), which tile a press
// picks, the snapping distance and its ties, and what a drop on a free or a taken slot does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../toolkit/toolkit_fixture.h"
#include "core/three/fact_families.h"
#include "core/three/tile_board.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"

namespace {

using nlohmann::json;
using tw::TileBoard;

// A layout node 100 x 40 with a picture, at a place.
json piece(const std::string& name, float x, float y, const std::string& text = "") {
    json d = {{"name", name}, {"x", x}, {"y", y},
              {"sprite", {{"texture", "pics/box.png"}, {"trim", {0, 0, 100, 40}}}}};
    if (!text.empty()) d["text"] = {{"text", text}};
    return d;
}

struct BoardFixture {
    twtest::ToolkitRes res;
    rt::Node root;
    tw::TkNode* move = nullptr;
    tw::TkNode* form = nullptr;
    TileBoard board;
    std::vector<std::string> missing;

    // Tiles 200 apart on a row at y 300; slots 200 apart at y 0. `skip` names nodes left out.
    explicit BoardFixture(const std::set<std::string>& skip = {}) {
        json tiles = json::array(), slots = json::array();
        const char* texts[] = {"2", "3", "5", "+", "\u2212"};
        for (int i = 0; i < 5; ++i)
            if (!skip.count(TileBoard::TILE_NAMES[(size_t)i]))
                tiles.push_back(piece(TileBoard::TILE_NAMES[(size_t)i], 200.0f * (float)i, 300, texts[i]));
        for (int i = 0; i < 4; ++i)
            if (!skip.count(TileBoard::SLOT_NAMES[(size_t)i]))
                slots.push_back(piece(TileBoard::SLOT_NAMES[(size_t)i], 200.0f * (float)i, 0));
        move = tw::TkLayout::build_node(&root, {{"name", "ExampleMove"}, {"children", tiles}});
        form = tw::TkLayout::build_node(&root, {{"name", "ExampleForm"}, {"children", slots}});
        missing = board.collect(move, form);
    }
    tw::TkNode* tile(const char* name) { return tw::find_tk_node(move, name, false); }
};

TEST(TileBoard, MissingNodesLeaveTheirPlaceEmptyAndAreNamed) {
    BoardFixture f({"Number2", "B"});
    EXPECT_EQ(f.missing, (std::vector<std::string>{"Number2", "B"}));
    EXPECT_EQ(f.board.tile(0), f.tile("Number1"));
    EXPECT_EQ(f.board.tile(1), nullptr);
    EXPECT_EQ(f.board.tile(2), f.tile("Number3"));
    EXPECT_EQ(f.board.tile(4), f.tile("OperationSub"));
    EXPECT_EQ(f.board.home(2), rt::Vec2(400, 300));
    EXPECT_FALSE(f.board.has_all_slots());
    EXPECT_EQ(f.board.slot_value(2), "");

    BoardFixture whole;
    EXPECT_TRUE(whole.missing.empty());
    EXPECT_TRUE(whole.board.has_all_slots());
}

TEST(TileBoard, DealingPutsTileEntryIOnHomeI) {
    struct Case { std::array<int, 3> entry; float x_of[3]; };  // home x of Number1, Number2, Number3
    const Case cases[] = {{{0, 1, 2}, {0, 200, 400}},  {{1, 0, 2}, {200, 0, 400}}, {{2, 0, 1}, {200, 400, 0}},
                          {{2, 1, 0}, {400, 200, 0}},  {{1, 2, 0}, {400, 0, 200}}, {{0, 2, 1}, {0, 400, 200}}};
    BoardFixture f;
    for (const Case& c : cases) {
        f.tile("OperationAdd")->position = {55, 66};  // the operators go back to their own homes
        f.board.deal(c.entry);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.board.tile(i)->position, rt::Vec2(c.x_of[i], 300)) << c.entry[0] << c.entry[1] << c.entry[2];
        EXPECT_EQ(f.tile("OperationAdd")->position, rt::Vec2(600, 300));
        EXPECT_EQ(f.tile("OperationSub")->position, rt::Vec2(800, 300));
        // The deal is remembered per tile, so a line sent back finds each tile's own place.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.board.dealt_place(i), rt::Vec2(c.x_of[i], 300));
        EXPECT_EQ(f.board.dealt_place(3), rt::Vec2(600, 300));
    }
}

TEST(TileBoard, TilesOnSlotsAreListedInSlotOrder) {
    BoardFixture f;
    EXPECT_TRUE(f.board.tiles_on_slots().empty());
    EXPECT_EQ(f.board.dealt_place(2), rt::Vec2(400, 300)) << "before any deal a tile's place is its home";
    f.board.put_on_slot(2, 3);  // Number3 on C
    f.board.put_on_slot(4, 0);  // OperationSub on A
    f.tile("Number1")->position = {402, 0};  // two units beside B: not on it
    EXPECT_EQ(f.board.tiles_on_slots(), (std::vector<int>{4, 2}));
}

TEST(TileBoard, DealingWithoutASecondNumberTileKeepsTheOthersOnTheirTwoHomes) {
    // With Number2 missing, the remaining tiles keep the order the entry gives them, on homes 0 and 2.
    struct Case { std::array<int, 3> entry; float x1, x3; };
    const Case cases[] = {{{0, 1, 2}, 0, 400}, {{1, 0, 2}, 0, 400}, {{2, 0, 1}, 400, 0},
                          {{2, 1, 0}, 400, 0}, {{1, 2, 0}, 400, 0}, {{0, 2, 1}, 0, 400}};
    BoardFixture f({"Number2"});
    for (const Case& c : cases) {
        f.board.deal(c.entry);
        EXPECT_EQ(f.tile("Number1")->position, rt::Vec2(c.x1, 300)) << c.entry[0] << c.entry[1] << c.entry[2];
        EXPECT_EQ(f.tile("Number3")->position, rt::Vec2(c.x3, 300)) << c.entry[0] << c.entry[1] << c.entry[2];
        EXPECT_EQ(f.tile("OperationAdd")->position, rt::Vec2(600, 300));
    }
}

TEST(TileBoard, APressPicksTheTopmostTileUnderIt) {
    BoardFixture f;
    f.tile("Number3")->position = {10, 300};  // overlaps Number1 (at 0, 300); the later tile is on top
    struct Case { rt::Vec2 at; int tile; };
    const Case cases[] = {{{-45, 300}, 0}, {{30, 300}, 2}, {{600, 300}, 3}, {{849.9f, 319.9f}, 4},
                          {{850, 300}, -1}, {{300, 300}, -1}, {{0, 0}, -1}};
    for (const Case& c : cases) EXPECT_EQ(f.board.tile_at(c.at), c.tile) << c.at.x << "," << c.at.y;
    f.tile("Number3")->visible = false;
    EXPECT_EQ(f.board.tile_at({30, 300}), 0);

    // A tile without a picture of its own is found through a child's picture.
    BoardFixture g({"OperationAdd"});
    tw::TkNode* add = tw::TkLayout::build_node(
        g.move, {{"name", "OperationAdd"}, {"x", 600}, {"y", 300}, {"text", {{"text", "+"}}},
                 {"children", json::array({piece("Face", 0, 100)})}});
    g.board.collect(g.move, g.form);
    EXPECT_EQ(g.board.tile(3), add);
    EXPECT_EQ(g.board.tile_at({600, 400}), 3);
    EXPECT_EQ(g.board.tile_at({600, 300}), -1);
}

TEST(TileBoard, ATileSnapsToTheNearestSlotStrictlyWithinTheDistance) {
    BoardFixture f;
    tw::TkNode* t = f.tile("Number1");
    struct Case { rt::Vec2 at; int slot; };
    const Case cases[] = {{{0, 57.5f}, 0},  {{0, 57.6f}, -1}, {{57.5f, 0}, 0},   {{142.5f, 0}, 1},
                          {{100, 0}, -1},   {{400, -57}, 2},  {{600, 20}, 3},    {{-57.7f, 0}, -1}};
    for (const Case& c : cases) {
        t->position = c.at;
        EXPECT_EQ(f.board.snap_target(0), c.slot) << c.at.x << "," << c.at.y;
    }
    // On equal distance the earlier slot wins.
    BoardFixture g;
    g.form->find_child("Operaion")->position = {60, 0};
    g.tile("Number1")->position = {30, 10};
    EXPECT_EQ(g.board.snap_target(0), 0);
}

TEST(TileBoard, DropsLandOnAFreeSlotSwapOnATakenOneAndStayElsewhere) {
    BoardFixture f;
    // Number1 dropped near A: on A, nothing displaced.
    f.tile("Number1")->position = {30, 20};
    TileBoard::Drop d = f.board.settle(0, {0, 300});
    EXPECT_EQ(d.slot, 0);
    EXPECT_EQ(d.displaced, -1);
    EXPECT_EQ(f.tile("Number1")->position, rt::Vec2(0, 0));
    EXPECT_EQ(f.board.slot_value(0), "2");

    // Number3 picked up at its home and dropped near A: it takes A, Number1 goes to Number3's home.
    f.tile("Number3")->position = {-20, 10};
    d = f.board.settle(2, {400, 300});
    EXPECT_EQ(d.slot, 0);
    EXPECT_EQ(d.displaced, 0);
    EXPECT_EQ(f.tile("Number3")->position, rt::Vec2(0, 0));
    EXPECT_EQ(f.tile("Number1")->position, rt::Vec2(400, 300));

    // Far from every slot: the tile stays where it was let go.
    f.tile("OperationAdd")->position = {100, 150};
    d = f.board.settle(3, {600, 300});
    EXPECT_EQ(d.slot, -1);
    EXPECT_EQ(f.tile("OperationAdd")->position, rt::Vec2(100, 150));

    // A tile sits on a slot within one pixel of its centre.
    f.tile("OperationAdd")->position = {200.9f, 0};
    EXPECT_EQ(f.board.occupant(1), 3);
    f.tile("OperationAdd")->position = {201.1f, 0};
    EXPECT_EQ(f.board.occupant(1), -1);
}

TEST(TileBoard, TheSlotsSpellTheLine) {
    BoardFixture f;
    EXPECT_EQ(f.board.line(), "   = ");
    // Number3 on A, OperationSub (showing "−") on the operator slot, Number1 on B, Number2 on C.
    const std::pair<int, int> placed[] = {{2, 0}, {4, 1}, {0, 2}, {1, 3}};
    for (const auto& [tile, slot] : placed) f.board.put_on_slot(tile, slot);
    EXPECT_EQ(f.board.line(), "5 - 2 = 3");
}

}  // namespace

namespace {

TEST(TileBoard, ATilePushedOntoAnothersPlaceInTheRowTakesThatPlace) {
    BoardFixture f;
    f.board.deal({2, 0, 1});
    // Number1 (dealt to home 1) on A, then Number2 (dealt to home 2) from its place onto A: Number1 is
    // pushed out onto that place, and the two trade their places in the row.
    f.tile("Number1")->position = {10, 10};
    f.board.settle(0, f.board.dealt_place(0));
    f.tile("Number2")->position = {-10, 5};
    f.board.settle(1, f.board.dealt_place(1));
    EXPECT_EQ(f.tile("Number1")->position, f.board.home(2));
    EXPECT_EQ(f.board.dealt_place(0), f.board.home(2));
    EXPECT_EQ(f.board.dealt_place(1), f.board.home(1));
    // A swap between two slots leaves the places in the row as they were.
    f.tile("Number3")->position = {190, 0};
    f.board.settle(2, f.board.dealt_place(2));
    f.tile("Number3")->position = {5, 0};
    f.board.settle(2, {200, 0});
    EXPECT_EQ(f.board.dealt_place(2), f.board.home(0));
    EXPECT_EQ(f.board.dealt_place(1), f.board.home(1));
}

}  // namespace
