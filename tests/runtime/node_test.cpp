// Node tree: ownership and order, enter/exit order, handles, lookup, inherited transform, z and colour.
#include <gtest/gtest.h>

#include "runtime/scene/node.h"
#include "runtime/scene/scene_tree.h"

using namespace rt;

namespace {

// A node that writes its enter and exit into a shared journal.
struct Journal : Node {
    // Borrowed, not owned. The vector has to outlive the node, because exit_tree still writes to
    // it when a tree is torn down with the node inside.
    std::vector<std::string>* log;
    Journal(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    // The override does not call the base version, yet on_enter still has to run for a Journal:
    // the double-enter test hangs its callback there.
    void enter_tree() override { log->push_back("enter " + name()); }
    void exit_tree() override { log->push_back("exit " + name()); }
};

// Lists direct children only, in stored order, so one comparison checks both membership and order.
std::vector<std::string> names(const Node& n) {
    std::vector<std::string> out;
    for (const auto& c : n.children()) out.push_back(c->name());
    return out;
}

}  // namespace

TEST(Node, ChildrenKeepOrderThroughAddInsertAndMove) {
    Node root("root");
    Node* a = root.add<Node>("a");
    root.add<Node>("c");
    // Index 1 pushes the later child along: a, c becomes a, b, c.
    root.add_child(std::make_unique<Node>("b"), 1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "b", "c"}));
    // The index is the position in the finished list. Moving a from 0 to 2 closes the gap it
    // leaves first, so b and c each step down by one.
    root.move_child(a, 2);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "c", "a"}));
    root.move_child(a, 0);
    EXPECT_EQ(a->index_in_parent(), 0);
    root.add_child(std::make_unique<Node>("far"), 99);  // out of range: appended
    EXPECT_EQ(root.child(3)->name(), "far");
    // Four children occupy 0 to 3, so 4 is the first index past the end. Both ends answer with
    // null.
    EXPECT_EQ(root.child(4), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);
}

TEST(Node, RemoveChildHandsBackOwnershipAndRefusesStrangers) {
    Node root("root"), other("other");
    Node* a = root.add<Node>("a");
    Node* stranger = other.add<Node>("s");
    // A node that is not a direct child gives null and stays with its real parent. Nothing is
    // detached as a side effect.
    EXPECT_EQ(root.remove_child(stranger), nullptr);
    EXPECT_EQ(stranger->parent(), &other);
    // Only ownership moves, not the object, so the raw pointer a stays valid for as long as owned
    // lives.
    std::unique_ptr<Node> owned = root.remove_child(a);
    ASSERT_EQ(owned.get(), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(root.child_count(), 0);
}

TEST(Node, AddingAnAncestorAsChildIsRefused) {
    auto top = std::make_unique<Node>("top");
    Node* top_raw = top.get();
    Node* mid = top->add<Node>("mid");
    // mid sits below top, so accepting would close a loop in which top ends up owned by its own
    // descendant. The refusal has to leave both nodes linked as they were.
    EXPECT_EQ(mid->add_child(std::move(top)), nullptr);
    EXPECT_EQ(mid->child_count(), 0);
    EXPECT_EQ(mid->parent(), top_raw);
    delete top_raw;  // refused ownership was released, so the test frees it
}

TEST(Node, EnterRunsParentsFirstAndExitRunsChildrenFirst) {
    std::vector<std::string> log;
    SceneTree tree;
    auto a = std::make_unique<Journal>("a", &log);
    // add returns the new child, so the chained call hangs a11 under a1, not beside it. Nothing is
    // logged yet, because the subtree is still outside the tree.
    a->add<Journal>("a1", &log)->add<Journal>("a11", &log);
    a->add<Journal>("a2", &log);
    Node* raw = tree.root()->add_child(std::move(a));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter a1", "enter a11", "enter a2"}));
    EXPECT_TRUE(raw->find_child("a11", true)->is_inside_tree());
    log.clear();
    auto back = tree.root()->remove_child(raw);
    // Each node exits after its own children, but siblings still go in forward order: a1 with its
    // subtree comes before a2, and a comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a11", "exit a1", "exit a2", "exit a"}));
    EXPECT_FALSE(back->find_child("a2")->is_inside_tree());
}

TEST(Node, EnterCallbackMayAddChildrenWithoutDoubleEnter) {
    std::vector<std::string> log;  // before the tree: exit handlers write to it as the tree goes
    SceneTree tree;
    auto parent = std::make_unique<Journal>("p", &log);
    Node* p = parent.get();
    // Runs while p is entering, before the walk has finished with p's children. Whether the add or
    // the walk enters the new child, it must happen exactly once.
    parent->on_enter = [&] { p->add<Journal>("late", &log); };
    tree.root()->add_child(std::move(parent));
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter late"}));
}

TEST(Node, EnterHandlersThatRemoveNodesLeaveTheRestEnteredAndNothingDangling) {
    // A child that takes itself out on entering must not make its next sibling miss the tree; a child
    // that discards its own parent must not leave the parent's walk reading freed memory.
    SceneTree tree;
    auto p = std::make_unique<Node>("p");
    Node* raw_p = p.get();
    Node* quitter = p->add<Node>("quitter");
    Node* next = p->add<Node>("next");
    // The returned owner is dropped at once, so quitter is destroyed while the walk over its
    // parent's children is still under way.
    quitter->on_enter = [raw_p, quitter] { raw_p->remove_child(quitter); };
    tree.root()->add_child(std::move(p));
    // With quitter gone, next slides from index 1 to 0. A walk that simply went on to index 1
    // would end without entering it.
    EXPECT_EQ(raw_p->child_count(), 1);
    EXPECT_TRUE(next->is_inside_tree());

    auto doomed = std::make_unique<Node>("doomed");
    Node* raw_doomed = doomed.get();
    // Taken before the move, since the raw pointer cannot be used to ask whether the node still
    // exists.
    NodeRef doomed_ref = doomed->ref();
    Node* first = doomed->add<Node>("first");
    doomed->add<Node>("second");
    Node* root = tree.root();
    // Dropping the result frees doomed, first and second together, in the middle of doomed's own
    // entry.
    first->on_enter = [root, raw_doomed] { root->remove_child(raw_doomed); };
    // The node can already be gone when this returns, so raw_doomed must not be dereferenced
    // afterwards. The checks go through the handle and a lookup by name.
    root->add_child(std::move(doomed));
    EXPECT_FALSE(doomed_ref.alive());
    EXPECT_EQ(root->find_child("doomed"), nullptr);
}

TEST(Node, ExitHandlerThatDropsASiblingLeavesNoChildBehindInTheTree) {
    // The walk over the children must not step past one when the list shrinks before it.
    SceneTree tree;
    Node* p = tree.root()->add<Node>("p");
    Node* a = p->add<Node>("a");
    Node* b = p->add<Node>("b");
    Node* c = p->add<Node>("c");
    // When b exits, removing a shifts c from index 2 to 1. A walk that then advanced to 2 would
    // leave c marked as inside the tree.
    b->on_exit = [p, a] { p->remove_child(a); };  // an earlier sibling, already out
    auto detached = tree.root()->remove_child(p);
    EXPECT_EQ(detached->child_count(), 2);
    EXPECT_FALSE(c->is_inside_tree());
    EXPECT_FALSE(detached->is_inside_tree());
}

TEST(Node, HandleGoesNullWhenTheNodeDiesAndNeverMatchesItsSlotsNextUser) {
    // Declared outside the block so that the handle outlives the node it points to.
    NodeRef stale;
    {
        Node n("n");
        stale = n.ref();
        EXPECT_EQ(stale.get(), &n);
    }
    EXPECT_FALSE(stale.alive());
    // The freed slot is reused by the next node; the old handle still reads null.
    Node next("next");
    EXPECT_FALSE(stale.alive());
    EXPECT_TRUE(next.ref().alive());
    // A default handle and one made from a null pointer both read as null, so a handle can be
    // queried before it has been given a node.
    EXPECT_EQ(NodeRef().get(), nullptr);
    EXPECT_EQ(NodeRef(nullptr).get(), nullptr);
}

TEST(Node, QueueFreeKeepsTheNodeUntilTheEndOfTheFrame) {
    SceneTree tree;
    Node* a = tree.root()->add<Node>("a");
    Node* child = a->add<Node>("child");
    NodeRef ra = a->ref(), rc = child->ref();
    // A starting count keeps the check independent of other live nodes. Only a and child should
    // go, hence minus two at the end.
    int before = live_node_count();
    bool seen_in_deferred = false;
    a->queue_free();
    a->queue_free();  // twice is once
    EXPECT_TRUE(ra.alive());
    // Queuing hides the node and its subtree at once, although the objects live on until the frame
    // ends.
    EXPECT_FALSE(a->is_visible_in_tree());
    EXPECT_FALSE(child->is_visible_in_tree());
    // Pins the order inside advance: deferred calls run first and can still reach a queued node,
    // and the freeing comes after them.
    tree.call_deferred([&] { seen_in_deferred = ra.alive(); });
    tree.advance(1.0f / 60);
    EXPECT_TRUE(seen_in_deferred);
    EXPECT_FALSE(ra.alive());
    EXPECT_FALSE(rc.alive());
    EXPECT_EQ(tree.root()->child_count(), 0);
    EXPECT_EQ(live_node_count(), before - 2);
}

TEST(Node, QueueFreeOfANodeOutsideTheTreeWaitsUntilItEnters) {
    SceneTree tree;
    auto loose = std::make_unique<Node>("loose");
    NodeRef r = loose->ref();
    loose->queue_free();
    tree.advance(0.01f);
    EXPECT_TRUE(r.alive());
    // The request made outside the tree is still in force, so the first frame after entering frees
    // the node.
    tree.root()->add_child(std::move(loose));
    tree.advance(0.01f);
    EXPECT_FALSE(r.alive());
}

TEST(Node, RemovedQueuedNodeStaysWithItsNewOwner) {
    SceneTree tree;
    Node* a = tree.root()->add<Node>("a");
    a->queue_free();
    // Once removed, the node belongs to kept. If the frame's end deleted it too, it would be freed
    // twice.
    std::unique_ptr<Node> kept = tree.root()->remove_child(a);
    tree.advance(0.01f);
    EXPECT_EQ(kept.get(), a);
    EXPECT_TRUE(kept->ref().alive());
}

TEST(Node, FindChildAndPath) {
    Node root("root");
    Node* world = root.add<Node>("World");
    Node* menu = world->add<Node>("Menu");
    Node* deep = menu->add<Node>("Button");
    // This Button is two levels down and the other is three, so a breadth-first search would
    // return this one.
    Node* shallow = root.add<Node>("Other")->add<Node>("Button");
    EXPECT_EQ(root.find_child("World"), world);
    EXPECT_EQ(root.find_child("Menu"), nullptr);
    EXPECT_EQ(root.find_child("Menu", true), menu);
    // Depth-first: the first child's subtree comes before the second child.
    EXPECT_EQ(root.find_child("Button", true), deep);
    EXPECT_NE(root.find_child("Button", true), shallow);
    struct Case { const char* path; Node* want; };
    // Empty segments are skipped, so a doubled or trailing slash does no harm, and an empty path
    // is the starting node itself. A missing name, or a climb above a node without a parent, gives
    // null.
    for (Case c : {Case{"World/Menu/Button", deep}, Case{"World//Menu/", menu}, Case{"", &root},
                   Case{"World/../Other/Button", shallow}, Case{"./World", world}, Case{"World/Nope", nullptr},
                   Case{"../x", nullptr}}) {
        EXPECT_EQ(root.find_path(c.path), c.want) << c.path;
    }
}

TEST(Node, GlobalTransformComposesParents) {
    Node root("root");
    root.position = {100, 50};
    root.scale = {2, 2};
    Node* child = root.add<Node>("c");
    child->position = {10, 0};
    child->rotation = 3.14159265f / 2;
    Node* leaf = child->add<Node>("leaf");
    leaf->position = {5, 0};
    // From the inside out: (5, 0) turned a quarter is (0, 5), plus the child's (10, 0) is (10, 5),
    // doubled is (20, 10), plus (100, 50) is (120, 60).
    Vec2 g = leaf->global_position();
    EXPECT_NEAR(g.x, 120, 1e-3);
    EXPECT_NEAR(g.y, 60, 1e-3);  // rotated a quarter turn, then doubled
    Vec2 back = leaf->to_local(leaf->to_global({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    // The target is root's own origin, so the setter has to undo root's scale and the child's
    // offset and turn. The leaf's local position comes out near (0, 10).
    leaf->set_global_position({100, 50});
    EXPECT_NEAR(leaf->global_position().x, 100, 1e-3);
    EXPECT_NEAR(leaf->global_position().y, 50, 1e-3);
}

TEST(Node, ZIsRelativeToTheParentUnlessAbsolute) {
    Node root("root");
    root.z_index = 10;
    Node* rel = root.add<Node>("rel");
    rel->z_index = 5;
    Node* abs_child = rel->add<Node>("abs");
    abs_child->z_index = -3;
    abs_child->z_relative = false;
    Node* under_abs = abs_child->add<Node>("under");
    under_abs->z_index = 1;
    EXPECT_EQ(rel->effective_z(), 15);
    EXPECT_EQ(abs_child->effective_z(), -3);
    // An absolute node restarts the sum for its subtree: -3 + 1 = -2, with root's 10 and rel's 5
    // left out.
    EXPECT_EQ(under_abs->effective_z(), -2);
}

TEST(Node, VisibilityAndModulateAreInherited) {
    Node root("root");
    root.modulate = Color(1, 0.5f, 1, 0.5f);
    Node* mid = root.add<Node>("mid");
    mid->modulate = Color(0.5f, 1, 1, 0.5f);
    mid->self_modulate = Color(0, 0, 0, 0);  // own drawing only: not inherited
    Node* leaf = mid->add<Node>("leaf");
    // Channels multiply down the chain: red 1 * 0.5, green 0.5 * 1, alpha 0.5 * 0.5 = 0.25. If
    // mid's self_modulate leaked in, every channel would be 0.
    EXPECT_EQ(leaf->global_modulate(), Color(0.5f, 0.5f, 1, 0.25f));
    EXPECT_TRUE(leaf->is_visible_in_tree());
    mid->visible = false;
    EXPECT_FALSE(leaf->is_visible_in_tree());
    // Hiding is worked out from the ancestors and not written into them, so the leaf's own flag
    // survives and it reappears when mid is shown again.
    EXPECT_TRUE(leaf->visible);
}

TEST(Node, MetadataIsTypedAndRemovable) {
    Node n;
    n.set_meta("base", Vec2{0.8f, 0.8f});
    ASSERT_NE(n.get_meta<Vec2>("base"), nullptr);
    EXPECT_EQ(*n.get_meta<Vec2>("base"), Vec2(0.8f, 0.8f));
    EXPECT_EQ(n.get_meta<int>("base"), nullptr);  // wrong type reads as absent
    EXPECT_EQ(n.get_meta<Vec2>("missing"), nullptr);
    n.remove_meta("base");
    EXPECT_FALSE(n.has_meta("base"));
}
