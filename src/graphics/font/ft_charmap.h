// How a character code becomes a FreeType glyph index (FTCharmap, with a cache
// for codes 0..127) and where the glyph made for it sits in a font's glyph list
// (FTCharToGlyphIndexMap, a three-level table over the Unicode range).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>

#include "graphics/font/font_config.h"

class FTFace;

// Map from character code to glyph-list position. Codes 0..0x10FFFF each have
// their own entry; every code from 0x110000 up shares one further entry, so
// that undecodable text (whose codes all show the missing glyph) is cached
// like any other character instead of being made again on every use.
class FTCharToGlyphIndexMap {
public:
    static constexpr uint32_t kCodeLimit = 0x110000;

    FTCharToGlyphIndexMap() = default;
    virtual ~FTCharToGlyphIndexMap() = default;

    FTCharToGlyphIndexMap(const FTCharToGlyphIndexMap&) = delete;
    FTCharToGlyphIndexMap& operator=(const FTCharToGlyphIndexMap&) = delete;

    // Position stored for the code; 0 when none is.
    int32_t find(uint32_t code) const;
    void insert(uint32_t code, int32_t position);
    // Forgets every entry and frees the tables.
    void clear();

private:
    static constexpr unsigned kSide = 128;
    using Leaf = std::unique_ptr<int32_t[]>;
    using Level2 = std::unique_ptr<Leaf[]>;

    std::unique_ptr<Level2[]> level1_;
    int32_t beyond_range_ = -1;  // the shared entry of codes >= kCodeLimit
};

class FTCharmap {
public:
    // Uses the face's charmap in force, or its first one when none is.
    explicit FTCharmap(FTFace* face);
    virtual ~FTCharmap();

    FTCharmap(const FTCharmap&) = delete;
    FTCharmap& operator=(const FTCharmap&) = delete;

    FT_Encoding get_encoding() const { return encoding_; }
    // Switches to the face's charmap of that encoding; true on success. The
    // glyph-list map is cleared and the cache of codes 0..127 refilled.
    bool select_encoding(FT_Encoding encoding);

    // FreeType glyph index of the code; 0 when the face has none.
    unsigned get_font_index(uint32_t code) const;
    // Position in the glyph list; 0 when no glyph was made yet.
    unsigned get_glyph_list_index(uint32_t code) const;
    void insert_index(uint32_t code, int32_t position);

    FT_Error get_error() const { return err_; }

private:
    void fill_index_cache();

    FT_Encoding encoding_ = FT_ENCODING_NONE;
    FT_Face face_ = nullptr;
    FTCharToGlyphIndexMap glyph_list_map_;
    unsigned index_cache_[font_config::kCachedCodes] = {};
    FT_Error err_ = 0;
};
