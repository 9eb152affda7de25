// brush_strokes.cpp: stamping along pointer paths, the coverage grid, the soft dot and ribbon pictures
// and drawing the stamps with them, cut to the paper.
#include "core/paint/brush_strokes.h"

#include <algorithm>
#include <cmath>

#include "runtime/draw/canvas.h"
#include "runtime/draw/texture.h"

namespace tw {

BrushStrokes::BrushStrokes(std::string name)
    : rt::Node(std::move(name)), _near((size_t)(4 * NEAR_CELLS * NEAR_CELLS)), _near_full(_near.size(), 0) {}
BrushStrokes::~BrushStrokes() = default;

float BrushStrokes::brush_radius(int brush_index) {
    // Multiplied in double: 15.36f * 3 in float misses the float nearest 46.08 by one step, and a point
    // exactly one radius away would then fall outside.
    return (float)(CHECK_RADIUS_UNIT * (std::clamp(brush_index, 0, BRUSH_COUNT - 1) + 1));
}

float BrushStrokes::brush_spacing(int brush_index) {
    return std::max(MIN_SPACING, brush_radius(brush_index) * SPACING_RATIO);
}

float BrushStrokes::falloff(float t) {
    if (!(t < 1.0f)) return 0.0f;
    float s = std::clamp((t - FEATHER_CORE) / (1.0f - FEATHER_CORE), 0.0f, 1.0f);
    return 1.0f - s * s * (3.0f - 2.0f * s);
}

rt::Image BrushStrokes::make_dot_image() {
    rt::Image img(STAMP_SIZE, STAMP_SIZE);
    const float m = (STAMP_SIZE - 1) * 0.5f;
    for (int y = 0; y < STAMP_SIZE; ++y)
        for (int x = 0; x < STAMP_SIZE; ++x) {
            float d = std::sqrt((x - m) * (x - m) + (y - m) * (y - m));
            img.set_pixel(x, y, rt::Color(1, 1, 1, falloff(d / m)));
        }
    return img;
}

rt::Image BrushStrokes::make_ribbon_image() {
    rt::Image img(FEATHER_WIDTH, FEATHER_HEIGHT);
    const float m = (FEATHER_HEIGHT - 1) * 0.5f;
    for (int y = 0; y < FEATHER_HEIGHT; ++y) {
        float a = falloff(std::fabs(y - m) / m);
        for (int x = 0; x < FEATHER_WIDTH; ++x) img.set_pixel(x, y, rt::Color(1, 1, 1, a));
    }
    return img;
}

void BrushStrokes::begin_stroke() {
    _drawing = true;
    _has_last = false;
    ++_stroke_counter;
}

void BrushStrokes::end_stroke() {
    _drawing = false;
    _has_last = false;
}

void BrushStrokes::add(rt::Vec2 point, int brush_index, rt::Color color) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;  // a broken pointer position paints nothing
    if (_drawing && _has_last) {
        if (add_segment(_last, point, brush_index, color)) _last = point;
        return;
    }
    Placed placed = place_stamp(point, brush_index, color);
    if (_drawing) {
        _last = point;
        _has_last = true;
        _gap = placed == Placed::OFF_PAPER;
    }
}

bool BrushStrokes::on_paper(rt::Vec2 point) const {
    return _paper.empty() || _paper.contains(point);
}

bool BrushStrokes::latest_stroke_start(rt::Vec2& out) const {
    if (_stamps.empty()) return false;
    size_t i = _stamps.size() - 1;
    const int id = _stamps[i].stroke_id;
    if (id > 0)
        while (i > 0 && _stamps[i - 1].stroke_id == id) --i;
    out = _stamps[i].point;
    return true;
}

void BrushStrokes::clear() {
    _stamps.clear();
    for (int i : _near_used) {
        _near[(size_t)i].clear();
        _near_full[(size_t)i] = 0;
    }
    _near_used.clear();
    _far.clear();
    _reach = {};
    _has_last = false;
    _gap = false;
}

bool BrushStrokes::add_segment(rt::Vec2 a, rt::Vec2 b, int brush_index, rt::Color color) {
    rt::Vec2 d = b - a;
    float len = d.length();
    if (!(len >= 0.5f)) return false;
    int steps = std::max(1, (int)std::ceil(len / brush_spacing(brush_index)));
    bool moved = false;
    for (int i = 1; i <= steps; ++i) {
        Placed placed = place_stamp(a + d * ((float)i / (float)steps), brush_index, color);
        if (placed != Placed::TOO_NEAR && placed != Placed::FULL) moved = true;
        if (placed == Placed::OFF_PAPER) _gap = true;
    }
    return moved;
}

BrushStrokes::Placed BrushStrokes::place_stamp(rt::Vec2 point, int brush_index, rt::Color color) {
    if (!on_paper(point)) return Placed::OFF_PAPER;
    if (!_stamps.empty()) {
        rt::Vec2 d = point - _stamps.back().point;
        if (d.x * d.x + d.y * d.y < 1.0f) return Placed::TOO_NEAR;
    }
    if ((int)_stamps.size() >= MAX_STAMPS) make_room();
    if ((int)_stamps.size() >= MAX_STAMPS) return Placed::FULL;
    int id = _drawing ? _stroke_counter : 0;
    bool joined = id > 0 && !_gap && !_stamps.empty() && _stamps.back().stroke_id == id;
    _gap = false;
    _stamps.push_back({point, std::clamp(brush_index, 0, BRUSH_COUNT - 1), color, id, joined});
    index_stamp(_stamps.back());
    return Placed::YES;
}

void BrushStrokes::index_stamp(const Stamp& s) {
    const rt::Vec2 point = s.point;
    float r = brush_radius(s.brush_index);
    int cx = cell_of(point.x), cy = cell_of(point.y);
    cell(cx, cy, true)->push_back({point.x, point.y, r * r});
    // A large disc can hold its whole cell; points there are then answered without distance tests. The
    // corners must lie a little inside the rim, so rounding never calls a point covered that is not.
    if (cx >= -NEAR_CELLS && cx < NEAR_CELLS && cy >= -NEAR_CELLS && cy < NEAR_CELLS) {
        float x0 = cx * CELL - point.x, y0 = cy * CELL - point.y, x1 = x0 + CELL, y1 = y0 + CELL;
        float far_x = std::max(x0 * x0, x1 * x1), far_y = std::max(y0 * y0, y1 * y1);
        if (far_x + far_y <= r * r * 0.999f)
            _near_full[(size_t)((cy + NEAR_CELLS) * 2 * NEAR_CELLS + (cx + NEAR_CELLS))] = 1;
    }
    rt::Rect disc(point.x - r, point.y - r, 2 * r, 2 * r);
    if (_reach.empty()) {
        _reach = disc;
    } else {
        float x0 = std::min(_reach.x, disc.x), y0 = std::min(_reach.y, disc.y);
        float x1 = std::max(_reach.right(), disc.right()), y1 = std::max(_reach.bottom(), disc.bottom());
        _reach = {x0, y0, x1 - x0, y1 - y0};
    }
}

void BrushStrokes::make_room() {
    // Whole strokes go, oldest first, until ROOM_STAMPS are free. Rejected alternative: refusing new
    // stamps at the cap, which left a child's brush dead without a sign once free painting had run long
    // enough. The open stroke never gives way (its start may be what an element's verdict still needs);
    // when it alone fills the layer, it takes no more stamps until it is lifted.
    size_t drop = 0;
    const int open_id = _drawing ? _stroke_counter : -1;
    while (drop < (size_t)ROOM_STAMPS && drop < _stamps.size()) {
        const int id = _stamps[drop].stroke_id;
        if (id > 0 && id == open_id) break;
        size_t end = drop + 1;
        if (id > 0)
            while (end < _stamps.size() && _stamps[end].stroke_id == id) ++end;
        drop = end;
    }
    if (drop == 0) return;
    std::vector<Stamp> kept(_stamps.begin() + (long)drop, _stamps.end());
    if (!kept.empty()) kept.front().joined = false;
    const bool has_last = _has_last;
    const bool gap = _gap;
    clear();
    _has_last = has_last;
    _gap = gap;
    _stamps = std::move(kept);
    for (const Stamp& s : _stamps) index_stamp(s);
}

int BrushStrokes::cell_of(float v) {
    // Limited so a far-off position cannot overflow the conversion.
    return (int)std::clamp(std::floor(v / CELL), -1.0e9f, 1.0e9f);
}

int64_t BrushStrokes::cell_key(int cx, int cy) {
    return ((int64_t)cx << 32) ^ (int64_t)(uint32_t)cy;
}

std::vector<BrushStrokes::Disc>* BrushStrokes::cell(int cx, int cy, bool create) {
    if (cx >= -NEAR_CELLS && cx < NEAR_CELLS && cy >= -NEAR_CELLS && cy < NEAR_CELLS) {
        int i = (cy + NEAR_CELLS) * 2 * NEAR_CELLS + (cx + NEAR_CELLS);
        auto& v = _near[(size_t)i];
        if (v.empty()) {
            if (!create) return nullptr;
            _near_used.push_back(i);
        }
        return &v;
    }
    if (!create) {
        auto it = _far.find(cell_key(cx, cy));
        return it == _far.end() ? nullptr : &it->second;
    }
    return &_far[cell_key(cx, cy)];
}

const std::vector<BrushStrokes::Disc>* BrushStrokes::cell(int cx, int cy) const {
    return const_cast<BrushStrokes*>(this)->cell(cx, cy, false);
}

bool BrushStrokes::covers(rt::Vec2 point) const {
    if (_stamps.empty() || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    // Slightly widened: a point exactly on the rim of the outermost disc must still reach the test.
    if (point.x < _reach.x - 1 || point.y < _reach.y - 1 || point.x > _reach.right() + 1 || point.y > _reach.bottom() + 1)
        return false;
    int cx = cell_of(point.x), cy = cell_of(point.y);
    if (cx >= -NEAR_CELLS && cx < NEAR_CELLS && cy >= -NEAR_CELLS && cy < NEAR_CELLS &&
        _near_full[(size_t)((cy + NEAR_CELLS) * 2 * NEAR_CELLS + (cx + NEAR_CELLS))])
        return true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const std::vector<Disc>* discs = cell(cx + dx, cy + dy);
            if (!discs) continue;
            for (const Disc& d : *discs) {
                float ex = point.x - d.x, ey = point.y - d.y;
                if (ex * ex + ey * ey <= d.r2) return true;
            }
        }
    return false;
}

void BrushStrokes::enter_tree() {
    if (!_dot) _dot = rt::Texture::from_image(make_dot_image());
    if (!_ribbon) _ribbon = rt::Texture::from_image(make_ribbon_image());
}

void BrushStrokes::draw(rt::Canvas& canvas) {
    if (!_dot || !_ribbon) enter_tree();
    for (const Stamp& s : _stamps) {
        float r = brush_radius(s.brush_index);
        if (s.joined) draw_ribbon(canvas, (&s - 1)->point, s.point, r, s.color);
        draw_dot(canvas, s.point, r, s.color);
    }
}

namespace {

struct ClipVertex {
    rt::Vec2 p, uv;
};

// Keeps the part of a convex polygon on one side of an axis-parallel line (Sutherland-Hodgman step):
// `axis` 0 is x, 1 is y; `keep_below` keeps the values at most `edge`.
int clip_side(const ClipVertex* in, int n, ClipVertex* out, int axis, float edge, bool keep_below) {
    auto inside = [&](const ClipVertex& v) {
        float c = axis == 0 ? v.p.x : v.p.y;
        return keep_below ? c <= edge : c >= edge;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            float ca = axis == 0 ? a.p.x : a.p.y, cb = axis == 0 ? b.p.x : b.p.y;
            float t = (edge - ca) / (cb - ca);
            out[m++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    return m;
}

}  // namespace

void BrushStrokes::draw_clipped(rt::Canvas& canvas, const std::shared_ptr<rt::Texture>& tex, const rt::Vec2 pts[4],
                                const rt::Vec2 uvs[4], rt::Color color) const {
    bool inside = true;
    for (int i = 0; i < 4; ++i)
        if (pts[i].x < _paper.x || pts[i].y < _paper.y || pts[i].x > _paper.right() || pts[i].y > _paper.bottom())
            inside = false;
    if (_paper.empty() || inside) {
        canvas.draw_texture_quad(tex, pts, uvs, color);
        return;
    }
    // A quad cut by the four edges has at most eight corners.
    ClipVertex a[12], b[12];
    for (int i = 0; i < 4; ++i) a[i] = {pts[i], uvs[i]};
    int n = clip_side(a, 4, b, 0, _paper.x, false);
    n = clip_side(b, n, a, 0, _paper.right(), true);
    n = clip_side(a, n, b, 1, _paper.y, false);
    n = clip_side(b, n, a, 1, _paper.bottom(), true);
    if (n < 3) return;
    std::vector<rt::Vertex> verts;
    verts.reserve((size_t)(n - 2) * 3);
    for (int i = 1; i + 1 < n; ++i)
        for (const ClipVertex* v : {&a[0], &a[i], &a[i + 1]}) verts.push_back({v->p, color, v->uv});
    canvas.draw_triangles(tex, verts);
}

void BrushStrokes::draw_ribbon(rt::Canvas& canvas, rt::Vec2 a, rt::Vec2 b, float radius, rt::Color color) const {
    rt::Vec2 d = b - a;
    float len = d.length();
    if (len < 0.5f) return;
    rt::Vec2 n = rt::Vec2(-d.y, d.x) * (radius / len);  // across the band, one radius long
    const rt::Vec2 pts[4] = {a - n, b - n, b + n, a + n};
    const rt::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    draw_clipped(canvas, _ribbon, pts, uvs, color);
}

void BrushStrokes::draw_dot(rt::Canvas& canvas, rt::Vec2 p, float radius, rt::Color color) const {
    const rt::Vec2 pts[4] = {{p.x - radius, p.y - radius}, {p.x + radius, p.y - radius},
                             {p.x + radius, p.y + radius}, {p.x - radius, p.y + radius}};
    const rt::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    draw_clipped(canvas, _dot, pts, uvs, color);
}

}  // namespace tw
