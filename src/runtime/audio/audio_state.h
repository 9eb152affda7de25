// audio_state.h: what one player holds while it plays (runtime internal). The mixer reads and writes it
// on the device thread; the AudioPlayer methods change it on the main thread, both under the mixer lock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/mixer.h"

namespace rt {

struct AudioPlayer::State {
    static constexpr int BUFFER_FRAMES = 1024;

    uint64_t uid = 0;  // tells a live player from a new one at the same address
    // Declared before the cursor so the cursor is destroyed first: it reads the stream's data.
    std::shared_ptr<AudioStream> stream;
    std::unique_ptr<AudioCursor> cursor;
    bool playing = false;
    bool paused = false;
    bool event_pending = false;  // a finished event is queued and not yet delivered or cancelled
    float volume_db = 0.0f;
    float pitch = 1.0f;
    std::string bus = "Master";

    // Stream facts copied at play(), so the device thread never reads fields the game may change.
    int rate = MIX_RATE;
    bool loop = false;
    int64_t loop_begin = 0;
    int64_t loop_end = 0;

    // Resampler: the output lies between source frames f0 and f1, `frac` of the way.
    bool primed = false;
    int64_t start_frame = 0;  // where play() asked to begin
    float f0[2] = {0, 0}, f1[2] = {0, 0};
    int64_t f0_index = 0, f1_index = 0;
    bool f1_valid = false;
    double frac = 0.0;
    float last_gain = -1.0f;  // gain of the previous block, ramped from to avoid zipper noise; <0 = none

    // Decoded frames not yet consumed, and the source position of the cursor.
    std::vector<float> buffer = std::vector<float>(BUFFER_FRAMES * 2);
    int buffer_len = 0, buffer_idx = 0;
    int64_t buffer_start = 0;
    int64_t src_pos = 0;
    bool src_ended = false;

    // Puts the resampler back to "not started" at `frame`.
    void reset(int64_t frame) {
        primed = false;
        start_frame = frame;
        frac = 0.0;
        f0_index = f1_index = frame;
        f1_valid = false;
        buffer_len = buffer_idx = 0;
        buffer_start = src_pos = frame;
        src_ended = false;
        last_gain = -1.0f;
    }
};

}  // namespace rt
