// The real window's pointer position, moved on the X server from a
// connection of the test's own, as another program (or the player) moves it.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/window_glfw.h"
#include "support/shown_window.h"

namespace {

class WindowPointer : public ::testing::Test {
protected:
    // One window for the suite: the library starts once in a process.
    static void SetUpTestSuite() {
        window_ = new GlfwWindow;
        window_->open(800, 512, false, "Pointer");
    }

    void SetUp() override {
        ASSERT_TRUE(window_->is_open());
        glfwGetWindowPos(glfwGetCurrentContext(), &left_, &top_);
        // The pointer starts far from the window.
        ASSERT_TRUE(move_pointer_on_screen(1500, 1000));
        settle_at({1500 - left_, 1000 - top_});
    }

    // Moves the pointer to a point of the window (and clicks there); the
    // window's events about it wait for the next poll.
    void move_in_window(int x, int y, bool click = false) {
        ASSERT_TRUE(move_pointer_on_screen(left_ + x, top_ + y, click));
    }

    // Polls until the window's events have brought the position to `point`,
    // or a long while on a busy machine; the position then.
    std::pair<int, int> settle_at(std::pair<int, int> point) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        window_->poll_events();
        while (position() != point && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            window_->poll_events();
        }
        return position();
    }

    std::pair<int, int> position() const {
        int x = 0, y = 0;
        window_->get_cursor_position(x, y);
        return {x, y};
    }

    static GlfwWindow* window_;
    int left_ = 0, top_ = 0;
};

GlfwWindow* WindowPointer::window_ = nullptr;

TEST_F(WindowPointer, FollowsThePointerOverTheWindowFromItsEvents) {
    using Point = std::pair<int, int>;
    const Point points[] = {{100, 200}, {799, 511}, {1, 0}, {0, 1}, {400, 300}};
    for (const Point& point : points) {
        move_in_window(point.first, point.second);
        EXPECT_EQ(settle_at(point), point);
    }
    // Asked again with no event in between, it is where the events left it:
    // the window has not read the move yet.
    const Point before = position();
    move_in_window(250, 260);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(settle_at({250, 260}), Point(250, 260));
}

TEST_F(WindowPointer, IsOutsideTheWindowOnceItLeaves) {
    move_in_window(300, 300);
    ASSERT_EQ(settle_at({300, 300}), std::make_pair(300, 300));
    move_in_window(900, 700);
    EXPECT_EQ(settle_at({900, 700}), std::make_pair(900, 700));
    // Coming back over the window, it is followed again.
    move_in_window(20, 30);
    EXPECT_EQ(settle_at({20, 30}), std::make_pair(20, 30));
}

TEST_F(WindowPointer, AClickAtTheTopLeftPixelIsReadWhereItIs) {
    move_in_window(60, 70);
    ASSERT_EQ(settle_at({60, 70}), std::make_pair(60, 70));
    move_in_window(0, 0, true);
    EXPECT_EQ(settle_at({0, 0}), std::make_pair(0, 0));
}

}  // namespace
