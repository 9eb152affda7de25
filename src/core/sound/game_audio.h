// game_audio.h: the audio service as the game runs it, fed by the effect synthesiser and the music
// library. The service lives a layer below these modules, so the program hands this factory to the
// service host: `options.make_audio = tw::make_game_audio;`.
#pragma once
#include <memory>

#include "services/audio/audio.h"

namespace tw {

class ServiceHost;

// The sound modules as the service's sources.
AudioSources game_audio_sources();
// Creates the service with the host's preferences and session log.
std::shared_ptr<Audio> make_game_audio(ServiceHost& host);

}  // namespace tw
