// audio_fuzz.h: plays a decoded stream the way a mixer player does: reads about a second, seeks into
// the middle and reads on. Frame counts must stay within what was asked for.
#pragma once
#include <cstdlib>
#include <memory>
#include <vector>

#include "runtime/audio/mixer.h"

namespace twfuzz {

inline void play_stream(const std::shared_ptr<rt::AudioStream>& stream) {
    if (!stream) return;
    if (stream->sample_rate() <= 0 || stream->channels() <= 0) std::abort();
    (void)stream->length_seconds();
    auto cursor = stream->open();
    if (!cursor) return;
    std::vector<float> buffer(2 * 1024);
    int64_t total = 0;
    for (int i = 0; i < 32; ++i) {
        int got = cursor->read(buffer.data(), 1024);
        if (got < 0 || got > 1024) std::abort();
        if (got == 0) break;
        total += got;
    }
    if (cursor->seek(total / 2))
        for (int i = 0; i < 4 && cursor->read(buffer.data(), 1024) > 0; ++i) {}
}

}  // namespace twfuzz
