// bm_font.cpp: metrics parsing (tolerant: every bad entry falls back to the defaults) and glyph drawing.
#include "core/toolkit/bm_font.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "runtime/draw/canvas.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/platform/numbers.h"
#include "runtime/draw/texture.h"

namespace tw {

namespace {

// State shared by all fonts: the parsed metrics document, and the finished fonts by name.
// metrics_read records that reading was tried, not that it succeeded.
struct FontCache {
    bool metrics_read = false;
    nlohmann::json metrics = nlohmann::json::object();
    std::unordered_map<std::string, std::shared_ptr<BmFont>> fonts;
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// Reads the metrics file once; a missing file or one that is not an object leaves it empty.
const nlohmann::json& metrics() {
    FontCache& c = cache();
    if (!c.metrics_read) {
        // Set before the read, so a missing or damaged file is tried and reported once, not again
        // for each font name.
        c.metrics_read = true;
        auto text = rt::files::read_res(BmFont::METRICS_PATH);
        if (!text) {
            rt::warn(std::string("BmFont: cannot read ") + BmFont::METRICS_PATH);
        } else {
            // The last argument turns exceptions off: malformed text yields a discarded value,
            // which is not an object and so ends in the same warning as a wrong top-level type.
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) c.metrics = std::move(parsed);
            else rt::warn(std::string("BmFont: ") + BmFont::METRICS_PATH + " is not an object");
        }
    }
    return c.metrics;
}

// A whole-number field; a wrong type or an absurd value (which could not even be held as an int) gives
// the default.
int int_field(const nlohmann::json& obj, const char* key, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    // The range is tested before the conversion, because rounding an infinite, NaN or huge double
    // into an int has no usable result.
    if (!std::isfinite(v) || std::fabs(v) > 100000.0) return fallback;
    return (int)std::lround(v);
}

}  // namespace

// Never returns null. A name without metrics or atlas still gets a font, with the default sizes,
// no glyphs and nothing to draw, so callers can measure with it unchecked.
std::shared_ptr<BmFont> BmFont::get_font(const std::string& name) {
    FontCache& c = cache();
    auto found = c.fonts.find(name);
    if (found != c.fonts.end()) return found->second;

    auto font = std::shared_ptr<BmFont>(new BmFont());
    font->_name = name;
    const nlohmann::json& all = metrics();
    auto entry = all.find(name);
    if (entry != all.end() && !entry->is_object())
        rt::warn("BmFont: metrics of " + name + " are not an object");
    if (entry != all.end() && entry->is_object()) {
        font->_size = int_field(*entry, "size", 50);
        font->_line_height = int_field(*entry, "line_height", 50);
        font->_base = int_field(*entry, "base", 40);
        auto glyphs = entry->find("glyphs");
        int bad = 0;
        if (glyphs != entry->end() && glyphs->is_object()) {
            for (auto it = glyphs->begin(); it != glyphs->end(); ++it) {
                const auto& v = it.value();
                int code = 0;
                // A key must be a whole number within the Unicode range and its value an array of
                // exactly seven entries. The checks short-circuit, so size() is only asked of an
                // array.
                bool ok = rt::parse_int(it.key(), code, 0, 0x10FFFF) && v.is_array() && v.size() == 7;
                Glyph g{};
                for (size_t i = 0; ok && i < 7; ++i) {
                    ok = v[i].is_number() && std::fabs(v[i].get<double>()) <= 1e6;  // also rejects inf and NaN
                    if (ok) g[i] = v[i].get<float>();
                }
                // A glyph is stored only when all seven numbers passed; a half-filled one is
                // dropped and counted, and its character later falls back to the space.
                if (ok) font->_glyphs[(char32_t)code] = g;
                else ++bad;
            }
        } else if (glyphs != entry->end()) {
            rt::warn("BmFont: glyphs of " + name + " are not an object");
        }
        // One report per font rather than one per entry: a damaged file may hold thousands.
        if (bad > 0) rt::warn("BmFont: " + name + ": " + std::to_string(bad) + " glyph entries skipped");
    }
    std::string atlas = "assets/fonts/" + name + ".png";
    if (rt::files::res_exists(atlas)) font->_atlas = rt::load_texture(atlas);
    // Stored even when metrics or atlas were missing, so later calls return the same font without
    // new file access or warnings until reset_cache().
    c.fonts[name] = font;
    return font;
}

void BmFont::reset_cache() {
    // Fonts already handed out survive through their shared pointers. A label that has fetched its
    // font keeps the old one until its font name changes.
    cache() = FontCache();
}

BmFont::Glyph BmFont::glyph(char32_t code) const {
    auto it = _glyphs.find(code);
    if (it != _glyphs.end()) return it->second;
    it = _glyphs.find(U' ');
    if (it != _glyphs.end()) return it->second;
    return Glyph{};
}

// Spacing is added after the last character too: two glyphs advancing 20 and 22 with spacing 2
// measure 46, not 44. draw_line_at() moves its pen by the same sum, so measured and drawn widths
// agree.
float BmFont::line_width(std::u32string_view text, float spacing) const {
    float w = 0.0f;
    for (char32_t c : text) w += glyph(c)[6] + spacing;
    return w;
}

void BmFont::draw_line_at(rt::Canvas& canvas, std::u32string_view text, rt::Vec2 origin, float k, rt::Color color,
                          float spacing) const {
    if (!_atlas) return;
    float pen = origin.x;
    for (char32_t c : text) {
        Glyph g = glyph(c);
        // A glyph without area, such as a space, draws nothing but still moves the pen below.
        if (g[2] > 0.0f && g[3] > 0.0f) {
            rt::Rect src{g[0], g[1], g[2], g[3]};
            // yoffset counts down from the top of the line and base is the baseline's depth below
            // that top, so their difference places the glyph relative to the baseline. With
            // yoffset 10, base 40 and k 0.12 the picture starts 3.6 units above origin.y.
            rt::Rect dest{pen + g[4] * k, origin.y + (g[5] - _base) * k, g[2] * k, g[3] * k};
            canvas.draw_texture_rect(_atlas, dest, color, &src);
        }
        pen += (g[6] + spacing) * k;
    }
}

}  // namespace tw
