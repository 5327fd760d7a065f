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

// Every item below is read from the frame's Level Ini instance.
const INI& level_ini(Frame& frame) {
    return static_cast<const INI&>(*frame.get_instance(type::LevelIni));
}

}  // namespace

double water_type(Frame& frame) {
    const double kind = level_ini(frame).get_number(level_items::kWaterType, 0);
    // Missing or non-numeric values already became 0 through the getter's fall-back, so only a
    // number outside the first-to-last water type range reaches this message.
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
    const double here_x = globals.get(global_value::kMapX);
    const FrameObject& alchemist = *frame.get_instance(type::TheAlchemist);
    // Defaults keep the current map and the alchemist's cell, his pixel position divided by 32; x
    // 100 gives column 3.125.
    const TeleportDestination to{level.get_number(kTeleportXMap, here_x),
                                 level.get_number(kTeleportYMap, globals.get(global_value::kMapY)),
                                 level.get_number(kTeleportXPosition, alchemist.x / kCellSize),
                                 level.get_number(kTeleportYPosition, alchemist.y / kCellSize)};
    // Cells become pixel centres: column 3 gives 3 × 32 + 16 = 112. The fault is judged on the
    // unconverted destination and on whether its map group exists.
    return {to.map_x, to.map_y, truncate_to_int(to.column * kCellSize + kHalfCell),
            truncate_to_int(to.row * kCellSize + kHalfCell),
            teleport_fault(to, here_x, level.has_group(teleport_map_group(to))).text};
}
