// tile_board.cpp: collecting the tiles and slots, hit tests, snapping, swapping and dealing.
#include "core/three/tile_board.h"

#include <utility>

#include "core/math/math_example.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_node.h"

namespace tw {

namespace {

// Whether a global point lies in a layout node's picture box.
bool picture_holds(const TkNode* n, rt::Vec2 global) {
    return n && !n->sprite_box.empty() && n->sprite_box.contains(n->to_local(global));
}

}  // namespace

std::vector<std::string> TileBoard::collect(const rt::Node* move, const rt::Node* form) {
    std::vector<std::string> missing;
    for (int i = 0; i < TILE_COUNT; ++i) {
        TkNode* t = find_tk_node(move, TILE_NAMES[(size_t)i], false);
        _tiles[(size_t)i] = t ? t->ref() : rt::NodeRef();
        _homes[(size_t)i] = _places[(size_t)i] = t ? t->position : rt::Vec2{};
        if (!t) missing.emplace_back(TILE_NAMES[(size_t)i]);
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        TkNode* s = find_tk_node(form, SLOT_NAMES[(size_t)i], false);
        _slots[(size_t)i] = s ? s->ref() : rt::NodeRef();
        if (!s) missing.emplace_back(SLOT_NAMES[(size_t)i]);
    }
    return missing;
}

TkNode* TileBoard::tile(int index) const {
    return index >= 0 && index < TILE_COUNT ? _tiles[(size_t)index].as<TkNode>() : nullptr;
}

TkNode* TileBoard::slot(int index) const {
    return index >= 0 && index < SLOT_COUNT ? _slots[(size_t)index].as<TkNode>() : nullptr;
}

bool TileBoard::has_all_slots() const {
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (!slot(i)) return false;
    return true;
}

int TileBoard::tile_at(rt::Vec2 global) const {
    // The last tile is drawn on top of the earlier ones, so it is asked first.
    for (int i = TILE_COUNT - 1; i >= 0; --i) {
        TkNode* t = tile(i);
        if (t && t->is_visible_in_tree() && picture_holds(t, global)) return i;
    }
    for (int i = TILE_COUNT - 1; i >= 0; --i) {
        TkNode* t = tile(i);
        if (!t || !t->is_visible_in_tree()) continue;
        for (const auto& c : t->children())
            if (picture_holds(dynamic_cast<TkNode*>(c.get()), global)) return i;
    }
    return -1;
}

int TileBoard::snap_target(int tile_index) const {
    TkNode* t = tile(tile_index);
    if (!t) return -1;
    rt::Vec2 centre = t->global_position();
    int best = -1;
    float best_dist = SNAP_DIST;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        TkNode* s = slot(i);
        if (!s) continue;
        float d = centre.distance_to(s->global_position());
        if (d < best_dist) {  // strictly nearer, so the earlier slot keeps a tie
            best = i;
            best_dist = d;
        }
    }
    return best;
}

int TileBoard::occupant(int slot_index, int except) const {
    TkNode* s = slot(slot_index);
    if (!s) return -1;
    rt::Vec2 centre = s->global_position();
    for (int i = 0; i < TILE_COUNT; ++i) {
        TkNode* t = tile(i);
        if (i != except && t && t->global_position().distance_to(centre) <= ON_SLOT) return i;
    }
    return -1;
}

std::string TileBoard::tile_text(int tile_index) const {
    TkNode* t = tile(tile_index);
    BmLabel* l = t ? t->find_label() : nullptr;
    return l ? l->text() : std::string();
}

std::string TileBoard::slot_value(int slot_index) const {
    int t = occupant(slot_index);
    return t >= 0 ? stored_operator(tile_text(t)) : std::string();
}

std::string TileBoard::line() const {
    return slot_value(0) + " " + slot_value(1) + " " + slot_value(2) + " = " + slot_value(3);
}

void TileBoard::put_on_slot(int tile_index, int slot_index) {
    TkNode* t = tile(tile_index);
    TkNode* s = slot(slot_index);
    if (t && s) t->set_global_position(s->global_position());
}

TileBoard::Drop TileBoard::settle(int tile_index, rt::Vec2 origin) {
    Drop drop;
    drop.slot = snap_target(tile_index);
    if (drop.slot < 0) return drop;
    drop.displaced = occupant(drop.slot, tile_index);
    put_on_slot(tile_index, drop.slot);
    if (TkNode* other = tile(drop.displaced)) {
        other->position = origin;
        // Pushed out onto the dropped tile's place in the row: the two trade places there for good, so a
        // tile sent back to the row later finds its place free.
        if (origin.distance_to(_places[(size_t)tile_index]) <= ON_SLOT)
            std::swap(_places[(size_t)tile_index], _places[(size_t)drop.displaced]);
    }
    return drop;
}

void TileBoard::deal(const std::array<int, NUMBER_COUNT>& entry) {
    // Present number tiles in the order the entry names them, onto the present homes in place order.
    std::vector<int> movers, places;
    for (int i : entry)
        if (tile(i)) movers.push_back(i);
    for (int i = 0; i < NUMBER_COUNT; ++i)
        if (tile(i)) places.push_back(i);
    for (size_t k = 0; k < movers.size(); ++k) _places[(size_t)movers[k]] = _homes[(size_t)places[k]];
    for (int i = NUMBER_COUNT; i < TILE_COUNT; ++i) _places[(size_t)i] = _homes[(size_t)i];
    for (int i = 0; i < TILE_COUNT; ++i)
        if (TkNode* t = tile(i)) t->position = _places[(size_t)i];
}

std::vector<int> TileBoard::tiles_on_slots() const {
    std::vector<int> on;
    for (int s = 0; s < SLOT_COUNT; ++s)
        if (int t = occupant(s); t >= 0) on.push_back(t);
    return on;
}

}  // namespace tw
