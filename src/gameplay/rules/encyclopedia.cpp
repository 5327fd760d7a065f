// The encyclopedia page of the inventory screen: beside the columns it shows
// the item under the Item Marker, its picture from the world's "Encyclopedia"
// folder, the distorted overlay when the world has one, and its usage text
// from Items.ini. The page is rebuilt only when the caption under the marker
// changes, and waits while a refresh of the slots is pending, so that it
// always describes what the slots show. Depends on the inventory's helpers
// (rules/inventory.cpp) and the world-path check.
#include <string>

#include "core/platform.h"
#include "core/world_path.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"
#include "runtime/text.h"

void Frame5::encyclopedia_page() {
    FrameObject& information = *get_instance(type::ItemInformation);
    ObjectStrings& shown = *information.alterable_strings;

    event();
    if (!groups.active(group_refresh_slots)) {
        FrameObject* caption = caption_under_marker();
        if (caption != nullptr &&
            static_cast<Text*>(caption)->text != shown.view(information_string::kShownItem)) {
            shown.set(information_string::kShownItem, static_cast<Text*>(caption)->text);
            groups.set(group_encyclopedia, true);
        }
    }

    in_group(group_encyclopedia, [&] {
        const std::string item = shown.get(information_string::kShownItem);
        Text& usage = static_cast<Text&>(*get_instance(type::ItemUsageInfo));
        FrameObject& usage_box = *get_instance(type::UsageInfoBackground);
        // Gone at the quality settings that have no overlay shader.
        const ObjectList& distortions = get_instances(type::ItemInformationDistortion);

        event();
        show_item_picture(information, "Encyclopedia", item);
        for (FrameObject* distortion : distortions) {
            distortion->set_visible(false);
        }
        usage_box.set_visible(false);
        usage.set_style_flag(0);

        event();
        const INI& items = ini_object(type::ItemsIni);
        if (items.has_group_item(item, "Info")) {
            usage_box.set_visible(true);
            usage.set_text(items.get_group_string(item, "Info", ""));
            usage.set_style_flag(1);
        }

        event();
        const std::string overlay = "Encyclopedia/" + item + " Distortion.png";
        const std::string world = global_strings->get(global_string::kWorldFolder);
        if (stays_inside_world(overlay) && !picture_missing(world + "/" + overlay) &&
            file_exists(world + "\\Encyclopedia\\" + item + " Distortion.png")) {
            for (FrameObject* distortion : distortions) {
                show_world_picture(*distortion, overlay);
                distortion->set_visible(true);
            }
        }

        event();
        groups.set(group_encyclopedia, false);
    });
}
