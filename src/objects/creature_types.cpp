// The records of the level creature and container types (see
// creature_types.h), and the spiker's reach. The level builder creates them
// while it builds a map and sets their animation, names and values; a
// constructor only gives the table and the starting values. Depends on
// core/expression.h (the shared random generator), objects/families.h and
// objects/type_ids.h.
#include "objects/creature_types.h"

#include <array>
#include <cstddef>

#include "core/expression.h"
#include "objects/families.h"
#include "objects/type_ids.h"

namespace {

using namespace picture_manifest;

// ---- Containers -------------------------------------------------------------
constexpr AnimationRecord kItemContainerRecords[] = {
    once(0, 0, 50, image(1050)),
    // A person's box, on the side the person faces.
    loop(item_container::kPersonAnimation, 0, 0, image(1053)),
    loop(item_container::kPersonAnimation, 16, 0, image(1052)),
};
constexpr int kAltars[] = {245, 246, 103};         // Moon, Sun, Dew: by forced frame
constexpr int kBoxes[] = {402, 654};               // Chest, Coffin
constexpr int kTeleportationBoxes[] = {230, 254};  // Teleportation Box, Metal Box
constexpr AnimationRecord kContainerDisplayRecords[] = {
    once(0, 0, 50, image(96)),
    loop(12, 0, 0, image(215)),  // Furnace
    loop(13, 0, 0, {.indices = kAltars}),
    loop(14, 0, 0, {.indices = kBoxes}),
    loop(15, 0, 0, {.indices = kTeleportationBoxes}),
    loop(16, 0, 0, image(68)),  // Home
    loop(17, 0, 50, manifest_frames(kPersonContainerDisplays, 0, 97)),
    loop(18, 0, 50, manifest_frames(kFish, 0, 138)),
};

// ---- People: one animation per person --------------------------------------
// 73 frames looping from frame 30; the manifest's ranges of 24 pictures make
// the last frame show the first frame's picture.
constexpr int kPeopleFrames = 73;
constexpr int kPeopleBackTo = 30;
constexpr std::array<const PictureRange*, people::kPersonCount> kPersons = {
    &kPerson1, &kPerson2, &kPerson3,  &kPerson4,  &kPerson5,  &kPerson6, &kPerson7,
    &kPerson8, &kPerson9, &kPerson10, &kPerson11, &kPerson12, &kPerson13};
constexpr std::array<AnimationRecord, people::kPersonCount + 1> people_records() {
    std::array<AnimationRecord, people::kPersonCount + 1> records{};
    records[0] = once(0, 0, 50, image(1019));
    for (int p = 0; p < people::kPersonCount; ++p) {
        records[static_cast<std::size_t>(p) + 1] =
            loop(people::kFirstPerson + p, 0, 50,
                 manifest_frames(*kPersons[static_cast<std::size_t>(p)], 0, kPeopleFrames),
                 kPeopleBackTo);
    }
    return records;
}
constexpr auto kPeopleRecords = people_records();

// ---- Creatures and hazards -------------------------------------------------
// Walking animation by direction: 0, 4 (to the right), 12 (to the left), 16.
constexpr AnimationRecord kWalkerRecords[] = {
    once(0, 0, 50, image(652)),
    loop(12, 0, 100, manifest_frames(kWalkerWalking, 0, 49)),
    loop(12, 4, 100, manifest_frames(kWalkerWalking, 49, 12)),
    loop(12, 12, 100, manifest_frames(kWalkerWalking, 61, 12)),
    loop(12, 16, 100, manifest_frames(kWalkerWalking, 73, 49)),
};
// Six variants; the random initial direction picks one.
constexpr AnimationRecord kDangersRecords[] = {
    once(0, 0, 50, image(659)),  loop(12, 0, 0, image(673)),  loop(12, 5, 0, image(674)),
    loop(12, 11, 0, image(658)), loop(12, 16, 0, image(675)), loop(12, 21, 0, image(676)),
    loop(12, 27, 0, image(677)),
};
// Animation 1 holds its last frame once played; animation 2 repeats its
// second half. The two share no picture.
constexpr AnimationRecord kExploderRecords[] = {
    once(0, 0, 50, image(107)),
    loop(exploder::kBursting, 0, 75, manifest_frames(kExploderComingOut, 0, 70), 69),
    loop(exploder::kSpiker, 0, 75, manifest_frames(kExploderAttacking, 0, 70), 36),
};
// Flying shows the first six pictures of resting, which the level builder
// starts on its last frame.
constexpr AnimationRecord kBirdRecords[] = {
    once(0, 0, 50, image(214)),
    loop(birdfly::kResting, 0, 50, manifest_frames(kBirdFlying, 0, 89), 55),
    loop(birdfly::kFlying, 0, 100, manifest_frames(kBirdFlying, 0, 6)),
};
constexpr AnimationRecord kEffectRecords[] = {
    loop(0, 0, 50, image(101)),
    once(12, 0, 100, manifest_frames(kEffectPlaying, 0, 161)),
};

// ---- Triggers ---------------------------------------------------------------
constexpr AnimationRecord kWinSpriteRecords[] = {once(0, 0, 50, image(1423))};
constexpr AnimationRecord kSavepointRecords[] = {once(0, 0, 50, image(643))};
constexpr AnimationRecord kTeleporterRecords[] = {once(0, 0, 50, image(1372))};

// ---- Starting values -------------------------------------------------------
constexpr ValueInit kWalkerValues[] = {
    {kDeadlyValue, 1},
    {walker::kAttractedSpeed, 5},
    {walker::kVerticalReach, 48},
    {walker::kHorizontalReach, 400},
    {walker::kRepelledSpeed, -3},
};
// Used exactly as written ("Hedgehod" included): a world names its abilities
// the same way for a walker to react to them.
constexpr StringInit kWalkerStrings[] = {
    {walker::kAttractAbility, "Attract Hedgehog"},
    {walker::kRepelAbility, "Repel Hedgehod"},
};
constexpr ValueInit kDangersValues[] = {{kDeadlyValue, 1}};
constexpr ValueInit kEffectValues[] = {
    {effect::kCountdown, 60},
    {effect::kMinimumWait, 100},
    {effect::kRandomWait, 450},
    {effect::kAnimation, 12},
};
constexpr ValueInit kPeopleValues[] = {{people::kTriggerDistance, 130}};
constexpr ValueInit kExploderValues[] = {{exploder::kReach, 150}, {exploder::kBurstCountdown, 62}};
constexpr StringInit kExploderStrings[] = {{exploder::kAbility, "Attract Exploder"}};
constexpr ValueInit kBirdValues[] = {
    {birdfly::kPerchX, 300},          {birdfly::kPerchY, 300},
    {birdfly::kExactX, 300},          {birdfly::kExactY, 300},
    {birdfly::kFlightRadius, 30},     {birdfly::kMinimumTargetTime, 25},
    {birdfly::kRandomTargetTime, 25}, {birdfly::kFlightPointDistance, 50},
    {birdfly::kFlightPointAngle, 90}, {birdfly::kAlarmDistance, 150},
    {birdfly::kApproachRate, 100},
};
constexpr StringInit kBirdStrings[] = {{birdfly::kState, "Rest"}};

constexpr InitialDirection kRandomDirection{.rule = DirectionRule::Random};
// Written by the types themselves; the same as no rule.
constexpr InitialDirection kDirection0{.rule = DirectionRule::Fixed, .value = 0};

constexpr ObjectType kTypes[] = {
    {.class_name = "ContainerDisplay_84",
     .display_name = "Container Display",
     .id = type::ContainerDisplay,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = kRandomDirection,
                .animations = kContainerDisplayRecords}},
    {.class_name = "ItemContainer_89",
     .display_name = "Item Container",
     .id = type::ItemContainer,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = true, .direction = kDirection0, .animations = kItemContainerRecords}},
    {.class_name = "Walker_105",
     .display_name = "Walker",
     .id = type::Walker,
     .kind = ObjectKind::Active,
     .values = kWalkerValues,
     .strings = kWalkerStrings,
     .active = {.box_only = true, .animations = kWalkerRecords}},
    {.class_name = "Dangers_106",
     .display_name = "Dangers",
     .id = type::Dangers,
     .kind = ObjectKind::Active,
     .values = kDangersValues,
     .active = {.box_only = false, .direction = kRandomDirection, .animations = kDangersRecords}},
    {.class_name = "Effect_107",
     .display_name = "Effect",
     .id = type::Effect,
     .kind = ObjectKind::Active,
     .hidden = true,
     .values = kEffectValues,
     .active = {.box_only = false, .animations = kEffectRecords}},
    {.class_name = "People_116",
     .display_name = "People",
     .id = type::People,
     .kind = ObjectKind::Active,
     .values = kPeopleValues,
     .active = {.box_only = false, .direction = kDirection0, .animations = kPeopleRecords}},
    {.class_name = "Exploder_118",
     .display_name = "Exploder",
     .id = type::Exploder,
     .kind = ObjectKind::Active,
     .values = kExploderValues,
     .strings = kExploderStrings,
     .active = {.box_only = false, .direction = kRandomDirection, .animations = kExploderRecords}},
    // Strings 0 and 1 start empty; no picture until the rules load one.
    {.class_name = "ItemInLevel_122",
     .display_name = "Item in level",
     .id = type::ItemInLevel,
     .kind = ObjectKind::ActivePicture},
    {.class_name = "Birdfly_125",
     .display_name = "Birdfly",
     .id = type::Birdfly,
     .kind = ObjectKind::Active,
     .values = kBirdValues,
     .strings = kBirdStrings,
     .active = {.box_only = true, .direction = kDirection0, .animations = kBirdRecords}},
    {.class_name = "WinSprite_126",
     .display_name = "Win Sprite",
     .id = type::WinSprite,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kWinSpriteRecords}},
    {.class_name = "HiddenSavepoint_129",
     .display_name = "Hidden Savepoint",
     .id = type::HiddenSavepoint,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kSavepointRecords}},
    {.class_name = "Teleporter_133",
     .display_name = "Teleporter",
     .id = type::Teleporter,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = {.rule = DirectionRule::Fixed, .value = 1},
                .animations = kTeleporterRecords}},
};

}  // namespace

int exploder::random_spiker_reach() {
    return 300 + random_int(100);
}

std::span<const ObjectType> creature_types() {
    return kTypes;
}
