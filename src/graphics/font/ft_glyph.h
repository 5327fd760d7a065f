// FTGlyph: advance and outline box of one glyph; FTTextureGlyph: a glyph whose
// coverage bitmap lives in a cell of an alpha atlas texture and is drawn as one
// textured quad (laid out for y pointing up).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <vector>

#include "graphics/font/ft_point.h"

class FTGlyph {
public:
    // Takes advance and outline box from the slot; a null slot leaves both zero.
    explicit FTGlyph(FT_GlyphSlot glyph);
    virtual ~FTGlyph() = default;

    FTGlyph(const FTGlyph&) = delete;
    FTGlyph& operator=(const FTGlyph&) = delete;

    // Draws the glyph at the pen and returns its advance.
    virtual const Point3& render(const Point3& pen, int render_mode) = 0;
    virtual float get_advance() const { return static_cast<float>(advance_.x); }
    virtual const BoundingBox& get_bbox() const { return bbox_; }
    virtual FT_Error get_error() const { return err_; }

protected:
    Point3 advance_;
    BoundingBox bbox_;
    FT_Error err_ = 0;
};

// The atlas last bound by a glyph draw. Text rendering resets it to 0 so that
// the first glyph of every text binds its atlas.
extern unsigned active_texture;

class FTTextureGlyph : public FTGlyph {
public:
    // Rasterises the slot's glyph (stroked in outline mode) and copies its
    // bitmap into the atlas at (x_offset, y_offset); the atlas is width x
    // height texels. A glyph whose bitmap would be larger than the atlas is
    // left blank (see render_atlas_glyph), its advance kept.
    FTTextureGlyph(FT_GlyphSlot glyph, unsigned texture, int x_offset, int y_offset, int width,
                   int height, bool outline);
    ~FTTextureGlyph() override = default;

    const Point3& render(const Point3& pen, int render_mode) override;

    int get_dest_width() const { return destWidth; }
    int get_dest_height() const { return destHeight; }
    const Point3& get_corner() const { return corner_; }
    const Point3& get_uv_first() const { return uv_[0]; }
    const Point3& get_uv_second() const { return uv_[1]; }
    unsigned get_texture() const { return texture_; }

private:
    void upload(const FT_Bitmap& bitmap, int x_offset, int y_offset);

    int destWidth = 0;
    int destHeight = 0;
    Point3 corner_;
    Point3 uv_[2];
    unsigned texture_ = 0;
};

// The slot's glyph as an atlas cell holds it: stroked in outline mode, then
// rendered to a coverage bitmap. Null, with FreeType's error, when the glyph
// cannot be rendered, or when its bitmap would be wider than most_width or
// taller than most_height pixels (the atlas's sides; error
// FT_Err_Raster_Overflow): a damaged font can give a glyph an outline tens of
// thousands of pixels across, whose bitmap would take hundreds of megabytes
// and seconds to clear, and could never be shown. The caller frees the glyph
// it gets with FT_Done_Glyph.
FT_BitmapGlyph render_atlas_glyph(FT_GlyphSlot glyph, bool outline, int most_width, int most_height,
                                  FT_Error& error);

// Makes the bitmap's coverage a top-down 8-bit array of width x rows bytes
// with no row padding (0 = empty, 255 = full). Gray bitmaps whose rows are
// already tight need no copy: false is returned and out is left alone.
// Otherwise out receives the converted rows and true is returned.
bool tight_coverage(FT_Library library, const FT_Bitmap& bitmap, std::vector<unsigned char>& out);

// Reports a failed upload check on standard error: the first failures of each
// check (counted in failures) get one line each, the last of them followed by
// a closing line; later failures are silent.
void report_failed_check(int& failures, const char* file, int line, const char* text);
