// The item pictures on altars; see item_in_level.h.
#include "gameplay/level/item_in_level.h"

#include "core/world_path.h"
#include "runtime/active_picture.h"

namespace {
constexpr const char* kFolder = "Item in Level/";
constexpr const char* kExtension = ".png";
}  // namespace

void show_item_in_level(ActivePicture& picture, const std::string& world_folder,
                        const std::string& item) {
    // The path stays relative to the world folder for the check; item "Key" gives "Item in
    // Level/Key.png".
    const std::string path = kFolder + item + kExtension;
    if (item.empty() || !check_world_path(path)) {
        // Both failures clear the image and its file name, so nothing stays shown.
        picture.free_image();
        picture.file_name.clear();
        return;
    }
    picture.load(world_folder + "/" + path);
}
