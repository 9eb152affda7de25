// audio_player.cpp: the player side of the mixer (each setter takes the mixer lock, because the device
// thread reads the same state) and the loader that picks a decoder by file extension.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include "runtime/audio/mixer.h"
#include "runtime/audio/audio_state.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

// Holds the mixer lock for one scope.
struct MixerLock {
    MixerLock() { Mixer::get().lock(); }
    ~MixerLock() { Mixer::get().unlock(); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
};

std::atomic<uint64_t> next_player_uid{1};

}  // namespace

double AudioStream::length_seconds() const {
    int rate = sample_rate();
    return rate > 0 ? static_cast<double>(length_frames()) / rate : 0.0;
}

AudioPlayer::AudioPlayer() : _state(std::make_unique<State>()) {
    _state->uid = next_player_uid++;
    Mixer::get().register_player(this);
}

AudioPlayer::~AudioPlayer() { Mixer::get().unregister_player(this); }

void AudioPlayer::set_stream(std::shared_ptr<AudioStream> stream) {
    std::unique_ptr<AudioCursor> old_cursor;
    std::shared_ptr<AudioStream> old_stream;
    {
        MixerLock lock;
        old_cursor = std::move(_state->cursor);
        old_stream = std::move(_state->stream);
        _state->stream = std::move(stream);
        _state->playing = _state->paused = _state->event_pending = false;
        _state->reset(0);
    }
    // Destroyed here, outside the lock, cursor before stream (the cursor reads the stream's bytes).
    old_cursor.reset();
}

std::shared_ptr<AudioStream> AudioPlayer::stream() const {
    MixerLock lock;
    return _state->stream;
}

void AudioPlayer::play(double from_seconds) {
    std::shared_ptr<AudioStream> stream = this->stream();
    if (!stream) {
        stop();
        return;
    }
    // Opening and seeking a decoder can take a while: do it before taking the lock.
    std::unique_ptr<AudioCursor> cursor = stream->open();
    int rate = std::max(1, stream->sample_rate());
    int64_t start = 0;
    if (std::isfinite(from_seconds) && from_seconds > 0.0) start = std::llround(from_seconds * rate);
    if (cursor && start > 0 && !cursor->seek(start)) {
        cursor = stream->open();  // a failed seek may leave the decoder anywhere; begin again
        start = 0;
    }
    {
        MixerLock lock;
        std::swap(_state->cursor, cursor);
        _state->rate = rate;
        _state->loop = stream->loop;
        _state->loop_end = stream->loop_end > 0 ? stream->loop_end : 0;
        _state->loop_begin = std::max<int64_t>(0, stream->loop_begin);
        if (_state->loop_end > 0 && _state->loop_begin >= _state->loop_end) _state->loop_begin = 0;
        _state->reset(start);
        _state->playing = _state->cursor != nullptr;
        _state->paused = false;
        _state->event_pending = false;
    }
    cursor.reset();  // the previous cursor, outside the lock
}

void AudioPlayer::stop() {
    std::unique_ptr<AudioCursor> old_cursor;
    {
        MixerLock lock;
        old_cursor = std::move(_state->cursor);
        _state->playing = _state->paused = _state->event_pending = false;
        _state->reset(0);
    }
}

void AudioPlayer::set_paused(bool paused) {
    MixerLock lock;
    _state->paused = paused;
}

bool AudioPlayer::is_paused() const {
    MixerLock lock;
    return _state->paused;
}

bool AudioPlayer::is_playing() const {
    MixerLock lock;
    return _state->playing && !_state->paused;
}

double AudioPlayer::position_seconds() const {
    MixerLock lock;
    const State& s = *_state;
    if (!s.playing) return 0.0;
    double frame = s.primed ? static_cast<double>(s.f0_index) + s.frac : static_cast<double>(s.start_frame);
    return frame / s.rate;
}

void AudioPlayer::set_volume_db(float db) {
    MixerLock lock;
    _state->volume_db = std::isnan(db) ? -80.0f : db;
}

float AudioPlayer::volume_db() const {
    MixerLock lock;
    return _state->volume_db;
}

void AudioPlayer::set_pitch(float factor) {
    MixerLock lock;
    _state->pitch = std::isfinite(factor) ? std::clamp(factor, 1.0f / 64.0f, 64.0f) : 1.0f;
}

float AudioPlayer::pitch() const {
    MixerLock lock;
    return _state->pitch;
}

void AudioPlayer::set_bus(const std::string& bus) {
    MixerLock lock;
    _state->bus = bus;
}

const std::string& AudioPlayer::bus() const {
    // Only the main thread writes the bus name, so reading it here without the lock is safe.
    return _state->bus;
}

std::shared_ptr<AudioStream> load_audio_res(const std::string& res_path) {
    size_t dot = res_path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : res_path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != "ogg" && ext != "mp3" && ext != "wav") {
        warn("audio: " + res_path + " is not an .ogg, .mp3 or .wav file");
        return nullptr;
    }
    std::optional<std::string> bytes = files::read_res(res_path);
    if (!bytes) {
        warn("audio: cannot read " + res_path);
        return nullptr;
    }
    if (ext == "ogg") return load_ogg(std::move(*bytes), res_path);
    if (ext == "mp3") return load_mp3(std::move(*bytes), res_path);
    return load_wav(std::move(*bytes), res_path);
}

}  // namespace rt
