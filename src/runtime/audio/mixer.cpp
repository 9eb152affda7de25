// mixer.cpp: buses, the registry of players, the mixing loop and the end-of-playback queue. One mutex
// guards all of it; the SDL device thread takes it in its callback, the main thread in every setter. Game
// code never runs on the device thread: a finished stream only queues an event, which dispatch_events()
// delivers on the main thread.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "runtime/audio/mixer.h"
#include "runtime/audio/audio_state.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

struct Bus {
    std::string name;
    std::string send;
    float volume_db = 0.0f;
    bool mute = false;
};

struct FinishedEvent {
    AudioPlayer* player;
    uint64_t uid;
};

constexpr int DEVICE_BUFFER_FRAMES = 1024;

// Gets the next source frame of a player, refilling from the cursor and wrapping at the loop points.
// False when the stream has no more frames (its end, or a decode error, which ends it the same way).
bool next_source_frame(AudioPlayer::State& s, float out[2], int64_t& index) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (s.buffer_idx < s.buffer_len) {
            out[0] = s.buffer[s.buffer_idx * 2];
            out[1] = s.buffer[s.buffer_idx * 2 + 1];
            index = s.buffer_start + s.buffer_idx;
            ++s.buffer_idx;
            return true;
        }
        if (s.src_ended || !s.cursor) return false;
        int want = AudioPlayer::State::BUFFER_FRAMES;
        if (s.loop && s.loop_end > 0) {
            if (s.src_pos >= s.loop_end) {
                if (!s.cursor->seek(s.loop_begin)) break;
                s.src_pos = s.loop_begin;
            }
            want = static_cast<int>(std::min<int64_t>(want, s.loop_end - s.src_pos));
        }
        int got = s.cursor->read(s.buffer.data(), want);
        if (got > 0) {
            s.buffer_start = s.src_pos;
            s.buffer_len = std::min(got, want);
            s.buffer_idx = 0;
            s.src_pos += s.buffer_len;
            continue;
        }
        // The stream ran out. A loop starts over, unless the loop itself holds no frames.
        if (!s.loop || s.src_pos == s.loop_begin || !s.cursor->seek(s.loop_begin)) break;
        s.src_pos = s.loop_begin;
    }
    s.src_ended = true;
    return false;
}

}  // namespace

float db_to_linear(float db) {
    if (!(db > -80.0f)) return 0.0f;  // also NaN
    return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float linear) {
    if (!(linear > 0.0001f)) return -80.0f;
    return 20.0f * std::log10(linear);
}

struct Mixer::Impl {
    mutable std::mutex mutex;
    std::vector<Bus> buses{{"Master", "", 0.0f, false}};
    std::vector<AudioPlayer*> players;
    std::vector<FinishedEvent> events;
    // Written by the opening (possibly on its own thread), read by pump() on the main thread.
    std::atomic<SDL_AudioDeviceID> device{0};
    bool opened = false;
#ifndef __EMSCRIPTEN__
    std::thread opener;  // open_in_background's, joined by close()
#endif

    Bus* find_bus(const std::string& name) {
        for (Bus& b : buses)
            if (b.name == name) return &b;
        return nullptr;
    }

    // Gain along the send chain; unknown buses and sends fall through to "Master".
    float gain_of(const std::string& name) {
        float gain = 1.0f;
        Bus* bus = find_bus(name);
        if (!bus) bus = &buses[0];
        for (size_t depth = 0; depth <= buses.size(); ++depth) {
            if (bus->mute) return 0.0f;
            gain *= db_to_linear(bus->volume_db);
            if (bus == &buses[0]) return gain;
            Bus* next = find_bus(bus->send);
            bus = next ? next : &buses[0];
        }
        return gain;  // unreachable: sends are fixed when a bus is added, so they cannot form a loop
    }

    // Adds one player's output into `out`; stops it and queues its event when the stream ends.
    void mix_player(AudioPlayer* p, float* out, int frames) {
        AudioPlayer::State& s = *p->state();
        if (!s.playing || s.paused || !s.cursor) return;
        if (!s.primed) {
            s.primed = true;
            if (!next_source_frame(s, s.f0, s.f0_index)) {
                finish(p);
                return;
            }
            s.f1_valid = next_source_frame(s, s.f1, s.f1_index);
            if (!s.f1_valid) s.f1[0] = s.f1[1] = 0.0f;
        }
        float target = db_to_linear(s.volume_db) * gain_of(s.bus);
        float gain = s.last_gain < 0.0f ? target : s.last_gain;
        const float gain_step = (target - gain) / static_cast<float>(frames);
        s.last_gain = target;
        // The phase between two source frames runs in 32.32 fixed point: exact steps, and no floating
        // compare and subtract on every output frame.
        constexpr double ONE = 4294967296.0;
        const uint64_t step = static_cast<uint64_t>(std::llround(static_cast<double>(s.rate) * s.pitch / MIX_RATE * ONE));

        // The loop works on local copies: `out` is a float array like the state's frames, so stores to
        // it would otherwise force every state field to be reloaded on each frame.
        uint64_t phase = static_cast<uint64_t>(s.frac * ONE);
        float a0 = s.f0[0], a1 = s.f0[1], b0 = s.f1[0], b1 = s.f1[1];
        bool b_valid = s.f1_valid;
        int64_t a_index = s.f0_index, b_index = s.f1_index;
        const float* buf = s.buffer.data();
        int idx = s.buffer_idx, len = s.buffer_len;
        bool ended = false;
        for (int i = 0; i < frames && !ended; ++i) {
            const float t = static_cast<float>(static_cast<uint32_t>(phase)) * static_cast<float>(1.0 / ONE);
            out[i * 2] += (a0 + (b0 - a0) * t) * gain;
            out[i * 2 + 1] += (a1 + (b1 - a1) * t) * gain;
            gain += gain_step;
            phase += step;
            for (uint64_t advance = phase >> 32; advance > 0; --advance) {
                if (!b_valid) {
                    ended = true;
                    break;
                }
                a0 = b0;
                a1 = b1;
                a_index = b_index;
                if (idx < len) {  // the common case: the next frame is already decoded
                    b0 = buf[idx * 2];
                    b1 = buf[idx * 2 + 1];
                    b_index = s.buffer_start + idx;
                    ++idx;
                    continue;
                }
                s.buffer_idx = idx;
                float next[2] = {0.0f, 0.0f};
                b_valid = next_source_frame(s, next, b_index);
                b0 = next[0];
                b1 = next[1];
                buf = s.buffer.data();
                idx = s.buffer_idx;
                len = s.buffer_len;
            }
            phase &= 0xFFFFFFFFull;
        }
        const double frac = static_cast<double>(phase) / ONE;
        s.frac = frac;
        s.f0[0] = a0, s.f0[1] = a1, s.f1[0] = b0, s.f1[1] = b1;
        s.f1_valid = b_valid;
        s.f0_index = a_index, s.f1_index = b_index;
        s.buffer_idx = idx;
        if (ended) finish(p);
    }

    // Ends a player's playback at the end of its stream and queues its finished event.
    void finish(AudioPlayer* p) {
        AudioPlayer::State& s = *p->state();
        s.playing = false;
        s.paused = false;
        s.primed = false;
        s.event_pending = true;
        events.push_back({p, s.uid});
    }

    void mix_locked(float* out, int frames) {
        std::fill(out, out + frames * 2, 0.0f);
        for (AudioPlayer* p : players) mix_player(p, out, frames);
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

// The device thread's entry: fills SDL's buffer (float stereo at MIX_RATE, SDL converts if it must).
static void device_callback(void* userdata, Uint8* stream, int len) {
    static_cast<Mixer*>(userdata)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

Mixer::Mixer() : _impl(std::make_unique<Impl>()) {}

Mixer& Mixer::get() {
    // Never destroyed: players owned by other long-lived objects may unregister during static teardown.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

// Starts SDL's audio and its output device, playing: the device's id, or 0 (and a warning) when there is
// none to play on. Called on the main thread or on the opener thread, never on both at once.
static SDL_AudioDeviceID open_device(Mixer* mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn(std::string("audio: no audio subsystem (") + SDL_GetError() + "), running silent");
        return 0;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = MIX_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = device_callback;
    want.userdata = mixer;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        warn(std::string("audio: cannot open the output device (") + SDL_GetError() + "), running silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void Mixer::open(bool null_sink) {
    if (_impl->opened) return;
    _impl->opened = true;
    if (!null_sink) _impl->device = open_device(this);
}

void Mixer::open_in_background() {
    if (_impl->opened) return;
    _impl->opened = true;
#ifdef __EMSCRIPTEN__
    _impl->device = open_device(this);
#else
    _impl->opener = std::thread([this] {
        _impl->device = open_device(this);
        SDL_TLSCleanup();  // SDL's per-thread data (its error text) is freed only on threads SDL made
    });
#endif
}

void Mixer::close() {
#ifndef __EMSCRIPTEN__
    if (_impl->opener.joinable()) _impl->opener.join();
#endif
    if (SDL_AudioDeviceID device = _impl->device.exchange(0)) {
        SDL_CloseAudioDevice(device);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    _impl->opened = false;
}

bool Mixer::has_device() const { return _impl->device != 0; }

bool Mixer::add_bus(const std::string& name, const std::string& send) {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    if (name.empty() || _impl->find_bus(name)) return false;
    std::string target = send;
    if (!_impl->find_bus(target)) {
        warn("audio: bus " + name + " sends to unknown bus \"" + send + "\", using Master");
        target = "Master";
    }
    _impl->buses.push_back({name, target, 0.0f, false});
    return true;
}

bool Mixer::has_bus(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    return _impl->find_bus(name) != nullptr;
}

void Mixer::set_bus_volume_db(const std::string& name, float db) {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    if (Bus* b = _impl->find_bus(name)) b->volume_db = std::isnan(db) ? -80.0f : db;
}

float Mixer::bus_volume_db(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    Bus* b = _impl->find_bus(name);
    return b ? b->volume_db : 0.0f;
}

void Mixer::set_bus_mute(const std::string& name, bool mute) {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    if (Bus* b = _impl->find_bus(name)) b->mute = mute;
}

bool Mixer::is_bus_mute(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    Bus* b = _impl->find_bus(name);
    return b && b->mute;
}

float Mixer::bus_gain(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    return _impl->gain_of(name);
}

void Mixer::pump(int frames, float* out) {
    if (frames <= 0) return;
    if (_impl->device != 0) {  // the device thread mixes; the caller only gets silence
        if (out) std::fill(out, out + frames * 2, 0.0f);
        return;
    }
    if (out) {
        mix(out, frames);
        return;
    }
    float scratch[512 * 2];
    while (frames > 0) {
        int n = std::min(frames, 512);
        mix(scratch, n);
        frames -= n;
    }
}

void Mixer::dispatch_events() {
    std::vector<FinishedEvent> batch;
    {
        std::lock_guard<std::mutex> guard(_impl->mutex);
        batch.swap(_impl->events);
    }
    for (const FinishedEvent& e : batch) {
        // Each event is checked just before delivery: an earlier handler may have stopped, restarted
        // or destroyed this player.
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> guard(_impl->mutex);
            auto& players = _impl->players;
            if (std::find(players.begin(), players.end(), e.player) == players.end()) continue;
            AudioPlayer::State& s = *e.player->state();
            if (s.uid != e.uid || !s.event_pending) continue;
            s.event_pending = false;
            handler = e.player->on_finished;
        }
        if (handler) handler();
    }
}

void Mixer::register_player(AudioPlayer* p) {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    _impl->players.push_back(p);
}

void Mixer::unregister_player(AudioPlayer* p) {
    std::lock_guard<std::mutex> guard(_impl->mutex);
    auto& players = _impl->players;
    players.erase(std::remove(players.begin(), players.end(), p), players.end());
    auto& events = _impl->events;
    events.erase(std::remove_if(events.begin(), events.end(), [p](const FinishedEvent& e) { return e.player == p; }),
                 events.end());
}

void Mixer::lock() { _impl->mutex.lock(); }
void Mixer::unlock() { _impl->mutex.unlock(); }

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> guard(_impl->mutex);
    _impl->mix_locked(out, frames);
}

}  // namespace rt
