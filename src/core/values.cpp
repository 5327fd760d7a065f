#include "core/values.h"

namespace {

// The event code computes indexes as int; a negative one arrives here as a
// number of two billion or more and must not grow the store to that size.
bool is_negative_index(unsigned index) {
    return index > 0x7FFFFFFFu;
}

}  // namespace

void GlobalValues::set(unsigned index, double value) {
    if (is_negative_index(index)) {
        return;
    }
    if (index >= values_.size()) {
        values_.resize(static_cast<std::size_t>(index) + 1, 0.0);
    }
    values_[index] = value;
}

void GlobalStrings::set(unsigned index, const std::string& value) {
    if (is_negative_index(index)) {
        return;
    }
    if (index >= strings_.size()) {
        strings_.resize(static_cast<std::size_t>(index) + 1);
    }
    strings_[index] = value;
}

void init_globals(GlobalValues& values, GlobalStrings& strings) {
    static constexpr double kDefaults[] = {0, 0, 0, 25, 16, 0, 0, 80, 100, 60, 0, 0};
    for (unsigned i = 0; i < std::size(kDefaults); ++i) {
        values.set(i, kDefaults[i]);
    }
    for (unsigned i = 0; i < 4; ++i) {
        strings.set(i, "");
    }
    strings.set(global_string::kUserFolderWindows, "Tovmere\\Salt of Embers");
    strings.set(global_string::kUserFolder, "Tovmere/Salt of Embers");
}
