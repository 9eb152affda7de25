// main.cpp: the game's entry point. For now it starts the runtime and shows the runtime's demo scene;
// the game's own start-up replaces the scene once the services exist.
#include "runtime/app.h"
#include "runtime/demo_scene.h"

int main(int argc, char** argv) {
    rt::App app;
    if (!app.init(rt::parse_app_args(argc, argv))) return 1;
    rt::build_demo_scene(app.tree().root());
    return app.run();
}
