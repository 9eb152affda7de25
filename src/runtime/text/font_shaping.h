// font_shaping.h: turning a line of text into positioned glyphs over a chain of faces: per-character face
// choice, a small bidi pass, and HarfBuzz shaping of each run. Results are in em units (multiply by the
// pixel size), so one result serves every size.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/text/text.h"

namespace rt {

struct EmGlyph {
    uint16_t face = 0;  // index into the chain
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // code point index of the first character of the cluster
    float x = 0, y = 0;    // origin from the line start, y down
    float advance = 0;
};

struct EmLine {
    std::vector<EmGlyph> glyphs;  // visual order, left to right
    float advance = 0;
    bool missing = false;  // a visible character no face of the chain has (drawn as an empty box)
};

// Index into `chain` of the face for each character (marks and joiners stay with their base's face).
// False when a visible character has no face in the chain.
bool choose_faces(const std::vector<const FontFace*>& chain, std::u32string_view text, std::vector<uint16_t>& out);
// Shapes one line, in `language` when given, else in the global shaping language. The chain must not be empty.
void shape_text(const std::vector<const FontFace*>& chain, std::u32string_view text, EmLine& out,
                std::string_view language = {});

// Bumped whenever the shaping language changes, so caches know their results are stale.
uint32_t text_language_generation();

}  // namespace rt
