// audio_music.cpp: the music side of the audio service: shuffled playlist, cueing with a crossfade on
// two players, hold and resume, track ends, the keep-alive player and the browser unlock.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "services/audio/audio.h"
#include "services/log/game_log.h"

namespace tw {

namespace {

// Player state as the music side sees it: started and not stopped (paused counts).
bool is_active(const rt::AudioPlayer& p) { return p.is_playing() || (p.is_paused() && p.stream()); }

// Keys come from folder listings and may hold bytes that are no UTF-8; those are replaced, not thrown.
std::string join_json(const std::vector<std::string>& items) {
    return nlohmann::json(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool Audio::is_music_active() const { return is_active(*_music_players[(size_t)_music_active]); }

void Audio::play_music() {
    if (!is_music_enabled() || !_options.output) return;
    _music_held = false;
    if (_web_locked) return;  // the unlock starts the music
    if (_music_waits_for_frames) return;  // process() starts it after the first frames
    rt::AudioPlayer& active = *_music_players[(size_t)_music_active];
    if (is_active(active)) {
        if (active.is_paused()) active.set_paused(false);  // same track, same position
        return;
    }
    shuffle();
    cue(0, false);
}

void Audio::stop_music() {
    _music_held = true;
    for (auto& p : _music_players)
        if (p->is_playing()) p->set_paused(true);
}

void Audio::shuffle() {
    std::vector<std::string> keys = _sources.music_keys ? _sources.music_keys() : std::vector<std::string>{};
    keys.erase(std::remove_if(keys.begin(), keys.end(), [this](const std::string& k) { return _broken_tracks.count(k) != 0; }),
               keys.end());
    for (int i = (int)keys.size() - 1; i >= 1; --i) std::swap(keys[(size_t)i], keys[(size_t)_rng.randi_range(0, i)]);
    // A new pass never begins with the track just played.
    if (keys.size() > 1 && keys[0] == _last_path) std::swap(keys[0], keys[1]);
    _playlist = std::move(keys);
    _playlist_idx = 0;
}

void Audio::cue(int index, bool fade) {
    if (_playlist.empty()) shuffle();
    if (_playlist.empty()) {
        if (_log) _log->warning("Audio", "no music tracks");
        return;
    }
    const int n = (int)_playlist.size();
    _playlist_idx = ((index % n) + n) % n;
    // A track that cannot be loaded is skipped for the rest of the run and the next one of the pass
    // plays: one damaged file must not silence the music for good.
    std::shared_ptr<rt::AudioStream> sound;
    std::string key;
    for (int tried = 0; tried < n && !sound; ++tried) {
        key = _playlist[(size_t)((_playlist_idx + tried) % n)];
        if (_broken_tracks.count(key)) continue;
        sound = _sources.load_music ? _sources.load_music(key) : nullptr;
        if (sound) {
            _playlist_idx = (_playlist_idx + tried) % n;
            break;
        }
        _broken_tracks.insert(key);
        if (_log) {
            auto tried_keys = _sources.expand_music_key ? _sources.expand_music_key(key) : std::vector<std::string>{key};
            _log->warning("Audio", "music missing", {{"path", key}, {"tried", join_json(tried_keys)}});
        }
    }
    want_web_music();  // the next track is on its way while this one plays, or one is asked for now
    if (!sound) return;  // not one track of the pass could be loaded
    const bool loop = n == 1;
    // Compressed and PCM tracks alike loop over the whole stream (loop_end 0 is the end).
    sound->loop = loop;
    sound->loop_begin = 0;
    sound->loop_end = 0;
    _last_path = key;
    crossfade(std::move(sound), fade);
    if (_log) {
        const rt::AudioPlayer& active = *_music_players[(size_t)_music_active];
        _log->debug("Audio", "music cue",
                    {{"path", key}, {"index", _playlist_idx}, {"playing", active.is_playing()}, {"playback", "mixed"}});
    }
}

void Audio::stop_fade(int keep) {
    if (!_fade) return;
    // The player that was fading out would otherwise go on sounding at its partial volume under the
    // new track; it is stopped, unless the new cue reuses it.
    if (_fade->outgoing != keep) {
        _music_players[(size_t)_fade->outgoing]->stop();
        _music_players[(size_t)_fade->outgoing]->set_volume_db(0.0f);
    }
    _fade.reset();
}

void Audio::crossfade(std::shared_ptr<rt::AudioStream> sound, bool fade) {
    if (!is_music_enabled()) return;
    int incoming = _music_active;
    int outgoing = -1;
    if (fade && _music_players[(size_t)_music_active]->is_playing()) {
        outgoing = _music_active;
        _music_active = 1 - _music_active;
        incoming = _music_active;
    }
    stop_fade(incoming);
    rt::AudioPlayer& in = *_music_players[(size_t)incoming];
    in.set_stream(std::move(sound));
    in.set_paused(false);
    in.set_volume_db(outgoing >= 0 ? -40.0f : 0.0f);
    in.play(0.0);
    if (outgoing < 0 || !fade) {
        in.set_volume_db(0.0f);
        return;
    }
    _fade = Fade{incoming, outgoing, 0.0f, _music_players[(size_t)outgoing]->volume_db()};
}

void Audio::on_music_finished(int player) {
    if (_music_held || player != _music_active) return;
    if (!is_music_enabled()) return;
    if (_playlist.size() <= 1) {
        shuffle();
        cue(0, true);
        return;
    }
    int next = _playlist_idx + 1;
    if (next >= (int)_playlist.size()) {
        shuffle();
        next = 0;
    }
    cue(next, true);
}

nlohmann::ordered_json Audio::music_summary() const {
    nlohmann::ordered_json s = _sources.music_library_summary ? _sources.music_library_summary()
                                                              : nlohmann::ordered_json::object();
    if (!s.is_object()) s = nlohmann::ordered_json::object();
    s["enabled"] = is_enabled();
    s["music"] = _music_volume;
    s["sfx"] = _sfx_volume;
    s["volume"] = _sfx_volume;
    s["playing"] = is_music_active();
    s["track"] = _last_path;
    return s;
}

// --- keep-alive ------------------------------------------------------------------------------------

int16_t Audio::to_pcm16(double v) {
    v = v / (1.0 + 0.35 * std::fabs(v));
    v = std::clamp(v, -1.0, 1.0);
    return (int16_t)(v * 32000.0);  // truncation toward zero
}

std::shared_ptr<rt::PcmSound> Audio::make_keepalive_sound() {
    constexpr int FRAMES = MIX_RATE / 10;
    std::vector<int16_t> samples(FRAMES);
    for (int i = 0; i < FRAMES; ++i)
        samples[(size_t)i] = to_pcm16(0.00025 * std::sin(2.0 * std::numbers::pi * 50.0 * i / MIX_RATE));
    auto sound = std::make_shared<rt::PcmSound>(std::move(samples), MIX_RATE, 1);
    sound->loop = true;
    sound->loop_begin = 0;
    sound->loop_end = FRAMES;
    return sound;
}

void Audio::ensure_keepalive() {
    if (_keepalive) {
        _keepalive->set_paused(false);
        if (!_keepalive->is_playing()) _keepalive->play();
        return;
    }
    _keepalive = std::make_unique<rt::AudioPlayer>();
    _keepalive->set_bus("Master");
    _keepalive->set_volume_db(0.0f);
    _keepalive->set_stream(make_keepalive_sound());
    rt::AudioPlayer* k = _keepalive.get();
    _keepalive->on_finished = [k] { k->play(); };
    _keepalive->play();
}

// --- browser unlock --------------------------------------------------------------------------------

void Audio::handle_input(const rt::InputEvent& event) {
    if (!_web_watching) return;
    const bool counts = event.type == rt::InputType::PointerDown ||
                        (event.type == rt::InputType::Key && event.key_pressed);
    if (counts) web_unlock();
}

void Audio::web_unlock() {
    std::string ctx = resume_context();
    ensure_keepalive();
    if (!is_music_enabled()) {
        _web_locked = false;
        _web_watching = false;
        if (_log) _log->info("Audio", "web audio unlocked", {{"ctx", ctx}, {"music", "off"}});
        return;
    }
    const bool good = ctx == "running" || ctx == "native";
    if (!(is_music_active() && good)) {
        _music_held = false;
        _fade.reset();
        for (auto& p : _music_players) {
            p->stop();
            p->set_paused(false);
        }
        _web_locked = false;
        play_music();
    }
    ctx = resume_context();
    if (_log) _log->info("Audio", "web audio unlock", {{"ctx", ctx}, {"playing", is_music_active()}});
    if (ctx == "running" || ctx == "native" || ctx == "missing" || ctx == "nojs") {
        _web_locked = false;
        _web_watching = false;
    }
}

}  // namespace tw
