// sprite.cpp: a node that draws its texture (or a region of it), centred or from its top-left corner,
// shifted by an offset and optionally mirrored.
#include "runtime/draw/sprite.h"

#include "runtime/draw/canvas.h"
#include "runtime/draw/texture.h"

namespace rt {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> tex) : Node(std::move(name)), texture(std::move(tex)) {}

Rect Sprite::rect() const {
    if (!texture) return {};
    Vec2 size = region_enabled ? region.size() : texture->size();
    Vec2 pos = offset;
    if (centered) pos -= size * 0.5f;
    return {pos.x, pos.y, size.x, size.y};
}

void Sprite::draw(Canvas& canvas) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    Rect r = rect();
    if (r.empty()) return;
    Rect src = region_enabled ? region : Rect{0, 0, (float)texture->width(), (float)texture->height()};
    float iw = 1.0f / texture->width(), ih = 1.0f / texture->height();
    float u0 = src.x * iw, v0 = src.y * ih, u1 = src.right() * iw, v1 = src.bottom() * ih;
    // Mirroring swaps texture coordinates, so the drawn rectangle stays where rect() says.
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    const Vec2 pts[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    canvas.draw_texture_quad(texture, pts, uvs);
}

}  // namespace rt
