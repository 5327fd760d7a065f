// Animation tables; see animation.h.
#include "runtime/animation.h"

#include <iostream>

AnimationDirection* find_nearest_direction(int direction, const DirectionArray& directions) {
    // Directions wrap through & 31; for direction 0, k = 1 checks 1 then 31, and k = 16 checks 16
    // twice.
    for (int k = 1; k <= kDirectionCount / 2; ++k) {
        if (AnimationDirection* record = directions[(direction + k) & 31]) {
            return record;
        }
        if (AnimationDirection* record = directions[(direction - k) & 31]) {
            return record;
        }
    }
    std::cout << "Could not find direction (fatal error)" << std::endl;
    return nullptr;
}

void fill_empty_directions(AnimationTable& table) {
    for (auto& [animation, directions] : table) {
        // Sources come from this copy, so a direction filled earlier in the loop never feeds a
        // later one and the result does not depend on scan order.
        const DirectionArray before = directions;
        for (int d = 0; d < kDirectionCount; ++d) {
            if (directions[d] == nullptr) {
                directions[d] = find_nearest_direction(d, before);
            }
        }
    }
}
