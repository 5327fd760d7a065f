// Words read back from the game's screen with OCR, for the whole-program
// tests: a region of a picture of the window, enlarged four times pixel for
// pixel (the game's letters are about 9 px high), read by tesseract
// (tesseract-ocr) as one block of text; and how closely a text read matches
// the one expected.
#pragma once

#include <string>

#include "support/running_game.h"

// The text tesseract reads in the region, lines separated by '\n'; `name`
// names the picture files it makes (and removes) under /tmp.
std::string read_screen_text(const ScreenPicture& shot, ScreenRegion region,
                             const std::string& name);

// How much of `expected` the text `found` matches, 0 to 1: one less the edit
// distance between the two over the length of `expected`, with every run of
// blanks and line breaks taken as one blank.
double text_match(const std::string& found, const std::string& expected);
