// The items of a map group that the builder and the teleporters read; see
// level_items.h.
#include "frames/level_items.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/ini_text.h"
#include "core/numeric.h"
#include "core/string_helpers.h"
#include "frames/world_data.h"

namespace level_items {

// Splits at the first comma and needs each side to parse whole as an int: "3,-2" gives x 3 and y
// -2, while "3", "3,", "3,2a" and "3,+2" fail, as from_chars takes no plus sign.
bool parse_map_group_name(std::string_view name, int& x, int& y) {
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    const char* end = name.data() + name.size();
    auto [px, ex] = std::from_chars(name.data(), name.data() + comma, x);
    auto [py, ey] = std::from_chars(name.data() + comma + 1, end, y);
    // The game names a map by its numbers' text, so "00,0" is no map.
    return ex == std::errc() && ey == std::errc() && px == name.data() + comma && py == end &&
           name == std::to_string(x) + "," + std::to_string(y);
}

// Accepts the twelve named items, the numbered channel and FX keys, and a key that is a row
// number; every other key of a map group is refused.
bool is_map_item(std::string_view key) {
    using namespace world_data;
    static constexpr std::array<std::string_view, 12> kItems = {
        "Gradient Top",     "Gradient Bottom",   "Text",     kQueue,        kPlaylist,
        "Background",       "Background Offset", kWaterType, kTeleportXMap, kTeleportYMap,
        kTeleportXPosition, kTeleportYPosition};
    if (std::find(kItems.begin(), kItems.end(), key) != kItems.end()) {
        return true;
    }
    // One digit after the prefix: "Channel 1" to "Channel 4", "FX 1" to "FX 6".
    const auto numbered = [key](std::string_view prefix, char first, char last) {
        return key.size() == prefix.size() + 1 && key.starts_with(prefix) && key.back() >= first &&
               key.back() <= last;
    };
    if (numbered(kChannelPrefix, '1', static_cast<char>('0' + kAmbianceChannels)) ||
        numbered(kFxPrefix, kFirstFxDigit, kLastFxDigit)) {
        return true;
    }
    return map_row_of(key) >= 0;
}

// Gives the row only when the key is exactly a row's decimal text in 0 to kMapRows - 1, else -1:
// "12" gives 12, while "07", "-1" and "12 " give -1.
int map_row_of(std::string_view key) {
    int row = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), row);
    const bool row_name = error == std::errc() && end == key.data() + key.size() && row >= 0 &&
                          row < world_data::kMapRows && key == std::to_string(row);
    return row_name ? row : -1;
}

// Lists the rows that holds refuses, in ascending order; when every row is refused the list is
// cleared, so a group with no rows at all and a complete one both give an empty list.
std::vector<int> missing_map_rows(const std::function<bool(int)>& holds) {
    std::vector<int> missing;
    for (int row = 0; row < world_data::kMapRows; ++row) {
        if (!holds(row)) {
            missing.push_back(row);
        }
    }
    if (missing.size() == static_cast<std::size_t>(world_data::kMapRows)) {
        missing.clear();
    }
    return missing;
}

// The list must not be empty, as front() is read; {3, 7} reads "2 of ... map rows missing, the
// first row 3".
std::string missing_map_rows_text(const std::vector<int>& missing) {
    return std::to_string(missing.size()) + " of " + std::to_string(world_data::kMapRows) +
           " map rows missing, the first row " + std::to_string(missing.front()) +
           ": they are built as solid ground";
}

std::vector<std::string> fx_tokens(std::string_view value) {
    std::vector<std::string> tokens;
    tokenize_string(std::string(value), kFxSeparators, tokens);
    return tokens;
}

// Gives "" for usable tokens, else the first fault: too few tokens, then a token other than the
// blending one that is no number, then a layer out of range; tokens past fx_token::kCount are not
// checked.
std::string fx_fault(const std::vector<std::string>& tokens) {
    if (tokens.size() < static_cast<std::size_t>(fx_token::kCount)) {
        return "fewer than nine values";
    }
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < fx_token::kCount; ++i) {
        if (i != fx_token::kBlending &&
            std::isnan(parse_number(tokens[static_cast<std::size_t>(i)], kNone))) {
            return "value " + std::to_string(i) + " \"" + tokens[static_cast<std::size_t>(i)] +
                   "\" is no number";
        }
    }
    // The layer is set from the number less one, truncated.
    const int layer = truncate_to_int(parse_number(tokens[fx_token::kLayer], 0) - 1);
    if (layer < kFirstFxLayer - 1 || layer > kLastFxLayer - 1) {
        return "layer " + tokens[fx_token::kLayer] + " is not 1 to 10";
    }
    return "";
}

std::string teleport_map_group(const TeleportDestination& to) {
    return double_to_string(to.map_x) + "," + double_to_string(to.map_y);
}

// Checks the map, then the column, then the row, and names the item to blame: a missing map blames
// the Y map item when the X map equals here_x, else the X map item; a bad column blames the X
// position, a bad row the Y position.
TeleportFault teleport_fault(const TeleportDestination& to, double here_x, bool map_exists) {
    if (!map_exists) {
        return {to.map_x == here_x ? kTeleportYMap : kTeleportXMap,
                "teleport map " + teleport_map_group(to) + " does not exist"};
    }
    const bool column_inside = teleport_cell_inside(to.column, kLastTeleportColumn);
    if (!column_inside || !teleport_cell_inside(to.row, kLastTeleportRow)) {
        return {column_inside ? kTeleportYPosition : kTeleportXPosition,
                "teleport cell " + double_to_string(to.column) + "," + double_to_string(to.row) +
                    " lies outside the map"};
    }
    return {};
}

}  // namespace level_items
