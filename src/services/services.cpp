// services.cpp: creation order, teardown order and the process-wide lookups.
#include "services/services.h"

#include "runtime/platform/system.h"

namespace tw {
namespace {
ServiceHost* g_current = nullptr;
}

ServiceHost::ServiceHost(ServiceOptions o) : _previous(g_current) {
    // Published first, so a service that looks another up while it is made finds those made before it.
    g_current = this;
    if (o.log) _log = std::make_unique<GameLog>(std::move(o.log_options));
    // Before anything can draw a random choice: the preferences, the language and the first screen.
    if (o.random_seed) {
        rt::sys::rng().seed(*o.random_seed);
        if (_log) _log->info("State", "random seed", {{"seed", std::to_string(*o.random_seed)}});
    }
    if (o.prefs) _prefs = std::make_unique<Prefs>(_log.get(), o.prefs_file);
    if (o.data) _data = std::make_unique<GameData>(_prefs.get());
    if (o.loc) _loc = std::make_unique<Loc>(_prefs.get(), _data.get(), _log.get(), std::move(o.loc_options));
    // The audio service's place: after Loc (it logs and reads the volumes), before Screens.
    if (o.audio && o.make_audio) _audio = o.make_audio(*this);
    if (o.screens) _screens = std::make_unique<Screens>(_log.get(), _prefs.get(), _data.get());
    if (o.viewport) _viewport = std::make_unique<WebViewport>(_log.get());
}

ServiceHost::~ServiceHost() {
    _viewport.reset();
    _screens.reset();
    _audio.reset();
    _loc.reset();
    _data.reset();
    _prefs.reset();  // saves what changed; may still log to the session
    _log.reset();    // appends the summary
    g_current = _previous;
}

ServiceHost* ServiceHost::current() { return g_current; }

namespace svc {
GameLog* log() { return g_current ? g_current->log() : nullptr; }
Prefs* prefs() { return g_current ? g_current->prefs() : nullptr; }
GameData* data() { return g_current ? g_current->data() : nullptr; }
Loc* loc() { return g_current ? g_current->loc() : nullptr; }
Audio* audio() { return g_current ? g_current->audio() : nullptr; }
Screens* screens() { return g_current ? g_current->screens() : nullptr; }
WebViewport* viewport() { return g_current ? g_current->viewport() : nullptr; }
}  // namespace svc

}  // namespace tw
