// Where the event model keeps numbers and texts: the alterable values and
// strings of data-bearing objects, and the program-wide global stores that the
// game manager owns and hands to every frame.
#pragma once

#include <array>
#include <string>
#include <vector>

// 26 numbers per object; out-of-range reads give the caller's default and
// out-of-range writes do nothing.
class ObjectValues {
public:
    static constexpr unsigned kCount = 26;

    double get(unsigned index, double fallback = 0.0) const {
        return index < kCount ? values_[index] : fallback;
    }
    void set(unsigned index, double value) {
        if (index < kCount) {
            values_[index] = value;
        }
    }
    void add(unsigned index, double amount) {
        if (index < kCount) {
            values_[index] += amount;
        }
    }
    void sub(unsigned index, double amount) {
        if (index < kCount) {
            values_[index] -= amount;
        }
    }

private:
    std::array<double, kCount> values_{};
};

// 10 texts per object, with the same range rules as ObjectValues.
class ObjectStrings {
public:
    static constexpr unsigned kCount = 10;

    std::string get(unsigned index, const std::string& fallback = std::string()) const {
        return index < kCount ? strings_[index] : fallback;
    }
    void set(unsigned index, const std::string& value) {
        if (index < kCount) {
            strings_[index] = value;
        }
    }
    // The text itself, for loops that compare or search many texts without
    // copying them; an out-of-range index reads the empty string.
    const std::string& view(unsigned index) const {
        static const std::string empty;
        return index < kCount ? strings_[index] : empty;
    }

private:
    std::array<std::string, kCount> strings_{};
};

// Growable list of numbers shared by all frames: reads past the end give 0,
// writes past the end grow the list with zeros. A write with a negative index
// (an int below 0 passed as unsigned) does nothing.
class GlobalValues {
public:
    double get(unsigned index) const { return index < values_.size() ? values_[index] : 0.0; }
    void set(unsigned index, double value);
    std::size_t size() const { return values_.size(); }

private:
    std::vector<double> values_;
};

// Growable list of texts shared by all frames, like GlobalValues: reads past
// the end give the empty string.
class GlobalStrings {
public:
    std::string get(unsigned index) const {
        return index < strings_.size() ? strings_[index] : std::string();
    }
    void set(unsigned index, const std::string& value);
    std::size_t size() const { return strings_.size(); }

private:
    std::vector<std::string> strings_;
};

// Indexes of the global values and strings.
namespace global_value {
constexpr unsigned kMapX = 0;
constexpr unsigned kMapY = 1;
constexpr unsigned kLoadDefaultSavegame = 2;
constexpr unsigned kTerrainColumns = 3;
constexpr unsigned kTerrainRows = 4;
constexpr unsigned kSaveSlot = 5;
constexpr unsigned kQuality = 6;
constexpr unsigned kAmbianceVolume = 7;
constexpr unsigned kMusicVolume = 8;
constexpr unsigned kEffectVolume = 9;
constexpr unsigned kEndingSeen = 10;
constexpr unsigned kFullscreen = 11;
}  // namespace global_value

namespace global_string {
constexpr unsigned kWorldFolder = 0;
constexpr unsigned kSettingsFolder = 1;
constexpr unsigned kSaveFolder = 2;
constexpr unsigned kErrorText = 3;
constexpr unsigned kUserFolderWindows = 4;
constexpr unsigned kUserFolder = 5;
}  // namespace global_string

// Writes the defaults a new game session starts with.
void init_globals(GlobalValues& values, GlobalStrings& strings);
