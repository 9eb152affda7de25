// bm_font.h: bitmap fonts: a glyph atlas picture plus metrics (assets/fonts/metrics.json), shared
// per font name for the whole run. The game's own lettering; scalable fonts cover what it lacks.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/types.h"

namespace rt { class Canvas; class Texture; }

namespace tw {

class BmFont {
public:
    using Glyph = std::array<float, 7>;  // x, y, width, height, xoffset, yoffset, xadvance (atlas pixels)
    static constexpr const char* METRICS_PATH = "assets/fonts/metrics.json";

    // The shared font of that name; the first call of the run reads the metrics file.
    static std::shared_ptr<BmFont> get_font(const std::string& name);
    // Forgets every font and the metrics (tests that swap resource trees).
    static void reset_cache();

    const std::string& name() const { return _name; }
    int size() const { return _size; }
    int line_height() const { return _line_height; }
    int base() const { return _base; }
    bool has_atlas() const { return _atlas != nullptr; }

    bool has_glyph(char32_t code) const { return _glyphs.count(code) != 0; }
    // The glyph of a code point; the space's for a missing one; seven zeros when that is missing too.
    Glyph glyph(char32_t code) const;
    // Sum of (xadvance + spacing) over all characters, in atlas pixels.
    float line_width(std::u32string_view text, float spacing = 0.0f) const;
    // Draws one line with its pen starting at origin, whose y is the baseline; k scales atlas pixels.
    void draw_line_at(rt::Canvas& canvas, std::u32string_view text, rt::Vec2 origin, float k, rt::Color color,
                      float spacing = 0.0f) const;

private:
    std::string _name;
    int _size = 50, _line_height = 50, _base = 40;
    std::shared_ptr<rt::Texture> _atlas;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace tw
