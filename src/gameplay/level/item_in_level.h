// The item pictures on altars: an "Item in level" object that the level
// builder sets on an altar shows the picture of an item named by the save
// game, a file of the world folder's "Item in Level" folder. The item name is
// world data, so the path it makes is checked before anything is opened.
// Depends on runtime/active_picture.h and core/world_path.h.
#pragma once

#include <string>

class ActivePicture;

// Shows world folder + "/Item in Level/" + item + ".png" on the picture. An
// empty name (an emptied altar) drops the picture without loading anything;
// a name that would lead out of the world folder prints the refused-path line
// and a missing file the load's line. Those two show nothing either.
void show_item_in_level(ActivePicture& picture, const std::string& world_folder,
                        const std::string& item);
