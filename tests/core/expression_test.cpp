// The expression helpers: random generator, comparisons, shaping functions and
// their precision, integer rounding, double-precision maths and held input.
#include "core/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/fake_window.h"
#include "core/window.h"
#include "support/output_capture.h"

namespace {

// random_int(32768) divides the draw by 1, so it reads the raw 15-bit value.
int raw_draw() {
    // Every draw lies in 0..32767, so dividing by 1 leaves it unchanged and this reads the
    // generator's stream as it is.
    return random_int(32768);
}

// Seeds whose next draw is 32767 and 0.
constexpr int kSeedDrawingMax = -266602943;
// Each draw moves the seed, so the tests call set_random_seed with one of these right before the
// single call they check.
constexpr int kSeedDrawingZero = -1586432447;

TEST(RandomTest, SeedZeroSequence) {
    set_random_seed(0);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) {
        draws.push_back(raw_draw());
    }
    // Pins the generator's exact sequence: any change to how it steps or takes its value alters
    // these ten numbers.
    EXPECT_EQ(draws,
              (std::vector<int>{38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612}));
}

TEST(RandomTest, NonPositiveRangeGivesZeroWithoutDrawing) {
    // Covers zero, small and large negatives and INT_MIN, the one int whose negation overflows.
    for (int n : {0, -1, -16384, -20000, -32767, std::numeric_limits<int>::min()}) {
        set_random_seed(0);
        EXPECT_EQ(random_int(n), 0) << n;
        // Reseeding and then reading 38, the first draw of seed 0, shows the call before consumed
        // no draw.
        EXPECT_EQ(raw_draw(), 38) << "random_int(" << n << ") advanced the seed";
    }
}

TEST(RandomTest, RandomIntDividesTheDraw) {
    // Draws from seed 0: 38, 7719, 21238, 2437, 8855, 11797, 8365, 32285.
    // n = 3 divides by 10923, so 2 comes exactly from draws >= 21846.
    set_random_seed(0);
    std::vector<int> thirds;
    for (int i = 0; i < 8; ++i) {
        thirds.push_back(random_int(3));
    }
    // Traced: 21238 / 10923 gives 1 and 32285 / 10923 gives 2, the only draw here at or above
    // 21846.
    EXPECT_EQ(thirds, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 2}));

    set_random_seed(0);
    EXPECT_EQ(random_int(1), 0);
    EXPECT_EQ(random_int(1), 0);
    // Two calls of random_int(1) return 0 but still take the first two draws, so the third raw
    // draw is 21238.
    EXPECT_EQ(raw_draw(), 21238) << "random_int(1) must still draw";

    set_random_seed(kSeedDrawingMax);
    // Only a divisor of 2 maps the top draw 32767 to 16383, so for 20000 results never pass 16383.
    EXPECT_EQ(random_int(20000), 16383) << "the top of 0..19999 is unreachable";
    set_random_seed(kSeedDrawingMax);
    EXPECT_EQ(random_int(32767), 16383);
    set_random_seed(kSeedDrawingMax);
    // With n = 100 the top draw does reach 99, the top of 0..99.
    EXPECT_EQ(random_int(100), 99);
}

TEST(RandomTest, ChanceAndRange) {
    set_random_seed(0);
    EXPECT_TRUE(random_chance(1, 3));   // 38 -> 0 < 1
    // The stream goes on from the call above, so this call sees 7719, the second draw of seed 0.
    EXPECT_FALSE(random_chance(0, 3));  // 7719 -> 0 < 0

    set_random_seed(kSeedDrawingZero);
    // Draw 0 gives exactly the low end and draw 32767 exactly the high end, so both ends are
    // reachable.
    EXPECT_EQ(random_range(10.0f, 20.0f), 10.0f);
    set_random_seed(kSeedDrawingMax);
    EXPECT_EQ(random_range(10.0f, 20.0f), 20.0f);
    set_random_seed(0);
    // The expected value is 38 / 32767 in double, narrowed to float, so an exact float compare
    // holds.
    EXPECT_EQ(random_range(0.0f, 1.0f), static_cast<float>(38 / 32767.0));
    set_random_seed(kSeedDrawingMax);
    // Draw 32767 puts the float at 2.5, the upper bound, and rounding away from zero turns it into
    // 3, one past that bound.
    EXPECT_EQ(random_range_int(-3.0f, 2.5f), 3);  // 2.5 rounds away from zero
}

TEST(RandomTest, PickRandom) {
    set_random_seed(0);
    // random_int(3) from seed 0 gives 0, 0, 1, 0, 0, 1, 0, 2.
    std::vector<int> picks;
    for (int i = 0; i < 8; ++i) {
        // The count comes first and picks among the values that follow it, so these picks follow
        // random_int(3) above.
        picks.push_back(pick_random(3, 10, 20, 30));
    }
    EXPECT_EQ(picks, (std::vector<int>{10, 10, 20, 10, 10, 20, 10, 30}));

    set_random_seed(0);
    begin_stdout_capture();
    EXPECT_EQ(pick_random(0), 0);
    EXPECT_EQ(end_stdout_capture(), "Invalid pick_random count!\n");
    // A count of 0 prints the line, returns 0 and leaves the seed alone, as the next raw draw is
    // still 38.
    EXPECT_EQ(raw_draw(), 38);

    // A list gives its own count: the same picks, and no draw without choices.
    set_random_seed(0);
    const int choices[] = {10, 20, 30};
    picks.clear();
    for (int i = 0; i < 8; ++i) {
        picks.push_back(pick_random(std::span<const int>(choices)));
    }
    EXPECT_EQ(picks, (std::vector<int>{10, 10, 20, 10, 10, 20, 10, 30}));
    set_random_seed(0);
    begin_stdout_capture();
    // An empty span takes the same path as a count of 0: the message, 0 and no draw.
    EXPECT_EQ(pick_random(std::span<const int>()), 0);
    EXPECT_EQ(end_stdout_capture(), "Invalid pick_random count!\n");
    EXPECT_EQ(raw_draw(), 38);
}

TEST(CompareTest, OperatorCodes) {
    struct Case {
        float a, b;
        int op;
        bool expected;
    };
    // Each code gets a pair that holds and a pair that fails; codes 6, 9 and -1 never hold.
    const Case cases[] = {
        {2, 2, 0, true},  {1, 2, 0, false}, {1, 2, 1, true},  {2, 2, 1, false},  {3, 2, 2, true},
        {2, 2, 2, false}, {1, 2, 3, true},  {2, 2, 3, false}, {2, 2, 4, true},   {1, 2, 4, false},
        {2, 2, 5, true},  {3, 2, 5, false}, {1, 2, 9, false}, {1, 2, -1, false}, {2, 2, 6, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare_values(c.a, c.b, c.op), c.expected) << c.a << " op" << c.op << " " << c.b;
        EXPECT_EQ(choose_by_compare(c.a, c.b, c.op, 1.5f, -2.5f), c.expected ? 1.5f : -2.5f);
        EXPECT_EQ(choose_int_by_compare(c.a, c.b, c.op, 7, 8), c.expected ? 7 : 8);
        // The integer form rounds the chosen float away from zero, so 1.5 becomes 2 and -2.5
        // becomes -3.
        EXPECT_EQ(choose_by_compare_int(c.a, c.b, c.op, 1.5f, -2.5f), c.expected ? 2 : -3);
    }
}

TEST(RoundTest, HalvesGoAwayFromZero) {
    struct Case {
        float x;
        int expected;
    };
    // 0.49999997f, the float just below 0.5, gives 1, and 2.4999998f gives 2. Past int's range the
    // result saturates, and NaN gives 0.
    const Case cases[] = {
        {0.5f, 1},
        {1.5f, 2},
        {2.5f, 3},
        {-0.5f, -1},
        {-1.5f, -2},
        {0.0f, 0},
        {0.49999997f, 1},
        {2.4999998f, 2},
        {-0.49999997f, -1},
        {0.4f, 0},
        {-2.4999998f, -2},
        {7.0f, 7},
        {1e20f, std::numeric_limits<int>::max()},
        {-1e20f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round_half_away(c.x), c.expected) << c.x;
    }
}

TEST(ShapingTest, ValuesFromTheGame) {
    struct Case {
        const char* what;
        float got, expected;
    };
    // Clamp bounds may come in either order, and a tie in nearest_value gives the first choice.
    const Case cases[] = {
        {"clamp 5 in 10..0", clamp_value(5, 10, 0), 5},
        {"clamp -3 in 10..0", clamp_value(-3, 10, 0), 0},
        {"clamp 12 in 0..10", clamp_value(12, 0, 10), 10},
        {"nearest tie", nearest_value(5, 3, 7), 3},
        {"nearest b", nearest_value(6, 3, 7), 7},
        {"nearest a", nearest_value(4, 3, 7), 3},
        {"normalize", normalize_value(15, 10, 20, false), 0.5f},
        {"normalize unclamped", normalize_value(30, 10, 20, false), 2},
        {"normalize clamped", normalize_value(30, 10, 20, true), 1},
        {"normalize clamped low", normalize_value(0, 10, 20, true), 0},
        {"map", map_range(5, 0, 10, 100, 200, false), 150},
        {"map unclamped", map_range(20, 0, 10, 100, 200, false), 300},
        {"map clamped", map_range(20, 0, 10, 100, 200, true), 200},
        {"map clamped reversed", map_range(20, 0, 10, 200, 100, true), 100},
        {"lerp", lerp_value(0.25f, 4, 8, false), 5},
        {"lerp unclamped", lerp_value(2, 4, 8, false), 12},
        {"lerp clamped", lerp_value(2, 8, 4, true), 4},
        {"wrap -1 by 5", wrap_value(-1, 5), 4},
        {"wrap 7 by 5", wrap_value(7, 5), 2},
        {"wrap 5 by 5", wrap_value(5, 5), 0},
        {"wrap_range 370 in 0..360", wrap_range(370, 0, 360), 10.000005f},
        {"wrap_range -90 in 0..360", wrap_range(-90, 0, 360), 270},
        {"approach up, capped", approach_value(10, 3, 11), 11},
        {"approach down", approach_value(10, 3, 0), 7},
        {"approach at target", approach_value(10, 3, 10), 10},
        {"float_mod 370.3 by 360", float_mod(370.3f, 360), 10.29998779296875f},
        {"float_mod -1 by 5", float_mod(-1, 5), 4},
    };
    for (const Case& c : cases) {
        // Exact compares pin the float residues: 370 wrapped in 0..360 gives 10.000005f, not 10.
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(ShapingTest, PingPongIsATriangleInEitherOrder) {
    const float xs[] = {0, 5, 10, 15, 20, -5, 2.5f};
    const float expected[] = {0, 5, 10, 5, 0, 5, 2.5f};
    for (size_t i = 0; i < std::size(xs); ++i) {
        // The triangle reflects at both bounds: 15 folds back to 5 and -5 up to 5, whichever bound
        // comes first.
        EXPECT_EQ(ping_pong_value(xs[i], 0, 10), expected[i]) << xs[i];
        EXPECT_EQ(ping_pong_value(xs[i], 10, 0), expected[i]) << xs[i] << " reversed";
    }
    EXPECT_EQ(ping_pong_value(3, 2, 6), 3);
    // In 2..6 a value one past the top, 7, comes back to 5.
    EXPECT_EQ(ping_pong_value(7, 2, 6), 5);
}

TEST(ShapingTest, Waves) {
    struct Case {
        int kind;
        float x, expected;
    };
    // One period over 0..100, output 0..10.
    const Case cases[] = {
        {0, 0, 5},   {0, 25, 10}, {0, 75, 0},    {1, 0, 10},  {1, 50, 0}, {2, 25, 2.5f},
        {2, 100, 0}, {3, 0, 0},   {4, 25, 5},    {4, 50, 10}, {4, 75, 5}, {4, 100, 0},
        {5, 10, 0},  {5, 60, 10}, {5, 49.9f, 0}, {5, 50, 10}, {6, 10, 0}, {-1, 10, 0},
    };
    for (const Case& c : cases) {
        // Kinds 6 and -1, and kind 5 before its switch at 50, give 0; kind 5 gives 0 at 49.9 and
        // 10 at 50.
        EXPECT_EQ(wave_value(c.kind, c.x, 0, 100, 0, 10), c.expected)
            << "kind " << c.kind << " x " << c.x;
    }
    // The falling saw jumps to nearly its top just after the start of a period.
    float after = wave_value(3, 1, 0, 100, 0, 10);
    EXPECT_GT(after, 9.8f);
    EXPECT_LT(after, 10.0f);
}

TEST(ShapingTest, IntegerVariantsRoundTheFloatResult) {
    struct Case {
        const char* what;
        int got, expected;
    };
    // Each result is the float form rounded away from zero: wrap of -0.5 by 5 is 4.5, giving 5,
    // the modulus itself; approach from 10 by 0.5 toward 0 is 9.5, giving 10.
    const Case cases[] = {
        {"clamp", clamp_value_int(2.5f, 0, 10), 3},
        {"nearest", nearest_value_int(-1.5f, -1.5f, 9), -2},
        {"normalize", normalize_value_int(15, 10, 20, false), 1},
        {"map", map_range_int(1, 0, 4, 0, 2, false), 1},
        {"map negative half", map_range_int(-1, 0, 4, 0, 2, false), -1},
        {"wave", wave_value_int(0, 25, 0, 100, 0, 9), 9},
        {"wrap", wrap_value_int(-0.5f, 5), 5},
        {"wrap_range", wrap_range_int(370, 0, 360), 10},
        {"lerp", lerp_value_int(0.5f, -3, 0, false), -2},
        {"ping pong", ping_pong_value_int(12.5f, 0, 10), 8},
        {"approach", approach_value_int(10, 0.5f, 0), 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(MathTest, DegreesPowerAndModulo) {
    EXPECT_EQ(math_atan2(1, 0), 90.0);
    EXPECT_EQ(math_atan2(0, -1), 180.0);
    // Angles are in degrees and results in double: the sine of 30 degrees is compared exactly as
    // 0.49999999999999994.
    EXPECT_EQ(math_sin(30), 0.49999999999999994);
    EXPECT_NEAR(math_cos(60), 0.5, 1e-15);
    EXPECT_EQ(math_abs(-2.25), 2.25);
    // A base saved with store_pow_base is raised by pow_stored: 2 to the 10th gives 1024, 9 to the
    // half gives 3.
    EXPECT_EQ(pow_stored(store_pow_base(2), 10), 1024.0);
    EXPECT_EQ(pow_stored(store_pow_base(9), 0.5), 3.0);
    EXPECT_EQ(fmod_stored(store_mod_base(7.5), 2), 1.5);
    // The remainder keeps the sign of the stored base, so -7.5 mod 2 gives -1.5.
    EXPECT_EQ(fmod_stored(store_mod_base(-7.5), 2), -1.5);
}

TEST(HeldInputTest, AsksTheWindow) {
    set_window(nullptr);
    // With no window set every held query answers false.
    EXPECT_FALSE(is_key_held(keys::kLeft));
    EXPECT_FALSE(is_mouse_button_held(0));

    FakeWindow window;
    set_window(&window);
    window.set_key_held(keys::kLeft, true);
    window.queue_mouse_button(1, kActionPress);
    // The queued press counts only after poll_events has run.
    window.poll_events();
    EXPECT_TRUE(is_key_held(keys::kLeft));
    EXPECT_FALSE(is_key_held(keys::kRight));
    EXPECT_FALSE(is_key_held(-1));
    EXPECT_TRUE(is_mouse_button_held(1));
    EXPECT_FALSE(is_mouse_button_held(0));
    EXPECT_FALSE(is_mouse_button_held(-1));
    // Clears the pointer to the local FakeWindow before it goes out of scope, so no later test
    // asks a destroyed window.
    set_window(nullptr);
}

}  // namespace
