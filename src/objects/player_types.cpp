// The player and the controller types of the "Gameplay" frame: the alchemist,
// the value holders that keep the frame's input, counters, sound, music and
// ambiance state in their alterable values, the in-memory INI objects and the
// layer object. Depends on objects/families.h and objects/type_ids.h.
#include "objects/families.h"
#include "objects/type_ids.h"

namespace {

using picture_manifest::kAlchemistAnimations;

// Position of each animation's direction-0 run in the alchemist's manifest
// range; direction 16 follows it. Runs are in the range's order.
constexpr int kStanding = 36, kWalking = 12, kRising = 7, kFalling = 13, kClimbing = 12,
              kHanging = 15, kSwimming = 27;
constexpr int kStandingAt = 0;
constexpr int kWalkingAt = kStandingAt + 2 * kStanding;
constexpr int kRisingAt = kWalkingAt + 2 * kWalking;
constexpr int kFallingAt = kRisingAt + 2 * kRising;
constexpr int kClimbingAt = kFallingAt + 2 * kFalling;
constexpr int kHangingAt = kClimbingAt + 2 * kClimbing;
constexpr int kSwimmingAt = kHangingAt + 2 * kHanging;
static_assert(kSwimmingAt + 2 * kSwimming == kAlchemistAnimations.count);

constexpr FrameList alchemist(int at, int count, int direction) {
    return manifest_frames(kAlchemistAnimations, at + (direction == 16 ? count : 0), count);
}

constexpr AnimationRecord kAlchemistRecords[] = {
    once(0, 0, 50, image(209)),
    loop(1, 0, 50, alchemist(kStandingAt, kStanding, 0)),
    loop(1, 16, 50, alchemist(kStandingAt, kStanding, 16)),
    loop(2, 0, 75, alchemist(kWalkingAt, kWalking, 0)),
    loop(2, 16, 75, alchemist(kWalkingAt, kWalking, 16)),
    loop(7, 0, 100, alchemist(kRisingAt, kRising, 0), 6),
    loop(7, 16, 100, alchemist(kRisingAt, kRising, 16), 6),
    loop(8, 0, 50, alchemist(kFallingAt, kFalling, 0), 11),
    loop(8, 16, 50, alchemist(kFallingAt, kFalling, 16), 11),
    loop(9, 0, 100, alchemist(kClimbingAt, kClimbing, 0)),
    loop(9, 16, 100, alchemist(kClimbingAt, kClimbing, 16)),
    // Test shapes of the movement rules, the contact probes and the dangers.
    loop(12, 0, 0, image(125)),
    loop(13, 0, 0, image(126)),
    loop(14, 0, 100, alchemist(kHangingAt, kHanging, 0)),
    loop(14, 16, 100, alchemist(kHangingAt, kHanging, 16)),
    loop(15, 0, 50, alchemist(kSwimmingAt, kSwimming, 0)),
    loop(15, 16, 50, alchemist(kSwimmingAt, kSwimming, 16)),
    loop(16, 0, 0, image(1013)),
};

// Value holders: one picture never meant to be seen, fixed direction 1 (the
// fill gives it direction 0's record), box-only.
constexpr AnimationRecord kKeyboardRecords[] = {once(0, 0, 50, image(3))};
constexpr AnimationRecord kFrameVariablesRecords[] = {once(0, 0, 50, image(93))};
constexpr AnimationRecord kAmbianceVolumesRecords[] = {once(0, 0, 50, image(441))};
constexpr AnimationRecord kAmbianceFrequenciesRecords[] = {once(0, 0, 50, image(451))};
constexpr AnimationRecord kMusicValuesRecords[] = {once(0, 0, 50, image(61))};
constexpr AnimationRecord kSoundValuesRecords[] = {once(0, 0, 50, image(90))};

constexpr ActiveSpec value_holder(std::span<const AnimationRecord> records) {
    return {.box_only = true,
            .direction = {.rule = DirectionRule::Fixed, .value = 1},
            .animations = records};
}

// Value 16: input enabled.
constexpr ValueInit kKeyboardValues[] = {{16, 1}};
// Value 0: the touched container (-1: none); value 3: distance between drop rows.
constexpr ValueInit kFrameVariablesValues[] = {{0, -1}, {3, 32}};
// Values 1 to 4: ambiance channels 1 to 4 at 44100 Hz.
constexpr ValueInit kAmbianceFrequenciesValues[] = {{1, 44100}, {2, 44100}, {3, 44100}, {4, 44100}};
// Pan extent, first and last effect channel, channel of the current request.
constexpr ValueInit kSoundValuesValues[] = {{1, 15}, {2, 6}, {3, 22}, {4, 6}};

constexpr ObjectType kTypes[] = {
    {.class_name = "TheAlchemist_82",
     .display_name = "The Alchemist",
     .id = type::TheAlchemist,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kAlchemistRecords}},
    {.class_name = "KeyboardVariables_83",
     .display_name = "Keyboard Variables",
     .id = type::KeyboardVariables83,
     .kind = ObjectKind::Active,
     .values = kKeyboardValues,
     .active = value_holder(kKeyboardRecords)},
    {.class_name = "FrameVariables_115",
     .display_name = "Frame Variables",
     .id = type::FrameVariables115,
     .kind = ObjectKind::Active,
     .values = kFrameVariablesValues,
     .active = value_holder(kFrameVariablesRecords)},
    {.class_name = "AmbianceVolumes_109",
     .display_name = "Ambiance Volumes",
     .id = type::AmbianceVolumes,
     .kind = ObjectKind::Active,
     .active = value_holder(kAmbianceVolumesRecords)},
    {.class_name = "AmbianceFrequencies_110",
     .display_name = "Ambiance Frequencies",
     .id = type::AmbianceFrequencies,
     .kind = ObjectKind::Active,
     .values = kAmbianceFrequenciesValues,
     .active = value_holder(kAmbianceFrequenciesRecords)},
    {.class_name = "MusicValues_111",
     .display_name = "Music Values",
     .id = type::MusicValues,
     .kind = ObjectKind::Active,
     .active = value_holder(kMusicValuesRecords)},
    {.class_name = "SoundValues_112",
     .display_name = "Sound Values",
     .id = type::SoundValues,
     .kind = ObjectKind::Active,
     .values = kSoundValuesValues,
     .active = value_holder(kSoundValuesRecords)},
    {.class_name = "SavegameIni_85",
     .display_name = "Savegame Ini",
     .id = type::SavegameIni,
     .kind = ObjectKind::INI},
    {.class_name = "ModifiedAbilities_123",
     .display_name = "Modified Abilities",
     .id = type::ModifiedAbilities,
     .kind = ObjectKind::INI},
    {.class_name = "ChannelFadeoutInitialVolumes_128",
     .display_name = "Channel Fadeout Initial Volumes",
     .id = type::ChannelFadeoutInitialVolumes,
     .kind = ObjectKind::INI},
    {.class_name = "LayerObject_90",
     .display_name = "Layer object",
     .id = type::LayerObject,
     .kind = ObjectKind::LayerObject},
};

}  // namespace

std::span<const ObjectType> player_types() {
    return kTypes;
}
