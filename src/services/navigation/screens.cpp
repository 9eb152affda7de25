// screens.cpp: the screen map, the "Level" rule and the deferred switch.
#include "services/navigation/screens.h"

#include <cctype>
#include <climits>

#include "runtime/platform/app.h"
#include "runtime/scene/scene_tree.h"
#include "services/game_data.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"

namespace tw {

Screens::Screens(GameLog* log, Prefs* prefs, GameData* data)
    : _log(log), _prefs(prefs), _data(data), _alive(std::make_shared<Screens*>(this)) {}

Screens::~Screens() {
    *_alive = nullptr;
    clear();
}

void Screens::clear() {
    _pending_file.clear();
    if (rt::Node* h = _holder.get())
        while (h->child_count() > 0) h->remove_child(h->child(h->child_count() - 1)).reset();
    _current = {};
    _current_file.clear();
}

void Screens::attach(rt::SceneTree* tree) { _tree = tree; }

rt::SceneTree* Screens::tree() const {
    if (_tree) return _tree;
    rt::App* app = rt::App::current();
    return app ? &app->tree() : nullptr;
}

void Screens::register_screen(const std::string& file, Factory factory) { _factories[file] = std::move(factory); }

bool Screens::has_screen(const std::string& file) const {
    auto it = _factories.find(file);
    return it != _factories.end() && it->second;
}

int Screens::level_of(const std::string& name) {
    if (name.rfind("Level", 0) != 0) return 0;
    // Leading digits after an optional sign, like a lenient integer read; no digits reads as 0.
    std::string rest = name.substr(5);
    size_t i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) negative = rest[i++] == '-';
    long long n = 0;
    for (; i < rest.size() && std::isdigit((unsigned char)rest[i]); ++i) {
        n = n * 10 + (rest[i] - '0');
        if (n > INT_MAX) return 0;  // no such level: treated like a name without a number
    }
    return negative ? 0 : (int)n;
}

std::optional<std::string> Screens::screen_file(const std::string& name) {
    std::string n = name.rfind("Level", 0) == 0 ? std::string("Paint") : name;
    for (const auto& e : SCREEN_MAP)
        if (e.name == n) return std::string(e.file);
    return std::nullopt;
}

void Screens::go_to(const std::string& name) {
    bool is_level = name.rfind("Level", 0) == 0;
    if (is_level) {
        int level = level_of(name);
        if (level > 0 && _data) _data->current_level = level;
    }
    std::string target = is_level ? "Paint" : name;
    auto file = screen_file(target);
    if (!file) {
        if (_log) _log->error("Scene", "unknown screen", {{"name", target}});
        return;
    }
    if (!has_screen(*file)) {
        if (_log) _log->error("Scene", "screen not registered", {{"name", target}, {"file", *file}});
        return;
    }
    rt::SceneTree* t = tree();
    if (!t) {
        if (_log) _log->error("Scene", "no scene tree", {{"name", target}});
        return;
    }
    if (_prefs) _prefs->save();
    // Several calls in one frame: the last one wins and only one switch runs, so two screens never
    // live side by side (rejected alternative: one deferred switch per call, which would build and
    // throw away the screens in between).
    bool queued = !_pending_file.empty();
    _pending_file = *file;
    if (!queued) {
        std::weak_ptr<Screens*> alive = _alive;
        t->call_deferred([alive] {
            if (auto p = alive.lock(); p && *p) (*p)->switch_now();
        });
    }
}

rt::Node* Screens::holder() {
    if (rt::Node* h = _holder.get()) return h;
    rt::SceneTree* t = tree();
    if (!t || !t->root()) return nullptr;
    auto node = std::make_unique<rt::Node>(HOLDER_NAME);
    rt::Node* h = t->root()->add_child(std::move(node));
    _holder = h->ref();
    return h;
}

void Screens::switch_now() {
    std::string file = std::move(_pending_file);
    _pending_file.clear();
    // A switch dropped by clear(): its deferred call must not tear down a screen built since.
    if (file.empty()) return;
    rt::Node* h = holder();
    if (!h) return;
    // The old screen leaves the tree and is destroyed whole before the next one exists.
    clear();
    auto it = _factories.find(file);
    std::unique_ptr<rt::Node> screen = it != _factories.end() && it->second ? it->second() : nullptr;
    if (!screen) {
        if (_log) _log->error("Scene", "screen not created", {{"file", file}});
        return;
    }
    _current_file = file;
    _current = h->add_child(std::move(screen))->ref();
}

}  // namespace tw
