// scene_tree.cpp: one frame of the live tree: input routing, process, tweens, timers, deferred calls,
// deletion of queued nodes, and drawing in z then tree order.
#include "runtime/scene/scene_tree.h"

#include <algorithm>

#include "runtime/draw/canvas.h"
#include "runtime/platform/log.h"
#include "runtime/scene/tween.h"

namespace rt {

namespace {
// Timers due within this much of the frame time fire now: a sum of float frame times must not push a
// timer one frame late (rejected alternative: exact comparison, which fires 0.1 s timers a frame late).
constexpr double TIMER_SLACK = 1e-6;
// Deferred calls queued by deferred calls run in the same frame, up to this many rounds; later rounds
// wait for the next frame so a call that re-queues itself cannot hang the loop.
constexpr int MAX_DEFERRED_ROUNDS = 16;
}  // namespace

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) { _root->propagate_enter(this); }

SceneTree::~SceneTree() {
    // Exit handlers run while everything is still whole; tweens and timers go before the nodes so no
    // callback runs against a half-destroyed tree.
    _root->propagate_exit();
    _tweens.clear();
    _timers.clear();
    _deferred.clear();
    _root.reset();
}

// --- input ---------------------------------------------------------------------------------------

void SceneTree::route_input(InputEvent& event) {
    collect_draw_order(_draw_items);
    std::vector<NodeRef> order;
    order.reserve(_draw_items.size());
    for (auto it = _draw_items.rbegin(); it != _draw_items.rend(); ++it)
        if (it->node->input_enabled) order.push_back(it->node->ref());
    for (const NodeRef& r : order) {
        // A handler may hide, free or (by remove_child) destroy nodes further down the list.
        Node* n = r.get();
        if (!n || !n->input_enabled || !n->is_inside_tree() || !n->is_visible_in_tree()) continue;
        n->input(event);
        if (event.consumed) return;
        if (r.alive() && n->on_input) n->on_input(event);
        if (event.consumed) return;
    }
}

// --- frame ---------------------------------------------------------------------------------------

void SceneTree::advance(float dt) {
    _frame++;
    _time += dt;

    // Process: the list is taken before anything runs, so nodes added during process wait a frame.
    _walk.clear();
    std::vector<Node*> stack{_root.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->_queued_free) continue;  // and its subtree
        if (n->process_enabled) _walk.push_back(n->ref());
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
    }
    std::vector<NodeRef> walk;
    walk.swap(_walk);
    for (const NodeRef& r : walk) {
        Node* n = r.get();
        if (!n || !n->is_inside_tree() || !n->process_enabled) continue;
        bool skipped = false;
        for (Node* a = n; a; a = a->_parent) skipped |= a->_queued_free;
        if (skipped) continue;
        n->process(dt);
        if (r.alive() && n->on_process) n->on_process(dt);
    }
    walk.clear();
    _walk.swap(walk);

    // Tweens: a snapshot, so tweens made by tween callbacks start next frame and the list can grow.
    if (!_tweens.empty()) {
        std::vector<std::shared_ptr<Tween>> running = _tweens;
        for (auto& t : running) t->step(dt);
        std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->is_running(); });
    }

    run_timers();
    run_deferred();
    delete_queued();
}

void SceneTree::run_timers() {
    if (_timers.empty()) return;
    std::vector<Timer> due;
    for (size_t i = 0; i < _timers.size();) {
        if (_timers[i].at <= _time + TIMER_SLACK) {
            due.push_back(std::move(_timers[i]));
            _timers.erase(_timers.begin() + (long)i);
        } else {
            ++i;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (Timer& t : due) {
        if (t.has_bound && !t.bound.alive()) continue;
        if (t.fn) t.fn();
    }
}

void SceneTree::run_deferred() {
    for (int round = 0; round < MAX_DEFERRED_ROUNDS && !_deferred.empty(); ++round) {
        std::vector<std::function<void()>> calls;
        calls.swap(_deferred);
        for (auto& fn : calls)
            if (fn) fn();
    }
}

void SceneTree::delete_queued() {
    // Deleting a node can queue others (exit handlers), so take the list one batch at a time.
    for (int round = 0; round < MAX_DEFERRED_ROUNDS && !_queued.empty(); ++round) {
        std::vector<NodeRef> queued;
        queued.swap(_queued);
        for (const NodeRef& r : queued) {
            Node* n = r.get();
            // Gone already (with a queued ancestor), or taken out of the tree by its owner: not ours.
            if (!n || !n->_queued_free || !n->_parent || n->_tree != this) continue;
            n->_parent->remove_child(n);  // the returned owner dies here
        }
    }
}

void SceneTree::call_deferred(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }

void SceneTree::call_later(float seconds, std::function<void()> fn, NodeRef bound) {
    bool has_bound = bound != NodeRef();
    _timers.push_back(Timer{_time + std::max(0.0f, seconds), _timer_order++, std::move(fn), bound, has_bound});
}

void SceneTree::add_tween(std::shared_ptr<Tween> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

int SceneTree::running_tween_count() const {
    int n = 0;
    for (const auto& t : _tweens) n += t->is_running() ? 1 : 0;
    return n;
}

// --- drawing -------------------------------------------------------------------------------------

void SceneTree::collect_subtree(Node* node, const Transform2D& parent_xf, Color parent_mod, int parent_z,
                                std::vector<DrawItem>& out) {
    if (!node->visible || node->_queued_free) return;
    Transform2D xf = parent_xf * node->local_transform();
    Color mod = parent_mod * node->modulate;
    int z = node->z_relative ? parent_z + node->z_index : node->z_index;
    out.push_back(DrawItem{node, node->ref(), z, xf, mod});
    for (const auto& c : node->_children) collect_subtree(c.get(), xf, mod, z, out);
}

void SceneTree::collect_draw_order(std::vector<DrawItem>& out) {
    out.clear();
    collect_subtree(_root.get(), view_transform, Color::white(), 0, out);
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) { return a.z < b.z; });
}

void SceneTree::draw(Canvas& canvas) {
    collect_draw_order(_draw_items);
    for (const DrawItem& item : _draw_items) {
        // A draw handler that frees nodes by remove_child must not leave the list dangling.
        Node* n = item.ref.get();
        if (!n) continue;
        // Every drawing blends by alpha, so a node drawn at alpha 0 leaves no pixel changed: it is not
        // drawn at all, and its pictures are neither decoded nor uploaded before they can show. A
        // screen's first frame is its fade-in at alpha 0.
        Color mod = item.modulate * n->self_modulate;
        if (!(mod.a > 0.0f)) continue;
        canvas.set_transform(item.xf);
        canvas.set_modulate(mod);
        n->draw(canvas);
        if (n->on_draw) n->on_draw(canvas);
    }
}

}  // namespace rt
