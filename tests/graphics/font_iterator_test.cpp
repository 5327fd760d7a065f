// Decoding 8-bit text as unvalidated UTF-8 and 16-bit text as UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/font/unicode_string_iterator.h"

namespace {

template <typename Unit>
std::vector<uint32_t> decode(const Unit* text) {
    std::vector<uint32_t> codes;
    UnicodeStringIterator<Unit> it(text);
    for (int guard = 0; *it != 0 && guard < 100; ++guard) {
        codes.push_back(*it);
        it.step();
    }
    // Stepping at the end stays on the terminating zero.
    const auto* end = it.position();
    it.step();
    EXPECT_EQ(*it, 0u);
    EXPECT_EQ(it.position(), end);
    EXPECT_EQ(*end, 0);
    return codes;
}

TEST(FontIterator, Utf8) {
    const struct {
        const char* text;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"", {}},
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\x80\xBF", {0x80, 0xBF}},  // lone continuation bytes are themselves
        // 8-bit Latin text: "é" swallows what follows it...
        {"\xC3"
         "AB",
         {0x81, 'B'}},
        {"\xF6"
         "abc",
         {0x160863}},
        // ...but a sequence cut short by the end leaves the lead byte alone.
        {"\xE9", {0xE9}},
        {"K\xF6ln", {'K', 0xF6}},
        {"\xE2\x82", {0xE2}},
        // Five- and six-byte forms wrap in 32 bits like any other.
        {"\xF8\x88\x80\x80\x80", {0x200000}},
        {"\xFC\x84\x80\x80\x80\x80", {0x4000000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.text), c.codes) << c.text;
    }
}

TEST(FontIterator, Utf16) {
    const struct {
        std::u16string text;
        std::vector<uint32_t> codes;
    } cases[] = {
        {u"", {}},
        {u"Ab", {'A', 'b'}},
        {{0xD800, 0xDC00}, {0x10000}},
        {{0xD83D, 0xDE00, 'x'}, {0x1F600, 'x'}},
        {{0xDBFF, 0xDFFF}, {0x10FFFF}},
        {{0xD800, 0x41}, {0xD800, 0x41}},  // unpaired surrogates are their own codes
        {{0xDC00, 0xD800}, {0xDC00, 0xD800}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.text.c_str()), c.codes);
    }
}

}  // namespace
