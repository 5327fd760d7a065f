// The program-wide text font.
#include "graphics/font/text_font.h"

#include <cstdio>
#include <vector>

#include "core/file_read.h"
#include "graphics/font/font_config.h"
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
    // Read through the project's reader, not opened by FreeType: a FIFO or a
    // device would block the open before the first frame. A file that cannot
    // be read whole gives no bytes, and a face without bytes fails to open as
    // a missing file's does: the font then draws nothing.
    std::vector<char> file;
    load_whole_file(path, font_config::kMaxFontFileBytes, file);
    text_font = new FTTextureFont(std::move(file), false);
    if (text_font->get_error() != 0) {
        // Play would look as it should, but every text, and with it the
        // error screen's, would be blank.
        std::printf("Could not load font \"%s\"\n", path);
    }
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
