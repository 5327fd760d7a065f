// Faces, sizes and kerning of the font module over the real DejaVu faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/font/ft_face.h"
#include "graphics/font/ft_library.h"
#include "support/output_capture.h"

namespace {

constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // kerned

FT_Face handle(const FTFace& face) {
    return *face.get_face();
}

std::vector<unsigned char> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFace, OpensFromFileAndFromMemoryAlike) {
    FTFace from_file(kMono);
    const std::vector<unsigned char> bytes = read_file(kMono);
    ASSERT_FALSE(bytes.empty());
    FTFace from_memory(bytes.data(), bytes.size());

    for (FTFace* face : {&from_file, &from_memory}) {
        ASSERT_EQ(face->get_error(), 0);
        ASSERT_NE(face->get_face(), nullptr);
        EXPECT_EQ(face->get_glyph_count(), 3377);
        EXPECT_EQ(face->get_charmap_count(), 5u);
        const FT_Encoding* list = face->get_charmap_list();
        ASSERT_NE(list, nullptr);
        for (unsigned i = 0; i < face->get_charmap_count(); ++i) {
            EXPECT_EQ(list[i], handle(*face)->charmaps[i]->encoding);
        }
        EXPECT_EQ(face->get_charmap_list(), list);
    }
}

TEST(FontFace, FaceThatFailsToOpenStaysInertAndSilent) {
    begin_stdout_capture();
    begin_stderr_capture();
    FTFace face("/nonexistent/Arial.ttf");
    const unsigned char junk[16] = {1, 2, 3};
    FTFace from_memory(junk, sizeof junk);
    EXPECT_EQ(end_stdout_capture(), "");
    EXPECT_EQ(end_stderr_capture(), "");

    for (FTFace* f : {&face, &from_memory}) {
        const FT_Error err = f->get_error();
        EXPECT_NE(err, 0);
        EXPECT_EQ(f->get_face(), nullptr);
        EXPECT_EQ(f->get_glyph_count(), 0);
        EXPECT_FALSE(f->has_kerning());
        EXPECT_EQ(f->set_size(12, 96).get_char_size(), 0u);
        EXPECT_EQ(f->load_glyph(36, 0), nullptr);
        EXPECT_EQ(f->kern_advance(36, 57), Point3());
        EXPECT_FALSE(f->attach(kMono));
        EXPECT_EQ(f->get_charmap_list(), nullptr);
        EXPECT_EQ(f->get_error(), err);
    }
}

TEST(FontSize, TwelvePointsAt96DpiGiveSixteenPixelsPerEm) {
    FTFace face(kMono);
    const FTSize size = face.set_size(12, 96);
    EXPECT_EQ(face.get_error(), 0);
    EXPECT_EQ(handle(face)->size->metrics.y_ppem, 16);
    EXPECT_EQ(size.get_char_size(), 12u);
    EXPECT_FLOAT_EQ(size.get_ascender(), 15.0f);
    EXPECT_FLOAT_EQ(size.get_descender(), -4.0f);
    // The face's global box (2873 x 2614 units of 2048 per em) at 16 ppem.
    EXPECT_FLOAT_EQ(size.get_height(), 2873.0f * 16.0f / 2048.0f);
    EXPECT_FLOAT_EQ(size.get_width(), 2614.0f * 16.0f / 2048.0f);
    EXPECT_EQ(size.get_underline(), 0.0f);
}

TEST(FontSize, SettingTheSameSizeAgainMakesNoFreeTypeCall) {
    FTFace face(kMono);
    FTSize size;
    EXPECT_EQ(size.get_height(), 0.0f);
    ASSERT_TRUE(size.set_char_size(face.get_face(), 12, 96, 96));

    // Change the face's size behind the FTSize's back: a repeated request for
    // 12 pt at 96 dpi must not touch FreeType, a different one must.
    ASSERT_EQ(FT_Set_Char_Size(handle(face), 0, 30 * 64, 72, 72), 0);
    EXPECT_TRUE(size.set_char_size(face.get_face(), 12, 96, 96));
    EXPECT_EQ(handle(face)->size->metrics.y_ppem, 30);
    EXPECT_TRUE(size.set_char_size(face.get_face(), 12, 96, 72));
    EXPECT_EQ(handle(face)->size->metrics.x_ppem, 16);
    EXPECT_EQ(handle(face)->size->metrics.y_ppem, 12);
}

TEST(FontSize, ZeroUnitsPerEmFallsBackToTheSizeMetrics) {
    FTFace face(kMono);
    const FT_UShort units = handle(face)->units_per_EM;
    handle(face)->units_per_EM = 0;
    const FTSize size = face.set_size(12, 96);
    EXPECT_FLOAT_EQ(size.get_height(), static_cast<float>(handle(face)->size->metrics.height) / 64);
    EXPECT_FLOAT_EQ(size.get_width(),
                    static_cast<float>(handle(face)->size->metrics.max_advance) / 64);
    handle(face)->units_per_EM = units;
}

TEST(FontFace, KerningComesFromTheCacheOrFreeTypeInPixels) {
    FTFace face(kSans);
    ASSERT_TRUE(face.has_kerning());
    ASSERT_TRUE(face.has_kerning_cache());
    face.set_size(12, 96);
    const FT_UInt a = FT_Get_Char_Index(handle(face), 'A');
    const FT_UInt a_grave = FT_Get_Char_Index(handle(face), 0xC0);
    const FT_UInt v = FT_Get_Char_Index(handle(face), 'V');
    ASSERT_LT(a, 128u);
    ASSERT_LT(v, 128u);
    ASSERT_GE(a_grave, 128u);

    // Indices beyond the cache are asked of FreeType at the call, at the
    // face's current size.
    FT_Vector expected{};
    ASSERT_EQ(FT_Get_Kerning(handle(face), a_grave, v, FT_KERNING_UNFITTED, &expected), 0);
    ASSERT_NE(expected.x, 0);
    EXPECT_EQ(face.kern_advance(a_grave, v), Point3(expected.x / 64.0, expected.y / 64.0, 0.0));

    // Indices below 128 come from the table taken when the face opened, before
    // any size was set, when FreeType's scaled kerning is still zero.
    ASSERT_EQ(FT_Get_Kerning(handle(face), a, v, FT_KERNING_UNFITTED, &expected), 0);
    ASSERT_NE(expected.x, 0);
    EXPECT_EQ(face.kern_advance(a, v), Point3());
}

TEST(FontFace, KerningWithGlyphZeroIsZeroAndLeavesTheErrorAlone) {
    FTFace face(kSans);
    EXPECT_EQ(face.load_glyph(1000000, 0), nullptr);
    const FT_Error err = face.get_error();
    ASSERT_NE(err, 0);
    EXPECT_EQ(face.kern_advance(0, 57), Point3());
    EXPECT_EQ(face.kern_advance(36, 0), Point3());
    EXPECT_EQ(face.get_error(), err);
}

TEST(FontFace, FaceWithoutKerningHasNoCacheAndKernsNothing) {
    FTFace face(kMono);
    EXPECT_FALSE(face.has_kerning());
    EXPECT_FALSE(face.has_kerning_cache());
    for (unsigned l : {36u, 200u}) {
        EXPECT_EQ(face.kern_advance(l, 57), Point3());
    }
}

TEST(FontFace, LoadGlyphFillsTheSlotOrFails) {
    FTFace face(kMono);
    face.set_size(12, 96);
    FT_GlyphSlot slot = face.load_glyph(FT_Get_Char_Index(handle(face), 'M'), 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->advance.x, 10 * 64);  // a 16 ppem monospace cell
    EXPECT_EQ(face.load_glyph(100000, 0), nullptr);
    EXPECT_NE(face.get_error(), 0);
}

// A face still open when the process ends is closed by the library's exit
// step; destroying its FTFace afterwards must not close it a second time.
FTFace* face_left_open = nullptr;

void destroy_face_after_library() {
    if (face_left_open->get_face() != nullptr) {
        std::_Exit(3);  // the exit step did not close it
    }
    delete face_left_open;
}

TEST(FontLibraryDeathTest, FaceOpenAtExitIsClosedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the library exists, so it runs after the
            // library's own exit step.
            std::atexit(destroy_face_after_library);
            face_left_open = new FTFace(kMono);
            std::exit(face_left_open->get_error() == 0 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
