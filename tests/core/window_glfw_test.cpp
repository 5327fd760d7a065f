// Key numbers cross the window boundary as the game numbers them.
#include "core/window_glfw.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

// Each pair is checked in both directions. Letters, digits and space keep their character codes,
// while named keys count up from 257 in the game's order: Escape, then F1 to F25 (258 to 282),
// then the arrows.
TEST(KeyTranslation, MapsTheGameNumbersBothWays) {
    struct Case {
        int glfw;
        int game;
    } cases[] = {
        {GLFW_KEY_SPACE, 32},   {GLFW_KEY_A, 'A'},        {GLFW_KEY_9, '9'},
        {GLFW_KEY_ESCAPE, 257}, {GLFW_KEY_F1, 258},       {GLFW_KEY_F9, 266},
        {GLFW_KEY_F25, 282},    {GLFW_KEY_UP, 283},       {GLFW_KEY_DOWN, 284},
        {GLFW_KEY_LEFT, 285},   {GLFW_KEY_RIGHT, 286},    {GLFW_KEY_LEFT_SHIFT, 287},
        {GLFW_KEY_TAB, 293},    {GLFW_KEY_ENTER, 294},    {GLFW_KEY_KP_0, 302},
        {GLFW_KEY_KP_9, 311},   {GLFW_KEY_KP_ENTER, 318}, {GLFW_KEY_MENU, 325},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game_key_from_glfw(c.glfw), c.game) << c.glfw;
        EXPECT_EQ(glfw_key_from_game(c.game), c.glfw) << c.game;
    }
}

// Unmapped keys, and numbers outside GLFW's range such as GLFW_KEY_LAST + 1 and -5, become -1.
TEST(KeyTranslation, KeysWithoutAGameNumberAreDropped) {
    for (int glfw :
         {GLFW_KEY_UNKNOWN, GLFW_KEY_WORLD_1, GLFW_KEY_PRINT_SCREEN, GLFW_KEY_LAST + 1, -5}) {
        EXPECT_EQ(game_key_from_glfw(glfw), -1) << glfw;
    }
    // Game numbers with no key also give -1. These include 97 (lowercase 'a'), 256 below Escape,
    // and 326 past Menu.
    for (int game : {-1, 0, 31, 97, 256, 326}) {
        EXPECT_EQ(glfw_key_from_game(game), -1) << game;
    }
}
