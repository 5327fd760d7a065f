// FTFont: a face at one size that makes glyphs on demand and measures and
// draws 8-bit (UTF-8) and 16-bit (UTF-16) text. Lengths count characters; -1
// means up to the terminating zero, which always ends a text.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

#include "graphics/font/ft_face.h"
#include "graphics/font/ft_point.h"
#include "graphics/font/ft_size.h"

class FTGlyph;
class FTGlyphStore;

class FTFont {
public:
    // Opens the face of the file (kerning precomputed); no size is set yet.
    explicit FTFont(const char* path);
    // Opens the face of a file's bytes, which the font keeps as long as the
    // face needs them.
    explicit FTFont(std::vector<char> file);
    virtual ~FTFont();

    FTFont(const FTFont&) = delete;
    FTFont& operator=(const FTFont&) = delete;

    virtual void set_glyph_load_flags(int flags) { load_flags_ = flags; }
    virtual bool set_charmap(FT_Encoding encoding);
    virtual unsigned get_charmap_count() const { return face_.get_charmap_count(); }
    virtual const FT_Encoding* get_charmap_list() { return face_.get_charmap_list(); }
    virtual float get_ascender() const { return char_size_.get_ascender(); }
    virtual float get_descender() const { return char_size_.get_descender(); }
    // Height of the face's global box at the current size.
    virtual float get_line_height() const { return char_size_.get_height(); }
    virtual unsigned get_face_size() const { return char_size_.get_char_size(); }
    // Sets the size; every glyph made so far is dropped. False on failure, after
    // which the font has no glyphs until a size change succeeds.
    virtual bool set_face_size(unsigned point_size, unsigned resolution);

    virtual BoundingBox get_bbox(const char16_t* text, int length, Point3 position, Point3 spacing);
    virtual BoundingBox get_bbox(const char* text, int length, Point3 position, Point3 spacing);
    virtual float get_advance(const char16_t* text, int length, Point3 spacing);
    virtual float get_advance(const char* text, int length, Point3 spacing);
    // Draws the text with the pen starting at position; returns the pen after it.
    virtual Point3 render(const char16_t* text, int length, Point3 position, Point3 spacing,
                          int render_mode);
    virtual Point3 render(const char* text, int length, Point3 position, Point3 spacing,
                          int render_mode);

    // Makes the glyph object for a loaded FreeType glyph slot.
    virtual FTGlyph* make_glyph(FT_GlyphSlot slot) = 0;

    // Makes the code's glyph unless it exists; false when it cannot be made.
    bool check_glyph(uint32_t code);

    FT_Error get_error() const { return err_; }
    FTFace& get_face() { return face_; }
    const FTSize& get_char_size_object() const { return char_size_; }
    // Null when the face did not open or the last size change failed.
    FTGlyphStore* get_glyph_store() const { return glyph_store_; }

private:
    template <typename Unit>
    BoundingBox bbox_of(const Unit* text, int length, Point3 position, Point3 spacing);
    template <typename Unit>
    float advance_of(const Unit* text, int length, Point3 spacing);
    template <typename Unit>
    Point3 render_text(const Unit* text, int length, Point3 position, Point3 spacing,
                       int render_mode);

    std::vector<char> file_;  // before face_: the face reads it until it closes
    FTFace face_;
    FTSize char_size_;
    int load_flags_ = 0;
    FT_Error err_ = 0;
    FTGlyphStore* glyph_store_ = nullptr;
};
