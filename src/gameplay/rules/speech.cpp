// Speech bubbles of the containers the player touches.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_speech_bubbles() {}

void Frame5::loop_speech_bubble_event() {}

void Frame5::loop_speech_bubble_condition() {}
