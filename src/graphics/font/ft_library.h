// The one FreeType library handle of the process and the registry of open
// faces. Faces still open when the process ends are closed by the library's
// exit step, so a face that is never destroyed (the program's text font) is
// still released, and an FTFace destroyed afterwards does not close it twice.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>

class FontLibrary {
public:
    // The singleton, initialised on the first call and torn down at exit.
    static FontLibrary& instance();

    // Starts FreeType once; true when the library is usable.
    bool initialise();

    // Slot holding the library handle; null before or after a failed start.
    FT_Library* get_library() const { return library_; }
    FT_Error get_error() const { return err_; }

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();

    FT_Library* library_ = nullptr;
    FT_Error err_ = 0;
};

// The set of open faces: each entry is the address of an FTFace's face-handle
// slot field. Created empty on first use; faces add and remove themselves.
std::set<FT_Face**>& face_registry();
