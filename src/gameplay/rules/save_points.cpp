// Save points and the save write from the touched container. Both store a
// restart position in the save game's "Position" group (this map, the anchor's
// cell, a direction) and then write the whole save game to the slot file: a
// hidden save point the Alchemist touches is its own anchor and saves once per
// visit to its map; a requested write (a newly touched container, a closed
// inventory screen) is anchored at the container last touched and faces its
// way. The tutorial (slot 0) never writes. While a map change is pending the
// Alchemist already stands where the new map will put it, among the old map's
// objects, so neither write happens. Depends on gameplay/save_game.h for the
// file and the frame's holders.
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "gameplay/save_game.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/instance_ref.h"
#include "runtime/object_list.h"

void Frame5::write_slot_at(const Active& anchor, int direction) {
    using namespace save_cell;
    using namespace save_position;
    INI& save = ini_object(type::SavegameIni);
    save.set_group_number(kGroup, kMapX, global_values->get(global_value::kMapX));
    save.set_group_number(kGroup, kMapY, global_values->get(global_value::kMapY));
    // Integer division cuts toward zero, so x from -31 to 31 is column 0.
    save.set_group_number(kGroup, kX, clamp_saved_cell(anchor.get_action_x() / kSize, kLastColumn));
    save.set_group_number(kGroup, kY, clamp_saved_cell(anchor.get_action_y() / kSize, kLastRow));
    save.set_group_number(kGroup, kDirection, direction);
    // The file may have changed since an earlier visit (the menu erases slots).
    if (slot_writer_visit_ != visit_count) {
        slot_writer_visit_ = visit_count;
        slot_writer_.forget();
    }
    slot_writer_.write(save, slot_file_path(*global_strings, *global_values));
}

void Frame5::block_save_points() {
    event();
    if (global_values->get(global_value::kSaveSlot) == 0 || groups.is_on(group_map_change)) {
        return;
    }
    Active& self = alchemist();
    ObjectList touched;
    for (FrameObject* point : get_instances(type::HiddenSavepoint)) {
        if (point->overlaps(&self)) {
            touched.push_back(point);
        }
    }
    if (touched.empty()) {
        return;
    }
    write_slot_at(static_cast<const Active&>(*touched[0]), self.direction);
    // Each save point saves once per visit to its map.
    for (FrameObject* point : touched) {
        point->destroy();
    }
}

void Frame5::block_save_write() {
    event();
    FrameObject* anchor =
        instance_from_number(frame_variables().get(frame_value::kTouchedContainer));
    if (global_values->get(global_value::kSaveSlot) != 0 && !groups.is_on(group_map_change) &&
        anchor != nullptr && anchor->id == type::ItemContainer && !anchor->destroyed) {
        write_slot_at(static_cast<const Active&>(*anchor), anchor->direction);
    }

    event();
    groups.set(group_save_pending, false);
}
