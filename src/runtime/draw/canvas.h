// canvas.h: what a node draws with. Coordinates are the node's local ones; the canvas carries the
// node's global transform and modulation and batches triangles for SDL_RenderGeometry.
// Lines and polylines are anti-aliased by a one-pixel alpha fringe (rejected alternative: MSAA,
// which SDL's 2D renderer and the software renderer do not offer).
// Between begin_frame() and end_frame() the batches are kept as a frame record instead of being sent,
// so the App can tell a frame that looks exactly like the last one sent and skip drawing it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/types.h"

struct SDL_Renderer;

namespace rt {

class Texture;

struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();

    // Set by the tree before each node draws: its global transform and combined modulation.
    void set_transform(const Transform2D& t) { _xf = t; }
    const Transform2D& transform() const { return _xf; }
    void set_modulate(Color c) { _mod = c; }
    // The renderer the canvas draws to (null: geometry is counted and dropped).
    SDL_Renderer* renderer() const { return _renderer; }
    Color modulate() const { return _mod; }

    void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f, bool antialiased = true);
    void draw_polyline(const std::vector<Vec2>& points, Color color, float width = 1.0f, bool closed = false,
                       bool antialiased = true);
    // Filled simple polygon (convex or concave; ear-clipped).
    void draw_polygon(const std::vector<Vec2>& points, Color color);
    void draw_circle(Vec2 center, float radius, Color color);
    // Arc outline from angle a0 to a1 (radians, clockwise with y down), with `segments` pieces
    // (0 or less: as many as the on-screen radius needs). A span of a full turn or more closes the ring.
    void draw_arc(Vec2 center, float radius, float a0, float a1, int segments, Color color, float width = 1.0f,
                  bool antialiased = true);
    void draw_rect(const Rect& rect, Color color, bool filled = true, float width = 1.0f);
    // Whole texture (or the src region, in texture pixels) into dest, tinted.
    void draw_texture_rect(const std::shared_ptr<Texture>& tex, const Rect& dest, Color tint = Color::white(),
                           const Rect* src = nullptr);
    // Texture mapped onto a quad: four corners (TL, TR, BR, BL) and their UVs in 0..1.
    void draw_texture_quad(const std::shared_ptr<Texture>& tex, const Vec2 pts[4], const Vec2 uvs[4],
                           Color tint = Color::white());
    // Raw triangles (three vertices each) in local coordinates; tex may be null for plain colour.
    void draw_triangles(const std::shared_ptr<Texture>& tex, const std::vector<Vertex>& verts);

    // Sends the batched triangles to the renderer (called by the App after the tree draws); while a
    // frame is recorded, adds them to the record instead.
    void flush();

    // Starts recording a frame: batches are kept, not sent, until submit_frame().
    void begin_frame();
    // Ends the recording. True when the recorded frame differs from the last one submitted (same
    // texture contents, vertices and indices in the same order count as the same picture), or when
    // nothing was submitted since forget_submitted().
    bool end_frame();
    // Sends the recorded frame to the renderer and keeps it as the one to compare the next frame with.
    void submit_frame();
    // The next recorded frame counts as changed (the target was cleared, the window exposed).
    void forget_submitted();
    // Frees the frame records' buffers, which keep the size of the largest frame recorded.
    void release_frame_memory();
    // Triangles submitted since the canvas was made (benchmarks, tests).
    size_t triangle_count() const { return _triangles; }
    // Geometry submissions sent to the renderer so far (one per run of the same texture).
    size_t draw_calls() const { return _draw_calls; }

private:
    void push(const std::shared_ptr<Texture>& tex, const Vertex* v, size_t n);
    // Starts a run of `tex` (null: plain colour), sending the previous run when the texture changes.
    void use_texture(const std::shared_ptr<Texture>& tex);
    // Geometry in view pixels, shared by the shapes (the fringe is one view pixel wide whatever the scale).
    void stroke_global(const Vec2* pts, size_t n, bool closed, Color color, float width, bool antialiased);
    void fill_global(const Vec2* pts, size_t n, bool convex, Color color, bool antialiased);
    void quad_global(const Vec2 pts[4], const Vec2 uvs[4], Color color);
    SDL_Renderer* _renderer;
    Transform2D _xf;
    Color _mod;
    struct Batch;  // pending SDL vertices of one texture
    std::unique_ptr<Batch> _batch;
    struct FrameRecord;  // the frame being recorded, and the last one submitted
    std::unique_ptr<FrameRecord> _frame;
    size_t _triangles = 0;
    size_t _draw_calls = 0;
};

}  // namespace rt
