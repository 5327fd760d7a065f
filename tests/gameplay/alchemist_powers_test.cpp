// Powers rebuilding Modified Abilities at the first tick of play, and the
// mended forms of bad world and save data: huge and non-finite speeds, saved
// directions other than right and left, positions far off the map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/ini_text.h"
#include "support/alchemist_world.h"

namespace {

using namespace alchemist_value;

// The save's "Player" group holds Salt "Unequipped" and Lantern "Equipped".
struct PowerCase {
    // Label printed after each failed expectation, so the case that broke can be told apart inside
    // the single loop.
    const char* name;
    const char* conditions;  // Power Conditions.ini
    const char* powers;      // Powers.ini
    const char* key;         // read from Modified Abilities' "General"
    // The text Modified Abilities should hold under key after one tick; 1024 for Y Jump Strength
    // and 512 for X Ground Limit are what stays when no power changes them.
    const char* expected;
};

// With groups A and B choosing Low (500) then High (700), 700 shows B is applied after A. Clear
// Abilities=1 in B drops Fast's 900, so X Ground Limit falls back to 512. The Lantern, equipped in
// the save, satisfies Condition 0. Condition 2 is not read because Condition 1 is absent, so Gold
// goes unchecked and 700 stands. 2.123456789 kept to six significant digits is 2.12346.
const PowerCase kPowerCases[] = {
    {"no rule keeps the base", "", "", "Y Jump Strength", "1024"},
    {"the later rule wins", "[A]\nPower=Low\n[B]\nPower=High\n",
     "[High]\nY Jump Strength=700\n[Low]\nY Jump Strength=500\n", "Y Jump Strength", "700"},
    {"clearing drops earlier powers", "[A]\nPower=Fast\n[B]\nClear Abilities=1\nPower=High\n",
     "[Fast]\nX Ground Limit=900\n[High]\nY Jump Strength=700\n", "X Ground Limit", "512"},
    {"clearing keeps its own power", "[A]\nPower=Fast\n[B]\nClear Abilities=0.5\nPower=High\n",
     "[Fast]\nX Ground Limit=900\n[High]\nY Jump Strength=700\n", "Y Jump Strength", "700"},
    {"owned holds for an unequipped item",
     "[A]\nCondition 0 Item=Salt\nCondition 0 Check=Owned\nPower=High\n",
     "[High]\nY Jump Strength=700\n", "Y Jump Strength", "700"},
    {"equipped fails for an unequipped item",
     "[A]\nCondition 0 Item=Salt\nCondition 0 Check=Equipped\nPower=High\n",
     "[High]\nY Jump Strength=700\n", "Y Jump Strength", "1024"},
    {"every condition must hold",
     "[A]\nCondition 0 Item=Lantern\nCondition 0 Check=Equipped\nCondition 1 Item=Gold\n"
     "Condition 1 Check=Owned\nPower=High\n",
     "[High]\nY Jump Strength=700\n", "Y Jump Strength", "1024"},
    {"conditions after a gap are not read",
     "[A]\nCondition 0 Item=Lantern\nCondition 0 Check=Equipped\nCondition 2 Item=Gold\n"
     "Condition 2 Check=Owned\nPower=High\n",
     "[High]\nY Jump Strength=700\n", "Y Jump Strength", "700"},
    {"values are six significant digits", "[A]\nPower=Odd\n",
     "[Odd]\nClimb Speed=2.123456789\nHang Power=fast\n", "Climb Speed", "2.12346"},
    {"a value that is no number is 0", "[A]\nPower=Odd\n", "[Odd]\nHang Power=fast\n", "Hang Power",
     "0"},
};

// Each case gets a fresh world whose two INIs are loaded before the first tick, because the
// rebuild happens in that tick. Afterwards the abilities INI is left on "General" and both power
// groups are off again.
TEST(AlchemistPowers, RulesInNameOrderRebuildModifiedAbilities) {
    for (const PowerCase& c : kPowerCases) {
        AlchemistWorld world;
        world.game.ini(type::PowerConditionsIni).load_string(c.conditions, false);
        world.game.ini(type::PowersIni).load_string(c.powers, false);
        world.tick();
        const INI& abilities = world.game.ini(type::ModifiedAbilities);
        EXPECT_EQ(abilities.current_group, "General") << c.name;
        EXPECT_EQ(abilities.get_group_string("General", c.key, "missing"), c.expected) << c.name;
        EXPECT_FALSE(world.game.flag(group_power_check)) << c.name;
        EXPECT_FALSE(world.game.flag(group_powers)) << c.name;
    }
}

// A jump speed of -2048 rather than the base 1024 shows the jump reads the rebuilt Modified
// Abilities.
TEST(AlchemistPowers, ThePhysicsReadsTheRebuiltAbilities) {
    AlchemistWorld world;
    world.game.ini(type::PowerConditionsIni).load_string("[A]\nPower=High\n", false);
    world.game.ini(type::PowersIni).load_string("[High]\nY Jump Strength=2048\n", false);
    // Three ticks settle the Alchemist on the floor, so the jump on the fourth starts from the
    // ground.
    world.ticks(3);
    world.tick({}, {kKeyS});
    EXPECT_EQ(world.value(kYSpeed), -2048);
}

// A gravity and fall limit of 1e9 make a fall of millions of pixels in one
// tick: the move ends at the floor, and the tick ends.
TEST(AlchemistMendedForms, AHugeFallLimitEndsAtTheFloor) {
    AlchemistWorld world;
    world.set_ability("Y Gravity", "1e9");
    world.set_ability("Y Fall Limit", "1e9");
    world.place(AlchemistWorld::kStartX, 100);
    // One tick from y 100 lands at kStartY. The remainder to move is 0 afterwards rather than
    // carrying millions of pixels into later ticks, and group_y_move is off again.
    world.tick();
    EXPECT_EQ(world.alchemist().y, AlchemistWorld::kStartY);
    EXPECT_EQ(world.value(kYSpeed), 0);
    EXPECT_EQ(world.value(kYToMove), 0);
    EXPECT_FALSE(world.game.flag(group_y_move));
}

TEST(AlchemistMendedForms, SpeedsThatAreNotFiniteStop) {
    // In the air, where nothing clamps the x speed.
    AlchemistWorld world;
    world.place(AlchemistWorld::kStartX, 100);
    // The first tick sets the world up with the Alchemist in the air, before the speeds are
    // spoiled.
    world.tick();
    world.values().set(kXSpeed, std::numeric_limits<double>::infinity());
    world.values().set(kYSpeed, -std::numeric_limits<double>::infinity());
    // Both speeds come back as 0, the position does not move, and the remainders stay finite, so
    // an infinite speed never becomes a move.
    world.tick();
    EXPECT_EQ(world.state(), "Air");
    EXPECT_EQ(world.value(kXSpeed), 0);
    EXPECT_EQ(world.value(kYSpeed), 0);
    EXPECT_EQ(world.alchemist().x, AlchemistWorld::kStartX);
    EXPECT_EQ(world.alchemist().y, 100);
    EXPECT_TRUE(std::isfinite(world.value(kXToMove)));
    EXPECT_TRUE(std::isfinite(world.value(kYToMove)));
}

// Saved directions 8, 16 and 23 face left; 0, 7, 24 and -16 face right. A saved X of 5 gives x
// 176, which fits 5 × 32 + 16. The ends 16 and 784 fit columns 0 and 24 the same way, so X 30 and
// ±1e300 are held to them.
TEST(AlchemistMendedForms, SavedDirectionsFaceRightOrLeftAndPositionsStayInRange) {
    struct Case {
        const char* direction;
        const char* x;
        int facing;
        int expected_x;
    };
    const Case cases[] = {
        {"0", "5", kFacingRight, 176},
        {"16", "5", kFacingLeft, 176},
        {"8", "5", kFacingLeft, 176},
        {"23", "5", kFacingLeft, 176},
        {"7", "5", kFacingRight, 176},
        {"24", "5", kFacingRight, 176},
        {"-16", "5", kFacingRight, 176},
        // A cell outside the map is held to its first or last column.
        {"0", "1e300", kFacingRight, 784},
        {"0", "-1e300", kFacingRight, 16},
        {"0", "30", kFacingRight, 784},
    };
    AlchemistWorld::use_game_pictures();
    for (const Case& c : cases) {
        // Each case builds its own harness and writes slot 1 before start, so the first tick reads
        // that save.
        GameplayHarness game(alchemist_world_folder(), 1);
        game.write_slot(1, std::string("[Player]\nSalt=Unequipped\n\n[Position]\nDirection=") +
                               c.direction + "\nX=" + c.x + "\nX Map=1\nY=11\nY Map=0\n");
        game.start();
        game.tick();
        const FrameObject& alchemist = *game.first(type::TheAlchemist);
        EXPECT_EQ(alchemist.direction, c.facing) << c.direction;
        EXPECT_EQ(alchemist.x, c.expected_x) << c.x;
        // Three more ticks with group_main still on show the mended values do not stop play.
        game.ticks(3);  // play goes on
        EXPECT_TRUE(game.flag(group_main));
    }
}

}  // namespace
