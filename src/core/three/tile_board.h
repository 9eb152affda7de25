// tile_board.h: the tiles and slots of the three-number game. Five tiles (three numbers and the two
// operators) each keep a fixed place in tile order, empty when the layout lacks the node, so a missing
// tile never shifts the others' homes or the order they are dealt in. Four slots form the line
// "left operator right = result". The board answers the geometry: which tile a press picks, which slot a
// tile snaps to, which tile sits on a slot, and what a drop does (snap, swap or stay).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "runtime/scene/node.h"

namespace tw {

class TkNode;

class TileBoard {
public:
    static constexpr int TILE_COUNT = 5;
    static constexpr int NUMBER_COUNT = 3;
    static constexpr int SLOT_COUNT = 4;
    // A tile snaps to a slot whose centre is nearer than one and a half layout units (1.5 x LAYOUT_UNIT), written
    // out: the float product lands a hair above 57.6, which would snap a tile lying exactly at 57.6.
    static constexpr float SNAP_DIST = 57.6f;
    // A tile whose centre lies this near a slot's centre sits on that slot.
    static constexpr float ON_SLOT = 1.0f;
    static constexpr std::array<const char*, TILE_COUNT> TILE_NAMES = {"Number1", "Number2", "Number3",
                                                                        "OperationAdd", "OperationSub"};
    // "Operaion" (sic) is the layouts' spelling of the operator slot and must stay as it is spelt there.
    static constexpr std::array<const char*, SLOT_COUNT> SLOT_NAMES = {"A", "Operaion", "B", "C"};

    // What a drop did: the slot it landed on and the tile it pushed out (-1 for none).
    struct Drop {
        int slot = -1;
        int displaced = -1;
    };

    // Takes the tiles among the direct children of `move` and the slots among those of `form`, each
    // tile's position as its home; returns the names of the tiles and slots that are missing.
    std::vector<std::string> collect(const rt::Node* move, const rt::Node* form);

    TkNode* tile(int index) const;
    TkNode* slot(int index) const;
    rt::Vec2 home(int index) const { return _homes[(size_t)index]; }
    // Where the last deal put a tile (its home before any deal), or the place it was pushed out onto: a
    // line sent back, or a tile released away from every slot, returns tiles there.
    rt::Vec2 dealt_place(int index) const { return _places[(size_t)index]; }
    // The tiles that sit on a slot, in slot order.
    std::vector<int> tiles_on_slots() const;
    // Whether all four slots exist (a line can only be read then).
    bool has_all_slots() const;

    // The tile a press at a global point picks: the last tile whose picture holds the point, else the last
    // one with a child picture that holds it; -1 for none.
    int tile_at(rt::Vec2 global) const;
    // The slot nearest to a tile's centre, closer than SNAP_DIST (the earlier slot on a tie); -1 for none.
    int snap_target(int tile) const;
    // The first tile other than `except` that sits on a slot; -1 for none.
    int occupant(int slot, int except = -1) const;
    // The text a tile shows (empty without a label) and the text of the tile on a slot (empty if none),
    // with a sign as the tables store it (the minus tile shows "−" and reads "-").
    std::string tile_text(int tile) const;
    std::string slot_value(int slot) const;
    // The line the slots spell in the tables' form: "left operator right = result".
    std::string line() const;

    // Puts a tile's centre on a slot's centre.
    void put_on_slot(int tile, int slot);
    // Settles a dropped tile that was picked up at `origin` (its position in its parent then): on its snap
    // target, sending that slot's occupant to `origin`, or left where it lies.
    Drop settle(int tile, rt::Vec2 origin);
    // Deals the number tiles to the number homes (tile entry[i] to home i) and sends the operators home.
    // With number tiles missing, the present ones keep the order of `entry` among the present homes.
    void deal(const std::array<int, NUMBER_COUNT>& entry);

private:
    std::array<rt::NodeRef, TILE_COUNT> _tiles;
    std::array<rt::Vec2, TILE_COUNT> _homes{};
    std::array<rt::Vec2, TILE_COUNT> _places{};
    std::array<rt::NodeRef, SLOT_COUNT> _slots;
};

}  // namespace tw
