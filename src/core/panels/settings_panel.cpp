// settings_panel.cpp: the settings overlay's node descriptions and its two volume sliders.
#include "core/panels/settings_panel.h"

#include <nlohmann/json.hpp>

#include "core/panels/panel_parts.h"
#include "core/sound/volume_slider.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "services/services.h"

namespace tw {

namespace {

using nlohmann::json;

// Content positions are lifted so the sheet's contents sit centred on the visible paper.
rt::Vec2 content(float x, float y) { return {x, y - SettingsPanel::CONTENT_LIFT}; }

// Fixes size and depths for this panel's two buttons, so that they differ only in place, message,
// colour and caption. The shadow at -5.3 lies between the sheet at -5.2 and the button at -5.4.
json menu_button(const std::string& name, rt::Vec2 pos, const std::string& message, rt::Color color,
                 const std::string& caption) {
    return panel::pill_button(name, pos, -5.4, message, color, {0.82f, 0.72f}, {0.72f, 0.72f}, -5.3, caption, 5.0f,
                              -5.5);
}

}  // namespace

// Everything but the sliders is described as data and built in one call; the sliders are then
// added to the finished sheet. Null if the root could not be made.
TkNode* SettingsPanel::build(rt::Node* parent) {
    TkNode* root = panel::make_root(parent, "PanelSettings");
    if (!root) return nullptr;

    json sheet = panel::paper("SettingsPaper", PAPER_POS, -5.2, PAPER_SCALE);
    json& kids = sheet["children"];
    // content() takes off CONTENT_LIFT, so the title's -202 becomes -230. All positions on the
    // sheet, the sliders' included, must go through it to stay aligned.
    kids.push_back(panel::label("Title", content(0, -202), -5.3, text_or_key("labelSettings"), panel::INK, 7.0f,
                                "game_font_bold_50"));
    kids.push_back(menu_button("SettingsLanguages", content(0, -100), "ButtonLanguages", panel::GREEN,
                               text_or_key("labelLanguages")));
    // Each volume label stands 48 above its slider: -10 and 38 here, 92 and 140 for the effects.
    kids.push_back(panel::label("LabelMusic", content(0, -10), -5.3, text_or_key("labelMusic"), panel::INK, 5.0f,
                                "game_font_50"));
    kids.push_back(panel::label("LabelSfx", content(0, 92), -5.3, text_or_key("labelSfx"), panel::INK, 5.0f,
                                "game_font_50"));
    kids.push_back(menu_button("SettingsAbout", content(0, 228), "ButtonLangAbout", panel::TEAL,
                               text_or_key("labelAbout")));

    // Half the stretched sheet from its centre: 797 * 0.95 / 2 = 378.575 across and 8 - 304 * 2 /
    // 2 = -296 up. With CLOSE_FROM_TR the close box sits at (364.575, -280).
    rt::Vec2 top_right{PAPER_SIZE.x * PAPER_SCALE.x / 2.0f, PAPER_POS.y - PAPER_SIZE.y * PAPER_SCALE.y / 2.0f};
    TkLayout::build(root, json::array({panel::dimmer("Dimmer", -5.0, "ButtonSettingsEmpty"), sheet,
                                       panel::close_box("ButtonSettingsClose", top_right + CLOSE_FROM_TR, -5.6,
                                                        "ButtonSettingsClose", -5.5, -5.7)}));

    // The sliders are made in code rather than described as data, so they need the built sheet as
    // their parent and must come after TkLayout::build. If the sheet is not found, the panel goes
    // without them.
    if (rt::Node* paper = root->find_child("SettingsPaper")) {
        struct SliderSpec { const char* name; const char* channel; rt::Vec2 pos; };
        for (const SliderSpec& s : {SliderSpec{"ButtonMusic", "music", content(0, 38)},
                                    SliderSpec{"ButtonSound", "sfx", content(0, 140)}}) {
            auto slider = std::make_unique<VolumeSlider>(s.name);
            slider->channel = s.channel;
            slider->set_width(SLIDER_WIDTH);
            slider->position = s.pos;
            // Counted from the sheet's depth, unlike the absolute z values of the described parts.
            slider->z_index = 8;
            slider->z_relative = true;
            // The move hands the slider to the sheet and leaves `slider` empty, so further calls
            // go through the returned pointer.
            auto* added = static_cast<VolumeSlider*>(paper->add_child(std::move(slider)));
            // Called last, when the slider has its channel, width, position and parent.
            added->sync_rest();
        }
    }
    // Hidden only once complete; whoever opens the overlay has to activate it.
    root->set_active(false);
    return root;
}

}  // namespace tw
