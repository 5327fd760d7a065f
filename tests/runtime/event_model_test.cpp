// The event idioms on small fixture frames: group flags and their chain test
// (after loops, at the start of events, across nested loops), once-conditions
// and start-of-frame checks, fast-loop counts, and event selections.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/event_groups.h"
#include "runtime/fast_loop.h"
#include "runtime/frame.h"
#include "runtime/frame_object.h"
#include "runtime/once_condition.h"
#include "runtime/selection.h"

namespace {

// Indexes into kTable, in the table's order; kCount comes after the last group and so equals the
// number of groups, which the reset test walks.
enum : int { kOuter, kInner, kBody, kLater, kCount };

// outer { inner { body } }; later stands beside outer.
constexpr GroupSpec kTable[] = {
    {"outer", 1, kNoGroup},
    {"inner", 1, kOuter},
    {"body", 0, kInner},
    {"later", 1, kNoGroup},
};

// Each test gets a fresh frame, group set and log; the tests drive nested groups, events and fast
// loops, then compare the logged lines, whose order shows which code ran and which was skipped.
class EventModelTest : public ::testing::Test {
protected:
    void log(const std::string& line) { lines.push_back(line); }
    // Stands for the start of an event: as the expected logs show, once an enclosing group has
    // been cleared, nothing after the next event() inside that group runs.
    void event() { groups.check_chain(); }
    void loop(const std::string& name, double count, std::function<void()> body,
              LoopChain chain = LoopChain::caller) {
        // By default the loop keeps to the caller's chain, so a group cleared in the body also
        // stops the rest of the calling event, as the first test expects.
        run_fast_loop(frame, groups, name, count, body, chain);
    }
    // The frame's event code around the test's part of it: an event of the
    // outer group after the inner group, and the later group.
    void tick(const std::function<void()>& inner_events) {
        // Inner events run inside outer, then one event of outer itself: "outer after inner" logs
        // only if outer survived what the inner events did, while "between" and "later" show that
        // an ended group never stops code outside it.
        groups.run_group(kOuter, [&] {
            groups.run_group(kInner, inner_events);
            event();
            log("outer after inner");
        });
        log("between");
        groups.run_group(kLater, [&] { log("later"); });
        // Whatever ended early, every group entered in this tick has been left by its end.
        EXPECT_TRUE(groups.chain().empty());
    }

    // No manager is given; the fast loops keep their running flags and indexes in this frame.
    Frame frame{"Test", 800, 512, Color(), 0, nullptr};
    // Flags start from each entry's second field, as the reset test checks.
    EventGroups groups{kTable};
    std::vector<std::string> lines;
};

TEST_F(EventModelTest, ALoopBodyThatClearsAnEnclosingGroupEndsThatGroupOnly) {
    // Clearing at pass 1 stops pass 2 and the rest of the calling event; clearing inner leaves
    // outer's own event to run, clearing outer skips that too.
    struct Case {
        int cleared;
        std::vector<std::string> expected;
    } cases[] = {
        {kInner, {"pass 0", "pass 1", "outer after inner", "between", "later"}},
        {kOuter, {"pass 0", "pass 1", "between", "later"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the table's flags, since the previous case left a group off.
        groups.reset();
        lines.clear();
        tick([&] {
            event();
            loop("Walk", 4, [&] {
                event();
                const int pass = frame.get_loop_index("Walk");
                log("pass " + std::to_string(pass));
                if (pass == 1) {
                    groups.set(c.cleared, false);
                }
            });
            log("rest of the calling event");
            event();
            log("next event of inner");
        });
        EXPECT_EQ(lines, c.expected) << kTable[c.cleared].name;
    }
}

TEST_F(EventModelTest, AnEventThatClearsItsGroupFinishesAndEndsTheGroup) {
    tick([&] {
        event();
        // The current event still runs to its end; the next event() then ends inner and, with
        // outer off, outer's own event as well.
        groups.set(kOuter, false);
        log("rest of the clearing event");
        event();
        log("next event of inner");
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"rest of the clearing event", "between", "later"}));
    // Entered again later, the group is skipped at its entry.
    lines.clear();
    // No reset here, so outer is still off from the tick before.
    tick([&] { log("inner"); });
    EXPECT_EQ(lines, (std::vector<std::string>{"between", "later"}));
}

TEST_F(EventModelTest, ALoopOfCountZeroRunsNothingButStillRetests) {
    for (bool clear_first : {false, true}) {
        groups.reset();
        lines.clear();
        // Stale values, so the checks below show that the loop call itself marks the loop running
        // and sets its index to 0 even when no pass runs.
        set_loop_running(frame.loop_running, "Empty", false);
        set_loop_index(frame.loop_indexes, "Empty", 7);
        tick([&] {
            event();
            if (clear_first) {
                groups.set(kInner, false);
            }
            // With inner cleared beforehand, the zero-count loop still tests the chain on return,
            // so "after the loop" never logs.
            loop("Empty", 0, [&] { log("pass"); });
            log("after the loop");
        });
        std::vector<std::string> expected = {"outer after inner", "between", "later"};
        if (!clear_first) {
            expected.insert(expected.begin(), "after the loop");
        }
        EXPECT_EQ(lines, expected) << clear_first;
        EXPECT_TRUE(frame.loop_running["Empty"]);
        EXPECT_EQ(frame.get_loop_index("Empty"), 0);
    }
}

TEST_F(EventModelTest, NestedLoopsDoNotLeakAnExit) {
    // Each pass of the outer loop opens the body group; an inner loop ends it
    // at once, which must neither end the outer loop nor its caller's groups.
    tick([&] {
        event();
        loop("Outer", 3, [&] {
            event();
            // Set again on each outer pass because the inner loop's first pass clears it; the
            // inner loop then never reaches pass 1 and "rest of body" never logs, yet the outer
            // loop and its caller carry on.
            groups.set(kBody, true);
            groups.run_group(kBody, [&] {
                event();
                loop("Inner", 2, [&] {
                    event();
                    log("inner " + std::to_string(frame.get_loop_index("Inner")));
                    groups.set(kBody, false);
                });
                log("rest of body");
            });
            event();
            log("outer pass " + std::to_string(frame.get_loop_index("Outer")));
        });
        event();
        log("after the outer loop");
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"inner 0", "outer pass 0", "inner 0", "outer pass 1",
                                               "inner 0", "outer pass 2", "after the outer loop",
                                               "outer after inner", "between", "later"}));
}

TEST_F(EventModelTest, ALoopWithItsOwnChainRunsAfterItsCallerClearedItsGroup) {
    tick([&] {
        event();
        groups.set(kInner, false);
        // With its own chain the loop runs although inner was cleared just before; the caller's
        // clear still takes effect on return, so "rest of the calling event" is skipped.
        loop(
            "Sound", 1,
            [&] {
                groups.run_group(kLater, [&] {
                    event();
                    log("sound");
                });
            },
            LoopChain::own);
        log("rest of the calling event");
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"sound", "outer after inner", "between", "later"}));
}

TEST_F(EventModelTest, UntilStoppedLoopsRunUntilTheBodyClearsTheFlag) {
    std::vector<int> seen;
    run_fast_loop_until_stopped(frame, groups, "Scan", [&] {
        const int index = frame.get_loop_index("Scan");
        seen.push_back(index);
        if (index == 4) {
            // Clearing the flag lets the current pass finish; afterwards the index stays at the
            // last pass, 4.
            set_loop_running(frame.loop_running, "Scan", false);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(frame.get_loop_index("Scan"), 4);
}

TEST_F(EventModelTest, CountsFromDataSaturate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int max = std::numeric_limits<int>::max();
    struct Case {
        double value;
        int cap;
        int count;
    } cases[] = {
        {nan, max, 0},
        {-2.5, max, -2},
        {2.9, max, 2},
        {1e300, max, max},
        {-1e300, max, std::numeric_limits<int>::min()},
        {5000.0, kMovementLoopCap, 1024},
        {3.5, kMovementLoopCap, 3},
    };
    // Counts truncate toward zero (2.9 gives 2, -2.5 gives -2), NaN gives 0, values past the int
    // range saturate at either end, and the cap limits only from above: 5000 against
    // kMovementLoopCap gives 1024.
    for (const Case& c : cases) {
        EXPECT_EQ(loop_count(c.value, c.cap), c.count) << c.value;
    }
    int passes = 0;
    // NaN and hugely negative counts make no pass at all.
    loop("Nan", nan, [&] { ++passes; });
    loop("Negative", -1e300, [&] { ++passes; });
    EXPECT_EQ(passes, 0);
}

TEST_F(EventModelTest, ResetRestoresInitialFlagsAndActiveTestsTheNesting) {
    // active() needs the group and every group enclosing it to be on, while is_on() reads the
    // group's own flag alone.
    groups.set(kOuter, false);
    groups.set(kBody, true);
    EXPECT_FALSE(groups.active(kBody));  // its outer group is off
    groups.set(kOuter, true);
    EXPECT_TRUE(groups.active(kBody));
    groups.set(kInner, false);
    EXPECT_FALSE(groups.active(kBody));
    EXPECT_TRUE(groups.active(kLater));

    // reset() brings back each group's initial flag, whatever set() did before.
    groups.reset();
    for (int g = 0; g < kCount; ++g) {
        EXPECT_EQ(groups.is_on(g), kTable[g].initial == 1) << kTable[g].name;
    }
}

// A once-condition and a start-of-frame check evaluated in the ticks listed,
// over two visits.
TEST(OnceConditionTest, HoldsOncePerRunOfTicksAndAtOnceOnANewVisit) {
    Frame frame("Test", 800, 512, Color(), 0, nullptr);
    OnceCondition once;
    StartOfFrameCheck start;
    std::vector<int> held, started;
    // Evaluated every tick except 10: it holds at 0 and again at 11.
    for (int tick = 0; tick < 14; ++tick) {
        // It holds on the first tick of each unbroken run of evaluations, so skipping a single
        // tick starts a new run.
        if (tick != 10 && once.holds(frame)) {
            held.push_back(tick);
        }
        // The start-of-frame check holds only at tick 0 of a visit, however often it is asked.
        if (start.holds(frame)) {
            started.push_back(tick);
        }
        // Moves the frame on one tick between evaluations.
        frame.update(0);
    }
    EXPECT_EQ(held, (std::vector<int>{0, 11}));
    EXPECT_EQ(started, (std::vector<int>{0}));

    // The next visit counts ticks from 0 again: both hold at once.
    frame.on_end();
    held.clear();
    started.clear();
    for (int tick = 0; tick < 3; ++tick) {
        if (once.holds(frame)) {
            held.push_back(tick);
        }
        if (start.holds(frame)) {
            started.push_back(tick);
        }
        frame.update(0);
    }
    EXPECT_EQ(held, (std::vector<int>{0}));
    EXPECT_EQ(started, (std::vector<int>{0}));
}

TEST(EventSelectionTest, UnselectedTypesMeanEveryInstanceAndCreationsSelectTheNewObject) {
    Frame frame("Test", 800, 512, Color(), 0, nullptr);
    frame.add_layer(1, 1, true);
    auto* a = new FrameObject("a", 10, 0, 5);
    auto* b = new FrameObject("b", 20, 0, 5);
    auto* c = new FrameObject("c", 30, 0, 6);
    frame.add_object(a, 0);
    frame.add_object(b, 0);
    frame.add_object(c, 0);

    EventSelection event(frame);
    // Type 5 holds a and b; keeping those right of x 15 leaves b alone and returns true because
    // something is left.
    EXPECT_TRUE(event.keep(5, [](FrameObject* o) { return o->x > 15; }));
    event.act(5, [](FrameObject& o) { o.y = 1; });  // the selection only
    event.act(6, [](FrameObject& o) { o.y = 2; });  // every instance
    EXPECT_EQ(a->y, 0);
    EXPECT_EQ(b->y, 1);
    EXPECT_EQ(c->y, 2);
    EXPECT_EQ(event.object(5), b);
    EXPECT_EQ(event.object(6), c);  // not selected: the first instance
    // A filter that keeps nothing returns false.
    EXPECT_FALSE(event.keep(5, [](FrameObject*) { return false; }));

    // create adds d and makes it the selection for its type, so the next act on type 6 reaches d
    // and no longer c.
    auto& d = event.create(new FrameObject("d", 0, 0, 6), 0);
    event.act(6, [](FrameObject& o) { o.y = 3; });
    EXPECT_EQ(d.y, 3);
    EXPECT_EQ(c->y, 2);

    static const int group[] = {6, 5, 0};
    EventSelection other(frame);
    // In a fresh selection nothing is picked yet: every instance of type 6, then every one of type
    // 5, each in the order they were added.
    EXPECT_EQ(other.of_group(group), (ObjectList{c, &d, a, b}));
    frame.on_end();
}

}  // namespace
