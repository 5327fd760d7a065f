// FTGlyphStore: a font's glyphs keyed by character code, with the charmap that
// turns codes into FreeType glyph indices. Position 0 of the list stands for
// "no glyph".
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "graphics/font/ft_charmap.h"
#include "graphics/font/ft_point.h"
#include "graphics/font/ft_vector.h"

class FTFace;
class FTGlyph;

class FTGlyphStore {
public:
    explicit FTGlyphStore(FTFace* face);
    ~FTGlyphStore();

    FTGlyphStore(const FTGlyphStore&) = delete;
    FTGlyphStore& operator=(const FTGlyphStore&) = delete;

    bool select_encoding(FT_Encoding encoding);
    unsigned get_font_index(uint32_t code) const { return charmap_.get_font_index(code); }

    // Takes ownership of the glyph and files it under the code.
    void add(FTGlyph* glyph, uint32_t code);
    FTGlyph* get_glyph(uint32_t code) const;

    // Box of the code's glyph; only asked for codes whose glyph exists.
    BoundingBox get_bbox(uint32_t code) const;
    // Advance of the code's glyph plus the kerning towards the next code.
    float get_advance(uint32_t code, uint32_t next) const;
    // Draws the code's glyph at the pen; returns kerning plus advance. While
    // the face reports an error nothing is drawn and only the kerning returns.
    Point3 render(uint32_t code, uint32_t next, const Point3& pen, int render_mode);

    // Glyph-list entries, including the empty one at position 0.
    size_t get_glyph_list_size() const { return glyphs_.size(); }
    FT_Error get_error() const { return err_; }

private:
    FTFace* face_;
    FTCharmap charmap_;
    FTVector<FTGlyph*> glyphs_;
    FT_Error err_ = 0;
};
