// mixer.h: the mixer. One output at 32000 Hz stereo; named buses (gain in dB, mute) that all send
// into "Master"; players that play a stream on a bus with volume in dB, a pitch factor (resampling),
// pause and loop points; an end-of-playback event delivered on the main thread by dispatch_events().
// Streams: in-memory 16-bit PCM, and Ogg Vorbis (stb_vorbis), MP3 (libmpg123) and WAV decoded on the fly
// from bytes held in memory. With no device (headless, or the device cannot open) the mixer runs
// against a null sink: the App pulls one frame's worth of samples per frame so timing and events hold.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

constexpr int MIX_RATE = 32000;

// Linear gain from decibels and back (-80 dB and below counts as silence).
float db_to_linear(float db);
float linear_to_db(float linear);

// Decoder position state of one playing stream; produced by AudioStream::open().
class AudioCursor {
public:
    virtual ~AudioCursor() = default;
    // Writes up to `frames` stereo frames (interleaved float) at the stream's own rate; returns frames
    // written, 0 at the end of the stream or after a decode error.
    virtual int read(float* out, int frames) = 0;
    // Seeks to a frame of the stream's rate; false when the stream cannot seek.
    virtual bool seek(int64_t frame) = 0;
};

class AudioStream {
public:
    virtual ~AudioStream() = default;
    // A cursor reads the stream's data in place: the stream must outlive every cursor it opened.
    virtual std::unique_ptr<AudioCursor> open() const = 0;
    virtual int sample_rate() const = 0;
    virtual int channels() const = 0;           // of the source; cursors always deliver stereo
    virtual int64_t length_frames() const = 0;  // at sample_rate(); 0 when unknown
    double length_seconds() const;              // 0 when unknown
    // Looping: when on, the frame after loop_end - 1 is loop_begin (frames; loop_end <= 0 or past the
    // end = the end of the stream). Read when a player starts, so change them before play().
    bool loop = false;
    int64_t loop_begin = 0;
    int64_t loop_end = 0;
};

// In-memory 16-bit PCM (mono or stereo, interleaved).
class PcmSound : public AudioStream {
public:
    PcmSound(std::vector<int16_t> samples, int rate, int channels = 1);
    std::unique_ptr<AudioCursor> open() const override;
    int sample_rate() const override { return _rate; }
    int channels() const override { return _channels; }
    int64_t length_frames() const override;
    const std::vector<int16_t>& samples() const { return _samples; }
private:
    std::vector<int16_t> _samples;
    int _rate, _channels;
};

// Decodes from file bytes by content (OggS / ID3 or MPEG frame sync / RIFF WAVE); null and a warning
// naming `what` when the bytes are not a readable stream of that kind, or are damaged or cut off where
// the format can tell (Ogg page checksums, WAV chunk sizes, the MP3 Xing/Info byte count). A decode
// error that only shows during playback ends the stream there, like its end.
std::shared_ptr<AudioStream> load_ogg(std::string bytes, const std::string& what);
std::shared_ptr<AudioStream> load_mp3(std::string bytes, const std::string& what);
std::shared_ptr<AudioStream> load_wav(std::string bytes, const std::string& what);
// Picks the decoder by file extension (.ogg, .mp3, .wav); reads through Files from the resource tree.
std::shared_ptr<AudioStream> load_audio_res(const std::string& res_path);

class AudioPlayer;

class Mixer {
public:
    static Mixer& get();

    // Opens the SDL device (or the null sink when `null_sink` or the device fails). Safe to call twice.
    void open(bool null_sink);
    // Runs against the null sink at once and opens the SDL device on a thread of its own, which takes
    // over the mixing once the device plays (in the browser, which has no threads, the device opens
    // now). A sound system can take tens of milliseconds to answer; a window waiting for it shows later.
    void open_in_background();
    // Closes the device (after an opening still under way has finished) and leaves the mixer unopened.
    void close();
    bool has_device() const;

    // Buses: "Master" always exists. add_bus returns false when the name exists already.
    bool add_bus(const std::string& name, const std::string& send = "Master");
    bool has_bus(const std::string& name) const;
    void set_bus_volume_db(const std::string& name, float db);
    float bus_volume_db(const std::string& name) const;
    void set_bus_mute(const std::string& name, bool mute);
    bool is_bus_mute(const std::string& name) const;
    // Effective linear gain of a bus: the product of the linear gains along its send chain up to
    // "Master", 0 when any bus on the way is muted. A player on an unknown bus plays through "Master".
    float bus_gain(const std::string& name) const;

    // Null sink: mixes `frames` output frames now (the App calls it once per frame headless).
    void pump(int frames, float* out = nullptr);
    // Delivers end-of-playback events on the calling (main) thread.
    void dispatch_events();

    // Used by AudioPlayer: registration, and the lock that guards every player's state against the
    // device thread (mix() takes it itself).
    void register_player(AudioPlayer* p);
    void unregister_player(AudioPlayer* p);
    void lock();
    void unlock();
    // Mixes into interleaved stereo float, overwriting `out` (the device callback and pump both use it).
    void mix(float* out, int frames);

private:
    Mixer();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class AudioPlayer {
public:
    AudioPlayer();
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Stops the player (without a finished event) and gives it a new stream.
    void set_stream(std::shared_ptr<AudioStream> stream);
    std::shared_ptr<AudioStream> stream() const;
    // Starts from a position in the stream (unpaused); a finished event still queued is dropped.
    void play(double from_seconds = 0.0);
    // Stops and clears the pause; no finished event follows, even one already queued.
    void stop();
    void set_paused(bool paused);     // a paused player keeps its position and mixes nothing
    bool is_paused() const;
    bool is_playing() const;          // playing and not paused
    double position_seconds() const;  // playback position in the stream
    void set_volume_db(float db);
    float volume_db() const;
    void set_pitch(float factor);     // 1 = normal; resamples; limited to 1/64..64
    float pitch() const;
    void set_bus(const std::string& bus);
    const std::string& bus() const;
    // Called on the main thread (Mixer::dispatch_events) when a non-looping stream reaches its end.
    std::function<void()> on_finished;

    struct State;
    State* state() const { return _state.get(); }
private:
    std::unique_ptr<State> _state;
};

}  // namespace rt
