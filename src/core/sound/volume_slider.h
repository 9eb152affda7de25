// volume_slider.h: a self-drawn horizontal volume control for one audio channel: a teal pill with a
// channel icon (speaker for effects, note for music) and a track with a round knob. Pressing or dragging
// sets the channel's volume live, releasing stores it, a tap on the icon switches the channel off or
// back on. It always shows the volume the audio service holds, so changes made elsewhere show too; the
// canvas is redrawn every frame, so no change notification is needed to follow them (rejected
// alternative: caching the drawing and redrawing on Audio::changed, which buys nothing here).
// Without the audio service it shows full volume and changes nothing.
#pragma once
#include <string>

#include "core/toolkit/tk_node.h"
#include "runtime/scene/input.h"
#include "runtime/types.h"

namespace tw {

class Audio;

class VolumeSlider : public TkNode {
public:
    static constexpr rt::Color TEAL{0.211764708f, 0.470588237f, 0.564705908f, 1.0f};
    static constexpr rt::Color TEAL_DARK{0.14f, 0.34f, 0.42f, 1.0f};
    static constexpr rt::Color TEAL_FILL{0.55f, 0.82f, 0.88f, 1.0f};
    static constexpr rt::Color SLASH{196 / 255.0f, 66 / 255.0f, 68 / 255.0f, 1.0f};
    static constexpr rt::Color TRACK_WELL{0.08f, 0.22f, 0.28f, 0.55f};
    static constexpr rt::Vec2 HIT_PAD{12, 16};
    static constexpr float TRACK_H = 14;
    static constexpr float KNOB_R = 17;
    static constexpr float DRAG_SLOP = 10;

    explicit VolumeSlider(std::string name = "VolumeSlider");
    ~VolumeSlider() override;

    // "sfx" or "music"; set by the owner before the slider enters the scene.
    std::string channel = "sfx";
    float pill_w = 208, pill_h = 60;
    float speaker_x = -72;  // x of the icon's origin
    float track_left = -44, track_right = 84;

    // Sets the pill width (at least 160) and places icon and track for it.
    void set_width(float width);

    // Geometry in the slider's own space.
    rt::Rect hit_rect() const;
    rt::Rect icon_rect() const;
    float volume_at(float x) const;
    float knob_x(float volume) const;
    // The service's volume of the channel limited to 0..1; 1 without the service.
    float shown_volume() const;

    bool is_dragging() const { return _dragging; }
    bool is_knob_hot() const { return _knob_hot; }
    // The slider holding the current drag, or null.
    static VolumeSlider* grabbed() { return _grabbed; }

    // Pointer handling in the slider's own space (input() converts and calls these).
    bool press(rt::Vec2 p);
    bool release(rt::Vec2 p);
    bool motion(rt::Vec2 p);
    // Ends a drag as if released away from the icon, storing the shown volume.
    void cancel_drag();

protected:
    void exit_tree() override;
    void process(float dt) override;
    void draw(rt::Canvas& canvas) override;
    void input(rt::InputEvent& event) override;

private:
    void begin_drag(rt::Vec2 p);
    void drag_to(rt::Vec2 p);
    void finish_drag();
    void clear_drag();
    void draw_speaker(rt::Canvas& c, float v) const;
    void draw_note(rt::Canvas& c, float v) const;
    void draw_slash(rt::Canvas& c, rt::Vec2 o) const;
    void draw_track(rt::Canvas& c, float v) const;

    bool _dragging = false;
    rt::Vec2 _press_local;
    bool _press_on_speaker = false;
    bool _moved = false;
    bool _knob_hot = false;
    static VolumeSlider* _grabbed;
};

// Pill and capsule shapes the slider is drawn with (shared with tests).
void draw_pill(rt::Canvas& c, rt::Vec2 center, float w, float h, rt::Color color);
void draw_capsule(rt::Canvas& c, rt::Vec2 a, rt::Vec2 b, float r, rt::Color color);

}  // namespace tw
