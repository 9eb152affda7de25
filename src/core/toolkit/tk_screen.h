// tk_screen.h: the base of every screen. It gives a screen its "World" node kept at the view centre,
// builds the screen's layout file under it, fades it in, finds nodes by name and turns button presses
// into calls of the screen's handlers, looked up by the button's message text. C++ has no reflection,
// so each screen registers its handler methods under their own names (TW_HANDLER(ButtonStart)).
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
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

    std::string layout_name;
    rt::Node* world = nullptr;
    float drag_cancel_distance = 0.0f;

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
    // Sets the text of node(name) and refits a button caption.
    void set_text(const std::string& name, const std::string& value);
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
