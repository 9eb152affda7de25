// volume_slider.cpp: geometry, drawing and pointer handling of the volume slider.
#include "core/sound/volume_slider.h"

#include <algorithm>

#include "runtime/draw/canvas.h"
#include "services/audio/audio.h"
#include "services/services.h"

namespace tw {

// Shared by all sliders, so one drag at a time owns the pointer: press() refuses while another
// slider is stored here. Each path that ends a drag must reset it, or the other sliders would stop
// reacting.
VolumeSlider* VolumeSlider::_grabbed = nullptr;

namespace {
constexpr rt::Color WHITE{1, 1, 1, 1};
}

VolumeSlider::VolumeSlider(std::string name) : TkNode(std::move(name)) { input_enabled = true; }

// Without this reset, the shared pointer would dangle and block presses on the remaining sliders.
VolumeSlider::~VolumeSlider() {
    if (_grabbed == this) _grabbed = nullptr;
}

// Lays everything out around the local origin at the pill's centre. The speaker position must be
// set before the track, which starts 30 units to its right. A width of 100 is raised to 160,
// giving speaker_x -46 and a track from -16 to 56.
void VolumeSlider::set_width(float width) {
    pill_w = std::max(width, 160.0f);
    speaker_x = -pill_w / 2 + 34;
    track_left = speaker_x + 30;
    track_right = pill_w / 2 - 24;
}

rt::Rect VolumeSlider::hit_rect() const {
    return {-pill_w / 2 - HIT_PAD.x, -pill_h / 2 - HIT_PAD.y, pill_w + 2 * HIT_PAD.x, pill_h + 2 * HIT_PAD.y};
}

rt::Rect VolumeSlider::icon_rect() const { return {speaker_x - 28, -28, 48, 56}; }

// Inverse of knob_x() within the track; positions beyond its ends clamp to 0 or 1. With a track
// from -16 to 56, x = 20 gives 36 / 72 = 0.5.
float VolumeSlider::volume_at(float x) const {
    const float span = track_right - track_left;
    if (span <= 0) return 0.0f;
    return std::clamp((x - track_left) / span, 0.0f, 1.0f);
}

float VolumeSlider::knob_x(float volume) const {
    return track_left + (track_right - track_left) * std::clamp(volume, 0.0f, 1.0f);
}

float VolumeSlider::shown_volume() const {
    Audio* a = svc::audio();
    // Without an audio service the slider shows full volume.
    return a ? std::clamp(a->get_channel_volume(channel), 0.0f, 1.0f) : 1.0f;
}

// --- pointer ---------------------------------------------------------------------------------------

bool VolumeSlider::press(rt::Vec2 p) {
    if ((_grabbed && _grabbed != this) || !hit_rect().contains(p)) return false;
    begin_drag(p);
    return true;
}

// The release point leaves the volume alone; the last press or motion has already set it.
bool VolumeSlider::release(rt::Vec2 p) {
    if (!_dragging) return false;
    finish_drag();
    return true;
}

// Tests only the drag flag, not hit_rect(), so a drag continues when the pointer leaves the
// slider.
bool VolumeSlider::motion(rt::Vec2 p) {
    if (!_dragging) return false;
    drag_to(p);
    return true;
}

void VolumeSlider::begin_drag(rt::Vec2 p) {
    _grabbed = this;
    _dragging = true;
    _press_local = p;
    _press_on_speaker = icon_rect().contains(p);
    _moved = false;
    _knob_hot = true;
    // A press on the speaker may turn out to be a tap that toggles the channel, so it leaves the
    // volume alone for now.
    if (!_press_on_speaker)
        if (Audio* a = svc::audio()) a->set_channel_volume(channel, volume_at(p.x), false);
}

void VolumeSlider::drag_to(rt::Vec2 p) {
    // Latches: once the pointer has gone beyond DRAG_SLOP, returning to the start does not make
    // the press a tap again.
    if (p.distance_to(_press_local) > DRAG_SLOP) _moved = true;
    if (_moved || !_press_on_speaker)
        if (Audio* a = svc::audio()) a->set_channel_volume(channel, volume_at(p.x), false);
}

void VolumeSlider::finish_drag() {
    if (Audio* a = svc::audio()) {
        // A tap on the speaker toggles; any other drag sends its current volume again, this time
        // with the final flag true.
        if (_press_on_speaker && !_moved) a->toggle_channel(channel);
        else a->set_channel_volume(channel, shown_volume(), true);
    }
    clear_drag();
}

// Ends a drag without ever toggling, even when it began as a tap on the speaker.
void VolumeSlider::cancel_drag() {
    if (_dragging) {
        if (Audio* a = svc::audio()) a->set_channel_volume(channel, shown_volume(), true);
        clear_drag();
    } else if (_grabbed == this) {
        _grabbed = nullptr;
    }
}

void VolumeSlider::clear_drag() {
    _dragging = false;
    _knob_hot = false;
    if (_grabbed == this) _grabbed = nullptr;
}

void VolumeSlider::input(rt::InputEvent& event) {
    if (!event.is_pointer() || !is_visible_in_tree()) return;
    const rt::Vec2 p = to_local(event.position);
    bool used = false;
    switch (event.type) {
    case rt::InputType::PointerDown: used = press(p); break;
    case rt::InputType::PointerUp: used = release(p); break;
    case rt::InputType::PointerMotion: used = motion(p); break;
    default: break;
    }
    if (used) event.consumed = true;
}

// Leaving the tree in mid-drag would otherwise keep the grab and lock out the other sliders.
void VolumeSlider::exit_tree() { cancel_drag(); }

void VolumeSlider::process(float dt) {
    // A hidden slider gets no release: its drag ends here, with the volume stored.
    if (_dragging && !is_visible_in_tree()) cancel_drag();
}

// --- drawing ---------------------------------------------------------------------------------------

void draw_pill(rt::Canvas& c, rt::Vec2 center, float w, float h, rt::Color color) {
    // The end circles lie inside the width: w = 100 and h = 40 give radius 20, centres at ±30 and
    // a 60-wide middle.
    const float r = h / 2, half = w / 2 - r;
    c.draw_circle(center - rt::Vec2{half, 0}, r, color);
    c.draw_circle(center + rt::Vec2{half, 0}, r, color);
    c.draw_rect({center.x - half, center.y - r, 2 * half, h}, color);
}

void draw_capsule(rt::Canvas& c, rt::Vec2 a, rt::Vec2 b, float r, rt::Color color) {
    // Keeps the rectangle's width from going negative. The ends are circle centres, so the shape
    // extends r beyond both, and the rectangle takes its height from a.y, so both points must
    // share one y.
    if (b.x < a.x) std::swap(a, b);
    c.draw_circle(a, r, color);
    c.draw_circle(b, r, color);
    c.draw_rect({a.x, a.y - r, b.x - a.x, 2 * r}, color);
}

void VolumeSlider::draw(rt::Canvas& c) {
    const float v = shown_volume();
    draw_pill(c, {3, 4}, pill_w, pill_h, {0, 0, 0, 0.18f});
    draw_pill(c, {0, 0}, pill_w, pill_h, TEAL_DARK);
    // Six units smaller in both directions, which leaves a 3-unit dark rim.
    draw_pill(c, {0, 0}, pill_w - 6, pill_h - 6, TEAL);
    if (channel == Audio::CHANNEL_MUSIC) draw_note(c, v);
    else draw_speaker(c, v);
    draw_track(c, v);
}

void VolumeSlider::draw_track(rt::Canvas& c, float v) const {
    const float r = TRACK_H / 2;
    draw_capsule(c, {track_left, 0}, {track_right, 0}, r, TRACK_WELL);
    const rt::Vec2 knob{knob_x(v), 0};
    // Skipped when muted, since even a zero-length capsule would draw a full circle.
    if (v > Audio::MUTE_EPS) draw_capsule(c, {track_left, 0}, knob, r, TEAL_FILL);
    const float kr = KNOB_R + (_knob_hot ? 2 : 0);
    c.draw_circle(knob + rt::Vec2{1.5f, 2}, kr, {0, 0, 0, 0.2f});
    c.draw_circle(knob, kr, TEAL_DARK);
    c.draw_circle(knob, kr - 3, WHITE);
}

void VolumeSlider::draw_slash(rt::Canvas& c, rt::Vec2 o) const {
    // The wider white line goes first and leaves a 1.2-unit edge on either side of the coloured
    // one.
    c.draw_line(o + rt::Vec2{-14, 14}, o + rt::Vec2{16, -14}, {1, 1, 1, 0.9f}, 6, true);
    c.draw_line(o + rt::Vec2{-14, 14}, o + rt::Vec2{16, -14}, SLASH, 3.6f, true);
}

void VolumeSlider::draw_speaker(rt::Canvas& c, float v) const {
    const rt::Vec2 o{speaker_x, 0};
    c.draw_polygon({o + rt::Vec2{-12, -7}, o + rt::Vec2{-4, -7}, o + rt::Vec2{-4, 7}, o + rt::Vec2{-12, 7}}, WHITE);
    c.draw_polygon({o + rt::Vec2{-4, -7}, o + rt::Vec2{10, -16}, o + rt::Vec2{10, 16}, o + rt::Vec2{-4, 7}}, WHITE);
    if (v <= Audio::MUTE_EPS) {
        draw_slash(c, o);
        return;
    }
    // Above the mute threshold, 0.39 shows one wave and 0.4 shows two, with radii 14 and 21.
    const int waves = v < 0.4f ? 1 : 2;
    for (int i = 0; i < waves; ++i) c.draw_arc(o + rt::Vec2{6, 0}, 14.0f + 7.0f * i, -0.7f, 0.7f, 9, WHITE, 2.4f, true);
}

void VolumeSlider::draw_note(rt::Canvas& c, float v) const {
    const rt::Vec2 o{speaker_x, 0};
    const rt::Vec2 h = o + rt::Vec2{-2, 8};
    c.draw_circle(h + rt::Vec2{1, 1}, 7.2f, {0, 0, 0, 0.18f});
    c.draw_circle(h, 7, WHITE);
    const rt::Vec2 s = h + rt::Vec2{6.2f, -22};
    c.draw_line(h + rt::Vec2{6.2f, -1}, s, WHITE, 3, true);
    c.draw_polygon({s, s + rt::Vec2{12, 6}, s + rt::Vec2{10, 13}, s + rt::Vec2{0, 8}}, WHITE);
    if (v <= Audio::MUTE_EPS) draw_slash(c, o);
}

}  // namespace tw
