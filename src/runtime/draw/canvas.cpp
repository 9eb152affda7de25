// canvas.cpp: turns shapes into triangles and batches them for SDL_RenderGeometry, one call per run of
// the same texture. Shapes are built in view pixels (after the node's transform) so the anti-aliasing
// fringe is one view pixel wide at any scale. All buffers live in the batch and are reused every frame.
#include "runtime/draw/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/draw/texture.h"

namespace rt {

namespace {

constexpr float FRINGE = 1.0f;         // width of the anti-aliasing fringe, view pixels
constexpr float MITER_LIMIT_D2 = 0.25f;  // joins sharper than 120 degrees get a round cap instead of a long miter
constexpr float PI = 3.14159265358979f;

SDL_Color to_sdl(Color c) {
    auto b = [](float v) -> Uint8 { return v <= 0.0f ? 0 : v >= 1.0f ? 255 : (Uint8)(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 0.0f ? v / l : Vec2{0, 0};
}

// Circle pieces for a radius in view pixels: the chord's bulge stays under a third of a pixel.
int circle_segments(float radius_px) {
    if (radius_px <= 1.0f) return 8;
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.33f / radius_px));
    return std::clamp((int)std::ceil(2.0f * PI / step), 8, 512);
}

}  // namespace

struct Canvas::Batch {
    std::shared_ptr<Texture> tex;  // texture of the current run (kept alive until the run is sent)
    bool open = false;             // a run has been started (tex may be null for plain colour)
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    // Scratch space for shape building.
    std::vector<Vec2> pts, normals;  // cleaned outline and its offsets (stroke_global, fill_global)
    std::vector<Vec2> input;         // shape points in view pixels, before cleaning
    std::vector<Vec2> caps, circle;  // round join centres and the ring drawn at each
    std::vector<int> ring;
    std::vector<char> sharp;

    // Appends a vertex, returning its index.
    int vert(Vec2 p, SDL_Color c, Vec2 uv = {0, 0}) {
        verts.push_back({{p.x, p.y}, c, {uv.x, uv.y}});
        return (int)verts.size() - 1;
    }
    void tri(int a, int b, int c) {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    void quad(int a, int b, int c, int d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

// One frame's batches in drawing order: each run is a texture (or none) and its slice of the vertex and
// index arrays; indices count from the run's first vertex. `keys` hold, per run, the texture's stamp
// (its contents) and the run's vertex and index counts: with equal keys, equal arrays draw alike.
struct Canvas::FrameRecord {
    struct Run {
        std::shared_ptr<Texture> tex;
        size_t v0, vn, i0, in;
    };
    bool recording = false;
    bool have_last = false;  // `last` holds a submitted frame
    std::vector<Run> runs;
    std::vector<uint64_t> keys, last_keys;
    std::vector<SDL_Vertex> verts, last_verts;
    std::vector<int> idx, last_idx;
    void clear() {
        runs.clear();
        keys.clear();
        verts.clear();
        idx.clear();
    }
};

Canvas::Canvas(SDL_Renderer* renderer)
    : _renderer(renderer), _batch(std::make_unique<Batch>()), _frame(std::make_unique<FrameRecord>()) {
    _batch->verts.reserve(4096);
    _batch->idx.reserve(8192);
}

Canvas::~Canvas() = default;

void Canvas::use_texture(const std::shared_ptr<Texture>& tex) {
    Batch& b = *_batch;
    if (b.open && b.tex == tex) return;
    flush();
    b.tex = tex;
    b.open = true;
}

void Canvas::flush() {
    Batch& b = *_batch;
    FrameRecord& f = *_frame;
    if (f.recording && !b.idx.empty()) {
        f.runs.push_back({b.tex, f.verts.size(), b.verts.size(), f.idx.size(), b.idx.size()});
        f.keys.insert(f.keys.end(), {b.tex ? b.tex->stamp() : 0, b.verts.size(), b.idx.size()});
        f.verts.insert(f.verts.end(), b.verts.begin(), b.verts.end());
        f.idx.insert(f.idx.end(), b.idx.begin(), b.idx.end());
    } else if (!b.idx.empty() && _renderer) {
        SDL_Texture* sdl = b.tex ? b.tex->sdl_texture(_renderer) : nullptr;
        // A texture the renderer refused draws nothing rather than a white box.
        if (!b.tex || sdl) {
            // Plain-colour geometry blends by the renderer's draw mode, which starts as "none".
            if (!b.tex) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(_renderer, sdl, b.verts.data(), (int)b.verts.size(), b.idx.data(), (int)b.idx.size());
            ++_draw_calls;
        }
    }
    _triangles += b.idx.size() / 3;
    b.verts.clear();
    b.idx.clear();
    b.tex.reset();
    b.open = false;
}

void Canvas::begin_frame() {
    flush();  // anything drawn before the frame began goes out as before
    _frame->clear();
    _frame->recording = true;
}

bool Canvas::end_frame() {
    flush();
    FrameRecord& f = *_frame;
    f.recording = false;
    if (!f.have_last || f.keys != f.last_keys || f.idx != f.last_idx) return true;
    return !f.verts.empty() && std::memcmp(f.verts.data(), f.last_verts.data(), f.verts.size() * sizeof(SDL_Vertex)) != 0;
}

void Canvas::submit_frame() {
    FrameRecord& f = *_frame;
    if (_renderer) {
        for (const FrameRecord::Run& run : f.runs) {
            SDL_Texture* sdl = run.tex ? run.tex->sdl_texture(_renderer) : nullptr;
            if (run.tex && !sdl) continue;  // refused by the renderer: nothing rather than a white box
            if (!run.tex) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(_renderer, sdl, f.verts.data() + run.v0, (int)run.vn, f.idx.data() + run.i0,
                               (int)run.in);
            ++_draw_calls;
        }
    }
    // The record becomes the picture to compare with; the textures are let go until the next frame.
    std::swap(f.keys, f.last_keys);
    std::swap(f.verts, f.last_verts);
    std::swap(f.idx, f.last_idx);
    f.have_last = true;
    f.clear();
}

void Canvas::forget_submitted() { _frame->have_last = false; }

void Canvas::release_frame_memory() {
    FrameRecord& f = *_frame;
    f.have_last = false;
    f.clear();
    for (auto* v : {&f.keys, &f.last_keys}) std::vector<uint64_t>().swap(*v);
    for (auto* v : {&f.verts, &f.last_verts}) std::vector<SDL_Vertex>().swap(*v);
    for (auto* v : {&f.idx, &f.last_idx}) std::vector<int>().swap(*v);
    std::vector<FrameRecord::Run>().swap(f.runs);
}

void Canvas::push(const std::shared_ptr<Texture>& tex, const Vertex* v, size_t n) {
    use_texture(tex);
    Batch& b = *_batch;
    n -= n % 3;
    for (size_t i = 0; i < n; ++i) {
        int k = b.vert(_xf.apply(v[i].pos), to_sdl(v[i].color * _mod), v[i].uv);
        b.idx.push_back(k);
    }
}

void Canvas::quad_global(const Vec2 pts[4], const Vec2 uvs[4], Color color) {
    Batch& b = *_batch;
    SDL_Color c = to_sdl(color * _mod);
    int i0 = b.vert(pts[0], c, uvs[0]);
    b.vert(pts[1], c, uvs[1]);
    b.vert(pts[2], c, uvs[2]);
    b.vert(pts[3], c, uvs[3]);
    b.quad(i0, i0 + 1, i0 + 2, i0 + 3);
}

void Canvas::stroke_global(const Vec2* in, size_t n_in, bool closed, Color color, float width, bool aa) {
    Batch& b = *_batch;
    if (!(width > 0.0f)) return;
    // Drop repeated points: they have no direction and would make zero normals.
    auto& p = b.pts;
    p.clear();
    for (size_t i = 0; i < n_in; ++i)
        if (p.empty() || p.back().distance_to(in[i]) > 1e-4f) p.push_back(in[i]);
    if (closed && p.size() > 2 && p.back().distance_to(p.front()) <= 1e-4f) p.pop_back();
    const size_t n = p.size();
    if (n < 2) return;
    if (n == 2) closed = false;
    const size_t segs = closed ? n : n - 1;

    // Per-point offset direction: the miter of the two segment normals, capped; too sharp joins are marked.
    auto& nm = b.normals;
    nm.assign(n, {0, 0});
    b.sharp.assign(n, 0);
    auto seg_normal = [&](size_t i) {
        Vec2 d = normalized(p[(i + 1) % n] - p[i]);
        return Vec2{-d.y, d.x};
    };
    for (size_t i = 0; i < n; ++i) {
        bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
        Vec2 n0 = has_prev ? seg_normal((i + n - 1) % n) : seg_normal(i);
        Vec2 n1 = has_next ? seg_normal(i) : n0;
        Vec2 dm = (n0 + n1) * 0.5f;
        float d2 = dm.dot(dm);
        if (d2 < MITER_LIMIT_D2) {
            b.sharp[i] = 1;
            d2 = std::max(d2, 1e-6f);
            nm[i] = d2 < 1e-4f ? n0 : dm / std::sqrt(d2);  // unit length: the round cap covers the corner
        } else {
            nm[i] = dm / d2;
        }
    }

    const SDL_Color full = to_sdl(color * _mod);
    SDL_Color none = full;
    none.a = 0;
    const int base = (int)b.verts.size();
    int per = 0;  // vertices per point across the line
    if (!aa) {
        per = 2;
        for (size_t i = 0; i < n; ++i) {
            b.vert(p[i] + nm[i] * (width * 0.5f), full);
            b.vert(p[i] - nm[i] * (width * 0.5f), full);
        }
    } else if (width > FRINGE) {
        // Solid core of (width - fringe) with a fringe fading to nothing on each side.
        per = 4;
        float core = (width - FRINGE) * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            b.vert(p[i] + nm[i] * (core + FRINGE), none);
            b.vert(p[i] + nm[i] * core, full);
            b.vert(p[i] - nm[i] * core, full);
            b.vert(p[i] - nm[i] * (core + FRINGE), none);
        }
    } else {
        // Hairline: a centre ridge whose strength follows the width, fading out one pixel each side.
        per = 3;
        SDL_Color mid = to_sdl(color * _mod * Color(1, 1, 1, width));
        for (size_t i = 0; i < n; ++i) {
            b.vert(p[i] + nm[i] * FRINGE, none);
            b.vert(p[i], mid);
            b.vert(p[i] - nm[i] * FRINGE, none);
        }
    }
    for (size_t s = 0; s < segs; ++s) {
        int a = base + (int)s * per, c = base + (int)((s + 1) % n) * per;
        for (int k = 0; k + 1 < per; ++k) b.quad(a + k, c + k, c + k + 1, a + k + 1);
    }

    // Round caps over sharp joins, where the capped miter leaves the corner short. The centres are copied
    // first because fill_global reuses the point buffers.
    b.caps.clear();
    for (size_t i = 0; i < n; ++i)
        if (b.sharp[i] && (closed || (i > 0 && i + 1 < n))) b.caps.push_back(p[i]);
    const float r = width * 0.5f;
    const int cap_segs = std::max(8, circle_segments(r) / 2);
    for (Vec2 c : b.caps) {
        b.circle.clear();
        for (int k = 0; k < cap_segs; ++k) {
            float a = 2.0f * PI * k / cap_segs;
            b.circle.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
        }
        fill_global(b.circle.data(), b.circle.size(), true, color, aa);
    }
}

void Canvas::fill_global(const Vec2* in, size_t n_in, bool convex, Color color, bool aa) {
    Batch& b = *_batch;
    auto& p = b.pts;
    p.clear();
    for (size_t i = 0; i < n_in; ++i)
        if (p.empty() || p.back().distance_to(in[i]) > 1e-4f) p.push_back(in[i]);
    while (p.size() > 2 && p.back().distance_to(p.front()) <= 1e-4f) p.pop_back();
    const size_t n = p.size();
    if (n < 3) return;
    float area2 = 0.0f;
    for (size_t i = 0; i < n; ++i) area2 += cross(p[i], p[(i + 1) % n]);
    if (std::fabs(area2) < 1e-6f) return;
    const float orient = area2 > 0.0f ? 1.0f : -1.0f;

    const SDL_Color full = to_sdl(color * _mod);
    SDL_Color none = full;
    none.a = 0;
    // Outward vertex normals (capped miters), used to move the solid edge half a pixel in and the fringe
    // half a pixel out, so the shape keeps its size and only its border softens.
    auto& nm = b.normals;
    nm.assign(n, {0, 0});
    if (aa) {
        for (size_t i = 0; i < n; ++i) {
            Vec2 d0 = normalized(p[i] - p[(i + n - 1) % n]), d1 = normalized(p[(i + 1) % n] - p[i]);
            Vec2 n0{d0.y * orient, -d0.x * orient}, n1{d1.y * orient, -d1.x * orient};
            Vec2 dm = (n0 + n1) * 0.5f;
            float d2 = std::max(dm.dot(dm), MITER_LIMIT_D2);
            nm[i] = dm / d2;
        }
    }
    const int base = (int)b.verts.size();
    for (size_t i = 0; i < n; ++i) b.vert(p[i] - nm[i] * (FRINGE * 0.5f), full);

    if (convex) {
        for (size_t i = 1; i + 1 < n; ++i) b.tri(base, base + (int)i, base + (int)i + 1);
    } else {
        // Ear clipping, O(n^2): fine for the hand-made outlines this draws. Works on the positive orientation.
        auto& ring = b.ring;
        ring.resize(n);
        for (size_t i = 0; i < n; ++i) ring[i] = (int)i;
        auto inside = [&](Vec2 q, Vec2 a, Vec2 bb, Vec2 c) {
            float c1 = cross(bb - a, q - a) * orient, c2 = cross(c - bb, q - bb) * orient,
                  c3 = cross(a - c, q - c) * orient;
            return c1 > 0.0f && c2 > 0.0f && c3 > 0.0f;
        };
        size_t guard = 0;
        size_t i = 0;
        while (ring.size() > 3) {
            const size_t m = ring.size();
            int ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
            Vec2 a = p[ia], bb = p[ib], c = p[ic];
            bool ear = cross(bb - a, c - bb) * orient >= 0.0f;
            if (ear) {
                for (size_t k = 0; k < m && ear; ++k) {
                    int q = ring[k];
                    if (q == ia || q == ib || q == ic) continue;
                    if (p[q] == a || p[q] == bb || p[q] == c) continue;
                    if (inside(p[q], a, bb, c)) ear = false;
                }
            }
            if (ear) {
                b.tri(base + ia, base + ib, base + ic);
                ring.erase(ring.begin() + (long)(i % m));
                guard = 0;
                if (i >= ring.size()) i = 0;
                continue;
            }
            i = (i + 1) % m;
            if (++guard > m) {
                // No ear left: the outline crosses itself. Fan the rest rather than loop forever.
                for (size_t k = 1; k + 1 < ring.size(); ++k)
                    b.tri(base + ring[0], base + ring[k], base + ring[k + 1]);
                ring.clear();
                break;
            }
        }
        if (ring.size() == 3) b.tri(base + ring[0], base + ring[1], base + ring[2]);
    }

    if (aa) {
        const int outer = (int)b.verts.size();
        for (size_t i = 0; i < n; ++i) b.vert(p[i] + nm[i] * (FRINGE * 0.5f), none);
        for (size_t i = 0; i < n; ++i) {
            int j = (int)((i + 1) % n);
            b.quad(base + (int)i, base + j, outer + j, outer + (int)i);
        }
    }
}

void Canvas::draw_line(Vec2 a, Vec2 b, Color color, float width, bool antialiased) {
    use_texture(nullptr);
    Vec2 pts[2] = {_xf.apply(a), _xf.apply(b)};
    stroke_global(pts, 2, false, color, width * _xf.scale_factor(), antialiased);
}

void Canvas::draw_polyline(const std::vector<Vec2>& points, Color color, float width, bool closed, bool antialiased) {
    use_texture(nullptr);
    auto& g = _batch->input;
    g.clear();
    for (Vec2 q : points) g.push_back(_xf.apply(q));
    stroke_global(g.data(), g.size(), closed, color, width * _xf.scale_factor(), antialiased);
}

void Canvas::draw_polygon(const std::vector<Vec2>& points, Color color) {
    use_texture(nullptr);
    auto& g = _batch->input;
    g.clear();
    for (Vec2 q : points) g.push_back(_xf.apply(q));
    fill_global(g.data(), g.size(), false, color, true);
}

void Canvas::draw_circle(Vec2 center, float radius, Color color) {
    if (!(radius > 0.0f)) return;
    use_texture(nullptr);
    int segs = circle_segments(radius * _xf.scale_factor());
    auto& g = _batch->input;
    g.clear();
    for (int k = 0; k < segs; ++k) {
        float a = 2.0f * PI * k / segs;
        g.push_back(_xf.apply(center + Vec2{std::cos(a), std::sin(a)} * radius));
    }
    fill_global(g.data(), g.size(), true, color, true);
}

void Canvas::draw_arc(Vec2 center, float radius, float a0, float a1, int segments, Color color, float width,
                      bool antialiased) {
    if (!(radius > 0.0f)) return;
    use_texture(nullptr);
    float span = a1 - a0;
    bool full = std::fabs(span) >= 2.0f * PI - 1e-4f;
    if (full) span = span > 0 ? 2.0f * PI : -2.0f * PI;
    if (segments <= 0)
        segments = std::max(2, (int)std::ceil(circle_segments(radius * _xf.scale_factor()) * std::fabs(span) / (2 * PI)));
    segments = std::min(segments, 4096);
    auto& g = _batch->input;
    g.clear();
    int count = full ? segments : segments + 1;
    for (int k = 0; k < count; ++k) {
        float a = a0 + span * k / segments;
        g.push_back(_xf.apply(center + Vec2{std::cos(a), std::sin(a)} * radius));
    }
    stroke_global(g.data(), g.size(), full, color, width * _xf.scale_factor(), antialiased);
}

void Canvas::draw_rect(const Rect& rect, Color color, bool filled, float width) {
    use_texture(nullptr);
    Vec2 pts[4] = {_xf.apply({rect.x, rect.y}), _xf.apply({rect.right(), rect.y}),
                   _xf.apply({rect.right(), rect.bottom()}), _xf.apply({rect.x, rect.bottom()})};
    if (filled) {
        // Crisp edges: rectangles are mostly axis-aligned panels, where a fringe would only blur them.
        const Vec2 uvs[4] = {};
        quad_global(pts, uvs, color);
    } else {
        stroke_global(pts, 4, true, color, width * _xf.scale_factor(), false);
    }
}

void Canvas::draw_texture_rect(const std::shared_ptr<Texture>& tex, const Rect& dest, Color tint, const Rect* src) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    use_texture(tex);
    Vec2 pts[4] = {_xf.apply({dest.x, dest.y}), _xf.apply({dest.right(), dest.y}),
                   _xf.apply({dest.right(), dest.bottom()}), _xf.apply({dest.x, dest.bottom()})};
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (src) {
        float iw = 1.0f / tex->width(), ih = 1.0f / tex->height();
        u0 = src->x * iw, v0 = src->y * ih, u1 = src->right() * iw, v1 = src->bottom() * ih;
    }
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    quad_global(pts, uvs, tint);
}

void Canvas::draw_texture_quad(const std::shared_ptr<Texture>& tex, const Vec2 pts[4], const Vec2 uvs[4], Color tint) {
    if (!tex) return;
    use_texture(tex);
    Vec2 g[4] = {_xf.apply(pts[0]), _xf.apply(pts[1]), _xf.apply(pts[2]), _xf.apply(pts[3])};
    quad_global(g, uvs, tint);
}

void Canvas::draw_triangles(const std::shared_ptr<Texture>& tex, const std::vector<Vertex>& verts) {
    if (verts.size() < 3) return;
    push(tex, verts.data(), verts.size());
}

}  // namespace rt
