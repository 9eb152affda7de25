// language_panel.h: the overlay on which a child picks one of the 27 interface languages: a dimmer, a
// tall paper sheet with a title and a grid of buttons (three to a row, each showing the language's own
// name) and a close box. The current language's button is teal, the others green.
#pragma once
#include "runtime/types.h"

namespace rt { class Node; }

namespace tw {

class TkNode;

struct LanguagePanel {
    static constexpr int COLS = 3;
    static constexpr rt::Vec2 STEP{272.0f, 62.0f};
    static constexpr rt::Vec2 ORIGIN{-272.0f, -248.0f};
    static constexpr rt::Vec2 BTN_SCALE{0.88f, 0.5f};
    static constexpr rt::Vec2 PAPER_SCALE{1.12f, 2.35f};
    static constexpr rt::Vec2 PAPER_SIZE{797.0f, 304.0f};
    static constexpr rt::Vec2 PAPER_POS{0.0f, 8.0f};
    static constexpr rt::Vec2 CLOSE_FROM_TR{-14.0f, 16.0f};

    // Builds the panel under parent and returns its root "PanelLanguages", hidden.
    static TkNode* build(rt::Node* parent);
    // Tints the button of `index` teal and every other language button green.
    static void highlight(rt::Node* root, int index);
};

}  // namespace tw
