// The animated sprite: its shared animation table, the per-tick animation
// step, forced frames, speeds and directions, and its failure lines.
#include "runtime/active.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/output_capture.h"
#include "support/test_image.h"

namespace {

// frames is how many distinct pictures are added to the record.
struct Record {
    int animation, direction, speed;
    bool loop;
    int back_to, frames;
};

// Builds a type's table from records the way a generated constructor does and
// makes instances over it. Every frame is its own 4x4 picture.
class ActiveTest : public testing::Test {
protected:
    // Every instance made here shares the fixture's table. Directions and frames go in first and
    // the gaps are filled after, and create_collision comes last so the collision starts on the
    // first frame of the records built.
    std::unique_ptr<Active> make(const std::vector<Record>& records) {
        auto sprite = std::make_unique<Active>("Sprite", 100, 50, 7);
        sprite->animations = table.get();
        for (const Record& r : records) {
            sprite->add_direction(r.animation, r.direction, r.speed, r.speed, r.loop, r.back_to);
            for (int f = 0; f < r.frames; ++f) {
                // The pictures live in the fixture so their pointers stay valid while the sprites
                // and table refer to them.
                pictures.push_back(std::make_unique<TestImage>(4, 4, rgba(255, 255, 255, 255)));
                sprite->add_frame(r.animation, r.direction, pictures.back()->get());
            }
        }
        sprite->fill_empty_directions();
        sprite->create_collision();
        return sprite;
    }

    // Frame of record (animation, direction) that the picture is.
    int frame_of(const Image* picture, int animation, int direction) const {
        // Frames are matched by pointer, since every frame is a distinct picture.
        const auto& frames = (*table->find(animation))[direction]->frames;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] == picture) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::unique_ptr<AnimationTable> table = std::make_unique<AnimationTable>();
    std::vector<std::unique_ptr<TestImage>> pictures;
};

// Speed is added to a counter on each update, and the frame moves only when the counter exceeds
// 100, after which 100 is taken off. At 75: 75, then 150 gives a change and 50, then 125 gives a
// change and 25, then 100 gives no change.
TEST_F(ActiveTest, SpeedsAdvanceOnlyWhenTheCounterPassesOneHundred) {
    struct Case {
        int speed;
        std::vector<int> change_ticks;  // ticks 1..10 on which the frame changes
    } cases[] = {
        {100, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {50, {3, 5, 7, 9}},
        {75, {2, 3, 5, 6, 7, 9, 10}},
        {0, {}},
        {-50, {}},  // a negative speed stands still instead of wrapping the counter
    };
    for (const Case& c : cases) {
        // A fresh table per case keeps each record from gaining the previous case's frames.
        table = std::make_unique<AnimationTable>();
        auto sprite = make({{0, 0, c.speed, true, 0, 20}});
        std::vector<int> changes;
        for (int tick = 1; tick <= 10; ++tick) {
            const int before = sprite->get_frame();
            // The step is counted per update call; later tests pass 0 and the frames still
            // advance.
            sprite->update(1.0f / 60);
            if (sprite->get_frame() != before) {
                changes.push_back(tick);
            }
        }
        EXPECT_EQ(changes, c.change_ticks) << "speed " << c.speed;
        // The collision picture follows the frame shown after every update.
        EXPECT_EQ(sprite->collision->picture, sprite->get_image()) << "speed " << c.speed;
    }

    // A forced speed replaces the record's until restored; negative stands still.
    table = std::make_unique<AnimationTable>();
    auto sprite = make({{0, 0, 100, true, 0, 20}});
    sprite->force_speed(-30);
    for (int tick = 0; tick < 5; ++tick) {
        sprite->update(0);
    }
    EXPECT_EQ(sprite->get_frame(), 0);
    EXPECT_EQ(sprite->animation_counter, 0u);
    sprite->force_speed(250);
    // 0 + 250 passes 100 twice, so the frame advances by two and the counter is left at 50.
    sprite->update(0);
    EXPECT_EQ(sprite->get_frame(), 2);
    EXPECT_EQ(sprite->animation_counter, 50u);
    sprite->restore_speed();
    // The counter at 50 plus the restored 100 gives 150, one step, to frame 3.
    sprite->update(0);
    EXPECT_EQ(sprite->get_frame(), 3);
}

TEST_F(ActiveTest, LoopsContinueAtTheBackToFrameAndOnceStaysOnTheLast) {
    struct Case {
        Record record;
        std::vector<int> frames;  // frame after each of the ticks from the 40th on
    } cases[] = {
        {{0, 0, 100, true, 30, 40}, {39, 30, 31}},
        {{0, 0, 100, true, 0, 40}, {39, 0, 1}},
        {{0, 0, 100, true, 50, 40}, {39, 39, 39}},  // back-to beyond the frames: clamped
        {{0, 0, 100, false, 0, 40}, {39, 39, 39}},
    };
    for (const Case& c : cases) {
        table = std::make_unique<AnimationTable>();
        auto sprite = make({c.record});
        // At speed 100 the first update only reaches 100, so 39 updates end on frame 38 and the
        // 40th shows frame 39, the last.
        for (int tick = 1; tick < 40; ++tick) {
            sprite->update(0);
        }
        std::vector<int> seen;
        for (int tick = 0; tick < 3; ++tick) {
            sprite->update(0);
            seen.push_back(sprite->get_frame());
            ASSERT_EQ(frame_of(sprite->get_image(), 0, 0), sprite->get_frame());
        }
        EXPECT_EQ(seen, c.frames) << "back-to " << c.record.back_to << " loop " << c.record.loop;
        // The counter stays at most 100 even where the frame can no longer move.
        EXPECT_LE(sprite->animation_counter, 100u);
    }
}

TEST_F(ActiveTest, ForcedFramesAreClampedAndHoldTheAnimation) {
    auto sprite = make({{0, 0, 100, true, 0, 10}, {1, 0, 100, true, 0, 3}});
    // Ten frames, so 99 is clamped to 9.
    sprite->force_frame(99);
    EXPECT_EQ(sprite->get_frame(), 9);
    EXPECT_EQ(frame_of(sprite->get_image(), 0, 0), 9);
    for (int tick = 0; tick < 5; ++tick) {
        sprite->update(0);
    }
    EXPECT_EQ(sprite->get_frame(), 9) << "a forced frame does not advance";
    // A held frame does not gather counter either.
    EXPECT_EQ(sprite->animation_counter, 0u);

    // Another animation keeps the forced frame, clamped to its record.
    sprite->set_animation(1);
    EXPECT_EQ(sprite->get_frame(), 2);
    EXPECT_EQ(frame_of(sprite->get_image(), 1, 0), 2);

    // Restoring continues from the forced frame.
    sprite->restore_frame();
    EXPECT_EQ(sprite->forced_frame, -1);
    EXPECT_EQ(sprite->get_frame(), 2);
    // From a counter of 0: the first update reaches 100 without stepping, and the second passes it
    // and wraps from the last frame to 0.
    sprite->update(0);
    sprite->update(0);
    EXPECT_EQ(sprite->get_frame(), 0) << "looped back";

    // Restoring with no forced frame restarts the animation at frame 0.
    sprite->update(0);
    EXPECT_EQ(sprite->get_frame(), 1);
    sprite->restore_frame();
    EXPECT_EQ(sprite->get_frame(), 0);

    // A stopped animation does not advance until started again.
    sprite->stop_animation();
    sprite->update(0);
    sprite->update(0);
    EXPECT_EQ(sprite->get_frame(), 0);
    sprite->start_animation();
    sprite->update(0);
    EXPECT_EQ(sprite->get_frame(), 1);
}

TEST_F(ActiveTest, SetAnimationResetsTheFrameButNotTheCounter) {
    auto sprite = make({{0, 0, 75, true, 0, 10}, {1, 0, 75, true, 0, 10}});
    // At speed 75 three updates give 75, 150 (step, 50) and 125 (step, 25): frame 2 with 25 left.
    sprite->update(0);
    sprite->update(0);
    sprite->update(0);
    ASSERT_EQ(sprite->get_frame(), 2);
    ASSERT_EQ(sprite->animation_counter, 25u);

    // Asking for the animation already shown changes nothing.
    sprite->set_animation(0);
    EXPECT_EQ(sprite->get_frame(), 2) << "the current animation is left alone";
    sprite->set_animation(1);
    EXPECT_TRUE(sprite->is_animation(1));
    EXPECT_EQ(sprite->get_frame(), 0);
    EXPECT_EQ(sprite->animation_counter, 25u);
    EXPECT_EQ(frame_of(sprite->collision->picture, 1, 0), 0);
}

TEST_F(ActiveTest, AMissingAnimationIsReportedAndLeavesTheSpriteWithoutAPicture) {
    auto sprite = make({{0, 0, 100, true, 0, 5}});
    sprite->update(0);
    sprite->update(0);
    Image* before = sprite->collision->picture;

    begin_stdout_capture();
    // An unknown animation is only reported; looking it up does not add an entry to the shared
    // table.
    sprite->set_animation(4);
    EXPECT_EQ(end_stdout_capture(), "Invalid animation: 4 (Sprite)\n");
    EXPECT_EQ(table->find(4), nullptr) << "the shared table gains no entry";
    EXPECT_EQ(table->size(), 1u);

    begin_stdout_capture();
    sprite->update(0);
    sprite->draw();
    // Both update and draw report the missing animation, and the collision keeps the last picture
    // it had.
    EXPECT_EQ(end_stdout_capture(), "Invalid animation: 4\nInvalid image draw (Sprite)\n");
    EXPECT_EQ(sprite->collision->picture, before) << "the collision keeps its picture";

    begin_stdout_capture();
    sprite->set_animation(0);
    EXPECT_EQ(end_stdout_capture(), "");
    EXPECT_EQ(frame_of(sprite->get_image(), 0, 0), 0);

    // A record without frames reports the frame it cannot show.
    table = std::make_unique<AnimationTable>();
    begin_stdout_capture();
    // A record with no frames leaves create_collision without a picture for frame 0 and reports
    // it.
    auto empty = make({{0, 0, 100, true, 0, 0}});
    EXPECT_EQ(end_stdout_capture(), "Invalid frame: 0 0 (Sprite)\n");
    EXPECT_EQ(empty->collision->picture, nullptr);
}

TEST_F(ActiveTest, DirectionsWrapAndAForcedDirectionShowsItsOwnRecord) {
    auto sprite = make({{0, 0, 100, true, 0, 10}, {0, 1, 50, true, 0, 3}, {0, 8, 100, true, 0, 2}});
    // 33 wraps to 1, which has its own record of three frames.
    sprite->set_direction(33);
    EXPECT_EQ(sprite->get_direction(), 1);
    EXPECT_EQ(sprite->used_direction, 1);
    EXPECT_EQ(frame_of(sprite->get_image(), 0, 1), 0);

    sprite->set_direction(0);
    sprite->force_frame(7);
    // Forcing frame 7 and restoring leaves the sprite on frame 7.
    sprite->restore_frame();
    // 72 & 31 = 8; the forced direction's record has only two frames, so frame 7 is clamped to 1.
    sprite->force_direction(8 + 64);
    EXPECT_EQ(sprite->forced_direction, 8);
    EXPECT_EQ(sprite->get_direction(), 0) << "the object's own direction is reported";
    EXPECT_EQ(sprite->get_frame(), 1) << "clamped to the forced direction's two frames";
    EXPECT_EQ(frame_of(sprite->get_image(), 0, 8), 1);

    // Changing the object's own direction does not lift the forced one.
    sprite->set_direction(1);
    EXPECT_EQ(sprite->get_direction_record(), (*table->find(0))[8]) << "still forced";
}

TEST(AnimationTableTest, EmptyDirectionsTakeTheNearestRecordAsAddedPreferringClockwiseTies) {
    struct Case {
        std::vector<int> filled;
        std::vector<std::pair<int, int>> expect;  // direction -> record's direction
    } cases[] = {
        {{0, 16}, {{8, 16}, {24, 0}, {4, 0}, {12, 16}, {31, 0}, {17, 16}}},
        {{2, 6}, {{4, 6}, {0, 2}, {19, 6}, {20, 2}}},
        // Directions filled in the pass never serve as sources: 3 is two steps
        // from 5 but only one from 2, which 0 fills.
        {{0, 5}, {{1, 0}, {2, 0}, {3, 5}}},
        {{9}, {{0, 9}, {25, 9}}},
    };
    for (const Case& c : cases) {
        AnimationTable table;
        for (int d : c.filled) {
            // table[3][d] creates the slot, and adopt gives the table ownership of the record
            // while returning its pointer.
            table[3][d] = table.adopt(std::make_unique<AnimationDirection>(d, 50, 50, true, 0));
        }
        fill_empty_directions(table);
        const DirectionArray& directions = *table.find(3);
        for (int d = 0; d < kDirectionCount; ++d) {
            ASSERT_NE(directions[d], nullptr) << d;
        }
        for (auto [d, from] : c.expect) {
            EXPECT_EQ(directions[d]->index, from) << "direction " << d;
        }
        for (int d : c.filled) {
            EXPECT_EQ(directions[d]->index, d);
        }
    }

    // An animation without any record stays empty and says so per direction.
    AnimationTable table;
    // Indexing creates animation 2 with no record in any direction.
    table[2];
    begin_stdout_capture();
    fill_empty_directions(table);
    std::string expected;
    for (int d = 0; d < kDirectionCount; ++d) {
        // Each of the 32 directions reports that it found no source.
        expected += "Could not find direction (fatal error)\n";
    }
    EXPECT_EQ(end_stdout_capture(), expected);
    EXPECT_EQ((*table.find(2))[5], nullptr);
}

TEST_F(ActiveTest, FramesForDirectionsWithoutARecordAreRefused) {
    TestImage picture(4, 4, rgba(1, 2, 3, 255));
    Active sprite("Builder", 0, 0, 3);
    sprite.animations = table.get();
    // Only direction 4 of animation 0 gets a record.
    sprite.add_direction(0, 4, 100, 100, false, 0);

    begin_stdout_capture();
    // Direction 5 has no record, animation 1 has none at all, and direction 32 is out of range:
    // all three are refused.
    sprite.add_frame(0, 5, picture.get());
    sprite.add_frame(1, 4, picture.get());
    sprite.add_direction(0, 32, 100, 100, false, 0);
    EXPECT_EQ(end_stdout_capture(),
              "Invalid direction: 0 5 (Builder)\nInvalid direction: 1 4 (Builder)\n"
              "Invalid direction: 0 32 (Builder)\n");
    // A refused frame creates no entry for its animation or direction.
    EXPECT_EQ(table->find(1), nullptr);
    EXPECT_EQ((*table->find(0))[5], nullptr);

    sprite.add_frame(0, 4, picture.get());
    EXPECT_EQ((*table->find(0))[4]->frames, std::vector<Image*>{picture.get()});
}

}  // namespace
