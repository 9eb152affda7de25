// audio_web.cpp: resuming the browser's Web Audio context. Outside the browser there is nothing to
// resume ("native"); inside it a small page script finds the context that SDL's browser audio keeps on
// the Module object, resumes it when suspended and reports its state.
#include "services/audio/audio.h"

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

}  // namespace tw
