// shot_main.cpp: the screenshot tool. Runs the game's screens with the global services instead of the
// normal start-up, drives each shot's screen into its state and writes one PNG per shot to "shots" in
// the user data directory. Player data is left as it was: paintings, thumbnails, math sessions and
// results are not written and the preferences are never saved.
//
//   tintwise-shot [--headless] [--user-dir DIR] [--res DIR] [WxH] [shot ...]
//
// A shot is screen[:language][@frame] ("paint", "math_game_played", "start_scene:de@30"); without any,
// the default list of nineteen shots is taken.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/sound/game_audio.h"
#include "runtime/platform/app.h"
#include "runtime/platform/system.h"
#include "screens/screen_registry.h"
#include "services/services.h"
#include "tools/shot/shot_run.h"
#include "tools/shot/shot_token.h"

int main(int argc, char** argv) {
    rt::AppConfig config = rt::parse_app_args(argc, argv);
    // The runtime's --size is honoured within the same bounds as a plain "WxH" argument.
    int width = config.width, height = config.height;
    width = std::clamp(width, tw::ShotLimits::MIN_SIDE, tw::ShotLimits::MAX_SIDE);
    height = std::clamp(height, tw::ShotLimits::MIN_SIDE, tw::ShotLimits::MAX_SIDE);
    std::vector<std::string> tokens;
    for (const std::string& arg : config.args)
        if (!tw::parse_window_size(arg, width, height)) tokens.push_back(arg);
    config.width = width;
    config.height = height;
    config.fullscreen = false;
    config.frames = -1;
    config.capture.clear();
    config.audio = false;  // captures need no sound, and a tool run should stay quiet
    config.design_width = 1024;
    config.design_height = 768;
    rt::App app;
    if (!app.init(config)) return 1;
    rt::sys::set_max_fps(60);

    tw::ServiceOptions options;
    options.make_audio = tw::make_game_audio;
    auto services = std::make_unique<tw::ServiceHost>(std::move(options));
    services->screens()->attach(&app.tree());
    tw::register_screens(*services->screens());

    tw::ShotRunOptions run_options;
    run_options.on_done = [] { rt::sys::quit(); };
    app.tree().root()->add<tw::ShotRun>(std::move(tokens), std::move(run_options));

    app.on_shutdown = [&] { services.reset(); };
    int code = app.run();
    services.reset();
    return code;
}
