// number_apple.h: an apple-shaped number the child drags onto the gap of an example: the apple picture
// with its value written on the lower body. Its press area scales with it, so a tile shrunk onto the
// gap is taken where it is seen.
#pragma once
#include <string>

#include "runtime/scene/node.h"

namespace tw {

class BmLabel;

class NumberApple : public rt::Node {
public:
    static constexpr const char* TEXTURE = "assets/DataResource/Content/Button_Apple.png";
    static constexpr rt::Rect HIT_RECT{-54.0f, -58.0f, 108.0f, 116.0f};
    static constexpr rt::Vec2 DIGIT_AT{-6.1f, 22.4f};
    static constexpr float DIGIT_SCALE = 10.0f;
    // The apple's body in the picture (stem and leaf above it left out), and the part of it the digits
    // may fill: a long number shrinks to fit, so every digit is drawn on the apple.
    static constexpr rt::Rect BODY{-61.0f, -32.0f, 116.0f, 98.0f};
    static constexpr rt::Rect DIGIT_BOX{-50.0f, -6.0f, 88.0f, 58.0f};

    // "Number<value>", showing the value; `caption` replaces the digits when given.
    explicit NumberApple(int value, const std::string& caption = "");

    int value() const { return _value; }
    BmLabel* label() const { return _label; }
    // Whether a global point lies on the apple's press area.
    bool hit(rt::Vec2 global) const;

private:
    int _value;
    BmLabel* _label = nullptr;
};

}  // namespace tw
