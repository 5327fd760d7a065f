// Charmaps, the glyph-index cache and the code-to-glyph-list map.
#include "graphics/font/ft_charmap.h"

#include "graphics/font/ft_face.h"

int32_t FTCharToGlyphIndexMap::find(uint32_t code) const {
    if (code >= kCodeLimit) {
        // The shared entry is -1 until some code at or above kCodeLimit is inserted, which reads
        // as 0.
        return beyond_range_ < 0 ? 0 : beyond_range_;
    }
    if (!level1_) {
        return 0;
    }
    // The code splits into three 7-bit indices: 0x1F600 gives 7 at this level, 108 at the next and
    // 0 in the leaf. A table missing at any level means nothing was inserted under it.
    const Level2& level2 = level1_[(code >> 14) & 127];
    if (!level2) {
        return 0;
    }
    const Leaf& leaf = level2[(code >> 7) & 127];
    if (!leaf) {
        return 0;
    }
    // Leaves start filled with -1, so a code never inserted into an existing leaf also reads 0.
    const int32_t position = leaf[code & 127];
    return position < 0 ? 0 : position;
}

void FTCharToGlyphIndexMap::insert(uint32_t code, int32_t position) {
    if (code >= kCodeLimit) {
        beyond_range_ = position;
        return;
    }
    if (!level1_) {
        // Tables are made lazily, only along the path of an inserted code, 128 entries per level.
        level1_ = std::make_unique<Level2[]>(kSide);
    }
    Level2& level2 = level1_[(code >> 14) & 127];
    if (!level2) {
        level2 = std::make_unique<Leaf[]>(kSide);
    }
    Leaf& leaf = level2[(code >> 7) & 127];
    if (!leaf) {
        leaf = std::make_unique<int32_t[]>(kSide);
        for (unsigned i = 0; i < kSide; ++i) {
            leaf[i] = -1;
        }
    }
    leaf[code & 127] = position;
}

void FTCharToGlyphIndexMap::clear() {
    // Freeing the top table frees every level below it through unique_ptr ownership.
    level1_.reset();
    beyond_range_ = -1;
}

FTCharmap::FTCharmap(FTFace* face) {
    // Without a face, face_ stays null and the cache stays all 0, so select_encoding later fails
    // with the same handle error.
    if (face == nullptr || face->get_face() == nullptr) {
        err_ = FT_Err_Invalid_Face_Handle;
        return;
    }
    face_ = *face->get_face();
    if (face_->charmap == nullptr) {
        if (face_->num_charmaps == 0) {
            err_ = FT_Err_Invalid_CharMap_Format;
            return;
        }
        err_ = FT_Set_Charmap(face_, face_->charmaps[0]);
        if (err_ != 0 || face_->charmap == nullptr) {
            return;  // no charmap: the cache stays all 0 (no glyph)
        }
    }
    encoding_ = face_->charmap->encoding;
    fill_index_cache();
}

FTCharmap::~FTCharmap() {
    glyph_list_map_.clear();
}

void FTCharmap::fill_index_cache() {
    // Filled through FreeType so that get_font_index answers codes 0..127 without a call.
    for (unsigned code = 0; code < font_config::kCachedCodes; ++code) {
        index_cache_[code] = FT_Get_Char_Index(face_, code);
    }
}

bool FTCharmap::select_encoding(FT_Encoding encoding) {
    // Asking for the encoding in force makes no FreeType call and keeps the map and cache.
    if (encoding == encoding_) {
        err_ = 0;
        return true;
    }
    if (face_ == nullptr) {
        err_ = FT_Err_Invalid_Face_Handle;
        return false;
    }
    err_ = FT_Select_Charmap(face_, encoding);
    if (err_ == 0) {
        encoding_ = encoding;
        // Positions stored under the old encoding no longer match its codes, so they are dropped.
        glyph_list_map_.clear();
        fill_index_cache();
    }
    return err_ == 0;
}

unsigned FTCharmap::get_font_index(uint32_t code) const {
    if (code < font_config::kCachedCodes) {
        return index_cache_[code];
    }
    // Codes beyond Unicode show the missing glyph; they share one glyph-list
    // entry, so they must share its glyph index too.
    if (code >= FTCharToGlyphIndexMap::kCodeLimit || face_ == nullptr) {
        return 0;
    }
    return FT_Get_Char_Index(face_, code);
}

unsigned FTCharmap::get_glyph_list_index(uint32_t code) const {
    return static_cast<unsigned>(glyph_list_map_.find(code));
}

void FTCharmap::insert_index(uint32_t code, int32_t position) {
    glyph_list_map_.insert(code, position);
}
