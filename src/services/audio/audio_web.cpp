// audio_web.cpp: the browser's side of the audio service. Resuming the Web Audio context: outside the
// browser there is nothing to resume ("native"); inside it a small page script finds the context that
// SDL's browser audio keeps on the Module object, resumes it when suspended and reports its state. And
// music that arrives after the page started: every cue asks the page for one more track (never before
// the first press has unlocked sound), and the page calls tw_web_music_arrived() as each one lands.
#include "services/audio/audio.h"
#include "services/services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tw {

std::string Audio::resume_context() {
    if (_options.resume_web_context) return _options.resume_web_context();
    if (!_options.web) return "native";
#ifdef __EMSCRIPTEN__
    const char* state = emscripten_run_script_string(
        "(function(){try{"
        "var m=(typeof Module!=='undefined')?Module:null;"
        "var c=m&&m.SDL2&&m.SDL2.audioContext;"
        "if(!c)return 'missing';"
        "if(c.state==='suspended'||c.state==='interrupted'){try{c.resume();}catch(e){}}"
        "return String(c.state);"
        "}catch(e){return 'missing';}})()");
    return state ? std::string(state) : std::string("missing");
#else
    return "nojs";
#endif
}

void Audio::want_web_music() {
    if (_options.want_web_music) {
        _options.want_web_music();
        return;
    }
#ifdef __EMSCRIPTEN__
    if (_options.web) emscripten_run_script("if(Module.twWantMusic)Module.twWantMusic()");
#endif
}

void Audio::on_music_arrived() {
    // What failed to load before may simply not have arrived yet: the next cue may choose it.
    _broken_tracks.clear();
    // A cue made before any track had arrived found nothing to play; without a new cue the music would
    // stay silent for the whole session. A screen that holds the music, or the locked page, keeps it so.
    if (!is_music_enabled() || !_options.output || _music_held || _web_locked) return;
    if (is_music_active()) return;
    play_music();
}

}  // namespace tw

// Called by the page (web/pre.js) each time a music track has been written into the resource tree.
extern "C" void tw_web_music_arrived() {
    if (tw::Audio* audio = tw::svc::audio()) audio->on_music_arrived();
}
