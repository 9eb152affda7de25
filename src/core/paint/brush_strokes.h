// brush_strokes.h: the layer the child paints on. It records every brush stamp (centre, brush, colour,
// stroke), draws the stamps as soft dots joined by soft ribbons, and answers the one question judging
// needs: does any stamp cover this point? Positions are the layer's own coordinates (level coordinates,
// the layer sits at the level origin). A coverage grid of CELL-sized squares keeps `covers` to nine
// cells (rejected alternative: scanning every stamp, which costs 6000 tests per sample point). Cells
// near the origin, where the picture lies, are a flat array; the rare far cells a pointer can reach
// off the picture go to a map (rejected alternative: a map for all, whose nine lookups per point cost
// more than the distance tests). The layer may be given a paper: stamps land only on it and are drawn
// clipped to it, so paint never runs onto the margins around the picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/draw/image.h"
#include "runtime/scene/node.h"
#include "runtime/types.h"

namespace rt { class Texture; }

namespace tw {

class BrushStrokes : public rt::Node {
public:
    static constexpr double CHECK_RADIUS_UNIT = 15.36;  // radius of the smallest brush (0.4 layout units)
    static constexpr float CELL = 46.08f;  // coverage cell side, equal to the largest brush_radius (46.08f)
    static constexpr float SPACING_RATIO = 0.28f;       // stamp spacing along a segment, share of the radius
    static constexpr float MIN_SPACING = 2.5f;
    static constexpr int MAX_STAMPS = 6000;
    static constexpr int ROOM_STAMPS = 600;  // stamps the oldest strokes free at least, when the layer is full
    static constexpr float FEATHER_CORE = 0.7f;  // share of the radius that is fully opaque
    static constexpr int STAMP_SIZE = 128;       // dot texture side
    static constexpr int FEATHER_HEIGHT = 128;   // ribbon texture height
    static constexpr int FEATHER_WIDTH = 8;      // ribbon texture width
    static constexpr int BRUSH_COUNT = 3;

    struct Stamp {
        rt::Vec2 point;
        int brush_index = 0;
        rt::Color color;
        int stroke_id = 0;  // 0: placed outside any stroke
        bool joined = false;  // drawn joined to the stamp before it (same stroke, no gap off the paper)
    };

    explicit BrushStrokes(std::string name = "Strokes");
    ~BrushStrokes() override;

    // Opens a stroke with the next stroke id (the first stroke gets 1); no last point yet.
    void begin_stroke();
    // Closes the open stroke and forgets its last point.
    void end_stroke();
    // Adds stamps for one pointer position: a segment from the stroke's last point, else a single stamp.
    // A brush index outside 0..2 is taken as the nearest brush. A move too short to place a stamp keeps
    // the last point where it was, so slow moves add up (rejected alternative: moving the last point
    // anyway, which let a slow drag paint nothing at all). Points off the paper place nothing; the stroke
    // goes on where it comes back, not joined across the gap.
    void add(rt::Vec2 point, int brush_index, rt::Color color);
    // Limits stamps to a rectangle of the layer's coordinates; an empty rectangle lifts the limit.
    void set_paper(rt::Rect paper) { _paper = paper; }
    const rt::Rect& paper() const { return _paper; }
    bool on_paper(rt::Vec2 point) const;
    // Removes every stamp and empties the grid; an open stroke stays open with its id, without last point.
    void clear();

    bool is_empty() const { return _stamps.empty(); }
    int stamp_count() const { return (int)_stamps.size(); }
    // True when some stamp's disc (boundary included) contains the point.
    bool covers(rt::Vec2 point) const;

    // The centre of the first stamp of the most recent stroke (a loose stamp is a stroke of its own);
    // false without stamps.
    bool latest_stroke_start(rt::Vec2& out) const;
    // What the stamps can cover (empty without stamps).
    const rt::Rect& reach() const { return _reach; }

    bool is_drawing() const { return _drawing; }
    int stroke_counter() const { return _stroke_counter; }
    const std::vector<Stamp>& stamps() const { return _stamps; }

    // Radius and stamp spacing of a brush (index clamped to 0..2).
    static float brush_radius(int brush_index);
    static float brush_spacing(int brush_index);
    // Alpha of the soft edge at distance t in radii: 1 inside FEATHER_CORE, smooth to 0 at the rim.
    static float falloff(float t);
    // The white dot (STAMP_SIZE square) and ribbon (FEATHER_WIDTH x FEATHER_HEIGHT) pictures.
    static rt::Image make_dot_image();
    static rt::Image make_ribbon_image();

protected:
    void enter_tree() override;
    void draw(rt::Canvas& canvas) override;

private:
    enum class Placed { YES, TOO_NEAR, OFF_PAPER, FULL };
    // Places stamps along a -> b; false when the move was too short to place any (the caller keeps a).
    bool add_segment(rt::Vec2 a, rt::Vec2 b, int brush_index, rt::Color color);
    Placed place_stamp(rt::Vec2 point, int brush_index, rt::Color color);
    // Enters a stamp into the coverage grid and the reach.
    void index_stamp(const Stamp& s);
    // The oldest strokes give way so a full layer keeps taking paint; the open stroke goes last.
    void make_room();
    void draw_ribbon(rt::Canvas& canvas, rt::Vec2 a, rt::Vec2 b, float radius, rt::Color color) const;
    void draw_dot(rt::Canvas& canvas, rt::Vec2 p, float radius, rt::Color color) const;
    // A textured quad cut to the paper (corners TL, TR, BR, BL).
    void draw_clipped(rt::Canvas& canvas, const std::shared_ptr<rt::Texture>& tex, const rt::Vec2 pts[4],
                      const rt::Vec2 uvs[4], rt::Color color) const;
    // A stamp's disc as the coverage test reads it.
    struct Disc {
        float x, y, r2;
    };
    static constexpr int NEAR_CELLS = 32;  // flat cells -32..31 on each axis: about 1470 px around the origin
    static int64_t cell_key(int cx, int cy);
    static int cell_of(float v);
    // The cell's discs, or null when it has none; `create` makes it.
    std::vector<Disc>* cell(int cx, int cy, bool create);
    const std::vector<Disc>* cell(int cx, int cy) const;

    std::vector<Stamp> _stamps;
    std::vector<std::vector<Disc>> _near;                    // (cy + 32) * 64 + (cx + 32)
    std::vector<int> _near_used;                             // flat cells that hold discs
    std::vector<uint8_t> _near_full;                         // flat cells some disc covers whole
    std::unordered_map<int64_t, std::vector<Disc>> _far;     // cells outside the flat ones
    rt::Rect _reach;  // what the discs can cover: points outside it are answered without the grid
    int _stroke_counter = 0;
    bool _drawing = false;
    bool _has_last = false;
    bool _gap = false;  // the open stroke left the paper since its last stamp
    rt::Vec2 _last;
    rt::Rect _paper;
    std::shared_ptr<rt::Texture> _dot;
    std::shared_ptr<rt::Texture> _ribbon;
};

}  // namespace tw
