// The program's one text font: made once from the file the start-up frame
// names (or from "Arial.ttf" when a text draws before any font was set),
// sized to 12 points at 96 dpi (16 pixels per em) at the first text draw, and
// kept until the process ends.
#pragma once

#include <string>

class FTTextureFont;

// Null until init_font first runs; never freed.
extern FTTextureFont* text_font;
// Set once ensure_default_font has sized the font.
extern bool default_font_sized;

// Creates the text font from the file unless one exists already. Only a
// regular file is read (a FIFO or a device is refused without waiting). The
// font object stays even when its face failed to open (it then draws nothing);
// "Could not load font \"<path>\"" says so.
void init_font(const char* path);
void load_font(const std::string& path);

// Called at the start of every text draw: the first call makes the font from
// "Arial.ttf" if none exists and sizes it; later calls do nothing.
void ensure_default_font();
