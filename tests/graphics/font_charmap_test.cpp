// Character codes to glyph indices and to glyph-list positions.
#include <gtest/gtest.h>

#include "graphics/font/ft_charmap.h"
#include "graphics/font/ft_face.h"

namespace {

constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// find returns 0 for any code never inserted, so position 0 doubles as "absent"; the entries sit
// on both sides of 128 and of 0x4000, plus code 0 and the last Unicode code 0x10FFFF.
TEST(FontGlyphIndexMap, FindsWhatWasInsertedAndNothingElse) {
    FTCharToGlyphIndexMap map;
    EXPECT_EQ(map.find('A'), 0);
    const struct {
        uint32_t code;
        int32_t position;
    } entries[] = {{0, 7},       {'A', 5},     {127, 9},      {128, 11},
                   {0x3FFF, 12}, {0x4000, 13}, {0x10FFFF, 14}};
    for (const auto& e : entries) {
        map.insert(e.code, e.position);
    }
    for (const auto& e : entries) {
        EXPECT_EQ(map.find(e.code), e.position) << std::hex << e.code;
    }
    // Neighbours in the same leaf and in untouched tables stay absent.
    for (uint32_t code : {uint32_t{'B'}, 129u, 0x8000u, 0x10FFFEu}) {
        EXPECT_EQ(map.find(code), 0) << std::hex << code;
    }
    // clear empties every entry, yet the map stays usable: the insert below works as on a fresh
    // map.
    map.clear();
    for (const auto& e : entries) {
        EXPECT_EQ(map.find(e.code), 0);
    }
    map.insert('A', 3);
    EXPECT_EQ(map.find('A'), 3);
}

// Every code from 0x110000 up finds the same single slot, while 0x10FFFF keeps its own.
TEST(FontGlyphIndexMap, CodesBeyondUnicodeShareOneEntry) {
    // Undecodable 8-bit text yields codes of 0x110000 and up; they must stay
    // cached, or every draw would make and upload their glyph again.
    FTCharToGlyphIndexMap map;
    EXPECT_EQ(map.find(0x110000), 0);
    // One insert under any code beyond Unicode answers for all of them, up to 0xFFFFFFFF.
    map.insert(0x160863, 4);
    for (uint32_t code : {0x110000u, 0x160863u, 0xFA082080u, 0xFFFFFFFFu}) {
        EXPECT_EQ(map.find(code), 4) << std::hex << code;
    }
    EXPECT_EQ(map.find(0x10FFFF), 0);
    map.clear();
    EXPECT_EQ(map.find(0x160863), 0);
}

// For codes within Unicode, get_font_index must agree with FreeType's own lookup on the face's
// charmap in force.
TEST(FontCharmap, MapsCodesThroughTheCharmapInForce) {
    FTFace face(kMono);
    FT_Face ft = *face.get_face();
    FTCharmap charmap(&face);
    EXPECT_EQ(charmap.get_error(), 0);
    EXPECT_EQ(charmap.get_encoding(), FT_ENCODING_UNICODE);
    for (uint32_t code : {0u, 32u, 65u, 127u, 128u, 0xE9u, 0x263Au, 0x10FFFFu}) {
        EXPECT_EQ(charmap.get_font_index(code), FT_Get_Char_Index(ft, code)) << code;
    }
    EXPECT_NE(charmap.get_font_index('A'), 0u);
    // Beyond Unicode every code is the missing glyph.
    EXPECT_EQ(charmap.get_font_index(0x160863), 0u);
}

TEST(FontCharmap, SelectingAnotherEncodingClearsTheGlyphList) {
    FTFace face(kMono);
    FTCharmap charmap(&face);
    charmap.insert_index('A', 1);
    charmap.insert_index(0xC4, 2);

    // Reselecting the encoding in force returns true and leaves the glyph-list positions as they
    // were.
    EXPECT_TRUE(charmap.select_encoding(FT_ENCODING_UNICODE));  // already in force
    EXPECT_EQ(charmap.get_glyph_list_index('A'), 1u);

    const unsigned unicode_a_umlaut = charmap.get_font_index(0xC4);
    // Switching to another encoding drops every glyph-list position, and codes are read through
    // the new charmap from then on.
    ASSERT_TRUE(charmap.select_encoding(FT_ENCODING_APPLE_ROMAN));
    EXPECT_EQ(charmap.get_encoding(), FT_ENCODING_APPLE_ROMAN);
    EXPECT_EQ(charmap.get_glyph_list_index('A'), 0u);
    EXPECT_EQ(charmap.get_glyph_list_index(0xC4), 0u);
    EXPECT_EQ(charmap.get_font_index(0x80), unicode_a_umlaut);  // Mac Roman 0x80 is Ä
    EXPECT_EQ(charmap.get_font_index('A'), FT_Get_Char_Index(*face.get_face(), 'A'));

    // A failed selection returns false and sets an error, but keeps the previous encoding.
    EXPECT_FALSE(charmap.select_encoding(FT_ENCODING_SJIS));
    EXPECT_NE(charmap.get_error(), 0);
    EXPECT_EQ(charmap.get_encoding(), FT_ENCODING_APPLE_ROMAN);
}

TEST(FontCharmap, FaceWithoutCharmapsMapsEverythingToTheMissingGlyph) {
    FTFace face(kMono);
    FT_Face ft = *face.get_face();
    // The charmap fields are saved and restored after the inner scope, so the face is whole again
    // when the FTFace is destroyed.
    const FT_Int count = ft->num_charmaps;
    FT_CharMap in_force = ft->charmap;
    ft->charmap = nullptr;
    ft->num_charmaps = 0;
    {
        FTCharmap charmap(&face);
        // Construction reports the error, yet lookups still work and map every code to the missing
        // glyph.
        EXPECT_EQ(charmap.get_error(), FT_Err_Invalid_CharMap_Format);
        for (uint32_t code : {0u, 65u, 127u, 0xE9u}) {
            EXPECT_EQ(charmap.get_font_index(code), 0u) << code;
        }
    }
    ft->num_charmaps = count;
    ft->charmap = in_force;
}

}  // namespace
