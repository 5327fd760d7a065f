// The inventory screen: opening it from play, its first tick, the refresh of
// both columns from the save game ("Update Player Items", "Update Container
// Items"), the marker and its pages, moving items between the player and the
// open container under the container's rules, equipping, the reaction
// indicator and closing, which asks for a save write. The encyclopedia page
// beside the columns is in rules/encyclopedia.cpp. Everything the screen
// changes lives in Savegame Ini; the slot file is written by the save write.
// Depends on the holders of gameplay/holders.h and the world-path check.
#include <algorithm>
#include <string>

#include "core/numeric.h"
#include "core/platform.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "core/world_path.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/ini.h"
#include "runtime/layer_object.h"
#include "runtime/selection.h"
#include "runtime/text.h"

namespace {

constexpr int kInventoryLayer = 8;
constexpr int kRows = 15;  // slots of a column, and carried items per page
constexpr int kRowTop = 95;
constexpr int kRowStep = 24;
constexpr int kColumnStep = 192;    // from the player column to the container's
constexpr int kCaptionOffset = 24;  // a caption stands right of its icon
constexpr int kMarkerIdle = 0;      // Item Marker animations
constexpr int kMarkerCanMove = 1;
constexpr int kMarkerRefused = 2;
constexpr int kToContainer = 0;  // Item Marker directions
constexpr int kToPlayer = 16;
constexpr int kFaintMarker = 55;    // an equipable item that is not equipped
constexpr int kFullMarker = 255;    // an equipped item
constexpr int kHiddenMarker = 255;  // blend coefficient
constexpr int kFaintCoefficient = 255 - kFaintMarker;
constexpr int kFullCoefficient = 255 - kFullMarker;
constexpr double kDefaultCapacity = 15;

const std::string kPlayerGroup = "Player";
const std::string kBlankItemPicture = "Data/Blank Item.png";

// The Alchemist, Walker, Exploder and Bullet stand still while the screen is open.
constexpr int kInventoryFreezeGroup[] = {type::TheAlchemist, type::Walker, type::Exploder,
                                         type::Bullet, 0};

// A text of the screen is on show while the bitmap text pass draws it.
void show_text(FrameObject& object, bool shown) {
    static_cast<Text&>(object).set_style_flag(shown ? 1 : 0);
}

void set_text(FrameObject& object, const std::string& text) {
    static_cast<Text&>(object).set_text(text);
}

const std::string& text_of(FrameObject& object) {
    return static_cast<Text&>(object).text;
}

// Frame Variables string 0: the container touched when the screen opened.
std::string touched_container_name(Frame& frame) {
    return frame.get_instance(kFrameVariablesType)
        ->alterable_strings->get(frame_string::kTouchedContainerName);
}

int row_y(int row) {
    return kRowTop + kRowStep * row;
}

}  // namespace

// ---- Opening, in the play block ----------------------------------------------

void Frame5::block_inventory_open() {
    ObjectValues& keys = keyboard_variables();
    event();
    if (keys.get(keyboard_value::kInventoryPressed) != 1) {
        return;
    }
    // The closing event later in this tick must not see the same press.
    keys.set(keyboard_value::kInventoryPressed, 0);
    get_instance(type::SpeechBubbleBackground)->set_visible(false);
    show_text(*get_instance(type::SpeechBubbleText), false);
    EventSelection selection(*this);
    selection.act_group(kInventoryFreezeGroup,
                        [](FrameObject& object) { static_cast<Active&>(object).stop_animation(); });
    // Switching play off ends the play block here; the screen's events run
    // later in this tick.
    groups.set(group_play_running, false);
    groups.set(group_inventory, true);
    groups.set(group_inventory_opened, true);
}

// ---- The screen, every tick while it is open ----------------------------------

void Frame5::block_inventory_screen() {
    inventory_first_tick();
    inventory_refresh();
    inventory_marker_movement();
    inventory_transfer_state();
    inventory_transfers();
    inventory_equipping();
    encyclopedia_page();
    transmutation_indicator();
    inventory_close();
}

void Frame5::inventory_first_tick() {
    // Every event of this group runs once per opening: the group switches
    // itself off only with its last action, since clearing it earlier would
    // end it at once.
    in_group(group_inventory_opened, [&] {
        event();
        for (FrameObject* light : get_instances(type::PlayerInteractionLight)) {
            light->set_visible(false);
        }

        // The encyclopedia page starts empty, so the first item is shown anew.
        event();
        FrameObject& information = *get_instance(type::ItemInformation);
        static_cast<ActivePicture&>(information).free_image();
        for (FrameObject* distortion : get_instances(type::ItemInformationDistortion)) {
            static_cast<ActivePicture*>(distortion)->free_image();
        }
        information.alterable_strings->set(information_string::kShownItem, "");

        event();
        set_text(*get_instance(type::ContainerItems), touched_container_name(*this));

        event();
        FrameObject& player_column = *get_instance(type::PlayerItemBackground);
        player_column.alterables->set(page_value::kPage, 0);
        get_instance(type::ItemMarker)->set_position(player_column.x, player_column.y);

        event();
        static_cast<LayerObject*>(get_instance(type::LayerObject))->show_layer(kInventoryLayer);

        event();
        request_slot_refresh();
        groups.set(group_inventory_opened, false);
    });
}

void Frame5::inventory_refresh() {
    in_group(group_refresh_slots, [&] {
        INI& save = ini_object(type::SavegameIni);
        Active& player_column = active_object(type::PlayerItemBackground);
        FrameObject& container_column = *get_instance(type::ContainerItemBackground);
        FrameObject& marker = *get_instance(type::ItemMarker);
        const std::string blank = get_app_path() + kBlankItemPicture;

        event();
        for (FrameObject* icon : get_instances(type::ItemImage)) {
            if (icon->x == player_column.x) {
                show_picture_file(*icon, blank);
            }
        }
        for (FrameObject* equipped : get_instances(type::Equipped)) {
            equipped->color.set_blend_coefficient(kHiddenMarker);
        }
        for (FrameObject* caption : get_instances(type::Item)) {
            if (caption->x == player_column.x + kCaptionOffset) {
                set_text(*caption, "");
            }
        }

        // An empty inventory still has one page; a page past the end (the last
        // item of the last page given away) turns to the last one.
        event();
        {
            ObjectValues& pages = *player_column.alterables;
            const int items = save.get_group_item_count(kPlayerGroup);
            pages.set(page_value::kPageCount, std::max(items - 1, 0) / kRows + 1);
            if (pages.get(page_value::kPage) >= pages.get(page_value::kPageCount)) {
                pages.set(page_value::kPage, pages.get(page_value::kPageCount) - 1);
                marker.set_y(player_column.get_action_y());
            }
        }

        event();
        {
            const ObjectValues& pages = *player_column.alterables;
            Text& title = static_cast<Text&>(*get_instance(type::PlayerItems));
            title.set_text(to_upper(title.get_paragraph(0)) + " (Page " +
                           double_to_string(pages.get(page_value::kPage) + 1) + "/" +
                           double_to_string(pages.get(page_value::kPageCount)) + ")");
        }

        event();
        loop("Update Player Items", kRows, &Frame5::loop_update_player_items);

        event();
        for (FrameObject* icon : get_instances(type::ItemImage)) {
            if (icon->x == container_column.x) {
                show_picture_file(*icon, blank);
                icon->set_visible(true);
            }
        }
        for (FrameObject* caption : get_instances(type::Item)) {
            if (caption->x == container_column.x + kCaptionOffset) {
                set_text(*caption, "");
                show_text(*caption, true);
            }
        }
        container_column.set_visible(true);
        get_instance(type::ContainerItemsBackground)->set_visible(true);
        show_text(*get_instance(type::ContainerItems), true);

        // Without a container the column is hidden and the refresh ends here.
        event();
        if (text_of(*get_instance(type::ContainerItems)).empty()) {
            groups.set(group_refresh_slots, false);
            container_column.set_visible(false);
            show_text(*get_instance(type::ContainerItems), false);
            get_instance(type::ContainerItemsBackground)->set_visible(false);
            for (FrameObject* icon : get_instances(type::ItemImage)) {
                if (icon->x == container_column.x) {
                    icon->set_visible(false);
                }
            }
            for (FrameObject* caption : get_instances(type::Item)) {
                if (caption->x == container_column.x + kCaptionOffset) {
                    show_text(*caption, false);
                }
            }
        }

        const int capacity = container_capacity();
        event();
        for (FrameObject* icon : get_instances(type::ItemImage)) {
            if (icon->x == container_column.x && icon->y >= row_y(capacity)) {
                icon->set_visible(false);
            }
        }
        for (FrameObject* caption : get_instances(type::Item)) {
            if (caption->x == container_column.x + kCaptionOffset &&
                caption->y == row_y(capacity)) {
                show_text(*caption, false);
            }
        }

        // A stored file may hold more items than the slots; they stay stored.
        event();
        const std::string container = text_of(*get_instance(type::ContainerItems));
        loop("Update Container Items", std::min(save.get_group_item_count(container), capacity),
             &Frame5::loop_update_container_items);

        event();
        groups.set(group_refresh_slots, false);
    });
}

void Frame5::loop_update_player_items() {
    const INI& save = ini_object(type::SavegameIni);
    const INI& items = ini_object(type::ItemsIni);
    const FrameObject& player_column = *get_instance(type::PlayerItemBackground);
    const int row = get_loop_index("Update Player Items");
    const int item =
        truncate_to_int(player_column.alterables->get(page_value::kPage) * kRows + row);
    FrameObject* caption = item_caption_at(player_column.x + kCaptionOffset, row_y(row));
    FrameObject* equipped = nullptr;
    for (FrameObject* marker : get_instances(type::Equipped)) {
        if (marker->y == row_y(row)) {
            equipped = marker;
            break;
        }
    }

    event();
    if (caption != nullptr) {
        set_text(*caption, save.get_item_name_at(item));
    }

    event();
    if (caption != nullptr && !text_of(*caption).empty()) {
        for (FrameObject* icon : get_instances(type::ItemImage)) {
            if (icon->x == player_column.x && icon->y == row_y(row)) {
                show_item_picture(*icon, "Item Icons", text_of(*caption));
                break;
            }
        }
    }

    event();
    if (caption != nullptr && equipped != nullptr && !text_of(*caption).empty() &&
        items.get_group_number(text_of(*caption), "Equipable", 0) == 1) {
        equipped->color.set_alpha(kFaintMarker);
    }

    event();
    if (equipped != nullptr && save.get_item_value_at(item) == "Equipped") {
        equipped->color.set_alpha(kFullMarker);
    }
}

void Frame5::loop_update_container_items() {
    const INI& save = ini_object(type::SavegameIni);
    const FrameObject& container_column = *get_instance(type::ContainerItemBackground);
    const std::string container = text_of(*get_instance(type::ContainerItems));
    const int row = get_loop_index("Update Container Items");

    event();
    const std::string name = save.get_group_item_name_at(container, row);
    if (FrameObject* caption = item_caption_at(container_column.x + kCaptionOffset, row_y(row))) {
        set_text(*caption, name);
    }

    event();
    for (FrameObject* icon : get_instances(type::ItemImage)) {
        if (icon->x == container_column.x && icon->y == row_y(row)) {
            show_item_picture(*icon, "Item Icons", name);
            break;
        }
    }
}

void Frame5::inventory_marker_movement() {
    const ObjectValues& keys = keyboard_variables();
    const double rows = keys.get(keyboard_value::kVerticalStep);
    const double columns = keys.get(keyboard_value::kHorizontalPressed);
    Active& player_column = active_object(type::PlayerItemBackground);
    const FrameObject& container_column = *get_instance(type::ContainerItemBackground);
    ObjectValues& pages = *player_column.alterables;
    FrameObject& marker = *get_instance(type::ItemMarker);
    FrameObject& refusal_background = *get_instance(type::BlockedTransferBackground);
    FrameObject& refusal = *get_instance(type::BlockedTransferExplanation);
    const auto hide_refusal = [&] {
        refusal_background.set_visible(false);
        show_text(refusal, false);
    };
    const auto step_back = [&] {
        marker.set_y(truncate_to_int(marker.y - kRowStep * rows));
        marker.set_x(truncate_to_int(marker.x - kColumnStep * columns));
    };
    const auto in_player_column = [&] { return marker.x == player_column.x; };
    const auto in_container_column = [&] { return marker.x == container_column.x; };
    const int last_row_y = player_column.get_action_y();

    event();
    if (rows != 0) {
        marker.set_y(truncate_to_int(marker.y + kRowStep * rows));
        hide_refusal();
    }
    event();
    if (columns != 0) {
        marker.set_x(truncate_to_int(marker.x + kColumnStep * columns));
        hide_refusal();
    }

    // Up from the first row turns to the last row of the page before, Down
    // from the last row to the first row of the page after.
    event();
    if (rows == -1 && in_player_column() && marker.y < player_column.y &&
        pages.get(page_value::kPage) > 0) {
        marker.set_y(last_row_y);
        pages.sub(page_value::kPage, 1);
        request_slot_refresh();
    }
    event();
    if (rows == 1 && in_player_column() && marker.y > last_row_y &&
        pages.get(page_value::kPage) < pages.get(page_value::kPageCount) - 1) {
        marker.set_y(player_column.y);
        pages.add(page_value::kPage, 1);
        request_slot_refresh();
    }

    // Elsewhere a step that leaves the columns is taken back.
    event();
    if ((in_player_column() && marker.y < player_column.y) ||
        (in_container_column() && marker.y < container_column.y)) {
        step_back();
    }
    event();
    if (in_player_column() && marker.y > last_row_y) {
        step_back();
    }
    // A container without slots has no column to enter either.
    const int capacity = container_capacity();
    event();
    if (in_container_column() && (!container_column.visible || capacity == 0)) {
        step_back();
    }
    event();
    if (!in_player_column() && !in_container_column()) {
        step_back();
    }
    // Across into a container with fewer slots: its last slot.
    event();
    if (in_container_column() && marker.y >= container_column.y + kRowStep * capacity) {
        marker.set_y(container_column.y + kRowStep * capacity - kRowStep);
    }
}

// ---- Transfers ---------------------------------------------------------------------

void Frame5::inventory_transfer_state() {
    Active& marker = active_object(type::ItemMarker);
    ObjectStrings& marked = *marker.alterable_strings;
    const FrameObject& player_column = *get_instance(type::PlayerItemBackground);
    const FrameObject& container_column = *get_instance(type::ContainerItemBackground);
    INI& save = ini_object(type::SavegameIni);
    const INI& items = ini_object(type::ItemsIni);
    const INI& containers = ini_object(type::ContainersIni);
    const std::string& touched = touched_container_name(*this);
    FrameObject& refusal = *get_instance(type::BlockedTransferExplanation);
    const auto refuse = [&](int direction, const std::string& message) {
        marker.set_animation(kMarkerRefused);
        marker.set_direction(direction);
        set_text(refusal, message);
    };
    const auto movable = [&](int direction) {
        return marker.get_animation() == kMarkerCanMove && marker.get_direction() == direction;
    };

    event();
    marker.set_animation(kMarkerIdle);
    marked.set(marker_string::kMarkedItem, "");

    event();
    {
        FrameObject* caption = caption_under_marker();
        if (container_column.visible && marker.x == player_column.x && caption != nullptr &&
            !text_of(*caption).empty()) {
            marker.set_animation(kMarkerCanMove);
            marker.set_direction(kToContainer);
            marked.set(marker_string::kMarkedItem, text_of(*caption));
        }
    }
    event();
    {
        FrameObject* caption = caption_under_marker();
        if (marker.x == container_column.x && caption != nullptr && !text_of(*caption).empty()) {
            marker.set_animation(kMarkerCanMove);
            marker.set_direction(kToPlayer);
            marked.set(marker_string::kMarkedItem, text_of(*caption));
        }
    }

    // The refusals, in order: the first that refuses gives the message.
    const std::string item = marked.get(marker_string::kMarkedItem, "");
    const std::string container = text_of(*get_instance(type::ContainerItems));
    const auto listed = [&](const std::string& key) {
        return find_string("," + containers.get_group_string(container, key, "") + ",",
                           "," + item + ",", 0) != -1;
    };
    const auto container_message = [&](const std::string& key) {
        return "[" + touched + "] " + containers.get_group_string(container, key, "");
    };

    event();
    if (movable(kToContainer) && save.get_group_item_count(container) >= container_capacity()) {
        refuse(kToContainer, "Target inventory is full!");
    }
    event();
    if (movable(kToContainer) && items.get_group_number(item, "Keep", 0) == 1) {
        refuse(kToContainer, "You should keep this item to yourself!");
    }
    event();
    if (movable(kToContainer) && containers.has_group_item(container, "Can Only Receive") &&
        !listed("Can Only Receive")) {
        refuse(kToContainer, container_message("Break Can Only Receive"));
    }
    event();
    if (movable(kToPlayer) && containers.has_group_item(container, "Can Only Give") &&
        !listed("Can Only Give")) {
        refuse(kToPlayer, container_message("Break Can Only Give"));
    }
    event();
    if (movable(kToPlayer) && save.get_group_item_count(container) ==
                                  containers.get_group_number(container, "Minimum Items", 0)) {
        refuse(kToPlayer, container_message("Break Minimum Items"));
    }
    // A side holds an item once: a second of the same name would overwrite
    // the first and one of them would be lost.
    event();
    if (movable(kToContainer) && save.has_group_item(container, item)) {
        refuse(kToContainer, "Target inventory already holds this item!");
    }
    event();
    if (movable(kToPlayer) && save.has_item(item)) {
        refuse(kToPlayer, "Target inventory already holds this item!");
    }
}

void Frame5::inventory_transfers() {
    const Active& marker = active_object(type::ItemMarker);
    INI& save = ini_object(type::SavegameIni);
    const std::string item = marker.alterable_strings->get(marker_string::kMarkedItem, "");
    const std::string container = text_of(*get_instance(type::ContainerItems));
    const bool pressed = keyboard_variables().get(keyboard_value::kTransferPressed) == 1;
    const auto marked = [&](int animation, int direction) {
        return pressed && marker.get_animation() == animation &&
               marker.get_direction() == direction;
    };
    const auto show_refusal = [&] {
        get_instance(type::BlockedTransferBackground)->set_visible(true);
        show_text(*get_instance(type::BlockedTransferExplanation), true);
    };

    // A given item loses its equip state; one taken back is not equipped.
    event();
    if (marked(kMarkerCanMove, kToContainer)) {
        save.delete_item(item);
        save.set_group_string(container, item, "Stored");
        request_slot_refresh();
    }
    event();
    if (marked(kMarkerCanMove, kToPlayer)) {
        save.delete_group_item(container, item);
        save.set_string(item, "Unequipped");
        request_slot_refresh();
    }
    event();
    if (marked(kMarkerRefused, kToContainer)) {
        show_refusal();
    }
    event();
    if (marked(kMarkerRefused, kToPlayer)) {
        show_refusal();
    }
}

// ---- Equipping ---------------------------------------------------------------------

void Frame5::inventory_equipping() {
    const FrameObject& marker = *get_instance(type::ItemMarker);
    const FrameObject& player_column = *get_instance(type::PlayerItemBackground);
    ObjectValues& keys = keyboard_variables();
    INI& save = ini_object(type::SavegameIni);
    // Only a carried item is equipped, and only by the marker of its own row.
    const auto row_marker_shows = [&](int coefficient) {
        if (marker.x != player_column.x) {
            return false;
        }
        for (FrameObject* equipped : get_instances(type::Equipped)) {
            if (equipped->y == marker.y) {
                return equipped->color.get_blend_coefficient() == coefficient;
            }
        }
        return false;
    };
    const auto caption = [&]() -> std::string {
        FrameObject* found = caption_under_marker();
        return found != nullptr ? text_of(*found) : "";
    };
    // The row shows what the refresh last read: a give earlier in this tick
    // has already taken the item out of "Player", and writing its equip state
    // would carry it a second time.
    const auto carried = [&] {
        const std::string item = caption();
        return !item.empty() && save.has_item(item);
    };

    // Each event takes the press, so the second cannot undo the first.
    event();
    if (keys.get(keyboard_value::kEquipPressed) == 1 && row_marker_shows(kFaintCoefficient) &&
        carried()) {
        save.set_string(caption(), "Equipped");
        keys.set(keyboard_value::kEquipPressed, 0);
        request_slot_refresh();
    }
    event();
    if (keys.get(keyboard_value::kEquipPressed) == 1 && row_marker_shows(kFullCoefficient) &&
        carried()) {
        save.set_string(caption(), "Unequipped");
        keys.set(keyboard_value::kEquipPressed, 0);
        request_slot_refresh();
    }
}

// ---- Closing -------------------------------------------------

void Frame5::inventory_close() {
    ObjectValues& keys = keyboard_variables();
    event();
    if (keys.get(keyboard_value::kInventoryPressed) != 1) {
        return;
    }
    for (FrameObject* light : get_instances(type::PlayerInteractionLight)) {
        light->set_visible(true);
    }
    keys.set(keyboard_value::kInventoryPressed, 0);
    static_cast<LayerObject*>(get_instance(type::LayerObject))->hide_layer(kInventoryLayer);
    EventSelection selection(*this);
    selection.act_group(kInventoryFreezeGroup, [](FrameObject& object) {
        static_cast<Active&>(object).start_animation();
    });
    get_instance(type::BlockedTransferBackground)->set_visible(false);
    show_text(*get_instance(type::BlockedTransferExplanation), false);
    groups.set(group_play_running, true);
    request_container_save();
    groups.set(group_inventory, false);
}

// ---- Helpers -----------------------------------------------------------------------

FrameObject* Frame5::item_caption_at(int x, int y) {
    for (FrameObject* caption : get_instances(type::Item)) {
        if (caption->x == x && caption->y == y) {
            return caption;
        }
    }
    return nullptr;
}

FrameObject* Frame5::caption_under_marker() {
    const FrameObject& marker = *get_instance(type::ItemMarker);
    return item_caption_at(marker.x + kCaptionOffset, marker.y);
}

int Frame5::container_capacity() {
    const std::string& container = text_of(*get_instance(type::ContainerItems));
    const double maximum = ini_object(type::ContainersIni)
                               .get_group_number(container, "Maximum Items", kDefaultCapacity);
    return std::clamp(truncate_to_int(maximum), 0, kRows);
}

void Frame5::show_world_picture(FrameObject& picture, const std::string& relative_path) {
    const std::string path = global_strings->get(global_string::kWorldFolder) + "/" + relative_path;
    if (!picture_missing(path) && !check_world_path(relative_path)) {
        missing_pictures_.insert(path);
    }
    show_picture_file(picture, path);
}

void Frame5::show_item_picture(FrameObject& picture, const std::string& folder,
                               const std::string& item) {
    if (item.empty()) {
        static_cast<ActivePicture&>(picture).free_image();
        return;
    }
    show_world_picture(picture, folder + "/" + item + ".png");
}

void Frame5::show_picture_file(FrameObject& object, const std::string& path) {
    ActivePicture& picture = static_cast<ActivePicture&>(object);
    if (picture_missing(path)) {
        picture.free_image();
        return;
    }
    picture.load(path);
    if (picture.own_picture == nullptr) {
        missing_pictures_.insert(path);
    }
}

bool Frame5::picture_missing(const std::string& path) {
    if (missing_pictures_visit_ != visit_count) {
        missing_pictures_.clear();
        missing_pictures_visit_ = visit_count;
    }
    return missing_pictures_.contains(path);
}
