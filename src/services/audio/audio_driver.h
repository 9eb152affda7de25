// audio_driver.h: the node that gives the audio service its frame. It sits under the tree's root above
// everything (so input reaches it before any screen), calls Audio::process every frame and passes
// input on to Audio::handle_input without ever consuming it. Rejected alternative: a frame callback
// in the App, which would tie the runtime to a service.
#pragma once
#include "runtime/scene/node.h"

namespace tw {

class Audio;

class AudioDriver : public rt::Node {
public:
    explicit AudioDriver(Audio& audio);

protected:
    void process(float dt) override;
    void input(rt::InputEvent& event) override;

private:
    Audio& _audio;
};

}  // namespace tw
