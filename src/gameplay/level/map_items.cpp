// The current map group's items read at run time; see map_items.h.
#include "gameplay/level/map_items.h"

#include <iostream>

#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "frames/level_items.h"
#include "gameplay/level/map_group.h"
#include "objects/type_ids.h"
#include "runtime/frame.h"
#include "runtime/ini.h"

namespace {

constexpr int kCellSize = 32;
constexpr int kHalfCell = 16;

const INI& level_ini(Frame& frame) {
    return static_cast<const INI&>(*frame.get_instance(type::LevelIni));
}

}  // namespace

double water_type(Frame& frame) {
    const double kind = level_ini(frame).get_number(level_items::kWaterType, 0);
    if (kind < level_items::kFirstWaterType || kind > level_items::kLastWaterType) {
        std::cout << "Map " << map_group_name(*frame.global_values) << ": Water Type "
                  << double_to_string(kind) << " is not 0, 1 or 2; 0 is used" << std::endl;
        return 0;
    }
    return kind;
}

TeleportTarget teleport_target(Frame& frame) {
    using namespace level_items;
    const INI& level = level_ini(frame);
    const GlobalValues& globals = *frame.global_values;
    const std::string here = map_group_name(globals);
    const double current_x = globals.get(global_value::kMapX);
    const double current_y = globals.get(global_value::kMapY);
    double map_x = level.get_number(kTeleportXMap, current_x);
    double map_y = level.get_number(kTeleportYMap, current_y);
    const std::string there = double_to_string(map_x) + "," + double_to_string(map_y);
    if (!level.has_group(there)) {
        std::cout << "Map " << here << ": teleport map " << there
                  << " does not exist; the teleporter stays on this map" << std::endl;
        map_x = current_x;
        map_y = current_y;
    }

    const FrameObject& alchemist = *frame.get_instance(type::TheAlchemist);
    const double cell_x = alchemist.x / kCellSize;
    const double cell_y = alchemist.y / kCellSize;
    double column = level.get_number(kTeleportXPosition, cell_x);
    double row = level.get_number(kTeleportYPosition, cell_y);
    const bool column_inside = teleport_cell_inside(column, kLastTeleportColumn);
    const bool row_inside = teleport_cell_inside(row, kLastTeleportRow);
    if (!column_inside || !row_inside) {
        std::cout << "Map " << here << ": teleport cell " << double_to_string(column) << ","
                  << double_to_string(row) << " lies outside the map; the alchemist's "
                  << (column_inside ? "row"
                      : row_inside  ? "column"
                                    : "cell")
                  << " is kept" << std::endl;
        column = column_inside ? column : cell_x;
        row = row_inside ? row : cell_y;
    }
    return {map_x, map_y, truncate_to_int(column * kCellSize + kHalfCell),
            truncate_to_int(row * kCellSize + kHalfCell)};
}
