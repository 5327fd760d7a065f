// The per-font glyph list.
#include "graphics/font/ft_glyph_store.h"

#include "graphics/font/ft_face.h"
#include "graphics/font/ft_glyph.h"

FTGlyphStore::FTGlyphStore(FTFace* face) : face_(face), charmap_(face) {
    // Entry 0 is null, so a code the charmap maps to position 0 resolves to no glyph; glyphs that
    // are added start at position 1.
    glyphs_.push_back(nullptr);
}

FTGlyphStore::~FTGlyphStore() {
    for (FTGlyph* glyph : glyphs_) {
        // Deleting the null entry at position 0 does nothing.
        delete glyph;
    }
    glyphs_.clear();
}

bool FTGlyphStore::select_encoding(FT_Encoding encoding) {
    const bool ok = charmap_.select_encoding(encoding);
    err_ = charmap_.get_error();
    return ok;
}

void FTGlyphStore::add(FTGlyph* glyph, uint32_t code) {
    // The position is taken before the push, so it is the new glyph's slot: with 3 entries the
    // glyph goes to position 3.
    charmap_.insert_index(code, static_cast<int32_t>(glyphs_.size()));
    glyphs_.push_back(glyph);
}

FTGlyph* FTGlyphStore::get_glyph(uint32_t code) const {
    const unsigned i = charmap_.get_glyph_list_index(code);
    // An index outside the list gives null instead of reading past it.
    return i < glyphs_.size() ? glyphs_[i] : nullptr;
}

BoundingBox FTGlyphStore::get_bbox(uint32_t code) const {
    const FTGlyph* glyph = get_glyph(code);
    return glyph != nullptr ? glyph->get_bbox() : BoundingBox();
}

float FTGlyphStore::get_advance(uint32_t code, uint32_t next) const {
    const unsigned left = get_font_index(code);
    const unsigned right = get_font_index(next);
    const FTGlyph* glyph = get_glyph(code);
    if (glyph == nullptr) {
        return 0.0f;
    }
    // Kerning uses FreeType glyph indices, not codes, and only its x part counts toward the
    // advance.
    return static_cast<float>(face_->kern_advance(left, right).x) + glyph->get_advance();
}

Point3 FTGlyphStore::render(uint32_t code, uint32_t next, const Point3& pen, int render_mode) {
    const unsigned left = get_font_index(code);
    const unsigned right = get_font_index(next);
    Point3 kern = face_->kern_advance(left, right);
    FTGlyph* glyph = get_glyph(code);
    // The kerning is returned even when nothing is drawn, so the pen still moves.
    if (face_->get_error() == 0 && glyph != nullptr) {
        kern += glyph->render(pen, render_mode);
    }
    return kern;
}
