// The level builder's containers and people, plants and straws, creatures and
// hazards, headless: one character at a time in a map of air ("-", which is
// neither ground nor a map character, so no other cell draws), with the exact
// objects, places, layers, pictures and values each makes from the
// generator's seed 0. Also the altars' item pictures and the world path they
// take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/expression.h"
#include "gameplay/level/item_in_level.h"
#include "objects/creature_types.h"
#include "objects/decoration_types.h"
#include "objects/map_characters.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/animation.h"
#include "support/level_fixture.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using Rows = std::vector<std::string>;

// The cell every single-character map uses: (5, 8), centre (176, 272).
constexpr int kColumn = 5;
// Cells are 32 pixels, so a centre is column * 32 + 16 across and row * 32 + 16 down: 5 * 32 + 16
// = 176 and 8 * 32 + 16 = 272.
constexpr int kRow = 8;
constexpr int kCx = 176;
constexpr int kCy = 272;

// Sixteen rows of 26 characters. The first character of each row is not a cell, which is why a map
// of 16 rows of 25 cells holds 400 birds and why every setter adds one to the column.
Rows air_map() {
    return Rows(16, std::string(26, '-'));
}
// Column is a cell column, so the character goes at string index column + 1; with the defaults
// that is index 6 of row 8. A row or column out of range is not checked.
Rows map_with(char c, int column = kColumn, int row = kRow) {
    Rows rows = air_map();
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + 1] = c;
    return rows;
}

// Takes one draw from the shared generator and rounds it. The tests compare it with 38, the first
// draw after seed 0, or with 7719, the second, to count how many draws a build used.
int next_raw_draw() {
    return static_cast<int>(std::lround(random_range(0, 32767)));
}

// Alterable string 0 holds the name the builder gives each object, which the tests match against
// the container names.
std::string name_of(const FrameObject& object) {
    return object.alterable_strings->get(0);
}
double value(const FrameObject& object, int index) {
    return object.alterables->get(static_cast<unsigned>(index));
}
// Counts the frames of the sprite's current direction record; a record with no frames would give
// -1.
int last_frame(const Active& sprite) {
    return static_cast<int>(sprite.get_direction_record()->frames.size()) - 1;
}

class LevelPeople : public LevelFixture {
protected:
    // The map's level objects in creation order, with the type of each.
    std::vector<int> created_types() {
        std::vector<int> types;
        // frame.instances is walked in order, so the list keeps creation order. Destroyed objects
        // still listed are skipped, and every type but the four container, display, item-picture
        // and people types is left out.
        for (FrameObject* object : frame.instances) {
            const int id = object->id;
            if (!object->destroyed && (id == type::ItemContainer || id == type::ContainerDisplay ||
                                       id == type::ItemInLevel || id == type::People)) {
                types.push_back(id);
            }
        }
        return types;
    }
};

// ---- Containers and people -------------------------------------------------

TEST_F(LevelPeople, EachThingPlacesItsNamedContainerAndDisplay) {
    // Marks a case that places no display, so its display fields are never read.
    constexpr int kNone = -1;
    struct Case {
        char character;
        const char* name;
        std::vector<int> order;  // types in creation order
        int container_animation, container_direction;
        int display_animation, display_frame;
        double display_scale;
    };
    const int C = type::ItemContainer;
    const int D = type::ContainerDisplay;
    const int P = type::ItemInLevel;
    // The order column shows that some characters create the container first and others the
    // display first; altars add the item picture last.
    const Case cases[] = {
        {'(', "Hidden Container", {C}, 0, 0, kNone, kNone, 1.0},
        {'A', "Home", {C, D}, 0, 0, 16, 0, 1.5},
        {'C', "Moon Altar", {C, D, P}, 0, 0, 13, 0, 1.0},
        {'+', "Sun Altar", {C, D, P}, 0, 0, 13, 1, 1.0},
        {':', "Dew Altar", {C, D, P}, 0, 0, 13, 2, 1.0},
        {'c', "Chest", {D, C}, 0, 0, 14, 0, 1.0},
        {'F', "Coffin", {D, C}, 0, 0, 14, 1, 1.0},
        {'O', "Furnace", {D, C}, 0, 0, 12, 0, 1.0},
        {'T', "Teleportation Box", {D, C}, 0, 0, 15, 0, 1.0},
        {'o', "Metal Box", {D, C}, 0, 0, 15, 1, 1.0},
        {'D', "Dagny", {C, D}, 12, 0, 17, 0, 1.0},
        {'f', "Fish", {C, D}, 12, 0, 18, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        // Each case starts a new visit, so its build begins from the same generator state and the
        // expected raw draws below hold for every character.
        restart_visit();
        build_map_unmoved(map_with(c.character));
        EXPECT_EQ(created_types(), c.order);
        const auto containers = objects_of(type::ItemContainer);
        ASSERT_EQ(containers.size(), 1u);
        const Active& container = *containers[0];
        EXPECT_EQ(name_of(container), c.name);
        // std::tie against std::make_tuple checks x, y and layer in one assertion and prints all
        // three on failure.
        EXPECT_EQ(std::tie(container.x, container.y, container.layer),
                  std::make_tuple(kCx, kCy, 4));
        EXPECT_FALSE(container.visible);
        EXPECT_EQ(container.get_animation(), c.container_animation);
        EXPECT_EQ(container.direction, c.container_direction);

        const auto displays = objects_of(type::ContainerDisplay);
        // With no display placed, nothing in this build draws, so the next raw draw is still the
        // first one.
        if (c.display_animation == kNone) {
            EXPECT_TRUE(displays.empty());
            // A hidden container draws nothing.
            EXPECT_EQ(next_raw_draw(), 38);
            continue;
        }
        ASSERT_EQ(displays.size(), 1u);
        const Active& display = *displays[0];
        EXPECT_EQ(std::tie(display.x, display.y, display.layer), std::make_tuple(kCx, kCy, 4));
        EXPECT_TRUE(display.visible);
        EXPECT_EQ(display.get_animation(), c.display_animation);
        EXPECT_EQ(display.get_frame(), c.display_frame);
        EXPECT_EQ(display.x_scale, c.display_scale);
        EXPECT_EQ(display.y_scale, c.display_scale);
        // The display's direction was the one draw; the next one is the second.
        EXPECT_EQ(next_raw_draw(), 7719);
    }
}

TEST_F(LevelPeople, AnAltarShowsItsItemAboveTheDisplaysActionPoint) {
    struct Case {
        char character;
        const char* name;
        Color colour;
        int frame;
    };
    const Case cases[] = {
        {'C', "Moon Altar", Color(195, 195, 195), 0},
        {'+', "Sun Altar", Color(255, 255, 255), 1},
        {':', "Dew Altar", Color(195, 195, 195), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        restart_visit();
        build_map_unmoved(map_with(c.character));
        const Active& display = *objects_of(type::ContainerDisplay).at(0);
        ASSERT_EQ(frame.get_instances(type::ItemInLevel).size(), 1u);
        const FrameObject& picture = *frame.get_instance(type::ItemInLevel);
        EXPECT_EQ(name_of(picture), c.name);
        EXPECT_EQ(picture.alterable_strings->get(item_in_level::kShown), "");
        // The item picture sits 12 pixels left of and 24 pixels above the display's action point,
        // on the same layer 4.
        EXPECT_EQ(std::tie(picture.x, picture.y, picture.layer),
                  std::make_tuple(display.get_action_x() - 12, display.get_action_y() - 24, 4));
        EXPECT_EQ(picture.color, c.colour);
        // The altar's frame stays: it does not advance by itself.
        run_ticks(30);
        EXPECT_EQ(display.get_frame(), c.frame);
    }
}

TEST_F(LevelPeople, EachPersonGetsItsBoxAndSpriteOnItsLastFrame) {
    struct Case {
        char character;
        int box_direction;
        int animation;
        int trigger_distance;
    };
    // In every row a box direction of 0 goes with a negative trigger distance, and a box direction
    // of 16 with a positive one.
    const Case cases[] = {
        {'a', 16, 18, 130}, {'N', 16, 19, 100},   {'\xD6', 0, 17, -130}, {'U', 16, 23, 130},
        {'n', 16, 20, 130}, {'l', 16, 21, 130},   {'E', 16, 12, 130},    {'J', 0, 13, -130},
        {'k', 16, 22, 120}, {'\xDA', 16, 14, 90}, {'L', 0, 15, -70},     {'\xB5', 16, 16, 120},
        {'Z', 0, 24, -130},
    };
    for (const Case& c : cases) {
        // Cast through unsigned char so characters above 0x7F trace as 128 to 255 instead of as
        // negative numbers.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.character)));
        restart_visit();
        build_map_unmoved(map_with(c.character));
        EXPECT_EQ(created_types(), (std::vector<int>{type::ItemContainer, type::People}));
        const Active& box = *objects_of(type::ItemContainer).at(0);
        EXPECT_EQ(name_of(box), map_characters::container_name(c.character));
        EXPECT_EQ(std::tie(box.x, box.y, box.layer), std::make_tuple(kCx, kCy, 4));
        EXPECT_EQ(box.get_animation(), item_container::kPersonAnimation);
        EXPECT_EQ(box.direction, c.box_direction);
        const Active& person = *objects_of(type::People).at(0);
        EXPECT_EQ(std::tie(person.x, person.y, person.layer), std::make_tuple(kCx, kCy, 4));
        EXPECT_EQ(person.get_animation(), c.animation);
        EXPECT_EQ(person.direction, 0);
        // The person shows its last frame yet is not held on it, so it can animate from there once
        // play runs.
        EXPECT_EQ(person.get_frame(), last_frame(person));
        EXPECT_EQ(person.forced_frame, -1) << "released, so it animates";
        EXPECT_EQ(value(person, people::kTriggerDistance), c.trigger_distance);
        EXPECT_EQ(value(person, people::kArmed), 0);
        // People draw nothing: the first draw of seed 0 is still to come.
        EXPECT_EQ(next_raw_draw(), 38);
    }
}

TEST_F(LevelPeople, ContainersFollowTheCellOrderOneForEachCharacter) {
    // Every character of the set, row after row from the top; the names come
    // out in the same order.
    const std::string_view set = map_characters::kSets[map_characters::kContainersAndPeople];
    Rows rows = air_map();
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Ten characters to a row, on every second row and every second cell from cell 1:
        // character 13 goes to row 2, string index 8. There is room for 80 characters before the
        // index passes the 16 rows.
        rows[i / 10 * 2][i % 10 * 2 + 2] = set[i];
    }
    build_map_unmoved(rows);
    const auto containers = objects_of(type::ItemContainer);
    // One container for each character, and the i-th container carries the i-th character's name,
    // so containers come out in cell order.
    ASSERT_EQ(containers.size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(name_of(*containers[i]), map_characters::container_name(set[i])) << i;
    }
}

TEST(ContainerNames, EveryNameCanStandAsASaveGroupAndIsUnique) {
    std::vector<std::string_view> names;
    for (const auto& entry : map_characters::kContainerNames) {
        // Counting before the push lets the first occurrence of a name pass and flags only a later
        // repeat.
        EXPECT_EQ(entry.name.find_first_of("=[],/\\;#"), std::string_view::npos) << entry.name;
        EXPECT_EQ(std::count(names.begin(), names.end(), entry.name), 0) << entry.name;
        names.push_back(entry.name);
    }
    // '#', which these tests use as ground, and the zero character both map to an empty name.
    EXPECT_EQ(map_characters::container_name('#'), "");
    EXPECT_EQ(map_characters::container_name('\0'), "");
}

// ---- Plants and straws -----------------------------------------------------

TEST_F(LevelPeople, EachPlantSwaysWithItsPlaceSizeAndPeriod) {
    // Values of seed 0, in the order of the draws: direction, x, y, period,
    // phase, and the rest angle of "§".
    struct Case {
        char character;
        int layer, x, y, animation;
        double scale;
        int period, phase, amplitude, rest_angle;
        bool black;
    };
    const Case cases[] = {
        {'G', 6, 171, 288, 17, 1.5, 364, 26, 5, 0, false},
        {'g', 6, 171, 368, 17, 1.5, 364, 26, 3, 0, false},
        {'\xA7', 5, 176, 272, 15, 1.0, 323, 208, 2, 26, false},
        {'W', 3, 171, 303, 18, 1.5, 614, 163, 5, 0, false},
        {'w', 7, 171, 367, 18, 2.0, 614, 163, 5, 0, true},
        {'Y', 3, 171, 294, 20, 1.5, 729, 54, 1, 0, false},
        {'y', 6, 171, 324, 20, 1.5, 729, 54, 1, 0, true},
        {'j', 3, 171, 288, 16, 1.5, 364, 26, 5, 0, false},
        {'I', 3, 171, 320, 13, 1.5, 364, 26, 5, 0, false},
        {'i', 2, 171, 320, 14, 2.0, 364, 26, 5, 0, false},
        {'\xCF', 3, 171, 308, 19, 1.5, 307, 82, 3, 0, false},
        {'\xEF', 7, 171, 388, 19, 2.0, 307, 82, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.character)));
        restart_visit();
        build_map_unmoved(map_with(c.character));
        const auto plants = objects_of(type::SineRotator);
        ASSERT_EQ(plants.size(), 1u);
        const Active& plant = *plants[0];
        EXPECT_EQ(std::tie(plant.x, plant.y, plant.layer), std::make_tuple(c.x, c.y, c.layer));
        EXPECT_EQ(plant.get_animation(), c.animation);
        EXPECT_EQ(plant.direction, 0);
        EXPECT_EQ(plant.x_scale, c.scale);
        EXPECT_EQ(plant.y_scale, c.scale);
        EXPECT_EQ(value(plant, sine_rotator::kPeriod), c.period);
        EXPECT_EQ(value(plant, sine_rotator::kPhase), c.phase);
        EXPECT_EQ(value(plant, sine_rotator::kAmplitude), c.amplitude);
        EXPECT_EQ(value(plant, sine_rotator::kRestAngle), c.rest_angle);
        // Checked straight after the build: the angle is 0 even for the rest angle of 26.
        EXPECT_EQ(plant.get_angle(), 0);
        EXPECT_EQ(plant.color, c.black ? Color(0, 0, 0) : Color(255, 255, 255));
    }
}

TEST_F(LevelPeople, StrawsComeFromTheirLoops) {
    build_map_unmoved(map_with('P'));
    // The straw character makes three sine rotators in this order; only the third one is black.
    EXPECT_EQ(
        object_states(type::SineRotator),
        (std::vector<ObjectState>{
            {168, 308, 4, 0, 0, 12, 0}, {168, 319, 4, 11, 0, 12, 0}, {186, 297, 5, 5, 0, 12, 0}}));
    const auto straws = objects_of(type::SineRotator);
    const int periods[] = {307, 331, 300};
    const int phases[] = {82, 309, 186};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(value(*straws[i], sine_rotator::kPeriod), periods[i]);
        EXPECT_EQ(value(*straws[i], sine_rotator::kPhase), phases[i]);
        EXPECT_EQ(value(*straws[i], sine_rotator::kAmplitude), 5);
        EXPECT_EQ(straws[i]->color, i < 2 ? Color(255, 255, 255) : Color(0, 0, 0));
    }
    // The frame finds the loop named "Straw 0" at index 2.
    EXPECT_EQ(frame.get_loop_index("Straw 0"), 2);

    // The lower-case straw makes a single rotator, and that one is black.
    rebuild_map_unmoved(map_with('p'));
    EXPECT_EQ(object_states(type::SineRotator),
              (std::vector<ObjectState>{{168, 316, 5, 0, 0, 12, 0}}));
    EXPECT_EQ(objects_of(type::SineRotator)[0]->color, Color(0, 0, 0));
}

TEST_F(LevelPeople, PeriodsAndPhasesStayInTheirRanges) {
    // A whole map of one plant: every draw of 400 plants within its range.
    for (char c : std::string("GWg\xA7wYyjIi\xCF\xEFPp")) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        restart_visit();
        // Every cell holds the same character, so each character's ranges are checked over many
        // draws rather than one.
        build_map_unmoved(Rows(16, "-" + std::string(25, c)));
        // Only W, w, Y and y take the longer period range.
        const bool long_sway = std::string("WwYy").find(c) != std::string::npos;
        for (const Active* plant : objects_of(type::SineRotator)) {
            const double period = value(*plant, sine_rotator::kPeriod);
            EXPECT_GE(period, long_sway ? 600 : 300);
            EXPECT_LE(period, long_sway ? 799 : 399);
            EXPECT_GE(value(*plant, sine_rotator::kPhase), 0);
            // The phase is at least 0 and stays strictly below the plant's own period.
            EXPECT_LT(value(*plant, sine_rotator::kPhase), period);
            // This character is left out because its case above gives it a rest angle of 26.
            if (c != '\xA7') {
                EXPECT_EQ(value(*plant, sine_rotator::kRestAngle), 0);
            }
        }
    }
}

// ---- Creatures and hazards -------------------------------------------------

TEST_F(LevelPeople, FirefliesWalkersAndBirdsStartWhereTheBuilderPutsThem) {
    build_map_unmoved(map_with('*'));
    const Active& fly = *objects_of(type::Firefly).at(0);
    EXPECT_EQ(std::tie(fly.x, fly.y, fly.layer), std::make_tuple(kCx, kCy, 4));
    EXPECT_EQ(fly.get_animation(), 1);
    EXPECT_EQ(value(fly, firefly::kHomeX), kCx);
    EXPECT_EQ(value(fly, firefly::kHomeY), kCy);
    EXPECT_EQ(value(fly, firefly::kSoftness), 50);

    rebuild_map_unmoved(map_with('!'));
    const Active& walker = *objects_of(type::Walker).at(0);
    EXPECT_EQ(std::tie(walker.x, walker.y, walker.layer), std::make_tuple(kCx, kCy, 4));
    EXPECT_EQ(walker.get_animation(), 12);
    EXPECT_EQ(value(walker, kDeadlyValue), 1);

    rebuild_map_unmoved(map_with('\xF6'));
    const Active& bird = *objects_of(type::Birdfly).at(0);
    // x: 176 + rnd(25) - 12 with the first draw, scale 0.5 + rnd(5) / 10 the second.
    EXPECT_EQ(std::tie(bird.x, bird.y, bird.layer), std::make_tuple(164, 287, 4));
    EXPECT_EQ(bird.get_animation(), birdfly::kResting);
    EXPECT_EQ(bird.get_frame(), last_frame(bird));
    EXPECT_EQ(bird.forced_frame, -1);
    // Perch and exact position start equal, both at the drawn x and y.
    for (int v : {birdfly::kPerchX, birdfly::kExactX}) {
        EXPECT_EQ(value(bird, v), 164);
    }
    for (int v : {birdfly::kPerchY, birdfly::kExactY}) {
        EXPECT_EQ(value(bird, v), 287);
    }
    EXPECT_DOUBLE_EQ(bird.x_scale, 0.6);
    EXPECT_DOUBLE_EQ(bird.y_scale, 0.6);
    EXPECT_EQ(bird.alterable_strings->get(birdfly::kState), "Rest");
}

TEST_F(LevelPeople, ABirdStaysWithinTwelvePixelsOfItsCell) {
    build_map_unmoved(Rows(16, "-" + std::string(25, '\xF6')));
    const auto birds = objects_of(type::Birdfly);
    ASSERT_EQ(birds.size(), 400u);
    for (std::size_t i = 0; i < birds.size(); ++i) {
        // The i-th bird belongs to column i % 25 and row i / 25: bird 26 is at cell (1, 1), centre
        // (48, 48), so its y must be 63.
        const int cx = static_cast<int>(i % 25) * 32 + 16;
        const int cy = static_cast<int>(i / 25) * 32 + 16;
        EXPECT_LE(std::abs(birds[i]->x - cx), 12);
        EXPECT_EQ(birds[i]->y, cy + 15);
        EXPECT_GE(birds[i]->x_scale, 0.5);
        // rnd(5) gives at most 4, so the scale tops out at 0.5 + 0.4 = 0.9.
        EXPECT_LE(birds[i]->x_scale, 0.9 + 1e-9);
    }
}

TEST_F(LevelPeople, ExplodersStandAgainstEachGroundNeighbour) {
    // Walled in on all four sides: below, above, left, right, in that order.
    Rows walled = map_with('x');
    // kRow - 1 is the row above and kRow + 1 the row below; string index kColumn is the cell to
    // the left and kColumn + 2 the cell to the right.
    walled[kRow - 1][kColumn + 1] = '#';
    walled[kRow + 1][kColumn + 1] = '#';
    walled[kRow][kColumn] = '#';
    walled[kRow][kColumn + 2] = '#';
    build_map_unmoved(walled);
    const auto spikers = objects_of(type::Exploder);
    ASSERT_EQ(spikers.size(), 4u);
    // Ground below gives 0, above 180, left 270 and right 90.
    const double angles[] = {0, 180, 270, 90};
    // Each spiker's direction, then its reach: 300 + rnd(100), after the
    // eight draws of the cells before it (three ground tiles, five corners).
    const int directions[] = {10, 5, 1, 20};
    const int reaches[] = {393, 385, 300, 348};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Active& s = *spikers[i];
        EXPECT_EQ(std::tie(s.x, s.y, s.layer), std::make_tuple(kCx, kCy, 4));
        EXPECT_EQ(s.get_angle(), angles[i]);
        EXPECT_EQ(s.direction, directions[i]);
        EXPECT_EQ(value(s, exploder::kReach), reaches[i]);
        EXPECT_EQ(s.get_animation(), exploder::kSpiker);
        EXPECT_EQ(s.forced_frame, 0);
        EXPECT_EQ(value(s, exploder::kBurstCountdown), -1);
        EXPECT_EQ(value(s, exploder::kHarmfulWhenShown), 1);
        // All four spikers share kind 1 and their ability string; the bursting exploders below get
        // kind 0 and their own string.
        EXPECT_EQ(value(s, exploder::kKind), 1);
        EXPECT_EQ(s.alterable_strings->get(exploder::kAbility), "Attract Spiker");
    }

    // Ground below and to the right: an unturned bursting exploder, then one
    // at 90 degrees, with the values its type gives.
    Rows corner = map_with('X');
    corner[kRow + 1][kColumn + 1] = '#';
    corner[kRow][kColumn + 2] = '#';
    // As with the spikers, ground below gives 0 and ground to the right gives 90.
    rebuild_map_unmoved(corner);
    const auto bursting = objects_of(type::Exploder);
    ASSERT_EQ(bursting.size(), 2u);
    EXPECT_EQ(bursting[0]->get_angle(), 0);
    EXPECT_EQ(bursting[1]->get_angle(), 90);
    for (const Active* e : bursting) {
        EXPECT_EQ(e->get_animation(), exploder::kBursting);
        EXPECT_EQ(e->forced_frame, 0);
        EXPECT_EQ(value(*e, exploder::kReach), 150);
        EXPECT_EQ(value(*e, exploder::kBurstCountdown), 62);
        EXPECT_EQ(value(*e, exploder::kKind), 0);
        EXPECT_EQ(e->alterable_strings->get(exploder::kAbility), "Attract Exploder");
    }

    // In open air, and at the map's corner (its own neighbour), none.
    Rows open = map_with('x');
    // String index 1 of row 0 is cell (0, 0), the top-left cell.
    open[0][1] = 'X';
    rebuild_map_unmoved(open);
    EXPECT_TRUE(objects_of(type::Exploder).empty());
}

// ---- Every character at once ----------------------------------------------

Rows every_character_map() {
    // Each character of the three families on its own cell, apart from the
    // others, on a floor of ground so the exploders have something to face.
    const std::string characters =
        std::string(map_characters::kSets[2]) + std::string(map_characters::kSets[3]) +
        std::string(map_characters::kSets[4]) + std::string(map_characters::kSets[5]);
    Rows rows = air_map();
    // The bottom row is ground in every cell.
    rows[15] = "-" + std::string(25, '#');
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Twelve characters to a row on rows 8, 10, 12 and 14, on even cells 0 to 22: character 13
        // goes to row 10, cell 2. There is room for 48 characters, and the last row of them stands
        // right above the ground.
        rows[i / 12 * 2 + 8][i % 12 * 2 + 1] = characters[i];
    }
    return rows;
}

TEST_F(LevelPeople, EveryCharacterBuildsSilentlyAndTheSameOnEveryVisit) {
    // The first tick of the visit has its own lines; the builds have none.
    capture_stdout([&] { build_map_unmoved(air_map()); });
    const Rows rows = every_character_map();
    std::string printed = capture_stdout([&] { rebuild_map_unmoved(rows); });
    EXPECT_EQ(printed, "");
    // The raw draw after the first rebuild is kept; getting it again after the second rebuild
    // shows both builds drew from the generator the same way.
    const int draw = next_raw_draw();
    std::vector<std::vector<ObjectState>> first;
    const int types[] = {type::ItemContainer, type::ContainerDisplay, type::People,
                         type::SineRotator,   type::Firefly,          type::Walker,
                         type::Birdfly,       type::Exploder};
    for (int id : types) {
        first.push_back(object_states(id));
        // Each type must have at least one object, so the comparison below cannot pass on two
        // empty lists.
        EXPECT_FALSE(first.back().empty()) << id;
    }

    printed = capture_stdout([&] { rebuild_map_unmoved(rows); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(next_raw_draw(), draw);
    for (std::size_t i = 0; i < std::size(types); ++i) {
        EXPECT_EQ(object_states(types[i]), first[i]) << types[i];
    }
    // After the builds, none of the four builder groups is left switched on.
    for (int g : {group_builder_containers, group_builder_plants_a, group_builder_plants_b,
                  group_builder_creatures}) {
        EXPECT_FALSE(frame.groups.is_on(g)) << frame.groups.spec(g).name;
    }
}

TEST_F(LevelPeople, PeopleLeaveTheMapsOtherRandomChoicesAlone) {
    Rows ground = air_map();
    ground[15] = "-" + std::string(25, '#');
    build_map_unmoved(ground);
    // The tile pastes of the plain ground map serve as the reference.
    const auto tiles = pastes(kTileLayer);
    Rows with_people = ground;
    const std::string persons = "aN\xD6UnlEJk\xDAL\xB5Z";
    for (std::size_t i = 0; i < persons.size(); ++i) {
        // Thirteen people on row 10, cells 1 to 13, above the ground row.
        with_people[10][i + 2] = persons[i];
    }
    rebuild_map_unmoved(with_people);
    // The tiles are unchanged, so adding people shifts none of the draws the tiles use.
    EXPECT_EQ(pastes(kTileLayer), tiles);
    EXPECT_EQ(objects_of(type::People).size(), persons.size());
}

// ---- The altars' item pictures ---------------------------------------------

TEST(ItemInLevel, PicturesComeFromTheWorldFolderOnly) {
    TempDir world;
    std::filesystem::create_directories(world.at("Item in Level"));
    const std::vector<uint8_t> png = png_encode::encode(
        png_encode::Rgba(4, 3, png_encode::rgba(90, 60, 30)), png_encode::Form::Rgba8);
    // The item Moon Dew gets a 4 by 3 picture in the world's item folder.
    world.write("Item in Level/Moon Dew.png", std::string(png.begin(), png.end()));
    ActivePicture picture("Item in level", 0, 0, type::ItemInLevel);

    EXPECT_EQ(capture_stdout([&] { show_item_in_level(picture, world.path(), "Moon Dew"); }), "");
    ASSERT_NE(picture.own_picture, nullptr);
    EXPECT_EQ(picture.own_picture->width, 4);

    // An emptied altar drops the picture without trying a file.
    EXPECT_EQ(capture_stdout([&] { show_item_in_level(picture, world.path(), ""); }), "");
    EXPECT_EQ(picture.own_picture, nullptr);

    struct Case {
        const char* item;
        std::string line;
    } cases[] = {
        {"../../Secret", "Refused path outside the world folder: Item in Level/../../Secret.png\n"},
        {"..\\Secret", "Refused path outside the world folder: Item in Level/..\\Secret.png\n"},
        {"Ember Salt",
         "Could not load image \"" + world.path() + "/Item in Level/Ember Salt.png\"\n"},
    };
    // Both slash forms of leaving the folder are refused with the relative path, while a name that
    // stays inside but has no file prints the loader's line with the full path.
    for (const Case& c : cases) {
        // Moon Dew is shown again first so a picture is loaded; the null check after the case then
        // proves that the case dropped it.
        show_item_in_level(picture, world.path(), "Moon Dew");
        EXPECT_EQ(capture_stdout([&] { show_item_in_level(picture, world.path(), c.item); }),
                  c.line);
        EXPECT_EQ(picture.own_picture, nullptr) << c.item;
    }
}

}  // namespace
