// particles.cpp: one-shot emitters: every particle leaves on entering the tree, flies under gravity,
// fades along its colour ramp and the emitter frees itself when the last one has died.
#include "runtime/scene/particles.h"

#include <algorithm>
#include <cmath>

#include "runtime/draw/canvas.h"
#include "runtime/platform/system.h"
#include "runtime/draw/texture.h"

namespace rt {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float DOT_DIAMETER = 16.0f;
constexpr int DOT_SEGMENTS = 12;

// Colour of the ramp at offset t (stops taken in offset order; clamped at both ends).
Color sample_ramp(const std::vector<std::pair<float, Color>>& ramp, float t) {
    if (ramp.empty()) return Color::white();
    if (t <= ramp.front().first) return ramp.front().second;
    for (size_t i = 1; i < ramp.size(); ++i) {
        const auto& [o1, c1] = ramp[i];
        if (t <= o1) {
            const auto& [o0, c0] = ramp[i - 1];
            float w = o1 > o0 ? (t - o0) / (o1 - o0) : 1.0f;
            return {c0.r + (c1.r - c0.r) * w, c0.g + (c1.g - c0.g) * w, c0.b + (c1.b - c0.b) * w,
                    c0.a + (c1.a - c0.a) * w};
        }
    }
    return ramp.back().second;
}

// A soft round dot without a texture: a fan whose centre is opaque and whose rim is clear, so the
// vertex colours blend it out (rejected alternative: a generated texture, which would outlive the
// renderer it was uploaded to when several Apps run in one process).
void draw_soft_dot(Canvas& canvas, Vec2 at, float radius, Color color) {
    static thread_local std::vector<Vertex> verts;
    verts.clear();
    Color rim = color;
    rim.a = 0.0f;
    for (int i = 0; i < DOT_SEGMENTS; ++i) {
        float a0 = 2.0f * PI * (float)i / DOT_SEGMENTS, a1 = 2.0f * PI * (float)(i + 1) / DOT_SEGMENTS;
        verts.push_back({at, color, {0, 0}});
        verts.push_back({at + Vec2{std::cos(a0), std::sin(a0)} * radius, rim, {0, 0}});
        verts.push_back({at + Vec2{std::cos(a1), std::sin(a1)} * radius, rim, {0, 0}});
    }
    canvas.draw_triangles(nullptr, verts);
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, std::string name)
    : Node(std::move(name)), _config(std::move(config)) {
    std::stable_sort(_config.color_ramp.begin(), _config.color_ramp.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int ParticleEmitter::alive_count() const {
    return (int)std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; });
}

void ParticleEmitter::enter_tree() {
    if (_emitted) return;  // one shot: re-entering the tree does not emit again
    _emitted = true;
    int count = std::max(0, _config.count);
    _particles.reserve((size_t)count);
    Vec2 dir = _config.direction;
    float base = (dir.x == 0.0f && dir.y == 0.0f) ? -PI * 0.5f : std::atan2(dir.y, dir.x);
    float spread = std::clamp(_config.spread_degrees, 0.0f, 180.0f) * PI / 180.0f;
    float smin = std::min(_config.speed_min, _config.speed_max), smax = std::max(_config.speed_min, _config.speed_max);
    float zmin = std::min(_config.size_min, _config.size_max), zmax = std::max(_config.size_min, _config.size_max);
    auto& rng = sys::rng();
    for (int i = 0; i < count; ++i) {
        float a = base + rng.randf_range(-spread, spread);
        float speed = rng.randf_range(smin, smax);
        float size = rng.randf_range(zmin, zmax);
        _particles.push_back(Particle{{0, 0}, Vec2{std::cos(a), std::sin(a)} * speed, 0.0f, size, true});
    }
}

void ParticleEmitter::process(float dt) {
    bool any = false;
    for (Particle& p : _particles) {
        if (!p.alive) continue;
        // Exact for constant gravity, so the path does not depend on the frame rate.
        p.pos += p.vel * dt + _config.gravity * (0.5f * dt * dt);
        p.vel += _config.gravity * dt;
        p.age += dt;
        if (p.age >= _config.lifetime) p.alive = false;
        else any = true;
    }
    if (_emitted && !any) queue_free();
}

Color ParticleEmitter::color_of(const Particle& p) const {
    float life = _config.lifetime > 0.0f ? p.age / _config.lifetime : 1.0f;
    return _config.color * sample_ramp(_config.color_ramp, life);
}

void ParticleEmitter::draw(Canvas& canvas) {
    const auto& tex = _config.texture;
    for (const Particle& p : _particles) {
        if (!p.alive) continue;
        Color c = color_of(p);
        if (tex) {
            Vec2 size = tex->size() * p.size;
            canvas.draw_texture_rect(tex, Rect{p.pos.x - size.x * 0.5f, p.pos.y - size.y * 0.5f, size.x, size.y}, c);
        } else {
            draw_soft_dot(canvas, p.pos, DOT_DIAMETER * 0.5f * p.size, c);
        }
    }
}

}  // namespace rt
