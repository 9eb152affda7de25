// web_viewport.h: records the browser's visual viewport once per run in the web build (the window size
// can differ from what the page shows on phones), then sends `changed` so screens re-fit themselves.
// Outside the web build it does nothing.
#pragma once
#include <string>

#include "runtime/types.h"
#include "services/signal.h"

namespace tw {

class GameLog;

// The browser's answer "width,height" as a size; anything that is not exactly two parts gives (0, 0).
rt::Vec2 parse_viewport_answer(const std::string& answer);

class WebViewport {
public:
    explicit WebViewport(GameLog* log);

    // Logs "web viewport" with the window and visual sizes and sends changed; at most once per run.
    void log_viewport(const std::string& answer);
    bool has_logged() const { return _logged; }

    Signal changed;

private:
    GameLog* _log;
    bool _logged = false;
};

}  // namespace tw
