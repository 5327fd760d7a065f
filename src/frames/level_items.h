// Items of a map group besides its rows that the level builder and the
// teleporters read, with the values they accept: "Water Type", the effect
// items "FX 1" to "FX 6" and the four teleport items; and which names of a map
// group's items the game reads at all. Shared by the builder, the teleport
// rule, the world loader and the world checker, so that what the checker
// refuses is exactly what the game would refuse. Depends on core/ number
// reading.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace level_items {

// "x,y" with whole numbers as the game writes them ("3,-1"; not "03,-1" nor
// "3, -1"): the name of a map group, whose numbers are given.
bool parse_map_group_name(std::string_view name, int& x, int& y);

// Whether the game reads an item of this name in a map group: a row "0" to
// "15", or one of the items of the sky, the text, the songs, the ambiance, the
// background, the water, the effects and the teleporters. The game never
// looks at any other, so a map row under a wrong name is silently lost.
bool is_map_item(std::string_view key);

// The row an item of a map group names, 0 to 15 ("3", not "03"); -1 when it
// names none.
int map_row_of(std::string_view key);

// The rows a map group lacks when it holds some: a missing row is built as
// solid ground, which buries whatever would stand there. A group without any
// row is a map of solid ground on purpose and lacks none. holds(r) tells
// whether the group holds row r.
std::vector<int> missing_map_rows(const std::function<bool(int)>& holds);
// What the game and the checker say of them (missing not empty).
std::string missing_map_rows_text(const std::vector<int>& missing);

// The surface look: 0, 1 or 2; missing or not a number reads as 0.
inline constexpr const char* kWaterType = "Water Type";
inline constexpr double kFirstWaterType = 0;
inline constexpr double kLastWaterType = 2;

// "FX " followed by the digit of the cell, "1" to "6". The value is split at
// every byte of kFxSeparators; runs of separators count as one.
inline constexpr const char* kFxPrefix = "FX ";
inline constexpr const char* kFxSeparators = ",|";
inline constexpr char kFirstFxDigit = '1';
inline constexpr char kLastFxDigit = '6';
namespace fx_token {
inline constexpr int kLayer = 0;  // counted from 1
inline constexpr int kScale = 1;
inline constexpr int kColour = 2;    // red + green * 256 + blue * 65536
inline constexpr int kBlend = 3;     // blend coefficient, also the first pulse bound
inline constexpr int kBlending = 4;  // "+" for additive, compared as text
inline constexpr int kFrame = 5;
inline constexpr int kStep = 6;  // second pulse bound, or the fog's rotation step
inline constexpr int kPeriodBase = 7;
inline constexpr int kPeriodSpread = 8;
inline constexpr int kCount = 9;
}  // namespace fx_token
// The layers 0 to 9 of the "Gameplay" frame, as numbered in the item.
inline constexpr double kFirstFxLayer = 1;
inline constexpr double kLastFxLayer = 10;

// The tokens of an effect item's value, as the frame's Tokenizer splits it.
std::vector<std::string> fx_tokens(std::string_view value);
// Why the tokens cannot set an effect up, or "" when they can: fewer than
// nine tokens, a number token with no leading number, or a layer outside
// 1 to 10.
std::string fx_fault(const std::vector<std::string>& tokens);

// Where the map's teleporters lead: the map by its column and row, the cell
// by its column and row. Missing items keep the current map and cell.
inline constexpr const char* kTeleportXMap = "Teleport X Map";
inline constexpr const char* kTeleportYMap = "Teleport Y Map";
inline constexpr const char* kTeleportXPosition = "Teleport X Position";
inline constexpr const char* kTeleportYPosition = "Teleport Y Position";
// A target cell lies in columns 0..24 and rows 0..15; fractions inside are
// kept. NaN lies nowhere.
inline constexpr double kLastTeleportColumn = 24;
inline constexpr double kLastTeleportRow = 15;
constexpr bool teleport_cell_inside(double value, double last) {
    return value >= 0 && value <= last;
}

// Where a map's teleporters lead once the missing items have their
// fall-backs: the map by column and row, the cell by column and row.
struct TeleportDestination {
    double map_x, map_y, column, row;
};
// The level group of the destination map: "x,y" in number text.
std::string teleport_map_group(const TeleportDestination& to);
// Why the destination cannot be used, and the item to blame; a null key when
// it can. A map the world lacks would be built as solid rock and a cell off
// the map puts the alchemist off the screen, so such a teleporter does
// nothing. A missing map is blamed on "Teleport Y Map" when the column stays
// `here_x`, else on "Teleport X Map"; a cell off the map on the position item
// of the first axis that leaves it.
struct TeleportFault {
    const char* key = nullptr;
    std::string text;
};
TeleportFault teleport_fault(const TeleportDestination& to, double here_x, bool map_exists);

}  // namespace level_items
