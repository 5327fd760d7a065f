// The program's text font: made once, sized once at the first text draw, and
// opened from "Arial.ttf" only when nothing set a font before. Each case runs
// in a fresh process, since the font is process-wide.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "graphics/font/ft_texture_font.h"
#include "graphics/font/text_font.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMonoGlyphs = 3377;
constexpr int kSansGlyphs = 6253;

// Runs in a folder whose "Arial.ttf" is DejaVu Sans, so the glyph count tells
// which file the text font came from.
class TextFontDeathTest : public testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const std::string sans = read_file_bytes(kSans);
        ASSERT_NE(sans, "<missing>");
        dir.write("Arial.ttf", sans);
    }
    void enter() const {
        if (chdir(dir.path().c_str()) != 0) {
            leave(10);
        }
    }
    // Ends the case's process with the code. The process made a folder of its
    // own and ends without unwinding, so it removes the folder first.
    [[noreturn]] void leave(int code) const {
        std::error_code ignored;
        std::filesystem::remove_all(dir.path(), ignored);
        std::_Exit(code);
    }
    TempDir dir;
};

int glyph_count() {
    return text_font->get_face().get_glyph_count();
}

TEST_F(TextFontDeathTest, FirstDrawWithoutAFontOpensArialAndSizesItOnce) {
    EXPECT_EXIT(
        {
            enter();
            if (text_font != nullptr || default_font_sized) {
                leave(1);
            }
            ensure_default_font();
            FTTextureFont* made = text_font;
            if (made == nullptr || glyph_count() != kSansGlyphs || !default_font_sized ||
                made->get_face_size() != 12) {
                leave(2);
            }
            made->set_face_size(20, 72);
            ensure_default_font();  // does nothing now
            leave(text_font == made && made->get_face_size() == 20 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(TextFontDeathTest, LoadedFontIsKeptAndArialNeverOpened) {
    EXPECT_EXIT(
        {
            enter();
            const std::string printed = capture_stdout([] { load_font(kMono); });
            FTTextureFont* loaded = text_font;
            init_font(kSans);  // a second font is not made
            if (!printed.empty() || text_font != loaded || glyph_count() != kMonoGlyphs ||
                loaded->get_face_size() != 0) {
                leave(1);
            }
            ensure_default_font();
            const FTSize& size = loaded->get_char_size_object();
            leave(text_font == loaded && glyph_count() == kMonoGlyphs &&
                          loaded->get_face_size() == 12 &&
                          (*loaded->get_face().get_face())->size->metrics.y_ppem == 16 &&
                          size.get_ascender() == 15.0f
                      ? 0
                      : 2);
        },
        testing::ExitedWithCode(0), "");
}

// A font file that cannot be read leaves a font that draws nothing, with one
// line naming the file (every text, the error screen's too, would be blank),
// and one that is no regular file is refused without waiting: a FIFO with no
// writer would otherwise hold the game before its first frame.
TEST_F(TextFontDeathTest, UnreadableFileLeavesAFontThatDrawsNothing) {
    ASSERT_EQ(mkfifo(dir.at("fifo.ttf").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.at("folder.ttf"));
    dir.write("empty.ttf", "");
    dir.write("garbage.ttf", "OTTO, but not a face at all");
    for (const char* path :
         {"Data/none.ttf", "fifo.ttf", "folder.ttf", "empty.ttf", "garbage.ttf", "/dev/zero"}) {
        EXPECT_EXIT(
            {
                enter();
                const std::string printed = capture_stdout([path] { load_font(path); });
                ensure_default_font();
                const bool empty =
                    printed == "Could not load font \"" + std::string(path) + "\"\n" &&
                    text_font != nullptr && text_font->get_face().get_face() == nullptr &&
                    text_font->get_error() != 0 &&
                    text_font->get_advance("Hello", -1, Point3()) == 0.0f &&
                    text_font->get_bbox("Hello", -1, Point3(), Point3()) == BoundingBox();
                leave(empty ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << path;
    }
}

}  // namespace
