// text.h: scalable text. A FontFace is one font file (FreeType face + HarfBuzz font). A Font is a
// chain of faces: each character goes to the first face that has it, the line is split into runs of
// one face and each run is shaped by HarfBuzz (Arabic joining, right-to-left order, Thai, CJK).
// Glyphs are rasterised by FreeType into a cached atlas texture per Font, keyed by face, glyph and size.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/types.h"

namespace rt {

class Canvas;
class FontFace;

// One positioned glyph of a shaped line, in pixels at the size asked for: `pos` is the glyph's origin from
// the left end of the baseline (y down), glyphs in visual order from left to right.
struct ShapedGlyph {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;    // glyph id in `face`
    uint32_t cluster = 0;  // index (in code points) of the first character this glyph draws
    Vec2 pos;
    float advance = 0.0f;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    // Loads a font file (a private copy of its bytes); null and a warning when missing or corrupt.
    static std::shared_ptr<FontFace> load(const std::string& path, int face_index = 0);
    // Same, from bytes already in memory.
    static std::shared_ptr<FontFace> from_bytes(std::string bytes, const std::string& what, int face_index = 0);
    bool has_char(char32_t cp) const;
    const std::string& path() const { return _path; }
    struct Impl;
    Impl* impl() const { return _impl.get(); }
private:
    FontFace() = default;
    std::string _path;
    std::unique_ptr<Impl> _impl;
};

class Font {
public:
    Font();
    ~Font();
    explicit Font(std::shared_ptr<FontFace> primary);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    void set_fallbacks(std::vector<std::shared_ptr<FontFace>> faces);
    std::shared_ptr<FontFace> primary() const { return _primary; }
    const std::vector<std::shared_ptr<FontFace>>& fallbacks() const { return _fallbacks; }
    bool valid() const { return _primary != nullptr; }

    // `language` (a code such as "zh") shapes this line in that language instead of the global one: a
    // language's own name on a menu of languages keeps its own glyph forms.
    // Advance width of one line (UTF-8) at a pixel size.
    float line_width(std::string_view utf8, int px_size, std::string_view language = {}) const;
    // Ascent and descent (positive) at a pixel size, from the primary face.
    float ascent(int px_size) const;
    float descent(int px_size) const;
    // Draws one line with its left end of the baseline at `baseline` (local canvas coordinates).
    void draw_line(Canvas& canvas, Vec2 baseline, std::string_view utf8, int px_size, Color color,
                   std::string_view language = {}) const;
    // The line's glyphs after fallback, shaping and right-to-left ordering (what draw_line draws).
    std::vector<ShapedGlyph> shape_line(std::string_view utf8, int px_size, std::string_view language = {}) const;
    // The face that would draw this character (null when no face of the chain has it).
    const FontFace* face_for(char32_t cp) const;
    // Drops the shaped lines and the glyph atlas; both are made again as text is drawn.
    void drop_caches();

private:
    std::shared_ptr<FontFace> _primary;
    std::vector<std::shared_ptr<FontFace>> _fallbacks;
    struct Cache;
    std::unique_ptr<Cache> _cache;  // shaping results and glyph atlas
    // Refreshes the cached lookup order (primary first) and drops results made with the old chain.
    void rebuild_chain();
};

// Drops the shaped lines and glyph atlases of every live Font (a low-memory warning, a memory check).
// Call between frames: glyphs already queued for drawing point into the pages it frees.
void trim_font_caches();

// Language used for shaping (BCP-47-like code, "zh" picks Chinese glyph forms of pan-CJK faces).
void set_text_language(const std::string& code);
const std::string& text_language();

// UTF-8 helpers shared by every text user.
std::u32string utf8_to_u32(std::string_view utf8);
std::string u32_to_utf8(std::u32string_view text);

}  // namespace rt
