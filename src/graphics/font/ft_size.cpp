// Character sizes and their metrics.
#include "graphics/font/ft_size.h"

bool FTSize::set_char_size(FT_Face* face, unsigned point_size, unsigned x_resolution,
                           unsigned y_resolution) {
    // The same values make no FreeType call and repeat the last result, so a failed size asked for
    // again returns false without a retry.
    if (point_size == size_ && x_resolution == x_resolution_ && y_resolution == y_resolution_) {
        return err_ == 0;
    }
    if (face == nullptr || *face == nullptr) {
        err_ = FT_Err_Invalid_Face_Handle;
        return false;
    }
    // Point size goes to 26.6 fixed point (12 points is 768); a char width of 0 means the same as
    // the height.
    err_ = FT_Set_Char_Size(*face, 0, static_cast<FT_F26Dot6>(point_size) * 64, x_resolution,
                            y_resolution);
    if (err_ == 0) {
        face_ = face;
        size_ = point_size;
        x_resolution_ = x_resolution;
        y_resolution_ = y_resolution;
        // The face's active size object is kept, and the metric getters read it.
        size_object_ = (*face)->size;
    }
    return err_ == 0;
}

float FTSize::get_ascender() const {
    if (size_object_ == nullptr) {
        return 0.0f;
    }
    // Size metrics are 26.6 fixed point, so dividing by 64 gives pixels.
    return static_cast<float>(size_object_->metrics.ascender) / 64.0f;
}

float FTSize::get_descender() const {
    if (size_object_ == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(size_object_->metrics.descender) / 64.0f;
}

bool FTSize::scales_by_bbox(FT_Face face) const {
    // A face claiming zero units per em would divide by zero: it is measured
    // like a bitmap face instead.
    return FT_IS_SCALABLE(face) && face->units_per_EM != 0;
}

float FTSize::get_height() const {
    if (size_object_ == nullptr || face_ == nullptr || *face_ == nullptr) {
        return 0.0f;
    }
    FT_Face face = *face_;
    if (scales_by_bbox(face)) {
        // The global box in font units is scaled by pixels per em: yMax 2000, yMin -500, 2048
        // units per em and y_ppem 16 give 2500*16/2048 = 19.53125.
        return static_cast<float>(face->bbox.yMax - face->bbox.yMin) *
               static_cast<float>(size_object_->metrics.y_ppem) /
               static_cast<float>(face->units_per_EM);
    }
    // Faces that are not scalable, or that have zero units per em, fall back to the size's line
    // height.
    return static_cast<float>(size_object_->metrics.height) / 64.0f;
}

float FTSize::get_width() const {
    if (size_object_ == nullptr || face_ == nullptr || *face_ == nullptr) {
        return 0.0f;
    }
    FT_Face face = *face_;
    if (scales_by_bbox(face)) {
        return static_cast<float>(face->bbox.xMax - face->bbox.xMin) *
               static_cast<float>(size_object_->metrics.x_ppem) /
               static_cast<float>(face->units_per_EM);
    }
    // The width falls back to the widest advance at this size.
    return static_cast<float>(size_object_->metrics.max_advance) / 64.0f;
}
