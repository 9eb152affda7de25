// tk_screen.h: the base of every screen. It gives a screen its "World" node kept at the view centre,
// builds the screen's layout file under it, fades it in, stretches its backdrops to the view, finds nodes
// by name and turns button presses into calls of the screen's handlers, looked up by the button's message
// text. C++ has no reflection, so each screen registers its handler methods under their own names
// (TW_HANDLER(ButtonStart)). It also holds what every screen does alike: setting texts from their keys,
// going to another screen and playing an effect, so no screen keeps a copy of its own.
#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/scene/input.h"
#include "runtime/scene/node.h"

namespace tw {

class BmLabel;
class TkButton;
class TkNode;

class TkScreen : public rt::Node {
public:
    static constexpr float FADE_TIME = 0.18f;

    explicit TkScreen(std::string layout_name);
    ~TkScreen() override;

    // A layout node's name with the key of the text it shows.
    using TextKey = std::pair<const char*, const char*>;

    std::string layout_name;
    rt::Node* world = nullptr;
    float drag_cancel_distance = 0.0f;
    // The layout nodes stretched to the view's aspect on entry (before setup) and at every resize (before
    // on_resize): the background and the title bar, unless a screen names others.
    std::vector<std::string> backdrops{"SpriteBackground", "PanelUp"};

    // Hooks a screen overrides.
    virtual void setup() {}
    virtual void on_resize() {}
    virtual void on_escape() {}

    // Pops in the named nodes one after another, `step` seconds apart (names not found are skipped).
    void stagger_in(const std::vector<std::string>& names, float step = 0.045f);
    // The first layout node under the screen with exactly that name (depth first), or null.
    TkNode* node(const std::string& name) const;
    // The label of node(name), or null.
    BmLabel* label_of(const std::string& name) const;
    // Sets the text of node(name), or of the first node of that name under `under`, and refits a button
    // caption.
    void set_text(const std::string& name, const std::string& value, const rt::Node* under = nullptr);
    // Sets each named node's text to its key's text in the current language (text_or_key): the first
    // node of that name under `under`, or under the whole screen when it is null.
    void set_texts(std::span<const TextKey> texts, const rt::Node* under = nullptr);
    void set_texts(std::initializer_list<TextKey> texts, const rt::Node* under = nullptr);
    // Stretches every backdrop the layout has (TkLayout::fit_background); missing names are skipped.
    void fit_backdrops();
    // Leaves for the screen of that name; nothing happens without the navigation service.
    static void go_to(const std::string& screen);
    // Plays an effect at a pitch, or at a pitch varied by up to `spread`; silent without the audio service.
    static void play_sound(const std::string& sound, float pitch = 1.0f);
    static void play_sound_varied(const std::string& sound, float spread = 0.06f);
    // Collects every button under the screen again and connects each new one to the dispatcher.
    void refresh_buttons();
    // The button a press at a global point would hit: highest z-order, later in tree order on ties.
    TkButton* button_at(rt::Vec2 point) const;
    rt::Vec2 view_size() const;
    TkButton* armed() const;
    const std::vector<rt::NodeRef>& buttons() const { return _buttons; }

    // Registers a handler for a button message's method name.
    void add_handler(const std::string& name, std::function<void()> fn);
    void add_handler_arg(const std::string& name, std::function<void(const std::string&)> fn);
    bool has_handler(const std::string& name) const { return _handlers.count(name) != 0; }
    // Sends a button message: splits off the argument, plays the press sound, calls the handler.
    void dispatch(const std::string& message);

protected:
    void enter_tree() override;
    // Escape and button presses; screens that override it call TkScreen::input first.
    void input(rt::InputEvent& event) override;

private:
    void center_world();
    void handle_resize();
    void disarm();
    struct Handler {
        std::function<void()> plain;
        std::function<void(const std::string&)> with_arg;
    };
    std::unordered_map<std::string, Handler> _handlers;
    std::vector<rt::NodeRef> _buttons;
    std::vector<rt::NodeRef> _connected;
    rt::NodeRef _armed;
    rt::Vec2 _press_point;
    int _resize_listener = 0;
    int _viewport_listener = 0;
    bool _entered = false;
};

}  // namespace tw

// Registers a handler method under its own name: TW_HANDLER(ButtonStart) calls this->ButtonStart().
#define TW_HANDLER(method) add_handler(#method, [this] { method(); })
// The same for a method that takes the message's argument as text.
#define TW_HANDLER_ARG(method) add_handler_arg(#method, [this](const std::string& arg) { method(arg); })
