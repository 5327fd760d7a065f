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
    if (item.empty()) {
        picture.free_image();
        return;
    }
    const std::string path = kFolder + item + kExtension;
    if (!check_world_path(path)) {
        picture.free_image();
        return;
    }
    picture.load(world_folder + "/" + path);
}
