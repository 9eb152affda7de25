// SceneTree frame: draw order and modulation handed to the canvas, input routing and consume, process
// order, timers and deferred calls.
#include <gtest/gtest.h>

#include "runtime/draw/canvas.h"
#include "runtime/scene/scene_tree.h"

using namespace rt;

namespace {

// Records the order nodes draw in and what the canvas carries for each.
struct DrawLog {
    // The three lists grow together, one entry per draw, so the same index describes the same node
    // in each.
    std::vector<std::string> order;
    std::vector<Color> mods;
    std::vector<Vec2> origins;
    // The callback keeps a pointer to this log, so the log must stay where it is and outlive any
    // drawing of the node.
    void watch(Node* n) {
        n->on_draw = [this, n](Canvas& c) {
            order.push_back(n->name());
            mods.push_back(c.modulate());
            origins.push_back(c.transform().origin);
        };
    }
};

// The defaults put a node level with its parent, so that siblings tie and only tree order
// separates them.
Node* add_named(Node* parent, const std::string& name, int z = 0, bool relative = true) {
    Node* n = parent->add<Node>(name);
    n->z_index = z;
    n->z_relative = relative;
    return n;
}

}  // namespace

TEST(SceneTreeDraw, SortsByEffectiveZThenTreeOrder) {
    SceneTree tree;
    DrawLog log;
    Node* back = add_named(tree.root(), "back", -5);
    Node* a = add_named(tree.root(), "a");
    Node* a1 = add_named(a, "a1", 10);
    Node* a2 = add_named(a, "a2");
    Node* b = add_named(tree.root(), "b");  // ties with a and a2: tree order decides
    Node* top = add_named(back, "top", 100, false);
    Node* hidden = add_named(tree.root(), "hidden", 50);
    hidden->visible = false;
    // Its own visible flag stays true. It must drop out because its parent is hidden.
    Node* under_hidden = add_named(hidden, "under_hidden");
    for (Node* n : {back, a, a1, a2, b, top, hidden, under_hidden}) log.watch(n);
    // No renderer is needed, since the log reads only the state the canvas carries.
    Canvas canvas(nullptr);
    tree.draw(canvas);
    // Effective z is -5 for back, 0 for a, a2 and b, 10 for a1 and 100 for top. The sort has to be
    // stable, or the three at 0 could swap places, and a1 draws after b although it comes earlier
    // in the tree.
    EXPECT_EQ(log.order, (std::vector<std::string>{"back", "a", "a2", "b", "a1", "top"}));
}

TEST(SceneTreeDraw, CanvasGetsGlobalTransformAndInheritedTimesSelfModulate) {
    SceneTree tree;
    DrawLog log;
    Node* p = add_named(tree.root(), "p");
    p->position = {10, 20};
    p->modulate = Color(1, 0.5f, 1, 0.5f);
    p->self_modulate = Color(0, 1, 1, 1);  // p's own drawing turns red-free; children do not
    Node* c = add_named(p, "c");
    c->position = {1, 2};
    c->modulate = Color(1, 1, 0.5f, 1);
    log.watch(p);
    log.watch(c);
    Canvas canvas(nullptr);
    tree.draw(canvas);
    // Stops the test here if a draw is missing, as the lines below index into the lists.
    ASSERT_EQ(log.order.size(), 2u);
    // Inherited times own: (1, 0.5, 1, 0.5) * (0, 1, 1, 1).
    EXPECT_EQ(log.mods[0], Color(0, 0.5f, 1, 0.5f));
    // p's modulate times c's: (1, 0.5, 1, 0.5) * (1, 1, 0.5, 1). Red is still 1, which shows that
    // p's self_modulate was not passed down.
    EXPECT_EQ(log.mods[1], Color(1, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(log.origins[1], Vec2(11, 22));
}

TEST(SceneTreeDraw, NodesThatComeToAlphaZeroAreSkippedAndTheirVisibleNeighboursDrawn) {
    // A fade at 0 hides its whole subtree; a node's own alpha 0 hides only its own drawing.
    struct Case {
        const char* what;
        // In order: the parent's modulate alpha, which children inherit; its self_modulate alpha,
        // which they do not; and the child's own modulate alpha.
        float fade_alpha, own_alpha, child_alpha;
        std::vector<std::string> drawn;
    } cases[] = {
        {"fade at 0 hides the subtree", 0.0f, 1.0f, 1.0f, {"other"}},
        {"a fade just above 0 draws it", 0.01f, 1.0f, 1.0f, {"fade", "child", "other"}},
        {"own alpha 0 keeps the children", 1.0f, 0.0f, 1.0f, {"child", "other"}},
        {"a child faded out alone", 1.0f, 1.0f, 0.0f, {"fade", "other"}},
        {"a negative alpha draws nothing either", -0.5f, 1.0f, 1.0f, {"other"}},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        DrawLog log;
        Node* fade = add_named(tree.root(), "fade");
        // The values run from -0.5 to 1, so the skip has to cover everything at or below 0. A test
        // for exactly 0 would let the negative row draw.
        fade->modulate.a = c.fade_alpha;
        fade->self_modulate.a = c.own_alpha;
        Node* child = add_named(fade, "child");
        child->modulate.a = c.child_alpha;
        // The control: nothing fades it, so it has to appear in every row and shows that skipping
        // one subtree does not end the pass.
        Node* other = add_named(tree.root(), "other");
        for (Node* n : {fade, child, other}) log.watch(n);
        Canvas canvas(nullptr);
        tree.draw(canvas);
        EXPECT_EQ(log.order, c.drawn) << c.what;
    }
}

TEST(SceneTreeDraw, QueuedNodeIsNotDrawn) {
    SceneTree tree;
    DrawLog log;
    Node* a = add_named(tree.root(), "a");
    log.watch(a);
    // No advance follows, so the node still exists when the tree is drawn. Being queued is enough
    // to keep it off the canvas.
    a->queue_free();
    Canvas canvas(nullptr);
    tree.draw(canvas);
    EXPECT_TRUE(log.order.empty());
}

// --- input ---------------------------------------------------------------------------------------

namespace {
struct InputLog {
    std::vector<std::string> seen;
    void listen(Node* n, bool consume = false) {
        // The flag and the handler are separate, and a node needs both to receive events.
        n->input_enabled = true;
        n->on_input = [this, n, consume](InputEvent& e) {
            seen.push_back(n->name());
            // Only ever sets the flag, so a listener that does not consume cannot undo an earlier
            // one that did.
            if (consume) e.consumed = true;
        };
    }
};
}  // namespace

TEST(SceneTreeInput, TopMostFirstUntilConsumed) {
    SceneTree tree;
    InputLog log;
    Node* low = add_named(tree.root(), "low");
    Node* high = add_named(tree.root(), "high", 5);
    Node* mid = add_named(tree.root(), "mid");  // after low in tree order: above it
    Node* off = add_named(tree.root(), "off", 9);
    Node* hidden = add_named(tree.root(), "hidden", 10);
    hidden->visible = false;
    log.listen(low);
    log.listen(high);
    log.listen(mid, true);
    log.listen(hidden);
    off->on_input = [&](InputEvent&) { log.seen.push_back("off"); };  // input not enabled
    InputEvent e;
    e.type = InputType::PointerDown;
    tree.route_input(e);
    // Input runs in the reverse of draw order: high at z 5, then mid, which draws over low. mid
    // consumes the event, so low never sees it. hidden and off have higher z but are passed over,
    // one for being invisible and the other for not having input enabled.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"high", "mid"}));
    EXPECT_TRUE(e.consumed);
}

TEST(SceneTreeInput, HandlerDestroyingALowerNodeDoesNotCrashTheRouting) {
    SceneTree tree;
    InputLog log;
    Node* low = add_named(tree.root(), "low");
    Node* high = add_named(tree.root(), "high", 1);
    log.listen(low);
    high->input_enabled = true;
    // low is next in line when it is destroyed. Routing therefore cannot trust plain pointers
    // gathered before the handlers ran; it has to find out that a node is gone before calling it.
    high->on_input = [&](InputEvent&) { tree.root()->remove_child(low); };  // dropped: destroyed now
    InputEvent e;
    tree.route_input(e);
    EXPECT_TRUE(log.seen.empty());
}

// --- frame ---------------------------------------------------------------------------------------

TEST(SceneTreeFrame, ProcessRunsParentsFirstAndSkipsQueuedSubtrees) {
    SceneTree tree;
    std::vector<std::string> order;
    // n is captured by value because it is a parameter and is gone once track returns. order is
    // captured by reference so that all the callbacks share one list.
    auto track = [&](Node* n) { n->on_process = [&order, n](float) { order.push_back(n->name()); }; };
    Node* a = add_named(tree.root(), "a");
    Node* a1 = add_named(a, "a1");
    Node* b = add_named(tree.root(), "b");
    Node* b1 = add_named(b, "b1");
    Node* off = add_named(tree.root(), "off");
    off->process_enabled = false;
    for (Node* n : {a, a1, b, b1, off}) track(n);
    tree.advance(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "b", "b1"}));
    order.clear();
    // b still exists during the next advance, since freeing waits for its end, yet neither b nor
    // b1 may be processed.
    b->queue_free();
    // Replaces a's tracking callback, so a no longer logs itself. The child gets its own callback
    // straight away, so a walk that picked it up in the same frame would log it.
    a->on_process = [&](float) { add_named(a, "born")->on_process = [&](float) { order.push_back("born"); }; };
    tree.advance(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a1"}));  // the new child waits for the next frame
}

TEST(SceneTreeFrame, TimersFireOnTheirFrameAndBoundOnesDieWithTheirNode) {
    SceneTree tree;
    std::vector<std::string> fired;
    Node* owner = add_named(tree.root(), "owner");
    tree.call_later(0.1f, [&] { fired.push_back("tenth"); });
    tree.call_later(0.05f, [&] { fired.push_back("twentieth"); });
    // Same delay as the tenth timer, so the handle is the only difference between one that fires
    // and one that does not.
    tree.call_later(0.1f, [&] { fired.push_back("bound"); }, owner->ref());
    // A zero delay is due on the very first advance.
    tree.call_later(0.0f, [&] { fired.push_back("now"); });
    tree.advance(1.0f / 60);
    EXPECT_EQ(fired, (std::vector<std::string>{"now"}));
    tree.advance(1.0f / 60);
    tree.advance(1.0f / 60);
    EXPECT_EQ(fired.back(), "twentieth");  // 3 frames of 1/60 s make 0.05 s: not a frame late
    // The owner is freed at the end of the fourth frame, while the 0.1 s timers fall due on the
    // sixth. By then the handle is dead and the bound call is dropped.
    owner->queue_free();
    for (int i = 0; i < 3; ++i) tree.advance(1.0f / 60);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "twentieth", "tenth"}));
}

TEST(SceneTreeFrame, DeferredCallsRunInOrderAndMayQueueMore) {
    SceneTree tree;
    std::vector<int> ran;
    tree.call_deferred([&] {
        ran.push_back(1);
        // Joins the back of the queue, behind the call that adds 2, but still runs within the same
        // advance.
        tree.call_deferred([&] { ran.push_back(3); });
    });
    tree.call_deferred([&] { ran.push_back(2); });
    tree.advance(0.01f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // A call that re-queues itself forever does not hang the frame.
    std::function<void()> again = [&] { tree.call_deferred(again); };
    // Each run queues another, so draining until the queue is empty would never finish. advance
    // has to put a bound on it, and a frame count of 2 shows that both calls returned.
    tree.call_deferred(again);
    tree.advance(0.01f);
    EXPECT_EQ(tree.frame(), 2u);
}

TEST(SceneTreeFrame, DestroyingTheTreeRunsExitHandlers) {
    // Declared outside the block because the handlers write to it while the tree is being
    // destroyed.
    int exits = 0;
    {
        SceneTree tree;
        add_named(tree.root(), "a")->on_exit = [&] { exits++; };
        add_named(tree.root(), "b")->on_exit = [&] { exits++; };
    }
    EXPECT_EQ(exits, 2);
}
