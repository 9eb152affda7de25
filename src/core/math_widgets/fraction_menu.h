// fraction_menu.h: the cards that stand for fraction sets: one per set, with its caption and an apple
// pie, for the number menu (a grid of four columns) and the statistics screen (a compact grid of two);
// and the fractions card of the operation menu, a pie beside a written one half. Cards are built from
// layout-node descriptions, so they press, pop and fit their captions like every layout button.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/types.h"

namespace rt { class Node; }

namespace tw {

class TkNode;

struct FractionMenu {
    static constexpr const char* CARD_TEXTURE = "DataResource/Content/Button_Box.png";
    static constexpr const char* SHADOW_TEXTURE = "DataResource/Content/Button_Box_Shadow.png";
    static constexpr rt::Color TEXT_COLOR{0.0313725509f, 0.392156869f, 0.0509803928f, 1.0f};
    static constexpr rt::Color HALF_INK{43 / 255.0f, 96 / 255.0f, 200 / 255.0f, 1.0f};

    struct Grid {
        int columns;
        rt::Vec2 step;
        rt::Vec2 origin;
        float scale;
    };
    static constexpr Grid SET_GRID{4, {240.0f, 210.0f}, {-360.0f, -100.0f}, 0.8f};
    static constexpr Grid COMPACT_GRID{2, {158.0f, 140.0f}, {240.0f, -188.0f}, 0.55f};
    static constexpr rt::Vec2 SET_PIE_CENTRE{0.0f, -30.0f};
    static constexpr float PIE_RADIUS = 44.0f;
    static constexpr float SET_TEXT_Y = 62.0f;
    static constexpr rt::Vec2 CARD_PIE_CENTRE{-62.0f, -26.0f};
    static constexpr rt::Vec2 HALF_CENTRE{62.0f, -26.0f};
    static constexpr float HALF_SCALE = 0.78f;
    static constexpr float CARD_TEXT_Y = 68.352f;

    // Builds "MenuFraction" under parent with one card "FractionSet<code>" per fraction set, in the
    // sets' order, each sending message + ":" + code; returns the cards in that order.
    static std::vector<TkNode*> build_sets(rt::Node* parent, const std::string& message, bool compact = false);
    // Builds the operation menu's fractions card "ButtonFraction" at position; null when it could not be built.
    static TkNode* build_difficulty_card(rt::Node* parent, rt::Vec2 position, const std::string& message);
    // The description of one card, in the shape layout files use.
    static nlohmann::json card_description(const std::string& name, rt::Vec2 position, float scale,
                                           const std::string& message, const std::string& caption, float text_y,
                                           const std::string& font);
    // Puts a paper-coloured pie "Pie" on a card, one z step above it.
    static void add_pie(TkNode* card, rt::Vec2 centre, float radius, int shaded, int parts);
};

}  // namespace tw
