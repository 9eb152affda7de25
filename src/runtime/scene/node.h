// node.h: the scene tree element. Every visible or living thing of the game is a Node: it has a name,
// ordered children it owns, a local transform, a z-order, inherited visibility and colour modulation,
// per-node metadata, enter/exit callbacks, a per-frame process step and a draw step.
//
// Ownership: a parent owns its children (unique_ptr). Nodes are never deleted in the middle of a frame:
// queue_free() marks a node and the SceneTree deletes it at the end of the frame, so handlers that run
// during input or process can still touch it. Anything that must notice a node's death holds a NodeRef,
// a slot + generation handle (rejected alternative: shared_ptr/weak_ptr everywhere, which would make
// ownership of the tree ambiguous and let a screen outlive its discard).
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/types.h"

namespace rt {

class Node;
class Canvas;
class SceneTree;
class Tween;
struct InputEvent;

// Weak handle to a node: slot index plus generation; get() is null once the node is destroyed.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(const Node* n);
    Node* get() const;
    template <class T> T* as() const { return dynamic_cast<T*>(get()); }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    bool operator==(const NodeRef&) const = default;
private:
    uint32_t _slot = 0;  // 0 is never a live slot
    uint32_t _gen = 0;
};

class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree ---------------------------------------------------------------------------------
    // Adds a child at the end of the children (or at index); returns the raw pointer for convenience.
    Node* add_child(std::unique_ptr<Node> child, int index = -1);
    // Creates a node of type T and adds it as the last child.
    template <class T, class... Args> T* add(Args&&... args) {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = p.get();
        add_child(std::move(p));
        return raw;
    }
    // Detaches a child and gives ownership back to the caller (exit-tree callbacks run).
    std::unique_ptr<Node> remove_child(Node* child);
    // Marks the node for deletion at the end of the frame; it is hidden and skipped from then on.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    Node* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    int child_count() const { return (int)_children.size(); }
    Node* child(int index) const;
    int index_in_parent() const;
    void move_child(Node* child, int to_index);
    // Direct child by name; with recursive, the first match depth-first (a node before its descendants).
    Node* find_child(const std::string& name, bool recursive = false) const;
    // Path of names separated by "/", relative to this node ("World/Menu/Button").
    Node* find_path(const std::string& path) const;
    const std::string& name() const { return _name; }
    void set_name(std::string n) { _name = std::move(n); }
    bool is_inside_tree() const { return _tree != nullptr; }
    SceneTree* tree() const { return _tree; }
    NodeRef ref() const { return NodeRef(this); }

    // --- transform ----------------------------------------------------------------------------
    Vec2 position{0, 0};
    Vec2 scale{1, 1};
    float rotation = 0.0f;  // radians
    Transform2D local_transform() const { return Transform2D::make(position, rotation, scale); }
    Transform2D global_transform() const;
    Vec2 to_global(Vec2 local) const { return global_transform().apply(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().inverse().apply(global); }
    Vec2 global_position() const { return to_global_parent(position); }
    void set_global_position(Vec2 p);

    // --- z-order ------------------------------------------------------------------------------
    // Drawing is sorted by effective z, then tree order. Relative z adds the parent's effective z.
    int z_index = 0;
    bool z_relative = true;
    int effective_z() const;

    // --- visibility and colour -----------------------------------------------------------------
    bool visible = true;
    Color modulate;       // inherited by children (alpha fades the whole subtree)
    Color self_modulate;  // this node's own drawing only
    bool is_visible_in_tree() const;
    Color global_modulate() const;  // product of modulate up the tree

    // --- metadata -----------------------------------------------------------------------------
    void set_meta(const std::string& key, std::any value) { _meta[key] = std::move(value); }
    bool has_meta(const std::string& key) const { return _meta.count(key) != 0; }
    void remove_meta(const std::string& key) { _meta.erase(key); }
    // Pointer to the stored value when present and of type T, else null.
    template <class T> T* get_meta(const std::string& key) {
        auto it = _meta.find(key);
        return it == _meta.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    // --- callbacks ----------------------------------------------------------------------------
    // Optional hooks set from outside; the virtual methods below are for subclasses.
    std::function<void()> on_enter;
    std::function<void()> on_exit;
    std::function<void(float)> on_process;
    // Custom drawing without a subclass; runs after draw() with the same canvas state.
    std::function<void(Canvas&)> on_draw;
    // Input without a subclass; runs after input() while the event is not consumed (needs input_enabled).
    std::function<void(InputEvent&)> on_input;

    // Creates a tween bound to this node: it stops when the node is destroyed. A node outside the tree
    // keeps the tween and hands it to the tree when it enters, so effects can be staged before attaching.
    std::shared_ptr<Tween> create_tween();

    // Receive input events (SceneTree routes them top-most first until one is consumed).
    bool input_enabled = false;
    // process() runs every frame while the node is in the tree, parents before children.
    bool process_enabled = true;

protected:
    virtual void enter_tree() {}
    virtual void exit_tree() {}
    virtual void process(float dt) {}
    virtual void draw(Canvas& canvas) {}
    virtual void input(InputEvent& event) {}

private:
    friend class SceneTree;
    friend class NodeRef;
    Vec2 to_global_parent(Vec2 p) const;
    void propagate_enter(SceneTree* tree);
    void propagate_exit();

    std::string _name;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::unordered_map<std::string, std::any> _meta;
    std::vector<std::shared_ptr<Tween>> _pending_tweens;
    uint32_t _slot = 0;
    bool _queued_free = false;
};

// Number of nodes alive in the process (leak checks in tests and tools).
int live_node_count();

}  // namespace rt
