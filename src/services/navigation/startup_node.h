// startup_node.h: the node the game runs first, once the global services exist. On entering the tree
// it caps the frame rate, asks for landscape, logs the state "boot" and opens the start screen; a
// start that must wait for something (the browser's later fonts) opens it once that is there.
#pragma once
#include <functional>

#include "runtime/scene/node.h"

namespace tw {

class StartupNode : public rt::Node {
public:
    static constexpr int MAX_FPS = 60;
    // The longest a start waits for its condition: a fetch that never ends must not leave a child
    // before an empty screen.
    static constexpr float HOLD_LIMIT_S = 8.0f;
    StartupNode() : rt::Node("Startup") {}
    // Opens the start screen on the first frame `ready` answers true (checked every frame from entering
    // the tree) or after HOLD_LIMIT_S seconds. Call before the node enters the tree.
    void hold_until(std::function<bool()> ready) { _ready = std::move(ready); }

protected:
    void enter_tree() override;
    void process(float dt) override;

private:
    // Opens the start screen (once) and logs how long the start was held when it was.
    void open_start();
    std::function<bool()> _ready;
    float _held_s = 0.0f;
    bool _opened = false;
};

}  // namespace tw
