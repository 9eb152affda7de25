// panel_parts.cpp: the shared node descriptions of the overlays.
#include "core/panels/panel_parts.h"

#include <nlohmann/json.hpp>

#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"

namespace tw::panel {

using json = nlohmann::json;

// Four numbers in the order r, g, b, a, each as the float the colour holds.
json color_json(rt::Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// In these nested braces nlohmann::json makes an object of a list whose entries are all pairs
// starting with a string, and an array of anything else. So {"x", 0.0} becomes a member while
// {1.0, 1.0} stays a two-number array. Keep that shape when adding fields.
json dimmer(const std::string& name, double z, const std::string& message) {
    return {{"name", name}, {"x", 0.0}, {"y", 0.0}, {"z", z}, {"scale", {1.0, 1.0}}, {"active", true},
            {"sprite", {{"texture", DIMMER_PIC}, {"color", color_json(WHITE)}, {"scale", {1.0, 1.0}},
                        {"offset", {0.5, 0.0}}, {"trim", {0.5, 0.0, 1231.0, 768.0}}, {"visible", true}}},
            {"button", {{"message", message}}}};
}

// Only the sprite is stretched; the node's own scale stays 1, so children keep their proportions
// and are placed in unstretched units from the sheet's centre. The 797 x 304 in the trim is
// repeated as PAPER_SIZE in both panels, which work out the close box's corner from it, so a new
// paper picture means changing all three.
json paper(const std::string& name, rt::Vec2 pos, double z, rt::Vec2 scale) {
    return {{"name", name}, {"x", pos.x}, {"y", pos.y}, {"z", z}, {"scale", {1.0, 1.0}}, {"active", true},
            {"sprite", {{"texture", PAPER_PIC}, {"color", color_json(WHITE)}, {"scale", {scale.x, scale.y}},
                        {"offset", {0.5, 0.0}}, {"trim", {0.5, 0.0, 797.0, 304.0}}, {"visible", true}}},
            {"children", json::array()}};
}

// One text_scale serves both axes, so text is never stretched, unlike the paper and the pill.
json label(const std::string& name, rt::Vec2 pos, double z, const std::string& text, rt::Color color,
           float text_scale, const std::string& font) {
    return {{"name", name}, {"x", pos.x}, {"y", pos.y}, {"z", z}, {"scale", {1.0, 1.0}}, {"active", true},
            {"text", {{"text", text}, {"font", font}, {"scale", {text_scale, text_scale}}, {"anchor", 4},
                      {"color", color_json(color)}}}};
}

// Shadow and caption are children at (0, 0), so they move with the button, but their depths are
// absolute and have to be given in step: shadow_z above z, caption_z below it, as in -5.3, -5.4,
// -5.5.
json pill_button(const std::string& name, rt::Vec2 pos, double z, const std::string& message, rt::Color color,
                 rt::Vec2 sprite_scale, rt::Vec2 shadow_scale, double shadow_z, const std::string& caption,
                 float caption_scale, double caption_z) {
    // The shadow is tinted green whatever `color` is, so a teal button has a green shadow too.
    json shadow = {{"name", "Shadow"}, {"x", 0.0}, {"y", 0.0}, {"z", shadow_z}, {"scale", {1.0, 1.0}},
                   {"active", true},
                   {"sprite", {{"texture", BUTTON_SHADOW_PIC}, {"color", color_json(GREEN)},
                               {"scale", {shadow_scale.x, shadow_scale.y}}, {"offset", {0.0, 0.5}},
                               {"trim", {0.0, 0.5, 268.0, 121.0}}, {"visible", true}}}};
    json text = label("TextMesh", {0, 0}, caption_z, caption, WHITE, caption_scale, "game_font_50");
    return {{"name", name}, {"x", pos.x}, {"y", pos.y}, {"z", z}, {"scale", {1.0, 1.0}}, {"active", true},
            {"sprite", {{"texture", BUTTON_PIC}, {"color", color_json(color)},
                        {"scale", {sprite_scale.x, sprite_scale.y}}, {"offset", {0.0, 0.0}},
                        {"trim", {0.0, 0.0, 246.0, 106.0}}, {"visible", true}}},
            {"button", {{"message", message}}},
            {"children", json::array({shadow, text})}};
}

// Built like the pill, but with fixed looks: the 248 x 221 box picture at 0.3 is about 74 x 66.
// The caller must keep shadow_z above z and text_z below it.
json close_box(const std::string& name, rt::Vec2 pos, double z, const std::string& message, double shadow_z,
               double text_z) {
    // White leaves the shadow picture's own colours unchanged.
    json shadow = {{"name", "Shadow"}, {"x", 0.0}, {"y", 0.0}, {"z", shadow_z}, {"scale", {1.0, 1.0}},
                   {"active", true},
                   {"sprite", {{"texture", BOX_SHADOW_PIC}, {"color", color_json(WHITE)}, {"scale", {0.3, 0.3}},
                               {"offset", {0.5, 0.0}}, {"trim", {0.5, 0.0, 277.0, 240.0}}, {"visible", true}}}};
    json text = label("TextMesh", {0, 0}, text_z, "X", WHITE, 5.0f, "game_font_bold_50");
    return {{"name", name}, {"x", pos.x}, {"y", pos.y}, {"z", z}, {"scale", {1.0, 1.0}}, {"active", true},
            {"sprite", {{"texture", BOX_PIC}, {"color", color_json(TEAL)}, {"scale", {0.3, 0.3}},
                        {"offset", {0.0, 0.5}}, {"trim", {0.0, 0.5, 248.0, 221.0}}, {"visible", true}}},
            {"button", {{"message", message}}},
            {"children", json::array({shadow, text})}};
}

// The description holds nothing but a name; the callers fill the root through TkLayout::build
// afterwards. The result may be null, and both panels then give up before building anything.
TkNode* make_root(rt::Node* parent, const std::string& name) {
    TkNode* root = TkLayout::build_node(parent, json{{"name", name}});
    if (root) {
        // The root carries no depth of its own: its parts have absolute z-orders.
        root->z_index = 0;
        // With an index of 0, relative depth makes the root add nothing to what its parent has.
        root->z_relative = true;
    }
    return root;
}

}  // namespace tw::panel
