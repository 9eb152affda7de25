// web_viewport.cpp: the browser query (web build only) and the parsing of its answer.
#include "services/navigation/web_viewport.h"

#include <charconv>
#include <cmath>

#include "runtime/platform/numbers.h"
#include "runtime/platform/system.h"
#include "services/log/game_log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tw {
namespace {

// One part of the answer as a whole number of pixels; a part that is not a number reads as 0.
float parse_part(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    if (a == std::string::npos) return 0.0f;
    // A leading number counts even with text after it ("412px"), as the browser answer may carry units.
    std::string_view part = std::string_view(s).substr(a, b + 1 - a);
    size_t len = part.find_first_not_of("-0123456789.eE");
    double d = 0.0;
    if (!rt::parse_real(part.substr(0, len), d) || !std::isfinite(d)) return 0.0f;
    return (float)std::round(d);
}

}  // namespace

rt::Vec2 parse_viewport_answer(const std::string& answer) {
    size_t comma = answer.find(',');
    if (comma == std::string::npos || answer.find(',', comma + 1) != std::string::npos) return {0, 0};
    return {parse_part(answer.substr(0, comma)), parse_part(answer.substr(comma + 1))};
}

WebViewport::WebViewport(GameLog* log) : _log(log) {
#ifdef __EMSCRIPTEN__
    // The page's visual viewport when it has one (pinch zoom, on-screen keyboard), else the window.
    const char* script =
        "(function(){if(typeof window==='undefined')return '';var v=window.visualViewport;"
        "return v?Math.round(v.width)+','+Math.round(v.height):window.innerWidth+','+window.innerHeight;})()";
    const char* answer = emscripten_run_script_string(script);
    if (answer && *answer) log_viewport(answer);
#endif
}

void WebViewport::log_viewport(const std::string& answer) {
    if (_logged) return;
    _logged = true;
    if (_log)
        _log->info("Device", "web viewport",
                   {{"window", rt::sys::window_pixels()}, {"visual", parse_viewport_answer(answer)}});
    changed.emit();
}

}  // namespace tw
