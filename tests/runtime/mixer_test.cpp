// mixer_test.cpp: buses and their gains, and players mixed against the null sink: pitch, loop points,
// pause, start position and the end-of-playback event.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "runtime/audio/mixer.h"

using rt::AudioPlayer;
using rt::Mixer;
using rt::MIX_RATE;

namespace {

// A mono sound whose sample at frame i is `value(i)`.
template <class F>
std::shared_ptr<rt::PcmSound> make_sound(int frames, int rate, F value) {
    std::vector<int16_t> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = static_cast<int16_t>(value(i));
    return std::make_shared<rt::PcmSound>(std::move(s), rate, 1);
}

std::shared_ptr<rt::PcmSound> constant_sound(int frames, int rate = MIX_RATE, int16_t v = 16384) {
    return make_sound(frames, rate, [v](int) { return v; });
}

// Pumps in small steps until the player stops; the number of output frames it took.
int frames_until_stopped(AudioPlayer& p, int limit) {
    int frames = 0;
    while (p.is_playing() && frames < limit) {
        Mixer::get().pump(64);
        frames += 64;
    }
    return frames;
}

class MixerTest : public testing::Test {
protected:
    void SetUp() override {
        Mixer::get().open(true);
        Mixer::get().set_bus_volume_db("Master", 0.0f);
        Mixer::get().set_bus_mute("Master", false);
        Mixer::get().dispatch_events();  // nothing left over from an earlier test
    }
    void TearDown() override {
        Mixer::get().set_bus_volume_db("Master", 0.0f);
        Mixer::get().set_bus_mute("Master", false);
    }
    // A fresh bus per test, since buses live as long as the mixer.
    std::string fresh_bus(const std::string& stem, const std::string& send = "Master") {
        std::string name = stem + std::to_string(_bus_counter++) +
                           testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(Mixer::get().add_bus(name, send));
        return name;
    }

private:
    static inline int _bus_counter = 0;
};

}  // namespace

TEST(MixerGain, DecibelsToLinearAndBack) {
    struct Case {
        float db, linear;
    } cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {6.0206f, 2.0f}, {-80.0f, 0.0f}, {-120.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(rt::db_to_linear(c.db), c.linear, 1e-4) << c.db << " dB";
    EXPECT_EQ(rt::db_to_linear(NAN), 0.0f);
    EXPECT_NEAR(rt::linear_to_db(1.0f), 0.0f, 1e-5);
    EXPECT_NEAR(rt::linear_to_db(0.5f), -6.0206f, 1e-3);
    EXPECT_EQ(rt::linear_to_db(0.0f), -80.0f);
    EXPECT_EQ(rt::linear_to_db(0.0001f), -80.0f);
}

TEST_F(MixerTest, BusGainIsTheProductAlongTheSendChainAndZeroWhenMuted) {
    Mixer& m = Mixer::get();
    std::string music = fresh_bus("Music");
    std::string inner = fresh_bus("Inner", music);
    m.set_bus_volume_db("Master", -6.0206f);
    m.set_bus_volume_db(music, -6.0206f);
    m.set_bus_volume_db(inner, -20.0f);
    EXPECT_NEAR(m.bus_gain("Master"), 0.5f, 1e-4);
    EXPECT_NEAR(m.bus_gain(music), 0.25f, 1e-4);
    EXPECT_NEAR(m.bus_gain(inner), 0.025f, 1e-4);
    EXPECT_NEAR(m.bus_gain("NoSuchBus"), 0.5f, 1e-4);  // plays through Master

    m.set_bus_mute(music, true);
    EXPECT_TRUE(m.is_bus_mute(music));
    EXPECT_EQ(m.bus_gain(music), 0.0f);
    EXPECT_EQ(m.bus_gain(inner), 0.0f);
    EXPECT_NEAR(m.bus_gain("Master"), 0.5f, 1e-4);
    m.set_bus_mute(music, false);
    m.set_bus_mute("Master", true);
    EXPECT_EQ(m.bus_gain(inner), 0.0f);
    EXPECT_FLOAT_EQ(m.bus_volume_db(inner), -20.0f);
}

TEST_F(MixerTest, AddBusRefusesDuplicatesAndSendsUnknownTargetsToMaster) {
    Mixer& m = Mixer::get();
    std::string a = fresh_bus("Sfx");
    EXPECT_FALSE(m.add_bus(a));
    EXPECT_FALSE(m.add_bus("Master"));
    EXPECT_FALSE(m.add_bus(""));
    EXPECT_TRUE(m.has_bus(a));
    std::string b = a + "Orphan";
    EXPECT_TRUE(m.add_bus(b, "NoSuchBus"));
    m.set_bus_volume_db("Master", -6.0206f);
    EXPECT_NEAR(m.bus_gain(b), 0.5f, 1e-4);
}

TEST_F(MixerTest, OutputCarriesPlayerVolumeAndBusGain) {
    std::string bus = fresh_bus("Sfx");
    AudioPlayer p;
    p.set_stream(constant_sound(MIX_RATE));  // 0.5 full scale
    p.set_bus(bus);
    p.set_volume_db(-6.0206f);
    p.play();
    float out[64 * 2];
    Mixer::get().pump(64, out);
    EXPECT_NEAR(out[20], 0.25f, 1e-3);
    EXPECT_NEAR(out[21], 0.25f, 1e-3);
    Mixer::get().set_bus_mute(bus, true);
    Mixer::get().pump(64, out);
    Mixer::get().pump(64, out);  // the first block after a change ramps to the new gain
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_TRUE(p.is_playing());  // a muted bus still advances its players
}

TEST_F(MixerTest, PitchAndSourceRateSetThePlayingTime) {
    struct Case {
        int rate;
        float pitch;
        int expected_frames;  // output frames at MIX_RATE for one second of source
    } cases[] = {
        {MIX_RATE, 1.0f, MIX_RATE},   {MIX_RATE, 2.0f, MIX_RATE / 2}, {16000, 1.0f, MIX_RATE},
        {48000, 0.5f, 2 * MIX_RATE}, {44100, 1.0f, MIX_RATE},        {22050, 2.5f, MIX_RATE * 2 / 5},
    };
    for (const Case& c : cases) {
        AudioPlayer p;
        p.set_stream(constant_sound(c.rate, c.rate));
        p.set_pitch(c.pitch);
        p.play();
        int took = frames_until_stopped(p, 4 * MIX_RATE);
        EXPECT_NEAR(took, c.expected_frames, 130) << c.rate << " Hz at pitch " << c.pitch;
    }
}

TEST_F(MixerTest, PositionAdvancesInStreamTime) {
    AudioPlayer p;
    p.set_stream(constant_sound(MIX_RATE));
    p.set_pitch(2.0f);
    p.play();
    EXPECT_EQ(p.position_seconds(), 0.0);
    Mixer::get().pump(MIX_RATE / 4);  // a quarter second of output is half a second of stream
    EXPECT_NEAR(p.position_seconds(), 0.5, 1e-3);
    EXPECT_TRUE(p.is_playing());
    Mixer::get().pump(MIX_RATE / 4 + 64);
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.position_seconds(), 0.0);
}

TEST_F(MixerTest, PlayFromAPositionAndPauseKeepsIt) {
    AudioPlayer p;
    p.set_stream(constant_sound(MIX_RATE));
    p.play(0.5);
    EXPECT_NEAR(p.position_seconds(), 0.5, 1e-6);
    Mixer::get().pump(MIX_RATE / 4);
    EXPECT_NEAR(p.position_seconds(), 0.75, 1e-3);

    p.set_paused(true);
    EXPECT_TRUE(p.is_paused());
    EXPECT_FALSE(p.is_playing());
    float out[128 * 2];
    Mixer::get().pump(128, out);
    EXPECT_EQ(out[0], 0.0f);
    Mixer::get().pump(MIX_RATE);
    EXPECT_NEAR(p.position_seconds(), 0.75, 1e-3);

    p.set_paused(false);
    EXPECT_TRUE(p.is_playing());
    EXPECT_EQ(frames_until_stopped(p, MIX_RATE) / 64, (MIX_RATE / 4) / 64);
}

TEST_F(MixerTest, LoopWrapsFromLoopEndToLoopBeginWithoutAGap) {
    // Sample value = 10 * frame index, so each output frame names the source frame it came from.
    auto sound = make_sound(1000, MIX_RATE, [](int i) { return 10 * i; });
    sound->loop = true;
    sound->loop_begin = 200;
    sound->loop_end = 800;
    AudioPlayer p;
    int finished = 0;
    p.on_finished = [&] { ++finished; };
    p.set_stream(sound);
    p.play();
    std::vector<float> out(2000 * 2);
    Mixer::get().pump(2000, out.data());
    for (int i = 0; i < 2000; ++i) {
        int expected = i < 800 ? i : 200 + (i - 800) % 600;
        ASSERT_NEAR(out[i * 2] * 32768.0f / 10.0f, expected, 0.01) << "output frame " << i;
    }
    Mixer::get().dispatch_events();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(p.position_seconds(), (200 + (2000 - 800) % 600) / double(MIX_RATE), 1e-4);
}

TEST_F(MixerTest, WholeStreamLoopIsSeamless) {
    // Exactly five periods of a cosine in 3200 frames, looped end to start: no step at the seam, where a
    // dropped-in silent frame would jump from the peak to zero.
    auto sound = make_sound(3200, MIX_RATE, [](int i) { return 8000.0 * std::cos(2 * M_PI * 5 * i / 3200.0); });
    sound->loop = true;
    AudioPlayer p;
    p.set_stream(sound);
    p.set_pitch(1.37f);  // the seam falls between output frames
    p.play();
    std::vector<float> out(20000 * 2);
    Mixer::get().pump(20000, out.data());
    float max_step = 0.0f;
    for (int i = 1; i < 20000; ++i) max_step = std::max(max_step, std::fabs(out[i * 2] - out[i * 2 - 2]));
    const float sine_step = 8000.0f / 32768.0f * 2 * M_PI * 5 / 3200.0f * 1.37f;  // steepest slope per frame
    EXPECT_LT(max_step, sine_step * 1.05f);
    EXPECT_TRUE(p.is_playing());
}

TEST_F(MixerTest, FinishedEventArrivesOnlyThroughDispatchAndOnce) {
    AudioPlayer p;
    int finished = 0;
    p.on_finished = [&] { ++finished; };
    p.set_stream(constant_sound(100));
    p.play();
    Mixer::get().pump(256);
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(finished, 0);
    Mixer::get().dispatch_events();
    EXPECT_EQ(finished, 1);
    Mixer::get().pump(256);
    Mixer::get().dispatch_events();
    EXPECT_EQ(finished, 1);
}

TEST_F(MixerTest, NoFinishedEventAfterStopOrRestart) {
    AudioPlayer stopped, restarted;
    int stopped_events = 0, restarted_events = 0;
    stopped.on_finished = [&] { ++stopped_events; };
    restarted.on_finished = [&] { ++restarted_events; };
    stopped.set_stream(constant_sound(100));
    restarted.set_stream(constant_sound(100));
    stopped.play();
    restarted.play();
    Mixer::get().pump(256);  // both ended; their events wait
    stopped.stop();
    restarted.play();
    Mixer::get().dispatch_events();
    EXPECT_EQ(stopped_events, 0);
    EXPECT_EQ(restarted_events, 0);
    EXPECT_TRUE(restarted.is_playing());
}

TEST_F(MixerTest, DestroyedPlayerGetsNoEventEvenFromAnEarlierHandler) {
    auto first = std::make_unique<AudioPlayer>();
    auto second = std::make_unique<AudioPlayer>();
    int second_events = 0;
    first->on_finished = [&] { second.reset(); };  // an earlier handler destroys a player with an event queued
    second->on_finished = [&] { ++second_events; };
    first->set_stream(constant_sound(50));
    second->set_stream(constant_sound(50));
    first->play();
    second->play();
    Mixer::get().pump(128);
    Mixer::get().dispatch_events();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(second_events, 0);

    auto gone = std::make_unique<AudioPlayer>();
    gone->set_stream(constant_sound(50));
    gone->play();
    Mixer::get().pump(128);
    gone.reset();
    Mixer::get().dispatch_events();  // must not touch the freed player
}

TEST_F(MixerTest, HandlerMayRestartItsOwnPlayer) {
    AudioPlayer p;
    int ends = 0;
    p.on_finished = [&] {
        ++ends;
        p.play();
    };
    p.set_stream(constant_sound(100));
    p.play();
    for (int i = 0; i < 3; ++i) {
        Mixer::get().pump(256);
        Mixer::get().dispatch_events();
    }
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(p.is_playing());
}

TEST_F(MixerTest, SetStreamStopsAndPlayWithoutStreamDoesNothing) {
    AudioPlayer p;
    p.play();
    EXPECT_FALSE(p.is_playing());
    p.set_stream(constant_sound(MIX_RATE));
    p.play();
    p.set_stream(constant_sound(10));
    EXPECT_FALSE(p.is_playing());
    p.set_pitch(0.0f);
    EXPECT_GT(p.pitch(), 0.0f);
    p.set_pitch(NAN);
    EXPECT_EQ(p.pitch(), 1.0f);
}

TEST_F(MixerTest, StereoPcmKeepsItsChannels) {
    std::vector<int16_t> s;
    for (int i = 0; i < 100; ++i) {
        s.push_back(8192);
        s.push_back(-16384);
    }
    AudioPlayer p;
    p.set_stream(std::make_shared<rt::PcmSound>(std::move(s), MIX_RATE, 2));
    p.play();
    float out[32 * 2];
    Mixer::get().pump(32, out);
    EXPECT_NEAR(out[10], 0.25f, 1e-4);
    EXPECT_NEAR(out[11], -0.5f, 1e-4);
}

TEST_F(MixerTest, DeviceThreadMixesWhilePlayersComeAndGo) {
    Mixer& m = Mixer::get();
    m.close();
    m.open(false);  // SDL_AUDIODRIVER=dummy under CTest: a real callback thread without sound
    if (m.has_device()) {
        float out[64 * 2];
        out[0] = 1.0f;
        m.pump(64, out);  // the device mixes; pump only hands back silence
        EXPECT_EQ(out[0], 0.0f);
    }
    for (int i = 0; i < 50; ++i) {
        AudioPlayer p;
        p.set_stream(constant_sound(200));
        p.set_pitch(1.0f + i * 0.01f);
        p.play();
        p.set_volume_db(-3.0f);
        m.dispatch_events();
    }
    m.close();
    EXPECT_FALSE(m.has_device());
    m.open(true);
    EXPECT_FALSE(m.has_device());
}

// Waits (up to a generous bound, for a loaded machine) until the mixer has its device.
bool device_opens(Mixer& m) {
    for (int i = 0; i < 500 && !m.has_device(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m.has_device();
}

TEST_F(MixerTest, ADeviceOpenedInTheBackgroundTakesOverFromTheNullSink) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // as under CTest: a real callback thread without sound
    Mixer& m = Mixer::get();
    m.close();
    // Closed while the opening may still be under way: nothing is left open.
    m.open_in_background();
    m.close();
    EXPECT_FALSE(m.has_device());

    m.open_in_background();
    m.open_in_background();  // a second call while opening changes nothing
    AudioPlayer p;
    p.set_stream(constant_sound(MIX_RATE * 10));
    p.play();
    ASSERT_TRUE(device_opens(m));
    float out[64 * 2];
    out[0] = 1.0f;
    m.pump(64, out);  // the device mixes now; pump only hands back silence
    EXPECT_EQ(out[0], 0.0f);
    // The device thread plays the player on.
    const double at = p.position_seconds();
    for (int i = 0; i < 500 && p.position_seconds() == at; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(p.position_seconds(), at);
    m.close();
    EXPECT_FALSE(m.has_device());
    m.open(true);
    EXPECT_FALSE(m.has_device());
}
