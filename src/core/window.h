// The window seam: what the main loop, the frames and the input helpers need of
// the window library. Key numbers are the game's own (GLFW 2.7 codes 0..325:
// printable keys by upper-case character code, Space 32, Escape 257, F1 258..F25
// 282, Up 283, Down 284, Left 285, Right 286, Enter 294, ...); mouse buttons 0..7.
// Two backends: GlfwWindow (core/window_glfw.h) and FakeWindow
// (core/fake_window.h), which runs whole frames headless in tests.
#pragma once

#include <string>
#include <vector>

namespace keys {
constexpr int kSpace = 32;
constexpr int kSpecial = 256;
constexpr int kEscape = 257;
constexpr int kF1 = 258;  // F1..F25 are 258..282
constexpr int kF9 = 266;
constexpr int kUp = 283;
constexpr int kDown = 284;
constexpr int kLeft = 285;
constexpr int kRight = 286;
constexpr int kLeftShift = 287;
constexpr int kRightShift = 288;
constexpr int kLeftControl = 289;
constexpr int kRightControl = 290;
constexpr int kLeftAlt = 291;
constexpr int kRightAlt = 292;
constexpr int kTab = 293;
constexpr int kEnter = 294;
constexpr int kBackspace = 295;
constexpr int kInsert = 296;
constexpr int kDelete = 297;
constexpr int kPageUp = 298;
constexpr int kPageDown = 299;
constexpr int kHome = 300;
constexpr int kEnd = 301;
constexpr int kKeypad0 = 302;  // keypad 0..9 are 302..311
constexpr int kKeypadDivide = 312;
constexpr int kKeypadMultiply = 313;
constexpr int kKeypadSubtract = 314;
constexpr int kKeypadAdd = 315;
constexpr int kKeypadDecimal = 316;
constexpr int kKeypadEqual = 317;
constexpr int kKeypadEnter = 318;
constexpr int kNumLock = 319;
constexpr int kCapsLock = 320;
constexpr int kScrollLock = 321;
constexpr int kPause = 322;
constexpr int kLeftSuper = 323;
constexpr int kRightSuper = 324;
constexpr int kMenu = 325;
constexpr int kLast = 325;
constexpr int kCount = 326;
constexpr int kMouseButtonCount = 8;
}  // namespace keys

constexpr int kActionRelease = 0;
constexpr int kActionPress = 1;

// Receives key and mouse-button presses and releases during Window::poll_events.
using KeyCallback = void (*)(int key, int action);
using MouseButtonCallback = void (*)(int button, int action);

// A box of window pixels, rows counted from the top.
struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
};

class Window {
public:
    virtual ~Window() = default;

    // Opens the window (and its GL context when the backend has one).
    // Fullscreen covers the desktop; otherwise a resizable window of width x height.
    virtual void open(int width, int height, bool fullscreen, const std::string& title) = 0;
    // True while the window is open (false before opening and after closing).
    virtual bool is_open() const = 0;
    // True when drawing may issue GL calls.
    virtual bool has_gl() const = 0;
    virtual void poll_events() = 0;
    // Shows the back buffer, which is undefined afterwards.
    virtual void swap_buffers() = 0;
    // True when show_boxes can show parts of the back buffer, which then keeps
    // what was drawn into it.
    virtual bool can_show_boxes() const { return false; }
    // Shows those boxes of the back buffer in the window; the rest of the
    // window keeps what it showed.
    virtual void show_boxes(const std::vector<WindowBox>&) {}
    // True once after the window lost what it showed (uncovered, resized):
    // the next show must be whole.
    virtual bool take_contents_lost() { return false; }
    // Seconds since the window library started.
    virtual double get_time() const = 0;
    virtual void sleep_milliseconds(int ms) = 0;
    virtual bool is_key_held(int key) const = 0;
    virtual bool is_mouse_button_held(int button) const = 0;
    // Cursor position in window pixels.
    virtual void get_cursor_position(int& x, int& y) const = 0;
    // Size of the drawable area in pixels.
    virtual void get_size(int& width, int& height) const = 0;
    virtual void get_desktop_size(int& width, int& height) const = 0;
    virtual void set_callbacks(KeyCallback keys, MouseButtonCallback buttons) = 0;
};

// The program's window; null until a backend is installed.
Window* get_window();
void set_window(Window* window);

// How long a sleep of the given seconds lasts: 0 ms for exactly 0, 1 ms for
// anything below a millisecond (a late tick still yields), otherwise the time
// rounded to the nearest millisecond.
int sleep_milliseconds_for(double seconds);
