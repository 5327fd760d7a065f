// The records of the level decoration types (see decoration_types.h). The
// level builder creates them while it builds a map and sets their animation,
// direction and values; a constructor only gives the table and the starting
// values. Where a type has several pictures per animation, its direction picks
// the variant, so a random initial direction picks one. Depends on
// objects/families.h and objects/type_ids.h.
#include "objects/decoration_types.h"

#include "objects/families.h"
#include "objects/type_ids.h"

namespace {

using namespace picture_manifest;

// ---- Sine Rotator: plants and straws, one picture per variant -------------
constexpr AnimationRecord kSineRotatorRecords[] = {
    once(0, 0, 50, image(97)),
    // Straws.
    loop(12, 0, 0, image(657)),
    loop(12, 8, 0, image(665)),
    loop(12, 16, 0, image(662)),
    loop(12, 24, 0, image(663)),
    // Plants by map character.
    loop(13, 0, 0, image(1365)),
    loop(13, 8, 0, image(56)),
    loop(13, 16, 0, image(2435)),
    loop(13, 24, 0, image(57)),
    loop(14, 0, 0, image(58)),
    loop(14, 16, 0, image(50)),
    loop(15, 0, 0, image(49)),
    loop(16, 0, 0, image(202)),
    loop(16, 8, 0, image(206)),
    loop(16, 16, 0, image(199)),
    loop(16, 24, 0, image(204)),
    loop(17, 0, 0, image(210)),
    loop(17, 5, 0, image(205)),
    loop(17, 11, 0, image(211)),
    loop(17, 16, 0, image(207)),
    loop(17, 21, 0, image(212)),
    loop(17, 27, 0, image(208)),
    loop(18, 0, 0, image(301)),
    loop(18, 10, 0, image(302)),
    loop(18, 21, 0, image(303)),
    loop(19, 0, 0, image(233)),
    loop(19, 8, 0, image(299)),
    loop(19, 16, 0, image(197)),
    loop(19, 24, 0, image(300)),
    loop(20, 0, 0, image(307)),
    loop(20, 11, 0, image(40)),
    loop(20, 21, 0, image(308)),
};

// ---- Glows and fogs: the level builder forces the frame --------------------
constexpr int kGlowPictures[] = {200, 2179};
constexpr int kFogPictures[] = {201, 2417, 2418};
constexpr AnimationRecord kGlowRecords[] = {once(0, 0, 0, {.indices = kGlowPictures})};
constexpr AnimationRecord kFogRecords[] = {once(0, 0, 0, {.indices = kFogPictures})};

// ---- Static Decoration & Animation -----------------------------------------
constexpr int kGroundDecorations[] = {218, 59, 255};  // chosen by forced frame
constexpr AnimationRecord kStaticDecorationRecords[] = {
    once(0, 0, 50, image(98)),
    loop(12, 0, 0, {.indices = kGroundDecorations}),
    // Pieces above or below ground: every even direction.
    loop(13, 0, 0, image(71)),
    loop(13, 2, 0, image(72)),
    loop(13, 4, 0, image(73)),
    loop(13, 6, 0, image(74)),
    loop(13, 8, 0, image(75)),
    loop(13, 10, 0, image(76)),
    loop(13, 12, 0, image(77)),
    loop(13, 14, 0, image(78)),
    loop(13, 16, 0, image(79)),
    loop(13, 18, 0, image(80)),
    loop(13, 20, 0, image(81)),
    loop(13, 22, 0, image(82)),
    loop(13, 24, 0, image(83)),
    loop(13, 26, 0, image(84)),
    loop(13, 28, 0, image(85)),
    loop(13, 30, 0, image(86)),
    // Slope pieces: every fourth direction.
    loop(14, 0, 0, image(10)),
    loop(14, 4, 0, image(11)),
    loop(14, 8, 0, image(12)),
    loop(14, 12, 0, image(18)),
    loop(14, 16, 0, image(25)),
    loop(14, 20, 0, image(41)),
    loop(14, 24, 0, image(42)),
    loop(14, 28, 0, image(43)),
    // Inner ground corners: every even direction.
    loop(15, 0, 0, image(15)),
    loop(15, 2, 0, image(31)),
    loop(15, 4, 0, image(2)),
    loop(15, 6, 0, image(34)),
    loop(15, 8, 0, image(17)),
    loop(15, 10, 0, image(35)),
    loop(15, 12, 0, image(23)),
    loop(15, 14, 0, image(36)),
    loop(15, 16, 0, image(33)),
    loop(15, 18, 0, image(37)),
    loop(15, 20, 0, image(28)),
    loop(15, 22, 0, image(38)),
    loop(15, 24, 0, image(29)),
    loop(15, 26, 0, image(39)),
    loop(15, 28, 0, image(30)),
    loop(15, 30, 0, image(306)),
    // The animated decoration (additive) and its companion (offset shader).
    loop(16, 0, 100, manifest_frames(kAnimatedDecoration, 0, 31)),
    loop(17, 0, 100, manifest_frames(kAnimatedDecorationCompanion, 0, 30)),
};

// ---- Firefly -----------------------------------------------------------------
constexpr AnimationRecord kFireflyRecords[] = {
    once(0, 0, 50, image(99)),
    loop(1, 0, 0, image(46)),
};
constexpr ValueInit kFireflyValues[] = {
    {firefly::kSoftness, 50}, {firefly::kDamping, 97}, {firefly::kPush, 55}};

// ---- Water -------------------------------------------------------------------
// One surface picture per direction; the level builder gives a surface the
// direction "Water Type" + 1, so direction 0 is shown by no water type.
constexpr AnimationRecord kWaterSurfaceRecords[] = {
    once(0, 0, 50, image(237)),
    once(0, 1, 50, image(263)),
    once(0, 2, 50, image(264)),
    once(0, 3, 50, image(256)),
};
constexpr AnimationRecord kGlimmerRecords[] = {
    once(0, 0, 50, image(100)),
    once(0, 8, 50, image(1)),
    once(0, 16, 50, image(45)),
    once(0, 24, 50, image(52)),
};
constexpr int kGlimmerDirections[] = {8, 16, 24};
constexpr ValueInit kGlimmerValues[] = {{water_surface_glimmer::kPeriod, 15}};
constexpr AnimationRecord kDistortionRecords[] = {
    once(0, 0, 50, image(401)),
    once(0, 16, 50, image(399)),
};
// Direction 0 stands still; the level builder gives a stream direction 1
// (to the left) or 2 (to the right), which run.
constexpr AnimationRecord kStreamRecords[] = {
    once(0, 0, 0, image(243)),
    loop(0, 1, 100, manifest_frames(kStreamLeft, 0, 60)),
    loop(0, 2, 100, manifest_frames(kStreamRight, 0, 60)),
};

constexpr InitialDirection kRandomDirection{.rule = DirectionRule::Random};
// Written by the types themselves; the same as no rule.
constexpr InitialDirection kDirection0{.rule = DirectionRule::Fixed, .value = 0};

constexpr ActiveSpec glow_spec() {
    return {.box_only = false, .direction = kDirection0, .animations = kGlowRecords};
}
constexpr ActiveSpec fog_spec() {
    return {.box_only = false, .direction = kDirection0, .animations = kFogRecords};
}

// Glow 1 to 4 and Fog 5 and 6 are separate types with tables of the same
// content: each builds its own.
constexpr ObjectType kTypes[] = {
    {.class_name = "SineRotator_70",
     .display_name = "Sine Rotator",
     .id = type::SineRotator,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = kRandomDirection,
                .animations = kSineRotatorRecords}},
    {.class_name = "Glow1_71",
     .display_name = "Glow 1",
     .id = type::Glow1,
     .kind = ObjectKind::Active,
     .active = glow_spec()},
    {.class_name = "StaticDecorationAnimation_73",
     .display_name = "Static Decoration & Animation",
     .id = type::StaticDecorationAnimation,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = kRandomDirection,
                .animations = kStaticDecorationRecords}},
    {.class_name = "Firefly_75",
     .display_name = "Firefly",
     .id = type::Firefly,
     .kind = ObjectKind::Active,
     .values = kFireflyValues,
     .active = {.box_only = false, .animations = kFireflyRecords}},
    {.class_name = "Glow2_76",
     .display_name = "Glow 2",
     .id = type::Glow2,
     .kind = ObjectKind::Active,
     .active = glow_spec()},
    {.class_name = "Glow3_77",
     .display_name = "Glow 3",
     .id = type::Glow3,
     .kind = ObjectKind::Active,
     .active = glow_spec()},
    {.class_name = "Glow4_78",
     .display_name = "Glow 4",
     .id = type::Glow4,
     .kind = ObjectKind::Active,
     .active = glow_spec()},
    {.class_name = "Fog5_79",
     .display_name = "Fog 5",
     .id = type::Fog5,
     .kind = ObjectKind::Active,
     .active = fog_spec()},
    {.class_name = "Fog6_80",
     .display_name = "Fog 6",
     .id = type::Fog6,
     .kind = ObjectKind::Active,
     .active = fog_spec()},
    {.class_name = "WaterSurface_94",
     .display_name = "Water Surface",
     .id = type::WaterSurface,
     .kind = ObjectKind::Active,
     .active = {.box_only = true,
                .direction = {.rule = DirectionRule::Fixed, .value = 1},
                .animations = kWaterSurfaceRecords}},
    {.class_name = "WaterSurfaceGlimmer_98",
     .display_name = "Water Surface Glimmer",
     .id = type::WaterSurfaceGlimmer,
     .kind = ObjectKind::Active,
     .values = kGlimmerValues,
     .active = {.box_only = true,
                .direction = {.rule = DirectionRule::Pick, .choices = kGlimmerDirections},
                .animations = kGlimmerRecords}},
    {.class_name = "WaterDistortion_100",
     .display_name = "Water Distortion",
     .id = type::WaterDistortion,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = {.rule = DirectionRule::Fixed, .value = 16},
                .animations = kDistortionRecords}},
    {.class_name = "Stream_104",
     .display_name = "Stream",
     .id = type::Stream,
     .kind = ObjectKind::Active,
     .active = {.box_only = true, .animations = kStreamRecords}},
};

}  // namespace

std::span<const ObjectType> decoration_types() {
    return kTypes;
}
