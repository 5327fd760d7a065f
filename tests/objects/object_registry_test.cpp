// The object-type machinery over a small fixture family: placing records by
// id, refusing ids without a type, building and sharing an Active type's table
// once, refusing bad animation records, the initial-direction draws, and each
// kind's construction settings.
#include "objects/object_registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/expression.h"
#include "graphics/image_table.h"
#include "graphics/shader.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/backdrop.h"
#include "runtime/ini.h"
#include "runtime/layer_object.h"
#include "runtime/string_tokenizer.h"
#include "runtime/text.h"
#include "support/output_capture.h"

namespace {

using picture_manifest::PictureRange;

// A three-picture manifest range starting at 300. Animation 4 reads five frames from position 1,
// and positions past the end wrap to the range's start, so the frames come out as 301, 302, 300,
// 301, 302.
constexpr PictureRange kThreePictures{"fixture", 300, 3};
constexpr int kSingle[] = {10};
constexpr int kPair[] = {11, 12};
// kImageTableSize is one past the last table entry. A record naming it is refused as outside the
// table even though its first index, 5, is valid.
constexpr int kOutside[] = {5, kImageTableSize};
// An index below zero is refused with the same outside-the-table message as one past the end.
constexpr int kNegative[] = {-1};

// Animation 0 at directions 0 and 8; animation 4 from the manifest range with
// more frames than pictures.
constexpr AnimationRecord kSpriteAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kSingle}},
    {0, 8, 50, false, 0, {.indices = kPair}},
    {4, 16, 100, true, 3, {.range = &kThreePictures, .start = 1, .count = 5}},
};
// Only animation 0 is well formed. Animations 1 and 2 name pictures outside the table, 3 has an
// empty source, and 4 uses direction 32, outside 0..31. The refused records of 1 to 3 stay in the
// table with no frames, while animation 4 never enters it.
constexpr AnimationRecord kBadAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kSingle}},   {1, 0, 50, false, 0, {.indices = kOutside}},
    {2, 0, 50, false, 0, {.indices = kNegative}}, {3, 0, 50, false, 0, {}},
    {4, 32, 50, false, 0, {.indices = kSingle}},
};
// The directions a Pick rule draws among; one random_int(3) draw indexes this array.
constexpr int kChoices[] = {8, 16, 24};
// Pairs of alterable index and starting value. An index not named reads 0, and 25 with 7.5 shows a
// value need not be whole.
constexpr ValueInit kValues[] = {{0, -1}, {3, 32}, {25, 7.5}};
// Index and string pairs for the alterable strings; the test expects the same bytes back for index
// 9.
constexpr StringInit kStrings[] = {{0, "Rest"}, {9, "\xC9t\xE9"}};
// The Text type's paragraphs; the first becomes the text shown at construction.
constexpr const char* kParagraphs[] = {"Shown", "second"};

// The fixture's ids run from 1 to 12 with no gap, so ids 0 and 13 have no type here.
enum FixtureId {
    kSprite = 1,
    kRandom = 2,
    kPick = 3,
    kBad = 4,
    kWords = 5,
    kData = 6,
    kIcon = 7,
    kFill = 8,
    kPicture = 9,
    kLayers = 10,
    kSplitter = 11,
    kFixed = 12
};

// Sprite sets hidden, colour, shader, values, strings and box_only so each can be checked on an
// instance, while Fixed leaves them at their defaults for contrast. Random, Pick and Fixed share
// Sprite's animations and differ only in their direction rule.
constexpr ObjectType kFixtureTypes[] = {
    {.class_name = "Sprite_1",
     .display_name = "Sprite",
     .id = kSprite,
     .kind = ObjectKind::Active,
     .hidden = true,
     .color = Color(10, 20, 30, 40),
     .shader = ShaderName::Subtract,
     .values = kValues,
     .strings = kStrings,
     .active = {.box_only = true, .animations = kSpriteAnimations}},
    {.class_name = "Random_2",
     .display_name = "Random",
     .id = kRandom,
     .kind = ObjectKind::Active,
     .active = {.direction = {.rule = DirectionRule::Random}, .animations = kSpriteAnimations}},
    {.class_name = "Pick_3",
     .display_name = "Pick",
     .id = kPick,
     .kind = ObjectKind::Active,
     .active = {.direction = {.rule = DirectionRule::Pick, .choices = kChoices},
                .animations = kSpriteAnimations}},
    {.class_name = "Bad_4",
     .display_name = "Bad",
     .id = kBad,
     .kind = ObjectKind::Active,
     .active = {.animations = kBadAnimations}},
    {.class_name = "Words_5",
     .display_name = "Words",
     .id = kWords,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kParagraphs,
              .width = 127,
              .height = 34,
              .color = Color(8, 0, 0, 12),
              .font_record = 4,
              .alignment = 6}},
    {.class_name = "Data_6",
     .display_name = "Data",
     .id = kData,
     .kind = ObjectKind::INI,
     .ini = {.shared_key = "Fixture Key"}},
    {.class_name = "Icon_7",
     .display_name = "Icon",
     .id = kIcon,
     .kind = ObjectKind::ActivePicture,
     .hidden = true,
     .values = kValues},
    {.class_name = "Fill_8",
     .display_name = "Fill",
     .id = kFill,
     .kind = ObjectKind::QuickBackdrop,
     .quick_backdrop = {Color(0, 0, 0), 800, 1}},
    {.class_name = "Picture_9",
     .display_name = "Picture",
     .id = kPicture,
     .kind = ObjectKind::Backdrop,
     .backdrop = {305}},
    {.class_name = "Layers_10",
     .display_name = "Layers",
     .id = kLayers,
     .kind = ObjectKind::LayerObject},
    {.class_name = "Splitter_11",
     .display_name = "Splitter",
     .id = kSplitter,
     .kind = ObjectKind::StringTokenizer},
    {.class_name = "Fixed_12",
     .display_name = "Fixed",
     .id = kFixed,
     .kind = ObjectKind::Active,
     .active = {.direction = {.rule = DirectionRule::Fixed, .value = 33},
                .animations = kSpriteAnimations}},
};

// Every record here is refused: id 1 already belongs to Sprite_1, and 0 and 137 are reported too.
// The first record placed for an id is the one kept.
constexpr ObjectType kMisplaced[] = {
    {.class_name = "Again_1",
     .display_name = "Again",
     .id = kSprite,
     .kind = ObjectKind::LayerObject},
    {.class_name = "Zero_0", .display_name = "Zero", .id = 0, .kind = ObjectKind::LayerObject},
    {.class_name = "High_137", .display_name = "High", .id = 137, .kind = ObjectKind::LayerObject},
};

// An instance made by the registry, deleted at the end of the test.
template <class Kind>
std::unique_ptr<Kind> make(ObjectRegistry& registry, int id, int x = 0, int y = 0) {
    // create hands back a raw pointer inside NewObject, and the returned unique_ptr takes it over
    // so each test frees its instances.
    const NewObject made = registry.create(id, x, y);
    auto* object = dynamic_cast<Kind*>(made.object);
    EXPECT_NE(object, nullptr) << "type " << id;
    // When the instance is of another kind the cast gives null, so the object is deleted here
    // rather than lost, and an empty pointer is returned.
    if (object == nullptr) {
        delete made.object;
    }
    return std::unique_ptr<Kind>(object);
}

// Pictures are compared by pointer, so a frame matches only the very table entry at that index.
Image* picture(int index) {
    return get_table_image(index);
}

TEST(ObjectRegistryMachinery, PlacesRecordsByIdAndReportsMisplacedOnes) {
    std::string printed;
    // capture_stdout runs the lambda and returns what it printed, so the registry's report lines
    // can be compared whole.
    printed = capture_stdout([] {
        // The fixture span comes first, so id 1 is already taken when Again_1 arrives.
        ObjectRegistry registry({kFixtureTypes, kMisplaced});
        // The count equals the fixture's alone, which shows that none of the three misplaced
        // records was added.
        EXPECT_EQ(registry.types().size(), std::size(kFixtureTypes));
        EXPECT_STREQ(registry.find(kSprite)->class_name, "Sprite_1");
        // types() must yield ids in ascending order; starting from 0 also requires every id to be
        // at least 1.
        int previous = 0;
        for (const ObjectType* type : registry.types()) {
            EXPECT_GT(type->id, previous);
            previous = type->id;
        }
    });
    // One line per refused record, in the order the records were given.
    EXPECT_EQ(printed,
              "Invalid object type id: 1 (Again_1)\n"
              "Invalid object type id: 0 (Zero_0)\n"
              "Invalid object type id: 137 (High_137)\n");
}

TEST(ObjectRegistryMachinery, IdsWithoutATypeGiveOneLineAndNull) {
    ObjectRegistry registry({kFixtureTypes});
    // Ids the fixture lacks, among them the int extremes and values just past its last id.
    for (int id : {0, 65, 86, 13, 136, 137, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(registry.find(id), nullptr) << id;
        NewObject made;
        const std::string printed = capture_stdout([&] { made = registry.create(id, 5, 6); });
        EXPECT_EQ(made.object, nullptr) << id;
        EXPECT_EQ(printed, "Invalid object type: " + std::to_string(id) + "\n");
        // With no type there is no table either, and asking for one returns null.
        EXPECT_EQ(registry.animation_table(id), nullptr) << id;
    }
}

TEST(ObjectRegistryMachinery, ActiveTableIsBuiltAtTheFirstConstructionAndShared) {
    ObjectRegistry registry({kFixtureTypes});
    // The table does not exist until the first instance of the type is made.
    EXPECT_FALSE(registry.has_animation_table(kSprite));
    const auto first = make<Active>(registry, kSprite, 30, 40);
    ASSERT_TRUE(registry.has_animation_table(kSprite));
    // The instance points at the registry's table itself, as the next check shows by comparing
    // pointers.
    AnimationTable* table = first->animations;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, registry.animation_table(kSprite));

    // Records in order with their frames; empty directions take the nearest.
    const DirectionArray& a0 = *table->find(0);
    ASSERT_NE(a0[0], nullptr);
    ASSERT_NE(a0[8], nullptr);
    EXPECT_EQ(a0[0]->frames, std::vector<Image*>{picture(10)});
    EXPECT_EQ(a0[8]->frames, (std::vector<Image*>{picture(11), picture(12)}));
    // Direction 3 is three steps from 0 and five from 8, so it takes the record of 0.
    EXPECT_EQ(a0[3], a0[0]);
    EXPECT_EQ(a0[5], a0[8]);
    EXPECT_EQ(a0[4], a0[8]);  // d + k is looked at before d - k
    // Direction 24 reaches 0 in eight steps by wrapping past 31, against sixteen to reach 8.
    EXPECT_EQ(a0[24], a0[0]);
    // Five frames from a three-picture range starting at its second picture.
    const AnimationDirection* a4 = (*table->find(4))[16];
    EXPECT_EQ(a4->frames, (std::vector<Image*>{picture(301), picture(302), picture(300),
                                               picture(301), picture(302)}));
    // The record gives a single speed, 100, which becomes both the maximum and the minimum.
    EXPECT_EQ(a4->max_speed, 100);
    EXPECT_EQ(a4->min_speed, 100);
    EXPECT_TRUE(a4->loop);
    EXPECT_EQ(a4->back_to, 3);

    // A second instance shares the table: the same records, not rebuilt.
    const AnimationDirection* record = a0[8];
    const auto second = make<Active>(registry, kSprite);
    EXPECT_EQ(second->animations, table);
    EXPECT_EQ((*table->find(0))[8], record);
    // Only animations 0 and 4 have entries.
    EXPECT_EQ(table->size(), 2u);
}

TEST(ObjectRegistryMachinery, ActiveStartsWithItsTypesSettings) {
    ObjectRegistry registry({kFixtureTypes});
    const auto sprite = make<Active>(registry, kSprite, 30, 40);
    EXPECT_EQ(sprite->name, "Sprite");
    EXPECT_EQ(sprite->id, kSprite);
    EXPECT_EQ(sprite->x, 30);
    EXPECT_EQ(sprite->y, 40);
    EXPECT_EQ(sprite->animation, 0);
    EXPECT_EQ(sprite->direction, 0);
    // The type is marked hidden, so the instance starts invisible.
    EXPECT_FALSE(sprite->visible);
    EXPECT_TRUE(sprite->collision_box);
    ASSERT_NE(sprite->collision, nullptr);
    EXPECT_TRUE(sprite->collision->box_only);
    // The collision shows the first frame of animation 0 at direction 0, which is picture 10.
    EXPECT_EQ(sprite->collision->picture, picture(10));
    EXPECT_EQ(sprite->color, Color(10, 20, 30, 40));
    EXPECT_EQ(sprite->shader, subtract_shader);
    EXPECT_EQ(sprite->alterables->get(0), -1);
    EXPECT_EQ(sprite->alterables->get(3), 32);
    EXPECT_EQ(sprite->alterables->get(25), 7.5);
    // Index 1 is not in kValues and reads 0.
    EXPECT_EQ(sprite->alterables->get(1), 0);
    EXPECT_EQ(sprite->alterable_strings->get(0), "Rest");
    EXPECT_EQ(sprite->alterable_strings->get(9), "\xC9t\xE9");

    const auto fixed = make<Active>(registry, kFixed);
    // The fixed value 33 is masked to 0..31: 33 & 31 = 1.
    EXPECT_EQ(fixed->direction, 1);  // 33 & 31
    EXPECT_EQ(fixed->used_direction, 1);
    EXPECT_TRUE(fixed->visible);
    EXPECT_FALSE(fixed->collision_box);
    EXPECT_EQ(fixed->color, Color());
    // A type without colour or shader gives the default colour and no shader.
    EXPECT_EQ(fixed->shader, nullptr);
}

TEST(ObjectRegistryMachinery, RandomRulesDrawOnceEachAndOthersNever) {
    ObjectRegistry registry({kFixtureTypes});
    // Replays seed 0 to learn the expected draws: first the Random direction, then the Pick index,
    // then the draw that follows them.
    set_random_seed(0);
    const int random_direction = random_int(32);
    const int picked = kChoices[random_int(3)];
    const int next = random_int(32);

    // Reseeding makes construction consume the same sequence from its start.
    set_random_seed(0);
    // The order matters. Random draws first, Sprite and Fixed draw nothing, and Pick draws second,
    // so a following draw equal to next proves exactly two draws.
    const auto random = make<Active>(registry, kRandom);
    const auto none = make<Active>(registry, kSprite);
    const auto pick = make<Active>(registry, kPick);
    const auto fixed = make<Active>(registry, kFixed);
    EXPECT_EQ(random_int(32), next);
    EXPECT_EQ(random->direction, random_direction);
    EXPECT_EQ(random->used_direction, random_direction);
    EXPECT_EQ(pick->direction, picked);
    EXPECT_EQ(none->direction, 0);
    // The shape shows the drawn direction's picture: 8, 16 and 24 all take
    // the record of direction 8 or 0, never another type's.
    EXPECT_EQ(pick->collision->picture, (*pick->animations->find(0))[picked]->frames[0]);
}

TEST(ObjectRegistryMachinery, BadRecordsAreRefusedOnceAndDrawNothing) {
    ObjectRegistry registry({kFixtureTypes});
    std::unique_ptr<Active> bad;
    // Built inside the capture because records are checked, and refusals printed, when the table
    // is built at the first construction.
    const std::string printed = capture_stdout([&] { bad = make<Active>(registry, kBad); });
    EXPECT_EQ(printed,
              "Invalid animation record 1 0: frame outside the image table (Bad)\n"
              "Invalid animation record 2 0: frame outside the image table (Bad)\n"
              "Invalid animation record 3 0: no frames (Bad)\n"
              "Invalid animation record 4 32: direction outside 0..31 (Bad)\n");
    const AnimationTable& table = *bad->animations;
    EXPECT_EQ((*table.find(0))[0]->frames, std::vector<Image*>{picture(10)});
    // A refused record of animations 1 to 3 still yields a frameless record, and it fills every
    // direction, such as 17.
    for (int animation : {1, 2, 3}) {
        const AnimationDirection* record = (*table.find(animation))[0];
        ASSERT_NE(record, nullptr) << animation;
        EXPECT_TRUE(record->frames.empty()) << animation;
        EXPECT_EQ((*table.find(animation))[17], record) << animation;
    }
    // The direction-32 record has no slot to go in, so animation 4 is absent altogether.
    EXPECT_EQ(table.find(4), nullptr);
    // Showing a refused record finds no picture rather than reading past it.
    capture_stdout([&] {
        bad->set_animation(1);
        EXPECT_EQ(bad->get_image(), nullptr);
    });
    // The table is built once: a second instance reports nothing.
    EXPECT_EQ(capture_stdout([&] { (void)make<Active>(registry, kBad); }), "");
}

TEST(ObjectRegistryMachinery, OtherKindsStartWithTheirSettings) {
    ObjectRegistry registry({kFixtureTypes});

    const auto words = make<Text>(registry, kWords, 3, 4);
    EXPECT_FALSE(words->scroll);
    EXPECT_EQ(words->text, "Shown");
    EXPECT_EQ(words->paragraphs, (std::vector<std::string>{"Shown", "second"}));
    EXPECT_EQ(words->width, 127);
    EXPECT_EQ(words->height, 34);
    // The type's colour has alpha 12, but the text colour comes out with alpha 255.
    EXPECT_EQ(words->text_color, Color(8, 0, 0, 255));
    EXPECT_EQ(words->style_byte0, 1);
    EXPECT_EQ(words->style_byte1, 0);
    EXPECT_EQ(words->alignment, 6);

    // The shared store is filled before the INI is made, and the instance reads it through its
    // shared key.
    shared_ini_store()["Fixture Key"]["General"]["Item"] = "1";
    {
        const auto data = make<INI>(registry, kData);
        EXPECT_EQ(data->shared_key, "Fixture Key");
        EXPECT_EQ(data->get_group_string("General", "Item", ""), "1");
        data->set_group_string("General", "Item", "2");
    }
    EXPECT_EQ(shared_ini_store()["Fixture Key"]["General"]["Item"], "2");
    // The entry is erased so that the program-wide store does not carry it into other tests.
    shared_ini_store().erase("Fixture Key");

    const auto icon = make<ActivePicture>(registry, kIcon);
    // An ActivePicture type starts with transparency on and opaque black as its key.
    EXPECT_TRUE(icon->use_transparent);
    EXPECT_EQ(icon->transparent_color, Color(0, 0, 0, 255));
    EXPECT_FALSE(icon->visible);
    EXPECT_EQ(icon->alterables->get(3), 32);

    const NewObject fill = registry.create(kFill, 0, 511);
    ASSERT_NE(fill.object, nullptr);
    // Quick backdrops and backdrops are flagged as backdrops, and the layer object is not.
    EXPECT_TRUE(fill.backdrop);
    const auto* quick = dynamic_cast<QuickBackdrop*>(fill.object);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->fill_color, Color(0, 0, 0));
    EXPECT_EQ(quick->width, 800);
    EXPECT_EQ(quick->height, 1);
    EXPECT_EQ(quick->y, 511);
    // create returns a raw pointer, so objects not wrapped by make are deleted by hand.
    delete fill.object;

    const NewObject backdrop = registry.create(kPicture, 0, 0);
    EXPECT_TRUE(backdrop.backdrop);
    ASSERT_NE(dynamic_cast<Backdrop*>(backdrop.object), nullptr);
    EXPECT_EQ(dynamic_cast<Backdrop*>(backdrop.object)->picture, picture(305));
    delete backdrop.object;

    const NewObject layers = registry.create(kLayers, 0, 0);
    EXPECT_FALSE(layers.backdrop);
    ASSERT_NE(dynamic_cast<LayerObject*>(layers.object), nullptr);
    EXPECT_EQ(dynamic_cast<LayerObject*>(layers.object)->current_layer, 0);
    delete layers.object;

    const auto splitter = make<StringTokenizer>(registry, kSplitter);
    EXPECT_TRUE(splitter->elements.empty());
}

}  // namespace
