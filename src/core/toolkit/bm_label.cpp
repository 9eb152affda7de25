// bm_label.cpp: line splitting, the fallback decision, measuring, drawing and fitting of labels.
#include "core/toolkit/bm_label.h"

#include <algorithm>
#include <cmath>

#include "core/toolkit/bm_font.h"
#include "core/toolkit/rounding.h"
#include "core/toolkit/ui_font.h"
#include "runtime/draw/canvas.h"
#include "runtime/text/text.h"

namespace tw {

BmLabel::BmLabel(std::string name) : rt::Node(std::move(name)) {}

BmLabel* BmLabel::add_to(rt::Node* parent, const std::string& name, const std::string& font, float scale, int anchor,
                         rt::Color color) {
    auto* l = parent->add<BmLabel>(name);
    l->set_font_name(font);
    l->set_text_scale(scale);
    l->set_anchor(anchor);
    l->set_color(color);
    // Must follow set_text_scale(): the capture happens once, and an earlier one would fix the
    // default scale of 1 as the designed size.
    l->capture_authored_scale();
    return l;
}

void BmLabel::set_text(const std::string& text) { _text = text; }

void BmLabel::set_font_name(const std::string& name) {
    if (name == _font_name) return;
    _font_name = name;
    _font.reset();  // the next use fetches the new font
}

// Fetched on first use and kept, which is why the member is mutable: the const measuring methods
// all come through here.
std::shared_ptr<BmFont> BmLabel::font() const {
    if (!_font) _font = BmFont::get_font(_font_name);
    return _font;
}

std::shared_ptr<rt::Font> BmLabel::ui_font() const { return UiFont::get_ui(UiFont::is_bold_name(_font_name)); }

// Splits at line feeds. Empty lines between others stay and take up height, while trailing ones
// go: "A\n\nB\n" gives "A", an empty line and "B". Empty text gives one empty line.
std::vector<std::u32string> BmLabel::lines() const {
    std::vector<std::u32string> out;
    std::u32string all = rt::utf8_to_u32(_text);
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        if (nl == std::u32string::npos) {
            out.push_back(all.substr(start));
            break;
        }
        out.push_back(all.substr(start, nl - start));
        start = nl + 1;
    }
    while (out.size() > 1 && out.back().empty()) out.pop_back();
    return out;
}

// One missing letter moves the whole line to the scalable font, so a line never mixes two styles.
// Codes below 192 never cause this; if the bitmap font lacks one, BmFont::glyph() puts the space's
// glyph in its place.
bool BmLabel::is_fallback_line(const std::u32string& line) const {
    auto f = font();
    for (char32_t c : line)
        if (c >= 192 && !f->has_glyph(c)) return true;
    return false;
}

int BmLabel::fallback_size() const {
    // In doubles with the decimal 0.12: the float UNIT would turn some exact halves into x.4999.
    double px = round_half_away(font()->size() * 0.12 * (double)_text_scale);
    if (!(px >= 8.0)) return 8;  // also a NaN scale
    // Capped while still a double, so that a huge or infinite scale cannot overflow the int. A
    // font size of 50 at scale 3 gives 18 pixels; at scale 1 the 6 pixels are raised to 8 above.
    return (int)std::min(px, 4096.0);
}

// Must choose the font the same way as draw(), or alignment and fitting would use a width that is
// not drawn. char_spacing counts for bitmap lines only; without a valid scalable font a fallback
// line has no width.
float BmLabel::line_width(const std::u32string& line) const {
    if (is_fallback_line(line)) {
        auto ui = ui_font();
        return ui && ui->valid() ? ui->line_width(rt::u32_to_utf8(line), fallback_size(), text_language) : 0.0f;
    }
    return font()->line_width(line, char_spacing) * UNIT * _text_scale;
}

float BmLabel::line_left(const std::u32string& line) const {
    // Anchors run row by row from the top left: the remainder by 3 is the column, the quotient the
    // row. Anchor 5 is thus the right column of the middle row.
    int column = _anchor % 3;
    if (column == 0) return 0.0f;
    if (column == 2) return -line_width(line);
    if (is_fallback_line(line)) return -line_width(line) / 2.0f;
    // Bitmap lines start on a whole atlas pixel so glyphs stay crisp. Counted in atlas pixels: dividing
    // the drawn width by k again lands just below whole numbers and would shift a line by a whole k.
    float atlas_w = font()->line_width(line, char_spacing);
    return std::floor(-atlas_w / 2.0f) * (UNIT * _text_scale);
}

// The widest line sets the width. Every line counts with the bitmap font's line height, fallback
// lines included, just as draw() steps them.
rt::Vec2 BmLabel::measure() const {
    float k = UNIT * _text_scale;
    auto ls = lines();
    float w = 0.0f;
    for (const auto& l : ls) w = std::max(w, line_width(l));
    return {w, (font()->line_height() + line_spacing) * k * (float)ls.size()};
}

void BmLabel::draw(rt::Canvas& canvas) {
    if (_text.empty()) return;
    auto f = font();
    float k = UNIT * _text_scale;
    float h = (f->line_height() + line_spacing) * k;
    auto ls = lines();
    float block = h * (float)ls.size();
    // The row of the anchor decides whether the block hangs below the origin, is centred on it or
    // stands above it. Two lines of height 6 with anchor 4 start at -6; with a base of 40 at scale
    // 1 their baselines fall at -1.2 and 4.8.
    float top = _anchor <= 2 ? 0.0f : (_anchor <= 5 ? -block / 2.0f : -block);
    for (size_t i = 0; i < ls.size(); ++i) {
        const auto& line = ls[i];
        bool fallback = is_fallback_line(line);
        float x = line_left(line);
        float baseline = top + h * (float)i + f->base() * k;
        if (fallback) {
            auto ui = ui_font();
            if (ui && ui->valid()) ui->draw_line(canvas, {x, baseline}, rt::u32_to_utf8(line), fallback_size(), _color,
                                             text_language);
        } else {
            f->draw_line_at(canvas, line, {x, baseline}, k, _color, char_spacing);
        }
    }
}

void BmLabel::capture_authored_scale() {
    if (authored_scale < 0.0f) authored_scale = _text_scale;
}

rt::Vec2 BmLabel::room_for_anchor(const rt::Rect& inner, rt::Vec2 origin) const {
    float left = origin.x - inner.left(), right = inner.right() - origin.x;
    float top = origin.y - inner.top(), bottom = inner.bottom() - origin.y;
    int column = _anchor % 3, row = _anchor / 3;
    // Centred text grows equally both ways, so the nearer edge limits it: with 40 units to the
    // left and 60 to the right it has 80, not 100. An origin outside the box gives a negative
    // room, which is raised to 0 below.
    float w = column == 0 ? right : (column == 1 ? 2.0f * std::min(left, right) : left);
    float h = row == 0 ? bottom : (row == 1 ? 2.0f * std::min(top, bottom) : top);
    return {std::max(0.0f, w), std::max(0.0f, h)};
}

void BmLabel::fit_to_box(const rt::Rect& box, rt::Vec2 origin, float pad) {
    capture_authored_scale();
    // Each fit starts again from the designed scale, so repeated calls do not shrink the text
    // further and a shorter text or larger box lets it grow back. The early returns below leave it
    // at this scale.
    _text_scale = authored_scale;
    if (_text.empty() || box.w < 8.0f || box.h < 8.0f) return;
    // A negative pad asks for an automatic margin of 12 % of the shorter side, held between 6 and
    // 14: a 200 by 100 box gets 12, a 100 by 40 box gets 6.
    float inset = pad >= 0.0f ? pad : std::clamp(0.12f * std::min(box.w, box.h), 6.0f, 14.0f);
    rt::Rect inner{box.x + inset, box.y + inset, box.w - 2.0f * inset, box.h - 2.0f * inset};
    if (inner.w < 4.0f || inner.h < 4.0f) return;
    rt::Vec2 room = room_for_anchor(inner, origin);
    if (room.x < 4.0f || room.y < 4.0f) return;
    rt::Vec2 size = measure();
    if (size.x <= room.x && size.y <= room.y) return;
    // One ratio serves both directions, so the tighter one decides: text of 200 by 20 in a room of
    // 100 by 30 gives 0.5. The small minimums prevent a division by zero.
    float ratio = std::min(room.x / std::max(size.x, 0.001f), room.y / std::max(size.y, 0.001f));
    // The lower limit wins over the fit: text that would need less than MIN_FIT of its designed
    // scale stays at that limit and reaches past the room.
    _text_scale = std::max(authored_scale * ratio, authored_scale * MIN_FIT);
}

}  // namespace tw
