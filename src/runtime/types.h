// types.h: the small value types every layer shares: 2D vectors, colours, rectangles, 2D transforms.
#pragma once
#include <cmath>
#include <cstdint>

namespace rt {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance_to(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

// Colour with components 0..1; multiplication is the modulation that tints and fades.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {1, 1, 1, 0}; }
    // Builds a colour from 0xRRGGBB and an alpha.
    static constexpr Color hex(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
};

// Axis-aligned rectangle: top-left corner and size.
struct Rect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr float left() const { return x; }
    constexpr float top() const { return y; }
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Left and top edges inside, right and bottom edges outside.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool empty() const { return w <= 0.0f || h <= 0.0f; }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: columns x-axis, y-axis and origin (a Godot-style Transform2D).
struct Transform2D {
    Vec2 cx{1, 0}, cy{0, 1}, origin{0, 0};
    static Transform2D make(Vec2 pos, float rotation, Vec2 scale) {
        float c = std::cos(rotation), s = std::sin(rotation);
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, pos};
    }
    Vec2 apply(Vec2 p) const { return {cx.x * p.x + cy.x * p.y + origin.x, cx.y * p.x + cy.y * p.y + origin.y}; }
    Vec2 apply_basis(Vec2 p) const { return {cx.x * p.x + cy.x * p.y, cx.y * p.x + cy.y * p.y}; }
    Transform2D operator*(const Transform2D& o) const {
        return {apply_basis(o.cx), apply_basis(o.cy), apply(o.origin)};
    }
    Transform2D inverse() const {
        float det = cx.x * cy.y - cy.x * cx.y;
        if (det == 0.0f) return {};
        float id = 1.0f / det;
        Transform2D t{{cy.y * id, -cx.y * id}, {-cy.x * id, cx.x * id}, {0, 0}};
        t.origin = -t.apply_basis(origin);
        return t;
    }
    // Average scale of the basis; used to choose text raster sizes.
    float scale_factor() const { return std::sqrt(std::fabs(cx.x * cy.y - cy.x * cx.y)); }
};

}  // namespace rt
