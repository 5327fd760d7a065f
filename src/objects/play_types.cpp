// The short-lived effect sprites that the "Gameplay" frame's events create
// while the game runs: bubbles, smoke, water waves, the exploders' bullets,
// the lights at item containers, and the faders and drop rows of the winning
// and death sequences. Depends on objects/families.h and objects/type_ids.h.
#include "objects/families.h"
#include "objects/type_ids.h"

namespace {

using namespace picture_manifest;

constexpr AnimationRecord kBubbleRecords[] = {
    once(0, 0, 50, image(295)),
    once(1, 0, 50, manifest_frames(kWaterBubbleRising, 0, 24)),
};
constexpr AnimationRecord kSmokeRecords[] = {
    loop(0, 0, 50, image(1006)),
    loop(12, 0, 0, image(94)),
};
constexpr AnimationRecord kWaveRecords[] = {
    once(0, 0, 50, image(259)),
    once(0, 1, 50, image(248)),
    once(0, 2, 50, image(400)),
};
constexpr AnimationRecord kBulletRecords[] = {
    once(0, 0, 50, image(1011)),
    loop(12, 0, 0, image(1014)),  // flying
    // Crumbling: plays once through and holds its last frame.
    loop(13, 0, 100, manifest_frames(kBulletCrumbling, 0, 24), 23),
};
constexpr AnimationRecord kLightRecords[] = {
    once(0, 0, 50, image(452)), loop(0, 1, 0, image(53)),
    loop(0, 2, 0, image(1373)),  // the light of the touched container
};
constexpr AnimationRecord kWinFaderRecords[] = {
    once(0, 0, 50, image(1471)),
    once(0, 1, 50, image(1935)),
};
constexpr AnimationRecord kDeathFaderRecords[] = {
    once(0, 0, 50, image(102)),
    once(0, 1, 50, image(1271)),
};
constexpr AnimationRecord kDropRowRecords[] = {
    once(0, 0, 50, image(1270)),
    once(0, 1, 50, manifest_frames(kDropRowFalling, 0, 2)),
};

constexpr InitialDirection kDirection1{.rule = DirectionRule::Fixed, .value = 1};

// Value 0 is 1 while the bullet flies (deadly to the player).
constexpr ValueInit kBulletValues[] = {{0, 1}};
// Value 1: steps per period of the wave; value 2: top of its y scale, in %.
constexpr ValueInit kWaveValues[] = {{1, 40}, {2, 125}};

constexpr ObjectType kTypes[] = {
    {.class_name = "WaterBubble_96",
     .display_name = "Water Bubble",
     .id = type::WaterBubble,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kBubbleRecords}},
    {.class_name = "WaterWave_97",
     .display_name = "Water Wave",
     .id = type::WaterWave,
     .kind = ObjectKind::Active,
     .values = kWaveValues,
     .active = {.box_only = true, .animations = kWaveRecords}},
    {.class_name = "PlayerInteractionLight_108",
     .display_name = "Player Interaction Light",
     .id = type::PlayerInteractionLight,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .direction = kDirection1, .animations = kLightRecords}},
    {.class_name = "Bullet_119",
     .display_name = "Bullet",
     .id = type::Bullet,
     .kind = ObjectKind::Active,
     .values = kBulletValues,
     .active = {.box_only = false, .animations = kBulletRecords}},
    {.class_name = "StepSmoke_120",
     .display_name = "Step Smoke",
     .id = type::StepSmoke,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kSmokeRecords}},
    {.class_name = "WinFader_127",
     .display_name = "Win Fader",
     .id = type::WinFader,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .direction = kDirection1, .animations = kWinFaderRecords}},
    {.class_name = "DropRow_131",
     .display_name = "Drop Row",
     .id = type::DropRow,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .direction = kDirection1, .animations = kDropRowRecords}},
    {.class_name = "DeathFader_132",
     .display_name = "Death Fader",
     .id = type::DeathFader,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .direction = kDirection1, .animations = kDeathFaderRecords}},
};

}  // namespace

std::span<const ObjectType> play_types() {
    return kTypes;
}
