// Program entry: builds the game manager with the real window and the game's
// frames table, and runs the main loop. Command-line arguments are not read.
#include <memory>

#include "core/background_file_writer.h"
#include "core/heap.h"
#include "core/window_glfw.h"
#include "gameplay/frames_table.h"
#include "runtime/game_manager.h"

int main() {
    configure_heap();  // freed bursts of objects keep their pages for the next
    // The manager lives for the whole process and is never destroyed: frames
    // and objects are left to the process exit.
    auto* manager = new GameManager(std::make_unique<GlfwWindow>(), make_game_frames);
    global_manager = manager;
    manager->run();
    // The frames are never ended here: the slot writes they handed over land now.
    background_file_writer().flush();
    return 0;
}
