// tk_screen.cpp: screen entry, the world's centring and backdrops, hit testing, press routing, dispatch,
// and the texts, navigation and sounds every screen shares.
#include "core/toolkit/tk_screen.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/system.h"
#include "runtime/scene/tween.h"
#include "services/audio/audio.h"
#include "services/loc/loc.h"
#include "services/navigation/screens.h"
#include "services/services.h"

namespace tw {

// Turns a layout name into a running screen and routes input to its handlers. On first entry it
// builds the nodes under a centred world, gathers their buttons, then lets the subclass set up
// before the fade starts. A pointer press arms one button, and later pointer events either
// complete or cancel that same button. A button's pressed message goes through the dispatcher,
// which looks up the handler by the part before the colon. Buttons are held by references that can
// turn null, so each use checks them.
TkScreen::TkScreen(std::string layout) : rt::Node("Screen"), layout_name(std::move(layout)) {
    input_enabled = true;
}

TkScreen::~TkScreen() {
    // Both callbacks capture this screen, so they have to be removed before it goes. An id of 0
    // means nothing was registered, as when the screen never entered a tree.
    if (_resize_listener) rt::sys::remove_resize_listener(_resize_listener);
    if (_viewport_listener)
        if (WebViewport* vp = svc::viewport()) vp->changed.disconnect(_viewport_listener);
}

void TkScreen::center_world() {
    if (!world) return;
    rt::Vec2 v = rt::sys::view_size();
    // Rounding down keeps the world's origin on whole units: a view 1025 wide puts it at x 512,
    // not 512.5.
    world->position = {std::floor(v.x / 2.0f), std::floor(v.y / 2.0f)};
    world->scale = {1, 1};
}

void TkScreen::handle_resize() {
    center_world();
    fit_backdrops();
    // Comes last so that an override finds the world already centred and the backdrops already
    // stretched.
    on_resize();
}

void TkScreen::enter_tree() {
    if (_entered) return;  // a screen is entered once
    _entered = true;
    world = add<rt::Node>("World");
    center_world();
    _resize_listener = rt::sys::add_resize_listener([this] { handle_resize(); });
    if (WebViewport* vp = svc::viewport()) _viewport_listener = vp->changed.connect([this] { handle_resize(); });
    if (!layout_name.empty()) TkLayout::build(world, TkLayout::load_nodes(layout_name));
    // Runs before setup, so it finds only the layout's buttons; a button added in setup or later
    // gets no presses until refresh_buttons is called again.
    refresh_buttons();
    if (GameLog* log = svc::log()) log->scene(layout_name);
    fit_backdrops();
    setup();
    world->modulate.a = 0.0f;
    auto fade = world->create_tween();
    fade->tween_property(world, rt::Prop::ModulateAlpha, 1.0f, FADE_TIME).trans(rt::Trans::Linear);
}

void TkScreen::stagger_in(const std::vector<std::string>& names, float step) {
    int i = 0;
    for (const auto& name : names) {
        TkNode* n = node(name);
        if (!n) continue;
        Juice::pop_in(n, (float)i * step);
        // Counts only the nodes found, so a missing name leaves no gap: with a step of 0.045, the
        // second of three names missing gives delays of 0 and 0.045.
        ++i;
    }
}

TkNode* TkScreen::node(const std::string& name) const { return find_tk_node(this, name); }

BmLabel* TkScreen::label_of(const std::string& name) const {
    TkNode* n = node(name);
    return n ? n->find_label() : nullptr;
}

void TkScreen::set_text(const std::string& name, const std::string& value, const rt::Node* under) {
    if (TkNode* n = find_tk_node(under ? under : this, name)) n->set_text(value);
}

void TkScreen::set_texts(std::span<const TextKey> texts, const rt::Node* under) {
    for (const auto& [name, key] : texts) set_text(name, text_or_key(key), under);
}

void TkScreen::set_texts(std::initializer_list<TextKey> texts, const rt::Node* under) {
    set_texts(std::span<const TextKey>(texts.begin(), texts.size()), under);
}

void TkScreen::fit_backdrops() {
    for (const auto& name : backdrops) TkLayout::fit_background(node(name));
}

void TkScreen::go_to(const std::string& screen) {
    if (Screens* s = svc::screens()) s->go_to(screen);
}

void TkScreen::play_sound(const std::string& sound, float pitch) {
    if (Audio* audio = svc::audio()) audio->play(sound, pitch);
}

void TkScreen::play_sound_varied(const std::string& sound, float spread) {
    if (Audio* audio = svc::audio()) audio->play_varied(sound, spread);
}

void TkScreen::refresh_buttons() {
    _buttons.clear();
    std::function<void(rt::Node*)> walk = [&](rt::Node* n) {
        for (const auto& c : n->children()) {
            if (auto* b = dynamic_cast<TkButton*>(c.get())) _buttons.push_back(b->ref());
            walk(c.get());
        }
    };
    walk(this);
    // Connect each button once, however often the list is rebuilt.
    _connected.erase(std::remove_if(_connected.begin(), _connected.end(), [](const rt::NodeRef& r) { return !r; }),
                     _connected.end());
    for (const auto& ref : _buttons) {
        if (std::find(_connected.begin(), _connected.end(), ref) != _connected.end()) continue;
        // A second connection would run the handler twice for one press, which is why connected
        // buttons are remembered apart from the list that is cleared on each rebuild.
        if (auto* b = ref.as<TkButton>()) b->connect_pressed([this](const std::string& m) { dispatch(m); });
        _connected.push_back(ref);
    }
}

TkButton* TkScreen::button_at(rt::Vec2 point) const {
    TkButton* best = nullptr;
    int best_z = 0;
    for (const auto& ref : _buttons) {
        auto* b = ref.as<TkButton>();
        if (!b || !b->contains(point)) continue;
        rt::Node* host = b->parent();
        int z = host ? host->z_index : 0;
        // Depth is the z_index of the button's parent. With hits at z 5, 9 and 9 in tree order,
        // the third wins, because an equal z replaces the earlier choice.
        if (!best || z >= best_z) {
            best = b;
            best_z = z;
        }
    }
    return best;
}

rt::Vec2 TkScreen::view_size() const { return rt::sys::view_size(); }

TkButton* TkScreen::armed() const { return _armed.as<TkButton>(); }

void TkScreen::disarm() { _armed = rt::NodeRef(); }

void TkScreen::input(rt::InputEvent& ev) {
    switch (ev.type) {
    case rt::InputType::Key:
        if (ev.key == rt::KeyCode::Escape && ev.key_pressed && !ev.repeat) {
            // Marked as consumed even when on_escape is left as the empty default. Repeats from a
            // held key are ignored, so one press acts once.
            ev.consumed = true;
            on_escape();
        }
        break;
    case rt::InputType::PointerDown: {
        _press_point = ev.position;
        TkButton* b = button_at(ev.position);
        // A press on empty space also clears whatever was armed before.
        _armed = b ? b->ref() : rt::NodeRef();
        if (b) b->press_down();
        break;
    }
    case rt::InputType::PointerUp: {
        TkButton* b = armed();
        // Cleared before the button is told, so anything the press sets off finds no button armed.
        disarm();
        if (b) {
            if (b->contains(ev.position)) b->press_up();
            else b->press_cancel();
        }
        break;
    }
    case rt::InputType::PointerMotion: {
        TkButton* b = armed();
        if (!b) break;
        // A limit of 0 turns the distance check off. With a limit of 12, a drag of (9, 12)
        // measures 15 and cancels. Sliding back does not arm the button again; that takes a new
        // press.
        bool too_far = drag_cancel_distance > 0.0f && ev.position.distance_to(_press_point) > drag_cancel_distance;
        if (too_far || !b->contains(ev.position)) {
            disarm();
            b->press_cancel();
        }
        break;
    }
    default:
        break;
    }
}

// A name holds one handler: registering it again, in either form, replaces the earlier one.
void TkScreen::add_handler(const std::string& name, std::function<void()> fn) { _handlers[name] = {std::move(fn), {}}; }

void TkScreen::add_handler_arg(const std::string& name, std::function<void(const std::string&)> fn) {
    _handlers[name] = {{}, std::move(fn)};
}

void TkScreen::dispatch(const std::string& message) {
    if (message.empty()) return;
    std::string method = message;
    std::string arg;
    size_t colon = message.find(':');
    // Only the first colon splits: "Pick:3:b" gives "Pick" and "3:b". A message that starts with a
    // colon stays whole as the method name.
    if (colon != std::string::npos && colon > 0) {
        method = message.substr(0, colon);
        arg = message.substr(colon + 1);
    }
    auto it = _handlers.find(method);
    if (it == _handlers.end()) {
        if (GameLog* log = svc::log()) log->warning("Scene", "no handler for " + message, {{"screen", layout_name}});
        return;
    }
    if (Audio* audio = svc::audio()) audio->play_button(message);
    Handler h = it->second;  // a copy: the handler may replace handlers or discard the screen
    // The form that suits the message is tried first, then the other. "Pick:" counts as having no
    // argument, a plain handler drops an argument it is sent, and one that takes an argument may
    // receive empty text.
    if (arg.empty()) {
        if (h.plain) h.plain();
        else if (h.with_arg) h.with_arg(arg);
    } else {
        if (h.with_arg) h.with_arg(arg);
        else if (h.plain) h.plain();
    }
}

}  // namespace tw
