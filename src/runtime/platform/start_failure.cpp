// start_failure.cpp: the message box, the page's message and the stderr line.
#include "runtime/platform/start_failure.h"

#include <cstdio>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Puts the message where the canvas was, as plain text: the page has no other way to say anything.
EM_JS(void, tw_show_page_message, (const char* title, const char* text), {
    var box = document.createElement('div');
    box.setAttribute('role', 'alert');
    box.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;' +
                        'justify-content:center;padding:2em;background:#fff;color:#222;font:20px sans-serif;' +
                        'white-space:pre-line;text-align:center;z-index:10';
    var h = document.createElement('h1');
    h.textContent = UTF8ToString(title);
    var p = document.createElement('p');
    p.textContent = UTF8ToString(text);
    box.appendChild(h);
    box.appendChild(p);
    document.body.appendChild(box);
});
#endif

namespace rt {

void show_start_failure(const std::string& title, const std::string& message, bool window) {
    std::fprintf(stderr, "tintwise: %s\n%s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
    if (!window) return;
#ifdef __EMSCRIPTEN__
    tw_show_page_message(title.c_str(), message.c_str());
#else
    // Works before and without a window; when even this fails, stderr above is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
#endif
}

}  // namespace rt
