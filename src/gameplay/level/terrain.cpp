// The terrain loops: "Terrain Y" walks the rows of the current map group and
// reads each row with the rows above and below it, "Terrain X" takes each
// cell with its four neighbours and its centre from them into Scenery
// Generator Variables, and "Terrain Tile" is the builder pass for that
// cell: the ground tile and inner corners, then one block per character
// category, each opened by its flag when the cell is in the category's set
// and closed again at its end. Depends on the builder's cell view
// (level/builder.h) and the frame's Level Ini.
#include <algorithm>

#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

constexpr double kCellSize = 32;
constexpr double kHalfCell = 16;

// Byte at index of the row text, or "" past its end (or for a negative index).
std::string cell_of(const std::string& row, long long index) {
    if (index < 0) {
        return std::string();
    }
    return string_mid(row, static_cast<unsigned>(std::min<long long>(index, 0x7fffffff)), 1);
}

// One category block of the builder pass: the opener, the block's events
// inside its flag's group, the closer.
void builder_block(Frame5& frame, const BuilderCell& at, unsigned category_index, Group flag,
                   void (Frame5::*events)()) {
    frame.groups.check_chain();
    if (at.in_category(category_index)) {
        frame.groups.set(flag, true);
    }
    frame.groups.run_group(flag, [&] { (frame.*events)(); });
    frame.groups.check_chain();
    if (frame.groups.is_on(flag)) {
        frame.groups.set(flag, false);
    }
}

}  // namespace

void Frame5::loop_terrain_y() {
    event();
    // Nothing the builder does changes the Level Ini, so the three rows every
    // cell of this row reads are read here, once.
    const int r = get_loop_index("Terrain Y");
    const double rows = global_values->get(global_value::kTerrainRows);
    const INI& level = static_cast<const INI&>(*get_instance(type::LevelIni));
    terrain_rows_.row.assign(level.view_string(int_to_string(r)));
    terrain_rows_.above.assign(level.view_string(double_to_string(std::max(r - 1.0, 0.0))));
    terrain_rows_.below.assign(level.view_string(double_to_string(std::min(r + 1.0, rows - 1.0))));
    loop("Terrain X", global_values->get(global_value::kTerrainColumns), &Frame5::loop_terrain_x);
}

void Frame5::loop_terrain_x() {
    event();
    const int r = get_loop_index("Terrain Y");
    const int c = get_loop_index("Terrain X");
    const double columns = global_values->get(global_value::kTerrainColumns);
    FrameObject& variables = *get_instance(type::SceneryGeneratorVariables);
    ObjectStrings& strings = *variables.alterable_strings;

    const std::string& row = terrain_rows_.row;
    strings.set(scenery_string::kCell, cell_of(row, c + 1LL));
    strings.set(scenery_string::kAbove, cell_of(terrain_rows_.above, c + 1LL));
    strings.set(scenery_string::kBelow, cell_of(terrain_rows_.below, c + 1LL));
    strings.set(scenery_string::kLeft, cell_of(row, std::max(c, 1)));
    strings.set(scenery_string::kRight, cell_of(row, truncate_to_int(std::min(c + 2.0, columns))));
    variables.alterables->set(scenery_value::kCentreX, c * kCellSize + kHalfCell);
    variables.alterables->set(scenery_value::kCentreY, r * kCellSize + kHalfCell);

    loop("Terrain Tile", 1, &Frame5::loop_terrain_tile);
}

void Frame5::loop_terrain_tile() {
    builder_ground_tile();
    // The blocks' openers test the cell as "Terrain X" left it.
    const BuilderCell at(*this);
    builder_block(*this, at, category::kGround, group_builder_ground, &Frame5::builder_ground);
    builder_block(*this, at, category::kContainers, group_builder_containers,
                  &Frame5::builder_containers);
    builder_block(*this, at, category::kPlantsA, group_builder_plants_a, &Frame5::builder_plants_a);
    builder_block(*this, at, category::kPlantsB, group_builder_plants_b, &Frame5::builder_plants_b);
    builder_block(*this, at, category::kCreatures, group_builder_creatures,
                  &Frame5::builder_creatures);
    builder_block(*this, at, category::kWater, group_builder_water, &Frame5::builder_water);
    builder_block(*this, at, category::kTiles, group_builder_tiles, &Frame5::builder_tiles);
    builder_block(*this, at, category::kMarkers, group_builder_markers, &Frame5::builder_markers);
}
