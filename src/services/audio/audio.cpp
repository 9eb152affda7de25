// audio.cpp: start-up of the audio service, its channels and volumes (with the older preference keys),
// the effect voices and warm-up, button press sounds and the delayed effects mute.
#include "services/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "runtime/platform/app.h"
#include "runtime/platform/log.h"
#include "runtime/scene/scene_tree.h"
#include "services/audio/audio_driver.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"

namespace tw {

namespace {

// An effect request turns a name into a stream from the bank, built on first use or ahead of time
// by process(), and hands it to the next voice in a ring. Later volume changes pass through
// set_channel_volume(), which clamps, saves and then lets apply_volumes() set the mixer buses and
// start or stop the music. Waiting work is counted down in process() by the frame time. A
// generation number, raised by toggles of the effects and by volume changes, decides whether a
// pending mute still holds when its time is up.
constexpr const char* BACK_MESSAGES[] = {"ButtonExit", "ButtonClose", "ButtonQuit", "ButtonSettingsClose"};
constexpr const char* SILENT_MESSAGES[] = {"ButtonEmpty", "ButtonSound", "ButtonMusic", "ButtonSettingsEmpty",
                                           "ButtonRubber"};
constexpr const char* SILENT_PREFIXES[] = {"buttonSetColor", "buttonSetBrush"};

// Limits to 0..1; a value that is not a number counts as `fallback` (a damaged preference must not
// leave a channel in a state no comparison can judge).
float clamp01(double v, float fallback) {
    // Infinities take the fallback too, so a stored infinity does not turn into full volume. The
    // test must come before the clamp, which would hand NaN straight back.
    if (!std::isfinite(v)) return fallback;
    return (float)std::clamp(v, 0.0, 1.0);
}

}  // namespace

// The order of the steps matters: the buses exist before players are put on them, and the music
// players and the catalog are ready before the volumes are applied, since applying may already
// start the music.
Audio::Audio(Prefs* prefs, GameLog* log, AudioSources sources, AudioOptions options)
    : _prefs(prefs), _log(log), _sources(std::move(sources)), _options(std::move(options)) {
    // 1. The browser waits for a first press before any music.
    _web_locked = _options.web;
    _web_watching = _options.web;
    // 2.
    _rng.seed(_options.seed ? *_options.seed : rt::sys::entropy_seed());
    // 3.
    setup_buses();
    // 4. The warm-up runs from process().
    for (const std::string& id : _sources.effect_ids) _warmup_queue.push_back(id);
    // 5.
    for (int i = 0; i < SFX_VOICES; ++i) {
        auto v = std::make_unique<rt::AudioPlayer>();
        v->set_bus(SFX_BUS);
        _voices.push_back(std::move(v));
    }
    // 6.
    for (int i = 0; i < MUSIC_PLAYERS; ++i) {
        auto p = std::make_unique<rt::AudioPlayer>();
        p->set_bus(MUSIC_BUS);
        // The callback holds a bare pointer to this service and the player's index, so the vector
        // must keep its order and the destructor has to clear the callback.
        p->on_finished = [this, i] { on_music_finished(i); };
        _music_players.push_back(std::move(p));
    }
    // 7.
    if (_sources.scan_music) _sources.scan_music(_options.rescan_music);
    if (_log) {
        // Read defensively: a summary of another shape must not throw out of start-up.
        auto s = _sources.music_library_summary ? _sources.music_library_summary() : nlohmann::ordered_json{};
        // These defaults stay when the summary is missing or misshapen, so the log line is written
        // either way, with a count of 0 and an empty list.
        int64_t count = 0;
        std::string titles = "[]";
        if (s.is_object()) {
            if (s.contains("count") && s["count"].is_number_integer()) count = s["count"].get<int64_t>();
            // Titles are file names, which may hold bytes that are no UTF-8: replaced, never thrown.
            if (s.contains("titles") && s["titles"].is_array())
                titles = s["titles"].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
        _log->info("Audio", "music catalog", {{"count", count}, {"titles", titles}});
    }
    // 8, 9: with music on, applying starts it (or, held for the first frames, process() does).
    _music_waits_for_frames = _options.music_after_frames > 0;
    load_volumes();
    apply_volumes();
    // 10.
    ensure_keepalive();

    rt::SceneTree* tree = _options.tree;
    // A tree given in the options wins over the App's own; with attach off no driver is made and
    // the owner has to call process() itself.
    if (!tree && _options.attach && rt::App::current()) tree = &rt::App::current()->tree();
    if (tree && _options.attach) {
        rt::Node* driver = tree->root()->add_child(std::make_unique<AudioDriver>(*this));
        driver->input_enabled = _web_watching;
        // The tree owns the driver node. Only a reference is kept, so the destructor can tell
        // whether the node is still there.
        _driver = driver->ref();
    }
}

Audio::~Audio() {
    if (rt::Node* d = _driver.get())
        if (d->parent()) d->parent()->remove_child(d);  // destroyed now: it must not outlive the service
    // Players unregister from the mixer as they go; no end event reaches this object afterwards.
    for (auto& p : _music_players) p->on_finished = nullptr;
    if (_keepalive) _keepalive->on_finished = nullptr;
}

void Audio::setup_buses() {
    rt::Mixer& mixer = rt::Mixer::get();
    // A bus that already exists is reused, so making the service again in the same process adds no
    // second one.
    for (const char* bus : {MUSIC_BUS, SFX_BUS})
        if (!mixer.has_bus(bus)) mixer.add_bus(bus, "Master");
}

// --- volumes ---------------------------------------------------------------------------------------

float Audio::get_channel_volume(const std::string& channel) const {
    return channel == CHANNEL_MUSIC ? _music_volume : _sfx_volume;
}

// Any channel name other than "music" means the effects. A level that is not a finite number
// counts as 0 and mutes the channel.
void Audio::set_channel_volume(const std::string& channel, float linear, bool persist) {
    const bool music = channel == CHANNEL_MUSIC;
    const float v = clamp01(linear, 0.0f);
    float& volume = music ? _music_volume : _sfx_volume;
    const float previous = volume;
    volume = v;
    // Only an audible level is remembered. Going from 0.6 to 0 leaves 0.6 here, and switching the
    // channel on again brings 0.6 back.
    if (v > MUTE_EPS) (music ? _last_music : _last_sfx) = v;
    _sfx_mute_gen++;  // any change outdates a pending delayed mute
    if (persist) {
        write_volume_prefs();
        if (_log)
            _log->info("Audio", channel + " volume " + std::to_string((int)std::lround(v * 100.0)) + "%");
    }
    // Saving comes before this test, so a call that repeats the level already set without persist
    // still stores it, but sends no signal.
    if (std::fabs(v - previous) <= 0.0005f) return;
    apply_volumes();
    changed.emit();
}

void Audio::set_music_enabled(bool on) {
    set_channel_volume(CHANNEL_MUSIC, on ? (_last_music > MUTE_EPS ? _last_music : 1.0f) : 0.0f, true);
}

void Audio::set_sfx_enabled(bool on) {
    set_channel_volume(CHANNEL_SFX, on ? (_last_sfx > MUTE_EPS ? _last_sfx : 1.0f) : 0.0f, true);
}

void Audio::set_enabled(bool on) {
    set_sfx_enabled(on);
    set_music_enabled(on);
}

void Audio::toggle_channel(const std::string& channel) {
    if (channel == CHANNEL_MUSIC) {
        set_music_enabled(!is_music_enabled());
        if (is_sfx_enabled()) play("toggle");
        return;
    }
    _sfx_mute_gen++;
    if (is_sfx_enabled()) {
        // The click is heard first; the mute lands later unless something changes in between.
        play("toggle");
        // The entry carries the generation just raised above. If any volume is set before the
        // delay ends, the numbers differ and the mute is dropped.
        _pending_mute = PendingMute{SFX_MUTE_DELAY, _sfx_mute_gen};
    } else {
        // Effects go on before the click, because play() returns at once while they are off.
        set_sfx_enabled(true);
        play("toggle");
    }
}

// Each channel takes its own key first, then the older shared volume, then the older on/off flag.
// With only the flag stored as 0, both channels load as 0.
void Audio::load_volumes() {
    auto has = [&](const char* key) { return _prefs && _prefs->has_key(key); };
    // A stored value that reads as no number gives NaN here, and then counts as absent.
    auto real = [&](const char* key) { return _prefs->get_float(key, std::nan("")); };
    float legacy;
    if (has(PREF_VOLUME))
        legacy = clamp01(real(PREF_VOLUME), 1.0f);
    else
        legacy = (_prefs ? _prefs->get_int(PREF_SOUND, 1) : 1) != 0 ? 1.0f : 0.0f;

    auto load = [&](const char* vol_key, const char* last_key, float& volume, float& last) {
        volume = has(vol_key) ? clamp01(real(vol_key), legacy) : legacy;
        last = has(last_key) ? clamp01(real(last_key), legacy) : legacy;
        // An audible volume overrides the stored last level. For a muted channel that level
        // stands, and if it is silent as well it becomes 1.0, so switching on is always heard.
        if (volume > MUTE_EPS) last = volume;
        if (last <= MUTE_EPS) last = 1.0f;
    };
    load(PREF_MUSIC, PREF_MUSIC_LAST, _music_volume, _last_music);
    load(PREF_SFX, PREF_SFX_LAST, _sfx_volume, _last_sfx);
}

void Audio::write_volume_prefs() {
    if (!_prefs) return;
    _prefs->set_float(PREF_MUSIC, _music_volume);
    _prefs->set_float(PREF_MUSIC_LAST, _last_music);
    _prefs->set_float(PREF_SFX, _sfx_volume);
    _prefs->set_float(PREF_SFX_LAST, _last_sfx);
    // The older single-volume keys follow the effects channel, while the older flag is 1 as long
    // as either channel is audible.
    _prefs->set_float(PREF_VOLUME, _sfx_volume);
    _prefs->set_float(PREF_VOLUME_LAST, _last_sfx);
    const int flag = is_enabled() ? 1 : 0;
    if (_prefs->get_int(PREF_SOUND, 1) != flag) _prefs->set_int(PREF_SOUND, flag);
    _prefs->save();
}

// The floor keeps the logarithm finite: 1.0 gives 0 dB, 0.5 about -6 dB, and 0 ends at -80 dB
// instead of minus infinity.
float Audio::volume_to_db(float linear) { return 20.0f * std::log10(std::max(linear, 0.0001f)); }

void Audio::apply_volumes() {
    rt::Mixer& mixer = rt::Mixer::get();
    const std::pair<const char*, float> buses[] = {{MUSIC_BUS, _music_volume}, {SFX_BUS, _sfx_volume}};
    for (auto [bus, v] : buses) {
        if (!mixer.has_bus(bus)) continue;
        // The volume floor alone would leave a faint signal, so a level of at most MUTE_EPS also
        // mutes the bus.
        mixer.set_bus_mute(bus, v <= MUTE_EPS);
        mixer.set_bus_volume_db(bus, volume_to_db(v));
    }
    // Music starts or stops only when the channel crosses between silent and audible; moving it
    // from 0.8 to 0.3 changes the bus gain and leaves the track running.
    if (is_music_enabled() == _music_want_on) return;
    _music_want_on = is_music_enabled();
    if (_music_want_on) play_music();
    else stop_music();
}

// --- effects ---------------------------------------------------------------------------------------

void Audio::play(const std::string& sound, float pitch) {
    if (!is_sfx_enabled()) return;
    auto it = _bank.find(sound);
    if (it == _bank.end()) {
        auto built = _sources.build_effect ? _sources.build_effect(sound) : nullptr;
        if (!built) return;  // no recipe: nothing stored, the next request tries again
        it = _bank.emplace(sound, std::move(built)).first;
        // The effect is in the bank now, so the warm-up need not spend a frame on it.
        _warmup_queue.erase(std::remove(_warmup_queue.begin(), _warmup_queue.end(), sound), _warmup_queue.end());
    }
    ensure_keepalive();
    rt::AudioPlayer& voice = *_voices[(size_t)_voice_idx];
    // The ring takes the oldest voice whether or not it is still sounding, so a ninth effect cuts
    // off the first of the eight before it.
    _voice_idx = (_voice_idx + 1) % SFX_VOICES;
    voice.stop();
    voice.set_stream(it->second);
    // A pitch that is not finite plays at normal speed; others are held to 0.4 to 2.5.
    voice.set_pitch(std::isfinite(pitch) ? std::clamp(pitch, 0.4f, 2.5f) : 1.0f);
    voice.play();
}

void Audio::play_varied(const std::string& sound, float spread) {
    // The default spread of 0.06 gives a pitch between 0.94 and 1.06.
    play(sound, 1.0f + _rng.randf_range(-spread, spread));
}

std::string Audio::button_sound(const std::string& message) {
    if (message.empty()) return "";
    for (const char* m : SILENT_MESSAGES)
        if (message == m) return "";
    // This tests for a beginning, so any ending after the prefix is silent too. A message that
    // matches none of the lists gets the ordinary tap.
    for (const char* p : SILENT_PREFIXES)
        if (message.rfind(p, 0) == 0) return "";
    for (const char* m : BACK_MESSAGES)
        if (message == m) return "ui_back";
    return "ui_tap";
}

void Audio::play_button(const std::string& message) {
    const std::string sound = button_sound(message);
    if (!sound.empty()) play(sound);
}

void Audio::warm_up_one() {
    if (_warmup_queue.empty()) return;
    const std::string id = _warmup_queue.front();
    // The id leaves the queue before it is built, so a failed build is not tried again here;
    // play() can still try it later.
    _warmup_queue.pop_front();
    if (_bank.count(id)) return;
    if (!_sources.build_effect) return;
    if (auto sound = _sources.build_effect(id)) _bank.emplace(id, std::move(sound));
}

void Audio::process(float dt) {
    start_music_after_frames();
    warm_up_one();
    advance_timers(dt);
}

void Audio::start_music_after_frames() {
    if (!_music_waits_for_frames) return;
    const rt::App* app = rt::App::current();
    // With neither a frame counter nor an App the count is the largest possible, which ends the
    // wait at the first call.
    const uint64_t run = _options.frames_run ? _options.frames_run() : app ? app->frame_count() : UINT64_MAX;
    if (run < (uint64_t)_options.music_after_frames) return;
    _music_waits_for_frames = false;
    // Whatever happened meanwhile stands: music switched off or held by a screen stays silent.
    if (_music_want_on && !_music_held) play_music();
}

void Audio::advance_timers(float dt) {
    if (_pending_mute) {
        _pending_mute->remaining -= dt;
        // The small tolerance absorbs rounding from repeated subtraction, which could otherwise
        // delay the mute by one frame.
        if (_pending_mute->remaining <= 1e-6f) {
            const uint64_t gen = _pending_mute->gen;
            // The entry is cleared before the mute is applied, so its generation is copied out
            // first.
            _pending_mute.reset();
            if (gen == _sfx_mute_gen) set_sfx_enabled(false);
        }
    }
    if (_fade) {
        _fade->elapsed += dt;
        const float t = std::min(1.0f, _fade->elapsed / MUSIC_FADE_SEC);
        rt::AudioPlayer& in = *_music_players[(size_t)_fade->incoming];
        rt::AudioPlayer& out = *_music_players[(size_t)_fade->outgoing];
        // Both ramps are straight lines in decibels. Halfway, at 0.275 s, the incoming player is
        // at -20 dB and an outgoing one that began at 0 dB is at -24 dB.
        in.set_volume_db(-40.0f + 40.0f * t);
        out.set_volume_db(_fade->out_from_db + (-48.0f - _fade->out_from_db) * t);
        if (t >= 1.0f) {
            out.stop();
            // The stopped player goes back to 0 dB, so the faded level does not stay on it for its
            // next track.
            out.set_volume_db(0.0f);
            _fade.reset();
        }
    }
}

}  // namespace tw
