// services.h: the global services of one run and the lookups that find them. A ServiceHost creates
// them in dependency order (GameLog, Prefs, GameData, Loc, Audio, Screens, WebViewport) and destroys
// them in reverse, so the preferences save and the session summary are written at the end. Lookups
// return null for a service the host was made without: widgets and tests work with only what they need.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/game_data.h"
#include "services/log/game_log.h"
#include "services/loc/loc.h"
#include "services/prefs/prefs.h"
#include "services/navigation/screens.h"
#include "services/navigation/web_viewport.h"

namespace tw {

class Audio;  // src/services/audio/ (optional slot)
class ServiceHost;

struct ServiceOptions {
    bool log = true, prefs = true, data = true, loc = true, audio = true, screens = true, viewport = true;
    GameLogOptions log_options = GameLogOptions::for_environment();
    std::string prefs_file = Prefs::FILE_NAME;
    LocOptions loc_options;
    // Makes the audio service once Loc exists and before Screens; without it the slot stays empty.
    std::function<std::shared_ptr<Audio>(ServiceHost&)> make_audio;
    // Seeds the shared generator (rt::sys::rng) once the session log is open and logs the seed, so a
    // run can be replayed with --seed. The game passes its --seed or rt::sys::entropy_seed(); unset
    // leaves the generator alone, for tests and tools that seed it themselves.
    std::optional<uint64_t> random_seed;
};

class ServiceHost {
public:
    explicit ServiceHost(ServiceOptions options = {});
    // Reverse order of creation: WebViewport, Screens, Audio, Loc, GameData, Prefs (saves), GameLog (summary).
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    GameLog* log() const { return _log.get(); }
    Prefs* prefs() const { return _prefs.get(); }
    GameData* data() const { return _data.get(); }
    Loc* loc() const { return _loc.get(); }
    Audio* audio() const { return _audio.get(); }
    Screens* screens() const { return _screens.get(); }
    WebViewport* viewport() const { return _viewport.get(); }

    // The host the lookups below answer from (the most recently made one still alive).
    static ServiceHost* current();

private:
    std::unique_ptr<GameLog> _log;
    std::unique_ptr<Prefs> _prefs;
    std::unique_ptr<GameData> _data;
    std::unique_ptr<Loc> _loc;
    // shared_ptr: it holds its own deleter, so this header needs no complete Audio type.
    std::shared_ptr<Audio> _audio;
    std::unique_ptr<Screens> _screens;
    std::unique_ptr<WebViewport> _viewport;
    ServiceHost* _previous = nullptr;
};

// Lookups by name; each is null when no host is alive or the host has no such service.
namespace svc {
GameLog* log();
Prefs* prefs();
GameData* data();
Loc* loc();
Audio* audio();
Screens* screens();
WebViewport* viewport();
}  // namespace svc

}  // namespace tw
