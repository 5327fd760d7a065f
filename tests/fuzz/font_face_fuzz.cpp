// Fuzzes font faces through the font module on a real file: FTFace from the
// file and from memory (with its kerning table), charmaps, sizes, and FTFont's
// measuring and drawing loops over glyphs that are rasterised the way the
// atlas glyphs are (plain and stroked, then turned into 8-bit coverage) but
// never uploaded, since there is no GL here. Besides not crashing or leaking,
// every input must satisfy: a bitmap rendered from an outline is at most an
// atlas's side each way, and a coverage copy holds exactly width x rows bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_files.h"
#include "graphics/font/font_config.h"
#include "graphics/font/ft_face.h"
#include "graphics/font/ft_font.h"
#include "graphics/font/ft_glyph.h"
#include "graphics/font/ft_library.h"
#include FT_GLYPH_H

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The atlas glyph's rasterisation, with the coverage kept in memory, for an
// atlas as large as the game makes one.
void rasterise(FT_GlyphSlot slot, bool outline) {
    FT_Library* library_slot = FontLibrary::instance().get_library();
    FT_Library library = library_slot != nullptr ? *library_slot : nullptr;
    FT_Error error = 0;
    FT_BitmapGlyph glyph = render_atlas_glyph(slot, outline, font_config::kAtlasSideLimit,
                                              font_config::kAtlasSideLimit, error);
    if (glyph == nullptr) {
        return;
    }
    const FT_Bitmap& bitmap = glyph->bitmap;
    check(slot->format != FT_GLYPH_FORMAT_OUTLINE ||
          (bitmap.width <= unsigned{font_config::kAtlasSideLimit} &&
           bitmap.rows <= unsigned{font_config::kAtlasSideLimit}));
    std::vector<unsigned char> coverage;
    if (bitmap.width != 0 && bitmap.rows != 0 && tight_coverage(library, bitmap, coverage)) {
        check(coverage.size() == static_cast<size_t>(bitmap.width) * bitmap.rows);
    }
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(glyph));
}

class MeasuredGlyph : public FTGlyph {
public:
    using FTGlyph::FTGlyph;
    const Point3& render(const Point3&, int) override { return advance_; }
};

class FuzzFont : public FTFont {
public:
    explicit FuzzFont(const char* path) : FTFont(path) {}
    FTGlyph* make_glyph(FT_GlyphSlot slot) override {
        rasterise(slot, outline);
        return new MeasuredGlyph(slot);
    }
    bool outline = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // From memory, as a face held in a buffer: kerning, charmaps, glyph slots.
    {
        FTFace face(data, size, true);
        if (face.get_error() == 0) {
            face.get_charmap_list();
            face.set_size(12, 96);
            face.kern_advance(1, 2);
            for (unsigned index = 0; index < 4; ++index) {
                face.load_glyph(index, FT_LOAD_FORCE_AUTOHINT);
            }
        }
    }

    // From the file, as the game opens its font, at the game's sizes.
    const std::string path = fuzz_files::write("Font.ttf", data, size);
    FuzzFont font(path.c_str());
    if (font.get_error() != 0) {
        return 0;
    }
    font.set_glyph_load_flags(FT_LOAD_FORCE_AUTOHINT);
    const FT_Encoding* encodings = font.get_charmap_list();
    if (encodings != nullptr && font.get_charmap_count() > 0) {
        font.set_charmap(encodings[font.get_charmap_count() - 1]);
    }
    const Point3 origin;
    for (unsigned point_size : {12u, 40u}) {
        if (!font.set_face_size(point_size, 72)) {
            continue;
        }
        font.outline = point_size == 40;
        font.get_bbox("AV\xC3\xA9 0", -1, origin, origin);
        font.get_advance(u"AB\u00E9", -1, Point3(1, 0, 0));
        font.render("Wa\tB", 4, origin, origin, 0xFFFF);
        font.get_line_height();
    }
    return 0;
}
