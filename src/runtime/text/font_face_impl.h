// font_face_impl.h: what a FontFace holds inside: the file bytes, the FreeType face that rasterises and
// the HarfBuzz font that shapes, both reading the same private bytes. Shared by the text sources only.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <string>

#include "runtime/text/text.h"

namespace rt {

struct FontFace::Impl {
    std::string bytes;      // must outlive ft and hb, which read it in place
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;  // scaled to units per em: shaping results are in font units
    int upem = 1000;
    uint32_t id = 0;        // unique for the run; keys the glyph atlas (addresses can be reused)
    int size_px = 0;        // pixel size the FreeType face is set to, to skip redundant FT_Set_Pixel_Sizes
    ~Impl();
};

}  // namespace rt
