// audio_pcm.cpp: in-memory 16-bit PCM sounds (the synthesised effects and the keep-alive tone).
#include <algorithm>

#include "runtime/audio/mixer.h"
#include "runtime/platform/log.h"

namespace rt {

namespace {

// Reads a PcmSound's samples in place, widening mono to both channels.
class PcmCursor : public AudioCursor {
public:
    // Keeps a reference, not a copy, so the sound must outlive its cursor.
    explicit PcmCursor(const PcmSound& sound) : _sound(sound) {}

    int read(float* out, int frames) override {
        const std::vector<int16_t>& s = _sound.samples();
        const int ch = _sound.channels();
        int64_t total = _sound.length_frames();
        // The clamp gives 0 at the end, which tells the caller there is no more; with 100 frames,
        // position 90 and 64 asked for, it gives 10.
        int n = static_cast<int>(std::clamp<int64_t>(total - _pos, 0, frames));
        const int16_t* src = s.data() + _pos * ch;
        // Maps -32768 to exactly -1.0 and 32767 to just below 1.0.
        constexpr float SCALE = 1.0f / 32768.0f;
        for (int i = 0; i < n; ++i) {
            float l = src[i * ch] * SCALE;
            out[i * 2] = l;
            out[i * 2 + 1] = ch == 2 ? src[i * 2 + 1] * SCALE : l;
        }
        _pos += n;
        return n;
    }

    bool seek(int64_t frame) override {
        // Seeking to the very end is allowed: the next read() then returns 0.
        if (frame < 0 || frame > _sound.length_frames()) return false;
        _pos = frame;
        return true;
    }

private:
    const PcmSound& _sound;
    int64_t _pos = 0;
};

}  // namespace

PcmSound::PcmSound(std::vector<int16_t> samples, int rate, int channels)
    : _samples(std::move(samples)), _rate(rate), _channels(channels) {
    // The channel count is settled first, because the remainder below and length_frames() divide
    // by it.
    if (_channels != 1 && _channels != 2) {
        warn("audio: PCM sound with " + std::to_string(_channels) + " channels, playing it as mono");
        _channels = 1;
    }
    if (_rate <= 0) {
        warn("audio: PCM sound with sample rate " + std::to_string(_rate) + ", using " + std::to_string(MIX_RATE));
        _rate = MIX_RATE;
    }
    // With one or two channels at most one sample is left over, so a single pop is enough: 5
    // stereo samples become 4, or 2 frames.
    if (_samples.size() % _channels != 0) _samples.pop_back();  // half a stereo frame cannot play
}

std::unique_ptr<AudioCursor> PcmSound::open() const { return std::make_unique<PcmCursor>(*this); }

int64_t PcmSound::length_frames() const { return static_cast<int64_t>(_samples.size()) / _channels; }

}  // namespace rt
