// ui_font.h: the two scalable fonts (regular and bold) that draw every line a bitmap font cannot:
// a primary face with a chain of fallbacks that together cover all 27 languages' scripts.
#pragma once
#include <memory>
#include <string>

namespace rt { class Font; }

namespace tw {

struct UiFont {
    // The shared regular or bold scalable font, assembled on first use.
    static std::shared_ptr<rt::Font> get_ui(bool bold = false);
    // True when the bitmap font's name says it is bold (any letter case).
    static bool is_bold_name(const std::string& font_name);
    // Forgets both fonts (tests that swap resource trees).
    static void reset_cache();
};

}  // namespace tw
