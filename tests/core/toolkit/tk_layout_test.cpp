// Layout nodes built from descriptions: z rule, unique names, sprite boxes, inactive and missing
// pictures, the apple-digit rule, caption fitting, background stretching and press visuals.
#include <gtest/gtest.h>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/log.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "toolkit_fixture.h"

namespace {

using nlohmann::json;
using tw::TkLayout;
using tw::TkNode;

// Builds nodes under the root of a private tree and collects every log message. Nodes built in one
// test stay as siblings there, which matters wherever names or child counts are compared.
struct TkLayoutTest : ::testing::Test {
    twtest::ToolkitRes res;
    rt::SceneTree tree;
    std::vector<std::string> warnings;
    void SetUp() override {
        // The severity flag is ignored, so warnings holds all messages in the order they came.
        rt::set_log_sink([this](bool, const std::string& m) { warnings.push_back(m); });
    }
    // The sink refers to this fixture and must be taken out before the fixture is destroyed.
    void TearDown() override { rt::set_log_sink(nullptr); }
    TkNode* build(const json& desc) { return TkLayout::build_node(tree.root(), desc); }
    void run(float seconds) {
        for (int i = 0; i < (int)std::lround(seconds * 60.0f); ++i) tree.advance(1.0f / 60.0f);
    }
    // The smallest description of a working button. The sprite is needed as well as the message,
    // because the hit area is taken from the sprite's box; here it is 100 x 40 around the node.
    static json button_desc(const std::string& name, const std::string& message, double z = 0.0) {
        return {{"name", name}, {"z", z},
                {"sprite", {{"texture", "pics/box.png"}, {"trim", {0, 0, 100, 40}}}},
                {"button", {{"message", message}}}};
    }
};

TEST_F(TkLayoutTest, ZRule) {
    // The order is -z * 100, rounded and then held within -4096 .. 4096. So -5.2 gives 520, while
    // 50 would give -5000 and stops at -4096. A smaller z therefore lies further in front. The
    // limit also has to catch 1e300, which no int can hold.
    struct Case { double z; int order; } cases[] = {
        {-5.2, 520}, {-1.0, 100}, {0.0, 0}, {50.0, -4096}, {-99.0, 4096}, {0.005, -1}, {-0.005, 1},
        // Written halves whose doubles lie just below the half (1.005 * 100 = 100.4999...) still go away from zero.
        {-1.005, 101}, {1.005, -101}, {0.285, -29}, {-2.675, 268}, {-0.004, 0}, {1e300, -4096}, {-1e300, 4096}};
    for (const auto& c : cases) EXPECT_EQ(TkLayout::z_order(c.z), c.order) << c.z;
}

// The first of several equal names keeps its form and the following ones count from 2. An empty or
// absent name becomes "Node" first and then follows the same rule.
TEST_F(TkLayoutTest, SiblingNamesMadeUnique) {
    TkLayout::build(tree.root(), json::parse(R"([{"name": "Title"}, {"name": "Title"}, {"name": "Title"}, {"name": ""}, {}])"));
    std::vector<std::string> names;
    for (const auto& c : tree.root()->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "Title2", "Title3", "Node", "Node2"}));
}

TEST_F(TkLayoutTest, UniqueNamesSkipNamesAlreadyTaken) {
    // An authored "Title2" is taken, so the second "Title" becomes Title3; a prefix alone is no clash.
    TkLayout::build(tree.root(), json::parse(R"([{"name": "Title2"}, {"name": "Tit"}, {"name": "Title"}, {"name": "Title"},
        {"name": "Title"}])"));
    std::vector<std::string> names;
    for (const auto& c : tree.root()->children()) names.push_back(c->name());
    // The last "Title" finds both 2 and 3 in use and gets 4.
    EXPECT_EQ(names, (std::vector<std::string>{"Title2", "Tit", "Title", "Title3", "Title4"}));
}

TEST_F(TkLayoutTest, SpriteBoxFromTrimAndScaleIsTheHitRect) {
    json d = button_desc("B", "ButtonGo");
    d["sprite"]["scale"] = {0.5, -2.0};
    d["sprite"]["trim"] = {10, 4, 100, 40};
    d["x"] = 200;
    d["y"] = 100;
    TkNode* n = build(d);
    ASSERT_NE(n->spr, nullptr);
    // The trim's corner is measured from (50, 20) and then scaled: x is -40 * 0.5 = -20 and y is
    // -16 * -2 = 32. The negative scale turns the offset round, but the size stays positive, 50 x
    // 80.
    EXPECT_EQ(n->sprite_box, rt::Rect((10 - 50) * 0.5f, (4 - 20) * -2.0f, 50.0f, 80.0f));
    ASSERT_NE(n->button, nullptr);
    EXPECT_EQ(n->button->hit_rect, n->sprite_box);
    EXPECT_EQ(n->button->message, "ButtonGo");
    EXPECT_EQ(n->child(0)->name(), "Spr");
    EXPECT_EQ(n->child(1)->name(), "Button");
    // With the node at (200, 100) the box covers x 180 to 230 and y 132 to 212. The left and top
    // edges belong to it, the right one does not. The second point has a valid y, so only x = 230
    // rejects it.
    EXPECT_TRUE(n->button->contains({200 - 20 + 1, 100 + 32 + 1}));  // left-top edge inside
    EXPECT_FALSE(n->button->contains({200 - 20 + 50, 100 + 40}));   // right edge outside
}

TEST_F(TkLayoutTest, InactiveNodeIsHiddenAndNeverHits) {
    json d = button_desc("B", "ButtonGo");
    d["active"] = false;
    TkNode* n = build(d);
    EXPECT_FALSE(n->visible);
    // The point is the middle of the box, so only the inactive state can refuse it; set_active
    // then restores both the view and the hits.
    EXPECT_FALSE(n->button->contains({0, 0}));
    n->set_active(true);
    EXPECT_TRUE(n->button->contains({0, 0}));
}

TEST_F(TkLayoutTest, MissingPictureWarnsAndButtonNeverHits) {
    json d = button_desc("B", "ButtonGo");
    // A missing picture does not stop the build. The node and its button exist, but without a
    // sprite the box is empty, and an empty box contains no point.
    d["sprite"]["texture"] = "pics/nothing.png";
    TkNode* n = build(d);
    EXPECT_EQ(n->spr, nullptr);
    EXPECT_TRUE(n->sprite_box.empty());
    EXPECT_FALSE(n->button->contains({0, 0}));
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "TkLayout: missing texture pics/nothing.png");
    // A button described without any sprite ends up in the same state.
    TkNode* bare = build(json{{"button", {{"message", "X"}}}});
    EXPECT_FALSE(bare->button->contains({0, 0}));
}

// Each unreadable field falls back on its own and the rest of the description still counts: the
// sprite keeps its picture although its colour, trim and offset are wrong.
TEST_F(TkLayoutTest, WrongFieldTypesFallBackToDefaults) {
    TkNode* n = build(json::parse(R"({"name": 5, "x": "far", "scale": [1], "z": "deep", "active": "no",
        "sprite": {"texture": "pics/box.png", "color": [1, 0], "trim": "x", "offset": [1, "a"]},
        "text": {"text": 7, "anchor": "middle", "scale": "big"}, "children": {"name": "x"}})"));
    EXPECT_EQ(n->name(), "Node");
    EXPECT_EQ(n->position, rt::Vec2(0, 0));
    EXPECT_EQ(n->scale, rt::Vec2(1, 1));
    EXPECT_EQ(n->z_index, 0);
    EXPECT_TRUE(n->visible);
    ASSERT_NE(n->spr, nullptr);
    EXPECT_EQ(n->spr->modulate, rt::Color::white());
    ASSERT_NE(n->label, nullptr);
    EXPECT_EQ(n->label->anchor(), 4);
    EXPECT_EQ(n->label->text(), "");
    // The two children are the sprite and the label; "children" is an object here, not an array,
    // and adds nothing.
    EXPECT_EQ(n->child_count(), 2);
}

TEST_F(TkLayoutTest, TextScaleAndAnchorForms) {
    struct Case { const char* text; float scale; int anchor; } cases[] = {
        {R"({"scale": [3.5, 3.5], "anchor": 2})", 3.5f, 2},
        {R"({"scale": [3.5], "anchor": 2.0})", 3.5f, 2},      // only the first number is used; 2.0 is whole
        {R"({"scale": 3.5, "anchor": 9})", 1.0f, 4},          // not an array; anchor out of range
        {R"({"scale": ["x", 2], "anchor": 2.5})", 1.0f, 4},   // first entry not a number; anchor not whole
        {R"({"scale": [], "anchor": -1})", 1.0f, 4},
    };
    for (const auto& c : cases) {
        TkNode* n = build(json{{"text", json::parse(c.text)}});
        ASSERT_NE(n->label, nullptr);
        EXPECT_FLOAT_EQ(n->label->text_scale(), c.scale) << c.text;
        // authored_scale holds the size the layout asked for. It equals text_scale here because a
        // node without a button is never fitted.
        EXPECT_FLOAT_EQ(n->label->authored_scale, c.scale) << c.text;
        EXPECT_EQ(n->label->anchor(), c.anchor) << c.text;
    }
}

// These are valid JSON numbers and fit a double, but not a float, whose limit is about 3.4e38. One
// such number discards the whole field: [1e300, 2] gives (1, 1) and not (1, 2).
TEST_F(TkLayoutTest, HugeNumbersFallBackToDefaults) {
    TkNode* n = build(json::parse(R"({"x": 1e300, "y": -1e300, "scale": [1e300, 2],
        "sprite": {"texture": "pics/box.png", "scale": [1e39, 1], "trim": [0, 0, 1e300, 40]}})"));
    EXPECT_EQ(n->position, rt::Vec2(0, 0));
    EXPECT_EQ(n->scale, rt::Vec2(1, 1));
    ASSERT_NE(n->spr, nullptr);
    EXPECT_EQ(n->spr->scale, rt::Vec2(1, 1));
    EXPECT_TRUE(n->sprite_box.empty());  // the trim was dropped whole
}

TEST_F(TkLayoutTest, UnreadableLayoutReportsAndGivesEmptyArray) {
    res.write_layout("broken", R"({"not": "an array"})");
    res.write_layout("cut_short", R"([{"name": "A", "x": 1)");
    // The length is given because the data contains a zero byte, at which a string made from the
    // bare literal would end.
    res.write_layout("binary", std::string("\x89PNG\0\x01", 7));
    // Valid JSON of the wrong shape, an absent layout, a truncated one and binary data are all
    // handled alike: one message and an empty array, which build can take without a check by the
    // caller.
    for (const char* name : {"broken", "absent", "cut_short", "binary"}) {
        json nodes = TkLayout::load_nodes(name);
        EXPECT_TRUE(nodes.is_array());
        EXPECT_TRUE(nodes.empty());
        EXPECT_EQ(warnings.back(), std::string("TkLayout: cannot read layout ") + name);
    }
    res.write_layout("ok", R"([{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}])");
    TkLayout::build(tree.root(), TkLayout::load_nodes("ok"));
    EXPECT_NE(tree.root()->find_path("B/C"), nullptr);
    // Entries that are not node descriptions are skipped; the others still build.
    res.write_layout("mixed", R"([3, "Title", null, [{"name": "Inner"}], {"name": "D", "children": [7, {"name": "E"}]}])");
    int before = tree.root()->child_count();
    TkLayout::build(tree.root(), TkLayout::load_nodes("mixed"));
    // Of the five entries only "D" is an object. The array holding "Inner" is skipped as a whole
    // and not unpacked.
    EXPECT_EQ(tree.root()->child_count(), before + 1);
    EXPECT_NE(tree.root()->find_path("D/E"), nullptr);
}

TEST_F(TkLayoutTest, AppleCaptionGoesBoldAndOnePixelUp) {
    json d = {{"sprite", {{"texture", "pics/Button_Apple.png"}, {"trim", {0, 0, 100, 40}}}},
              {"children", {{{"name", "TextMesh"}, {"y", 5.0}, {"text", {{"text", "7"}}}}}}};
    TkNode* n = build(d);
    tw::BmLabel* l = n->find_label();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->font_name(), "game_font_bold_50");
    // The rule sets the position and does not shift it: the authored 5 becomes -1, not 4.
    EXPECT_FLOAT_EQ(l->position.y, -1.0f);
}

// The label sits on a child, but the button's box still limits it. Each new text is fitted from
// the authored scale of 4, so the short "OK" returns to full size after the long caption had
// shrunk it.
TEST_F(TkLayoutTest, CaptionOnChildIsFittedAndRefittedOnSetText) {
    json d = button_desc("B", "ButtonGo");
    d["children"] = {{{"name", "TextMesh"}, {"text", {{"text", "A VERY LONG CAPTION"}, {"scale", {4, 4}}}}}};
    TkNode* n = build(d);
    tw::BmLabel* l = n->find_label();
    ASSERT_NE(l, nullptr);
    EXPECT_LT(l->text_scale(), 4.0f);
    n->set_text("OK");
    EXPECT_FLOAT_EQ(l->text_scale(), 4.0f);
    n->set_text("ANOTHER LONG CAPTION");
    EXPECT_LT(l->text_scale(), 4.0f);

    json plain = {{"sprite", {{"texture", "pics/box.png"}, {"trim", {0, 0, 100, 40}}}},
                  {"text", {{"text", "A VERY LONG CAPTION"}, {"scale", {4, 4}}}}};
    TkNode* label_only = build(plain);
    EXPECT_FLOAT_EQ(label_only->label->text_scale(), 4.0f);  // no button: never fitted
}

TEST_F(TkLayoutTest, BackgroundStretchesSidewaysOnly) {
    TkNode* n = build(json{{"sprite", {{"texture", "pics/box.png"}}}});
    // The view size is shared by the whole process and is put back at the end, so that later tests
    // start from the same value.
    rt::Vec2 old = rt::sys::view_size();
    rt::sys::set_view_size({1920, 1080});
    TkLayout::fit_background(n);
    // The sideways stretch is the view's aspect over 1.3: 1920 / 1080 / 1.3 = 1.3675.
    EXPECT_NEAR(n->spr->scale.x, 1.3675f, 1e-3f);
    EXPECT_FLOAT_EQ(n->spr->scale.y, 1.0f);
    // Narrower than 4:3: the picture keeps its 4:3 fit and grows evenly to cover the taller view.
    rt::sys::set_view_size({1024, 819.2f});
    TkLayout::fit_background(n);
    EXPECT_NEAR(n->spr->scale.y, 819.2f / 768.0f, 1e-4f);
    EXPECT_NEAR(n->spr->scale.x, (4.0f / 3.0f) / 1.3f * (819.2f / 768.0f), 1e-4f);
    // Back at 4:3 the result depends on the view alone; nothing is left over from the two earlier
    // calls.
    rt::sys::set_view_size({1024, 768});
    TkLayout::fit_background(n);
    EXPECT_NEAR(n->spr->scale.x, (4.0f / 3.0f) / 1.3f, 1e-4f);
    EXPECT_FLOAT_EQ(n->spr->scale.y, 1.0f);
    rt::sys::set_view_size(old);
    TkLayout::fit_background(nullptr);
}

// The press animates the node, which holds both picture and button. The button's own scale must
// stay 1, otherwise its hit area would grow by the factor twice.
TEST_F(TkLayoutTest, PressScalesNodeNotButtonAndReturnsToRest) {
    TkNode* n = build(button_desc("B", "ButtonGo"));
    n->button->press_down();
    run(0.06f);
    EXPECT_NEAR(n->scale.x, 1.1f, 1e-3f);
    EXPECT_EQ(n->button->scale, rt::Vec2(1, 1));
    n->button->press_cancel();
    run(0.25f);
    EXPECT_NEAR(n->scale.x, 1.0f, 1e-3f);
}

TEST_F(TkLayoutTest, BlockerKeepsScaleButStillSendsPressed) {
    TkNode* n = build(button_desc("Blocker", "ButtonEmpty"));
    std::string got;
    n->button->connect_pressed([&](const std::string& m) { got = m; });
    n->button->press_down();
    // 0.1 s is longer than an ordinary button needs to reach 1.1, so an unchanged scale shows that
    // the visual is switched off. The message goes out on release.
    run(0.1f);
    EXPECT_EQ(n->scale, rt::Vec2(1, 1));
    n->button->press_up();
    EXPECT_EQ(got, "ButtonEmpty");
}

// Press visuals work from a rest pose recorded when the node is built, at y 0 here. Code that
// moves a built node has to call sync_rest before the next press.
TEST_F(TkLayoutTest, SyncRestKeepsAMovedNodeInPlaceWhenPressed) {
    TkNode* moved = build(button_desc("A", "ButtonA"));
    TkNode* stale = build(button_desc("B", "ButtonB"));
    for (TkNode* n : {moved, stale}) n->position = {0, 218};
    moved->sync_rest();
    for (TkNode* n : {moved, stale}) n->button->press_down();
    run(0.1f);
    EXPECT_NEAR(moved->position.y, 218.0f, 1e-3f);
    EXPECT_NEAR(stale->position.y, 0.0f, 1e-3f);  // without sync_rest a press pulls it back
}

}  // namespace
