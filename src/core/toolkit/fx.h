// fx.h: short one-shot particle bursts that reward a right answer or fill, mark a wrong fill and
// acknowledge a paint-pot choice. Each call adds a self-removing emitter under the given parent;
// the caller keeps nothing.
#pragma once
#include <string>

#include "runtime/types.h"

namespace rt { class Node; class ParticleEmitter; }

namespace tw {

struct Fx {
    static constexpr const char* STAR_TEXTURE = "assets/fx/star.png";
    static constexpr const char* FLASH_TEXTURE = "assets/fx/simpleFlash.png";
    static constexpr const char* RING_TEXTURE = "assets/fx/basicRing.png";
    static constexpr float GRAVITY = 120.0f;

    // A shower of white stars plus one coloured flash at rest.
    static void good_fill(rt::Node* parent, rt::Vec2 at, rt::Color color, int z = 400);
    // A few dark rings.
    static void bad_fill(rt::Node* parent, rt::Vec2 at, int z = 400);
    // A small burst of stars in the pot's colour.
    static void select_color(rt::Node* parent, rt::Vec2 at, rt::Color color, int z = 400);
    // One burst: all particles leave at once in random directions over the whole circle.
    static rt::ParticleEmitter* burst(rt::Node* parent, rt::Vec2 at, const std::string& texture, int count,
                                      float max_speed, float lifetime, float size, rt::Color color, int z);
};

}  // namespace tw
