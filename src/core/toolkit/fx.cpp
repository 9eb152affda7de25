// fx.cpp: the three burst kinds, built on the runtime's one-shot particle emitter.
#include "core/toolkit/fx.h"

#include "runtime/scene/particles.h"
#include "runtime/draw/texture.h"

namespace tw {

// The three effects below all go through here. The parent owns the emitter, so the returned
// pointer is only borrowed; it is null, and nothing is created, when the parent is missing or
// already queued for deletion.
rt::ParticleEmitter* Fx::burst(rt::Node* parent, rt::Vec2 at, const std::string& texture, int count,
                               float max_speed, float lifetime, float size, rt::Color color, int z) {
    if (parent == nullptr || parent->is_queued_for_deletion()) return nullptr;
    rt::ParticleConfig cfg;
    cfg.count = count;
    cfg.lifetime = lifetime;
    cfg.direction = {0.0f, -1.0f};
    cfg.spread_degrees = 180.0f;
    // The slowest particles get 40 percent of the top speed, so 260 gives a range of 104 to 260. A
    // top speed of 0 makes both limits 0, which is how the flash starts at rest.
    cfg.speed_min = 0.4f * max_speed;
    cfg.speed_max = max_speed;
    cfg.gravity = {0.0f, GRAVITY};
    cfg.size_min = 0.5f * size;
    cfg.size_max = size;
    cfg.color = color;
    // The ramp stays white and only takes alpha from 1 down to 0, so the tint is left to
    // cfg.color.
    cfg.color_ramp = {{0.0f, rt::Color(1, 1, 1, 1)}, {1.0f, rt::Color(1, 1, 1, 0)}};
    // A missing texture leaves the particles untextured; the burst still plays.
    cfg.texture = rt::texture_exists(texture) ? rt::load_texture(texture) : nullptr;
    auto emitter = std::make_unique<rt::ParticleEmitter>(cfg, "Burst");
    emitter->position = at;
    emitter->z_index = z;
    emitter->z_relative = false;  // the burst keeps its own depth whatever the parent's
    return static_cast<rt::ParticleEmitter*>(parent->add_child(std::move(emitter)));
}

void Fx::good_fill(rt::Node* parent, rt::Vec2 at, rt::Color color, int z) {
    burst(parent, at, STAR_TEXTURE, 26, 260.0f, 0.9f, 0.35f, rt::Color::white(), z);
    burst(parent, at, FLASH_TEXTURE, 1, 0.0f, 0.35f, 1.2f, color, z);
}

void Fx::bad_fill(rt::Node* parent, rt::Vec2 at, int z) {
    burst(parent, at, RING_TEXTURE, 10, 120.0f, 0.5f, 0.3f, rt::Color(0.15f, 0.15f, 0.15f, 0.9f), z);
}

void Fx::select_color(rt::Node* parent, rt::Vec2 at, rt::Color color, int z) {
    burst(parent, at, STAR_TEXTURE, 14, 180.0f, 0.6f, 0.25f, color, z);
}

}  // namespace tw
