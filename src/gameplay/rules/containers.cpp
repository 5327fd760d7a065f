// Item Container contact and the save-pending trigger.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_container_contact() {}

void Frame5::block_save_pending_trigger() {}
