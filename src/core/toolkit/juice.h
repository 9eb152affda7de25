// juice.h: short, springy motions for screen elements: pops, bounces, pick-up and put-down, shakes,
// squashes, colour flashes and panel entrances. Stateless functions: what an effect must remember
// (its running motion, the base scale, the home position) is kept on the node itself as metadata,
// so any node can be animated without registering it anywhere.
#pragma once
#include <memory>

#include "runtime/scene/tween.h"

namespace rt { class Node; }

namespace tw {

struct Juice {
    static constexpr float PICK_SCALE = 1.18f;
    static constexpr float PICK_TILT = 0.06f;
    static constexpr float PICK_TIME = 0.12f;
    static constexpr float RETURN_TIME = 0.16f;

    // Stops the node's running motion where it is and returns a fresh, empty tween as its new motion.
    static std::shared_ptr<rt::Tween> retween(rt::Node* node);
    // Replaces the scale that effects treat as the node's normal size.
    static void rebase(rt::Node* node, rt::Vec2 base);
    // The node's base scale, taken from its current scale the first time it is asked for.
    static rt::Vec2 base_scale(rt::Node* node);
    // Six-step springy bounce around the base scale, after an optional delay.
    static void bounce_pop(rt::Node* node, float delay = 0.0f);
    // Lifts the node: a little larger and tilted.
    static void pick_up(rt::Node* node);
    // Sets the node back down: base scale, no tilt.
    static void put_down(rt::Node* node);
    // Sets the node down and carries it back to `home` (in its parent's coordinates) in the same motion.
    static void put_back(rt::Node* node, rt::Vec2 home);
    // Drops a carried node into place: straightens it on a separate tween and bounces.
    static void land(rt::Node* node);
    // Grows and fades the node in from 55 % of its size, after an optional delay.
    static void pop_in(rt::Node* node, float delay = 0.0f);
    // Entrance for panels: from 80 % of the size and transparent.
    static void panel_in(rt::Node* node);
    // Horizontal shake that ends exactly at the node's home position.
    static void shake(rt::Node* node, float amount = 14.0f);
    // Squash-and-stretch that settles at the base scale.
    static void squash(rt::Node* node);
    // Flashes the node's colour from a light version of `color` to `color`, which it keeps.
    static void flash(rt::Node* node, rt::Color color);
};

}  // namespace tw
