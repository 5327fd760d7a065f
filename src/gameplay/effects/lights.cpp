// Interaction lights of the player and the containers.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_player_interaction_light() {}

void Frame5::loop_player_interaction_light() {}

void Frame5::loop_container_interaction_light() {}
