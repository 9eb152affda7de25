// apple_pie.h: a round apple cut into equal wedges, some of them red, with a stem and a leaf on top. It
// pictures a fraction: on the chalk board in chalk colours, on the menu cards in paper colours.
#pragma once
#include <string>
#include <vector>

#include "runtime/scene/node.h"

namespace tw {

class ApplePie : public rt::Node {
public:
    static constexpr float DEFAULT_RADIUS = 34.0f;
    static constexpr float ARC_STEP = 0.16f;  // radians between rim points of a wedge
    static constexpr rt::Color APPLE_RED{196 / 255.0f, 66 / 255.0f, 68 / 255.0f, 1.0f};
    static constexpr rt::Color LEAF_GREEN{34 / 255.0f, 213 / 255.0f, 30 / 255.0f, 1.0f};
    static constexpr rt::Color STEM_BROWN{96 / 255.0f, 60 / 255.0f, 34 / 255.0f, 1.0f};
    static constexpr rt::Color CHALK_LINE{1.0f, 1.0f, 1.0f, 0.85f};
    static constexpr rt::Color CHALK_EMPTY{1.0f, 1.0f, 1.0f, 0.18f};
    static constexpr rt::Color PAPER_LINE{74 / 255.0f, 74 / 255.0f, 74 / 255.0f, 1.0f};
    static constexpr rt::Color PAPER_EMPTY{252 / 255.0f, 247 / 255.0f, 236 / 255.0f, 1.0f};

    explicit ApplePie(std::string name = "Pie");

    // Cuts the apple into `parts` wedges (at least 1) and colours `shaded` of them, clamped to 0..parts.
    void configure(int shaded, int parts);
    // Colours `shaded` wedges (clamped to 0..den) and bounces the pie.
    void fill_to(int shaded);

    int num() const { return _num; }
    int den() const { return _den; }
    float radius() const { return _radius; }
    bool chalk() const { return _chalk; }
    bool show_leaf() const { return _show_leaf; }
    void set_num(int n) { _num = n; }
    void set_den(int d) { _den = d < 1 ? 1 : d; }
    void set_radius(float r) { _radius = r; }
    void set_chalk(bool on) { _chalk = on; }
    void set_show_leaf(bool on) { _show_leaf = on; }

    // What a draw would put down, for tests and tools: red wedges, radial cut lines, rim points.
    int red_wedges() const;
    int cut_lines() const;
    int rim_points() const;
    // The polygon of one wedge from angle `from` to `to`: the centre, then the rim points.
    std::vector<rt::Vec2> wedge(float from, float to) const;

protected:
    void draw(rt::Canvas& canvas) override;

private:
    void draw_stem_and_leaf(rt::Canvas& canvas, rt::Color line) const;
    int _num = 1;
    int _den = 2;
    float _radius = DEFAULT_RADIUS;
    bool _chalk = true;
    bool _show_leaf = true;
};

}  // namespace tw
