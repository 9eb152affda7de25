// toggle_switch.h: a small drawn slide switch (a rounded track and a round knob) that a button carries
// beside its caption, so a two-way choice looks like something to flip rather than a plain button.
#pragma once
#include <string>

#include "runtime/scene/node.h"

namespace tw {

class ToggleSwitch : public rt::Node {
public:
    static constexpr float WIDTH = 56.0f;
    static constexpr float HEIGHT = 30.0f;
    static constexpr float KNOB_INSET = 4.0f;  // gap between the knob and the track's edge
    static constexpr float SLIDE_TIME = 0.16f;
    static constexpr rt::Color ON_TRACK{0.42f, 0.78f, 0.25f, 1.0f};
    static constexpr rt::Color OFF_TRACK{0.66f, 0.73f, 0.78f, 1.0f};

    explicit ToggleSwitch(std::string name = "Switch");

    // Puts the knob on the right (on) or left (off) side, sliding there unless `animate` is false.
    void set_on(bool on, bool animate = true);
    bool is_on() const { return _on; }
    // Where the knob is, from 0 (left) to 1 (right).
    float knob() const { return _knob; }
    // The knob's centre in the switch's coordinates.
    rt::Vec2 knob_centre() const;

protected:
    void process(float dt) override;
    void draw(rt::Canvas& canvas) override;

private:
    bool _on = false;
    float _knob = 0.0f;
};

}  // namespace tw
