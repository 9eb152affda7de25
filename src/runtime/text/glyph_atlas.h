// glyph_atlas.h: rasterised glyphs packed into atlas pages (textures) by a shelf packer. Keyed by face,
// glyph and pixel size. Pages have a fixed size, so the texture coordinates of glyphs already queued for
// drawing stay valid; when a page is full a new one starts, and past MAX_PAGES the atlas starts over.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/text/text.h"

namespace rt {

class Texture;

struct GlyphSlot {
    int16_t page = -1;  // -1: nothing to draw (a space, or a glyph that failed)
    uint16_t x = 0, y = 0, w = 0, h = 0;  // rectangle in the page, padding excluded
    int16_t left = 0, top = 0;            // bitmap offset from the pen: right, and up from the baseline
};

class GlyphAtlas {
public:
    static constexpr int PAGE_PX = 1024;
    static constexpr int MAX_PAGES = 6;
    static constexpr int MAX_RASTER_PX = 256;

    // The slot of a glyph, rasterising it on first use.
    const GlyphSlot& get(const FontFace& face, uint32_t glyph, int px);
    const std::shared_ptr<Texture>& page(int index) const { return _pages[(size_t)index].tex; }
    int page_count() const { return (int)_pages.size(); }
    // Bumped when the atlas starts over (slots fetched before are then stale).
    uint32_t generation() const { return _generation; }
    void clear();

private:
    struct Shelf { int y, h, x; };
    struct Page {
        std::shared_ptr<Texture> tex;
        std::vector<Shelf> shelves;
        int next_y = 0;
    };
    // Finds room for a w x h box; false when every page is full and no new one may start.
    bool place(int w, int h, int& page, int& x, int& y);
    bool place_in(Page& p, int w, int h, int& x, int& y);
    std::unordered_map<uint64_t, GlyphSlot> _slots;
    std::vector<Page> _pages;
    uint32_t _generation = 0;
};

}  // namespace rt
