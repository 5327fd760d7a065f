// Teleporters. Touching any Teleporter of a map sends the Alchemist to the
// map's one destination: four items of the current level group, each falling
// back to where the Alchemist already is. The move is the map change that a
// screen-edge crossing uses, so the destination map is always built anew,
// even when it is the same map. Depends on Level Ini's current group (set by
// the level set-up) and the Alchemist's saved animation and frame.
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/frame5.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"

namespace {

constexpr int kCellSize = 32;
constexpr int kCellCentre = 16;

}  // namespace

void Frame5::block_teleporters() {
    event();
    Active& self = alchemist();
    bool touched = false;
    for (FrameObject* teleporter : get_instances(type::Teleporter)) {
        if (teleporter->overlaps(&self)) {
            touched = true;
            break;
        }
    }
    if (!touched) {
        return;
    }
    const INI& level = ini_object(type::LevelIni);
    global_values->set(global_value::kMapX,
                       level.get_number("Teleport X Map", global_values->get(global_value::kMapX)));
    global_values->set(global_value::kMapY,
                       level.get_number("Teleport Y Map", global_values->get(global_value::kMapY)));
    // A cell with a fraction goes through unrounded and is cut once at the end.
    self.set_x(saved_coordinate(
        level.get_number("Teleport X Position", self.x / kCellSize) * kCellSize + kCellCentre));
    self.set_y(saved_coordinate(
        level.get_number("Teleport Y Position", self.y / kCellSize) * kCellSize + kCellCentre));
    // What the player saw before the contact probes changed the shape.
    alchemist_restore_shown(false);
    groups.set(group_map_change, true);
    groups.set(group_play_running, false);
}
