// encoded_stream.h: a stream decoded on the fly from file bytes held in memory (runtime internal). The
// Ogg Vorbis and MP3 streams differ only in the decoder a cursor opens over the bytes, so they are one
// class given that opening function (rejected: a subclass per format, two copies of the same fields).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/audio/mixer.h"

namespace rt {

class EncodedStream final : public AudioStream {
public:
    // A cursor with its own decoder over `bytes` (which outlive it); `channels` is the file's. Null when
    // the decoder cannot open.
    using OpenCursor = std::unique_ptr<AudioCursor> (*)(const std::string& bytes, int channels);

    EncodedStream(std::string bytes, int rate, int channels, int64_t frames, OpenCursor open_cursor)
        : _bytes(std::move(bytes)), _rate(rate), _channels(channels), _frames(frames), _open_cursor(open_cursor) {}
    std::unique_ptr<AudioCursor> open() const override { return _open_cursor(_bytes, _channels); }
    int sample_rate() const override { return _rate; }
    int channels() const override { return _channels; }
    int64_t length_frames() const override { return _frames; }

private:
    std::string _bytes;
    int _rate, _channels;
    int64_t _frames;
    OpenCursor _open_cursor;
};

}  // namespace rt
