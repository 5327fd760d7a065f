// Number-to-text forms and the string functions of the event language,
// including positions outside the text.
#include "core/string_helpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Six significant digits with a three-digit exponent. 999999 and 0.0001 keep plain form, while 1e6
// (exponent 6) and 0.00001 (exponent -5) switch to exponent form. 123456.7 rounds to 123457, and
// 1234567 becomes 1.23457e+006.
TEST(NumberTextTest, DoubleToStringMatchesTheDataFiles) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {2.5, "2.5"},
        {1.0 / 3.0, "0.333333"},
        {1234567.0, "1.23457e+006"},
        {1e6, "1e+006"},
        {999999.0, "999999"},
        {100000.0, "100000"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {42.0, "42"},
        {1e100, "1e+100"},
        {-1.5e-300, "-1.5e-300"},
        {123456.7, "123457"},
        {-999999.0, "-999999"},
        {-1e6, "-1e+006"},
        {-0.0, "-0"},
        {-7.0, "-7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(double_to_string(c.value), c.text) << c.value;
    }
}

TEST(NumberTextTest, IntToString) {
    EXPECT_EQ(int_to_string(0), "0");
    EXPECT_EQ(int_to_string(-42), "-42");
    // The lowest int prints whole, with no overflow from negating it.
    EXPECT_EQ(int_to_string(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(StringTest, PiecesAndPositions) {
    struct Case {
        const char* what;
        std::string got, expected;
    };
    // A count past the end is clamped, and a count of -1 means the rest. A mid start at or past
    // the length gives "", even 4000000000. A negative substring start counts back from the end
    // (-2 on six bytes starts at 4), and a start before the beginning, down to INT_MIN, is clamped
    // to 0. to_upper changes only ASCII letters.
    const Case cases[] = {
        {"left 2", string_left("abcdef", 2), "ab"},
        {"left beyond", string_left("abc", 10), "abc"},
        {"left 0", string_left("abc", 0), ""},
        {"mid at end", string_mid("abc", 3, 2), ""},
        {"mid past end", string_mid("abc", 4, 2), ""},
        {"mid far past end", string_mid("abc", 4000000000u, 2), ""},
        {"mid rest", string_mid("abcdef", 2, -1), "cdef"},
        {"mid some", string_mid("abcdef", 1, 3), "bcd"},
        {"mid beyond", string_mid("abcdef", 4, 10), "ef"},
        {"substring", substring("abcdef", 1, 2), "bc"},
        {"substring from end", substring("abcdef", -2, 5), "ef"},
        {"substring rest", substring("abcdef", 3, -1), "def"},
        {"substring before start", substring("abcdef", -10, 2), "ab"},
        {"substring at end", substring("abcdef", 6, 2), ""},
        {"substring past end", substring("abcdef", 7, 2), ""},
        {"substring min start", substring("abc", std::numeric_limits<int>::min(), -1), "abc"},
        {"upper", to_upper("Salt of embers 1.5!"), "SALT OF EMBERS 1.5!"},
        {"upper keeps high bytes", to_upper("\xe9\xff\x80z"), "\xe9\xff\x80Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
    EXPECT_EQ(string_length("abc"), 3);
    EXPECT_EQ(string_length(""), 0);
}

TEST(StringTest, FindString) {
    // The result is the index of the first match at or after the start, or -1 when there is none
    // or the start is at or past the end.
    EXPECT_EQ(find_string("xaxa", "a", 0), 1);
    EXPECT_EQ(find_string("xaxa", "a", 2), 3);
    EXPECT_EQ(find_string("xaxa", "a", 4), -1);
    EXPECT_EQ(find_string("xaxa", "a", 100), -1);
    EXPECT_EQ(find_string("xaxa", "q", 0), -1);
    EXPECT_EQ(find_string("xaxa", "xa", 1), 2);
}

TEST(StringTest, TokenizeKeepsOnlyNonEmptyRuns) {
    struct Case {
        std::string text, delimiters;
        Strings expected;
    };
    const Case cases[] = {
        {",a,,b c,", ", ", {"a", "b", "c"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"one", ",", {"one"}},
        {"one", "", {"one"}},
    };
    for (const Case& c : cases) {
        // out starts with "kept" to show that the function appends and never clears. Runs of
        // delimiters give no empty tokens, and empty delimiters give the whole text as one token.
        Strings out = {"kept"};
        tokenize_string(c.text, c.delimiters, out);
        Strings expected = {"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << '"' << c.text << '"';
    }
}

TEST(StringTest, SplitKeepsEmptyPiecesButNoTrailingOne) {
    struct Case {
        std::string text;
        Strings expected;
    };
    // Empty pieces between and before commas are kept, and only an empty last piece is dropped. So
    // "," gives one empty piece and "" gives none.
    const Case cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {",", {""}},
        {"", {}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        Strings out = {"kept"};
        split_string(c.text, ',', out);
        Strings expected = {"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << '"' << c.text << '"';
    }
}

}  // namespace
