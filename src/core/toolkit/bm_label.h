// bm_label.h: the element that draws all text of the game: one or more lines in a bitmap font, with a
// per-line fall back to the scalable font when a line holds letters the bitmap font lacks; it can
// shrink its text to fit a box (never above the designed size, never below 35 % of it).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/node.h"

namespace rt { class Font; }

namespace tw {

class BmFont;

class BmLabel : public rt::Node {
public:
    static constexpr float UNIT = 0.12f;
    static constexpr float MIN_FIT = 0.35f;

    explicit BmLabel(std::string name = "Label");

    // Adds a label made in code (not from a layout) under `parent`, in a font at a text scale, which
    // becomes its designed scale (fit_to_box shrinks from it and never grows past it), with an anchor
    // (0..8, 4 the centre) and a colour.
    static BmLabel* add_to(rt::Node* parent, const std::string& name, const std::string& font, float scale,
                           int anchor, rt::Color color = rt::Color::white());

    void set_text(const std::string& text);
    const std::string& text() const { return _text; }
    void set_font_name(const std::string& name);
    const std::string& font_name() const { return _font_name; }
    void set_text_scale(float s) { _text_scale = s; }
    float text_scale() const { return _text_scale; }
    void set_anchor(int a) { _anchor = (a < 0 || a > 8) ? 4 : a; }
    int anchor() const { return _anchor; }
    void set_color(rt::Color c) { _color = c; }
    rt::Color color() const { return _color; }
    float line_spacing = 0.0f;  // extra distance between lines, atlas pixels
    float char_spacing = 0.0f;  // extra advance after every character, atlas pixels
    float authored_scale = -1.0f;  // designed text scale; -1 until taken
    // Shaping language of fallback lines ("zh"); empty: the interface language. A language's own name
    // on the language panel keeps its own glyph forms so.
    std::string text_language;

    // Size of the text block at the current scale.
    rt::Vec2 measure() const;
    // Sets text_scale so the text fits `box` around `origin` (both in the box owner's coordinates).
    void fit_to_box(const rt::Rect& box, rt::Vec2 origin, float pad = -1.0f);
    // Width and height available to the text inside `inner` for the current anchor.
    rt::Vec2 room_for_anchor(const rt::Rect& inner, rt::Vec2 origin) const;
    // Takes the authored scale from the current text scale when not yet taken.
    void capture_authored_scale();

    // The lines as drawn (trailing empty lines dropped, at least one line).
    std::vector<std::u32string> lines() const;
    // Whether a line is drawn with the scalable font.
    bool is_fallback_line(const std::u32string& line) const;
    // Pixel size of the scalable font for fallback lines at the current scale.
    int fallback_size() const;
    // Width of one line at the current scale.
    float line_width(const std::u32string& line) const;
    // Where a line's left end is drawn relative to the origin, for the anchor's column.
    float line_left(const std::u32string& line) const;
    std::shared_ptr<BmFont> font() const;

protected:
    void draw(rt::Canvas& canvas) override;

private:
    std::shared_ptr<rt::Font> ui_font() const;
    std::string _text;
    std::string _font_name = "game_font_50";
    float _text_scale = 1.0f;
    int _anchor = 4;
    rt::Color _color;
    mutable std::shared_ptr<BmFont> _font;
};

}  // namespace tw
