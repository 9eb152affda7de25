// sprite.h: a node that draws a texture centred on its origin, shifted by an offset (texture pixels).
#pragma once
#include <memory>

#include "runtime/scene/node.h"

namespace rt {

class Texture;

class Sprite : public Node {
public:
    explicit Sprite(std::string name = "Sprite", std::shared_ptr<Texture> tex = nullptr);
    std::shared_ptr<Texture> texture;
    bool centered = true;
    Vec2 offset{0, 0};
    bool flip_h = false, flip_v = false;
    bool region_enabled = false;
    Rect region;  // source rectangle in texture pixels when region_enabled
    // The drawn rectangle in local coordinates (before the node's scale).
    Rect rect() const;
protected:
    void draw(Canvas& canvas) override;
};

}  // namespace rt
