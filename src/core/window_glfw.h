// The real window: GLFW 3 with an OpenGL compatibility context. Keys are
// translated to the game's numbers here; repeats and keys the game has no
// number for are dropped.
#pragma once

#include <cstdint>

#include "core/window.h"

struct GLFWwindow;

// What the window library reports of the window between polls.
struct WindowState {
    int width = 0, height = 0;   // of the drawable area, in pixels
    bool contents_lost = false;  // since the last Window::take_contents_lost
    bool resized = false;        // since the last poll
    // The pointer may have moved relative to the window since its position
    // was last asked: it moved over the window (or, with a button held,
    // anywhere), entered or left it, a button went down or up, or the window
    // moved or changed size.
    bool pointer_moved = true;
    double pointer_x = 0, pointer_y = 0;  // as last asked, in window pixels
};

class GlfwWindow : public Window {
public:
    GlfwWindow();  // starts the window library
    ~GlfwWindow() override;

    void open(int width, int height, bool fullscreen, const std::string& title) override;
    bool is_open() const override;
    bool has_gl() const override { return handle_ != nullptr; }
    void poll_events() override;
    void swap_buffers() override;
    bool can_show_boxes() const override { return shows_boxes_; }
    void show_boxes(const std::vector<WindowBox>& boxes) override;
    bool take_contents_lost() override;
    double get_time() const override;
    void sleep_milliseconds(int ms) override;
    bool is_key_held(int key) const override;
    bool is_mouse_button_held(int button) const override;
    void get_cursor_position(int& x, int& y) const override;
    void get_size(int& width, int& height) const override;
    void get_desktop_size(int& width, int& height) const override;
    void set_callbacks(KeyCallback keys, MouseButtonCallback buttons) override;

private:
    // False when the library could not start (no display): the window then
    // never opens, and the calls that would only repeat the library's complaint
    // are skipped.
    bool started_ = false;
    GLFWwindow* handle_ = nullptr;
    int64_t wake_lateness_ns_ = 0;  // running average of how late sleeps wake
    bool shows_boxes_ = false;      // the driver copies parts of the back buffer
    // Mutable for the pointer's position, which get_cursor_position asks
    // of the library only when it may have changed.
    mutable WindowState state_;
};

// Key number translation between the window library and the game (-1: none).
int game_key_from_glfw(int glfw_key);
int glfw_key_from_game(int game_key);
