// The ambiance channels: loop "Ambiance" glides each of the four ambiance
// channels toward the volume and frequency that the current map's setting
// group gives it, and plays them an octave lower while the Alchemist is under
// water. Depends on the sound player's channels, the Level Ini data and the
// Ambiance Volumes and Frequencies holders.
#include <algorithm>
#include <string>

#include "audio/media.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

constexpr double kVolumeStep = 1.3;     // points per tick: 80 points in 62 ticks
constexpr double kFrequencyStep = 450;  // Hz per tick
constexpr double kDefaultFrequency = 44100;
// The highest sample rate the player accepts; a setting above it would only
// glide toward a pitch no channel can take.
constexpr double kMaxFrequency = 384000;
// The Alchemist's value: 1 while under water, else 0.
constexpr unsigned kAlchemistUnderWater = 21;

// A map's target volume, held in the 0..100 of the channel scale.
double target_volume(const INI& level, const std::string& group) {
    return std::clamp(level.get_group_number(group, "Volume", 0), 0.0, 100.0);
}

// A map's target frequency: 0 or less (or not a number) would freeze the
// channel's sound, so it counts as the plain rate.
double target_frequency(const INI& level, const std::string& group) {
    const double frequency = level.get_group_number(group, "Frequency", kDefaultFrequency);
    if (!(frequency > 0)) {
        return kDefaultFrequency;
    }
    return std::min(frequency, kMaxFrequency);
}

}  // namespace

void Frame5::loop_ambiance() {
    const INI& level = static_cast<const INI&>(*get_instance(type::LevelIni));
    ObjectValues& volumes = *get_instance(type::AmbianceVolumes)->alterables;
    ObjectValues& frequencies = *get_instance(type::AmbianceFrequencies)->alterables;
    auto index = [this] { return static_cast<unsigned>(get_loop_index("Ambiance")); };
    auto setting_group = [&] {
        return level.get_string("Channel " + int_to_string(static_cast<int>(index())), "");
    };

    // The run of five passes serves channels 1 to 4, once each.
    event();
    if (index() == 0) {
        set_loop_index(loop_indexes, "Ambiance", 1);
    }
    event();
    if (const double target = target_volume(level, setting_group());
        target > volumes.get(index())) {
        volumes.set(index(), std::min(volumes.get(index()) + kVolumeStep, target));
    }
    event();
    if (const double target = target_volume(level, setting_group());
        target < volumes.get(index())) {
        volumes.set(index(), std::max(volumes.get(index()) - kVolumeStep, target));
    }
    event();
    if (const double target = target_frequency(level, setting_group());
        target > frequencies.get(index())) {
        frequencies.set(index(), std::min(frequencies.get(index()) + kFrequencyStep, target));
    }
    event();
    if (const double target = target_frequency(level, setting_group());
        target < frequencies.get(index())) {
        frequencies.set(index(), std::max(frequencies.get(index()) - kFrequencyStep, target));
    }
    // The octave drop acts on the output only, so it comes and goes at once.
    event();
    const int channel = static_cast<int>(index()) - 1;
    if (channel >= 0 && channel <= 31) {
        SoundChannel& output = media->channels[static_cast<unsigned>(channel)];
        output.set_volume(global_values->get(global_value::kAmbianceVolume) / 100.0 *
                          volumes.get(index()));
        const double under_water =
            get_instance(type::TheAlchemist)->alterables->get(kAlchemistUnderWater);
        output.set_frequency(frequencies.get(index()) / (under_water + 1));
    }
}
