// Atlas sizing, glyph placement and the render wrappers of texture fonts.
#include "graphics/font/ft_texture_font.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

#include "core/numeric.h"
#include "graphics/font/font_config.h"
#include "graphics/font/ft_glyph.h"

// Rounds up by smearing the highest set bit of n - 1 into every lower bit and adding 1, so 100
// gives 99 = 0b1100011, smeared to 127, then 128. For n = 0 the subtraction wraps to all ones and
// the add wraps back to 0.
uint32_t next_pow2_clamped(uint32_t n, uint32_t maximum) {
    uint32_t v = n - 1;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    v += 1;
    return std::min(v, maximum);
}

namespace {

// next_pow2_clamped of a 64-bit need: anything beyond the maximum is the maximum.
int side_for(int64_t need, int maximum) {
    // A negative maximum counts as 0, and a need above the maximum is cut to it before the 32-bit
    // call, so the result never exceeds the maximum.
    const uint32_t max = static_cast<uint32_t>(std::max(maximum, 0));
    const uint32_t n = need > static_cast<int64_t>(max) ? max : static_cast<uint32_t>(need);
    return static_cast<int>(next_pow2_clamped(n, max));
}

// One side of the glyph cell: the box side rounded, at least 1 and at most
// kMaxCellEms ems of ppem pixels (when the size has a ppem).
int cell_side(float box_side, unsigned ppem) {
    // Adding 0.5 and truncating rounds a non-negative side to the nearest pixel: 15.6 becomes 16.
    int64_t side = truncate_to_int(static_cast<double>(box_side) + 0.5);
    if (ppem > 0) {
        side = std::min<int64_t>(side, int64_t{ppem} * font_config::kMaxCellEms);
    }
    return static_cast<int>(std::max<int64_t>(side, 1));
}

}  // namespace

// Example: cells of 20 x 16, 100 glyphs, padding 3, maximum 1024. The width need of 2006 is cut to
// 1024. That leaves (1024 - 6) / 20 = 50 cells per row and 2 rows, so the height need is 38, which
// rounds up to 64.
AtlasSize compute_atlas_size(int cell_width, int cell_height, int glyph_count, int padding,
                             int maximum) {
    AtlasSize size;
    const int64_t count = std::max(glyph_count, 0);
    size.width = side_for(int64_t{cell_width} * count + 2 * int64_t{padding}, maximum);
    // The row count is taken from the width actually chosen, not the ideal width, so the rows fit
    // the clamped side.
    int64_t per_row = (int64_t{size.width} - 2 * int64_t{padding}) / std::max(cell_width, 1);
    // The padding can leave less room than one cell. At least one cell per row keeps the division
    // below from dividing by zero.
    if (per_row <= 0) {
        per_row = 1;
    }
    const int64_t rows = (count + per_row - 1) / per_row;
    size.height = side_for(int64_t{cell_height} * rows + 2 * int64_t{padding}, maximum);
    return size;
}

// The padding depends on outline, and the glyph count of the whole face sizes every atlas.
FTTextureFont::FTTextureFont(const char* path, bool outline)
    : FTFont(path),
      padding_(outline ? font_config::kOutlineGlyphPadding : font_config::kGlyphPadding),
      glyph_count_(get_face().get_glyph_count()),
      outline_(outline) {
    set_glyph_load_flags(FT_LOAD_FORCE_AUTOHINT);
}

FTTextureFont::FTTextureFont(std::vector<char> file, bool outline)
    : FTFont(std::move(file)),
      padding_(outline ? font_config::kOutlineGlyphPadding : font_config::kGlyphPadding),
      glyph_count_(get_face().get_glyph_count()),
      outline_(outline) {
    set_glyph_load_flags(FT_LOAD_FORCE_AUTOHINT);
}

// Deletes this font's atlas textures through OpenGL.
FTTextureFont::~FTTextureFont() {
    drop_atlases();
}

// Deletes every atlas name in one call. The count is read from the face again so the next atlas is
// sized from the face as it is now.
void FTTextureFont::drop_atlases() {
    if (!atlases_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(atlases_.size()), atlases_.data());
        atlases_.clear();
        glyph_count_ = get_face().get_glyph_count();
    }
}

bool FTTextureFont::set_face_size(unsigned point_size, unsigned resolution) {
    // Atlases laid out for the old cell size are dropped first, so glyphs of the new size open a
    // fresh atlas sized for the new cell.
    drop_atlases();
    return FTFont::set_face_size(point_size, resolution);
}

void FTTextureFont::compute_glyph_cell() {
    const FTSize& size = get_char_size_object();
    const FT_Face face = *get_face().get_face();
    // A face without a size object gives ppem 0, which leaves the cell uncapped by ems.
    const FT_Size_Metrics* metrics = face->size != nullptr ? &face->size->metrics : nullptr;
    glyph_height_ = cell_side(size.get_height(), metrics != nullptr ? metrics->y_ppem : 0);
    glyph_width_ = cell_side(size.get_width(), metrics != nullptr ? metrics->x_ppem : 0);
}

void FTTextureFont::calculate_texture_size() {
    // The GL limit is queried only once. The default stands if the query writes nothing, and the
    // clamp keeps the side between 1 and kAtlasSideLimit.
    if (max_texture_size_ == 0) {
        max_texture_size_ = font_config::kDefaultMaxTextureSize;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
        max_texture_size_ = std::clamp(max_texture_size_, 1, font_config::kAtlasSideLimit);
    }
    const AtlasSize size =
        compute_atlas_size(glyph_width_, glyph_height_, glyph_count_, padding_, max_texture_size_);
    atlas_width_ = size.width;
    atlas_height_ = size.height;
}

unsigned FTTextureFont::create_texture() {
    calculate_texture_size();
    // The GL_ALPHA texture has one byte per texel. The zeroed buffer makes every part not yet
    // drawn into transparent.
    const std::vector<unsigned char> blank(
        static_cast<size_t>(atlas_width_) * static_cast<size_t>(atlas_height_), 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    // The new texture is left bound after the call.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlas_width_, atlas_height_, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, blank.data());
    return name;
}

// The cell is recomputed for every glyph, and the first glyph opens the first atlas with both
// offsets at the padding.
FTGlyph* FTTextureFont::make_glyph(FT_GlyphSlot slot) {
    compute_glyph_cell();
    if (atlases_.empty()) {
        atlases_.push_back(create_texture());
        x_offset_ = padding_;
        y_offset_ = padding_;
    }
    // Offsets are worked in 64 bits: a face's cell may be near the int limit.
    if (int64_t{x_offset_} > int64_t{atlas_width_} - glyph_width_) {
        x_offset_ = padding_;
        const int64_t y = int64_t{y_offset_} + glyph_height_;
        if (y > int64_t{atlas_height_} - glyph_height_) {
            atlases_.push_back(create_texture());
            y_offset_ = padding_;
        } else {
            y_offset_ = static_cast<int>(y);
        }
    }
    FTTextureGlyph* glyph = new FTTextureGlyph(slot, atlases_.back(), x_offset_, y_offset_,
                                               atlas_width_, atlas_height_, outline_);
    const BoundingBox& box = glyph->get_bbox();
    // The pen advances by the glyph's own box width plus the padding, rounded, not by the cell
    // width. The sum is capped at INT32_MAX so it fits back into an int.
    const int64_t step = truncate_to_int(box.upper.x - box.lower.x + padding_ + 0.5);
    x_offset_ = static_cast<int>(std::min<int64_t>(int64_t{x_offset_} + step, INT32_MAX));
    return glyph;
}

namespace {

template <typename Unit>
Point3 render_in_atlases(FTTextureFont& font, const Unit* text, int length, Point3 position,
                         Point3 spacing, int render_mode) {
    // Saves the enable, colour-buffer and accumulation state that the text draw changes;
    // glPopAttrib restores it.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // With modulate, each glyph's alpha texel scales the current OpenGL colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    active_texture = 0;
    // The call names the base class, so it reaches FTFont's layout rather than coming back into
    // this override.
    const Point3 pen = font.FTFont::render(text, length, position, spacing, render_mode);
    glPopAttrib();
    return pen;
}

}  // namespace

Point3 FTTextureFont::render(const char16_t* text, int length, Point3 position, Point3 spacing,
                             int render_mode) {
    return render_in_atlases(*this, text, length, position, spacing, render_mode);
}

Point3 FTTextureFont::render(const char* text, int length, Point3 position, Point3 spacing,
                             int render_mode) {
    return render_in_atlases(*this, text, length, position, spacing, render_mode);
}
