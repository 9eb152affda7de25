// apple_pie.cpp: the pie's wedges, cut lines, rim, stem and leaf.
#include "core/math_widgets/apple_pie.h"

#include <algorithm>
#include <cmath>

#include "core/toolkit/juice.h"
#include "runtime/draw/canvas.h"

namespace tw {

namespace {
// Draws a fraction as an apple cut into equal parts, with the counted parts in red. configure sets
// the parts and the red count, fill_to changes the count alone, and draw reads both along with the
// radius. Painting goes from back to front: stem and leaf, empty disc, red wedges, cut lines, rim.
// Sizes scale with the radius, and line widths have a lower limit so that small pies stay
// readable.
constexpr float PI = 3.14159265358979f;
constexpr float TOP = -PI / 2.0f;  // twelve o'clock: angles grow clockwise with y downward
constexpr int LEAF_POINTS = 18;
constexpr float LEAF_TILT = -0.5f;
}  // namespace

ApplePie::ApplePie(std::string name) : rt::Node(std::move(name)) {}

void ApplePie::configure(int shaded, int parts) {
    // The parts are set first because the clamp below reads _den.
    set_den(parts);
    _num = std::clamp(shaded, 0, _den);
}

void ApplePie::fill_to(int shaded) {
    _num = std::clamp(shaded, 0, _den);
    Juice::bounce_pop(this);
}

int ApplePie::red_wedges() const { return std::clamp(_num, 0, _den); }

// An uncut pie needs no line; otherwise there is one radius per part, so 4 parts give 4 lines.
int ApplePie::cut_lines() const { return _den > 1 ? _den : 0; }

// 3 parts give the minimum of 32 points, 6 parts give 48.
int ApplePie::rim_points() const { return std::max(8 * _den, 32); }

std::vector<rt::Vec2> ApplePie::wedge(float from, float to) const {
    int steps = std::max(2, (int)std::ceil((to - from) / ARC_STEP));
    std::vector<rt::Vec2> pts;
    // The centre plus steps + 1 arc points, as both ends of the arc are included.
    pts.reserve(steps + 2);
    pts.push_back({0, 0});
    for (int k = 0; k <= steps; ++k) {
        float a = from + (to - from) * (float)k / (float)steps;
        pts.push_back({_radius * std::cos(a), _radius * std::sin(a)});
    }
    return pts;
}

void ApplePie::draw_stem_and_leaf(rt::Canvas& canvas, rt::Color line) const {
    float r = _radius;
    rt::Vec2 top{0, -r};
    rt::Vec2 tip = top + rt::Vec2{0.06f * r, -0.28f * r};
    canvas.draw_line(top, tip, STEM_BROWN, std::max(0.09f * r, 2.0f));
    rt::Vec2 centre = tip + rt::Vec2{0.34f * r, 0.02f * r};
    float c = std::cos(LEAF_TILT), s = std::sin(LEAF_TILT);
    std::vector<rt::Vec2> leaf;
    leaf.reserve(LEAF_POINTS);
    for (int k = 0; k < LEAF_POINTS; ++k) {
        float a = 2.0f * PI * (float)k / (float)LEAF_POINTS;
        float x = 0.34f * r * std::cos(a), y = 0.17f * r * std::sin(a);
        // Rotates the ellipse point by LEAF_TILT. With y downward the negative angle lifts the
        // right end of the leaf.
        leaf.push_back(centre + rt::Vec2{x * c - y * s, x * s + y * c});
    }
    canvas.draw_polygon(leaf, LEAF_GREEN);
    canvas.draw_polyline(leaf, line, std::max(0.05f * r, 1.0f), true);
}

void ApplePie::draw(rt::Canvas& canvas) {
    rt::Color line = _chalk ? CHALK_LINE : PAPER_LINE;
    rt::Color empty = _chalk ? CHALK_EMPTY : PAPER_EMPTY;
    float r = _radius;
    // Stem first, so the disc covers its foot.
    if (_show_leaf) draw_stem_and_leaf(canvas, line);
    canvas.draw_circle({0, 0}, r, empty);
    // With 4 parts a step is a quarter turn, so the first wedge runs from twelve to three o'clock.
    float step = 2.0f * PI / (float)_den;
    for (int i = 0; i < red_wedges(); ++i)
        canvas.draw_polygon(wedge(TOP + step * (float)i, TOP + step * (float)(i + 1)), APPLE_RED);
    float cut = std::max(0.055f * r, 1.5f);
    for (int i = 0; i < cut_lines(); ++i) {
        float a = TOP + step * (float)i;
        canvas.draw_line({0, 0}, {r * std::cos(a), r * std::sin(a)}, line, cut);
    }
    int n = rim_points();
    std::vector<rt::Vec2> rim;
    rim.reserve(n);
    // Stops before the full turn, so the first point is not repeated.
    for (int k = 0; k < n; ++k) {
        float a = 2.0f * PI * (float)k / (float)n;
        rim.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Drawn last, so the rim covers the outer ends of the cut lines and the wedge edges.
    canvas.draw_polyline(rim, line, std::max(0.085f * r, 2.0f), true);
}

}  // namespace tw
