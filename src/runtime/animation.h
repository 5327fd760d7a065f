// Animation tables of the sprite kind: per object type, a map from animation
// number to 32 direction records, each with its pictures, speed, loop flag and
// back-to frame. A type builds its table once, at its first construction, and
// every instance of the type shares it for the rest of the process. Pictures
// are shared references to the program-wide image table, never owned.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

class Image;

constexpr int kDirectionCount = 32;

// One direction of one animation.
struct AnimationDirection {
    // Note the argument order: the loop flag comes before the back-to frame.
    AnimationDirection(int direction_index, int min_speed_value, int max_speed_value,
                       bool loop_flag, int back_to_frame)
        : index(direction_index),
          min_speed(min_speed_value),
          max_speed(max_speed_value),
          back_to(back_to_frame),
          loop(loop_flag) {}

    int index;      // direction (0..31) the record was made for
    int min_speed;  // kept for completeness; the animation step reads max_speed
    int max_speed;  // added to the animation counter each tick
    int back_to;    // frame to continue from after the last one when looping
    bool loop;      // false: stay on the last frame
    std::vector<Image*> frames;
};

// The 32 directions of one animation; null is an empty direction.
using DirectionArray = std::array<AnimationDirection*, kDirectionCount>;

// Animation number -> directions, in ascending animation order. The table owns
// its records; several directions may point to the same record once the empty
// ones are filled.
class AnimationTable {
public:
    AnimationTable() = default;
    AnimationTable(const AnimationTable&) = delete;
    AnimationTable& operator=(const AnimationTable&) = delete;

    // Building access: the animation's entry, made with 32 empty directions when
    // missing.
    DirectionArray& operator[](int animation) {
        return animations_.try_emplace(animation, DirectionArray{}).first->second;
    }
    // Lookup access: never adds an entry; null when the animation is missing.
    const DirectionArray* find(int animation) const {
        const auto it = animations_.find(animation);
        return it == animations_.end() ? nullptr : &it->second;
    }
    // Keeps a new record alive as long as the table.
    AnimationDirection* adopt(std::unique_ptr<AnimationDirection> record) {
        records_.push_back(std::move(record));
        return records_.back().get();
    }

    std::map<int, DirectionArray>::iterator begin() { return animations_.begin(); }
    std::map<int, DirectionArray>::iterator end() { return animations_.end(); }
    std::size_t size() const { return animations_.size(); }

private:
    std::map<int, DirectionArray> animations_;
    std::vector<std::unique_ptr<AnimationDirection>> records_;
};

// The record nearest to direction d among the others in `directions`, looking
// at d + k before d - k for k = 1..16. When every other direction is empty,
// prints "Could not find direction (fatal error)" and gives null.
AnimationDirection* find_nearest_direction(int direction, const DirectionArray& directions);

// Gives every empty direction of every animation the nearest filled one, as
// the table stood before the pass (filled directions never serve as sources).
void fill_empty_directions(AnimationTable& table);
