// The fade of the channel volumes at the win: loop "Store Channel Volume"
// notes each channel's volume once, when the fade starts, in Channel Fadeout
// Initial Volumes; loop "Fadeout Volumes" then sets each channel, in every
// tick of the fade, to its noted volume scaled by how transparent the Win
// Fader still is, so the sound reaches silence as the screen closes. Channel
// number n is the player's channel n - 1; numbers 0 to 30 are covered, which
// leaves channels 30 and 31 alone (no sound of the frame uses them). Depends
// on the sound player's channels and the expression helpers.
#include <string>

#include "audio/media.h"
#include "core/expression.h"
#include "core/string_helpers.h"
#include "gameplay/frame5.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

const std::string kStoreChannelVolume = "Store Channel Volume";
const std::string kFadeoutVolumes = "Fadeout Volumes";
const std::string kChannel = "Channel ";

constexpr int kChannelCount = 32;
constexpr float kOpaque = 255.0f;  // the fader's blend coefficient runs 255 (clear) to 0

std::string channel_key(int number) {
    return kChannel + int_to_string(number);
}

bool is_channel(int index) {
    return index >= 0 && index < kChannelCount;
}

}  // namespace

void Frame5::loop_store_channel_volume() {
    const int number = get_loop_index(kStoreChannelVolume);
    event();
    ini_object(type::ChannelFadeoutInitialVolumes)
        .set_number(channel_key(number), media->get_channel_volume(number - 1));
}

void Frame5::loop_fadeout_volumes() {
    const int number = get_loop_index(kFadeoutVolumes);
    event();
    const double noted =
        ini_object(type::ChannelFadeoutInitialVolumes).get_number(channel_key(number), 0);
    if (is_channel(number - 1)) {
        const float coefficient =
            static_cast<float>(get_instance(type::WinFader)->color.get_blend_coefficient());
        media->channels[static_cast<unsigned>(number - 1)].set_volume(
            map_range(coefficient, 0.0f, kOpaque, 0.0f, static_cast<float>(noted), true));
    }
}
