// audio.h: the audio service, through which every sound of the game goes. Two channels (music and
// effects) with linear volumes kept in the preferences, eight effect voices used in turn, a bank of
// synthesised effects built one per frame after start-up, the press sound of buttons, and the music
// side: a shuffled playlist on two players with a crossfade, hold and resume, a near-silent keep-alive
// player on "Master" and, in the browser, the unlock on the first press.
//
// The service stands below the sound modules (effect synthesiser, music library) in the layers, so it
// reaches them through AudioSources, filled by whoever creates it (tw::make_game_audio in core/sound
// for the game; stand-ins in tests). Per-frame work (warm-up, the delayed mute, the crossfade) runs in
// process(dt), which an AudioDriver node under the tree's root calls every frame; input for the browser
// unlock reaches it through the same node, which sees every event first and never consumes one.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/audio/mixer.h"
#include "runtime/scene/input.h"
#include "runtime/scene/node.h"
#include "runtime/platform/system.h"
#include "services/signal.h"

namespace rt {
class SceneTree;
}

namespace tw {

class GameLog;
class Prefs;

// What the service needs from the sound modules. Any member may be empty: the service then has no
// effects or no music, and says so in the log like it would for an empty library.
struct AudioSources {
    std::vector<std::string> effect_ids;  // warmed up in this order
    std::function<std::shared_ptr<rt::AudioStream>(const std::string& id)> build_effect;
    std::function<void(bool force)> scan_music;                              // fills the library
    std::function<std::vector<std::string>()> music_keys;                    // load keys of the tracks
    std::function<nlohmann::ordered_json()> music_library_summary;           // {"count", "titles"}
    std::function<std::shared_ptr<rt::AudioStream>(const std::string& key)> load_music;
    std::function<std::vector<std::string>(const std::string& key)> expand_music_key;
};

struct AudioOptions {
    bool web = rt::sys::is_web();                // browser build: unlock on the first press, mp3 first
    bool output = !rt::sys::is_headless();       // false (headless): no music is played
    bool rescan_music = false;                   // force a fresh library scan at start (development)
    std::optional<uint64_t> seed;                // random seed of pitch variation and shuffles
    // Resumes the page's Web Audio context and returns its state text ("running", "suspended", ...).
    // Empty: "native" outside the browser, the page script inside it.
    std::function<std::string()> resume_web_context;
    // Asks the page for one more music track: the browser build fetches the tracks one at a time, as
    // cues need them. Empty: the page's own function in the browser build, nothing elsewhere.
    std::function<void()> want_web_music;
    // The first track is read and started at the first process() after the App has run this many
    // frames, not while the service is made (0), so reading and checking a track (milliseconds) holds
    // no early frame back. The game waits for 2: the start screen's fade at 0, then its first drawing.
    int music_after_frames = 0;
    // Frames run so far; empty: the current App's count (none: no wait).
    std::function<uint64_t()> frames_run;
    // Tree to hang the AudioDriver node on; null: the current App's tree if there is one. Tests that
    // call process() themselves set attach = false.
    rt::SceneTree* tree = nullptr;
    bool attach = true;
};

class Audio {
public:
    static constexpr int MIX_RATE = 32000;
    static constexpr int SFX_VOICES = 8;
    static constexpr const char* MUSIC_BUS = "Music";
    static constexpr const char* SFX_BUS = "SFX";
    static constexpr float MUSIC_FADE_SEC = 0.55f;
    static constexpr int MUSIC_PLAYERS = 2;
    static constexpr float MUTE_EPS = 0.001f;
    static constexpr const char* CHANNEL_MUSIC = "music";
    static constexpr const char* CHANNEL_SFX = "sfx";
    static constexpr const char* PREF_SOUND = "SoundOn";
    static constexpr const char* PREF_VOLUME = "SoundVolume";
    static constexpr const char* PREF_VOLUME_LAST = "SoundVolumeLast";
    static constexpr const char* PREF_MUSIC = "MusicVolume";
    static constexpr const char* PREF_MUSIC_LAST = "MusicVolumeLast";
    static constexpr const char* PREF_SFX = "SfxVolume";
    static constexpr const char* PREF_SFX_LAST = "SfxVolumeLast";
    static constexpr float SFX_MUTE_DELAY = 0.08f;

    // Starts the service: buses, voices, music players, catalog, volumes, music, keep-alive.
    Audio(Prefs* prefs, GameLog* log, AudioSources sources, AudioOptions options = {});
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // --- channels and volumes --------------------------------------------------------------------
    bool is_enabled() const { return is_music_enabled() || is_sfx_enabled(); }
    bool is_music_enabled() const { return _music_volume > MUTE_EPS; }
    bool is_sfx_enabled() const { return _sfx_volume > MUTE_EPS; }
    float get_music_volume() const { return _music_volume; }
    float get_sfx_volume() const { return _sfx_volume; }
    float get_channel_volume(const std::string& channel) const;
    float get_volume() const { return _sfx_volume; }
    void set_channel_volume(const std::string& channel, float linear, bool persist = true);
    void set_music_volume(float linear, bool persist = true) { set_channel_volume(CHANNEL_MUSIC, linear, persist); }
    void set_sfx_volume(float linear, bool persist = true) { set_channel_volume(CHANNEL_SFX, linear, persist); }
    void set_volume(float linear, bool persist = true) { set_sfx_volume(linear, persist); }
    void set_music_enabled(bool on);
    void set_sfx_enabled(bool on);
    void set_enabled(bool on);
    // Flips a channel and clicks "toggle"; switching effects off lands 0.08 s later, after the click.
    void toggle_channel(const std::string& channel);
    void toggle() { toggle_channel(CHANNEL_SFX); }
    // Sent after a volume change that moved a channel by more than 0.0005.
    Signal changed;

    // --- effects ---------------------------------------------------------------------------------
    void play(const std::string& sound, float pitch = 1.0f);
    void play_varied(const std::string& sound, float spread = 0.06f);
    void play_button(const std::string& message);
    // The effect a button message sounds ("ui_tap", "ui_back") or empty for a silent one.
    static std::string button_sound(const std::string& message);

    // --- music -----------------------------------------------------------------------------------
    void play_music();
    void stop_music();
    // A music track reached the resource tree after start (the browser fetches them late): cues the
    // music again when it should play and nothing does.
    void on_music_arrived();
    nlohmann::ordered_json music_summary() const;

    // --- frame and input -------------------------------------------------------------------------
    // Per-frame work: one effect of the warm-up, the delayed mute, the crossfade.
    void process(float dt);
    // Input seen by the driver node (only the browser unlock listens).
    void handle_input(const rt::InputEvent& event);
    bool is_watching_input() const { return _web_watching; }

    // --- read-outs for tests and tools -----------------------------------------------------------
    bool has_effect(const std::string& id) const { return _bank.count(id) != 0; }
    const std::deque<std::string>& warmup_queue() const { return _warmup_queue; }
    int voice_index() const { return _voice_idx; }
    const rt::AudioPlayer& voice(int i) const { return *_voices[(size_t)i]; }
    const rt::AudioPlayer& music_player(int i) const { return *_music_players[(size_t)i]; }
    int active_music_player() const { return _music_active; }
    bool is_music_active() const;
    bool is_music_held() const { return _music_held; }
    bool is_music_waiting_for_frames() const { return _music_waits_for_frames; }
    bool is_web_locked() const { return _web_locked; }
    bool is_fading() const { return _fade.has_value(); }
    const std::vector<std::string>& playlist() const { return _playlist; }
    int playlist_index() const { return _playlist_idx; }
    const std::string& last_path() const { return _last_path; }
    const rt::AudioPlayer* keepalive() const { return _keepalive.get(); }
    float last_music_volume() const { return _last_music; }
    float last_sfx_volume() const { return _last_sfx; }
    uint64_t sfx_mute_generation() const { return _sfx_mute_gen; }
    // The keep-alive sound: 0.1 s of a 50 Hz sine at amplitude 0.00025, looped.
    static std::shared_ptr<rt::PcmSound> make_keepalive_sound();
    // The service's own PCM conversion (soft knee, 32000 scale, truncation).
    static int16_t to_pcm16(double v);
    // Bus gain in decibels for a linear volume.
    static float volume_to_db(float linear);

private:
    void setup_buses();
    void load_volumes();
    void write_volume_prefs();
    void apply_volumes();
    void ensure_keepalive();
    void warm_up_one();
    void advance_timers(float dt);
    // Starts the music held back for the first frames once they have been presented.
    void start_music_after_frames();
    void shuffle();
    void cue(int index, bool fade);
    void crossfade(std::shared_ptr<rt::AudioStream> sound, bool fade);
    // Ends a running crossfade; its outgoing player stops unless it is `keep`.
    void stop_fade(int keep);
    void on_music_finished(int player);
    void web_unlock();
    std::string resume_context();
    // After a cue in the browser build: the page fetches the next track it has not fetched yet.
    void want_web_music();

    Prefs* _prefs;
    GameLog* _log;
    AudioSources _sources;
    AudioOptions _options;

    std::map<std::string, std::shared_ptr<rt::AudioStream>> _bank;
    std::deque<std::string> _warmup_queue;
    std::vector<std::unique_ptr<rt::AudioPlayer>> _voices;
    int _voice_idx = 0;
    rt::sys::Rng _rng;
    float _music_volume = 1.0f, _sfx_volume = 1.0f;
    float _last_music = 1.0f, _last_sfx = 1.0f;
    uint64_t _sfx_mute_gen = 0;
    bool _music_want_on = false;
    // The one pending delayed mute (a newer toggle always outdates an older one).
    struct PendingMute { float remaining; uint64_t gen; };
    std::optional<PendingMute> _pending_mute;

    std::vector<std::unique_ptr<rt::AudioPlayer>> _music_players;
    int _music_active = 0;
    struct Fade { int incoming, outgoing; float elapsed, out_from_db; };
    std::optional<Fade> _fade;
    std::vector<std::string> _playlist;
    int _playlist_idx = 0;
    std::string _last_path;
    std::set<std::string> _broken_tracks;  // keys that failed to load this run, left out of every pass
    bool _music_held = false;
    bool _music_waits_for_frames = false;
    bool _web_locked = false;
    bool _web_watching = false;
    std::unique_ptr<rt::AudioPlayer> _keepalive;
    rt::NodeRef _driver;
};

}  // namespace tw
