// Glyph metrics, rasterising a glyph into its atlas cell, and drawing it.
#include "graphics/font/ft_glyph.h"

#include <GL/glew.h>

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graphics/font/font_config.h"
#include "graphics/font/ft_library.h"
#include "graphics/shaded_pixels.h"

// Shared by every FTTextureGlyph; if an atlas is bound elsewhere without updating this, render
// would skip its own bind and draw from the wrong texture.
unsigned active_texture = 0;

// A failed check reports itself (rate-limited per check) and the upload goes on.
#define FONT_CHECK(condition, text)                                       \
    do {                                                                  \
        if (!(condition)) {                                               \
            static int failures = 0;                                      \
            report_failed_check(failures, __FILE_NAME__, __LINE__, text); \
        }                                                                 \
    } while (0)

void report_failed_check(int& failures, const char* file, int line, const char* text) {
    // failures is the static counter of a single FONT_CHECK expansion, so each check site has its
    // own limit.
    if (failures >= font_config::kCheckReportLimit) {
        return;
    }
    std::fprintf(stderr, "ASSERTION FAILED (%s:%d): %s\n", file, line, text);
    ++failures;
    // True only on the report that brings the count to the limit, so the closing line is printed
    // once per check.
    if (failures == font_config::kCheckReportLimit) {
        std::fputs("\\__ last warning for this assertion\n", stderr);
    }
}

FTGlyph::FTGlyph(FT_GlyphSlot glyph) {
    if (glyph == nullptr) {
        return;
    }
    // FreeType gives advances and outline coordinates in 26.6 fixed point, hence the division by
    // 64: an advance.x of 640 is 10 pixels.
    advance_ = Point3(static_cast<double>(glyph->advance.x) / 64.0,
                      static_cast<double>(glyph->advance.y) / 64.0, 0.0);
    FT_BBox box{};
    // The control box spans all outline points, including curve control points, so it can be
    // slightly larger than the inked area.
    FT_Outline_Get_CBox(&glyph->outline, &box);
    bbox_ = BoundingBox(
        Point3(static_cast<double>(box.xMin) / 64.0, static_cast<double>(box.yMin) / 64.0, 0.0),
        Point3(static_cast<double>(box.xMax) / 64.0, static_cast<double>(box.yMax) / 64.0, 0.0));
}

bool tight_coverage(FT_Library library, const FT_Bitmap& bitmap, std::vector<unsigned char>& out) {
    const unsigned width = bitmap.width;
    const unsigned rows = bitmap.rows;
    // Eight-bit gray rows with a pitch equal to the width are already top-down and unpadded; a
    // negative pitch never passes this test.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256 &&
        bitmap.pitch == static_cast<int>(width)) {
        return false;
    }
    // Zero-filled first, so a failed conversion below still leaves a blank cell of the right size.
    out.assign(static_cast<size_t>(width) * rows, 0);

    const FT_Bitmap* source = &bitmap;
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        // Conversion with alignment 1 gives one byte per pixel; a result of other dimensions is
        // refused so the copy loop cannot read past it.
        if (library == nullptr || FT_Bitmap_Convert(library, &bitmap, &converted, 1) != 0 ||
            converted.width != width || converted.rows != rows) {
            if (library != nullptr) {
                FT_Bitmap_Done(library, &converted);
            }
            return true;  // unconvertible: the cell stays empty
        }
        source = &converted;
    }

    // Coverage levels 0..num_grays-1 are spread over 0..255.
    const unsigned top_level = source->num_grays > 1 ? source->num_grays - 1u : 1u;
    const int pitch = source->pitch;
    const size_t stride = static_cast<size_t>(std::abs(pitch));
    for (unsigned r = 0; r < rows; ++r) {
        // A negative pitch means the buffer starts with the bottom row.
        const unsigned char* row = source->buffer + (pitch >= 0 ? r : rows - 1 - r) * stride;
        for (unsigned c = 0; c < width; ++c) {
            unsigned v = row[c];
            if (top_level != 255) {
                // With num_grays 2 (a converted mono bitmap) level 1 becomes 255; with num_grays
                // 16, level 7 becomes 7*255/15 = 119.
                v = v >= top_level ? 255u : v * 255u / top_level;
            }
            out[static_cast<size_t>(r) * width + c] = static_cast<unsigned char>(v);
        }
    }
    if (source == &converted) {
        FT_Bitmap_Done(library, &converted);
    }
    return true;
}

FT_BitmapGlyph render_atlas_glyph(FT_GlyphSlot glyph, bool outline, int most_width, int most_height,
                                  FT_Error& error) {
    // With no library, stroking is skipped and outline mode renders the plain glyph.
    FT_Library* library_slot = FontLibrary::instance().get_library();
    FT_Library library = library_slot != nullptr ? *library_slot : nullptr;

    FT_Glyph object = nullptr;
    // The copy is a standalone glyph owned here; every failure path below frees it.
    error = FT_Get_Glyph(glyph, &object);
    if (error != 0 || object == nullptr) {
        return nullptr;
    }

    if (outline && library != nullptr) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library, &stroker) == 0) {
            FT_Stroker_Set(stroker, font_config::kOutlineRadius, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // With destroy set to 1, object is replaced by its outer border.
            FT_Glyph_StrokeBorder(&object, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }

    // The bitmap covers the outline's box on the pixel grid. A glyph that is
    // a bitmap already (a strike in the file) was made when it was loaded.
    if (object->format != FT_GLYPH_FORMAT_BITMAP) {
        FT_BBox box{};
        FT_Glyph_Get_CBox(object, FT_GLYPH_BBOX_PIXELS, &box);
        // The sides are compared as long long so huge coordinates cannot overflow; with a 512-wide
        // atlas, a box from -3 to 600 is 603 wide and is rejected before any bitmap is allocated.
        if (static_cast<long long>(box.xMax) - box.xMin > most_width ||
            static_cast<long long>(box.yMax) - box.yMin > most_height) {
            FT_Done_Glyph(object);
            error = FT_Err_Raster_Overflow;
            return nullptr;
        }
    }

    // Destroy set to 1 replaces object with the bitmap glyph; the null origin means no shift.
    error = FT_Glyph_To_Bitmap(&object, FT_RENDER_MODE_NORMAL, nullptr, 1);
    if (error != 0 || object->format != FT_GLYPH_FORMAT_BITMAP) {
        FT_Done_Glyph(object);
        return nullptr;
    }
    return reinterpret_cast<FT_BitmapGlyph>(object);
}

FTTextureGlyph::FTTextureGlyph(FT_GlyphSlot glyph, unsigned texture, int x_offset, int y_offset,
                               int width, int height, bool outline)
    : FTGlyph(glyph), texture_(texture) {
    if (glyph == nullptr) {
        return;
    }
    // On failure err_ holds the reason, and the glyph keeps the advance and box set by FTGlyph
    // with zero size, so it advances the pen but draws nothing.
    FT_BitmapGlyph bitmap_glyph = render_atlas_glyph(glyph, outline, width, height, err_);
    if (bitmap_glyph == nullptr) {
        return;
    }
    const FT_Bitmap& bitmap = bitmap_glyph->bitmap;

    destWidth = static_cast<int>(bitmap.width);
    destHeight = static_cast<int>(bitmap.rows);
    // A glyph with an empty bitmap, such as a space, skips the upload but still gets its texture
    // coordinates and corner.
    if (destWidth != 0 && destHeight != 0) {
        upload(bitmap, x_offset, y_offset);
    }

    // Texture coordinates are the cell's texel position over the atlas size: for a 512-wide atlas,
    // x_offset 64 and destWidth 10 give u from 0.125 to 0.14453125. They use destHeight after
    // upload, so they match any clipping done there.
    uv_[0] =
        Point3(static_cast<double>(x_offset) / width, static_cast<double>(y_offset) / height, 0.0);
    uv_[1] = Point3(static_cast<double>(x_offset + destWidth) / width,
                    static_cast<double>(y_offset + destHeight) / height, 0.0);
    // left and top place the bitmap's top-left corner relative to the pen, with y pointing up.
    corner_ = Point3(bitmap_glyph->left, bitmap_glyph->top, 0.0);
    // The pixels are already in the texture, so the bitmap glyph is freed here.
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(bitmap_glyph));
}

void FTTextureGlyph::upload(const FT_Bitmap& bitmap, int x_offset, int y_offset) {
    FT_Library* library_slot = FontLibrary::instance().get_library();
    std::vector<unsigned char> converted;
    const unsigned char* pixels = bitmap.buffer;
    // When no conversion is needed, the FreeType buffer is uploaded as it is.
    if (tight_coverage(library_slot != nullptr ? *library_slot : nullptr, bitmap, converted)) {
        pixels = converted.data();
    }

    // Saving the client pixel-store state lets the caller's unpack settings return after the
    // upload.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows are tightly packed bytes of any width; the default alignment of 4 would misread a
    // bitmap 10 pixels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    glBindTexture(GL_TEXTURE_2D, texture_);
    GLint w = 0;
    GLint h = 0;
    // The bound atlas's own size is read so the cell can be checked against it.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);

    // Widened so that offset plus size cannot overflow int.
    const long long x = x_offset;
    const long long y = y_offset;
    FONT_CHECK(x >= 0, "xOffset >= 0");
    FONT_CHECK(y >= 0, "yOffset >= 0");
    FONT_CHECK(destWidth >= 0, "destWidth >= 0");
    FONT_CHECK(destHeight >= 0, "destHeight >= 0");
    FONT_CHECK(x + destWidth <= w, "xOffset + destWidth <= w");
    FONT_CHECK(y + destHeight <= h, "yOffset + destHeight <= h");

    // A bitmap reaching below the atlas keeps its top rows.
    if (y + destHeight > h) {
        // destHeight is a member, so the quad drawn later shrinks too. With h 512, y 500 and
        // destHeight 20, 12 rows remain, and since rows go top first those are the top ones.
        destHeight = static_cast<int>(h - y);
    }
    // A negative height (y beyond the atlas) skips the upload.
    if (destHeight >= 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x_offset, y_offset, destWidth, destHeight, GL_ALPHA,
                        GL_UNSIGNED_BYTE, pixels);
    }
    glPopClientAttrib();
}

const Point3& FTTextureGlyph::render(const Point3& pen, int /*render_mode*/) {
    // Consecutive glyphs on the same atlas skip the rebind.
    if (active_texture != texture_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        active_texture = texture_;
    }
    // Flooring puts the quad on whole pixel coordinates.
    const float dx = std::floor(static_cast<float>(pen.x) + static_cast<float>(corner_.x));
    const float dy = std::floor(static_cast<float>(pen.y) + static_cast<float>(corner_.y));
    const float z = static_cast<float>(pen.z);
    const float right = dx + static_cast<float>(destWidth);
    // y points up and the corner is the bitmap's top, so the bottom edge lies destHeight below it.
    const float bottom = dy - static_cast<float>(destHeight);

    glBegin(GL_QUADS);
    // uv_[0].y is the cell's first uploaded row, which is the bitmap's top row, so it pairs with
    // the top edge dy.
    glTexCoord2d(uv_[0].x, uv_[0].y);
    glVertex3f(dx, dy, z);
    glTexCoord2d(uv_[0].x, uv_[1].y);
    glVertex3f(dx, bottom, z);
    glTexCoord2d(uv_[1].x, uv_[1].y);
    glVertex3f(right, bottom, z);
    glTexCoord2d(uv_[1].x, uv_[0].y);
    glVertex3f(right, dy, z);
    glEnd();
    count_shaded_quad({dx, dx, right, right}, {dy, bottom, bottom, dy}, ShadedKind::Glyph);
    // Only the glyph's own advance is returned; the glyph store adds the kerning.
    return advance_;
}
