// FTFace: one open FreeType face (from a file or from memory) with its glyph
// count, its charmap encodings, its character size and a precomputed kerning
// table for glyph indices below 128. Failures are kept in the error code;
// nothing is printed and nothing throws.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <memory>

#include "graphics/font/ft_point.h"
#include "graphics/font/ft_size.h"

class FTFace {
public:
    // Opens face 0 of the file. With precompute_kerning, a face with kerning
    // data gets its table for glyph indices 0..127 at once.
    explicit FTFace(const char* path, bool precompute_kerning = true);
    // Opens a face held in memory; the buffer must outlive the face.
    FTFace(const unsigned char* buffer, size_t size, bool precompute_kerning = true);
    virtual ~FTFace();

    FTFace(const FTFace&) = delete;
    FTFace& operator=(const FTFace&) = delete;

    // Attaches a metrics file (or one held in memory); true on success.
    bool attach(const char* path);
    bool attach(const unsigned char* buffer, size_t size);

    // Applies the point size at the resolution (both axes) to the face and
    // returns a copy of the face's size.
    FTSize set_size(unsigned point_size, unsigned resolution);

    unsigned get_charmap_count() const;
    // One encoding per charmap in face order; made on first call. Null
    // without a face.
    const FT_Encoding* get_charmap_list();

    int get_glyph_count() const { return glyph_count_; }

    // Kerning between two glyph indices in pixels (x, y, 0); zero when the
    // face has none or either index is 0.
    Point3 kern_advance(unsigned left, unsigned right);

    // Loads the glyph into the face's slot; null on failure.
    FT_GlyphSlot load_glyph(unsigned index, FT_Int32 load_flags);

    // Slot holding the face handle; null when the face is not open.
    FT_Face* get_face() const { return face_; }
    FT_Error get_error() const { return err_; }
    bool has_kerning() const { return has_kerning_; }
    bool has_kerning_cache() const { return kerning_cache_ != nullptr; }

private:
    void finish_open(bool precompute_kerning);
    void build_kerning_cache();

    FT_Face* face_ = nullptr;
    FTSize char_size_;
    int glyph_count_ = 0;
    std::unique_ptr<FT_Encoding[]> encodings_;
    bool has_kerning_ = false;
    std::unique_ptr<double[]> kerning_cache_;  // (x, y) for right * 128 + left
    FT_Error err_ = 0;
};
