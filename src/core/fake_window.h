// A scriptable window for running frames headless: no GL, a clock that only
// moves when told to (or when the loop sleeps), and input a test queues up.
#pragma once

#include <array>
#include <deque>

#include "core/tuning.h"
#include "core/window.h"

class FakeWindow : public Window {
public:
    void open(int width, int height, bool fullscreen, const std::string& title) override;
    bool is_open() const override { return open_; }
    bool has_gl() const override { return false; }
    void poll_events() override;
    void swap_buffers() override { ++swaps; }
    double get_time() const override { return now; }
    void sleep_milliseconds(int ms) override;
    bool is_key_held(int key) const override;
    bool is_mouse_button_held(int button) const override;
    void get_cursor_position(int& x, int& y) const override;
    void get_size(int& width, int& height) const override;
    void get_desktop_size(int& width, int& height) const override;
    void set_callbacks(KeyCallback keys, MouseButtonCallback buttons) override;

    // Script: events are delivered at the next poll, in order.
    void queue_key(int key, int action);
    void queue_mouse_button(int button, int action);
    void set_key_held(int key, bool held);
    void set_cursor(int x, int y);
    void set_size(int width, int height);
    void close() { open_ = false; }

    // Runs once at the start of every poll, before queued events; lets a test act
    // at a given tick.
    void (*on_poll)(FakeWindow&) = nullptr;

    double now = 0.0;  // seconds; advanced by sleeps
    int sleeps = 0;    // number of sleep calls
    int last_sleep_ms = -1;
    int polls = 0;
    int swaps = 0;
    int opens = 0;
    bool opened_fullscreen = false;
    bool fails_to_open = false;  // open leaves it closed, like a display that is missing
    std::string title;

private:
    struct Event {
        bool key;
        int code;
        int action;
    };
    bool open_ = false;
    int width_ = tuning::kLogicalWidth, height_ = tuning::kLogicalHeight;
    int desktop_width_ = 1920, desktop_height_ = 1080;
    int cursor_x_ = 0, cursor_y_ = 0;
    std::array<bool, keys::kCount> held_keys_{};
    std::array<bool, keys::kMouseButtonCount> held_buttons_{};
    std::deque<Event> events_;
    KeyCallback key_callback_ = nullptr;
    MouseButtonCallback button_callback_ = nullptr;
};
