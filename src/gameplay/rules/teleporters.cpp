// Teleporters. Touching any Teleporter of a map sends the Alchemist to the
// map's one destination: four items of the current level group, each missing
// one falling back to where the Alchemist already is. The move is the map
// change that a screen-edge crossing uses, so the destination map is always
// built anew, even when it is the same map. A destination that cannot be used
// leaves the teleporter idle. Depends on Level Ini's current group (set by the
// level set-up) and the Alchemist's saved animation and frame.
#include <cstdint>
#include <iostream>

#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/level/map_group.h"
#include "gameplay/level/map_items.h"
#include "objects/type_ids.h"
#include "runtime/active.h"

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
    // A destination the world cannot give (a map it lacks, a cell off the
    // map) makes the teleporter do nothing: falling back to where the
    // Alchemist stands would land him on it again, over and over. One line
    // tells it per map visit; the map's teleporters are made anew at every
    // build, so the first one's serial marks the visit.
    const TeleportTarget target = teleport_target(*this);
    if (!target.fault.empty()) {
        const std::uint64_t visit_mark = get_instances(type::Teleporter).front()->serial;
        if (teleport_fault_told_ != visit_mark) {
            teleport_fault_told_ = visit_mark;
            std::cout << "Map " << map_group_name(*global_values) << ": " << target.fault
                      << "; the teleporter does nothing" << std::endl;
        }
        return;
    }
    global_values->set(global_value::kMapX, target.map_x);
    global_values->set(global_value::kMapY, target.map_y);
    self.set_x(target.x);
    self.set_y(target.y);
    // What the player saw before the contact probes changed the shape.
    alchemist_restore_shown(false);
    groups.set(group_map_change, true);
    groups.set(group_play_running, false);
}
