// Winning: the alchemist touches a win marker while the world's winning item
// is stored in its winning container. The controls go, a full-screen fader
// closes over 128 ticks while the sound fades with it, and then every channel
// stops, the ending counts as seen and the frame leaves for "Credits".
// Depends on the world's "World" group in Level Ini, the save game, Keyboard
// Variables, the sound player and the Win Sprite and Win Fader types.
#include <string>

#include "audio/media.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/selection.h"

namespace {

const std::string kWorldGroup = "World";
const std::string kWinItem = "Win Item";
const std::string kWinContainer = "Win Container";
const std::string kStored = "Stored";

constexpr unsigned kFaderLayer = 7;
// The fader covers the 800 x 512 screen with its 32 x 32 picture.
constexpr double kFaderXScale = 25;
constexpr double kFaderYScale = 16;
constexpr int kFaderTransparent = 255;  // blend coefficient
constexpr int kFadeStep = 2;            // per tick: 128 ticks to opaque
constexpr int kFaderOpaque = 0;
// Channel numbers 0 to 30 are noted and faded (channel n is index n - 1).
constexpr int kFadedChannelNumbers = 31;
constexpr int kCreditsFrame = 7;

}  // namespace

void Frame5::block_winning() {
    const ObjectList& faders = get_instances(type::WinFader);

    event();
    if (win_start_holds()) {
        start_win();
    }

    event();
    if (faders.size() == 1) {
        FrameObject& fader = *faders[0];
        fader.color.set_blend_coefficient(fader.color.get_blend_coefficient() - kFadeStep);
        loop("Fadeout Volumes", kFadedChannelNumbers, &Frame5::loop_fadeout_volumes);
    }

    event();
    if (faders.size() == 1 && faders[0]->color.get_blend_coefficient() == kFaderOpaque) {
        media->stop_all();
        global_values->set(global_value::kEndingSeen, 1);
        next_frame = kCreditsFrame;
    }
}

// The marker touched with the winning item delivered, and no fader yet. A
// death, a pending map change (whose old marker is still there) or the open
// inventory screen (which lies above the fader) comes first: the win waits.
bool Frame5::win_start_holds() {
    EventSelection selection(*this);
    Active& player = alchemist();
    if (!selection.keep(type::WinSprite,
                        [&](FrameObject* marker) { return marker->overlaps(&player); })) {
        return false;
    }
    const INI& level = ini_object(type::LevelIni);
    const INI& save = ini_object(type::SavegameIni);
    return save.get_group_string(level.get_group_string(kWorldGroup, kWinContainer, ""),
                                 level.get_group_string(kWorldGroup, kWinItem, ""),
                                 "") == kStored &&
           get_instances(type::WinFader).empty() && !groups.is_on(group_death) &&
           !groups.is_on(group_map_change) && !groups.is_on(group_inventory);
}

void Frame5::start_win() {
    // The input block stops with the win; without clearing, the last tick's
    // keys would stay latched through the fade (a held arrow walking on).
    ObjectValues& keys = keyboard_variables();
    for (unsigned v = keyboard_value::kHorizontalHeld; v <= keyboard_value::kVerticalStep; ++v) {
        keys.set(v, 0);
    }
    keys.set(keyboard_value::kReadingEnabled, 0);

    EventSelection selection(*this);
    auto& fader = static_cast<Active&>(
        selection.create(create_object_of_type(type::WinFader, 0, 0).object, kFaderLayer));
    fader.set_x_scale(kFaderXScale);
    fader.set_y_scale(kFaderYScale);
    fader.color.set_blend_coefficient(kFaderTransparent);

    loop("Store Channel Volume", kFadedChannelNumbers, &Frame5::loop_store_channel_volume);
    groups.set(group_audio, false);
    groups.set(group_input, false);
}
