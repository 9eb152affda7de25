// startup_node.h: the node the game runs first, once the global services exist. On entering the tree
// it caps the frame rate, asks for landscape, logs the state "boot" and opens the start screen.
#pragma once
#include "runtime/scene/node.h"

namespace tw {

class StartupNode : public rt::Node {
public:
    static constexpr int MAX_FPS = 60;
    StartupNode() : rt::Node("Startup") {}

protected:
    void enter_tree() override;
};

}  // namespace tw
