// signal.h: a notification without arguments and its listeners, each with an id so a screen can
// disconnect when it is discarded. A listener may connect or disconnect listeners (itself included)
// while the signal is being sent: only listeners still connected when their turn comes are called.
#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

class Signal {
public:
    // Adds a listener; the id (never 0) is what disconnect takes.
    int connect(std::function<void()> fn) {
        _listeners.emplace_back(++_next_id, std::move(fn));
        return _next_id;
    }
    void disconnect(int id) {
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (_listeners[i].first == id) {
                _listeners.erase(_listeners.begin() + (ptrdiff_t)i);
                return;
            }
    }
    // Calls the listeners in the order they connected.
    void emit() {
        std::vector<int> ids;
        for (const auto& l : _listeners) ids.push_back(l.first);
        for (int id : ids) {
            for (const auto& l : _listeners)
                if (l.first == id) {
                    auto fn = l.second;  // a copy: the listener may disconnect itself while running
                    fn();
                    break;
                }
        }
    }
    int listener_count() const { return (int)_listeners.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> _listeners;
    int _next_id = 0;
};

}  // namespace tw
