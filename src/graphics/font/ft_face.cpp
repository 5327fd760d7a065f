// Opening and closing faces, kerning and glyph loading.
#include "graphics/font/ft_face.h"

#include <climits>

#include "graphics/font/font_config.h"
#include "graphics/font/ft_library.h"

namespace {

// The kerning table covers left and right glyph indices 0..127: 128 x 128 pairs of doubles.
constexpr unsigned kKernSide = font_config::kCachedCodes;

FT_Library library_handle(FT_Error& err) {
    FontLibrary& library = FontLibrary::instance();
    // When the shared library could not be made, its error is copied into the caller's err and no
    // face is opened.
    if (library.get_library() == nullptr) {
        err = library.get_error();
        return nullptr;
    }
    return *library.get_library();
}

}  // namespace

FTFace::FTFace(const char* path, bool precompute_kerning) {
    FT_Library library = library_handle(err_);
    if (library == nullptr) {
        return;
    }
    // The heap slot receives the handle from FreeType; finish_open registers the slot's address
    // and the destructor erases it.
    face_ = new FT_Face(nullptr);
    err_ = FT_New_Face(library, path, 0, face_);
    finish_open(precompute_kerning);
}

FTFace::FTFace(const unsigned char* buffer, size_t size, bool precompute_kerning) {
    FT_Library library = library_handle(err_);
    if (library == nullptr) {
        return;
    }
    // FreeType takes the size as FT_Long; a larger buffer is refused without opening anything.
    if (size > static_cast<size_t>(LONG_MAX)) {
        err_ = FT_Err_Invalid_Argument;
        return;
    }
    face_ = new FT_Face(nullptr);
    err_ = FT_New_Memory_Face(library, buffer, static_cast<FT_Long>(size), 0, face_);
    finish_open(precompute_kerning);
}

void FTFace::finish_open(bool precompute_kerning) {
    if (err_ != 0) {
        // A failed open frees the slot, so face_ is null and every later method sees no face.
        delete face_;
        face_ = nullptr;
        return;
    }
    face_registry().insert(&face_);
    glyph_count_ = static_cast<int>((*face_)->num_glyphs);
    has_kerning_ = FT_HAS_KERNING(*face_);
    if (has_kerning_ && precompute_kerning) {
        build_kerning_cache();
    }
}

void FTFace::build_kerning_cache() {
    // Pair (x, y) for left l and right r sits at (r * 128 + l) * 2: left 65, right 86 gives (11008
    // + 65) * 2 = 22146.
    kerning_cache_ = std::make_unique<double[]>(kKernSide * kKernSide * 2);
    for (unsigned r = 0; r < kKernSide; ++r) {
        for (unsigned l = 0; l < kKernSide; ++l) {
            FT_Vector kern{};
            err_ = FT_Get_Kerning(*face_, l, r, FT_KERNING_UNFITTED, &kern);
            if (err_ != 0) {
                // One failing pair drops the whole table: kern_advance then asks FreeType per
                // pair, and err_ keeps the failure.
                kerning_cache_.reset();
                return;
            }
            double* pair = &kerning_cache_[(r * kKernSide + l) * 2];
            // FreeType gives 26.6 fixed point, so dividing by 64 gives pixels: -128 becomes -2.0.
            pair[0] = static_cast<double>(kern.x) / 64.0;
            pair[1] = static_cast<double>(kern.y) / 64.0;
        }
    }
}

FTFace::~FTFace() {
    kerning_cache_.reset();
    if (face_ != nullptr) {
        face_registry().erase(&face_);
        FT_Done_Face(*face_);
        delete face_;
        face_ = nullptr;
    }
}

bool FTFace::attach(const char* path) {
    if (face_ == nullptr) {
        return false;
    }
    err_ = FT_Attach_File(*face_, path);
    return err_ == 0;
}

bool FTFace::attach(const unsigned char* buffer, size_t size) {
    if (face_ == nullptr) {
        return false;
    }
    if (size > static_cast<size_t>(LONG_MAX)) {
        err_ = FT_Err_Invalid_Argument;
        return false;
    }
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = buffer;
    args.memory_size = static_cast<FT_Long>(size);
    err_ = FT_Attach_Stream(*face_, &args);
    return err_ == 0;
}

FTSize FTFace::set_size(unsigned point_size, unsigned resolution) {
    if (face_ == nullptr) {
        // Without a face the size is left as it was and its copy returned.
        return char_size_;
    }
    char_size_.set_char_size(face_, point_size, resolution, resolution);
    err_ = char_size_.get_error();
    return char_size_;
}

unsigned FTFace::get_charmap_count() const {
    return face_ == nullptr ? 0 : static_cast<unsigned>((*face_)->num_charmaps);
}

const FT_Encoding* FTFace::get_charmap_list() {
    if (face_ == nullptr) {
        return nullptr;
    }
    // Built once from the charmaps at the first call and returned unchanged after that.
    if (!encodings_) {
        const unsigned count = get_charmap_count();
        encodings_ = std::make_unique<FT_Encoding[]>(count);
        for (unsigned i = 0; i < count; ++i) {
            encodings_[i] = (*face_)->charmaps[i]->encoding;
        }
    }
    return encodings_.get();
}

Point3 FTFace::kern_advance(unsigned left, unsigned right) {
    // Index 0 is the missing glyph: no kerning is looked up for it.
    if (!has_kerning_ || left == 0 || right == 0 || face_ == nullptr) {
        return Point3();
    }
    // Pairs with both indices below 128 come from the table; others, or all when the table was
    // dropped, ask FreeType, and an error there gives zero.
    if (kerning_cache_ && left < kKernSide && right < kKernSide) {
        const double* pair = &kerning_cache_[(right * kKernSide + left) * 2];
        return Point3(pair[0], pair[1], 0.0);
    }
    FT_Vector kern{};
    err_ = FT_Get_Kerning(*face_, left, right, FT_KERNING_UNFITTED, &kern);
    if (err_ != 0) {
        return Point3();
    }
    return Point3(static_cast<double>(kern.x) / 64.0, static_cast<double>(kern.y) / 64.0, 0.0);
}

FT_GlyphSlot FTFace::load_glyph(unsigned index, FT_Int32 load_flags) {
    if (face_ == nullptr) {
        return nullptr;
    }
    err_ = FT_Load_Glyph(*face_, index, load_flags);
    if (err_ != 0) {
        return nullptr;
    }
    // The face has one glyph slot: the next load_glyph overwrites what this returns.
    return (*face_)->glyph;
}
