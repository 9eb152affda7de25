// panels_test.cpp: the settings and language overlays as built trees: where each node sits and how deep,
// the close boxes against their papers' corners, the buttons each panel offers, the language grid and
// its highlight, and both panels built without the localisation service.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/panels/language_panel.h"
#include "core/panels/panel_parts.h"
#include "core/panels/settings_panel.h"
#include "core/sound/volume_slider.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "services/loc/languages.h"
#include "services/services.h"
#include "support/harness.h"

namespace tw {
namespace {

// Fixture that owns the harness and, once start() has run, the services the panels read. A test
// calls start() first, builds panels under h.root(), then looks nodes up by name with the static
// helpers and compares their placement, text and messages. The helpers keep no state, so
// expect_rows can use find() from outside the fixture.
struct PanelsTest : ::testing::Test {
    twtest::Harness h;
    std::unique_ptr<ServiceHost> host;

    // Services the panels read; `with_loc` false leaves the localisation service out.
    void start(bool with_loc = true) {
        ASSERT_TRUE(h.ok());
        ServiceOptions o;
        o.log_options = GameLogOptions{};
        o.loc = with_loc;
        o.audio = o.screens = o.viewport = false;
        // Answers with a fixed locale, so the tests do not depend on the language of the machine
        // that runs them.
        o.loc_options.system_locale = [] { return std::string("en_US"); };
        host = std::make_unique<ServiceHost>(std::move(o));
    }
    // The services go here, while h still exists: as a member it lives until the fixture itself is
    // destroyed.
    void TearDown() override { host.reset(); }

    // Gives null both when no node has the name and when the node found is not a TkNode. Names
    // such as "Title", "Shadow" and "TextMesh" occur in several places, so start the search at the
    // panel or button that is meant.
    static TkNode* find(rt::Node* root, const std::string& name) {
        return dynamic_cast<TkNode*>(root->find_child(name, true));
    }
    static std::string text_of(rt::Node* root, const std::string& name) {
        TkNode* n = find(root, name);
        BmLabel* l = n ? n->find_label() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Every button message under root.
    static std::set<std::string> messages(rt::Node* root) {
        // Being a set, this tells which messages exist but not how many buttons send each one.
        // Root's own button is not included, as only children are looked at.
        std::set<std::string> out;
        for (const auto& c : root->children()) {
            if (auto* b = dynamic_cast<TkButton*>(c.get())) out.insert(b->message);
            out.merge(messages(c.get()));
        }
        return out;
    }
    // Lowest and highest effective z-order of the layout nodes under root.
    static void z_range(rt::Node* root, int& lo, int& hi) {
        // The caller seeds lo high and hi low; with no layout node below root both come back
        // unchanged. Root itself is not measured, and a child that is no TkNode is not measured
        // either but its subtree still is.
        for (const auto& c : root->children()) {
            if (dynamic_cast<TkNode*>(c.get())) {
                lo = std::min(lo, c->effective_z());
                hi = std::max(hi, c->effective_z());
            }
            z_range(c.get(), lo, hi);
        }
    }
    // The paper's top-right corner in the panel's coordinates: its position plus its sprite box's corner.
    static rt::Vec2 paper_corner(TkNode* paper) {
        // y grows downwards, so the box's y is its top edge and x + w its right edge. The sum is
        // in panel coordinates only because the paper hangs directly under the panel.
        return paper->position + rt::Vec2(paper->sprite_box.x + paper->sprite_box.w, paper->sprite_box.y);
    }
};

// One expected node: pos is compared with the node's own position, while z is compared with its
// effective depth.
struct NodeRow {
    const char* name;
    const char* parent;
    rt::Vec2 pos;
    int z;
};

// Each row's node exists under root with that parent, position and drawn depth.
template <size_t N>
void expect_rows(TkNode* root, const NodeRow (&rows)[N]) {
    // A missing node ends the check at that row, since the later lines dereference it; a wrong
    // parent, position or depth is reported and the remaining rows still run.
    for (const NodeRow& r : rows) {
        TkNode* n = PanelsTest::find(root, r.name);
        ASSERT_NE(n, nullptr) << r.name;
        EXPECT_EQ(n->parent()->name(), r.parent) << r.name;
        EXPECT_NEAR(n->position.x, r.pos.x, 0.01f) << r.name;
        EXPECT_NEAR(n->position.y, r.pos.y, 0.01f) << r.name;
        EXPECT_EQ(n->effective_z(), r.z) << r.name;
    }
}

TEST_F(PanelsTest, SettingsNodesSitWhereAndHowDeepTheyBelong) {
    start();
    TkNode* root = SettingsPanel::build(h.root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "PanelSettings");
    EXPECT_EQ(root->parent(), h.root());
    EXPECT_FALSE(root->visible);
    const NodeRow rows[] = {
        {"Dimmer", "PanelSettings", {0, 0}, 500},           {"SettingsPaper", "PanelSettings", {0, 8}, 520},
        {"Title", "SettingsPaper", {0, -230}, 530},         {"SettingsLanguages", "SettingsPaper", {0, -128}, 540},
        {"LabelMusic", "SettingsPaper", {0, -38}, 530},     {"ButtonMusic", "SettingsPaper", {0, 10}, 528},
        {"LabelSfx", "SettingsPaper", {0, 64}, 530},        {"ButtonSound", "SettingsPaper", {0, 112}, 528},
        {"SettingsAbout", "SettingsPaper", {0, 200}, 540},  {"ButtonSettingsClose", "PanelSettings", {364.575f, -280}, 560},
    };
    expect_rows(root, rows);
    // A freshly built panel has every listed node at rest, none displaced from the place it
    // returns to.
    for (const NodeRow& r : rows) EXPECT_EQ(find(root, r.name)->rest_position, find(root, r.name)->position) << r.name;
    // Shadows behind the buttons' pictures, captions in front, the close box's "X" on top.
    for (const char* b : {"SettingsLanguages", "SettingsAbout"}) {
        // Searched from the button, because both buttons have a child of this name. Around the
        // button's own depth of 540 the shadow lies 10 behind, at 530, and the caption 10 in
        // front, at 550.
        EXPECT_EQ(find(find(root, b), "Shadow")->effective_z(), 530) << b;
        EXPECT_EQ(find(find(root, b), "TextMesh")->effective_z(), 550) << b;
    }
    TkNode* close = find(root, "ButtonSettingsClose");
    EXPECT_EQ(find(close, "Shadow")->effective_z(), 550);
    EXPECT_EQ(find(close, "TextMesh")->effective_z(), 570);
    EXPECT_EQ(text_of(close, "TextMesh"), "X");

    auto* music = dynamic_cast<VolumeSlider*>(find(root, "ButtonMusic"));
    auto* sfx = dynamic_cast<VolumeSlider*>(find(root, "ButtonSound"));
    // The cast passes null through, so this one check covers a missing node as well as a node of
    // another class.
    ASSERT_TRUE(music && sfx);
    EXPECT_EQ(music->channel, "music");
    EXPECT_EQ(sfx->channel, "sfx");
    EXPECT_FLOAT_EQ(music->pill_w, SettingsPanel::SLIDER_WIDTH);

    // The pill buttons' hit and caption box.
    TkNode* langs = find(root, "SettingsLanguages");
    // The box is centred on the button's position: x is minus half the width (201.72 / 2 = 100.86)
    // and y minus half the height (76.32 / 2 = 38.16).
    EXPECT_NEAR(langs->sprite_box.x, -100.86f, 0.01f);
    EXPECT_NEAR(langs->sprite_box.y, -38.16f, 0.01f);
    EXPECT_NEAR(langs->sprite_box.w, 201.72f, 0.01f);
    EXPECT_NEAR(langs->sprite_box.h, 76.32f, 0.01f);
    EXPECT_EQ(langs->spr->modulate, panel::GREEN);
    EXPECT_EQ(find(root, "SettingsAbout")->spr->modulate, panel::TEAL);
}

TEST_F(PanelsTest, CloseBoxesSitAtTheirPapersTopRightCorner) {
    start();
    struct Case {
        TkNode* root;
        const char* paper;
        const char* close;
    } cases[] = {{SettingsPanel::build(h.root()), "SettingsPaper", "ButtonSettingsClose"},
                 {LanguagePanel::build(h.root()), "LanguagesPaper", "ButtonLanguagesClose"}};
    for (const Case& c : cases) {
        ASSERT_NE(c.root, nullptr) << c.close;
        TkNode* paper = find(c.root, c.paper);
        TkNode* close = find(c.root, c.close);
        ASSERT_TRUE(paper && close) << c.close;
        EXPECT_EQ(close->parent(), c.root) << c.close;
        // The box's centre lies 14 left of the corner and 16 below it. For the settings panel,
        // whose close box is at (364.575, -280), this puts the paper's corner near (378.575,
        // -296).
        rt::Vec2 want = paper_corner(paper) + rt::Vec2(-14, 16);
        EXPECT_LE(close->position.distance_to(want), 1.0f) << c.close;
        ASSERT_NE(close->button, nullptr);
        EXPECT_EQ(close->button->message, c.close);
    }
}

TEST_F(PanelsTest, EachPanelOffersOnlyItsOwnButtons) {
    start();
    TkNode* settings = SettingsPanel::build(h.root());
    TkNode* langs = LanguagePanel::build(h.root());
    ASSERT_TRUE(settings && langs);
    // No way to cycle through languages on the settings panel: only the language panel picks one.
    EXPECT_EQ(messages(settings),
              (std::set<std::string>{"ButtonSettingsEmpty", "ButtonLanguages", "ButtonLangAbout", "ButtonSettingsClose"}));
    // Sets are compared whole, so an additional message fails the test just as a missing one does.
    std::set<std::string> want{"ButtonLanguagesEmpty", "ButtonLanguagesClose"};
    for (int i = 0; i < 27; ++i) want.insert("SetLanguage:" + std::to_string(i));
    EXPECT_EQ(messages(langs), want);
}

TEST_F(PanelsTest, LanguagePanelLiesInFrontOfTheSettingsPanel) {
    start();
    TkNode* settings = SettingsPanel::build(h.root());
    TkNode* langs = LanguagePanel::build(h.root());
    // The seeds lie far outside the depths in use, so the first node measured replaces both.
    int s_lo = 1 << 20, s_hi = -(1 << 20), l_lo = 1 << 20, l_hi = -(1 << 20);
    z_range(settings, s_lo, s_hi);
    z_range(langs, l_lo, l_hi);
    // The ranges must not meet: the language panel's lowest node, at 600, still lies in front of
    // the settings panel's highest, at 570.
    EXPECT_EQ(s_lo, 500);
    EXPECT_EQ(s_hi, 570);
    EXPECT_EQ(l_lo, 600);
    EXPECT_EQ(l_hi, 670);
}

TEST_F(PanelsTest, LanguageGridFillsRowByRowInListOrder) {
    start();
    TkNode* root = LanguagePanel::build(h.root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "PanelLanguages");
    EXPECT_FALSE(root->visible);
    const NodeRow rows[] = {
        {"LangDimmer", "PanelLanguages", {0, 0}, 600},     {"LanguagesPaper", "PanelLanguages", {0, 8}, 620},
        {"Title", "LanguagesPaper", {0, -318}, 630},       {"LangBtn0", "LanguagesPaper", {-272, -248}, 640},
        {"LangBtn3", "LanguagesPaper", {-272, -186}, 640}, {"LangBtn4", "LanguagesPaper", {0, -186}, 640},
        {"LangBtn26", "LanguagesPaper", {272, 248}, 640},  {"ButtonLanguagesClose", "PanelLanguages", {432.32f, -333.2f}, 660},
    };
    expect_rows(root, rows);
    // The rows above pin a few buttons by hand; this loop derives all 27 from their index.
    for (int i = 0; i < 27; ++i) {
        std::string name = "LangBtn" + std::to_string(i);
        TkNode* b = find(root, name);
        ASSERT_NE(b, nullptr) << name;
        // Column is i % 3 and row is i / 3, with steps of 272 and 62. Button 4 is column 1, row 1,
        // so (0, -186); button 26 is column 2, row 8, so (272, 248).
        EXPECT_EQ(b->position, rt::Vec2(-272.0f + 272.0f * (float)(i % 3), -248.0f + 62.0f * (float)(i / 3))) << name;
        EXPECT_EQ(b->button->message, "SetLanguage:" + std::to_string(i));
        EXPECT_EQ(text_of(b, "TextMesh"), std::string(LANGS[(size_t)i].name)) << name;
        EXPECT_EQ(find(b, "Shadow")->effective_z(), 630) << name;
        EXPECT_EQ(find(b, "TextMesh")->effective_z(), 650) << name;
        // Each name is shaped in its own language (Chinese keeps its forms in a Japanese interface).
        EXPECT_EQ(b->find_label()->text_language, std::string(LANGS[(size_t)i].code)) << name;
    }
    EXPECT_EQ(find(root, "LangBtn27"), nullptr);
    TkNode* first = find(root, "LangBtn0");
    // The box is 216.48 by 53 around the button's centre, smaller than the 272 by 62 grid step, so
    // neighbouring buttons do not overlap.
    EXPECT_NEAR(first->sprite_box.x, -108.24f, 0.01f);
    EXPECT_NEAR(first->sprite_box.y, -26.5f, 0.01f);
    EXPECT_NEAR(first->sprite_box.w, 216.48f, 0.01f);
    EXPECT_NEAR(first->sprite_box.h, 53.0f, 0.01f);
}

TEST_F(PanelsTest, HighlightTintsOnlyTheChosenLanguage) {
    start();
    TkNode* root = LanguagePanel::build(h.root());
    ASSERT_NE(root, nullptr);
    // The cases run in order on one panel, so each also proves that the previous tint is taken
    // back: after 3, choosing 0 must turn button 3 green again. Indices 40 and -1 name no button;
    // their teal of -1 matches no i, so all 27 must be green.
    struct Case { int index, teal; } cases[] = {{3, 3}, {0, 0}, {26, 26}, {40, -1}, {-1, -1}};
    for (const Case& c : cases) {
        LanguagePanel::highlight(root, c.index);
        for (int i = 0; i < 27; ++i) {
            TkNode* b = find(root, "LangBtn" + std::to_string(i));
            ASSERT_TRUE(b && b->spr);
            EXPECT_EQ(b->spr->modulate, i == c.teal ? panel::TEAL : panel::GREEN) << c.index << " " << i;
        }
    }
    LanguagePanel::highlight(nullptr, 3);  // a missing panel is no fault
}

TEST_F(PanelsTest, WithoutLocalisationLabelsShowTheirKeysAndTheGridIsEmpty) {
    start(false);
    ASSERT_EQ(svc::loc(), nullptr);
    TkNode* settings = SettingsPanel::build(h.root());
    TkNode* langs = LanguagePanel::build(h.root());
    ASSERT_TRUE(settings && langs);
    // Both panels have a "Title", so each case carries the root its search starts from.
    struct Case { rt::Node* root; const char* node; const char* key; } cases[] = {
        {settings, "Title", "labelSettings"},        {settings, "SettingsLanguages", "labelLanguages"},
        {settings, "LabelMusic", "labelMusic"},      {settings, "LabelSfx", "labelSfx"},
        {settings, "SettingsAbout", "labelAbout"},   {langs, "Title", "labelLanguages"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.root, c.node), c.key) << c.node;
    EXPECT_EQ(find(langs, "LangBtn0"), nullptr);
    // With no language buttons built, highlighting must cope with finding none.
    LanguagePanel::highlight(langs, 0);
    // The close box does not depend on the language list, so the empty panel still offers its way
    // out.
    EXPECT_NE(find(langs, "ButtonLanguagesClose"), nullptr);
}

}  // namespace
}  // namespace tw
