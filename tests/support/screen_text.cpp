/*
 * Reads text from a picture of the window by saving it, having ImageMagick's convert crop the
 * region and enlarge it four times with point sampling, and passing the result to tesseract, then
 * removing both picture files; text_match scores a read against the expected text with the local
 * collapsed and edit_distance helpers.
 */
#include "support/screen_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Leading and trailing blanks are dropped and each inner run of whitespace becomes one blank, so "
// a \n b  " gives "a b".
std::string collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// Levenshtein distance kept in one row: diagonal carries the previous row's value at j - 1 before
// it is overwritten; "cat" against "cut" gives 1.
size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string read_screen_text(const ScreenPicture& shot, ScreenRegion region,
                             const std::string& name) {
    const std::string whole = shot.save(name);
    const std::string enlarged = whole.substr(0, whole.size() - 4) + "-read.png";
    // One thread: tesseract's parallel parts spin for many times longer than
    // they save on a machine busy with other tests.
    const std::string text =
        run_command("convert '" + whole + "' -crop " + std::to_string(region.width) + "x" +
                    std::to_string(region.height) + "+" + std::to_string(region.x) + "+" +
                    std::to_string(region.y) + " +repage -filter point -resize 400% '" + enlarged +
                    "' && OMP_THREAD_LIMIT=1 tesseract '" + enlarged + "' - --psm 6 2>/dev/null");
    std::remove(whole.c_str());
    std::remove(enlarged.c_str());
    return text;
}

double text_match(const std::string& found, const std::string& expected) {
    const std::string a = collapsed(found);
    const std::string b = collapsed(expected);
    if (b.empty()) {
        return a.empty() ? 1.0 : 0.0;
    }
    const double distance = double(edit_distance(a, b));
    // Clamped at 0 when more edits are needed than expected has characters; "helo world" against
    // "hello world" scores 1 - 1/11, about 0.91.
    return std::max(0.0, 1.0 - distance / double(b.size()));
}
