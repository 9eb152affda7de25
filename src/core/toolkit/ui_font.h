// ui_font.h: the two scalable fonts (regular and bold) that draw every line a bitmap font cannot:
// a primary face with a chain of fallbacks that together cover all 27 languages' scripts.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace rt { class Font; }

namespace tw {

struct UiFont {
    // The shared regular or bold scalable font, assembled on first use.
    static std::shared_ptr<rt::Font> get_ui(bool bold = false);
    // True when the bitmap font's name says it is bold (any letter case).
    static bool is_bold_name(const std::string& font_name);
    // Forgets both fonts (tests that swap resource trees).
    static void reset_cache();
    // True when the regular font has a face for every character of `utf8` but spaces and controls: a
    // start checks a language's own name before it draws that language's texts.
    static bool covers(std::string_view utf8);
    // Font files written into the resource tree after the start (the browser fetches the CJK faces
    // after the first frame): both fonts are assembled again from what the folder holds now at their
    // next use, so lines shaped before with empty boxes are shaped again with the new faces.
    static void later_faces_arrived();
    // True once later_faces_arrived() has been called in this run.
    static bool later_faces_done();
};

}  // namespace tw
