// The main menu's save-slot pages and options page: choosing a slot to play,
// erasing a slot by holding the select key on it, and cycling the two player
// settings, each change saved to "Settings.ini" at once. See frame4.h.
#include <cmath>

#include "audio/media.h"
#include "core/background_file_writer.h"
#include "core/numeric.h"
#include "core/platform.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "frames/frame4.h"
#include "frames/frame4_detail.h"
#include "objects/menu_types.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/selection.h"

using namespace menu;

// ---- Slot page ------------------------------------------------------------------

void Frame4::slot_page() {
    Active& cursor = active(type::SlotMenuSelector);
    if (slot_page_activation) {
        slot_page_activation = 0;
        activate_page(kSlotPageCentre, &cursor);
    }
    move_cursor(cursor, kSlotBackItem);
    const double item = cursor.alterables->get(cursor_value::kItem);
    // An empty slot starts a new game that will be saved there.
    if (select_pressed() && item >= 0 && item <= kLastSlotItem) {
        choose_game(truncate_to_int(item) + 1);
        return;
    }
    if ((select_pressed() && item == kSlotBackItem) || escape_pressed()) {
        go_back(slot_page_group);
    }
}

// ---- Erase page -----------------------------------------------------------------

void Frame4::erase_page() {
    Active& cursor = active(type::SlotMenuSelector);
    Active& blob = active(type::EraseBlob);
    Active& hint = active(type::HoldEnterToEraseLabel);
    if (erase_page_activation) {
        erase_page_activation = 0;
        activate_page(kSlotPageCentre, &cursor);
    }
    move_cursor(cursor, kSlotBackItem);
    blob.set_x(cursor.x);
    if (keyboard(keyboard_value::kSelectHeld) == 0 || keyboard(keyboard_value::kHorizontal) != 0) {
        cancel_erase();
    }
    // The hint shows exactly while the cursor rests on a saved slot.
    const bool on_saved_slot =
        cursor.alterables->get(cursor_value::kItem) <= kLastSlotItem && blob_over_saved_slot();
    hint.set_visible(on_saved_slot);
    if (select_pressed() && on_saved_slot) {
        start_erase();
    }
    ObjectValues& blob_values = *blob.alterables;
    if (blob_values.get(erase_blob_value::kCountdown) > 0) {
        blob_values.sub(erase_blob_value::kCountdown, 1);
    }
    if (blob_values.get(erase_blob_value::kCountdown) == 0) {
        complete_erase();
    }
    const double item = cursor.alterables->get(cursor_value::kItem);
    if ((select_pressed() && item == kSlotBackItem) || escape_pressed()) {
        hint.set_visible(false);
        // Leaving mid-countdown would otherwise resume it on slot 1 when the
        // page opens again with the key still held.
        cancel_erase();
        go_back(erase_page_group);
    }
}

bool Frame4::blob_over_saved_slot() {
    ObjectList blobs;
    ObjectList labels;
    if (!test_overlap_lists(get_instances(type::EraseBlob), gather_instances(kSlotLabels), blobs,
                            labels)) {
        return false;
    }
    for (FrameObject* label : labels) {
        if (static_cast<Active*>(label)->get_frame() == 1) {
            return true;
        }
    }
    return false;
}

void Frame4::start_erase() {
    Active& blob = active(type::EraseBlob);
    ObjectValues& variables = *active(type::FrameVariables37).alterables;
    blob.set_visible(true);
    blob.alterables->set(erase_blob_value::kCountdown, kEraseTicks);
    blob.force_frame(0);
    blob.restore_frame();
    variables.set(menu_frame_value::kEraseChannel, variables.get(menu_frame_value::kNextChannel));
    request_sound(kEraseSample);
}

void Frame4::complete_erase() {
    ObjectList blobs;
    ObjectList labels;
    // The label's frame is not looked at here: the start already did.
    if (!test_overlap_lists(get_instances(type::EraseBlob), gather_instances(kSlotLabels), blobs,
                            labels)) {
        return;
    }
    Active& blob = active(type::EraseBlob);
    blob.set_visible(false);
    blob.alterables->set(erase_blob_value::kCountdown, -1);
    const double slot = active(type::SlotMenuSelector).alterables->get(cursor_value::kItem) + 1;
    // A write of the slot still waiting would bring it back after the erase.
    background_file_writer().flush();
    delete_file(global_strings->get(global_string::kSaveFolder) + "\\Slot " +
                double_to_string(slot) + ".ini");
    for (FrameObject* label : labels) {
        static_cast<Active*>(label)->force_frame(0);
    }
    request_sound(kCompleteErase);
    // The erase sound's channel goes back to the rotation: a later release of
    // the key must not stop whatever plays there by then.
    active(type::FrameVariables37).alterables->set(menu_frame_value::kEraseChannel, 0);
}

void Frame4::cancel_erase() {
    ObjectValues& variables = *active(type::FrameVariables37).alterables;
    // E is 0 when no erase sound is running: channel -1 is ignored.
    media->stop_channel(truncate_to_int(variables.get(menu_frame_value::kEraseChannel) - 1));
    variables.set(menu_frame_value::kEraseChannel, 0);
    Active& blob = active(type::EraseBlob);
    blob.set_visible(false);
    blob.alterables->set(erase_blob_value::kCountdown, -1);
}

// ---- Options page ---------------------------------------------------------------

void Frame4::options_page() {
    Active& cursor = active(type::OptionsMenuSelector);
    Active& notice = active(type::RestartTheGameForWindowModeToUpdate);
    if (options_page_activation) {
        options_page_activation = 0;
        activate_page(kOptionsPageCentre, &cursor);
    }
    move_cursor(cursor, kOptionsBackItem);
    const double item = cursor.alterables->get(cursor_value::kItem);
    if (select_pressed() && item == kQualityItem) {
        global_values->set(global_value::kQuality,
                           cycle_setting("Quality", 3, active(type::QualityLabel)));
    }
    // The notice shows exactly while the cursor rests on the window mode.
    notice.set_visible(item == kFullscreenItem);
    // The window keeps its mode: the new one applies at the next start.
    if (select_pressed() && item == kFullscreenItem) {
        cycle_setting("Fullscreen", 2, active(type::FullscreenLabel));
    }
    if ((select_pressed() && item == kOptionsBackItem) || escape_pressed()) {
        go_back(options_page_group);
        notice.set_visible(false);
    }
}

double Frame4::cycle_setting(const char* item, int count, Active& label) {
    INI& settings = ini(type::SettingsIni);
    // A stored value outside the range cycles back: 5 becomes fmod(6, 3) = 0.
    const double value = std::fmod(settings.get_number(item, 0) + 1, count);
    settings.set_number(item, value);
    // A failed save keeps the old file; the new value stays in the object and
    // reaches the shared store at the end of the visit.
    settings.save_file(global_strings->get(global_string::kSettingsFolder) + "/Settings.ini", true);
    label.force_frame(truncate_to_int(value));
    request_sound(kSelect);
    return value;
}
