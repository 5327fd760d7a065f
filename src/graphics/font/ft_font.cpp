// Glyphs on demand, and the measuring and drawing loops shared by all fonts.
#include "graphics/font/ft_font.h"

#include "graphics/font/ft_glyph.h"
#include "graphics/font/ft_glyph_store.h"
#include "graphics/font/unicode_string_iterator.h"

namespace {

// Takes characters from a text: the loops run while characters remain within
// the length (or up to the zero when the length is negative), and the
// terminating zero always ends them. A character whose code is 0 (an overlong
// UTF-8 form) is taken like any other.
template <typename Unit>
class CharacterTaker {
public:
    // Unit is char for UTF-8 text or char16_t for UTF-16 text.
    explicit CharacterTaker(const Unit* text) : iterator_(text) {}

    bool more(int length, int taken) const {
        // With length 3 the loops stop once three characters are taken; with -1 they run to the
        // terminating zero.
        return !iterator_.at_end() && (length < 0 || taken < length);
    }
    // c is the character taken, the return value the one after it (0 at the end).
    uint32_t take(uint32_t& c) {
        c = *iterator_;
        iterator_.step();
        // The character after c is returned so that get_advance and render receive the pair (c,
        // n).
        return *iterator_;
    }
    // Another character follows the one taken last: spacing goes between them.
    bool followed() const { return !iterator_.at_end(); }

private:
    UnicodeStringIterator<Unit> iterator_;
};

}  // namespace

FTFont::FTFont(const char* path) : face_(path, true) {
    err_ = face_.get_error();
    if (err_ == 0) {
        // The store is made only when the face opened, so a null glyph_store_ marks a font that
        // cannot give glyphs.
        glyph_store_ = new FTGlyphStore(&face_);
    }
}

FTFont::FTFont(std::vector<char> file)
    : file_(std::move(file)),
      face_(reinterpret_cast<const unsigned char*>(file_.data()), file_.size(), true) {
    err_ = face_.get_error();
    if (err_ == 0) {
        glyph_store_ = new FTGlyphStore(&face_);
    }
}

FTFont::~FTFont() {
    delete glyph_store_;
}

bool FTFont::set_charmap(FT_Encoding encoding) {
    if (glyph_store_ == nullptr) {
        return false;
    }
    const bool ok = glyph_store_->select_encoding(encoding);
    err_ = glyph_store_->get_error();
    return ok;
}

bool FTFont::set_face_size(unsigned point_size, unsigned resolution) {
    // Glyphs made at the old size are dropped with their store. If the new size fails, the store
    // stays null, and check_glyph and set_charmap return false until a size succeeds.
    delete glyph_store_;
    glyph_store_ = nullptr;
    char_size_ = face_.set_size(point_size, resolution);
    err_ = face_.get_error();
    if (err_ != 0) {
        return false;
    }
    glyph_store_ = new FTGlyphStore(&face_);
    return true;
}

bool FTFont::check_glyph(uint32_t code) {
    if (glyph_store_ == nullptr) {
        return false;
    }
    // A glyph is made once per code. Later calls find it in the store without loading it again.
    if (glyph_store_->get_glyph(code) != nullptr) {
        return true;
    }
    const unsigned index = glyph_store_->get_font_index(code);
    FT_GlyphSlot slot = face_.load_glyph(index, load_flags_);
    if (slot == nullptr) {
        err_ = face_.get_error();
        return false;
    }
    FTGlyph* glyph = make_glyph(slot);
    if (glyph == nullptr) {
        // make_glyph may already have set err_; only when it did not is the generic render error
        // kept.
        if (err_ == 0) {
            err_ = FT_Err_Cannot_Render_Glyph;
        }
        return false;
    }
    glyph_store_->add(glyph, code);
    return true;
}

template <typename Unit>
BoundingBox FTFont::bbox_of(const Unit* text, int length, Point3 position, Point3 spacing) {
    BoundingBox box;
    // Null or empty text gives the default-constructed box.
    if (text == nullptr || *text == 0) {
        return box;
    }
    CharacterTaker<Unit> taker(text);
    uint32_t c = 0;
    // The first glyph's box starts the result with no spacing before it. Each later glyph gets
    // spacing before its box: with spacing (2, 0) and a first advance of 10 from x 0, the second
    // box starts at x 12.
    uint32_t n = taker.take(c);
    if (check_glyph(c)) {
        box = glyph_store_->get_bbox(c);
        box.translate(position);
        position.x += glyph_store_->get_advance(c, n);
    }
    // Counting starts at 1 because the first character was taken above.
    for (int taken = 1; taker.more(length, taken); ++taken) {
        n = taker.take(c);
        if (check_glyph(c)) {
            // Spacing is added here only for a glyph that was made. advance_of adds it after any
            // character that is followed.
            position += spacing;
            BoundingBox glyph_box = glyph_store_->get_bbox(c);
            glyph_box.translate(position);
            box.expand(glyph_box);
            position.x += glyph_store_->get_advance(c, n);
        }
    }
    return box;
}

template <typename Unit>
float FTFont::advance_of(const Unit* text, int length, Point3 spacing) {
    float advance = 0.0f;
    if (text == nullptr) {
        return advance;
    }
    CharacterTaker<Unit> taker(text);
    for (int taken = 0; taker.more(length, taken); ++taken) {
        uint32_t c = 0;
        const uint32_t n = taker.take(c);
        if (check_glyph(c)) {
            // "AB" with advances 10 and 9 and spacing 2 gives 10 + 2 + 9 = 21. No spacing follows
            // the last character.
            advance += glyph_store_->get_advance(c, n);
        }
        if (taker.followed()) {
            advance += static_cast<float>(spacing.x);
        }
    }
    return advance;
}

template <typename Unit>
Point3 FTFont::render_text(const Unit* text, int length, Point3 position, Point3 spacing,
                           int render_mode) {
    if (text == nullptr) {
        return position;
    }
    CharacterTaker<Unit> taker(text);
    for (int taken = 0; taker.more(length, taken); ++taken) {
        uint32_t c = 0;
        const uint32_t n = taker.take(c);
        if (check_glyph(c)) {
            // The store draws the glyph at position in the given mode, and the returned step moves
            // the pen. The final position lets a caller continue the line.
            position += glyph_store_->render(c, n, position, render_mode);
        }
        if (taker.followed()) {
            position += spacing;
        }
    }
    return position;
}

// Each overload runs the same template on UTF-16 or UTF-8 text.
BoundingBox FTFont::get_bbox(const char16_t* text, int length, Point3 position, Point3 spacing) {
    return bbox_of(text, length, position, spacing);
}

BoundingBox FTFont::get_bbox(const char* text, int length, Point3 position, Point3 spacing) {
    return bbox_of(text, length, position, spacing);
}

float FTFont::get_advance(const char16_t* text, int length, Point3 spacing) {
    return advance_of(text, length, spacing);
}

float FTFont::get_advance(const char* text, int length, Point3 spacing) {
    return advance_of(text, length, spacing);
}

Point3 FTFont::render(const char16_t* text, int length, Point3 position, Point3 spacing,
                      int render_mode) {
    return render_text(text, length, position, spacing, render_mode);
}

Point3 FTFont::render(const char* text, int length, Point3 position, Point3 spacing,
                      int render_mode) {
    return render_text(text, length, position, spacing, render_mode);
}
