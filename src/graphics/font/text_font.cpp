// The program-wide text font.
#include "graphics/font/text_font.h"

#include "graphics/font/ft_texture_font.h"

FTTextureFont* text_font = nullptr;
bool default_font_sized = false;

namespace {

constexpr unsigned kTextPointSize = 12;
constexpr unsigned kTextResolution = 96;

}  // namespace

void init_font(const char* path) {
    if (text_font != nullptr) {
        return;
    }
    text_font = new FTTextureFont(path, false);
}

void load_font(const std::string& path) {
    init_font(path.c_str());
}

void ensure_default_font() {
    if (default_font_sized) {
        return;
    }
    init_font("Arial.ttf");
    text_font->set_face_size(kTextPointSize, kTextResolution);
    default_font_sized = true;
}
