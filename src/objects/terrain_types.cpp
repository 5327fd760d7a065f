// The terrain and scenery types of the "Gameplay" frame: the two tile stamps
// the level builder pastes into a layer's picture and obstacle mask, the level
// builder's cursor and character sets, its tokenizer, the sky gradient and the
// level's background picture. Depends on objects/families.h and
// objects/type_ids.h.
#include <array>

#include "objects/families.h"
#include "objects/map_characters.h"
#include "objects/type_ids.h"

namespace {

using namespace picture_manifest;

// ---- Tile Paster: one picture per (animation, direction) -------------------
constexpr AnimationRecord kTilePasterRecords[] = {
    once(0, 0, 50, manifest_frames(kTilePasterInitial, 0, 1)),
    // Ground tiles: the twelve variants a ground cell picks from.
    loop(12, 0, 0, manifest_frames(kTilePasterGround, 0, 1)),
    loop(12, 1, 0, manifest_frames(kTilePasterGround, 1, 1)),
    loop(12, 7, 0, manifest_frames(kTilePasterGround, 2, 1)),
    loop(12, 8, 0, manifest_frames(kTilePasterGround, 3, 1)),
    loop(12, 9, 0, manifest_frames(kTilePasterGround, 4, 1)),
    loop(12, 15, 0, manifest_frames(kTilePasterGround, 5, 1)),
    loop(12, 16, 0, manifest_frames(kTilePasterGround, 6, 1)),
    loop(12, 17, 0, manifest_frames(kTilePasterGround, 7, 1)),
    loop(12, 23, 0, manifest_frames(kTilePasterGround, 8, 1)),
    loop(12, 24, 0, manifest_frames(kTilePasterGround, 9, 1)),
    loop(12, 25, 0, manifest_frames(kTilePasterGround, 10, 1)),
    loop(12, 31, 0, manifest_frames(kTilePasterGround, 11, 1)),
    // Pieces above (0, 16) and below (8, 24) the cells of a ground character.
    loop(13, 0, 0, manifest_frames(kTilePasterEdges, 0, 1)),
    loop(13, 8, 0, manifest_frames(kTilePasterEdges, 1, 1)),
    loop(13, 16, 0, manifest_frames(kTilePasterEdges, 2, 1)),
    loop(13, 24, 0, manifest_frames(kTilePasterEdges, 3, 1)),
    // Special tiles, in the manifest's order.
    loop(14, 0, 0, manifest_frames(kTilePasterSpecial, 0, 1)),
    loop(14, 8, 0, manifest_frames(kTilePasterSpecial, 1, 1)),
    loop(14, 16, 0, manifest_frames(kTilePasterSpecial, 2, 1)),
    loop(14, 24, 0, manifest_frames(kTilePasterSpecial, 3, 1)),
    loop(15, 0, 0, manifest_frames(kTilePasterSpecial, 4, 1)),
    loop(15, 16, 0, manifest_frames(kTilePasterSpecial, 5, 1)),
    loop(16, 0, 0, manifest_frames(kTilePasterSpecial, 6, 1)),
    loop(17, 0, 0, manifest_frames(kTilePasterSpecial, 7, 1)),
    loop(17, 8, 0, manifest_frames(kTilePasterSpecial, 8, 1)),
    loop(17, 16, 0, manifest_frames(kTilePasterSpecial, 9, 1)),
    loop(18, 0, 0, manifest_frames(kTilePasterSpecial, 10, 1)),
    loop(18, 8, 0, manifest_frames(kTilePasterSpecial, 11, 1)),
    loop(18, 16, 0, manifest_frames(kTilePasterSpecial, 12, 1)),
    loop(18, 24, 0, manifest_frames(kTilePasterSpecial, 13, 1)),
    loop(19, 0, 0, manifest_frames(kTilePasterSpecial, 14, 1)),
    loop(19, 1, 0, manifest_frames(kTilePasterSpecial, 15, 1)),
    loop(19, 2, 0, manifest_frames(kTilePasterSpecial, 16, 1)),
    loop(19, 3, 0, manifest_frames(kTilePasterSpecial, 17, 1)),
    loop(19, 4, 0, manifest_frames(kTilePasterSpecial, 18, 1)),
    loop(19, 5, 0, manifest_frames(kTilePasterSpecial, 19, 1)),
    loop(19, 6, 0, manifest_frames(kTilePasterSpecial, 20, 1)),
    loop(19, 7, 0, manifest_frames(kTilePasterSpecial, 21, 1)),
};
// The ground variants of animation 12: an instance starts on one of them.
constexpr int kGroundVariants[] = {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31};

// ---- Obstacle Tile Paster: animation 0, one stamp per direction ------------
constexpr AnimationRecord kObstacleRecords[] = {
    once(0, 0, 50, manifest_frames(kObstacleStamps, 0, 1)),
    once(0, 4, 50, manifest_frames(kObstacleStamps, 1, 1)),
    once(0, 12, 50, manifest_frames(kObstacleStamps, 2, 1)),
    once(0, 16, 50, manifest_frames(kObstacleStamps, 3, 1)),  // the solid cell
    once(0, 20, 50, manifest_frames(kObstacleStamps, 4, 1)),
    once(0, 28, 50, manifest_frames(kObstacleStamps, 5, 1)),
};

// ---- The level builder's value holders -------------------------------------
constexpr AnimationRecord kCursorRecords[] = {
    once(0, 0, 50, manifest_frames(kSceneryGeneratorVariablesPicture, 0, 1))};
constexpr AnimationRecord kCharacterSetRecords[] = {
    once(0, 0, 50, manifest_frames(kSceneryGeneratorConstantsPicture, 0, 1))};

constexpr ActiveSpec value_holder(std::span<const AnimationRecord> records) {
    return {.box_only = true,
            .direction = {.rule = DirectionRule::Fixed, .value = 1},
            .animations = records};
}

// The map categories' character sets; sets 1 and 8 are empty. The literals of
// map_characters.h end in a zero, so their data() is a C string.
template <int... Set>
constexpr std::array<StringInit, sizeof...(Set)> character_sets() {
    return {StringInit{Set, map_characters::kSets[Set].data()}...};
}
constexpr auto kCharacterSets = character_sets<0, 2, 3, 4, 5, 6, 7, 9>();

// ---- Sky and background ------------------------------------------------------
constexpr AnimationRecord kGradientRecords[] = {
    once(0, 0, 50, image(6)),
    once(0, 1, 50, image(44)),
};
constexpr AnimationRecord kBackgroundRecords[] = {
    once(0, 0, 50, image(95)), loop(12, 0, 0, image(305)),  // "Desert"
};

constexpr ObjectType kTypes[] = {
    {.class_name = "GradientBottom_66",
     .display_name = "Gradient Bottom",
     .id = type::GradientBottom,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = {.rule = DirectionRule::Fixed, .value = 1},
                .animations = kGradientRecords}},
    {.class_name = "TilePaster_67",
     .display_name = "Tile Paster",
     .id = type::TilePaster,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = true,
                .direction = {.rule = DirectionRule::Pick, .choices = kGroundVariants},
                .animations = kTilePasterRecords}},
    {.class_name = "SceneryGeneratorVariables_68",
     .display_name = "Scenery Generator Variables",
     .id = type::SceneryGeneratorVariables,
     .kind = ObjectKind::Active,
     .active = value_holder(kCursorRecords)},
    {.class_name = "SceneryGeneratorConstants_69",
     .display_name = "Scenery Generator Constants",
     .id = type::SceneryGeneratorConstants,
     .kind = ObjectKind::Active,
     .strings = kCharacterSets,
     .active = value_holder(kCharacterSetRecords)},
    {.class_name = "Tokenizer_72",
     .display_name = "Tokenizer",
     .id = type::Tokenizer,
     .kind = ObjectKind::StringTokenizer},
    {.class_name = "ObstacleTilePaster_81",
     .display_name = "Obstacle Tile Paster",
     .id = type::ObstacleTilePaster,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kObstacleRecords}},
    {.class_name = "AutomaticallyPlacedBackgrounds_99",
     .display_name = "Automatically Placed Backgrounds",
     .id = type::AutomaticallyPlacedBackgrounds,
     .kind = ObjectKind::Active,
     .active = {.box_only = false,
                .direction = {.rule = DirectionRule::Random},
                .animations = kBackgroundRecords}},
};

}  // namespace

std::span<const ObjectType> terrain_types() {
    return kTypes;
}
