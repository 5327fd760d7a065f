// The redraw's box algebra against pixel sets counted one by one: the union
// cut into boxes that do not meet, boxes joined where it costs few pixels,
// boxes grown to hold others (an empty one holds nothing) and rounded out
// onto the screen.
#include "runtime/draw_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/tuning.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels pixels_of(const std::vector<TargetBox>& boxes) {
    Pixels pixels;
    for (const TargetBox& box : boxes) {
        for (int y = static_cast<int>(box.top); y < static_cast<int>(box.bottom); ++y) {
            for (int x = static_cast<int>(box.left); x < static_cast<int>(box.right); ++x) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

std::vector<TargetBox> as_target_boxes(const std::vector<PixelBox>& boxes) {
    std::vector<TargetBox> result;
    for (const PixelBox& box : boxes) {
        result.push_back(TargetBox::of(box));
    }
    return result;
}

// Whether no two of the boxes share a pixel, and none is empty.
testing::AssertionResult apart(const std::vector<PixelBox>& boxes) {
    const std::vector<TargetBox> targets = as_target_boxes(boxes);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].empty()) {
            return testing::AssertionFailure() << "box " << i << " is empty";
        }
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            if (targets[i].meets(targets[j])) {
                return testing::AssertionFailure() << "boxes " << i << " and " << j << " meet";
            }
        }
    }
    return testing::AssertionSuccess();
}

struct BoxCase {
    const char* name;
    std::vector<TargetBox> boxes;
};

const BoxCase kCases[] = {
    {"none", {}},
    {"one", {{10, 10, 20, 30}}},
    {"apart", {{0, 0, 5, 5}, {10, 10, 15, 15}}},
    {"side by side", {{0, 0, 5, 5}, {5, 0, 10, 5}}},
    {"one on the other", {{0, 0, 5, 5}, {0, 5, 5, 10}}},
    {"the same twice", {{3, 3, 9, 9}, {3, 3, 9, 9}}},
    {"one inside another", {{0, 0, 20, 20}, {5, 5, 10, 10}}},
    {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}},
    {"crossing bars", {{0, 8, 30, 12}, {13, 0, 17, 30}}},
    {"staircase", {{0, 0, 6, 6}, {3, 3, 9, 9}, {6, 6, 12, 12}}},
    {"a ring of four", {{0, 0, 20, 4}, {0, 16, 20, 20}, {0, 0, 4, 20}, {16, 0, 20, 20}}},
};

TEST(DrawBoxes, DisjointBoxesCoverTheUnionExactlyWithoutMeeting) {
    std::vector<BoxCase> cases(std::begin(kCases), std::end(kCases));
    // And boxes thrown at random over a small screen, many of them meeting.
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> place(0, 40), size(1, 15);
    for (int c = 0; c < 40; ++c) {
        BoxCase random{"random", {}};
        for (int b = 0; b < 1 + c % 7; ++b) {
            const int left = place(generator), top = place(generator);
            random.boxes.push_back(TargetBox{static_cast<double>(left), static_cast<double>(top),
                                             static_cast<double>(left + size(generator)),
                                             static_cast<double>(top + size(generator))});
        }
        cases.push_back(random);
    }
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PixelBox> result = disjoint_boxes(c.boxes);
        EXPECT_TRUE(apart(result));
        EXPECT_EQ(pixels_of(as_target_boxes(result)), pixels_of(c.boxes));
    }
    // A band's span that goes on below is continued, not cut at every band.
    EXPECT_EQ(disjoint_boxes({{0, 0, 4, 10}, {10, 3, 14, 6}}).size(), 2u);
}

TEST(DrawBoxes, BoxesThatMeetAreJoinedOnlyWhenTheJoinCostsFewPixels) {
    struct JoinCase {
        const char* name;
        std::vector<TargetBox> boxes;
        std::size_t joined_count;
    };
    const JoinCase cases[] = {
        // Two squares a pixel apart in both directions: one box.
        {"nearly the same", {{0, 0, 50, 50}, {1, 1, 51, 51}}, 1},
        // Two that do not meet stay apart, however close.
        {"apart", {{0, 0, 50, 50}, {50, 0, 100, 50}}, 2},
        // Long crossing bars: the box holding both adds far more than
        // kJoinedPixels of pixels neither covers.
        {"crossing bars", {{250, 200, 550, 208}, {390, 100, 398, 400}}, 2},
        // A join that makes a box meeting a third joins that one too.
        {"a chain", {{0, 0, 40, 40}, {30, 30, 70, 70}, {60, 60, 100, 100}}, 1},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TargetBox> boxes = c.boxes;
        join_near_boxes(boxes);
        EXPECT_EQ(boxes.size(), c.joined_count);
        const Pixels before = pixels_of(c.boxes), after = pixels_of(boxes);
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
        // No two boxes left that meet could have been joined for the cost.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[i].meets(boxes[j])) {
                    TargetBox both = boxes[i];
                    both.add(boxes[j]);
                    const double added =
                        static_cast<double>(pixels_of({both}).size()) -
                        static_cast<double>(pixels_of({boxes[i], boxes[j]}).size());
                    EXPECT_GT(added, kJoinedPixels);
                }
            }
        }
    }
}

TEST(DrawBoxes, AChangedBoxHoldsBothPlacesAndIsRoundedOntoTheScreen) {
    // A draw that drew nothing tells an empty box at the origin: the changed
    // box is only where the other place was.
    const TargetBox nothing{0, 0, 0, 0};
    const TargetBox square{600, 400, 610, 410};
    for (const auto& [first, second] : {std::pair{nothing, square}, std::pair{square, nothing}}) {
        TargetBox changed = first;
        changed.add(second);
        EXPECT_EQ(pixels_of({changed}), pixels_of({square}));
    }
    TargetBox moved = square;
    moved.add({604, 380, 614, 390});
    EXPECT_EQ(pixels_of({moved}), pixels_of({{600, 380, 614, 410}}));

    struct RoundCase {
        TargetBox box, on_screen;
    };
    const double w = tuning::kLogicalWidth, h = tuning::kLogicalHeight;
    const RoundCase rounds[] = {
        {{10.5, 20.25, 30.75, 40.0}, {10, 20, 31, 40}},
        {{-5.5, -1.0, 3.2, 2.0}, {0, 0, 4, 2}},
        {{w - 1.5, h - 0.5, w + 100, h + 7.5}, {w - 2, h - 1, w, h}},
        {{-TargetBox::kEverywhere, -TargetBox::kEverywhere, TargetBox::kEverywhere,
          TargetBox::kEverywhere},
         {0, 0, w, h}},
    };
    for (const RoundCase& r : rounds) {
        const TargetBox got = r.box.on_target();
        EXPECT_EQ(got.left, r.on_screen.left);
        EXPECT_EQ(got.top, r.on_screen.top);
        EXPECT_EQ(got.right, r.on_screen.right);
        EXPECT_EQ(got.bottom, r.on_screen.bottom);
    }
    // Off the screen altogether: nothing left to draw.
    EXPECT_TRUE((TargetBox{w + 10, 0, w + 20, 10}.on_target().empty()));
}

}  // namespace
