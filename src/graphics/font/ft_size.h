// FTSize: the character size set on a face and the pixel metrics derived from
// it. Setting the size it already has makes no FreeType call.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

class FTSize {
public:
    FTSize() = default;
    FTSize(const FTSize&) = default;
    FTSize& operator=(const FTSize&) = default;
    virtual ~FTSize() = default;

    // Sets point size and resolutions (dots per inch) on the face in the slot.
    // True on success; a failure leaves the stored size as it was.
    bool set_char_size(FT_Face* face, unsigned point_size, unsigned x_resolution,
                       unsigned y_resolution);

    unsigned get_char_size() const { return size_; }

    // Metrics in pixels; 0 while no size has been set.
    float get_ascender() const;
    float get_descender() const;
    // Height and width of the face's global bounding box at this size (for a
    // scalable face), else the size's line height and maximum advance.
    float get_height() const;
    float get_width() const;
    float get_underline() const { return 0.0f; }

    FT_Error get_error() const { return err_; }

private:
    // The face is usable for the bounding-box metrics.
    bool scales_by_bbox(FT_Face face) const;

    FT_Face* face_ = nullptr;
    FT_Size size_object_ = nullptr;
    unsigned size_ = 0;
    unsigned x_resolution_ = 0;
    unsigned y_resolution_ = 0;
    FT_Error err_ = 0;
};
