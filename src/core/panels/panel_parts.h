// panel_parts.h: node descriptions shared by the start screen's overlays (settings and language panels):
// the dimmer, the paper sheet, labels, tinted menu buttons with shadow and caption, and the close box.
// Both panels are data in the layout format, so their nodes behave like any layout node.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/types.h"

namespace rt { class Node; }

namespace tw {

class TkNode;

namespace panel {

inline constexpr rt::Color TEAL{0.211764708f, 0.470588237f, 0.564705908f, 1.0f};
inline constexpr rt::Color GREEN{0.0313725509f, 0.392156869f, 0.0509803928f, 1.0f};
inline constexpr rt::Color INK = GREEN;
inline constexpr rt::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr const char* BUTTON_PIC = "DataResource/Content/Button_Next.png";
inline constexpr const char* BUTTON_SHADOW_PIC = "DataResource/Content/Button_Next_Shadow.png";
inline constexpr const char* BOX_PIC = "DataResource/Content/Button_Box.png";
inline constexpr const char* BOX_SHADOW_PIC = "DataResource/Content/Button_Box_Shadow.png";
inline constexpr const char* PAPER_PIC = "DataResource/Content/Panel_Medium.png";
inline constexpr const char* DIMMER_PIC = "DataResource/Content/Shadow_BG.png";

// A colour as the layout format writes it.
nlohmann::json color_json(rt::Color c);
// A full-view dimmer picture whose button swallows presses aimed behind it.
nlohmann::json dimmer(const std::string& name, double z, const std::string& message);
// The paper sheet at `pos` with the given sprite scale; children are added by the caller.
nlohmann::json paper(const std::string& name, rt::Vec2 pos, double z, rt::Vec2 scale);
// A text label.
nlohmann::json label(const std::string& name, rt::Vec2 pos, double z, const std::string& text, rt::Color color,
                     float text_scale, const std::string& font);
// A tinted pill button with its shadow behind and its white caption in front.
nlohmann::json pill_button(const std::string& name, rt::Vec2 pos, double z, const std::string& message,
                           rt::Color color, rt::Vec2 sprite_scale, rt::Vec2 shadow_scale, double shadow_z,
                           const std::string& caption, float caption_scale, double caption_z);
// The teal close box with its shadow and a bold "X".
nlohmann::json close_box(const std::string& name, rt::Vec2 pos, double z, const std::string& message,
                         double shadow_z, double text_z);
// The root of a panel: a plain layout node added to the parent before its children are built.
TkNode* make_root(rt::Node* parent, const std::string& name);

}  // namespace panel
}  // namespace tw
