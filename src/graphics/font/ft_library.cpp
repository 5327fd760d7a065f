// FreeType library singleton and the exit step that closes forgotten faces.
#include "graphics/font/ft_library.h"

namespace {

std::set<FT_Face**>* registry = nullptr;

}  // namespace

std::set<FT_Face**>& face_registry() {
    if (registry == nullptr) {
        registry = new std::set<FT_Face**>();
    }
    return *registry;
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    initialise();
}

bool FontLibrary::initialise() {
    if (library_ != nullptr) {
        return true;
    }
    library_ = new FT_Library(nullptr);
    err_ = FT_Init_FreeType(library_);
    if (err_ != 0) {
        delete library_;
        library_ = nullptr;
        return false;
    }
    face_registry();
    return true;
}

FontLibrary::~FontLibrary() {
    // Close every face still open, clearing its owner's slot field so that the
    // owner's destructor, if it runs later, finds nothing to close.
    for (FT_Face** field : face_registry()) {
        if (*field != nullptr) {
            FT_Done_Face(**field);
            delete *field;
            *field = nullptr;
        }
    }
    delete registry;
    registry = nullptr;
    if (library_ != nullptr) {
        FT_Done_FreeType(*library_);
        delete library_;
        library_ = nullptr;
    }
}
