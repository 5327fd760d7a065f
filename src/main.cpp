// Program entry: builds the game manager with the real window and runs the
// main loop. Command-line arguments are not read.
#include <memory>

#include "runtime/game_manager.h"
#include "runtime/window_glfw.h"

int main() {
    // The manager lives for the whole process and is never destroyed: frames
    // and objects are left to the process exit.
    auto* manager = new GameManager(std::make_unique<GlfwWindow>());
    global_manager = manager;
    manager->run();
    return 0;
}
