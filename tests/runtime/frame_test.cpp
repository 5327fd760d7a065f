// Frame: the tick, the destroy queue, per-type lists, key buffers, scrolling
// and named loops, run headless.
#include "runtime/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/frame_object.h"
#include "runtime/layer.h"

namespace {

// Shared log that every Probe writes to, in call order; SetUp clears it, so each test compares the
// exact sequence of updates and deletions one tick or one on_end produced.
std::vector<std::string> events;

// A FrameObject that logs when the frame updates it and when the frame deletes it; a "delete"
// entry appearing exactly once shows the object was deleted exactly once.
class Probe : public FrameObject {
public:
    Probe(const std::string& name, int type_id) : FrameObject(name, 0, 0, type_id) {}
    ~Probe() override { events.push_back("delete " + name); }
    void update(float) override { events.push_back("update " + name); }
};

// A frame whose event code is a function the test sets.
class ScriptFrame : public Frame {
public:
    // Default height 512; the scroll test passes 3072 so that the display centre has room to move
    // vertically.
    ScriptFrame(int height = 512) : Frame("Test", 800, height, Color(1, 2, 3), 0, nullptr) {}
    // Called once per update tick, after the objects already present have been updated and before
    // the destroy queue is emptied.
    void handle_events() override {
        if (script) {
            script(*this);
        }
    }
    std::function<void(ScriptFrame&)> script;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // Two layers, so objects can be placed on layer 0 or 1; an index such as 9 has no layer.
        frame.add_layer(1, 1, true);
        frame.add_layer(0, 0, true);
    }
    // on_end deletes whatever objects and backdrops a test leaves behind, so every Probe's
    // destructor runs before the next test clears the log.
    void TearDown() override { frame.on_end(); }
    ScriptFrame frame;
};

TEST_F(FrameTest, CreatedObjectsUpdateNextTickAndDestroyedOnesGoAtTheEnd) {
    auto* a = new Probe("a", 3);
    frame.add_object(a, 0);
    frame.script = [](ScriptFrame& f) {
        if (f.loop_count == 0) {
            f.add_object(new Probe("b", 3), 1);
            // b was just added with the same type, yet this returns a, the earlier one; a stays
            // listed until the end of the tick, which is why the second call finds it again.
            f.get_instance(3)->destroy();
            f.get_instance(3)->destroy();  // a second destroy queues nothing
            events.push_back("events");
        }
    };
    EXPECT_TRUE(frame.update(0.016f));
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "events", "delete a"}));
    // After the tick, a is gone from the instance list, its type list and layer 0, while b is in
    // both lists and on layer 1.
    ASSERT_EQ(frame.instances.size(), 1u);
    EXPECT_EQ(frame.get_instances(3).size(), 1u);
    EXPECT_TRUE(frame.layers[0]->instances.empty());
    EXPECT_EQ(frame.layers[1]->instances.size(), 1u);

    events.clear();
    frame.update(0.016f);
    // b was added during the first tick's events, so its first update comes only now.
    EXPECT_EQ(events, (std::vector<std::string>{"update b"}));
    EXPECT_EQ(frame.loop_count, 2);
    // frame_time sums each tick's float dt as a double, so the expected value is twice 0.016f
    // widened, not 0.032.
    EXPECT_DOUBLE_EQ(frame.frame_time, 2 * static_cast<double>(0.016f));
}

// A destroyed backdrop leaves its layer's backdrop list with the destroy queue
// and is deleted there once; the end of the visit deletes the instances, then
// each layer's remaining backdrops, layer by layer.
TEST_F(FrameTest, ADestroyedBackdropIsDeletedOnce) {
    auto* gone = new Probe("gone", 5);
    frame.add_backdrop(new Probe("floor", 5), 0);
    frame.add_backdrop(gone, 1);
    frame.add_backdrop(new Probe("kept", 5), 1);
    frame.add_object(new Probe("thing", 6), 1);
    gone->destroy();
    // Backdrops are never updated: only the object logs an update, and the queued backdrop is
    // deleted at the end of the tick.
    frame.update(0);
    EXPECT_EQ(events, (std::vector<std::string>{"update thing", "delete gone"}));
    ASSERT_EQ(frame.layers[1]->backdrops.size(), 1u);
    EXPECT_EQ(frame.layers[1]->backdrops[0]->name, "kept");
    events.clear();
    frame.on_end();
    EXPECT_EQ(events, (std::vector<std::string>{"delete thing", "delete floor", "delete kept"}));
}

// A map change destroys thousands of objects in one tick: each list keeps its
// survivors in order, and every destroyed object, backdrops included, is
// deleted once, in the order of the destroy queue.
TEST_F(FrameTest, ManyDestroyedObjectsLeaveEveryListAndAreDeletedInQueueOrder) {
    std::vector<Probe*> made;
    for (int i = 0; i < 12; ++i) {
        // Type is 10 + i % 3 and layer is i % 2, e.g. p3 has type 10 on layer 1, and p8 has type
        // 12 on layer 0.
        auto* probe = new Probe("p" + std::to_string(i), 10 + i % 3);
        frame.add_object(probe, static_cast<unsigned>(i % 2));
        made.push_back(probe);
    }
    auto* backdrop = new Probe("backdrop", 20);
    frame.add_backdrop(backdrop, 1);
    frame.script = [&](ScriptFrame&) {
        for (int i : {9, 0, 4, 5}) {
            made[static_cast<std::size_t>(i)]->destroy();
        }
        backdrop->destroy();
    };
    frame.update(0);
    // The script runs on every tick; clearing it means no later tick calls destroy on the deleted
    // probes.
    frame.script = nullptr;
    // All twelve objects are updated before the script runs, so the first twelve entries are
    // updates.
    events.erase(events.begin(), events.begin() + 12);  // the updates
    EXPECT_EQ(events, (std::vector<std::string>{"delete p9", "delete p0", "delete p4", "delete p5",
                                                "delete backdrop"}));
    const auto names = [](const ObjectList& list) {
        std::string joined;
        for (const FrameObject* object : list) {
            joined += object->name + " ";
        }
        return joined;
    };
    EXPECT_EQ(names(frame.instances), "p1 p2 p3 p6 p7 p8 p10 p11 ");
    // Type 10 held p0, p3, p6 and p9; p0 and p9 were destroyed, so p3 and p6 remain, still in
    // order.
    EXPECT_EQ(names(frame.get_instances(10)), "p3 p6 ");
    EXPECT_EQ(names(frame.get_instances(11)), "p1 p7 p10 ");
    EXPECT_EQ(names(frame.get_instances(12)), "p2 p8 p11 ");
    // Layer 0 held the even probes p0 to p10; removing p0 and p4 leaves p2 p6 p8 p10.
    EXPECT_EQ(names(frame.layers[0]->instances), "p2 p6 p8 p10 ");
    EXPECT_EQ(names(frame.layers[1]->instances), "p1 p3 p7 p11 ");
    EXPECT_TRUE(frame.layers[1]->backdrops.empty());
}

TEST_F(FrameTest, PressesLastOneTickIncludingTheHighestCodes) {
    // 325 is the highest key code and 7 the highest mouse button that register; 326 and 8 do not.
    frame.on_key_press(325);
    frame.on_key_press(32);
    frame.on_mouse_press(7);
    bool seen = false;
    frame.script = [&](ScriptFrame& f) {
        seen = f.is_key_pressed(325) && f.is_key_pressed(32) && f.is_mouse_pressed(7) &&
               f.last_key == 32;
    };
    frame.update(0);
    EXPECT_TRUE(seen);
    frame.update(0);
    EXPECT_FALSE(seen);
    // After the tick that saw the presses, they are cleared and last_key goes back to -1.
    EXPECT_EQ(frame.last_key, -1);
}

TEST_F(FrameTest, PressedQueriesOutsideTheRangesAreFalse) {
    // A press beyond the range is dropped entirely and does not even set last_key.
    frame.on_key_press(400);
    frame.on_mouse_press(8);
    for (int key : {-1, 326, 1000}) {
        EXPECT_FALSE(frame.is_key_pressed(key)) << key;
    }
    for (int button : {-1, 8}) {
        EXPECT_FALSE(frame.is_mouse_pressed(button)) << button;
    }
    EXPECT_EQ(frame.last_key, -1);
}

TEST_F(FrameTest, GatherInstancesFollowsTheGroupOrder) {
    auto* seven = new Probe("seven", 7);
    auto* twelve1 = new Probe("twelve1", 12);
    auto* twelve2 = new Probe("twelve2", 12);
    frame.add_object(seven, 0);
    frame.add_object(twelve1, 0);
    frame.add_object(twelve2, 0);
    static const int group[] = {12, 7, 0};
    // Objects come out group entry by group entry: both type-12 objects in insertion order, then
    // the type-7 one.
    EXPECT_EQ(frame.gather_instances(group), (ObjectList{twelve1, twelve2, seven}));
}

TEST_F(FrameTest, SecondVisitStartsFreshButKeepsLoopsAndColour) {
    frame.add_object(new Probe("a", 1), 0);
    set_loop_index(frame.loop_indexes, "loop", 4);
    // The value's low byte ends up as the red channel: 0x0000FF reads back as Color(255, 0, 0,
    // 255).
    frame.set_background_color(0x0000FF);
    frame.scroll_x = 10;
    frame.update(1.0f);
    // Ending the visit resets the tick count, time, scroll, layers and type lists, counts the
    // visit, and keeps loop indexes and the background colour.
    frame.on_end();
    EXPECT_EQ(events.back(), "delete a");
    EXPECT_EQ(frame.visit_count, 1);
    EXPECT_EQ(frame.loop_count, 0);
    EXPECT_EQ(frame.frame_time, 0.0);
    EXPECT_EQ(frame.scroll_x, 0);
    EXPECT_TRUE(frame.layers.empty());
    EXPECT_TRUE(frame.get_instances(1).empty());
    EXPECT_EQ(frame.get_loop_index("loop"), 4);
    EXPECT_EQ(frame.background_color, Color(255, 0, 0, 255));
}

TEST(FrameScroll, DisplayCentreClampsVerticallyAndKeepsFixedObjectsOnScreen) {
    ScriptFrame menu(3072);
    menu.add_layer(1, 1, true);
    auto* fixed = new FrameObject("fixed", 10, 20, 1);
    fixed->scroll = false;
    auto* moving = new FrameObject("moving", 10, 20, 1);
    menu.add_object(fixed, 0);
    menu.add_object(moving, 0);

    struct Case {
        int y, scroll_y;
    } cases[] = {{1000, 744}, {3000, 2560}, {100, 0}};
    for (const Case& c : cases) {
        menu.set_display_center(-1, c.y);
        EXPECT_EQ(menu.scroll_y, c.scroll_y) << c.y;
        // An object with scroll off is moved by the scroll offset, keeping its place on screen;
        // the scrolling one keeps y = 20.
        EXPECT_EQ(fixed->y, 20 + c.scroll_y) << c.y;
    }
    EXPECT_EQ(moving->y, 20);
    menu.set_display_center(500, -1);
    // The width is 800, so centre 500 gives 500 - 400 = 100, and the fixed object moves to 10 +
    // 100.
    EXPECT_EQ(menu.scroll_x, 100);
    EXPECT_EQ(fixed->x, 110);

    ScriptFrame small;
    small.set_display_center(-1, 2000);
    // A frame no taller than the display never scrolls vertically.
    EXPECT_EQ(small.scroll_y, 0);
    menu.on_end();
}

TEST_F(FrameTest, NamedLoopsRunStopAndShareTheirIndex) {
    // Reading an unknown loop returns 0 and also creates an entry for that name.
    EXPECT_EQ(frame.get_loop_index("never"), 0);
    EXPECT_EQ(frame.loop_indexes.count("never"), 1u);

    std::vector<int> seen;
    frame.run_loop("walk", 5, [&] { seen.push_back(frame.get_loop_index("walk")); });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));

    seen.clear();
    frame.run_loop("stop", 10, [&] {
        seen.push_back(frame.get_loop_index("stop"));
        if (frame.get_loop_index("stop") == 2) {
            // Stopping takes effect after the current body, so index 2 is still recorded.
            set_loop_running(frame.loop_running, "stop", false);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

    seen.clear();
    frame.run_loop("skip", 10, [&] {
        seen.push_back(frame.get_loop_index("skip"));
        // The body's move is followed by the loop's own step: 0 is set to 3 then stepped to 4, 4
        // to 8, then 8 to 12, which is past 10.
        set_loop_index(frame.loop_indexes, "skip", frame.get_loop_index("skip") + 3);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 4, 8}));
}

// Inside a nested loop both indexes read right, whichever loop is asked, and
// the outer one again once the inner loop has ended; a loop's index moved
// through the map is what its body reads next.
TEST_F(FrameTest, NestedLoopsReadTheirOwnIndexes) {
    std::vector<std::pair<int, int>> seen;
    frame.run_loop("rows", 2, [&] {
        frame.run_loop("cells", 3, [&] {
            seen.emplace_back(frame.get_loop_index("rows"), frame.get_loop_index("cells"));
            if (frame.get_loop_index("cells") == 0) {
                // Cells 0 is set to 1 and then stepped to 2, so that inner pass reads 0, 2 and
                // then stops at 3, which is the value read afterwards.
                set_loop_index(frame.loop_indexes, "cells", 1);
            }
        });
        seen.emplace_back(frame.get_loop_index("rows"), frame.get_loop_index("cells"));
    });
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 2}, {0, 3},
                                                       {1, 0}, {1, 2}, {1, 3}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(frame.get_loop_index("rows"), 2);
}

TEST_F(FrameTest, AnObjectOnAMissingLayerIsOwnedButNotDrawn) {
    auto* lost = new Probe("lost", 2);
    // Layer 9 does not exist, so the object gets layer -1 but still joins the instance list and is
    // deleted when destroyed.
    frame.add_object(lost, 9);
    EXPECT_EQ(lost->layer, -1);
    EXPECT_EQ(frame.instances.size(), 1u);
    lost->destroy();
    frame.update(0);
    EXPECT_EQ(events.back(), "delete lost");
}

TEST(FrameDeathTest, AskingForAMissingInstanceEndsTheProgram) {
    // get_instance for a type with no object ends the process with exit code 1; EXPECT_EXIT runs
    // this in a child process.
    EXPECT_EXIT(
        {
            ScriptFrame frame;
            frame.get_instance(42);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
