/*
 * Implements the scripted window. open records the request and takes the desktop size when
 * fullscreen. Queued key and button events wait in one FIFO until poll_events applies them to the
 * held arrays and hands each to its callback. Sleeps advance the clock by the time slept. Counters
 * record each open, poll, sleep and swap, so a test can check how the loop drove the window.
 */
#include "core/fake_window.h"

void FakeWindow::open(int width, int height, bool fullscreen, const std::string& window_title) {
    // Counted before the failure check, so an open that fails still counts.
    ++opens;
    if (fails_to_open) {
        return;
    }
    open_ = true;
    opened_fullscreen = fullscreen;
    title = window_title;
    if (fullscreen) {
        width_ = desktop_width_;
        height_ = desktop_height_;
    } else {
        width_ = width;
        height_ = height;
    }
}

void FakeWindow::poll_events() {
    ++polls;
    if (on_poll) {
        // The hook runs before the queue is drained, so any event it queues is delivered in this
        // same poll.
        on_poll(*this);
    }
    while (!events_.empty()) {
        const Event event = events_.front();
        events_.pop_front();
        if (event.key) {
            // Only kActionPress marks the code held; any other action clears it.
            held_keys_[event.code] = event.action == kActionPress;
            if (key_callback_) {
                key_callback_(event.code, event.action);
            }
        } else {
            held_buttons_[event.code] = event.action == kActionPress;
            if (button_callback_) {
                button_callback_(event.code, event.action);
            }
        }
    }
}

void FakeWindow::sleep_milliseconds(int ms) {
    ++sleeps;
    last_sleep_ms = ms;
    // Milliseconds become seconds: a 16 ms sleep advances now by 0.016.
    now += ms / 1000.0;
}

bool FakeWindow::is_key_held(int key) const {
    return key >= 0 && key < keys::kCount && held_keys_[key];
}

bool FakeWindow::is_mouse_button_held(int button) const {
    return button >= 0 && button < keys::kMouseButtonCount && held_buttons_[button];
}

void FakeWindow::get_cursor_position(int& x, int& y) const {
    x = cursor_x_;
    y = cursor_y_;
}

void FakeWindow::get_size(int& width, int& height) const {
    // A closed window reports 0 by 0 but keeps its stored size for later reports.
    width = open_ ? width_ : 0;
    height = open_ ? height_ : 0;
}

void FakeWindow::get_desktop_size(int& width, int& height) const {
    width = desktop_width_;
    height = desktop_height_;
}

void FakeWindow::set_callbacks(KeyCallback keys, MouseButtonCallback buttons) {
    key_callback_ = keys;
    button_callback_ = buttons;
}

void FakeWindow::queue_key(int key, int action) {
    // Out-of-range codes are dropped here, so poll_events can index the arrays without a check.
    if (key >= 0 && key < keys::kCount) {
        events_.push_back({true, key, action});
    }
}

void FakeWindow::queue_mouse_button(int button, int action) {
    if (button >= 0 && button < keys::kMouseButtonCount) {
        events_.push_back({false, button, action});
    }
}

void FakeWindow::set_key_held(int key, bool held) {
    if (key >= 0 && key < keys::kCount) {
        held_keys_[key] = held;
    }
}

void FakeWindow::set_cursor(int x, int y) {
    cursor_x_ = x;
    cursor_y_ = y;
}

void FakeWindow::set_size(int width, int height) {
    width_ = width;
    height_ = height;
}
