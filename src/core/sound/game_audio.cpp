// game_audio.cpp: wiring of the audio service to SfxSynth and MusicLibrary.
#include "core/sound/game_audio.h"

#include <nlohmann/json.hpp>

#include "core/sound/music_library.h"
#include "core/sound/sfx_synth.h"
#include "services/services.h"

namespace tw {

AudioSources game_audio_sources() {
    AudioSources s;
    s.effect_ids.assign(SfxSynth::IDS.begin(), SfxSynth::IDS.end());
    s.build_effect = [](const std::string& id) -> std::shared_ptr<rt::AudioStream> { return SfxSynth::build_one(id); };
    s.scan_music = [](bool force) { MusicLibrary::all_tracks(force); };
    s.music_keys = [] { return MusicLibrary::all_paths(); };
    s.music_library_summary = [] { return MusicLibrary::summary(); };
    s.load_music = [](const std::string& key) { return MusicLibrary::load_stream(key); };
    s.expand_music_key = [](const std::string& key) { return MusicLibrary::expand_keys(key); };
    return s;
}

std::shared_ptr<Audio> make_game_audio(ServiceHost& host) {
    AudioOptions options;
    options.music_after_frames = 2;  // a track's reading waits until the start screen has been drawn
    return std::make_shared<Audio>(host.prefs(), host.log(), game_audio_sources(), options);
}

}  // namespace tw
