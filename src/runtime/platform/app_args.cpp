// app_args.cpp: the runtime's own command-line options, as rows for a program's option table.
#include <filesystem>

#include "runtime/platform/app.h"
#include "runtime/platform/numbers.h"

namespace rt {

namespace {

// "WxH" with both sides whole numbers from 1 to MAX_VIEW_SIDE; "" or what is wrong.
std::string take_size(const std::string& text, int& w, int& h) {
    // Built before any check because both failure returns hand back this same text.
    std::string why = "--size wants WxH with each side from 1 to " + std::to_string(MAX_VIEW_SIDE) + ", got '" +
                      text + "'";
    // Splits at the first x or X: "640x480" gives "640" and "480", while "10x20x30" leaves "20x30"
    // to be read as the height.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return why;
    int a = 0, b = 0;
    // Both sides are read into locals, so a good width with a bad height leaves w and h untouched.
    if (!parse_int(text.substr(0, x), a, 1, MAX_VIEW_SIDE) || !parse_int(text.substr(x + 1), b, 1, MAX_VIEW_SIDE))
        return why;
    w = a;
    h = b;
    return {};
}

}  // namespace

// The rows keep references into c, so c must stay alive and in place for as long as the table may
// be parsed. Rows appear in the order they are added here, which is also their order in the usage
// text.
std::vector<cli::Option> app_options(AppConfig& c, unsigned which) {
    std::vector<cli::Option> rows;
    auto add = [&](unsigned bit, cli::Option o) {
        if (which & bit) rows.push_back(std::move(o));
    };
    add(APP_HEADLESS, {"--headless", "", "no window and no audio device; fixed 1/60 s steps, software renderer into an offscreen target",
                       [&c](const std::string&) { c.headless = true; return std::string(); }});
    add(APP_SIZE, {"--size", "WxH", "window or offscreen size, each side 1 to " + std::to_string(MAX_VIEW_SIDE) + " (default 1024x768)",
                   [&c](const std::string& v) { return take_size(v, c.width, c.height); }});
    // Both window mode rows hang on one bit and write the same field; parse() calls them in
    // argument order, so the later one on the command line wins.
    add(APP_WINDOW_MODE, {"--windowed", "", "start in a window; F11 or Alt+Enter switches while playing",
                          [&c](const std::string&) { c.fullscreen = false; return std::string(); }});
    add(APP_WINDOW_MODE, {"--fullscreen", "", "start full screen; F11 or Alt+Enter switches while playing",
                          [&c](const std::string&) { c.fullscreen = true; return std::string(); }});
    add(APP_FRAMES, {"--frames", "N", "quit after N frames",
                     [&c](const std::string& v) { return cli::take_int("--frames", v, 1, INT32_MAX, c.frames); }});
    add(APP_CAPTURE, cli::text_option("--capture", "FILE", "write the last frame as PNG when quitting (works with a real window too)", c.capture));
    add(APP_RES, {"--res", "DIR", "resource tree (default: res next to the executable, i.e. build/res)",
                  [&c](const std::string& v) {
                      // With an error code the check does not throw; a path that cannot be
                      // examined gets the same answer as one that is no folder.
                      std::error_code ec;
                      if (!std::filesystem::is_directory(v, ec)) return "--res wants a folder, '" + v + "' is not one";
                      c.res_dir = v;
                      return std::string();
                  }});
    add(APP_USER_DIR, cli::text_option("--user-dir", "DIR", "user data directory (default: the platform's per-user folder)", c.user_dir));
    return rows;
}

}  // namespace rt
