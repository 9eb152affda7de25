// audio_service_test.cpp: the audio service's channels and volumes (old and new preference keys),
// toggles with the delayed mute, effects on the eight voices, the warm-up and button press sounds.
// Effects come from a stand-in source; time is stepped by hand through Audio::process.
#include <gtest/gtest.h>

#include <cmath>

#include "services/audio/audio.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"
#include "services/service_env.h"

namespace tw {
namespace {

// Order matters here: the warm-up test expects the first entry to be built on the first frame and
// the second not yet. The ids "reward" and "paint_fill" must stay out of the list, since tests use
// them as unknown effects.
const std::vector<std::string> IDS = {"ui_tap", "ui_back", "toggle", "move", "key", "star", "win", "fail"};

// Gives each test its own environment, log, preferences and build counts. A test usually fills the
// preferences, calls make() to let a service load them, then drives it through its setters, play
// calls and step(). What happened is read from the mixer buses, the voices, the log text or the
// preferences.
class AudioServiceTest : public ::testing::Test {
protected:
    // The mixer is one shared instance behind get(), so it is opened before every test and before
    // any service looks up its buses.
    void SetUp() override { rt::Mixer::get().open(true); }

    // Stand-in effects: a short distinct sound per known id; counts the builds.
    AudioSources sources() {
        // The build function counts the call before it looks at the id, so failed requests for
        // unknown ids show up in the counts too. A known id gives 3200 samples at 32000 per
        // second, 0.1 s of sound, long enough to be still playing when a test checks right after
        // play().
        AudioSources s;
        s.effect_ids = IDS;
        s.build_effect = [this](const std::string& id) -> std::shared_ptr<rt::AudioStream> {
            builds[id]++;
            if (std::find(IDS.begin(), IDS.end(), id) == IDS.end()) return nullptr;
            return std::make_shared<rt::PcmSound>(std::vector<int16_t>(3200, (int16_t)(100 + id.size())), 32000);
        };
        return s;
    }
    // A service over the environment's preferences; no music output, no tree.
    std::unique_ptr<Audio> make() {
        // The seed is fixed instead of drawn per run, because one test checks the spread of random
        // pitches.
        AudioOptions o;
        o.output = false;
        o.web = false;
        o.attach = false;
        o.seed = 7;
        return std::make_unique<Audio>(prefs.get(), log.get(), sources(), o);
    }
    // The new Prefs is built before the assignment destroys the old one. What it reads was
    // therefore already in the file, not written by the old object's destructor.
    void reopen_prefs() { prefs = std::make_unique<Prefs>(log.get()); }
    // Each step is one frame of 1/60 s, so 4 frames are about 0.067 s and 30 frames half a second.
    void step(Audio& a, int frames) {
        for (int i = 0; i < frames; ++i) a.process(1.0f / 60.0f);
    }
    bool logged(const std::string& text) { return log->get_log_text().find(text) != std::string::npos; }
    // The voice that played last.
    const rt::AudioPlayer& last_voice(const Audio& a) { return a.voice((a.voice_index() + 7) % 8); }

    // The order of these members is needed: the log takes its options from the environment and the
    // preferences take a pointer to the log. Members are built in this order and destroyed in
    // reverse.
    twtest::ServiceEnv env;
    std::unique_ptr<GameLog> log = std::make_unique<GameLog>(env.log_options());
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(log.get());
    // Reading an id that was never requested through [] gives 0, which the tests use to show that
    // nothing was built.
    std::map<std::string, int> builds;
};

TEST_F(AudioServiceTest, EmptyPreferencesStartWithBothChannelsOn) {
    auto a = make();
    EXPECT_TRUE(a->is_enabled());
    EXPECT_TRUE(a->is_music_enabled());
    EXPECT_TRUE(a->is_sfx_enabled());
    EXPECT_EQ(a->get_music_volume(), 1.0f);
    EXPECT_EQ(a->get_sfx_volume(), 1.0f);
    EXPECT_FALSE(prefs->is_changed());  // loading writes nothing
    // Both buses must exist even though the options switch the output off.
    EXPECT_TRUE(rt::Mixer::get().has_bus("Music"));
    EXPECT_TRUE(rt::Mixer::get().has_bus("SFX"));
}

TEST_F(AudioServiceTest, VolumesLoadFromNewAndOlderKeys) {
    // The keys in floats and ints are stored first; the four numbers are the volumes the service
    // must then report.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> floats;
        std::vector<std::pair<std::string, int64_t>> ints;
        float music, sfx, last_music, last_sfx;
    };
    // The rows fix the order of the sources for a volume: its own key, then SoundVolume, then
    // SoundOn, then 1. With SoundVolume 0.4 and MusicVolume 0, music is 0 and effects are 0.4,
    // while the last music volume falls back to 0.4 because 0 is no level to return to.
    const Case cases[] = {
        {"sound off, nothing else", {}, {{"SoundOn", 0}}, 0, 0, 1, 1},
        {"legacy master volume", {{"SoundVolume", 0.3}}, {}, 0.3f, 0.3f, 0.3f, 0.3f},
        {"master volume wins over SoundOn", {{"SoundVolume", 0.6}}, {{"SoundOn", 0}}, 0.6f, 0.6f, 0.6f, 0.6f},
        {"channel keys", {{"MusicVolume", 0.5}, {"SfxVolume", 0.0}, {"SfxVolumeLast", 0.7}}, {}, 0.5f, 0, 0.5f, 0.7f},
        {"last keys default to the master volume", {{"SoundVolume", 0.4}, {"MusicVolume", 0.0}}, {}, 0, 0.4f, 0.4f, 0.4f},
        {"a last volume of 0 becomes 1", {{"SfxVolume", 0.0}, {"SfxVolumeLast", 0.0}}, {}, 1, 0, 1, 1},
        {"limited to 0..1", {{"MusicVolume", 2.5}, {"SfxVolume", -1.0}}, {}, 1, 0, 1, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, case0.cfg, case1.cfg and so on, so keys saved by one row
        // cannot reach the next.
        prefs = std::make_unique<Prefs>(log.get(), "case" + std::to_string(n++) + ".cfg");
        for (auto& [k, v] : c.floats) prefs->set_float(k, v);
        for (auto& [k, v] : c.ints) prefs->set_int(k, v);
        // The service is made after the keys are set, because it takes its volumes from them when
        // it is built.
        auto a = make();
        EXPECT_FLOAT_EQ(a->get_music_volume(), c.music);
        EXPECT_FLOAT_EQ(a->get_sfx_volume(), c.sfx);
        EXPECT_FLOAT_EQ(a->last_music_volume(), c.last_music);
        EXPECT_FLOAT_EQ(a->last_sfx_volume(), c.last_sfx);
    }
}

// A text value under MusicVolume must not be read as 0, which would silence the music. The lookup
// goes on to SoundVolume and gives 0.25.
TEST_F(AudioServiceTest, AVolumeThatIsNoNumberCountsAsAbsent) {
    prefs->set_string("MusicVolume", "loud");
    prefs->set_float("SoundVolume", 0.25);
    auto a = make();
    EXPECT_FLOAT_EQ(a->get_music_volume(), 0.25f);
}

TEST_F(AudioServiceTest, SwitchingOnRestoresTheLastVolumeOrFull) {
    // No last volume is stored, so switching music on has only the default of 1 to return to.
    // Effects later return to 0.7, the level they had before being switched off.
    prefs->set_int("SoundOn", 0);
    auto a = make();
    EXPECT_FALSE(a->is_enabled());
    a->set_music_enabled(true);
    EXPECT_EQ(a->get_music_volume(), 1.0f);

    a->set_sfx_volume(0.7f);
    a->set_sfx_enabled(false);
    EXPECT_EQ(a->get_sfx_volume(), 0.0f);
    a->set_sfx_enabled(true);
    EXPECT_FLOAT_EQ(a->get_sfx_volume(), 0.7f);
}

// With false as second argument a volume changes in memory only: no key is set, no file appears
// and no log line is written.
TEST_F(AudioServiceTest, UnpersistedChangesWriteNoPreferences) {
    auto a = make();
    a->set_music_volume(0.4f, false);
    a->set_sfx_volume(0.2f, false);
    EXPECT_FLOAT_EQ(a->get_music_volume(), 0.4f);
    EXPECT_FLOAT_EQ(a->get_sfx_volume(), 0.2f);
    EXPECT_FALSE(prefs->has_key("MusicVolume"));
    EXPECT_FALSE(prefs->has_key("SfxVolume"));
    EXPECT_FALSE(env.user.exists("tintwise.cfg"));
    EXPECT_FALSE(logged("volume"));
}

TEST_F(AudioServiceTest, PersistedChangesWriteEveryVolumeKeyAndSaveTheFile) {
    auto a = make();
    a->set_sfx_volume(0.7f);
    EXPECT_TRUE(logged("[Audio] sfx volume 70%"));
    reopen_prefs();  // read back from the file
    // A tolerance is needed because 0.7f widened to double is about 0.69999999, not 0.7. The 1.0
    // values below are exact in both types and can be compared directly.
    EXPECT_NEAR(prefs->get_float("SfxVolume"), 0.7, 1e-6);
    EXPECT_NEAR(prefs->get_float("SfxVolumeLast"), 0.7, 1e-6);
    EXPECT_NEAR(prefs->get_float("SoundVolume"), 0.7, 1e-6);
    EXPECT_NEAR(prefs->get_float("SoundVolumeLast"), 0.7, 1e-6);
    EXPECT_EQ(prefs->get_float("MusicVolume"), 1.0);
    EXPECT_EQ(prefs->get_float("MusicVolumeLast"), 1.0);
    EXPECT_FALSE(prefs->has_key("SoundOn"));  // still the default 1: not written

    // The second service starts from the saved file, so its effects begin at 0.7. With both
    // channels then at 0, SoundOn differs from its default and is written as 0.
    a = make();
    a->set_music_volume(0.0f);
    a->set_sfx_volume(0.0f);
    EXPECT_TRUE(logged("[Audio] music volume 0%"));
    reopen_prefs();
    EXPECT_EQ(prefs->get_int("SoundOn", 1), 0);
    EXPECT_NEAR(prefs->get_float("SfxVolumeLast"), 0.7, 1e-6);  // the last audible volume stays
}

TEST_F(AudioServiceTest, TinyChangesSendNoNotificationButStillPersist) {
    auto a = make();
    int notified = 0;
    a->changed.connect([&] { notified++; });
    // The step from 1.0 is only 0.0004, too small to notify listeners, yet the key is stored and
    // the logged percentage rounds to 100. The later step to 0.5 notifies even without being
    // persisted.
    a->set_music_volume(0.9996f);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(prefs->has_key("MusicVolume"));
    EXPECT_TRUE(logged("[Audio] music volume 100%"));
    a->set_music_volume(0.5f, false);
    EXPECT_EQ(notified, 1);
}

TEST_F(AudioServiceTest, BusesFollowTheChannelVolumes) {
    auto a = make();
    rt::Mixer& m = rt::Mixer::get();
    a->set_music_volume(0.5f, false);
    // The bus level is 20 × log10(volume): 0.5 gives -6.02 dB and 1.0 gives 0 dB. A volume of 0
    // has no finite logarithm, so the bus is set to -80 dB and muted.
    EXPECT_NEAR(m.bus_volume_db("Music"), -6.0206f, 1e-3);
    EXPECT_FALSE(m.is_bus_mute("Music"));
    a->set_sfx_volume(0.0f, false);
    EXPECT_TRUE(m.is_bus_mute("SFX"));
    EXPECT_NEAR(m.bus_volume_db("SFX"), -80.0f, 1e-3);
    a->set_sfx_volume(0.001f, false);  // at the threshold: still muted
    EXPECT_TRUE(m.is_bus_mute("SFX"));
    a->set_sfx_volume(1.0f, false);
    EXPECT_FALSE(m.is_bus_mute("SFX"));
    EXPECT_NEAR(m.bus_volume_db("SFX"), 0.0f, 1e-6);
}

// The click plays through the effects channel, so muting at once would silence it. The checks
// place the delay between 4 and 5 frames.
TEST_F(AudioServiceTest, TogglingEffectsOffClicksFirstAndMutesAfterTheDelay) {
    auto a = make();
    a->toggle();
    EXPECT_TRUE(a->is_sfx_enabled());  // the mute is pending
    EXPECT_TRUE(a->has_effect("toggle"));
    // voice_index() is the next voice to be used, so last_voice() steps back by one: after the
    // first click (1 + 7) % 8 = 0.
    EXPECT_TRUE(last_voice(*a).is_playing());
    step(*a, 4);  // 0.067 s
    EXPECT_TRUE(a->is_sfx_enabled());
    step(*a, 1);  // 0.083 s
    EXPECT_FALSE(a->is_sfx_enabled());
    EXPECT_FLOAT_EQ(a->last_sfx_volume(), 1.0f);

    // Switching back on plays the click once the channel is on again.
    const int voice_before = a->voice_index();
    a->toggle();
    EXPECT_TRUE(a->is_sfx_enabled());
    EXPECT_EQ(a->voice_index(), (voice_before + 1) % 8);
}

TEST_F(AudioServiceTest, AnyVolumeChangeWithinTheDelayCancelsThePendingMute) {
    auto a = make();
    a->toggle();
    step(*a, 2);
    a->set_music_volume(a->get_music_volume(), false);  // even an unchanged value
    // 32 frames in all, over half a second, is far past the delay, so a mute still pending would
    // have happened by now.
    step(*a, 30);
    EXPECT_TRUE(a->is_sfx_enabled());
}

// Music goes off at once, without the delay, because the click belongs to the other channel. An
// unchanged voice index shows that no click was played.
TEST_F(AudioServiceTest, TogglingMusicClicksOnlyWithEffectsOn) {
    auto a = make();
    a->toggle_channel("music");
    EXPECT_FALSE(a->is_music_enabled());
    EXPECT_EQ(a->voice_index(), 1);
    a->set_sfx_volume(0.0f);
    a->toggle_channel("music");
    EXPECT_TRUE(a->is_music_enabled());
    EXPECT_EQ(a->voice_index(), 1);  // no click with effects off
}

TEST_F(AudioServiceTest, MusicOffLeavesEffectsPlaying) {
    auto a = make();
    a->set_music_volume(0.0f);
    EXPECT_FALSE(a->is_music_enabled());
    EXPECT_TRUE(a->is_sfx_enabled());
    a->play("key");
    EXPECT_TRUE(last_voice(*a).is_playing());
}

TEST_F(AudioServiceTest, WarmUpBuildsOneEffectPerFrameAndPlayBuildsOnDemand) {
    auto a = make();
    EXPECT_EQ(a->warmup_queue().size(), IDS.size());
    // An effect that is played before its turn is built on the spot and leaves the queue, so the
    // warm-up does not build it a second time.
    a->play("win");
    EXPECT_TRUE(a->has_effect("win"));
    EXPECT_EQ(a->warmup_queue().size(), IDS.size() - 1);
    step(*a, 1);
    EXPECT_TRUE(a->has_effect("ui_tap"));
    EXPECT_FALSE(a->has_effect("ui_back"));
    // Seven effects were queued after "win" was built and one frame took the first. Eight more
    // frames are enough for the rest, and the spare ones must do no harm on an empty queue.
    step(*a, (int)IDS.size());
    for (const std::string& id : IDS) {
        EXPECT_TRUE(a->has_effect(id)) << id;
        EXPECT_EQ(builds[id], 1) << id;  // built once, whichever way came first
    }
    EXPECT_TRUE(a->warmup_queue().empty());
}

TEST_F(AudioServiceTest, UnknownEffectsPlayNothingAndAreAskedForAgain) {
    auto a = make();
    // A failed build is not remembered, so the source is asked both times. It also takes no voice,
    // which leaves the index at 0.
    a->play("reward");
    a->play("reward");
    EXPECT_EQ(builds["reward"], 2);
    EXPECT_FALSE(a->has_effect("reward"));
    EXPECT_EQ(a->voice_index(), 0);

    a->set_sfx_volume(0.0f);
    a->play("star");
    EXPECT_EQ(builds["star"], 0);  // effects off: nothing built
}

TEST_F(AudioServiceTest, VoicesAreUsedInTurnAndTheNinthCutsTheOldest) {
    auto a = make();
    // No time is stepped between the calls, so all eight sounds still play when the ninth comes
    // and the index has wrapped from 7 to 0.
    for (int i = 0; i < 8; ++i) a->play("move");
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(a->voice(i).is_playing()) << i;
    EXPECT_EQ(a->voice_index(), 0);
    a->play("win");
    EXPECT_EQ(a->voice_index(), 1);
    EXPECT_EQ(a->voice(0).stream()->length_frames(), 3200);
    EXPECT_NEAR(a->voice(0).position_seconds(), 0.0, 1e-9);  // restarted with the new sound
}

TEST_F(AudioServiceTest, PitchIsLimitedAndVariedAroundOne) {
    auto a = make();
    struct Case { float pitch, expected; };
    // Pitch is held within 0.4 to 2.5. NAN needs its own row because it compares false with both
    // limits; it must become 1.
    for (Case c : {Case{3.0f, 2.5f}, Case{0.1f, 0.4f}, Case{1.3f, 1.3f}, Case{NAN, 1.0f}}) {
        a->play("toggle", c.pitch);
        EXPECT_FLOAT_EQ(last_voice(*a).pitch(), c.expected) << c.pitch;
    }
    // Both start outside the possible range, so the first pitch drawn replaces them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 200; ++i) {
        a->play_varied("paint_fill", 0.04f);  // unknown to the stand-in: nothing plays
        a->play_varied("move");
        lo = std::min(lo, last_voice(*a).pitch());
        hi = std::max(hi, last_voice(*a).pitch());
    }
    EXPECT_GE(lo, 0.94f);
    EXPECT_LE(hi, 1.06f);
    EXPECT_LT(lo, 0.97f);  // the spread is used, not just a fixed pitch
    EXPECT_GT(hi, 1.03f);
}

TEST_F(AudioServiceTest, ButtonMessagesChooseTheirPressSound) {
    struct Case { const char* message; const char* sound; };
    // Names are matched whole, not by their ending: ButtonSettingsClose goes back, but
    // ButtonLanguagesClose only taps. The silent colour and brush messages start with a small b,
    // so ButtonSetColor3 is an ordinary tap.
    const Case cases[] = {
        {"", ""},
        {"ButtonEmpty", ""}, {"ButtonSound", ""}, {"ButtonMusic", ""}, {"ButtonSettingsEmpty", ""}, {"ButtonRubber", ""},
        {"buttonSetColor3", ""}, {"buttonSetBrush", ""},
        {"ButtonExit", "ui_back"}, {"ButtonClose", "ui_back"}, {"ButtonQuit", "ui_back"},
        {"ButtonSettingsClose", "ui_back"},
        {"SetLanguage:5", "ui_tap"}, {"ButtonLanguagesClose", "ui_tap"}, {"ButtonLanguagesEmpty", "ui_tap"},
        {"ButtonLevel7", "ui_tap"}, {"buttonexit", "ui_tap"}, {"ButtonSetColor3", "ui_tap"},  // case-sensitive
    };
    for (const Case& c : cases) EXPECT_EQ(Audio::button_sound(c.message), c.sound) << c.message;

    auto a = make();
    a->play_button("buttonSetColor1");
    EXPECT_EQ(a->voice_index(), 0);
    a->play_button("ButtonSettingsClose");
    EXPECT_TRUE(a->has_effect("ui_back"));
    EXPECT_EQ(a->voice_index(), 1);
}

TEST_F(AudioServiceTest, EveryEffectFirstMakesSureTheKeepAliveRuns) {
    auto a = make();
    ASSERT_NE(a->keepalive(), nullptr);
    // The accessor gives read-only access, but the test has to stop and pause the player itself to
    // see the next effect start it again.
    auto& keepalive = const_cast<rt::AudioPlayer&>(*a->keepalive());
    keepalive.stop();
    a->play("ui_tap");
    EXPECT_TRUE(keepalive.is_playing());
    keepalive.set_paused(true);
    a->play_button("ButtonStart");
    EXPECT_TRUE(keepalive.is_playing());
    EXPECT_FALSE(keepalive.is_paused());
    // Master is neither of the two buses that the channel volumes mute, so switching music or
    // effects off leaves this player audible to the mixer.
    EXPECT_EQ(keepalive.bus(), "Master");
}

TEST_F(AudioServiceTest, KeepAliveSoundIsFivePeriodsOfAFaintSine) {
    auto s = Audio::make_keepalive_sound();
    // 3200 samples at 32000 per second are 0.1 s, so five periods make 640 samples each, or 50 Hz.
    // Whole periods let the loop join without a jump.
    ASSERT_EQ(s->samples().size(), 3200u);
    EXPECT_EQ(s->sample_rate(), 32000);
    EXPECT_TRUE(s->loop);
    int lo = 0, hi = 0;
    for (int16_t v : s->samples()) lo = std::min(lo, (int)v), hi = std::max(hi, (int)v);
    EXPECT_EQ(hi, 7);
    EXPECT_EQ(lo, -7);
    EXPECT_EQ(s->samples()[0], 0);
    EXPECT_EQ(s->samples()[160], 7);  // a quarter period: 0.00025 × 32000 = 8, softened and truncated
    struct Case { double v; int16_t pcm; };
    // The numbers fit 32000 × v / (1 + 0.35 × |v|), truncated and then limited to 32000: 1.0 gives
    // 32000 / 1.35 = 23703 and 0.5 gives 16000 / 1.175 = 13617. For 5.0 the result is about 58181,
    // so the limit applies.
    for (Case c : {Case{1.0, 23703}, Case{-1.0, -23703}, Case{5.0, 32000}, Case{0.5, 13617}})
        EXPECT_EQ(Audio::to_pcm16(c.v), c.pcm) << c.v;
}

}  // namespace
}  // namespace tw
