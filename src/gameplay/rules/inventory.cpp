// The inventory screen: opening it, its slots, cursor, transfers, equipping, encyclopedia page and
// closing. Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_inventory_open() {}

void Frame5::block_inventory_screen() {}

void Frame5::loop_update_player_items() {}

void Frame5::loop_update_container_items() {}
