// Words read back from pictures with OCR (tesseract, from Debian's
// tesseract-ocr), for the tests that check that a player can read what the
// game shows: the generated pictures of words and the real program's screen,
// and how closely a text read matches the one expected.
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

// The part of a picture in a region (clipped to the picture).
png_encode::Rgba crop(const png_encode::Rgba& picture, ScreenRegion region);

// Whether `text` shows `words`: each of their words, compared by letters and
// digits only and ignoring case, appears in it in turn, so that a stray mark
// read beside or between words does not matter.
bool shows_words(const std::string& text, const std::string& words);

// The text tesseract reads in a region of a picture of the window, enlarged
// four times pixel for pixel (the game's letters are about 9 px high) and read
// as one block, lines separated by '\n'; `name` names the picture file it
// makes (and removes) under /tmp.
std::string read_screen_text(const ScreenPicture& shot, ScreenRegion region,
                             const std::string& name);

// How much of `expected` the text `found` matches, 0 to 1: one less the edit
// distance between the two over the length of `expected`, with every run of
// blanks and line breaks taken as one blank.
double text_match(const std::string& found, const std::string& expected);
