// Teleporters. Touching any Teleporter of a map sends the Alchemist to the
// map's one destination: four items of the current level group, each falling
// back to where the Alchemist already is. The move is the map change that a
// screen-edge crossing uses, so the destination map is always built anew,
// even when it is the same map. Depends on Level Ini's current group (set by
// the level set-up) and the Alchemist's saved animation and frame.
#include "core/values.h"
#include "gameplay/frame5.h"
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
    // Every fall-back (an item missing, a map that does not exist, a cell off
    // the map) leaves the Alchemist where it already is on that axis.
    const TeleportTarget target = teleport_target(*this);
    global_values->set(global_value::kMapX, target.map_x);
    global_values->set(global_value::kMapY, target.map_y);
    self.set_x(target.x);
    self.set_y(target.y);
    // What the player saw before the contact probes changed the shape.
    alchemist_restore_shown(false);
    groups.set(group_map_change, true);
    groups.set(group_play_running, false);
}
