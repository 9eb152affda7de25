// demo_scene.h: a scene that exercises the runtime (sprites from generated pixels, shapes, text in
// several scripts, tweens, particles) for looking at the renderer before the game's screens exist.
#pragma once

namespace rt {

class Node;

// Builds the demo under `root` (its nodes are laid out for the current view size).
void build_demo_scene(Node* root);

}  // namespace rt
