// GameManager: the program's single top-level object. It owns the current
// frame pointer, the global stores and the sound player, opens the window on
// the first frame's request, runs the main loop at 60 ticks per second, draws
// each tick into an 800x512 off-screen target and shows it letterboxed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/tuning.h"
#include "core/window.h"
#include "graphics/render_target.h"
#include "runtime/frame_timer.h"

class Frame;
class Redraw;
class GlobalValues;
class GlobalStrings;
class Media;

// Where the 800x512 picture lands in a window of the given size.
struct Letterbox {
    int x = 0, y = 0;
    int width = tuning::kLogicalWidth, height = tuning::kLogicalHeight;
    bool operator==(const Letterbox&) const = default;
};
Letterbox compute_letterbox(int window_width, int window_height);

class GameManager;

// The eight frames, by index: 0 Initialization, 1 Logotypes, 2 Game Title,
// 3 Main Menu, 4 Gameplay, 5 Jump To Gameplay, 6 Error, 7 Credits.
using FramesTable = std::array<std::unique_ptr<Frame>, 8>;
// Builds the frames table for a manager; the game's comes from main.
using FramesFactory = std::function<FramesTable(GameManager*)>;

class GameManager {
public:
    // Takes the window backend and the frames factory, builds the frames (the
    // first switch) and starts "Initialization". The frames live as long as
    // the manager.
    GameManager(std::unique_ptr<Window> window, FramesFactory make_frames);
    ~GameManager();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The main loop; returns when it ends, after the audio shut-down.
    void run();
    // One frame update: 0 leave the loop, 1 go on, 2 a frame switch happened.
    // A frame that set next_frame in on_start switches without a tick.
    int update_frame();
    // Ends the current frame and starts frame 0..7; -2 restarts the game.
    void set_frame(int index);
    void reset_globals();
    // Opens the window once; later calls do nothing.
    void create_window(bool fullscreen);
    // Draws the current frame off-screen and puts it letterboxed into the
    // window's back buffer; show() then shows it.
    void present();
    // Shows what the last present changed in the window's back buffer: only
    // those boxes where the window keeps its back buffer, otherwise by a swap.
    void show();
    void on_key(int key, int action);
    void on_mouse_button(int button, int action);
    bool is_fullscreen() const { return fullscreen_; }
    void set_frame_rate(int rate) { timer.target_rate = rate; }
    // Turns the cursor's window position into the logical screen.
    void update_mouse_position();

    // The frame at index 0..7 of the table.
    Frame& get_frame(int index) { return *frames_[static_cast<std::size_t>(index)]; }

    Frame* frame = nullptr;
    std::unique_ptr<GlobalValues> values;
    std::unique_ptr<GlobalStrings> strings;
    std::unique_ptr<Media> media;
    FrameTimer timer;
    int mouse_x = 0, mouse_y = 0;
    Letterbox letterbox;
    uint32_t offscreen_texture = 0;
    uint32_t offscreen_framebuffer = 0;
    // A frame's first draws, kept while they stay the same (runtime/redraw.h);
    // made with the window, and the redraw of the frame whose draws it holds.
    RenderTarget kept_draws;
    const Redraw* kept_draws_owner = nullptr;
    // The redraw of the frame whose last draw the off-screen target holds;
    // null when none.
    const Redraw* offscreen_redraw = nullptr;
    // The frame in the window's row order, which the present copies into the
    // window when it is unscaled (graphics/render_target.h); made with the
    // window where the driver can, and the memory the frame passes through.
    RenderTarget window_order;
    std::vector<uint32_t> window_order_rows;
    bool window_order_current = false;  // holds what the off-screen target holds
    // Where the window keeps its back buffer (Window::can_show_boxes): the
    // back buffer holds the window-order target's frame, unscaled, at this
    // size of the window; 0 x 0 when it does not.
    int back_buffer_width = 0, back_buffer_height = 0;
    // The window pixels the last present changed, which show() shows.
    std::vector<WindowBox> presented_boxes;
    // Draws frames into this target from now on and hands it to the shaders
    // that read the screen behind an object.
    void use_offscreen_target(uint32_t texture, uint32_t framebuffer);

    Window& window() { return *window_; }

private:
    // How this present puts the frame into the window.
    struct PresentPlan {
        int window_width = 0, window_height = 0;
        bool unscaled = false;              // the frame at its own size
        bool through_window_order = false;  // copied through the window-order target
        bool partly = false;                // only the boxes the draw changed
        bool fills_window = false;          // no bars around the frame
    };

    // Closes the audio device, then frees the sound player; once.
    void shut_down_audio();
    // Prepares the visit's draw at its first present and draws the frame
    // into the off-screen target; whether any pixel may have changed.
    bool draw_frame();
    // Pixel coordinates of the window, y down.
    void use_window_projection(int w, int h);
    // Decides how the frame goes into the window (takes the window's
    // contents-lost report).
    PresentPlan plan_present(int w, int h);
    // Copies the frame, or what changed of it, into the back buffer with
    // blits, letterboxed.
    void blit_frame(const PresentPlan& plan, bool changed);
    // Without blits: the frame drawn whole as a textured quad, letterboxed.
    void draw_frame_quad(int w, int h);

    std::unique_ptr<Window> window_;
    FramesFactory make_frames_;
    FramesTable frames_;
    bool frames_built_ = false;
    bool window_opened_ = false;
    bool fullscreen_ = false;
    // Cleared at each frame start; the next present prepares the visit's draw.
    bool frame_prepared_ = false;
};

// The program's manager; set by main after construction.
extern GameManager* global_manager;

// The window library's input callbacks; they forward to global_manager.
void key_callback(int key, int action);
void mouse_button_callback(int button, int action);

// The GL extensions the game draws with, in the order they are asked for.
inline constexpr const char* kRequiredGlExtensions[] = {
    "GL_EXT_framebuffer_object", "GL_ARB_vertex_shader", "GL_ARB_fragment_shader",
    "GL_ARB_texture_non_power_of_two"};

// True when every required GL extension is present; prints a line for the
// first one missing (the later ones are not asked).
bool check_gl_extensions();
bool check_gl_extension(const char* name);
// Prints the line for a missing extension.
void report_missing_gl_extension(const char* name);
// Prints the quitting line and ends the program with status 1.
[[noreturn]] void quit_for_missing_gl_extensions();
