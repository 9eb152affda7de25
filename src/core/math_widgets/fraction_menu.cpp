// fraction_menu.cpp: card descriptions, the two grids, and the pies and one half put on the cards.
#include "core/math_widgets/fraction_menu.h"

#include <nlohmann/json.hpp>

#include "core/math/fraction_tables.h"
#include "core/math_widgets/apple_pie.h"
#include "core/math_widgets/fraction_slate.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "services/loc/loc.h"

namespace tw {

namespace {

using nlohmann::json;

// Builds fraction cards in two steps: a JSON description goes to TkLayout::build_node, then the
// drawn parts, a pie and on one card a written half, are added to the node that comes back.
// build_sets lays out a grid with one card per fraction set, while build_difficulty_card makes a
// single card. Both share card_description and add_pie, so a change there shows on every card.
json color_json(rt::Color c) { return json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

json FractionMenu::card_description(const std::string& name, rt::Vec2 position, float scale,
                                    const std::string& message, const std::string& caption, float text_y,
                                    const std::string& font) {
    // In nlohmann JSON a braced list becomes an object when each member is a pair led by a string,
    // otherwise an array. That is why the outer braces give named fields and the scale pairs give
    // plain number lists.
    json shadow = {{"name", "Shadow"}, {"active", true}, {"x", 0.0}, {"y", 0.0}, {"z", -0.5},
                   {"scale", {1.0, 1.0}},
                   {"sprite", {{"texture", SHADOW_TEXTURE}, {"color", {1.0, 1.0, 1.0, 1.0}}, {"scale", {1.0, 1.0}},
                               {"offset", {0.5, 0.0}}, {"trim", {0.5, 0.0, 277.0, 240.0}}, {"visible", true}}}};
    json text = {{"name", "TextMesh"}, {"active", true}, {"x", 0.0}, {"y", text_y}, {"z", -2.0},
                 {"scale", {1.0, 1.0}},
                 {"text", {{"text", caption}, {"color", color_json(TEXT_COLOR)}, {"anchor", 4}, {"scale", {5.0, 5.0}},
                           {"font", font}}}};
    return {{"name", name}, {"active", true}, {"x", position.x}, {"y", position.y}, {"z", -1.0},
            {"scale", {scale, scale}},
            {"sprite", {{"texture", CARD_TEXTURE}, {"color", {1.0, 1.0, 1.0, 1.0}}, {"scale", {1.0, 1.0}},
                        {"offset", {0.0, 0.5}}, {"trim", {0.0, 0.5, 248.0, 221.0}}, {"visible", true}}},
            {"button", {{"message", message}}},
            {"children", json::array({shadow, text})}};
}

void FractionMenu::add_pie(TkNode* card, rt::Vec2 centre, float radius, int shaded, int parts) {
    if (!card) return;
    auto* pie = card->add<ApplePie>("Pie");
    pie->position = centre;
    pie->set_radius(radius);
    pie->set_chalk(false);
    // An absolute z has to be worked out from the card's own z, read here once; a later change of
    // the card's z does not move the pie.
    pie->z_index = card->z_index + 1;
    pie->z_relative = false;
    pie->configure(shaded, parts);
}

std::vector<TkNode*> FractionMenu::build_sets(rt::Node* parent, const std::string& message, bool compact) {
    std::vector<TkNode*> cards;
    if (!parent) return cards;
    TkNode* menu = TkLayout::build_node(parent, json{{"name", "MenuFraction"}});
    if (!menu) return cards;
    const Grid& grid = compact ? COMPACT_GRID : SET_GRID;
    int i = 0;
    for (const FractionSet& set : FractionTables::SETS) {
        // Cards fill row by row: the remainder picks the column, the quotient the row. In the
        // four-column grid i = 5 is column 1, row 1, so the card stands at (-360 + 240, -100 +
        // 210) = (-120, 110).
        rt::Vec2 at = grid.origin + rt::Vec2{grid.step.x * (float)(i % grid.columns),
                                             grid.step.y * (float)(i / grid.columns)};
        std::string name = "FractionSet" + std::to_string(set.code);
        TkNode* card = TkLayout::build_node(
            menu, card_description(name, at, grid.scale, message + ":" + std::to_string(set.code),
                                   text_or_key(set.label), SET_TEXT_Y, "game_font_bold_50"));
        // add_pie ignores a null card, so a card that failed to build needs no check here and
        // still uses up its grid place.
        add_pie(card, SET_PIE_CENTRE, PIE_RADIUS, set.pie.numerator, set.pie.denominator);
        ++i;
    }
    // Looks the cards up by the names given above, so both spellings must stay equal. A card not
    // found is left out, and the list can then be shorter than SETS and its indexes no longer
    // match.
    for (const FractionSet& set : FractionTables::SETS)
        if (TkNode* card = find_tk_node(menu, "FractionSet" + std::to_string(set.code), false)) cards.push_back(card);
    return cards;
}

TkNode* FractionMenu::build_difficulty_card(rt::Node* parent, rt::Vec2 position, const std::string& message) {
    if (!parent) return nullptr;
    TkNode* card = TkLayout::build_node(
        parent, card_description("ButtonFraction", position, 1.0f, message, text_or_key("labelButtonTrainingFraction"),
                                 CARD_TEXT_Y, "game_font_50"));
    if (!card) return nullptr;
    add_pie(card, CARD_PIE_CENTRE, PIE_RADIUS, 1, 2);
    auto* half = card->add<FractionSlate>("Half");
    half->position = HALF_CENTRE;
    half->scale = {HALF_SCALE, HALF_SCALE};
    half->z_index = card->z_index + 1;
    half->z_relative = false;
    half->set_style(HALF_INK, false, false);
    // The last argument must be false again: configure overwrites the pie setting made by
    // set_style, and its default of true would add a second pie to the card.
    half->configure(1, 2, false, false, false);
    return card;
}

}  // namespace tw
