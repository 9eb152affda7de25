// volume_slider_test.cpp: the volume slider on a headless App with the audio service: geometry, press
// versus drag versus tap on the icon, the single grab, cancelling by hiding or removal, and its drawing.
#include <gtest/gtest.h>

#include "core/sound/game_audio.h"
#include "core/sound/volume_slider.h"
#include "runtime/platform/files.h"
#include "services/audio/audio.h"
#include "services/prefs/prefs.h"
#include "services/services.h"
#include "support/harness.h"

namespace tw {
namespace {

constexpr rt::Vec2 CENTER{512, 384};

class VolumeSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        ServiceOptions o;
        o.log_options = GameLogOptions{};
        o.data = o.loc = o.screens = o.viewport = false;
        o.make_audio = [](ServiceHost& host) {
            AudioOptions ao;
            ao.seed = 3;
            return std::make_shared<Audio>(host.prefs(), host.log(), game_audio_sources(), ao);
        };
        host = std::make_unique<ServiceHost>(std::move(o));
        audio = host->audio();
        ASSERT_TRUE(audio);
        slider = add_slider("sfx", CENTER);
    }
    VolumeSlider* add_slider(const std::string& channel, rt::Vec2 at) {
        auto* s = h.root()->add<VolumeSlider>();
        s->channel = channel;
        s->set_width(360);
        s->position = at;
        return s;
    }
    // A view position from a point in the slider's space.
    static rt::Vec2 at(float x, float y = 0) { return CENTER + rt::Vec2{x, y}; }
    bool stored(const char* key) { return host->prefs()->has_key(key); }

    twtest::Harness h;
    std::unique_ptr<ServiceHost> host;
    Audio* audio = nullptr;
    VolumeSlider* slider = nullptr;
};

TEST_F(VolumeSliderTest, WidthPlacesIconAndTrack) {
    VolumeSlider s;
    EXPECT_EQ(s.pill_w, 208);
    EXPECT_EQ(s.speaker_x, -72);
    struct Case { float width, pill_w, speaker_x, left, right; };
    for (Case c : {Case{360, 360, -146, -116, 156}, Case{100, 160, -46, -16, 56}, Case{208, 208, -70, -40, 80}}) {
        s.set_width(c.width);
        EXPECT_EQ(s.pill_w, c.pill_w) << c.width;
        EXPECT_EQ(s.speaker_x, c.speaker_x) << c.width;
        EXPECT_EQ(s.track_left, c.left) << c.width;
        EXPECT_EQ(s.track_right, c.right) << c.width;
    }
}

TEST_F(VolumeSliderTest, TrackPositionsMapToVolumesAndBack) {
    struct Case { float x, volume; };
    for (Case c : {Case{-116, 0}, Case{156, 1}, Case{20, 0.5f}, Case{-300, 0}, Case{400, 1}}) {
        EXPECT_FLOAT_EQ(slider->volume_at(c.x), c.volume) << c.x;
        if (c.x >= -116 && c.x <= 156) {
            EXPECT_FLOAT_EQ(slider->knob_x(c.volume), c.x);
        }
    }
    VolumeSlider flat;
    flat.track_left = flat.track_right = 5;
    EXPECT_EQ(flat.volume_at(100), 0.0f);
}

TEST_F(VolumeSliderTest, APressOnTheTrackSetsTheVolumeLiveAndTheReleaseStoresIt) {
    h.press(at(20));
    EXPECT_TRUE(slider->is_dragging());
    EXPECT_TRUE(slider->is_knob_hot());
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 0.5f);
    EXPECT_NEAR(rt::Mixer::get().bus_volume_db("SFX"), -6.02f, 0.01f);  // the bus follows at once
    EXPECT_FALSE(stored("SfxVolume"));
    h.move(at(88));
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 0.75f);
    h.move(at(-500, 200));  // far outside: the drag goes on, limited to the track
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 0.0f);
    h.move(at(88, 40));
    EXPECT_FALSE(stored("SfxVolume"));
    h.release(at(88, 40));
    EXPECT_FALSE(slider->is_dragging());
    EXPECT_EQ(VolumeSlider::grabbed(), nullptr);
    EXPECT_NEAR(host->prefs()->get_float("SfxVolume"), 0.75, 1e-6);
}

TEST_F(VolumeSliderTest, ATapOnTheSpeakerSwitchesOffAndBackToTheLastVolume) {
    audio->set_sfx_volume(0.7f);
    h.press(at(-146));
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 0.7f);  // a press on the icon changes nothing yet
    h.release(at(-146));
    EXPECT_TRUE(audio->has_effect("toggle"));  // the click sounds before the mute lands
    h.step(6);
    EXPECT_FALSE(audio->is_sfx_enabled());
    h.click(at(-140, 5));
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 0.7f);
}

TEST_F(VolumeSliderTest, APressOnTheIconThatMovesFarDragsInstead) {
    h.press(at(-146));
    h.move(at(-140));  // within 10: still a tap
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 1.0f);
    h.move(at(-116 + 27.2f));
    EXPECT_NEAR(audio->get_sfx_volume(), 0.1f, 1e-5);
    h.move(at(-146));  // back on the icon: once moved, the drag stays a drag
    h.release(at(-146));
    EXPECT_FALSE(audio->is_sfx_enabled());
    EXPECT_TRUE(stored("SfxVolume"));
    h.step(10);
    EXPECT_FLOAT_EQ(audio->get_sfx_volume(), 0.0f);
}

TEST_F(VolumeSliderTest, TheHitAreaReachesPastThePill) {
    struct Case { rt::Vec2 p; bool grabs; };
    const Case cases[] = {
        {{-180 - 12, 0}, true}, {{180 + 11.5f, 0}, true}, {{0, -30 - 16}, true}, {{0, 30 + 15.5f}, true},
        {{-180 - 13, 0}, false}, {{180 + 12.5f, 0}, false}, {{0, -30 - 17}, false}, {{0, 30 + 16.5f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slider->hit_rect().contains(c.p), c.grabs) << c.p.x << "," << c.p.y;
        h.press(at(c.p.x, c.p.y));
        EXPECT_EQ(slider->is_dragging(), c.grabs) << c.p.x << "," << c.p.y;
        h.release(at(c.p.x, c.p.y));
    }
}

TEST_F(VolumeSliderTest, OnlyOneSliderDragsAtATime) {
    VolumeSlider* music = add_slider("music", CENTER + rt::Vec2{0, 120});
    h.press(at(-116));
    EXPECT_EQ(VolumeSlider::grabbed(), slider);
    EXPECT_FALSE(music->press({20, 0}));  // a second press on the other slider does nothing
    EXPECT_FLOAT_EQ(audio->get_music_volume(), 1.0f);
    h.release(at(-116));
    h.press(at(20, 120));
    EXPECT_EQ(VolumeSlider::grabbed(), music);
    EXPECT_FLOAT_EQ(audio->get_music_volume(), 0.5f);
    h.release(at(20, 120));
}

TEST_F(VolumeSliderTest, HidingOrRemovingDuringADragStoresTheVolume) {
    h.press(at(20));
    slider->set_active(false);
    h.step();
    EXPECT_FALSE(slider->is_dragging());
    EXPECT_EQ(VolumeSlider::grabbed(), nullptr);
    EXPECT_NEAR(host->prefs()->get_float("SfxVolume"), 0.5, 1e-6);
    h.release(at(20));

    slider->set_active(true);
    h.press(at(88));
    auto owned = h.root()->remove_child(slider);
    EXPECT_FALSE(owned->is_inside_tree());
    EXPECT_EQ(VolumeSlider::grabbed(), nullptr);
    EXPECT_NEAR(host->prefs()->get_float("SfxVolume"), 0.75, 1e-6);
}

TEST_F(VolumeSliderTest, WithoutTheServiceItShowsFullVolumeAndChangesNothing) {
    host.reset();
    EXPECT_EQ(slider->shown_volume(), 1.0f);
    h.press(at(20));
    h.move(at(60));
    h.release(at(-146));
    EXPECT_EQ(slider->shown_volume(), 1.0f);
}

// Pixel colours of a captured frame, compared loosely (anti-aliasing, blending).
bool near_color(rt::Color got, rt::Color want, float tol = 0.06f) {
    return std::fabs(got.r - want.r) < tol && std::fabs(got.g - want.g) < tol && std::fabs(got.b - want.b) < tol;
}

TEST_F(VolumeSliderTest, DrawingShowsFillWavesAndTheMuteSlash) {
    VolumeSlider* music = add_slider("music", CENTER + rt::Vec2{0, 120});
    struct Case { float volume; bool fill, second_wave, slash; };
    const Case cases[] = {{0.3f, true, false, false}, {0.6f, true, true, false}, {0.0f, false, false, true}};
    for (const Case& c : cases) {
        audio->set_sfx_volume(c.volume, false);
        audio->set_music_volume(c.volume, false);
        h.step();
        rt::Image img = h.capture();
        auto px = [&](rt::Vec2 p) { return img.get_pixel((int)p.x, (int)p.y); };
        const rt::Vec2 o = at(slider->speaker_x);
        SCOPED_TRACE(c.volume);
        // Light fill just right of the track's left end.
        EXPECT_EQ(near_color(px(at(-110)), VolumeSlider::TEAL_FILL), c.fill);
        // The knob's white centre sits at the volume's place on the track.
        EXPECT_TRUE(near_color(px(at(slider->knob_x(c.volume))), rt::Color::white()));
        // A point of the second wave (radius 21 around o + (6, 0)) above the track; pixel centres lie
        // half a pixel right of and below the sampled coordinates. At volume 0 the knob covers it.
        if (c.volume > 0) {
            EXPECT_EQ(near_color(px(o + rt::Vec2{23, -12}), rt::Color::white(), 0.3f), c.second_wave);
        }
        // The slash crosses the horn's middle; otherwise the horn is white there. The note has one too.
        EXPECT_EQ(near_color(px(o), VolumeSlider::SLASH, 0.1f), c.slash);
        EXPECT_EQ(near_color(px(o + rt::Vec2{0, 120}), VolumeSlider::SLASH, 0.1f), c.slash);
        // The pill's body is teal between icon and track.
        EXPECT_TRUE(near_color(px(at(slider->speaker_x, -24)), VolumeSlider::TEAL));
    }
    (void)music;
}

}  // namespace
}  // namespace tw
