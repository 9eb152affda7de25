// node.cpp: the node tree: ownership, enter/exit propagation, inherited transform, z, visibility and
// colour, lookup by name and path, and the slot table behind NodeRef.
#include "runtime/scene/node.h"

#include "runtime/platform/log.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/scene/tween.h"

namespace rt {

// --- slot table --------------------------------------------------------------------------------
// One entry per slot: the live node (or null) and the generation a handle must match. Slots are reused
// through a free list; a generation only ever grows, so a handle to a dead node can never match a later
// node in the same slot. The table is deliberately leaked so nodes destroyed during static teardown
// still find it (rejected alternative: a static vector, destroyed in an unknown order).
namespace {

struct Slot {
    Node* node = nullptr;
    uint32_t gen = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<uint32_t> free_list;
    int live = 0;
};

SlotTable& slot_table() {
    static SlotTable* table = new SlotTable();
    return *table;
}

uint32_t acquire_slot(Node* node) {
    SlotTable& t = slot_table();
    uint32_t slot;
    if (!t.free_list.empty()) {
        slot = t.free_list.back();
        t.free_list.pop_back();
    } else {
        slot = (uint32_t)t.slots.size();
        t.slots.push_back(Slot{});
    }
    t.slots[slot].node = node;
    t.live++;
    return slot;
}

void release_slot(uint32_t slot) {
    SlotTable& t = slot_table();
    if (slot == 0 || slot >= t.slots.size()) return;
    t.slots[slot].node = nullptr;
    t.slots[slot].gen++;
    t.free_list.push_back(slot);
    t.live--;
}

}  // namespace

int live_node_count() { return slot_table().live; }

NodeRef::NodeRef(const Node* n) {
    if (!n || n->_slot == 0) return;
    _slot = n->_slot;
    _gen = slot_table().slots[_slot].gen;
}

Node* NodeRef::get() const {
    if (_slot == 0) return nullptr;
    const SlotTable& t = slot_table();
    if (_slot >= t.slots.size() || t.slots[_slot].gen != _gen) return nullptr;
    return t.slots[_slot].node;
}

// --- life --------------------------------------------------------------------------------------

Node::Node(std::string name) : _name(std::move(name)) { _slot = acquire_slot(this); }

Node::~Node() {
    // Handles go null before anything else, so tweens and timers never see a half-destroyed node.
    release_slot(_slot);
    _slot = 0;
    // Children go first and one by one, each seeing a parent that is still whole.
    while (!_children.empty()) {
        std::unique_ptr<Node> c = std::move(_children.back());
        _children.pop_back();
        c->_parent = nullptr;
        c.reset();
    }
}

// --- tree --------------------------------------------------------------------------------------

Node* Node::add_child(std::unique_ptr<Node> child, int index) {
    if (!child) {
        warn("Node '" + _name + "': add_child with no node");
        return nullptr;
    }
    Node* raw = child.get();
    for (const Node* a = this; a; a = a->_parent) {
        if (a == raw) {
            // Deleting it would delete this node too; leaking it is the lesser harm of a caller bug.
            error("Node '" + _name + "': add_child of its own ancestor '" + raw->_name + "' refused");
            child.release();
            return nullptr;
        }
    }
    raw->_parent = this;
    if (index < 0 || index > (int)_children.size()) index = (int)_children.size();
    _children.insert(_children.begin() + index, std::move(child));
    if (_tree) raw->propagate_enter(_tree);
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->_parent != this) {
        warn("Node '" + _name + "': remove_child of a node that is not its child");
        return nullptr;
    }
    if (child->_tree) child->propagate_exit();
    // Exit handlers may have reordered or removed children: find it again.
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) {
            std::unique_ptr<Node> owned = std::move(_children[i]);
            _children.erase(_children.begin() + (long)i);
            owned->_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Node::queue_free() {
    if (_queued_free) return;
    _queued_free = true;
    if (_tree) _tree->_queued.push_back(ref());
}

Node* Node::child(int index) const {
    if (index < 0 || index >= (int)_children.size()) return nullptr;
    return _children[(size_t)index].get();
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return (int)i;
    return -1;
}

void Node::move_child(Node* child, int to_index) {
    if (!child || child->_parent != this) {
        warn("Node '" + _name + "': move_child of a node that is not its child");
        return;
    }
    int from = child->index_in_parent();
    if (to_index < 0 || to_index >= (int)_children.size()) to_index = (int)_children.size() - 1;
    if (from == to_index) return;
    std::unique_ptr<Node> owned = std::move(_children[(size_t)from]);
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + to_index, std::move(owned));
}

Node* Node::find_child(const std::string& name, bool recursive) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
        if (!recursive) continue;
        // Pre-order: a child, then its whole subtree, then the next child.
        if (Node* found = c->find_child(name, true)) return found;
    }
    return nullptr;
}

Node* Node::find_path(const std::string& path) const {
    const Node* at = this;
    size_t pos = 0;
    while (at && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part == "..") at = at->_parent;
        else if (!part.empty() && part != ".") at = at->find_child(part);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return const_cast<Node*>(at);
}

void Node::propagate_enter(SceneTree* tree) {
    _tree = tree;
    if (_queued_free) tree->_queued.push_back(ref());
    for (auto& t : _pending_tweens) tree->add_tween(std::move(t));
    _pending_tweens.clear();
    NodeRef self = ref();
    enter_tree();
    if (self.alive() && on_enter) on_enter();
    if (!self.alive()) return;
    // By index: enter handlers may add children (already entered by add_child), remove some, or even
    // discard this node. When the list shifted under the walk, it looks again from the start, so no
    // child is left outside the tree.
    for (size_t i = 0; i < _children.size(); ++i) {
        Node* c = _children[i].get();
        if (c->_tree == tree) continue;
        c->propagate_enter(tree);
        if (!self.alive()) return;
        if (i >= _children.size() || _children[i].get() != c) i = (size_t)-1;
    }
}

void Node::propagate_exit() {
    // Exit handlers may remove children too; as on entry, a shifted list is walked again.
    for (size_t i = 0; i < _children.size(); ++i) {
        Node* c = _children[i].get();
        if (!c->_tree) continue;
        c->propagate_exit();
        if (i >= _children.size() || _children[i].get() != c) i = (size_t)-1;
    }
    exit_tree();
    if (on_exit) on_exit();
    _tree = nullptr;
}

// --- transform, z, visibility, colour ------------------------------------------------------------

Transform2D Node::global_transform() const {
    Transform2D t = local_transform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->local_transform() * t;
    return t;
}

Vec2 Node::to_global_parent(Vec2 p) const { return _parent ? _parent->to_global(p) : p; }

void Node::set_global_position(Vec2 p) { position = _parent ? _parent->to_local(p) : p; }

int Node::effective_z() const {
    if (z_relative && _parent) return _parent->effective_z() + z_index;
    return z_index;
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->visible || n->_queued_free) return false;
    return true;
}

Color Node::global_modulate() const {
    Color c = modulate;
    for (const Node* p = _parent; p; p = p->_parent) c = p->modulate * c;
    return c;
}

std::shared_ptr<Tween> Node::create_tween() {
    auto t = std::make_shared<Tween>(ref());
    if (_tree) _tree->add_tween(t);
    else _pending_tweens.push_back(t);
    return t;
}

}  // namespace rt
