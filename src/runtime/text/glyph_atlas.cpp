// glyph_atlas.cpp: FreeType rasterising (grayscale anti-aliasing, light hinting) into shelf-packed pages.
// Glyph pixels are white with coverage in alpha, so the vertex colour tints them.
#include "runtime/text/glyph_atlas.h"

#include <algorithm>

#include "runtime/text/font_face_impl.h"
#include "runtime/platform/log.h"
#include "runtime/draw/texture.h"

namespace rt {

namespace {

constexpr int PAD = 1;  // transparent border: linear filtering must not pull in a neighbour's pixels

uint64_t slot_key(uint32_t face_id, uint32_t glyph, int px) {
    return ((uint64_t)face_id << 32) | ((uint64_t)(px & 0xFFFF) << 16) | (glyph & 0xFFFF);
}

// Coverage of one bitmap pixel, 0..255, for the pixel modes FreeType gives for outline fonts.
uint8_t coverage(const FT_Bitmap& bm, int x, int y) {
    int row = bm.pitch >= 0 ? y : (int)bm.rows - 1 - y;
    const unsigned char* line = bm.buffer + (ptrdiff_t)row * std::abs(bm.pitch);
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        return levels == 255 ? line[x] : (uint8_t)(line[x] * 255 / levels);
    }
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (line[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    return 0;
}

}  // namespace

void GlyphAtlas::clear() {
    _slots.clear();
    _pages.clear();
    ++_generation;
}

bool GlyphAtlas::place_in(Page& p, int w, int h, int& x, int& y) {
    // An existing shelf of about the right height first, so tall shelves are not filled with small glyphs.
    for (Shelf& s : p.shelves) {
        if (s.h >= h && s.h <= h + h / 4 + 2 && s.x + w <= PAGE_PX) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (p.next_y + h > PAGE_PX || w > PAGE_PX) return false;
    p.shelves.push_back({p.next_y, h, w});
    x = 0;
    y = p.next_y;
    p.next_y += h;
    return true;
}

bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    if (w > PAGE_PX || h > PAGE_PX) return false;
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (place_in(_pages[i], w, h, x, y)) {
            page = (int)i;
            return true;
        }
    }
    if ((int)_pages.size() >= MAX_PAGES) clear();  // bounded memory: start over rather than grow forever
    Page p;
    // Transparent white: the edges of a glyph fade to white, never to black, under linear filtering.
    p.tex = Texture::from_image(Image(PAGE_PX, PAGE_PX, Color(1, 1, 1, 0)));
    _pages.push_back(std::move(p));
    page = (int)_pages.size() - 1;
    return place_in(_pages.back(), w, h, x, y);
}

const GlyphSlot& GlyphAtlas::get(const FontFace& face, uint32_t glyph, int px) {
    FontFace::Impl* impl = face.impl();
    px = std::clamp(px, 1, MAX_RASTER_PX);
    const uint64_t key = slot_key(impl->id, glyph, px);
    if (auto it = _slots.find(key); it != _slots.end()) return it->second;

    GlyphSlot slot;
    FT_Face f = impl->ft;
    if (impl->size_px != px) {
        FT_Set_Pixel_Sizes(f, 0, (FT_UInt)px);
        impl->size_px = px;
    }
    if (FT_Load_Glyph(f, glyph, FT_LOAD_TARGET_LIGHT) == 0 &&
        (f->glyph->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0)) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        const int w = (int)bm.width, h = (int)bm.rows;
        int page = -1, x = 0, y = 0;
        if (w > 0 && h > 0 && bm.buffer && place(w + 2 * PAD, h + 2 * PAD, page, x, y)) {
            Image part(w + 2 * PAD, h + 2 * PAD, Color(1, 1, 1, 0));
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) part.pixel(col + PAD, row + PAD)[3] = coverage(bm, col, row);
            _pages[(size_t)page].tex->update_region(x, y, part);
            slot.page = (int16_t)page;
            slot.x = (uint16_t)(x + PAD);
            slot.y = (uint16_t)(y + PAD);
            slot.w = (uint16_t)w;
            slot.h = (uint16_t)h;
            slot.left = (int16_t)f->glyph->bitmap_left;
            slot.top = (int16_t)f->glyph->bitmap_top;
        }
    }
    return _slots.emplace(key, slot).first->second;
}

}  // namespace rt
