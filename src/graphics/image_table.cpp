// The image table and the frames' preload lists. See image_table.h.
#include "graphics/image_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/file_read.h"
#include "core/platform.h"

namespace {

// What each preloading frame shows.
constexpr int kLogotypesList[] = {93, 1388, 1382, 1390};
constexpr int kGameTitleList[] = {4, 2431, 2432, 296, 424, 2437, 2438, 404, 405, 93, 1464};
// The backdrops of "Main Menu", then the pictures of its animated types.
constexpr int kMainMenuList[] = {
    1274, 235,  1276, 1363, 1378, 1386, 89,   1449, 1394, 1398, 1937, 422,  2426, 2433,
    70,   2425, 425,  3,    423,  1275, 1277, 1278, 1279, 1293, 1294, 1295, 1311, 1351,
    1358, 1360, 63,   87,   93,   1389, 2035, 2032, 2036, 2148, 189,  2139, 2162, 2157,
    2170, 2175, 2174, 48,   2434, 2422, 2436, 2439, 1366, 2423, 2427, 2428, 2429, 2430,
};
static_assert(std::size(kLogotypesList) == 4);
static_assert(std::size(kGameTitleList) == 11);
static_assert(std::size(kMainMenuList) == 56);

// "Gameplay" loads every entry in ascending order except entry 0 and the
// pictures that only the title and menu frames show (189 is the menu's
// fullscreen label; 2075, which no type shows, is loaded).
constexpr int kGameplayExcluded[] = {
    0,    4,    48,   63,   70,   87,   89,   189,  235,  296,  404,  405,  422,  423,
    424,  425,  1274, 1275, 1276, 1277, 1278, 1279, 1293, 1294, 1295, 1311, 1351, 1358,
    1360, 1363, 1366, 1378, 1382, 1386, 1388, 1389, 1390, 1394, 1398, 1449, 1464, 1937,
    2032, 2035, 2036, 2139, 2148, 2157, 2162, 2170, 2174, 2175, 2422, 2423, 2425, 2426,
    2427, 2428, 2429, 2430, 2431, 2432, 2433, 2434, 2436, 2437, 2438, 2439,
};
static_assert(std::size(kGameplayExcluded) == 68);

constexpr auto make_gameplay_list() {
    std::array<int, kImageTableSize - std::size(kGameplayExcluded)> list{};
    std::size_t n = 0;
    std::size_t skip = 0;
    for (int i = 0; i < kImageTableSize; ++i) {
        if (skip < std::size(kGameplayExcluded) && kGameplayExcluded[skip] == i) {
            ++skip;
            continue;
        }
        list[n++] = i;
    }
    return list;
}
constexpr auto kGameplayList = make_gameplay_list();
static_assert(kGameplayList.size() == 2372);

struct PreloadEntry {
    const char* frame_name;
    std::span<const int> list;
    bool done;
};

struct ImageTable {
    std::vector<std::unique_ptr<Image>> records;
    bool rows_read = false;
    bool damaged = false;
    bool undecoded_reported = false;
    std::array<PreloadEntry, 4> preloads{{
        {"Logotypes", kLogotypesList, false},
        {"Game Title", kGameTitleList, false},
        {"Main Menu", kMainMenuList, false},
        {"Gameplay", kGameplayList, false},
    }};

    ImageTable() {
        records.reserve(kImageTableSize);
        for (int i = 0; i < kImageTableSize; ++i) {
            // No stream until the table file gives the row.
            records.push_back(std::make_unique<Image>(-1, 0, 0, 0, 0));
        }
    }

    PreloadEntry* find(const std::string& frame_name) {
        for (PreloadEntry& p : preloads) {
            if (frame_name == p.frame_name) {
                return &p;
            }
        }
        return nullptr;
    }
};

// 2,440 rows take about 60 KB; a table beyond this is not one.
constexpr std::size_t kMaxImageTableBytes = 1 << 20;
// Rows that cannot be read are named one by one up to this many; a table of
// garbage would otherwise print a line for each of its lines.
constexpr int kNamedBadRows = 10;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

ImageTable& table() {
    static ImageTable state;
    return state;
}

// Parses "offset hot_x hot_y action_x action_y": five int32 values, offset not
// negative, nothing else on the line.
bool parse_row(const std::string& line, std::array<int, 5>& row) {
    const char* p = line.c_str();
    for (int k = 0; k < 5; ++k) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(p, &end, 10);
        if (end == p || errno != 0 || v < INT_MIN || v > INT_MAX) {
            return false;
        }
        row[k] = static_cast<int>(v);
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r') {
        ++p;
    }
    return p == line.c_str() + line.size() && row[0] >= 0;
}

// Checks the archive against the rows without decoding: it opens, it holds
// every row's offset, and a PNG signature stands at each. One line for the
// first fault of each kind; false when there is one.
bool archive_matches_rows(const ImageTable& t) {
    if (!open_sprite_archive()) {
        return false;  // open_sprite_archive said why
    }
    const std::string& path = get_sprite_archive_path();
    const int fd = get_sprite_archive_descriptor();
    struct stat status {};
    const off_t size = fstat(fd, &status) == 0 ? status.st_size : -1;
    int past_end = 0;
    int unsigned_streams = 0;
    for (int index = 0; index < kImageTableSize; ++index) {
        const Image& image = *t.records[static_cast<std::size_t>(index)];
        if (image.offset < 0) {
            continue;  // no row: the table's own lines said so
        }
        unsigned char head[sizeof(kPngSignature)] = {};
        const bool inside = size >= 0 && image.offset < size;
        if (!inside) {
            if (past_end++ == 0) {
                std::printf(
                    "Sprite archive \"%s\" ends at byte %lld, before picture %d at byte %d\n",
                    path.c_str(), static_cast<long long>(size), index, image.offset);
            }
        } else if (pread(fd, head, sizeof(head), image.offset) !=
                       static_cast<ssize_t>(sizeof(head)) ||
                   std::memcmp(head, kPngSignature, sizeof(head)) != 0) {
            if (unsigned_streams++ == 0) {
                std::printf("Sprite archive \"%s\": picture %d at byte %d is no PNG stream\n",
                            path.c_str(), index, image.offset);
            }
        }
    }
    return past_end == 0 && unsigned_streams == 0;
}

}  // namespace

Image* get_table_image(int index) {
    if (index < 0 || index >= kImageTableSize) {
        return nullptr;
    }
    return table().records[static_cast<std::size_t>(index)].get();
}

std::string get_image_table_path(const std::string& archive_path) {
    const auto separator = find_last_separator(archive_path);
    const auto dot = archive_path.rfind('.');
    const bool has_extension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator + 1);
    return (has_extension ? archive_path.substr(0, dot) : archive_path) + ".table";
}

void load_image_table() {
    ImageTable& t = table();
    if (t.rows_read) {
        return;
    }
    t.rows_read = true;
    const std::string path = get_image_table_path(get_sprite_archive_path());
    std::vector<char> bytes;
    if (load_whole_file(path, kMaxImageTableBytes, bytes) != FileReadStatus::Ok) {
        std::printf("Could not read image table \"%s\"\n", path.c_str());
        t.damaged = true;
        return;
    }
    int bad_rows = 0;
    const std::string_view text(bytes.data(), bytes.size());
    std::size_t start = 0;
    int rows = 0;
    int line_number = 0;
    std::array<int, 5> row{};
    while (rows < kImageTableSize && start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        ++line_number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // A row stands for one picture: a bad one leaves that picture empty and
        // the rows after it keep their pictures.
        const int index = rows++;
        if (!parse_row(line, row)) {
            if (++bad_rows <= kNamedBadRows) {
                std::printf("Image table \"%s\": line %d is not a row; picture %d skipped\n",
                            path.c_str(), line_number, index);
            }
            continue;
        }
        Image& image = *t.records[static_cast<std::size_t>(index)];
        image.offset = row[0];
        image.hot_x = row[1];
        image.hot_y = row[2];
        image.action_x = row[3];
        image.action_y = row[4];
    }
    if (bad_rows > kNamedBadRows) {
        std::printf("Image table \"%s\": %d more lines are not rows\n", path.c_str(),
                    bad_rows - kNamedBadRows);
    }
    if (rows < kImageTableSize) {
        std::printf("Image table \"%s\" is short: %d of %d rows\n", path.c_str(), rows,
                    kImageTableSize);
    }
    const bool archive_ok = archive_matches_rows(t);
    t.damaged = bad_rows > 0 || rows < kImageTableSize || !archive_ok;
}

bool is_picture_set_damaged() {
    return table().damaged;
}

std::span<const int> get_preload_list(const std::string& frame_name) {
    const PreloadEntry* p = table().find(frame_name);
    return p ? p->list : std::span<const int>{};
}

bool preload_frame_images(const std::string& frame_name) {
    ImageTable& t = table();
    PreloadEntry* p = t.find(frame_name);
    if (p == nullptr || p->done) {
        return true;
    }
    p->done = true;
    load_image_table();
    bool decoded = true;
    for (int index : p->list) {
        Image& image = *get_table_image(index);
        if (image.load()) {
            continue;
        }
        decoded = false;
        if (!t.undecoded_reported) {
            t.undecoded_reported = true;
            std::printf("Sprite archive \"%s\": picture %d at byte %d does not decode\n",
                        get_sprite_archive_path().c_str(), index, image.offset);
        }
    }
    t.damaged = t.damaged || !decoded;
    return decoded;
}

std::size_t upload_frame_textures(const std::string& frame_name) {
    std::size_t bytes = 0;
    for (int index : get_preload_list(frame_name)) {
        Image* image = get_table_image(index);
        // A shared copy takes its source's texture: storage is added only
        // where the texture is made.
        const Image* owner = image->source != nullptr ? image->source : image;
        const bool made_here = owner->texture == 0 && owner->pixels != nullptr;
        image->upload_texture();
        if (made_here && owner->texture != 0) {
            bytes += std::size_t{4} * static_cast<std::size_t>(owner->width) * owner->height;
        }
    }
    return bytes;
}

bool is_frame_preloaded(const std::string& frame_name) {
    const PreloadEntry* p = table().find(frame_name);
    return p != nullptr && p->done;
}

void reset_image_table() {
    ImageTable& t = table();
    for (auto& record : t.records) {
        // The address stays: object types may hold it.
        std::destroy_at(record.get());
        std::construct_at(record.get(), -1, 0, 0, 0, 0);
    }
    t.rows_read = false;
    t.damaged = false;
    t.undecoded_reported = false;
    for (PreloadEntry& p : t.preloads) {
        p.done = false;
    }
    reset_sprite_archive();
}
