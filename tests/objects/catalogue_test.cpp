// The game's object-type catalogue: invariants over every record present
// (names, ids, animation records), the frame counts and initial values the
// rules rely on, the random draws of construction, the sharing of tables
// across instances and restarts, and the alchemist standing on a floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/expression.h"
#include "core/fake_window.h"
#include "core/platform.h"
#include "gameplay/frames_table.h"
#include "graphics/font/font_table.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "runtime/layer_background.h"
#include "runtime/text.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/picture_set.h"

namespace {

// Shorthand for object_registry(); the tests below read every type record, id lookup and animation
// table through it.
ObjectRegistry& registry() {
    return object_registry();
}

// An instance of the game's registry, deleted at the end of the test.
template <class Kind>
std::unique_ptr<Kind> make(int id, int x = 0, int y = 0) {
    // The object is built the way the game builds it and then checked with dynamic_cast. If the
    // type is wrong, the test is marked failed with the id, the object is deleted here so it is
    // not lost, and an empty pointer is returned. If the type is right, the unique_ptr owns the
    // object and deletes it when it goes out of scope.
    const NewObject made = create_object_of_type(id, x, y);
    auto* object = dynamic_cast<Kind*>(made.object);
    EXPECT_NE(object, nullptr) << "type " << id;
    if (object == nullptr) {
        delete made.object;
    }
    return std::unique_ptr<Kind>(object);
}

// The class name the naming rule gives: every word of the display name
// capitalised and joined, everything but letters and digits dropped. Any
// other character ends a word ("Items.ini" gives ItemsIni).
std::string class_stem(const std::string& display_name) {
    std::string stem;
    // word_start begins true, so the first letter is capitalised: "sine rotator" gives
    // SineRotator. Digits count as word characters, so "Glow 3" gives Glow3; toupper leaves a
    // digit unchanged.
    bool word_start = true;
    // Any character other than a letter or digit ends a word ("Items.ini" is
    // ItemsIni) and is dropped.
    for (char c : display_name) {
        // The cast to unsigned char is needed because isalnum and toupper are undefined for
        // negative char values, which bytes above 127 become.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            word_start = true;
            continue;
        }
        // Only the first letter of a word is raised. Later letters keep their case, so capitals
        // inside a word survive and lower-case letters are never lowered further.
        stem += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return stem;
}

int class_number(const std::string& class_name) {
    // Parses the digits after the last underscore, so a name ending "_12" gives 12. With no
    // underscore, rfind gives npos, npos + 1 wraps to 0, and the whole name is parsed; std::stoi
    // throws if the name does not start with a number.
    return std::stoi(class_name.substr(class_name.rfind('_') + 1));
}

TEST(ObjectRegistry, CatalogueIsComplete) {
    // The set keeps each id once. It shows which ids are present, not how often; repeated ids are
    // caught by the find() check in the next test.
    std::map<ObjectKind, int> kinds;
    std::set<int> ids;
    for (const ObjectType* type : registry().types()) {
        ++kinds[type->kind];
        ids.insert(type->id);
    }
    EXPECT_EQ(registry().types().size(), 134u);
    // These per-kind counts add up to the 134 above (82+20+14+9+5+2+1+1). Because the maps must be
    // equal, no type of any other kind may exist either.
    const std::map<ObjectKind, int> expected = {
        {ObjectKind::Active, 82},
        {ObjectKind::Backdrop, 20},
        {ObjectKind::INI, 14},
        {ObjectKind::Text, 9},
        {ObjectKind::ActivePicture, 5},
        {ObjectKind::QuickBackdrop, 2},
        {ObjectKind::StringTokenizer, 1},
        {ObjectKind::LayerObject, 1},
    };
    EXPECT_EQ(kinds, expected);
    std::set<int> all;
    // The ids must run from kFirst to kLast inclusive, with only the two unused ids missing: no
    // other gaps and nothing outside the range.
    for (int id = type::kFirst; id <= type::kLast; ++id) {
        if (id != type::kUnused65 && id != type::kUnused86) {
            all.insert(id);
        }
    }
    EXPECT_EQ(ids, all);
}

TEST(ObjectRegistry, NamesAndIdsFollowTheCataloguesRules) {
    // Copied into a vector so it can be sorted below. The ASSERT stops the test early, since with
    // no types every loop would pass without checking anything.
    std::vector<const ObjectType*> by_number(registry().types().begin(), registry().types().end());
    ASSERT_FALSE(by_number.empty());
    for (const ObjectType* type : by_number) {
        const std::string name = type->class_name;
        // The class name must be rebuilt exactly from the display name plus its own numeric
        // suffix. For display name "Tile Paster", "TilePaster_12" passes but "Tilepaster_12"
        // fails.
        EXPECT_EQ(name, class_stem(type->display_name) + "_" + std::to_string(class_number(name)));
        EXPECT_NE(type->id, type::kUnused65);
        EXPECT_NE(type->id, type::kUnused86);
        // find must return this very record. If two records shared an id, find could return only
        // one of them, so the other would fail here.
        EXPECT_EQ(registry().find(type->id), type);
    }
    // Once sorted by class-name number, the ids must rise strictly. Numbers and ids therefore
    // follow the same order, and no two types can share an id.
    std::sort(by_number.begin(), by_number.end(), [](const ObjectType* a, const ObjectType* b) {
        return class_number(a->class_name) < class_number(b->class_name);
    });
    for (std::size_t i = 1; i < by_number.size(); ++i) {
        EXPECT_LT(by_number[i - 1]->id, by_number[i]->id) << by_number[i]->class_name;
    }
    // These ids must not resolve: 0, -1, both unused ids and the first id past kLast.
    for (int id : {0, type::kUnused65, type::kUnused86, type::kLast + 1, -1}) {
        EXPECT_EQ(registry().find(id), nullptr) << id;
    }
}

// A Text takes its style bytes from the font table by record number.
TEST(ObjectRegistry, TextRecordsNameAFontRecord) {
    for (const ObjectType* type : registry().types()) {
        if (type->kind == ObjectKind::Text) {
            // Font record numbers start at 1, so the valid range is 1 to kFontTableSize inclusive.
            EXPECT_GE(type->text.font_record, 1) << type->class_name;
            EXPECT_LE(type->text.font_record, kFontTableSize) << type->class_name;
        }
    }
}

TEST(ObjectRegistry, ActiveRecordsAreWellFormed) {
    // The only speed values an animation record may carry.
    const std::set<int> speeds = {0, 50, 65, 75, 100};
    for (const ObjectType* type : registry().types()) {
        if (type->kind != ObjectKind::Active) {
            continue;
        }
        SCOPED_TRACE(type->class_name);
        // Holds (animation, direction) pairs; insert(...).second is false when a pair is repeated.
        std::set<std::pair<int, int>> seen;
        bool has_animation_0 = false;
        for (const AnimationRecord& r : type->active.animations) {
            SCOPED_TRACE("animation " + std::to_string(r.animation) + " direction " +
                         std::to_string(r.direction));
            // Each Active type needs at least one record for animation 0, in any direction.
            has_animation_0 = has_animation_0 || r.animation == 0;
            EXPECT_GE(r.direction, 0);
            // Each animation has 32 direction slots, numbered 0 to 31.
            EXPECT_LT(r.direction, 32);
            // A second record at the same place would silently replace the first.
            EXPECT_TRUE(seen.insert({r.animation, r.direction}).second) << "duplicate";
            EXPECT_GE(r.frames.size(), 1);
            EXPECT_EQ(speeds.count(r.speed), 1u) << r.speed;
            // A record that does not loop must have back_to 0. A looping record may go back to any
            // frame below its frame count; with 24 frames that is 0 to 23, and the bullet record
            // below uses 23.
            if (!r.loop) {
                EXPECT_EQ(r.back_to, 0);
            }
            EXPECT_LT(r.back_to, r.frames.size());
            for (int k = 0; k < r.frames.size(); ++k) {
                // Every picture index must lie in the image table, from 0 up to but not including
                // kImageTableSize.
                EXPECT_GE(r.frames.picture(k), 0);
                EXPECT_LT(r.frames.picture(k), kImageTableSize);
            }
        }
        EXPECT_TRUE(has_animation_0);
        // And the table builds without a refusal.
        EXPECT_EQ(capture_stdout([&] { build_animation_table(*type); }), "");
    }
}

int frame_count(int id, int animation, int direction) {
    // Returns -1 when the animation has no entry, so a missing animation fails the comparison with
    // a clear value instead of dereferencing null.
    const DirectionArray* directions = registry().animation_table(id)->find(animation);
    return directions == nullptr ? -1 : static_cast<int>((*directions)[direction]->frames.size());
}

TEST(ObjectRegistry, FrameCountsTheRulesRelyOn) {
    // Pairs of (animation, frame count). Each is checked at directions 0 and 16; for example,
    // animation 1 must have 36 frames facing both ways.
    const std::pair<int, int> alchemist[] = {{1, 36}, {2, 12},  {7, 7},  {8, 13},
                                             {9, 12}, {14, 15}, {15, 27}};
    for (const auto& [animation, count] : alchemist) {
        EXPECT_EQ(frame_count(type::TheAlchemist, animation, 0), count) << animation;
        EXPECT_EQ(frame_count(type::TheAlchemist, animation, 16), count) << animation;
    }
    // The alchemist's pictures are its own: no two records share one.
    std::set<Image*> pictures;
    std::size_t total = 0;
    for (const AnimationRecord& r : registry().find(type::TheAlchemist)->active.animations) {
        for (int k = 0; k < r.frames.size(); ++k) {
            pictures.insert(get_table_image(r.frames.picture(k)));
            ++total;
        }
    }
    EXPECT_EQ(pictures.size(), total);

    // Bullet animation 13, direction 0. With 24 frames and back_to 23, the last index, the loop
    // replays only the final picture after the first pass.
    const AnimationDirection* crumbling = (*registry().animation_table(type::Bullet)->find(13))[0];
    EXPECT_EQ(crumbling->frames.size(), 24u);
    EXPECT_TRUE(crumbling->loop);
    EXPECT_EQ(crumbling->back_to, 23);
    EXPECT_EQ(frame_count(type::ContainerItemsBackground, 0, 16), 18);
    EXPECT_EQ(frame_count(type::WaterBubble, 1, 0), 24);
    EXPECT_EQ(frame_count(type::DropRow, 0, 1), 2);
}

TEST(ObjectRegistry, OnlyRandomDirectionTypesDrawAndEachDrawsOnce) {
    // The types whose constructor draws a direction.
    const std::set<int> drawing = {type::SineRotator,
                                   type::StaticDecorationAnimation,
                                   type::TilePaster,
                                   type::ContainerDisplay,
                                   type::WaterSurfaceGlimmer,
                                   type::AutomaticallyPlacedBackgrounds,
                                   type::Dangers,
                                   type::Exploder};
    // The first two values after seed 0 are taken as references. Before each construction the seed
    // is reset to 0, so the next draw shows how many draws the constructor made: none leaves
    // first, exactly one leaves second, and two or more give neither.
    set_random_seed(0);
    const int first = random_int(32767);
    const int second = random_int(32767);
    // If both reference values were equal, drawing and not drawing would look the same, so the
    // check would prove nothing.
    ASSERT_NE(first, second);
    for (const ObjectType* type : registry().types()) {
        set_random_seed(0);
        const NewObject made = create_object_of_type(type->id, 0, 0);
        const int next = random_int(32767);
        EXPECT_EQ(next, drawing.count(type->id) ? second : first) << type->class_name;
        // create_object_of_type hands ownership to the caller, so each object is deleted once its
        // draw has been checked.
        delete made.object;
    }

    // Three TilePasters made one after another from seed 0 use consecutive draws. The directions
    // 0, 7 and 17 pin down both the draw sequence and how each draw becomes a direction.
    set_random_seed(0);
    std::vector<int> directions;
    for (int i = 0; i < 3; ++i) {
        directions.push_back(make<Active>(type::TilePaster)->direction);
    }
    EXPECT_EQ(directions, (std::vector<int>{0, 7, 17}));
}

TEST(ObjectRegistry, TablesAreSharedAndSurviveAGameRestart) {
    auto window = std::make_unique<FakeWindow>();
    // The raw pointer is taken before the window is moved into the manager, which then owns it.
    // The time source is cleared at the end so no later test reads a window that has been
    // destroyed.
    FakeWindow* fake = window.get();
    set_time_source([fake] { return fake->now; });
    std::unique_ptr<GameManager> owner;
    // The audio device may be missing here; its lines are not this test's.
    capture_stderr(
        [&] { owner = std::make_unique<GameManager>(std::move(window), make_game_frames); });
    GameManager& manager = *owner;
    manager.frame->add_layer(1, 1, true);

    FrameObject* first = place_object(*manager.frame, type::TheAlchemist, 10, 20, 0);
    ASSERT_NE(first, nullptr);
    // The table pointer and one direction record are kept so they can be compared after the
    // restart. An alchemist created separately must point at the same table.
    AnimationTable* table = static_cast<Active*>(first)->animations;
    const AnimationDirection* standing = (*table->find(1))[16];
    const auto second = make<Active>(type::TheAlchemist);
    EXPECT_EQ(second->animations, table);

    // Setting next_frame to -2 and updating the frame causes the restart described below; stdout
    // is captured during the update.
    manager.frame->next_frame = -2;
    capture_stdout([&] { manager.update_frame(); });
    // The restart ends the visit: its objects are gone ("Initialization" makes
    // its own).
    EXPECT_TRUE(manager.frame->get_instances(type::TheAlchemist).empty());
    const auto after = make<Active>(type::TheAlchemist);
    // After the restart, both the table and the exact direction record are the same pointers, so
    // restarting does not rebuild the tables.
    EXPECT_EQ(after->animations, table);
    EXPECT_EQ((*after->animations->find(1))[16], standing);
    set_time_source(nullptr);
}

TEST(ObjectRegistry, InitialValuesOfTheHolders) {
    // Values are listed in order starting at alterable 0; alterables beyond the list are not
    // checked.
    struct Case {
        int id;
        std::vector<double> values;  // from value 0
    } cases[] = {
        {type::FrameVariables115, {-1, 0, 0, 32, 0}},
        {type::SoundValues, {0, 15, 6, 22, 6}},
        {type::AmbianceFrequencies, {0, 44100, 44100, 44100, 44100}},
        {type::KeyboardVariables83, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {type::BlockedTransferBackground, {15, 0}},
        {type::WaterWave, {0, 40, 125, 0}},
        {type::Bullet, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const NewObject made = create_object_of_type(c.id, 0, -100);
        ASSERT_NE(made.object, nullptr) << c.id;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // Exact comparison of doubles is used because every expected value here is a whole
            // number.
            EXPECT_EQ(made.object->alterables->get(static_cast<unsigned>(i)), c.values[i])
                << registry().find(c.id)->class_name << " value " << i;
        }
        delete made.object;
    }
    // Value holders show direction 1, which the fill gives direction 0's record.
    const auto holder = make<Active>(type::SoundValues);
    EXPECT_EQ(holder->direction, 1);
    // Direction 1 has no record of its own, so it resolves to the same AnimationDirection pointer
    // as direction 0.
    EXPECT_EQ(holder->get_direction_record(), (*holder->animations->find(0))[0]);
    EXPECT_EQ(holder->collision->picture, get_table_image(90));

    const auto sets = make<Active>(type::SceneryGeneratorConstants);
    EXPECT_EQ(sets->alterable_strings->get(2), "AC+cOTFfEJD:L\xDA\xB5\xD6oNnUlka(Z");
    // This size check ensures all 25 bytes are stored, including the three written as hex escapes.
    EXPECT_EQ(sets->alterable_strings->get(2).size(), 25u);
    EXPECT_EQ(sets->alterable_strings->get(7).size(), 8u);
    // The escaped backslash in this literal is a single byte.
    EXPECT_EQ(sets->alterable_strings->get(9), "123456/\\V^v,$_t");
    EXPECT_EQ(sets->alterable_strings->get(1), "");
    EXPECT_EQ(sets->alterable_strings->get(8), "");

    const auto alchemist = make<Active>(type::TheAlchemist);
    // The alchemist starts hidden, facing direction 0 and showing picture 209.
    EXPECT_FALSE(alchemist->visible);
    EXPECT_EQ(alchemist->direction, 0);
    EXPECT_EQ(alchemist->get_image(), get_table_image(209));

    for (int id : {type::PlayerItems, type::ContainerItems, type::Item}) {
        const auto text = make<Text>(id);
        // These three Text types start by showing paragraph 0, with scrolling off.
        EXPECT_EQ(text->text, text->paragraphs[0]) << id;
        EXPECT_FALSE(text->scroll) << id;
    }
    EXPECT_EQ(make<Text>(type::ContainerItems)->style_byte1, 1);
    EXPECT_EQ(make<Text>(type::Item)->style_byte0, 1);
}

// The game's placeholder pictures, generated once and loaded for the test.
class CatalogueGeometry : public testing::Test {
protected:
    // Runs once, before the first test of this suite. The image table is reset before the new
    // archive is pointed at, so entries loaded by earlier suites do not carry over. dir_ lives on
    // the heap until TearDownTestSuite, which resets the table before deleting the directory.
    static void SetUpTestSuite() {
        const picture_set::Output out = picture_set::build();
        dir_ = new TempDir();
        // The archive bytes are copied into a std::string so they can be written with the same
        // call as the text table.
        dir_->write("Sprites.dat", std::string(out.archive.begin(), out.archive.end()));
        dir_->write("Sprites.table", out.table);
        reset_image_table();
        set_sprite_archive(dir_->at("Sprites.dat"));
        capture_stdout([] { load_image_table(); });
    }
    static void TearDownTestSuite() {
        reset_image_table();
        delete dir_;
    }
    // Loads a single table picture so its pixels are available; only the listed indices are
    // loaded.
    static void load(int index) { get_table_image(index)->load(); }

    static TempDir* dir_;
};
TempDir* CatalogueGeometry::dir_ = nullptr;

TEST_F(CatalogueGeometry, TheAlchemistStandsAboveASolidRowWithoutTouchingIt) {
    for (int index : {125, 126, 1013, 209,
                      picture_manifest::picture_at(picture_manifest::kObstacleStamps, 3)}) {
        load(index);
    }
    // The frame is 800 pixels wide, which 25 columns of 32 pixels fill exactly.
    Frame frame("Gameplay", 800, 512, Color(0, 0, 0), 4, nullptr);
    frame.add_layer(1, 1, true);
    // Row 11 solid across the screen, pasted by the obstacle stamp.
    for (int column = 0; column < 25; ++column) {
        // Each stamp is centred at column*32+16 and y = 11*32+16 = 368, so row 11 covers y 352 to
        // 383.
        auto* stamp = static_cast<Active*>(
            place_object(frame, type::ObstacleTilePaster, column * 32 + 16, 11 * 32 + 16, 0));
        // Direction 16 selects the stamp's record before it is pasted into the background as an
        // obstacle.
        stamp->set_direction(16);
        stamp->paste_into_background(LayerBackground::kObstacleType);
    }
    auto* alchemist =
        static_cast<Active*>(place_object(frame, type::TheAlchemist, 3 * 32 + 16, 10 * 32 + 16, 0));
    // Animations 12, 13 and 16 must all stay clear of the pasted row.
    for (int shape : {12, 13, 16}) {
        alchemist->set_animation(shape);
        EXPECT_FALSE(alchemist->overlaps_background()) << "animation " << shape;
    }
    // One pixel lower the movement shape reaches the floor.
    alchemist->set_animation(12);
    alchemist->set_y(alchemist->y + 1);
    EXPECT_TRUE(alchemist->overlaps_background());
    // on_end runs with its stdout captured.
    capture_stdout([&] { frame.on_end(); });
}

}  // namespace
