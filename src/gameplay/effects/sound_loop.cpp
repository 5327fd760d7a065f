// The Sound loop that plays event sounds from Sound Values, and the footstep loops it runs by name.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_sound() {}

void Frame5::loop_footstep_0() {}

void Frame5::loop_footstep_1() {}

void Frame5::loop_footstep_2() {}

void Frame5::loop_footstep_3() {}

void Frame5::loop_footstep_4() {}

void Frame5::loop_footstep_5() {}

void Frame5::loop_footstep_6() {}

void Frame5::loop_footstep_7() {}

void Frame5::loop_footstep_8() {}

void Frame5::loop_underwater_footstep_0() {}

void Frame5::loop_underwater_footstep_1() {}

void Frame5::loop_underwater_footstep_2() {}
