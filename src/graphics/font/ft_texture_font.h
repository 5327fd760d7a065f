// FTTextureFont: the runtime's font kind. Glyphs are rasterised once, with
// FreeType's auto-hinter, into alpha atlas textures sized for the whole face
// and drawn as textured quads in the current OpenGL colour.
#pragma once

#include <cstdint>

#include "graphics/font/ft_font.h"
#include "graphics/font/ft_vector.h"

// Smallest power of two >= n (0 for 0), but at most maximum.
uint32_t next_pow2_clamped(uint32_t n, uint32_t maximum);

struct AtlasSize {
    int width = 0;
    int height = 0;
    bool operator==(const AtlasSize&) const = default;
};

// Atlas size that holds glyph_count cells of cell_width x cell_height with the
// padding at the edges, each side a power of two of at most maximum. Worked in
// 64 bits, so no face's box or glyph count can overflow it.
AtlasSize compute_atlas_size(int cell_width, int cell_height, int glyph_count, int padding,
                             int maximum);

class FTTextureFont : public FTFont {
public:
    FTTextureFont(const char* path, bool outline = false);
    // From a file's bytes (see FTFont).
    explicit FTTextureFont(std::vector<char> file, bool outline = false);
    ~FTTextureFont() override;

    // Drops every atlas, then sets the size.
    bool set_face_size(unsigned point_size, unsigned resolution) override;
    Point3 render(const char16_t* text, int length, Point3 position, Point3 spacing,
                  int render_mode) override;
    Point3 render(const char* text, int length, Point3 position, Point3 spacing,
                  int render_mode) override;
    // Places the glyph in the atlas being filled (opening one when needed).
    FTGlyph* make_glyph(FT_GlyphSlot slot) override;

    // Makes a new empty atlas of the size calculate_texture_size gives.
    unsigned create_texture();
    void calculate_texture_size();

    const FTVector<unsigned>& get_atlases() const { return atlases_; }
    int get_atlas_width() const { return atlas_width_; }
    int get_atlas_height() const { return atlas_height_; }
    int get_max_texture_size() const { return max_texture_size_; }
    int get_padding() const { return padding_; }
    int get_x_offset() const { return x_offset_; }
    int get_y_offset() const { return y_offset_; }

private:
    void compute_glyph_cell();
    void drop_atlases();

    int max_texture_size_ = 0;
    int atlas_width_ = 0;
    int atlas_height_ = 0;
    FTVector<unsigned> atlases_;
    int glyph_height_ = 0;
    int glyph_width_ = 0;
    int padding_;
    int glyph_count_;
    int x_offset_ = 0;
    int y_offset_ = 0;
    bool outline_;
};
