// settings_panel.h: the settings overlay of the start screen: a dimmer, a paper sheet with a title,
// music and effects volume sliders with their labels, buttons that open the language and about panels,
// and a close box at the paper's top-right corner. The start screen opens, closes and relabels it.
#pragma once
#include "runtime/types.h"

namespace rt { class Node; }

namespace tw {

class TkNode;

struct SettingsPanel {
    static constexpr rt::Vec2 PAPER_SCALE{0.95f, 2.0f};
    static constexpr rt::Vec2 PAPER_SIZE{797.0f, 304.0f};
    static constexpr rt::Vec2 PAPER_POS{0.0f, 8.0f};
    static constexpr rt::Vec2 CLOSE_FROM_TR{-14.0f, 16.0f};
    static constexpr float CONTENT_LIFT = 28.0f;
    static constexpr float SLIDER_WIDTH = 360.0f;

    // Builds the panel under parent and returns its root "PanelSettings", hidden.
    static TkNode* build(rt::Node* parent);
};

}  // namespace tw
