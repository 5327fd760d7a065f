// Alterable values and strings, and the growable global stores.
#include "core/values.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Slots 0 to 25 hold values, so 26 is the first index out of range, and an out-of-range read
// returns the default argument. Slot 25 traces 2.5 + 1.0 - 0.25 = 3.25.
TEST(ObjectValuesTest, OutOfRangeReadsDefaultAndWritesNothing) {
    ObjectValues values;
    EXPECT_EQ(values.get(0), 0.0);
    EXPECT_EQ(values.get(26, 5.0), 5.0);
    values.set(25, 2.5);
    values.add(25, 1.0);
    values.sub(25, 0.25);
    EXPECT_EQ(values.get(25), 3.25);
    // Each of these writes is out of range, and -1 cast to unsigned is the largest index. The loop
    // reads slots 0 to 24 with default -1 and gets 0, so nothing else changed.
    values.set(30, 1.0);
    values.add(26, 1.0);
    values.sub(static_cast<unsigned>(-1), 1.0);
    for (unsigned i = 0; i < 25; ++i) {
        EXPECT_EQ(values.get(i, -1.0), 0.0) << i;
    }

    // Strings have slots 0 to 9, and an unset in-range slot reads empty rather than the fallback.
    ObjectStrings strings;
    strings.set(9, "last");
    strings.set(10, "none");
    EXPECT_EQ(strings.get(9), "last");
    EXPECT_EQ(strings.get(10, "fallback"), "fallback");
    EXPECT_EQ(strings.get(0, "fallback"), "");
}

// init_globals fills 12 values and 6 strings. Setting index 20 grows the values to 21, with 12 to
// 19 zero. Reads past the end give zero and leave the size alone.
TEST(GlobalStoresTest, WritesGrowReadsDoNot) {
    GlobalValues values;
    GlobalStrings strings;
    init_globals(values, strings);
    ASSERT_EQ(values.size(), 12u);
    values.set(20, 1.0);
    EXPECT_EQ(values.size(), 21u);
    for (unsigned i = 12; i < 20; ++i) {
        EXPECT_EQ(values.get(i), 0.0) << i;
    }
    EXPECT_EQ(values.get(20), 1.0);
    EXPECT_EQ(values.get(3), 25.0);
    EXPECT_EQ(values.get(1000), 0.0);
    EXPECT_EQ(values.size(), 21u);

    EXPECT_EQ(strings.get(99), "");
    EXPECT_EQ(strings.size(), 6u);
    strings.set(7, "seven");
    EXPECT_EQ(strings.size(), 8u);
    EXPECT_EQ(strings.get(6), "");
    EXPECT_EQ(strings.get(7), "seven");
}

// Negative indexes cast to unsigned become huge, and sizes staying zero shows that set never grows
// toward them.
TEST(GlobalStoresTest, NegativeIndexesWriteNothing) {
    GlobalValues values;
    GlobalStrings strings;
    for (int index : {-1, -2, -1000000, std::numeric_limits<int>::min()}) {
        values.set(static_cast<unsigned>(index), 1.0);
        strings.set(static_cast<unsigned>(index), "x");
    }
    EXPECT_EQ(values.size(), 0u);
    EXPECT_EQ(strings.size(), 0u);
    EXPECT_EQ(values.get(static_cast<unsigned>(-1)), 0.0);
}

}  // namespace
