/*
 * Prepares pictures for tesseract and judges what it reads. read_words turns each picture into a
 * scaled gray PNG in a TempDir and reads them all in one tesseract run, splitting its output into
 * one page per picture. read_screen_text crops a window picture, enlarges it four times by
 * repeating pixels and reads it alone. shows_words then judges read text by an ordered word
 * search, and text_match by edit distance over collapsed text.
 */
#include "support/screen_words.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "support/temp_dir.h"

namespace {

// Smaller pictures get larger factors: 30 rows gives 4, 80 gives 2, 150 gives 1.
int scale_for(int height) {
    return height <= 40 ? 4 : height <= 100 ? 2 : 1;
}

// The picture's luminance, scaled up `scale` times with bilinear steps.
png_encode::Rgba gray_scaled(const png_encode::Rgba& picture, int scale) {
    // Rec. 709 luminance weights; coordinates are clamped, so samples past an edge repeat the edge
    // pixel.
    const auto gray = [&](int x, int y) {
        const uint32_t p =
            picture.at(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
        return 0.2126 * png_encode::red(p) + 0.7152 * png_encode::green(p) +
               0.0722 * png_encode::blue(p);
    };
    png_encode::Rgba out(picture.width * scale, picture.height * scale);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Maps the centre of each output pixel back to source coordinates: at scale 4, x = 0
            // gives sx = -0.375, so x0 = -1 (clamped to column 0 when sampled) and fx = 0.625.
            const double sx = (x + 0.5) / scale - 0.5;
            const double sy = (y + 0.5) / scale - 0.5;
            const int x0 = int(std::floor(sx));
            const int y0 = int(std::floor(sy));
            const double fx = sx - x0;
            const double fy = sy - y0;
            const double v = (gray(x0, y0) * (1 - fx) + gray(x0 + 1, y0) * fx) * (1 - fy) +
                             (gray(x0, y0 + 1) * (1 - fx) + gray(x0 + 1, y0 + 1) * fx) * fy;
            // Rounded and kept within 0..255, then written with equal red, green and blue.
            const int level = std::clamp(int(std::lround(v)), 0, 255);
            out.at(x, y) = png_encode::rgba(level, level, level);
        }
    }
    return out;
}

// Lower-case letters and digits, one string per word.
std::vector<std::string> words_of(const std::string& text) {
    // Starts with one empty word; a character that is not a letter or digit opens a new word only
    // after a nonempty one, and an empty last word is dropped, so "Hello, W0rld!" gives "hello"
    // and "w0rld", and "" gives none.
    std::vector<std::string> words(1);
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            words.back() += char(std::tolower(c));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) {
        words.pop_back();
    }
    return words;
}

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

std::vector<std::string> read_words(const std::vector<png_encode::Rgba>& pictures) {
    TempDir folder;
    std::string list;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const png_encode::Rgba scaled = gray_scaled(pictures[i], scale_for(pictures[i].height));
        const std::vector<uint8_t> bytes = png_encode::encode(scaled, png_encode::Form::Gray8);
        list += folder.write(std::to_string(i) + ".png", std::string(bytes.begin(), bytes.end())) +
                "\n";
    }
    // One thread: tesseract's threads crawl on a busy machine. It ends each
    // picture's text with a form feed.
    const std::string text =
        run_command("OMP_THREAD_LIMIT=1 tesseract '" + folder.write("list.txt", list) +
                    "' - --psm 6 2>/dev/null");
    // Form feeds end pages, so there are always as many pages as pictures; text after the last
    // expected page is dropped, and pages tesseract gives nothing for stay empty.
    std::vector<std::string> pages(pictures.size());
    size_t page = 0;
    for (char c : text) {
        if (c == '\f') {
            ++page;
        } else if (page < pages.size()) {
            pages[page] += c;
        }
    }
    return pages;
}

png_encode::Rgba crop(const png_encode::Rgba& picture, ScreenRegion r) {
    const int left = std::clamp(r.x, 0, picture.width);
    const int top = std::clamp(r.y, 0, picture.height);
    // Right and bottom are clamped no lower than left and top, so the size is never negative: a
    // 100-wide picture and a region at x = 90, 20 wide, give 10 columns; a region wholly outside
    // gives an empty picture.
    const int right = std::clamp(r.x + r.width, left, picture.width);
    const int bottom = std::clamp(r.y + r.height, top, picture.height);
    png_encode::Rgba out(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            out.at(x - left, y - top) = picture.at(x, y);
        }
    }
    return out;
}

bool shows_words(const std::string& text, const std::string& words) {
    // Read words are joined without gaps so that a word split by a stray blank still matches, and
    // each expected word must be found at or after the end of the previous one: "Start G ame"
    // reads as "startgame", where "start" is at 0 and "game" at 5.
    std::string read;
    for (const std::string& word : words_of(text)) {
        read += word;
    }
    size_t at = 0;
    for (const std::string& word : words_of(words)) {
        at = read.find(word, at);
        if (at == std::string::npos) {
            return false;
        }
        at += word.size();
    }
    return true;
}

std::string read_screen_text(const ScreenPicture& shot, ScreenRegion region,
                             const std::string& name) {
    const png_encode::Rgba part = crop(shot.pixels(), region);
    png_encode::Rgba enlarged(part.width * 4, part.height * 4);
    for (int y = 0; y < enlarged.height; ++y) {
        for (int x = 0; x < enlarged.width; ++x) {
            // Nearest neighbour: each source pixel becomes a 4 x 4 block.
            enlarged.at(x, y) = part.at(x / 4, y / 4);
        }
    }
    // The process id keeps apart the files of test programs running at once.
    const std::string path = "/tmp/salt-" + std::to_string(getpid()) + "-" + name + "-read.png";
    const std::vector<uint8_t> bytes = png_encode::encode(enlarged, png_encode::Form::Rgb8);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // One thread: tesseract's parallel parts spin for many times longer than
    // they save on a machine busy with other tests.
    const std::string text =
        run_command("OMP_THREAD_LIMIT=1 tesseract '" + path + "' - --psm 6 2>/dev/null");
    std::remove(path.c_str());
    return text;
}

double text_match(const std::string& found, const std::string& expected) {
    const std::string a = collapsed(found);
    const std::string b = collapsed(expected);
    if (b.empty()) {
        return a.empty() ? 1.0 : 0.0;
    }
    const double distance = double(edit_distance(a, b));
    return std::max(0.0, 1.0 - distance / double(b.size()));
}
