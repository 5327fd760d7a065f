// The measuring and drawing loops of FTFont and the glyph store, over a font
// whose glyphs record their draws instead of touching OpenGL.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/font/ft_font.h"
#include "graphics/font/ft_glyph.h"
#include "graphics/font/ft_glyph_store.h"

namespace {

constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<Point3> drawn;  // pens of the glyph draws, in order

class RecordingGlyph : public FTGlyph {
public:
    using FTGlyph::FTGlyph;
    const Point3& render(const Point3& pen, int) override {
        drawn.push_back(pen);
        return advance_;
    }
};

class RecordingFont : public FTFont {
public:
    explicit RecordingFont(const char* path) : FTFont(path) {}
    FTGlyph* make_glyph(FT_GlyphSlot slot) override {
        ++made;
        return new RecordingGlyph(slot);
    }
    int made = 0;
};

class FontLoops : public testing::Test {
protected:
    void SetUp() override {
        drawn.clear();
        ASSERT_TRUE(font.set_face_size(12, 96));
    }
    RecordingFont font{kMono};
};

constexpr Point3 kOrigin;

TEST_F(FontLoops, EmptyOrNullTextMeasuresAndDrawsNothing) {
    const Point3 pen(4, 5, 0);
    EXPECT_EQ(font.get_bbox("", -1, pen, kOrigin), BoundingBox());
    EXPECT_EQ(font.get_bbox(static_cast<const char*>(nullptr), -1, pen, kOrigin), BoundingBox());
    EXPECT_EQ(font.get_advance("", -1, kOrigin), 0.0f);
    EXPECT_EQ(font.get_advance(static_cast<const char16_t*>(nullptr), -1, kOrigin), 0.0f);
    EXPECT_EQ(font.render("", -1, pen, kOrigin, 0xFFFF), pen);
    EXPECT_EQ(font.render(static_cast<const char*>(nullptr), 3, pen, kOrigin, 0xFFFF), pen);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(font.made, 0);
}

TEST_F(FontLoops, LengthCountsCharactersAndTheZeroAlwaysEnds) {
    // 16 ppem monospace: every advance is 10 pixels.
    const BoundingBox whole = font.get_bbox("Hi", -1, kOrigin, kOrigin);
    EXPECT_EQ(font.get_bbox("Hi", 2, kOrigin, kOrigin), whole);
    EXPECT_EQ(font.get_bbox("Hi", 50, kOrigin, kOrigin), whole);
    EXPECT_EQ(font.render("Hi", -1, kOrigin, kOrigin, 0), Point3(20, 0, 0));
    EXPECT_EQ(font.render("Hi", 2, kOrigin, kOrigin, 0), Point3(20, 0, 0));
    EXPECT_EQ(font.render("Hi", 9, kOrigin, kOrigin, 0), Point3(20, 0, 0));
    EXPECT_EQ(font.render("Hi", 1, kOrigin, kOrigin, 0), Point3(10, 0, 0));
    EXPECT_FLOAT_EQ(font.get_advance("Hi", -1, kOrigin), 20.0f);
    EXPECT_FLOAT_EQ(font.get_advance(u"Hi", 1, kOrigin), 10.0f);
    // Byte counts of UTF-8 text overshoot the characters; the zero ends it.
    EXPECT_FLOAT_EQ(font.get_advance("\xC3\xA9t\xC3\xA9", 5, kOrigin), 30.0f);
    EXPECT_EQ(font.made, 4);  // H, i, é, t
}

// A sequence that decodes to code 0 (an overlong form of the zero byte) is one
// more character; only the terminating zero or the length ends the loops.
TEST_F(FontLoops, ADecodedZeroDoesNotEndTheText) {
    const Point3 spacing(1, 0, 0);
    for (const char* text : {"A\xC0\x80"
                             "B",
                             "A\xE0\x80\x80"
                             "B"}) {
        drawn.clear();
        EXPECT_EQ(font.render(text, -1, kOrigin, spacing, 0), Point3(32, 0, 0)) << text;
        EXPECT_EQ(drawn.size(), 3u);
        EXPECT_FLOAT_EQ(font.get_advance(text, -1, spacing), 32.0f);
        EXPECT_FLOAT_EQ(font.get_advance(text, 2, kOrigin), 20.0f);
        BoundingBox b = font.get_glyph_store()->get_bbox('B');
        b.translate(Point3(22, 0, 0));
        EXPECT_DOUBLE_EQ(font.get_bbox(text, -1, kOrigin, spacing).upper.x, b.upper.x);
    }
}

TEST_F(FontLoops, BoxSpansTheGlyphOutlinesAlongThePen) {
    const BoundingBox box = font.get_bbox("_|", -1, Point3(100, 50, 0), kOrigin);
    BoundingBox expected = font.get_glyph_store()->get_bbox('_');
    expected.translate(Point3(100, 50, 0));
    BoundingBox bar = font.get_glyph_store()->get_bbox('|');
    bar.translate(Point3(110, 50, 0));  // one 10-pixel advance further
    expected.expand(bar);
    EXPECT_EQ(box, expected);
    EXPECT_LT(box.lower.y, 50);  // both reach below the baseline
}

TEST_F(FontLoops, SpacingGoesBetweenCharactersOnly) {
    const Point3 spacing(1, 0, 0);
    EXPECT_FLOAT_EQ(font.get_advance("ab", -1, spacing), 21.0f);
    EXPECT_EQ(font.render("ab", -1, kOrigin, spacing, 0), Point3(21, 0, 0));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1], Point3(11, 0, 0));
    const BoundingBox plain = font.get_bbox("ab", -1, kOrigin, kOrigin);
    const BoundingBox spaced = font.get_bbox("ab", -1, kOrigin, spacing);
    EXPECT_DOUBLE_EQ(spaced.upper.x, plain.upper.x + 1);
    EXPECT_DOUBLE_EQ(spaced.lower.x, plain.lower.x);
}

TEST_F(FontLoops, EachCodeGetsOneGlyphOnceAndUndecodableTextSharesOne) {
    // 8-bit Latin text: each lead byte >= 0xF0 swallows the ASCII after it
    // into a code beyond Unicode.
    const char* latin1 =
        "\xF6"
        "abc \xF6"
        "xyz \xF8"
        "1234";
    font.render(latin1, -1, kOrigin, kOrigin, 0);
    const int made = font.made;
    EXPECT_EQ(made, 2);  // one glyph for all three codes beyond Unicode, one for ' '
    for (int tick = 0; tick < 5; ++tick) {
        font.get_bbox(latin1, -1, kOrigin, kOrigin);
        font.render(latin1, -1, kOrigin, kOrigin, 0);
    }
    EXPECT_EQ(font.made, made);
    // "A" and "\u0391" (Greek Alpha) stay separate glyphs even if alike.
    font.render("A\xCE\x91", -1, kOrigin, kOrigin, 0);
    EXPECT_EQ(font.made, made + 2);
}

TEST_F(FontLoops, SizeChangeDropsTheGlyphs) {
    font.render("ab", -1, kOrigin, kOrigin, 0);
    ASSERT_EQ(font.get_glyph_store()->get_glyph_list_size(), 3u);
    ASSERT_TRUE(font.set_face_size(24, 96));
    EXPECT_EQ(font.get_face_size(), 24u);
    EXPECT_EQ(font.get_glyph_store()->get_glyph_list_size(), 1u);
    const double a = font.get_advance("a", -1, kOrigin);
    EXPECT_GT(a, 10.0);  // 32 pixels per em now
    EXPECT_EQ(font.render("ab", -1, kOrigin, kOrigin, 0), Point3(2 * a, 0, 0));
}

TEST_F(FontLoops, FaceErrorLeftByAFailedLoadStopsDrawingButNotThePen) {
    font.render("ab", -1, kOrigin, kOrigin, 0);
    drawn.clear();
    ASSERT_EQ(font.get_face().load_glyph(100000, 0), nullptr);
    // The glyphs exist, so nothing asks FreeType again: the face's error stands.
    EXPECT_EQ(font.render("ab", -1, kOrigin, kOrigin, 0), Point3());
    EXPECT_TRUE(drawn.empty());
}

TEST(FontLoopsKerning, KerningMovesThePen) {
    RecordingFont font(kSans);
    ASSERT_TRUE(font.set_face_size(12, 96));
    // "\u00C0V": glyph indices above the precomputed table, so kerned.
    const char* text = "\xC3\x80V";
    const float a = font.get_advance("\xC3\x80", -1, kOrigin);
    const float v = font.get_advance("V", -1, kOrigin);
    const float av = font.get_advance(text, -1, kOrigin);
    const FT_Face ft = *font.get_face().get_face();
    const float kern = static_cast<float>(
        font.get_face().kern_advance(FT_Get_Char_Index(ft, 0xC0), FT_Get_Char_Index(ft, 'V')).x);
    ASSERT_LT(kern, 0.0f);
    EXPECT_FLOAT_EQ(av, a + kern + v);
    EXPECT_FLOAT_EQ(static_cast<float>(font.render(text, -1, kOrigin, kOrigin, 0).x), av);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(drawn[1].x), a + kern);
}

TEST(FontLoopsFailure, FontWithoutFaceMeasuresZeroAndDrawsNothing) {
    RecordingFont font("/nonexistent/Arial.ttf");
    EXPECT_NE(font.get_error(), 0);
    EXPECT_EQ(font.get_glyph_store(), nullptr);
    EXPECT_FALSE(font.set_face_size(12, 96));
    EXPECT_FALSE(font.set_charmap(FT_ENCODING_UNICODE));
    EXPECT_EQ(font.get_bbox("Hello", -1, Point3(3, 4, 0), kOrigin), BoundingBox());
    EXPECT_EQ(font.get_advance("Hello", -1, kOrigin), 0.0f);
    EXPECT_EQ(font.render("Hello", -1, Point3(3, 4, 0), kOrigin, 0), Point3(3, 4, 0));
    EXPECT_EQ(font.made, 0);
    EXPECT_EQ(font.get_line_height(), 0.0f);
}

}  // namespace
