// audio_music_test.cpp: the music side of the audio service: start with the channel, hold and resume,
// shuffled passes, track ends, crossfade volumes, the keep-alive player and the browser unlock. Tracks
// are short in-memory PCM sounds from a stand-in library; the mixer runs against its null sink and time
// is stepped by hand (process, pump, end events), one 1/60 s frame at a time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "services/audio/audio.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"
#include "services/service_env.h"

namespace tw {
namespace {

class AudioMusicTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Mixer::get().open(true); }

    AudioSources sources() {
        AudioSources s;
        s.scan_music = [this](bool) { scans++; };
        s.music_keys = [this] { return tracks; };
        s.music_library_summary = [this] {
            return nlohmann::ordered_json{{"count", tracks.size()}, {"titles", tracks}};
        };
        s.load_music = [this](const std::string& key) -> std::shared_ptr<rt::AudioStream> {
            loads.push_back(key);
            if (!arrived || key.rfind("missing", 0) == 0) return nullptr;
            if (!present.empty() && !present.count(key)) return nullptr;
            double seconds = track_seconds;
            if (!next_lengths.empty()) {
                seconds = next_lengths.front();
                next_lengths.erase(next_lengths.begin());
            }
            auto sound = std::make_shared<rt::PcmSound>(std::vector<int16_t>((size_t)(32000 * seconds), 1000), 32000);
            if (loop_region_given) {  // as a file that brings a loop region of its own would
                sound->loop = true;
                sound->loop_begin = 100;
                sound->loop_end = 200;
            }
            return sound;
        };
        s.expand_music_key = [](const std::string& key) { return std::vector<std::string>{key, "uid:" + key}; };
        return s;
    }
    std::unique_ptr<Audio> make(bool web = false) {
        AudioOptions o;
        o.output = output;
        o.web = web;
        o.attach = false;
        o.seed = seed;
        o.resume_web_context = [this] {
            contexts++;
            return web_state;
        };
        o.want_web_music = [this] { wants++; };
        o.music_after_frames = after_frames;
        o.frames_run = [this] { return frames_run; };
        return std::make_unique<Audio>(prefs.get(), log.get(), sources(), o);
    }
    // One frame: the service's own step, the mixer's share of samples, then end-of-track events.
    void step(Audio& a, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            a.process(1.0f / 60.0f);
            rt::Mixer::get().pump(533);
            rt::Mixer::get().dispatch_events();
        }
    }
    // Sends a track end report from a music player, as the mixer would.
    void report_end(Audio& a, int player) {
        auto& p = const_cast<rt::AudioPlayer&>(a.music_player(player));
        if (p.on_finished) p.on_finished();
    }
    bool logged(const std::string& text) { return log->get_log_text().find(text) != std::string::npos; }
    static rt::InputEvent event(rt::InputType type, bool pressed = true) {
        rt::InputEvent e;
        e.type = type;
        e.key_pressed = pressed;
        return e;
    }

    twtest::ServiceEnv env;
    std::unique_ptr<GameLog> log = std::make_unique<GameLog>(env.log_options());
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(log.get());
    std::vector<std::string> tracks = {"music/a.ogg", "music/b.ogg", "music/c.ogg"};
    std::vector<std::string> loads;
    double track_seconds = 2.0;
    std::vector<double> next_lengths;  // lengths of the next tracks loaded, then track_seconds
    bool loop_region_given = false;
    bool output = true;
    uint64_t seed = 11;
    std::string web_state = "running";
    int scans = 0, contexts = 0;
    bool arrived = true;  // false: no track file has reached the resource tree yet
    std::set<std::string> present;  // when not empty: the only tracks that have reached it
    int wants = 0;  // tracks the browser page was asked for
    int after_frames = 0;    // frames the music waits for (the game: 2)
    uint64_t frames_run = 0;  // frames the App has run so far
};

TEST_F(AudioMusicTest, MusicStartsWithTheChannelAndLogsTheCatalog) {
    auto a = make();
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(logged("[Audio] music catalog"));
    EXPECT_TRUE(logged("- count: `3`"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(a->is_music_active());
    EXPECT_EQ(a->last_path(), loads[0]);
    EXPECT_EQ(a->playlist().size(), 3u);
    EXPECT_EQ(a->music_player(a->active_music_player()).volume_db(), 0.0f);
    EXPECT_TRUE(logged("[Audio] music cue"));

    auto s = a->music_summary();
    EXPECT_EQ(s["count"], 3);
    EXPECT_EQ(s["playing"], true);
    EXPECT_EQ(s["track"], loads[0]);
    EXPECT_EQ(s["enabled"], true);
    EXPECT_EQ(s["volume"], 1.0);
}

TEST_F(AudioMusicTest, MusicAtZeroStartsNothingUntilSwitchedOn) {
    prefs->set_float("MusicVolume", 0.0);
    auto a = make();
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(a->is_music_active());
    a->set_music_enabled(true);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_TRUE(a->is_music_active());
}

TEST_F(AudioMusicTest, MusicHeldForTheFirstFramesStartsAtTheFirstStepAfterThem) {
    // What happens before the first two frames have run, and whether the music plays once they have.
    struct Case {
        const char* what;
        std::function<void(Audio&)> before;
        bool plays;
    } cases[] = {
        {"nothing", [](Audio&) {}, true},
        {"switched off", [](Audio& a) { a.set_music_enabled(false); }, false},
        {"switched off and on again", [](Audio& a) { a.set_music_enabled(false); a.set_music_enabled(true); }, true},
        {"held by a screen", [](Audio& a) { a.stop_music(); }, false},
        {"held and asked for again", [](Audio& a) { a.stop_music(); a.play_music(); }, true},
    };
    after_frames = 2;
    for (const Case& c : cases) {
        loads.clear();
        frames_run = 0;
        auto a = make();
        EXPECT_EQ(scans, 1) << c.what;  // the catalog is read and logged at once; only the track waits
        c.before(*a);
        for (uint64_t frame : {0, 1}) {
            frames_run = frame;
            step(*a);
            EXPECT_TRUE(loads.empty()) << c.what << ", frame " << frame;
            EXPECT_FALSE(a->is_music_active()) << c.what << ", frame " << frame;
            EXPECT_TRUE(a->is_music_waiting_for_frames()) << c.what << ", frame " << frame;
        }
        frames_run = 2;
        step(*a);
        EXPECT_FALSE(a->is_music_waiting_for_frames()) << c.what;
        EXPECT_EQ(loads.size(), c.plays ? 1u : 0u) << c.what;
        EXPECT_EQ(a->is_music_active(), c.plays) << c.what;
        scans = 0;
    }
}

TEST_F(AudioMusicTest, SwitchingOffHoldsTheTrackAndOnResumesItWhereItStopped) {
    auto a = make();
    step(*a, 30);
    const int active = a->active_music_player();
    const double at = a->music_player(active).position_seconds();
    EXPECT_GT(at, 0.4);
    a->set_music_enabled(false);
    EXPECT_TRUE(a->is_music_held());
    EXPECT_TRUE(a->music_player(active).is_paused());
    step(*a, 60);
    EXPECT_NEAR(a->music_player(active).position_seconds(), at, 1e-6);
    // The keep-alive player runs on while the music is held.
    ASSERT_TRUE(a->keepalive());
    EXPECT_TRUE(a->keepalive()->is_playing());
    EXPECT_FALSE(a->keepalive()->is_paused());
    EXPECT_EQ(a->keepalive()->bus(), "Master");

    a->set_music_enabled(true);
    EXPECT_EQ(loads.size(), 1u);  // same track, no new cue
    EXPECT_TRUE(a->music_player(active).is_playing());
    step(*a, 6);
    EXPECT_NEAR(a->music_player(active).position_seconds(), at + 0.1, 0.01);
}

TEST_F(AudioMusicTest, ConsecutiveTracksNeverRepeatAcrossShuffledPasses) {
    for (uint64_t s : {1u, 2u, 3u, 4u, 5u}) {
        seed = s;
        tracks = {"music/a.ogg", "music/b.ogg"};
        track_seconds = 0.1;
        loads.clear();
        auto a = make();
        step(*a, 300);  // about fifty tracks
        ASSERT_GT(loads.size(), 30u);
        for (size_t i = 1; i < loads.size(); ++i) ASSERT_NE(loads[i], loads[i - 1]) << "seed " << s << " at " << i;
    }
}

TEST_F(AudioMusicTest, EachPassPlaysEveryTrackOnce) {
    tracks = {"t1", "t2", "t3", "t4", "t5"};
    track_seconds = 0.1;
    auto a = make();
    step(*a, 120);
    ASSERT_GE(loads.size(), 15u);
    for (size_t pass = 0; pass + 5 <= 15; pass += 5) {
        std::vector<std::string> got(loads.begin() + (long)pass, loads.begin() + (long)pass + 5);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, tracks) << "pass at " << pass;
    }
}

TEST_F(AudioMusicTest, ASingleTrackLoopsAndNeverEnds) {
    tracks = {"music/only.ogg"};
    track_seconds = 0.1;
    auto a = make();
    step(*a, 120);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_TRUE(a->is_music_active());
    EXPECT_TRUE(a->music_player(a->active_music_player()).stream()->loop);
}

TEST_F(AudioMusicTest, ASingleTrackLoopsOverAllItsFramesWhateverRegionItCameWith) {
    tracks = {"music/only.wav"};
    track_seconds = 0.1;  // 3200 frames
    loop_region_given = true;
    auto a = make();
    const rt::AudioPlayer& p = a->music_player(a->active_music_player());
    ASSERT_TRUE(p.stream());
    EXPECT_TRUE(p.stream()->loop);
    step(*a, 15);  // 15 x 533 frames mixed: past the end twice, from frame 0 each time
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(p.position_seconds(), (15 * 533 % 3200) / 32000.0, 1.0 / 32000.0);
}

TEST_F(AudioMusicTest, AnEndDuringAFadeStopsTheTrackStillFadingOut) {
    auto a = make();  // a long first track
    step(*a, 3);
    const int first = a->active_music_player();
    next_lengths = {0.2};  // the next one is over before the 0.55 s fade is
    report_end(*a, first);
    const int second = a->active_music_player();
    ASSERT_NE(first, second);
    ASSERT_TRUE(a->is_fading());
    step(*a, 15);  // the short track ends at 0.2 s and the one after it is cued
    EXPECT_EQ(loads.size(), 3u);
    EXPECT_FALSE(a->is_fading());
    EXPECT_TRUE(a->music_player(second).is_playing());
    EXPECT_FALSE(a->music_player(first).is_playing());  // not left sounding at its partial volume
    EXPECT_EQ(a->music_player(first).volume_db(), 0.0f);
}

TEST_F(AudioMusicTest, ATrackThatCannotBeLoadedIsSkippedAndLoggedOnce) {
    tracks = {"music/a.ogg", "missing/b.ogg", "music/c.ogg", "missing/d.ogg"};
    track_seconds = 0.1;
    for (uint64_t s : {1u, 2u, 3u, 4u, 5u, 6u}) {  // the broken tracks come first in some shuffles
        seed = s;
        loads.clear();
        log = std::make_unique<GameLog>(env.log_options());
        auto a = make();
        EXPECT_TRUE(a->is_music_active()) << "seed " << s;
        step(*a, 120);  // about twenty tracks
        EXPECT_TRUE(a->is_music_active()) << "seed " << s;
        int good = 0;
        std::map<std::string, int> broken;
        for (const auto& k : loads) {
            if (k.rfind("missing", 0) == 0) broken[k]++;
            else good++;
        }
        EXPECT_GT(good, 12) << "seed " << s;
        EXPECT_LE(broken["missing/b.ogg"], 1) << "seed " << s;
        EXPECT_LE(broken["missing/d.ogg"], 1) << "seed " << s;
        int warnings = 0;
        for (const auto& b : log->ring()) warnings += b.find("WRN [Audio] music missing") != std::string::npos;
        EXPECT_EQ(warnings, broken["missing/b.ogg"] + broken["missing/d.ogg"]) << "seed " << s;
        EXPECT_EQ(a->last_path().rfind("music/", 0), 0u) << "seed " << s;
    }
}

TEST_F(AudioMusicTest, EndReportsFromTheInactivePlayerOrWhileHeldChangeNothing) {
    auto a = make();
    const int active = a->active_music_player();
    report_end(*a, 1 - active);
    EXPECT_EQ(loads.size(), 1u);
    a->stop_music();
    report_end(*a, active);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(a->is_fading());
}

TEST_F(AudioMusicTest, ACueOverAPlayingTrackCrossfadesInDecibels) {
    auto a = make();
    step(*a, 3);
    const int first = a->active_music_player();
    report_end(*a, first);  // the active player still plays: the next track fades in over it
    const int second = a->active_music_player();
    ASSERT_NE(first, second);
    ASSERT_TRUE(a->is_fading());
    EXPECT_EQ(a->music_player(second).volume_db(), -40.0f);
    EXPECT_EQ(a->music_player(first).volume_db(), 0.0f);

    // 0.55 s: halfway is 0.275 s (16.5 frames); check after 15 frames = 0.25 s.
    step(*a, 15);
    const float t = 0.25f / 0.55f;
    EXPECT_NEAR(a->music_player(second).volume_db(), -40.0f + 40.0f * t, 0.05f);
    EXPECT_NEAR(a->music_player(first).volume_db(), -48.0f * t, 0.05f);
    EXPECT_TRUE(a->music_player(first).is_playing());

    step(*a, 19);  // past 0.55 s
    EXPECT_FALSE(a->is_fading());
    EXPECT_EQ(a->music_player(second).volume_db(), 0.0f);
    EXPECT_FALSE(a->music_player(first).is_playing());
    EXPECT_EQ(a->music_player(first).volume_db(), 0.0f);  // reset for its next track
}

TEST_F(AudioMusicTest, ANewCueDuringAFadeSilencesThePlayerFadingOut) {
    auto a = make();
    const int first = a->active_music_player();
    report_end(*a, first);
    step(*a, 5);
    const int second = a->active_music_player();
    report_end(*a, second);  // fades back onto the first player, which was fading out
    EXPECT_EQ(a->active_music_player(), first);
    EXPECT_TRUE(a->is_fading());
    EXPECT_EQ(a->music_player(first).volume_db(), -40.0f);
    step(*a, 40);
    EXPECT_TRUE(a->music_player(first).is_playing());
    EXPECT_FALSE(a->music_player(second).is_playing());
}

TEST_F(AudioMusicTest, NaturalTrackEndStartsTheNextAtFullVolumeOnTheSamePlayer) {
    track_seconds = 0.2;
    auto a = make();
    const int player = a->active_music_player();
    step(*a, 15);
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(a->active_music_player(), player);
    EXPECT_FALSE(a->is_fading());
    EXPECT_EQ(a->music_player(player).volume_db(), 0.0f);
    EXPECT_EQ(a->playlist_index(), 1);
}

TEST_F(AudioMusicTest, NoTracksOrAMissingTrackLeaveTheMusicSilentWithAWarning) {
    tracks = {};
    auto a = make();
    EXPECT_TRUE(logged("[Audio] no music tracks"));
    EXPECT_FALSE(a->is_music_active());

    tracks = {"missing/x.ogg"};
    a->set_music_enabled(false);
    a->set_music_enabled(true);
    EXPECT_TRUE(logged("[Audio] music missing"));
    EXPECT_TRUE(logged("- tried: `[\"missing/x.ogg\",\"uid:missing/x.ogg\"]`"));
    EXPECT_FALSE(a->is_music_active());
    step(*a, 30);
    EXPECT_EQ(loads.size(), 1u);  // no retry until the music is switched on again
}

TEST_F(AudioMusicTest, FileNamesThatAreNoValidUtf8AreLoggedNotThrown) {
    // Names come from the music folder's listing, which can hold any bytes: here a Latin-1 "é" in the
    // catalog's titles and in the keys of a track that fails to load.
    tracks = {"missing/caf\xe9.ogg"};
    std::unique_ptr<Audio> a;
    ASSERT_NO_THROW(a = make());
    EXPECT_TRUE(logged("[Audio] music catalog"));
    EXPECT_TRUE(logged("[Audio] music missing"));
    EXPECT_FALSE(a->is_music_active());
}

TEST_F(AudioMusicTest, HeadlessRunsPlayNoMusic) {
    output = false;
    auto a = make();
    a->set_music_enabled(false);
    a->set_music_enabled(true);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(a->is_music_active());
}

TEST_F(AudioMusicTest, BrowserMusicWaitsForTheFirstPress) {
    auto a = make(true);
    EXPECT_TRUE(a->is_web_locked());
    EXPECT_TRUE(loads.empty());
    for (auto e : {event(rt::InputType::PointerUp), event(rt::InputType::PointerMotion),
                   event(rt::InputType::Key, false), event(rt::InputType::Wheel)})
        a->handle_input(e);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(contexts, 0);

    a->handle_input(event(rt::InputType::PointerDown));
    EXPECT_FALSE(a->is_web_locked());
    EXPECT_FALSE(a->is_watching_input());
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_TRUE(a->is_music_active());
    EXPECT_TRUE(logged("[Audio] web audio unlock"));
    a->handle_input(event(rt::InputType::PointerDown));
    EXPECT_EQ(loads.size(), 1u);  // input is no longer watched
}

TEST_F(AudioMusicTest, BrowserUnlockWithMusicOffStartsNoMusic) {
    prefs->set_float("MusicVolume", 0.0);
    auto a = make(true);
    a->handle_input(event(rt::InputType::Key));
    EXPECT_FALSE(a->is_web_locked());
    EXPECT_FALSE(a->is_watching_input());
    EXPECT_TRUE(logged("[Audio] web audio unlocked"));
    EXPECT_TRUE(logged("- music: `off`"));
    EXPECT_TRUE(loads.empty());
    a->set_music_enabled(true);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(AudioMusicTest, ASuspendedContextKeepsWatchingAndRestartsOnTheNextPress) {
    web_state = "suspended";
    auto a = make(true);
    a->handle_input(event(rt::InputType::PointerDown));
    EXPECT_TRUE(a->is_watching_input());
    EXPECT_EQ(loads.size(), 1u);
    a->handle_input(event(rt::InputType::PointerDown));
    EXPECT_EQ(loads.size(), 2u);  // still not running: the music starts afresh
    web_state = "running";
    a->handle_input(event(rt::InputType::PointerDown));
    EXPECT_FALSE(a->is_watching_input());
    for (const char* state : {"missing", "nojs"}) {
        web_state = state;
        auto b = make(true);
        b->handle_input(event(rt::InputType::PointerDown));
        EXPECT_FALSE(b->is_watching_input()) << state;
    }
}

TEST_F(AudioMusicTest, MusicThatArrivesAfterTheFirstPressStartsThen) {
    arrived = false;
    auto a = make(true);
    a->handle_input(event(rt::InputType::PointerDown));
    ASSERT_FALSE(a->is_web_locked());
    EXPECT_FALSE(a->is_music_active());
    arrived = true;
    a->on_music_arrived();
    EXPECT_TRUE(a->is_music_active());
    // Later arrivals leave the playing track alone.
    size_t before = loads.size();
    a->on_music_arrived();
    EXPECT_EQ(loads.size(), before);
}

TEST_F(AudioMusicTest, TheBrowserPageIsAskedForOneTrackAtATimeAsCuesNeedThem) {
    // Two tracks, neither there at the start: the first press asks for one; when it plays, for the next;
    // a track that arrived while another played is the one that follows it, whatever the shuffle.
    tracks = {"music/a.ogg", "music/b.ogg"};
    for (uint64_t s : {1u, 2u, 3u, 4u, 5u, 6u}) {
        seed = s;
        wants = 0;
        present = {"none yet"};
        auto a = make(true);
        EXPECT_EQ(wants, 0) << "nothing is fetched before the first press, seed " << s;
        a->handle_input(event(rt::InputType::PointerDown));
        EXPECT_FALSE(a->is_music_active());
        EXPECT_EQ(wants, 1) << "seed " << s;
        present = {"music/a.ogg"};
        a->on_music_arrived();
        ASSERT_TRUE(a->is_music_active());
        EXPECT_EQ(a->last_path(), "music/a.ogg");
        EXPECT_EQ(wants, 2) << "seed " << s;
        present.insert("music/b.ogg");
        a->on_music_arrived();
        EXPECT_EQ(a->last_path(), "music/a.ogg");  // the playing track goes on
        EXPECT_EQ(wants, 2) << "seed " << s;
        report_end(*a, a->active_music_player());
        EXPECT_EQ(a->last_path(), "music/b.ogg") << "seed " << s;
        EXPECT_EQ(wants, 3) << "seed " << s;
    }
    // With music off the press asks for nothing.
    prefs->set_float("MusicVolume", 0.0);
    wants = 0;
    auto off = make(true);
    off->handle_input(event(rt::InputType::PointerDown));
    EXPECT_EQ(wants, 0);
}

TEST_F(AudioMusicTest, ArrivingMusicWaitsForTheUnlockAndRespectsAHoldAndSilence) {
    auto locked = make(true);
    locked->on_music_arrived();
    EXPECT_FALSE(locked->is_music_active());  // no sound before the first press
    EXPECT_TRUE(locked->is_web_locked());

    auto held = make();
    held->stop_music();
    held->on_music_arrived();
    EXPECT_FALSE(held->music_player(held->active_music_player()).is_playing());

    prefs->set_float("MusicVolume", 0.0);
    auto off = make();
    loads.clear();
    off->on_music_arrived();
    EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace tw
