// text.cpp: the Font chain: measuring, shaping with a bounded cache, and drawing glyphs from the atlas
// as textured quads. Shaped lines are cached in em units per text, so every size of a label shares one
// entry and a label drawn every frame is shaped once.
#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "runtime/draw/canvas.h"
#include "runtime/platform/log.h"
#include "runtime/text/font_face_impl.h"
#include "runtime/text/font_shaping.h"
#include "runtime/text/glyph_atlas.h"
#include "runtime/draw/texture.h"

namespace rt {

struct Font::Cache {
    static constexpr size_t CAPACITY = 512;  // distinct lines kept; far above what one screen shows
    struct Entry {
        std::string text;
        EmLine line;
    };
    std::vector<const FontFace*> chain;
    std::list<Entry> lru;  // most recent first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index;  // views into Entry::text
    uint32_t language_generation = 0;
    bool told_missing = false;  // a line with characters no face has was drawn and warned about
    GlyphAtlas atlas;
    std::vector<GlyphSlot> slots;              // per-draw scratch
    std::vector<std::vector<Vertex>> page_verts;  // per-draw scratch, one list per atlas page

    // The shaped line for a text, from the cache or shaped now. A line shaped in a language of its own
    // is cached under that language too ("zh" 0x1F text), so it never answers for the plain text.
    const EmLine& shaped(std::string_view utf8, std::string_view language = {}) {
        if (!language.empty()) {
            key_scratch.assign(language);
            key_scratch += '\x1f';
            key_scratch += utf8;
            return shaped_key(key_scratch, utf8, language);
        }
        return shaped_key(utf8, utf8, language);
    }
    std::string key_scratch;

    const EmLine& shaped_key(std::string_view key, std::string_view utf8, std::string_view language) {
        if (language_generation != text_language_generation()) {
            index.clear();
            lru.clear();
            language_generation = text_language_generation();
        }
        if (auto it = index.find(key); it != index.end()) {
            lru.splice(lru.begin(), lru, it->second);
            return it->second->line;
        }
        if (lru.size() >= CAPACITY) {
            index.erase(lru.back().text);
            lru.pop_back();
        }
        lru.push_front({std::string(key), {}});
        Entry& e = lru.front();
        shape_text(chain, utf8_to_u32(utf8), e.line, language);
        index.emplace(e.text, lru.begin());
        return e.line;
    }

    void drop_results() {
        index.clear();
        lru.clear();
        atlas.clear();
    }
};

namespace {

// Every live Font, so a low-memory warning can reach the fonts the layers above hold.
std::unordered_set<Font*>& live_fonts() {
    static auto* set = new std::unordered_set<Font*>();  // leaked: fonts may die in static destruction
    return *set;
}

}  // namespace

Font::Font() : _cache(std::make_unique<Cache>()) { live_fonts().insert(this); }

Font::Font(std::shared_ptr<FontFace> primary) : _primary(std::move(primary)), _cache(std::make_unique<Cache>()) {
    live_fonts().insert(this);
    rebuild_chain();
}

Font::~Font() { live_fonts().erase(this); }

void Font::drop_caches() { _cache->drop_results(); }

void trim_font_caches() {
    for (Font* font : live_fonts()) font->drop_caches();
}

void Font::set_fallbacks(std::vector<std::shared_ptr<FontFace>> faces) {
    _fallbacks.clear();
    for (auto& f : faces)
        if (f) _fallbacks.push_back(std::move(f));
    rebuild_chain();
}

void Font::rebuild_chain() {
    _cache->chain.clear();
    if (_primary) _cache->chain.push_back(_primary.get());
    for (auto& f : _fallbacks) _cache->chain.push_back(f.get());
    _cache->drop_results();
}

const FontFace* Font::face_for(char32_t cp) const {
    for (const FontFace* f : _cache->chain)
        if (f->has_char(cp)) return f;
    return nullptr;
}

float Font::line_width(std::string_view utf8, int px_size, std::string_view language) const {
    if (!valid() || px_size <= 0 || utf8.empty()) return 0.0f;
    return _cache->shaped(utf8, language).advance * (float)px_size;
}

float Font::ascent(int px_size) const {
    if (!valid() || px_size <= 0) return 0.0f;
    FT_Face f = _primary->impl()->ft;
    return (float)f->ascender * px_size / f->units_per_EM;
}

float Font::descent(int px_size) const {
    if (!valid() || px_size <= 0) return 0.0f;
    FT_Face f = _primary->impl()->ft;
    return (float)-f->descender * px_size / f->units_per_EM;
}

std::vector<ShapedGlyph> Font::shape_line(std::string_view utf8, int px_size, std::string_view language) const {
    std::vector<ShapedGlyph> out;
    if (!valid() || px_size <= 0 || utf8.empty()) return out;
    const EmLine& line = _cache->shaped(utf8, language);
    const float k = (float)px_size;
    out.reserve(line.glyphs.size());
    for (const EmGlyph& g : line.glyphs)
        out.push_back({_cache->chain[g.face], g.glyph, g.cluster, {g.x * k, g.y * k}, g.advance * k});
    return out;
}

void Font::draw_line(Canvas& canvas, Vec2 baseline, std::string_view utf8, int px_size, Color color,
                     std::string_view language) const {
    if (!valid() || px_size <= 0 || utf8.empty()) return;
    Cache& c = *_cache;
    const EmLine& line = c.shaped(utf8, language);
    if (line.glyphs.empty()) return;
    if (line.missing && !c.told_missing) {
        // Once per font: a screen redraws its lines every frame it moves.
        c.told_missing = true;
        warn("text: no font has every character of \"" + std::string(utf8) + "\"; the rest show as empty boxes");
    }
    const Transform2D xf = canvas.transform();
    const float sf = xf.scale_factor();
    if (!(sf > 0.0f)) return;
    // Rasterise at the size the glyphs have on screen, so scaled labels stay sharp.
    const int raster = std::clamp((int)std::lround(px_size * sf), 1, GlyphAtlas::MAX_RASTER_PX);

    // Fetch every slot first: if the atlas starts over midway, slots fetched earlier point at dropped pages.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t gen = c.atlas.generation();
        c.slots.clear();
        for (const EmGlyph& g : line.glyphs) c.slots.push_back(c.atlas.get(*c.chain[g.face], g.glyph, raster));
        if (c.atlas.generation() == gen) break;
        if (attempt == 1) return;  // the line alone overflows the atlas
    }

    // Unrotated, unmirrored text is snapped to whole view pixels, which keeps hinted glyphs crisp.
    const bool snap = std::fabs(xf.cx.y) < 1e-6f && std::fabs(xf.cy.x) < 1e-6f && xf.cx.x > 0 && xf.cy.y > 0;
    const float texel = (float)px_size / raster;  // local units per atlas pixel
    const float inv_page = 1.0f / GlyphAtlas::PAGE_PX;
    c.page_verts.resize((size_t)c.atlas.page_count());
    for (auto& v : c.page_verts) v.clear();
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        const GlyphSlot& s = c.slots[i];
        if (s.page < 0) continue;
        const EmGlyph& g = line.glyphs[i];
        Vec2 o = baseline + Vec2{g.x * px_size, g.y * px_size};
        float x0, y0, x1, y1;
        if (snap) {
            Vec2 go = xf.apply(o);
            const float gx = xf.cx.x * texel, gy = xf.cy.y * texel;
            x0 = std::round(go.x) + s.left * gx;
            y0 = std::round(go.y) - s.top * gy;
            x1 = x0 + s.w * gx;
            y1 = y0 + s.h * gy;
        } else {
            x0 = o.x + s.left * texel;
            y0 = o.y - s.top * texel;
            x1 = x0 + s.w * texel;
            y1 = y0 + s.h * texel;
        }
        const float u0 = s.x * inv_page, v0 = s.y * inv_page, u1 = (s.x + s.w) * inv_page, v1 = (s.y + s.h) * inv_page;
        auto& v = c.page_verts[(size_t)s.page];
        const Vertex tl{{x0, y0}, color, {u0, v0}}, tr{{x1, y0}, color, {u1, v0}}, br{{x1, y1}, color, {u1, v1}},
            bl{{x0, y1}, color, {u0, v1}};
        v.insert(v.end(), {tl, tr, br, tl, br, bl});
    }
    if (snap) canvas.set_transform(Transform2D{});
    for (size_t p = 0; p < c.page_verts.size(); ++p)
        if (!c.page_verts[p].empty()) canvas.draw_triangles(c.atlas.page((int)p), c.page_verts[p]);
    if (snap) canvas.set_transform(xf);
}

}  // namespace rt
