// language_panel.cpp: the language grid's node descriptions and the highlight of the current language.
#include "core/panels/language_panel.h"

#include <nlohmann/json.hpp>

#include "core/panels/panel_parts.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "services/services.h"

namespace tw {

namespace {

using nlohmann::json;

// The language node of index i anywhere under root (depth first).
TkNode* find_lang_button(rt::Node* root, int i) {
    // The lookup is by name, so the "LangBtn" prefix here must match the one build gives its
    // buttons.
    return find_tk_node(root, "LangBtn" + std::to_string(i));
}

}  // namespace

// The sheet is put together as data first, TkLayout::build turns it into nodes, and only then can
// the buttons be looked up and adjusted. Gives null if no root could be made.
TkNode* LanguagePanel::build(rt::Node* parent) {
    TkNode* root = panel::make_root(parent, "PanelLanguages");
    if (!root) return nullptr;
    Loc* loc = svc::loc();

    // Lower z is nearer the viewer: dimmer -6.0, sheet -6.2, buttons -6.4, captions -6.5, close
    // box -6.6. The settings overlay uses -5.0 to -5.7, so this panel covers it.
    json sheet = panel::paper("LanguagesPaper", PAPER_POS, -6.2, PAPER_SCALE);
    // A reference into the sheet: everything must be pushed before the sheet is copied into the
    // array given to TkLayout::build.
    json& kids = sheet["children"];
    kids.push_back(panel::label("Title", {0, -318}, -6.3, text_or_key("labelLanguages"),
                                panel::INK, 6.5f, "game_font_bold_50"));
    // Without the localisation service the panel still gets its title and close box, but no
    // buttons.
    int count = loc ? Loc::lang_count() : 0;
    for (int i = 0; i < count; ++i) {
        // Fills row by row: i = 4 is column 1, row 1, so (-272 + 272, -248 + 62) = (0, -186).
        rt::Vec2 pos = ORIGIN + rt::Vec2(STEP.x * (float)(i % COLS), STEP.y * (float)(i / COLS));
        kids.push_back(panel::pill_button("LangBtn" + std::to_string(i), pos, -6.4, "SetLanguage:" + std::to_string(i),
                                          panel::GREEN, BTN_SCALE, {0.88f * 0.88f, 0.5f}, -6.3,
                                          std::string(LANGS[(size_t)i].name), 4.0f, -6.5));
    }

    // y grows downwards, so the top edge is the centre minus half the height: (446.32, -349.2)
    // here, and the close box lands at (432.32, -333.2).
    rt::Vec2 top_right{PAPER_SIZE.x * PAPER_SCALE.x / 2.0f, PAPER_POS.y - PAPER_SIZE.y * PAPER_SCALE.y / 2.0f};
    TkLayout::build(root, json::array({panel::dimmer("LangDimmer", -6.0, "ButtonLanguagesEmpty"), sheet,
                                       panel::close_box("ButtonLanguagesClose", top_right + CLOSE_FROM_TR, -6.6,
                                                        "ButtonLanguagesClose", -6.5, -6.7)}));
    // Each name is shaped in its own language, so Chinese keeps Chinese forms in a Japanese interface.
    for (int i = 0; i < count; ++i)
        if (TkNode* b = find_lang_button(root, i))
            if (BmLabel* l = b->find_label()) l->text_language = std::string(LANGS[(size_t)i].code);
    root->set_active(false);
    return root;
}

// Repaints every button, so the one chosen before turns green again without being remembered. An
// index that matches no button leaves them all green. build does not mark a language itself.
void LanguagePanel::highlight(rt::Node* root, int index) {
    if (!root) return;
    int count = svc::loc() ? Loc::lang_count() : 0;
    for (int i = 0; i < count; ++i)
        if (TkNode* b = find_lang_button(root, i)) b->set_color(i == index ? panel::TEAL : panel::GREEN);
}

}  // namespace tw
