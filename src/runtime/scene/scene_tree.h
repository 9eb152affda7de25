// scene_tree.h: the live tree and its frame. One SceneTree per App. A frame is:
//   route input (top-most first, until consumed) -> process(dt) -> tweens -> deferred calls
//   -> delete queued nodes -> draw (sorted by z, then tree order).
// Deferred calls are how a screen switch lands at the end of the frame.
#pragma once
#include <functional>
#include <memory>
#include <cstdint>
#include <vector>

#include "runtime/scene/input.h"
#include "runtime/scene/node.h"

namespace rt {

class Canvas;
class Tween;

class SceneTree {
public:
    SceneTree();
    ~SceneTree();

    Node* root() const { return _root.get(); }

    // Maps view coordinates to output pixels when drawing (the App's scale for large windows). Nodes and
    // input stay in view coordinates, so layouts and hit tests never see it.
    Transform2D view_transform;

    // Routes one event to input-enabled nodes, top-most (last drawn) first, until consumed.
    void route_input(InputEvent& event);
    // Runs process, tweens, deferred calls and deletions for one frame of dt seconds.
    void advance(float dt);
    // Draws every visible node into the canvas, sorted by effective z, then tree order; a node whose
    // modulation comes to alpha 0 (its own fade or an ancestor's) is skipped, since it would change nothing.
    void draw(Canvas& canvas);

    // Runs fn at the end of the current frame (after tweens), in the order queued.
    void call_deferred(std::function<void()> fn);
    // Runs fn once after `seconds` of frame time (a one-shot timer bound to an optional node).
    void call_later(float seconds, std::function<void()> fn, NodeRef bound = {});

    // Tween bookkeeping (used by Node::create_tween and Tween itself).
    void add_tween(std::shared_ptr<Tween> tween);
    int running_tween_count() const;

    // Seconds of frame time since the tree was made (sum of dt).
    double time() const { return _time; }
    uint64_t frame() const { return _frame; }

private:
    friend class Node;
    // One node to draw with what the walk already knows about it.
    struct DrawItem {
        Node* node;
        NodeRef ref;
        int z;
        Transform2D xf;
        Color modulate;  // inherited modulate (self_modulate is applied at draw time)
    };
    void collect_draw_order(std::vector<DrawItem>& out);
    void collect_subtree(Node* node, const Transform2D& parent_xf, Color parent_mod, int parent_z,
                         std::vector<DrawItem>& out);
    void run_timers();
    void run_deferred();
    void delete_queued();

    std::unique_ptr<Node> _root;
    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::function<void()>> _deferred;
    struct Timer { double at; uint64_t order; std::function<void()> fn; NodeRef bound; bool has_bound; };
    std::vector<Timer> _timers;
    uint64_t _timer_order = 0;
    std::vector<NodeRef> _queued;
    std::vector<DrawItem> _draw_items;  // reused between frames
    std::vector<NodeRef> _walk;         // reused between frames (process and input lists)
    double _time = 0.0;
    uint64_t _frame = 0;
};

}  // namespace rt
