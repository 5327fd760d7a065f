// Event sounds: the request that rules make, the loop "Sound" that plays it on
// the next channel of the rotation (panned by the source's x, at the effect
// volume, one of several samples and pitches at random), and the twelve
// one-sample footstep loops that the footstep branch runs by name. Depends on
// the sound player (audio/media.h), Sound Values (gameplay/holders.h) and the
// expression helpers.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/media.h"
#include "core/expression.h"
#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/frame_object.h"

namespace {

// Every event of the loop and of the footstep loops tests the main and audio
// groups, whatever started the loop; the body and its branches add theirs.
constexpr int kAudio[] = {group_main, group_audio};
constexpr int kBody[] = {group_main, group_audio, group_sound_body};
constexpr int kFootstep[] = {group_main, group_audio, group_sound_body, group_footstep};
constexpr int kSplash[] = {group_main, group_audio, group_sound_body, group_splash};
constexpr int kExploder[] = {group_main, group_audio, group_sound_body, group_exploder_sound};

constexpr double kPlainFrequency = 44100.0;
constexpr float kScreenWidth = 800.0f;
constexpr int kOnce = 1;

// A footstep variant: the channel's volume factor and pitch range, and the
// footstep loops it draws from ("<prefix>0" to "<prefix><count - 1>").
struct FootstepVariant {
    const char* variant;
    double volume;
    int base;
    int spread;
    const char* prefix;
    int count;
};

// "Jump" (roof jump, walljumps) is not listed: those jumps rotate the channel
// and play nothing.
constexpr FootstepVariant kFootsteps[] = {
    {"Step Underwater=0", 65, 33075, 10000, "Footstep ", 9},
    {"Jump Underwater=0", 85, 22050, 6000, "Footstep ", 4},
    {"Climb", 46, 44100, 10000, "Footstep ", 9},
    {"Hang", 66, 44100, 10000, "Footstep ", 3},
    {"Step Underwater=1", 65, 33075, 10000, "Underwater Footstep ", 3},
    {"Jump Underwater=1", 70, 33075, 10000, "Underwater Footstep ", 3},
};

struct SampleVariant {
    const char* variant;
    double volume;
    int base;
    int spread;
    const char* sample;
};

constexpr SampleVariant kSplashes[] = {
    {"Up", 80, 33100, 20000, "Splash Up"},
    {"Down", 80, 33100, 20000, "Splash Down"},
};

constexpr SampleVariant kExploderSounds[] = {
    {"Appear Type 0", 90, 60000, 5000, "Exploder Appear"},
    {"Appear Type 1", 90, 42000, 4000, "Exploder Appear"},
    {"Attack", 100, 40000, 8000, "Exploder Attack"},
};

FrameObject& sound_values(Frame& frame) {
    return *frame.get_instance(type::SoundValues);
}

// The player's channel index of the current sound: value 4 - 1, truncated.
int current_channel(Frame& frame) {
    return truncate_to_int(sound_values(frame).alterables->get(sound_value::kChannel) - 1);
}

// Null unless the index names a channel; every setting of the loop is guarded so.
SoundChannel* channel_record(Frame& frame, int c) {
    if (c < 0 || c > 31) {
        return nullptr;
    }
    return &frame.media->channels[static_cast<unsigned>(c)];
}

// A volume factor at the player's effect volume.
double effect_volume(const Frame& frame, double factor) {
    return frame.global_values->get(global_value::kEffectVolume) / 100.0 * factor;
}

}  // namespace

void Frame5::request_sound(double x, const std::string& sound_event, const char* variant) {
    FrameObject& request = sound_values(*this);
    request.alterables->set(sound_value::kSourceX, x);
    request.alterable_strings->set(sound_string::kEvent, sound_event);
    if (variant != nullptr) {
        request.alterable_strings->set(sound_string::kVariant, variant);
    }
    loop("Sound", 1, &Frame5::loop_sound, LoopChain::own);
}

void Frame5::loop_sound() {
    ObjectValues& values = *sound_values(*this).alterables;
    const ObjectStrings& strings = *sound_values(*this).alterable_strings;
    auto is_event = [&](const char* name) { return strings.get(sound_string::kEvent) == name; };
    auto is_variant = [&](const char* name) { return strings.get(sound_string::kVariant) == name; };

    // Channel and placement; the sample started below picks these up.
    groups.run_in(kAudio, [&] {
        values.set(sound_value::kChannel,
                   std::max(values.get(sound_value::kFirstChannel),
                            std::fmod(values.get(sound_value::kChannel) + 1,
                                      values.get(sound_value::kLastChannel) + 1)));
        if (SoundChannel* channel = channel_record(*this, current_channel(*this))) {
            const float width = static_cast<float>(values.get(sound_value::kPanWidth));
            channel->set_pan(map_range(static_cast<float>(values.get(sound_value::kSourceX)), 0.0f,
                                       kScreenWidth, -width, width, true));
        }
        if (SoundChannel* channel = channel_record(*this, current_channel(*this))) {
            channel->set_frequency(kPlainFrequency);
        }
        if (SoundChannel* channel = channel_record(*this, current_channel(*this))) {
            channel->set_volume(global_values->get(global_value::kEffectVolume));
        }
        groups.set(group_sound_body, true);
    });

    groups.run_in(kBody, [&] {
        if (is_event("Footstep")) {
            groups.set(group_footstep, true);
        }
    });
    for (const FootstepVariant& step : kFootsteps) {
        groups.run_in(kFootstep, [&] {
            if (!is_variant(step.variant)) {
                return;
            }
            if (SoundChannel* channel = channel_record(*this, current_channel(*this))) {
                channel->set_volume(effect_volume(*this, step.volume));
            }
            if (SoundChannel* channel = channel_record(*this, current_channel(*this))) {
                channel->set_frequency(step.base + random_int(step.spread));
            }
            const int k = random_int(step.count);
            loop_by_name(step.prefix + int_to_string(k), kOnce);
        });
    }
    groups.run_in(kFootstep, [&] { groups.set(group_footstep, false); });

    groups.run_in(kBody, [&] {
        if (is_event("Splash")) {
            groups.set(group_splash, true);
        }
    });
    for (const SampleVariant& splash : kSplashes) {
        groups.run_in(kSplash, [&] {
            if (is_variant(splash.variant)) {
                const int c = current_channel(*this);
                media->set_channel_volume(c, effect_volume(*this, splash.volume));
                media->set_channel_frequency(c, splash.base + random_int(splash.spread));
                media->play_sample(splash.sample, current_channel(*this), kOnce);
            }
        });
    }
    groups.run_in(kSplash, [&] { groups.set(group_splash, false); });

    groups.run_in(kBody, [&] {
        if (is_event("Exploder")) {
            groups.set(group_exploder_sound, true);
        }
    });
    for (const SampleVariant& exploder : kExploderSounds) {
        groups.run_in(kExploder, [&] {
            if (is_variant(exploder.variant)) {
                const int c = current_channel(*this);
                media->set_channel_volume(c, effect_volume(*this, exploder.volume));
                media->set_channel_frequency(c, exploder.base + random_int(exploder.spread));
                media->play_sample(exploder.sample, current_channel(*this), kOnce);
            }
        });
    }
    groups.run_in(kExploder, [&] { groups.set(group_exploder_sound, false); });

    // The death cry keeps the plain 44100 Hz of the placement.
    groups.run_in(kBody, [&] {
        if (is_event("Death")) {
            media->set_channel_volume(current_channel(*this), effect_volume(*this, 90));
            media->play_sample("Hurt", current_channel(*this), kOnce);
        }
    });
    groups.run_in(kBody, [&] { groups.set(group_sound_body, false); });
}

namespace {

// One footstep loop: its sample on the current sound's channel, once.
void play_footstep(Frame5& frame, EventGroups& groups, const char* sample) {
    groups.run_in(kFootstep, [&] { frame.media->play_sample(sample, current_channel(frame), 1); });
}

}  // namespace

void Frame5::loop_footstep_0() {
    play_footstep(*this, groups, "Footstep Dirt A");
}

void Frame5::loop_footstep_1() {
    play_footstep(*this, groups, "Footstep Dirt B");
}

void Frame5::loop_footstep_2() {
    play_footstep(*this, groups, "Footstep Dirt C");
}

void Frame5::loop_footstep_3() {
    play_footstep(*this, groups, "Footstep Dirt D");
}

void Frame5::loop_footstep_4() {
    play_footstep(*this, groups, "Footstep Dirt E");
}

void Frame5::loop_footstep_5() {
    play_footstep(*this, groups, "Footstep Dirt F");
}

void Frame5::loop_footstep_6() {
    play_footstep(*this, groups, "Footstep Dirt G");
}

void Frame5::loop_footstep_7() {
    play_footstep(*this, groups, "Footstep Dirt H");
}

void Frame5::loop_footstep_8() {
    play_footstep(*this, groups, "Footstep Dirt I");
}

void Frame5::loop_underwater_footstep_0() {
    play_footstep(*this, groups, "Footstep Underwater A");
}

void Frame5::loop_underwater_footstep_1() {
    play_footstep(*this, groups, "Footstep Underwater B");
}

void Frame5::loop_underwater_footstep_2() {
    play_footstep(*this, groups, "Footstep Underwater C");
}
