// audio_driver.cpp: frame and input hook of the audio service.
#include "services/audio/audio_driver.h"

#include "services/audio/audio.h"

namespace tw {

AudioDriver::AudioDriver(Audio& audio) : rt::Node("AudioDriver"), _audio(audio) {
    z_index = 4096;  // top-most: input is routed top-most first
    z_relative = false;
}

void AudioDriver::process(float dt) {
    _audio.process(dt);
    // Input is only wanted while the browser unlock is waiting.
    input_enabled = _audio.is_watching_input();
}

void AudioDriver::input(rt::InputEvent& event) { _audio.handle_input(event); }

}  // namespace tw
