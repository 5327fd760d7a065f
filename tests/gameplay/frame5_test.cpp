// The "Gameplay" frame's event model through the gameplay harness: group
// flags at the start of a visit, the once-event at the head of the play block,
// the main-group tick counter, loops by name and the keyboard input.
#include "gameplay/frame5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/values.h"
#include "core/window.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"
#include "support/gameplay_harness.h"

namespace {

// Letter keys go into the harness's held and pressed lists as their uppercase character codes,
// next to the named codes in keys.
constexpr int kS = 'S';
constexpr int kA = 'A';
constexpr int kD = 'D';

// Each test gets a fresh harness with a visit already started. keyboard and variables point at the
// value stores of the keyboard object and the frame-variables object, so tests read and write
// those values directly.
class Frame5Test : public ::testing::Test {
protected:
    void SetUp() override {
        game.start();
        keyboard = &game.values(kKeyboardVariablesType);
        variables = &game.values(kFrameVariablesType);
    }
    // Both lists default to empty, so tick() runs a tick with no key down. A key can be in pressed
    // without being in held, as in the "A pressed and let go" case below.
    void tick(std::initializer_list<int> held = {}, std::initializer_list<int> pressed = {}) {
        game.tick(held, pressed);
    }

    GameplayHarness game;
    // Bound from game, which must stay declared above it. The tests keep using this reference
    // after calling game.start() again.
    Frame5& frame = game.frame();
    ObjectValues* keyboard = nullptr;
    ObjectValues* variables = nullptr;
};

// Inverts every group flag and then starts a new visit. Each group must come back on exactly when
// it is listed in on, so nothing set in the earlier visit carries over.
TEST_F(Frame5Test, EveryVisitStartsFromTheInitialFlags) {
    // Walks frame.groups.size() rather than kGroupCount, so every stored flag is inverted,
    // whatever the count.
    for (std::size_t g = 0; g < frame.groups.size(); ++g) {
        frame.groups.set(static_cast<int>(g), !frame.groups.is_on(static_cast<int>(g)));
    }
    game.start();
    const std::vector<int> on = {
        group_first_tick,
        group_main,
        group_audio,
        group_input,
        group_physics,
        group_level_setup,
        group_inventory_opened,
        group_death_step_1,
        group_death_step_2,
        group_death_step_3,
        group_death_step_4,
        group_death_step_5,
        group_death_step_6,
        group_death_step_7,
    };
    for (int g = 0; g < kGroupCount; ++g) {
        // A group is expected on only if it appears in on. The group's spec name labels any
        // failure.
        const bool expected = std::find(on.begin(), on.end(), g) != on.end();
        EXPECT_EQ(frame.groups.is_on(g), expected) << frame.groups.spec(g).name;
    }
    // Physics is on but lies inside the play block, which is not running yet.
    EXPECT_FALSE(frame.groups.active(group_physics));
    // Turning the play block on is enough for physics, whose own flag is already on.
    frame.groups.set(group_play_running, true);
    EXPECT_TRUE(frame.groups.active(group_physics));
    // With main off, physics is inactive again even though its own flag and play's flag stay on.
    // active() therefore checks the groups enclosing play as well.
    frame.groups.set(group_main, false);
    EXPECT_FALSE(frame.groups.active(group_physics));
}

// The ticks of the visit in which the power check rebuilt Modified Abilities.
std::vector<int> power_check_ticks(GameplayHarness& game, int count,
                                   const std::vector<std::pair<int, bool>>& play_after) {
    // Collects indices t, counted from 0 within this call.
    std::vector<int> checks;
    INI& abilities = game.ini(type::ModifiedAbilities);
    for (int t = 0; t < count; ++t) {
        // Emptied before each tick, so data that is not empty afterwards means this very tick
        // rebuilt Modified Abilities.
        abilities.data.clear();
        game.tick();
        if (!abilities.data.empty()) {
            checks.push_back(t);
        }
        // Stands in for the inventory screen, which stops play where it opens
        // (after the play block's power check) and restarts it where it closes.
        for (const auto& [tick, running] : play_after) {
            // Play changes are applied after tick t has run, so they take effect from tick t+1.
            if (tick == t) {
                game.frame().groups.set(group_play_running, running);
            }
        }
    }
    return checks;
}

// Worked trace: play stops after tick 10 and restarts after tick 11. Tick 0 shows no rebuild, the
// first check comes at tick 1, and the next at tick 12, the first tick of the new stretch. Ticks 2
// to 11 stay silent.
TEST_F(Frame5Test, ThePowerCheckRunsAtTheStartOfEveryStretchOfPlay) {
    // Inventory opened in tick 10 and closed in tick 11.
    EXPECT_EQ(power_check_ticks(game, 15, {{10, false}, {11, true}}), (std::vector<int>{1, 12}));
    // A new visit starts its tick count again, and the check fires at once.
    game.start();
    // After start() the count starts again, and only tick 1 of ticks 0 to 2 rebuilds.
    EXPECT_EQ(power_check_ticks(game, 3, {}), (std::vector<int>{1}));
}

// Two ticks with main on give a count of 2. A third tick with main off leaves 2, and because input
// lies inside main, Left held in that tick is not read.
TEST_F(Frame5Test, TheMainTickCounterAdvancesOnlyWhileTheMainGroupRuns) {
    tick();
    tick();
    EXPECT_EQ(variables->get(frame_value::kMainTicks), 2);
    frame.groups.set(group_main, false);
    tick({keys::kLeft});
    EXPECT_EQ(variables->get(frame_value::kMainTicks), 2);
    EXPECT_EQ(keyboard->get(keyboard_value::kHorizontalHeld), 0);  // input is inside main
}

// Pairs each loop name with the member that find_loop must return. The second list shows the
// lookup is exact: an empty name, an unknown number, other letter case, a trailing blank and a
// bare prefix all return nullptr, and run_loop_by_name then reports false.
TEST_F(Frame5Test, EveryLoopNameReachesItsOwnBody) {
    const struct {
        const char* name;
        // A pointer to a Frame5 member, compared with == against find_loop's result.
        Frame5::LoopBody body;
    } loops[] = {
        {"Straw 0", &Frame5::loop_straw_0},
        {"Straw 1", &Frame5::loop_straw_1},
        {"Blit Text", &Frame5::loop_blit_text},
        {"Fadeout Volumes", &Frame5::loop_fadeout_volumes},
        {"Water Surface Effect", &Frame5::loop_water_surface_effect},
        {"Update Player Items", &Frame5::loop_update_player_items},
        {"Transmutation Actions", &Frame5::loop_transmutation_actions},
        {"Check Power Conditions Group", &Frame5::loop_check_power_conditions_group},
        {"Check Condition", &Frame5::loop_check_condition},
        {"Apply This Power to Abilities", &Frame5::loop_apply_this_power_to_abilities},
        {"Exploder Calculate Distance", &Frame5::loop_exploder_calculate_distance},
        {"Alchemist X Move", &Frame5::loop_alchemist_x_move},
        {"Footstep 0", &Frame5::loop_footstep_0},
        {"Footstep 1", &Frame5::loop_footstep_1},
        {"Randomize Song", &Frame5::loop_randomize_song},
        {"Footstep 3", &Frame5::loop_footstep_3},
        {"Footstep 4", &Frame5::loop_footstep_4},
        {"Footstep 5", &Frame5::loop_footstep_5},
        {"Footstep 6", &Frame5::loop_footstep_6},
        {"Footstep 7", &Frame5::loop_footstep_7},
        {"Player Interaction Light", &Frame5::loop_player_interaction_light},
        {"Reset Abilities", &Frame5::loop_reset_abilities},
        {"Underwater Footstep 2", &Frame5::loop_underwater_footstep_2},
        {"Underwater Footstep 0", &Frame5::loop_underwater_footstep_0},
        {"Exploder", &Frame5::loop_exploder},
        {"Sound", &Frame5::loop_sound},
        {"Footstep 8", &Frame5::loop_footstep_8},
        {"Update Container Items", &Frame5::loop_update_container_items},
        {"Alchemist Overlap Test", &Frame5::loop_alchemist_overlap_test},
        {"Test Power Condition", &Frame5::loop_test_power_condition},
        {"Alchemist Y Move", &Frame5::loop_alchemist_y_move},
        {"Container Interaction Light", &Frame5::loop_container_interaction_light},
        {"Store Channel Volume", &Frame5::loop_store_channel_volume},
        {"Blit Word", &Frame5::loop_blit_word},
        {"Speech Bubble Condition", &Frame5::loop_speech_bubble_condition},
        {"Surface Effect", &Frame5::loop_surface_effect},
        {"Ambiance", &Frame5::loop_ambiance},
        {"Speech Bubble Event", &Frame5::loop_speech_bubble_event},
        {"Terrain Tile", &Frame5::loop_terrain_tile},
        {"Terrain X", &Frame5::loop_terrain_x},
        {"Terrain Y", &Frame5::loop_terrain_y},
        {"Transmutate", &Frame5::loop_transmutate},
        {"Blit Letter", &Frame5::loop_blit_letter},
        {"Underwater Footstep 1", &Frame5::loop_underwater_footstep_1},
        {"Footstep 2", &Frame5::loop_footstep_2},
        {"Transmutation Effect", &Frame5::loop_transmutation_effect},
    };
    for (const auto& loop : loops) {
        EXPECT_TRUE(Frame5::find_loop(loop.name) == loop.body) << loop.name;
    }
    for (const char* name : {"", "Footstep 9", "sound", "Sound ", "Terrain"}) {
        EXPECT_EQ(Frame5::find_loop(name), nullptr) << name;
        EXPECT_FALSE(frame.run_loop_by_name(name)) << name;
    }
    // A known name makes run_loop_by_name return true, in contrast to the unknown names above.
    EXPECT_TRUE(frame.run_loop_by_name("Footstep 2"));
}

// The loop starts from running false and index 5. After a run with count 0, the test expects the
// flag true and the index 0: the body never runs, yet both are still reset.
TEST_F(Frame5Test, ALoopOfCountZeroLeavesItsFlagRunningAndItsIndexAtZero) {
    set_loop_running(frame.loop_running, "Footstep 3", false);
    set_loop_index(frame.loop_indexes, "Footstep 3", 5);
    frame.loop_by_name("Footstep 3", 0);
    EXPECT_TRUE(frame.loop_running["Footstep 3"]);
    EXPECT_EQ(frame.get_loop_index("Footstep 3"), 0);
}

// Each case lists only the keyboard values that must be nonzero after one tick. Left with Right,
// and Up with Down, give held and pressed values of 1, and S or A set several values at once.
TEST_F(Frame5Test, KeysBecomeKeyboardVariables) {
    using namespace keyboard_value;
    struct Case {
        const char* what;
        std::initializer_list<int> held, pressed;
        std::vector<std::pair<unsigned, double>> values;  // every other of 0..14 is 0
    } cases[] = {
        {"Left and Right",
         {keys::kLeft, keys::kRight},
         {keys::kLeft, keys::kRight},
         {{kHorizontalHeld, 1}, {kHorizontalPressed, 1}}},
        {"Up and Down pressed together",
         {keys::kUp, keys::kDown},
         {keys::kUp, keys::kDown},
         {{kVerticalHeld, 1}, {kVerticalPressed, 1}, {kVerticalStep, 1}}},
        {"S pressed",
         {kS},
         {kS},
         {{kBoosterHeld, 1}, {kSHeld, 1}, {kJumpPressed, 1}, {kTransferPressed, 1}}},
        {"A held", {kA}, {}, {{kGripHeld, 1}, {kAHeld, 1}}},
        {"A pressed and let go", {}, {kA}, {{kAPressed, 1}, {kEquipPressed, 1}}},
        {"Space held", {keys::kSpace}, {}, {{kSpaceOrDHeld, 1}}},
        {"D pressed", {}, {kD}, {{kInventoryPressed, 1}}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Play paused, so that no rule takes a press before it is read here
        // (the inventory key opens the screen and clears value 9).
        frame.groups.set(group_play_running, false);
        // One tick per case. The values are then read before any further tick can change them.
        tick(c.held, c.pressed);
        // Every index from 0 through kVerticalStep is checked, so stray values in unlisted slots
        // are caught too.
        for (unsigned v = 0; v <= kVerticalStep; ++v) {
            double expected = 0;
            // If an index were listed twice, the last pair would win.
            for (const auto& [index, value] : c.values) {
                if (index == v) {
                    expected = value;
                }
            }
            EXPECT_EQ(keyboard->get(v), expected) << c.what << ", value " << v;
        }
        // In every case the key-reading group is off again once the tick is over.
        EXPECT_FALSE(frame.groups.is_on(group_key_reading)) << c.what;
    }
}

// Up is pressed in tick 0 and held through tick 29. The step is -1 at tick 0, then 0 until tick
// 19, and -1 every 5 ticks after that (24, 29). Every other tick must read exactly 0.
TEST_F(Frame5Test, HoldingUpRepeatsTheVerticalStep) {
    std::vector<int> steps;
    for (int t = 0; t < 30; ++t) {
        if (t == 0) {
            tick({keys::kUp}, {keys::kUp});
        } else {
            // Held only, with no new press, so later steps come from the repeat alone.
            tick({keys::kUp});
        }
        if (keyboard->get(keyboard_value::kVerticalStep) == -1) {
            steps.push_back(t);
        } else {
            EXPECT_EQ(keyboard->get(keyboard_value::kVerticalStep), 0) << t;
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 19, 24, 29}));
}

TEST_F(Frame5Test, WithReadingDisabledTheValuesAreClearedAndNoKeyIsRead) {
    // Fills every value from 0 through kRepeatCountdown with 7, so any value the tick leaves alone
    // stays visible.
    for (unsigned v = 0; v <= keyboard_value::kRepeatCountdown; ++v) {
        keyboard->set(v, 7);
    }
    keyboard->set(keyboard_value::kReadingEnabled, 0);
    // Left and Up are down and Up is pressed, yet with reading disabled none of them may set a
    // value.
    tick({keys::kLeft, keys::kUp}, {keys::kUp});
    for (unsigned v = 0; v <= keyboard_value::kVerticalStep; ++v) {
        EXPECT_EQ(keyboard->get(v), 0) << v;
    }
    // The clearing covers only 0..kVerticalStep. The repeat countdown keeps its 7.
    EXPECT_EQ(keyboard->get(keyboard_value::kRepeatCountdown), 7);
}

}  // namespace
