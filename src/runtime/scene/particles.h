// particles.h: one-shot particle emitters. All particles leave at once when the emitter enters the
// tree; it removes itself when the last one has died. Deterministic for a given rng seed.
#pragma once
#include <memory>
#include <vector>

#include "runtime/scene/node.h"

namespace rt {

class Texture;

struct ParticleConfig {
    int count = 8;
    float lifetime = 1.0f;          // seconds
    Vec2 direction{0, -1};          // centre of the spread (straight up by default)
    float spread_degrees = 180.0f;  // either side of direction; 180 = whole circle
    float speed_min = 0.0f, speed_max = 100.0f;  // pixels per second
    Vec2 gravity{0, 120};           // pixels per second squared
    float size_min = 1.0f, size_max = 1.0f;      // scale of the texture (or of the plain look)
    Color color = Color::white();
    // Colour over the lifetime, as (offset 0..1, colour) stops multiplied with `color`; empty = constant.
    std::vector<std::pair<float, Color>> color_ramp;
    std::shared_ptr<Texture> texture;  // null: a soft round dot of 16 px
};

class ParticleEmitter : public Node {
public:
    explicit ParticleEmitter(ParticleConfig config, std::string name = "Particles");
    const ParticleConfig& config() const { return _config; }
    int alive_count() const;
    bool finished() const { return _emitted && alive_count() == 0; }

    // One particle, in the emitter's local coordinates.
    struct Particle { Vec2 pos, vel; float age, size; bool alive; };
    const std::vector<Particle>& particles() const { return _particles; }
    // Its colour now: the config colour times the ramp at its age.
    Color color_of(const Particle& p) const;

protected:
    void enter_tree() override;
    void process(float dt) override;
    void draw(Canvas& canvas) override;

private:
    ParticleConfig _config;
    std::vector<Particle> _particles;
    bool _emitted = false;
};

}  // namespace rt
