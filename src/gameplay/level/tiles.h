// The special tiles' shared stamp: the ground picture that blocks nothing,
// pasted by "¤" and by the markers "$" and "t". Used only by the builder's
// files under gameplay/level/. Depends on level/builder.h.
#pragma once

class BuilderCell;
class Frame;

// The Tile Paster at the cell centre pastes one of the twelve ground pictures
// (one draw) into the visible surface, with no obstacle.
void paste_ground_picture(Frame& frame, const BuilderCell& at);
