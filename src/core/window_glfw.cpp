#include "core/window_glfw.h"

#include <GLFW/glfw3.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cstdint>

#include <array>
#include <cstdlib>
#include <iostream>

#include "core/glx_sub_buffer.h"
#include "core/heap.h"
#include "core/numeric.h"

namespace {

KeyCallback key_sink = nullptr;
MouseButtonCallback button_sink = nullptr;

struct KeyPair {
    int glfw;
    int game;
};

// Non-printable keys; printable keys share their character code.
constexpr KeyPair kSpecialKeys[] = {
    {GLFW_KEY_ESCAPE, keys::kEscape},
    {GLFW_KEY_UP, keys::kUp},
    {GLFW_KEY_DOWN, keys::kDown},
    {GLFW_KEY_LEFT, keys::kLeft},
    {GLFW_KEY_RIGHT, keys::kRight},
    {GLFW_KEY_LEFT_SHIFT, keys::kLeftShift},
    {GLFW_KEY_RIGHT_SHIFT, keys::kRightShift},
    {GLFW_KEY_LEFT_CONTROL, keys::kLeftControl},
    {GLFW_KEY_RIGHT_CONTROL, keys::kRightControl},
    {GLFW_KEY_LEFT_ALT, keys::kLeftAlt},
    {GLFW_KEY_RIGHT_ALT, keys::kRightAlt},
    {GLFW_KEY_TAB, keys::kTab},
    {GLFW_KEY_ENTER, keys::kEnter},
    {GLFW_KEY_BACKSPACE, keys::kBackspace},
    {GLFW_KEY_INSERT, keys::kInsert},
    {GLFW_KEY_DELETE, keys::kDelete},
    {GLFW_KEY_PAGE_UP, keys::kPageUp},
    {GLFW_KEY_PAGE_DOWN, keys::kPageDown},
    {GLFW_KEY_HOME, keys::kHome},
    {GLFW_KEY_END, keys::kEnd},
    {GLFW_KEY_KP_DIVIDE, keys::kKeypadDivide},
    {GLFW_KEY_KP_MULTIPLY, keys::kKeypadMultiply},
    {GLFW_KEY_KP_SUBTRACT, keys::kKeypadSubtract},
    {GLFW_KEY_KP_ADD, keys::kKeypadAdd},
    {GLFW_KEY_KP_DECIMAL, keys::kKeypadDecimal},
    {GLFW_KEY_KP_EQUAL, keys::kKeypadEqual},
    {GLFW_KEY_KP_ENTER, keys::kKeypadEnter},
    {GLFW_KEY_NUM_LOCK, keys::kNumLock},
    {GLFW_KEY_CAPS_LOCK, keys::kCapsLock},
    {GLFW_KEY_SCROLL_LOCK, keys::kScrollLock},
    {GLFW_KEY_PAUSE, keys::kPause},
    {GLFW_KEY_LEFT_SUPER, keys::kLeftSuper},
    {GLFW_KEY_RIGHT_SUPER, keys::kRightSuper},
    {GLFW_KEY_MENU, keys::kMenu},
};

struct KeyTables {
    std::array<int, GLFW_KEY_LAST + 1> to_game;
    std::array<int, keys::kCount> to_glfw;

    KeyTables() {
        to_game.fill(-1);
        to_glfw.fill(-1);
        auto add = [this](int glfw, int game) {
            to_game[glfw] = game;
            to_glfw[game] = glfw;
        };
        // Printable keys: GLFW 3 numbers them by their (upper-case) character.
        for (int c = GLFW_KEY_SPACE; c <= GLFW_KEY_GRAVE_ACCENT; ++c) {
            add(c, c);
        }
        for (int i = 0; i < 25; ++i) {
            add(GLFW_KEY_F1 + i, keys::kF1 + i);
        }
        for (int i = 0; i < 10; ++i) {
            add(GLFW_KEY_KP_0 + i, keys::kKeypad0 + i);
        }
        for (const KeyPair& pair : kSpecialKeys) {
            add(pair.glfw, pair.game);
        }
    }
};

const KeyTables& key_tables() {
    static const KeyTables tables;
    return tables;
}

void on_glfw_key(GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_REPEAT || !key_sink) {
        return;
    }
    const int game_key = game_key_from_glfw(key);
    if (game_key >= 0) {
        key_sink(game_key, action == GLFW_PRESS ? kActionPress : kActionRelease);
    }
}

WindowState& state_of(GLFWwindow* handle) {
    return *static_cast<WindowState*>(glfwGetWindowUserPointer(handle));
}

void on_glfw_mouse_button(GLFWwindow* handle, int button, int action, int) {
    // The library drops a motion to the window's top left pixel (where it
    // would have moved the pointer itself): a click there is still read
    // where it is.
    state_of(handle).pointer_moved = true;
    if (button_sink && button >= 0 && button < keys::kMouseButtonCount) {
        button_sink(button, action == GLFW_PRESS ? kActionPress : kActionRelease);
    }
}

// The reports after which the pointer may be elsewhere over the window: a
// motion, a crossing of its edge, the window moved (their values are not
// needed: the position is asked when it is next read).
template <typename... Reported>
void on_glfw_pointer_may_have_moved(GLFWwindow* handle, Reported...) {
    state_of(handle).pointer_moved = true;
}

void on_glfw_contents_lost(GLFWwindow* handle) {
    state_of(handle).contents_lost = true;
}

void on_glfw_size(GLFWwindow* handle, int width, int height) {
    WindowState& state = state_of(handle);
    state.width = width;
    state.height = height;
    state.resized = true;
    state.contents_lost = true;
    state.pointer_moved = true;
}

void on_glfw_error(int, const char* description) {
    std::cerr << description << std::endl;
}

int64_t monotonic_nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

int game_key_from_glfw(int glfw_key) {
    if (glfw_key < 0 || glfw_key > GLFW_KEY_LAST) {
        return -1;
    }
    return key_tables().to_game[glfw_key];
}

int glfw_key_from_game(int game_key) {
    if (game_key < 0 || game_key >= keys::kCount) {
        return -1;
    }
    return key_tables().to_glfw[game_key];
}

GlfwWindow::GlfwWindow() {
    // Wake from sleeps as close to the requested time as the kernel allows.
    prctl(PR_SET_TIMERSLACK, 1UL);
    // The software renderer allocates and frees megabytes around every draw
    // call: every program that draws keeps its freed heap pages (core/heap.h).
    configure_heap();
    glfwSetErrorCallback(on_glfw_error);
    started_ = glfwInit() == GLFW_TRUE;
    // The game never destroys its window; the library still ends cleanly at exit.
    std::atexit(glfwTerminate);
}

GlfwWindow::~GlfwWindow() {
    glfwTerminate();
}

void GlfwWindow::open(int width, int height, bool fullscreen, const std::string& title) {
    if (handle_ || !started_) {
        return;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWmonitor* monitor = nullptr;
    if (fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
            glfwWindowHint(GLFW_RED_BITS, mode->redBits);
            glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
            glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
            glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
            width = mode->width;
            height = mode->height;
        }
    }
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    handle_ = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
    if (!handle_) {
        return;
    }
    glfwMakeContextCurrent(handle_);
    glfwSwapInterval(0);
    // The user pointer is set before any callback that reads it.
    glfwSetWindowUserPointer(handle_, &state_);
    glfwSetKeyCallback(handle_, on_glfw_key);
    glfwSetMouseButtonCallback(handle_, on_glfw_mouse_button);
    // Uncovered or resized, the window must be shown whole again.
    // The size is asked once and then followed through the library's
    // reports: asking at every tick is a round trip to the X server.
    glfwSetWindowRefreshCallback(handle_, on_glfw_contents_lost);
    glfwSetFramebufferSizeCallback(handle_, on_glfw_size);
    glfwGetFramebufferSize(handle_, &state_.width, &state_.height);
    // So is the pointer's position, asked again only when the window's
    // events say it may have changed.
    glfwSetCursorPosCallback(handle_, on_glfw_pointer_may_have_moved<double, double>);
    glfwSetCursorEnterCallback(handle_, on_glfw_pointer_may_have_moved<int>);
    glfwSetWindowPosCallback(handle_, on_glfw_pointer_may_have_moved<int, int>);
    state_.pointer_moved = true;
    state_.contents_lost = true;
    shows_boxes_ = find_sub_buffer_copy();
}

bool GlfwWindow::is_open() const {
    return handle_ && !glfwWindowShouldClose(handle_);
}

void GlfwWindow::poll_events() {
    if (started_) {
        glfwPollEvents();
    }
    // The driver takes the window's new size at a swap, which a window shown
    // in boxes has no other: without one it would go on drawing, and copying
    // boxes, at the old size.
    if (state_.resized && shows_boxes_) {
        glfwSwapBuffers(handle_);
    }
    state_.resized = false;
}

void GlfwWindow::swap_buffers() {
    if (handle_) {
        glfwSwapBuffers(handle_);
    }
}

void GlfwWindow::show_boxes(const std::vector<WindowBox>& boxes) {
    if (!handle_ || !shows_boxes_ || boxes.empty()) {
        return;
    }
    // Every copy is a round trip to the X server, which costs more than the
    // pixels between the boxes: one copy of their bounds.
    int left = boxes.front().x, top = boxes.front().y;
    int right = left + boxes.front().width, bottom = top + boxes.front().height;
    for (const WindowBox& box : boxes) {
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }
    // GLX counts rows from the bottom of the window.
    copy_sub_buffer(left, state_.height - bottom, right - left, bottom - top);
}

bool GlfwWindow::take_contents_lost() {
    const bool lost = state_.contents_lost;
    state_.contents_lost = false;
    return lost;
}

double GlfwWindow::get_time() const {
    return started_ ? glfwGetTime() : 0.0;
}

void GlfwWindow::sleep_milliseconds(int ms) {
    if (ms <= 0) {
        return;
    }
    // The kernel wakes a sleeper a little late (a fraction of a millisecond,
    // more on a busy machine), and at 60 ticks per second that lateness alone
    // would cost a tick or more every second. Ask to wake earlier by the
    // lateness seen so far, so the sleep lasts the requested time on average.
    const int64_t start = monotonic_nanoseconds();
    const int64_t target = start + static_cast<int64_t>(ms) * 1000000;
    const int64_t wake = target - std::min<int64_t>(wake_lateness_ns_, 1000000);
    const timespec until{static_cast<time_t>(wake / 1000000000),
                         static_cast<long>(wake % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    const int64_t late = std::clamp<int64_t>(monotonic_nanoseconds() - wake, 0, 2000000);
    wake_lateness_ns_ += (late - wake_lateness_ns_) / 8;
}

bool GlfwWindow::is_key_held(int key) const {
    const int glfw_key = glfw_key_from_game(key);
    return handle_ && glfw_key >= 0 && glfwGetKey(handle_, glfw_key) == GLFW_PRESS;
}

bool GlfwWindow::is_mouse_button_held(int button) const {
    return handle_ && button >= 0 && button < keys::kMouseButtonCount &&
           glfwGetMouseButton(handle_, button) == GLFW_PRESS;
}

void GlfwWindow::get_cursor_position(int& x, int& y) const {
    // Over the window, the pointer moves only with a motion event. Outside
    // it, it stays where it was asked after leaving: no event reports it
    // there, and it is over nothing of the game's.
    if (handle_ && state_.pointer_moved) {
        glfwGetCursorPos(handle_, &state_.pointer_x, &state_.pointer_y);
        state_.pointer_moved = false;
    }
    x = truncate_to_int(state_.pointer_x);
    y = truncate_to_int(state_.pointer_y);
}

void GlfwWindow::get_size(int& width, int& height) const {
    width = handle_ ? state_.width : 0;
    height = handle_ ? state_.height : 0;
}

void GlfwWindow::get_desktop_size(int& width, int& height) const {
    width = height = 0;
    GLFWmonitor* monitor = started_ ? glfwGetPrimaryMonitor() : nullptr;
    if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
        width = mode->width;
        height = mode->height;
    }
}

void GlfwWindow::set_callbacks(KeyCallback keys, MouseButtonCallback buttons) {
    key_sink = keys;
    button_sink = buttons;
}
