// Words read back from pictures with OCR (tesseract, from Debian's
// tesseract-ocr), for the tests that check that a player can read what the
// game shows: the generated pictures of words and the real program's screen.
#pragma once

#include <string>
#include <vector>

#include "support/running_game.h"
#include "tools/png_encode.h"

// The words tesseract reads in each picture, lines joined by newlines; ""
// for a picture it reads nothing in (or when it cannot run). All pictures go
// to one run. Each is read in gray and scaled up the more the smaller it is
// (four times up to 40 rows, twice up to 100): tesseract reads the game's
// small label text far better so, and large title letters worse.
std::vector<std::string> read_words(const std::vector<png_encode::Rgba>& pictures);

// A PNG file's pixels; empty when it cannot be read.
png_encode::Rgba load_picture(const std::string& png_path);
// The part of a picture in a region (clipped to the picture).
png_encode::Rgba crop(const png_encode::Rgba& picture, ScreenRegion region);

// Whether `text` shows `words`: each of their words, compared by letters and
// digits only and ignoring case, appears in it in turn, so that a stray mark
// read beside or between words does not matter.
bool shows_words(const std::string& text, const std::string& words);
