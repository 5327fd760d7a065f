// The world checker; see world_checker.h.
#include "frames/world_checker.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "audio/sound_decoder.h"
#include "core/ini_text.h"
#include "core/numeric.h"
#include "core/platform.h"
#include "core/string_helpers.h"
#include "core/world_path.h"
#include "frames/level_items.h"
#include "frames/world_data.h"
#include "frames/world_loader.h"
#include "graphics/image.h"
#include "objects/map_characters.h"

namespace {

using namespace world_data;

// The map character of a teleporter.
constexpr char kTeleporter = 't';

// A file as the reader gives it, with the first value of an item winning.
struct ReadFile {
    std::string name;  // relative to the world folder
    // True only when the file exists and parse_ini_file did not return -1; a file that fails to
    // parse counts as missing, and its data stays empty.
    bool found = false;
    IniData data;
};

// Callback for parse_ini_file, with user pointing at the IniData being filled. Indexing by the
// group creates the group on its first item. emplace leaves an item that is already there
// untouched, so when an item repeats in a group, its first value is the one kept.
int keep_first(void* user, std::string_view group, std::string_view item, std::string_view value) {
    IniGroup& items = (*static_cast<IniData*>(user))[std::string(group)];
    items.emplace(std::string(item), std::string(value));
    return 1;
}

// The checks run over state built step by step: read_levels fills level_ and origin_, check_maps
// fills maps_ and used_characters_, and the later checks read them. Problems go into problems_ in
// the order they are found.
class Checker {
public:
    explicit Checker(std::string folder) : folder_(std::move(folder)) {}

    // Without World.ini nothing else is checked, and the single report is returned. A missing data
    // file is reported but still pushed, so data_ keeps one entry per kDataFiles entry and indexes
    // such as kItemsFile stay valid. Lookups in its empty data then find nothing, so every
    // reference into that file is reported as not existing.
    std::vector<WorldProblem> run() {
        ReadFile world = read(kWorldFile);
        if (!world.found) {
            report(kWorldFile, "", "", "missing");
            return std::move(problems_);
        }
        check_world_ini(world);
        for (const DataFile& file : kDataFiles) {
            data_.push_back(read(std::string(kSettingsFolder) + "/" + file.file));
            if (!data_.back().found) {
                report(data_.back().name, "", "", "missing");
            }
        }
        // read_levels must come before check_maps, check_map_items and check_teleporters, which
        // read level_. check_maps must come before check_open_edges, check_teleporters,
        // check_default_save and check_world_references, which read maps_ or used_characters_.
        read_levels(world);
        check_maps();
        check_map_items();
        check_teleporters();
        check_open_edges();
        check_items();
        check_containers();
        check_reactions();
        check_powers();
        check_default_save();
        check_world_references(world);
        return std::move(problems_);
    }

private:
    void report(const std::string& file, const std::string& group, const std::string& key,
                const std::string& text) {
        problems_.push_back({file, group, key, text});
    }

    // The path is joined to the world folder. Group names are scanned only in a file that parsed,
    // by reading it a second time as raw text.
    ReadFile read(const std::string& name) {
        ReadFile file{name, false, {}};
        const std::string path = folder_ + "/" + name;
        file.found = file_exists(path) && parse_ini_file(path, keep_first, &file.data) != -1;
        if (file.found) {
            check_group_names(file);
        }
        return file;
    }

    // The reader cuts long group names, so they are looked for in the text.
    void check_group_names(const ReadFile& file) {
        // The file is opened in binary, so line ends stay as bytes; the leading " \t\r" skip also
        // passes over a stray carriage return before a bracket.
        std::ifstream in(folder_ + "/" + file.name, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t start = line.find_first_not_of(" \t\r");
            if (start == std::string::npos || line[start] != '[') {
                continue;
            }
            const std::size_t close = line.find(']', start);
            // The name runs from after '[' to the first ']', or to the end of the line when there
            // is none, so an unclosed header is measured too, with its trailing bytes.
            const std::string name = line.substr(
                start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
            if (name.size() > kIniGroupNameMax) {
                report(file.name, name, "",
                       "group name over " + std::to_string(kIniGroupNameMax) +
                           " bytes: the reader cuts it");
            }
        }
    }

    // A name that becomes a save key, a group, a list entry or a file name.
    void check_name(const std::string& file, const std::string& name, const std::string& group,
                    const std::string& key) {
        // ';', '#' and '[' at the start of an INI line make it a comment or a group header rather
        // than an item, so a name beginning with one cannot read back as itself.
        const bool bad_start =
            !name.empty() && (name[0] == ';' || name[0] == '#' || name[0] == '[');
        // '=' and ']' would split an item or close a group, ',' would split a list entry, and '/'
        // or '\\' would make a path. An empty name is refused as well, and ini_key_reads_back
        // judges the rest.
        if (name.empty() || bad_start || name.find_first_of("=],/\\") != std::string::npos ||
            !ini_key_reads_back(name)) {
            report(file, group, key, "name \"" + name + "\" cannot stand as a key, group or path");
        }
    }

    // What the game makes of a file a path names.
    enum class Content { Any, Picture, Sound };

    // The checks stop at the first failure: a path outside the world folder is not looked for, and
    // only a file that exists is decoded. Content::Any checks presence only.
    void check_path(const std::string& file, const std::string& group, const std::string& key,
                    const std::string& path, Content content = Content::Any) {
        if (!stays_inside_world(path)) {
            report(file, group, key, "path \"" + path + "\" leaves the world folder");
        } else if (!file_exists(folder_ + "/" + path)) {
            report(file, group, key, "path \"" + path + "\" is missing");
        } else {
            check_content(file, group, key, path, content);
        }
    }

    // A picture or sound that is there but that the game's own decoders refuse
    // (an empty file, random bytes) shows or plays nothing.
    void check_content(const std::string& file, const std::string& group, const std::string& key,
                       const std::string& path, Content content) {
        const std::string full = folder_ + "/" + path;
        // Content::Any falls through both branches, so for it nothing is decoded.
        if (content == Content::Picture && !picture_decodes(full)) {
            report(file, group, key, "picture \"" + path + "\" does not decode");
        } else if (content == Content::Sound && !ZentrovaAudio::sound_file_opens(full)) {
            report(file, group, key, "sound \"" + path + "\" does not decode");
        }
    }

    // Success is a non-null result from load_png_file; the width, height and alpha outputs are
    // discarded.
    static bool picture_decodes(const std::string& path) {
        int width = 0;
        int height = 0;
        bool has_alpha = false;
        return load_png_file(path, width, height, has_alpha) != nullptr;
    }

    // Keys prefix + n + suffix must run n = 0, 1, ... without gaps.
    void check_numbering(const std::string& file, const std::string& group, const IniGroup& keys,
                         const std::string& prefix, const std::string& suffix) {
        std::set<int> numbers;
        for (const auto& [key, value] : keys) {
            // Only keys at least one byte longer than prefix and suffix together are looked at, so
            // a bare prefix + suffix with no number between them is skipped.
            if (!key.starts_with(prefix) || !key.ends_with(suffix) ||
                key.size() < prefix.size() + suffix.size() + 1) {
                continue;
            }
            int n = -1;
            const char* begin = key.data() + prefix.size();
            const char* end = key.data() + key.size() - suffix.size();
            // from_chars must consume exactly the bytes between prefix and suffix: a middle of
            // "1x" is ignored, "01" reads as 1, and "-1" as -1.
            auto [p, ec] = std::from_chars(begin, end, n);
            if (ec == std::errc() && p == end) {
                numbers.insert(n);
            }
        }
        // The set is sorted and holds no duplicates, so its numbers must equal 0, 1, 2 and so on
        // in turn. For 0, 1 and 3 the loop reaches 3 while expecting 2, reports on the key
        // numbered 3 that the one numbered 2 is missing, and stops: each call makes at most one
        // report. A -1 is reported the same way, as the first number, with 0 missing.
        int expected = 0;
        for (int n : numbers) {
            if (n != expected) {
                report(file, group, prefix + std::to_string(n) + suffix,
                       "numbered keys do not run from 0 without gaps: " + prefix +
                           std::to_string(expected) + suffix + " is missing");
                return;
            }
            ++expected;
        }
    }

    void check_world_ini(const ReadFile& world) {
        // The save folder's name is built from the world's author and title, so a refused name is
        // blamed on the whole world group rather than on one item.
        if (save_folder_name_refused(save_folder_name_of(world.data))) {
            report(world.name, kWorldGroup, "", kIllegalCharacters);
        }
    }

    // Example: Author "X" and Title "Y" give "X - Y". A missing world group or item falls back to
    // kNoAuthor or kNoTitle.
    static std::string save_folder_name_of(const IniData& data) {
        std::string title = kNoTitle;
        std::string author = kNoAuthor;
        if (auto group = data.find(kWorldGroup); group != data.end()) {
            if (auto t = group->second.find(kTitle); t != group->second.end()) {
                title = t->second;
            }
            if (auto a = group->second.find(kAuthor); a != group->second.end()) {
                author = a->second;
            }
        }
        return author + " - " + title;
    }

    // Items of a file's map groups that the game never reads: a map row
    // under any other name than "0" to "15" is lost without a word.
    void check_map_item_names(const ReadFile& file) {
        // Only groups whose name parses as a game-written "x,y" are map groups; the others are not
        // looked at here.
        for (const auto& [group, keys] : file.data) {
            int x = 0;
            int y = 0;
            if (!level_items::parse_map_group_name(group, x, y)) {
                continue;
            }
            for (const auto& [key, value] : keys) {
                if (!level_items::is_map_item(key)) {
                    report(file.name, group, key, "no map row nor map item: the game ignores it");
                }
            }
        }
    }

    // World.ini, then every level file merged as the game start does.
    void read_levels(const ReadFile& world) {
        // World.ini's groups go in first. Each listed file then adds only the groups and items not
        // yet present, because merge keeps the items already in the target. So on any clash
        // World.ini wins, then the earlier-listed level file. origin_ follows the same rule: plain
        // assignment for World.ini, and emplace, which keeps an existing entry, for level files.
        level_ = world.data;
        check_map_item_names(world);
        for (const auto& [group, keys] : world.data) {
            origin_[group] = world.name;
        }
        auto listed = world.data.find(kLevelDataGroup);
        if (listed == world.data.end()) {
            return;
        }
        for (const auto& [item, path] : listed->second) {
            // Every listed path is checked for leaving the folder or being absent. Only a path
            // outside the folder is skipped. An absent one reads as not found, with no groups, so
            // it adds nothing.
            check_path(world.name, kLevelDataGroup, item, path);
            if (!stays_inside_world(path)) {
                continue;
            }
            ReadFile level = read(path);
            check_map_item_names(level);
            for (auto& [group, keys] : level.data) {
                origin_.emplace(group, path);
                level_[group].merge(keys);
            }
        }
    }

    // Each map group is checked row by row, and its coordinates go into maps_ for the checks that
    // need neighbours, destinations and the start map.
    void check_maps() {
        for (const auto& entry : level_) {
            const std::string& group = entry.first;
            const IniGroup& keys = entry.second;
            int x = 0;
            int y = 0;
            if (!level_items::parse_map_group_name(group, x, y)) {
                continue;
            }
            maps_.insert({x, y});
            // read_levels gave every group in level_ an origin, so this lookup finds its file.
            const std::string& file = origin_[group];
            // Rows that stop short are one fault; a map without rows lacks each.
            const std::vector<int> missing = level_items::missing_map_rows(
                [&keys](int row) { return keys.contains(std::to_string(row)); });
            if (!missing.empty()) {
                report(file, group, std::to_string(missing.front()),
                       level_items::missing_map_rows_text(missing));
            }
            for (int row = 0; row < kMapRows; ++row) {
                const std::string key = std::to_string(row);
                auto found = keys.find(key);
                if (found == keys.end()) {
                    // missing is empty here only when the group holds every row or none. Reaching
                    // this branch therefore means a group without rows, and each of its rows is
                    // reported on its own.
                    if (missing.empty()) {
                        report(file, group, key, "map row missing");
                    }
                    continue;
                }
                const std::string& text = found->second;
                // A row of the wrong length is reported, but its cells are still checked up to its
                // end or up to kRowBytes, whichever comes first.
                if (text.size() != static_cast<std::size_t>(kRowBytes)) {
                    report(file, group, key,
                           "map row of " + std::to_string(text.size()) + " bytes, not " +
                               std::to_string(kRowBytes));
                }
                // Byte 0 of a row is not a cell. Cells start at index 1, which is why the column
                // reported is i - 1 and why the other lookups read index column + 1. Bytes past
                // kRowBytes are neither recorded nor checked.
                for (std::size_t i = 1; i < text.size() && i < kRowBytes; ++i) {
                    // used_characters_ takes each scanned byte before it is judged, unknown ones
                    // included.
                    used_characters_.insert(text[i]);
                    if (!map_characters::is_known(text[i])) {
                        report(file, group, key,
                               "character 0x" + hex(text[i]) + " in column " +
                                   std::to_string(i - 1) + " is no map character");
                    }
                }
            }
            check_map_keys(file, group, keys);
        }
    }

    // The alchemist walks off a map through any edge cell that is not ground
    // (a missing cell is built as ground); the map beyond must exist, or the
    // game stops at "Map group x,y not found". One report per edge.
    void check_open_edges() {
        // For each map and each side with no neighbouring map, the cells along that edge are
        // scanned in order, and the first one that is not ground gives the report.
        struct Edge {
            const char* name;
            int dx, dy;
        };
        static constexpr Edge kEdges[] = {
            {"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
        for (const auto& [x, y] : maps_) {
            const std::string group = std::to_string(x) + "," + std::to_string(y);
            // maps_ was filled from names that parse_map_group_name accepts only in the game's own
            // form, so rebuilding "x,y" with to_string gives the same key, and at() finds it. For
            // example, "3,-1" parses to 3 and -1 and is rebuilt as "3,-1".
            const IniGroup& rows = level_.at(group);
            auto cell = [&rows](int row, int column) {
                auto found = rows.find(std::to_string(row));
                // A missing row, or a column past the row's end, reads as '#'. The + 1 skips byte
                // 0 of the row.
                const std::size_t index = static_cast<std::size_t>(column) + 1;
                return found == rows.end() || index >= found->second.size() ? '#'
                                                                            : found->second[index];
            };
            for (const Edge& edge : kEdges) {
                if (maps_.contains({x + edge.dx, y + edge.dy})) {
                    continue;
                }
                // Left and right edges run down kMapRows cells, at column 0 or kMapColumns - 1.
                // Top and bottom edges run across kMapColumns cells, at row 0 or kMapRows - 1. For
                // example, the top edge (dy -1) gives row 0 and column i.
                const int cells = edge.dx != 0 ? kMapRows : kMapColumns;
                for (int i = 0; i < cells; ++i) {
                    const int row = edge.dx != 0 ? i : (edge.dy < 0 ? 0 : kMapRows - 1);
                    const int column = edge.dy != 0 ? i : (edge.dx < 0 ? 0 : kMapColumns - 1);
                    if (!map_characters::is_ground(cell(row, column))) {
                        report(origin_[group], group, std::to_string(row),
                               std::string("open ") + edge.name + " edge at column " +
                                   std::to_string(column) + " leads to map " +
                                   std::to_string(x + edge.dx) + "," + std::to_string(y + edge.dy) +
                                   ", which does not exist");
                        // Only the first open cell of an edge is reported, keyed by its row.
                        break;
                    }
                }
            }
        }
    }

    static std::string hex(char c) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // The cast to unsigned char keeps a byte above 0x7F from turning negative before the
        // shift. 0xE9 gives 'E' from its high four bits and '9' from its low four.
        const auto byte = static_cast<unsigned char>(c);
        return {kDigits[byte >> 4], kDigits[byte & 15]};
    }

    void check_map_keys(const std::string& file, const std::string& group, const IniGroup& keys) {
        // The map's song must be present inside the folder and decode as a sound.
        if (auto song = keys.find(kQueue); song != keys.end()) {
            check_path(file, group, kQueue, song->second, Content::Sound);
        }
        // The playlist names another level group, whose items are sound paths. Their problems are
        // reported against the playlist's own file and group, so a playlist used by several maps
        // is reported once for each map.
        if (auto list = keys.find(kPlaylist); list != keys.end()) {
            auto playlist = level_.find(list->second);
            if (playlist == level_.end()) {
                report(file, group, kPlaylist, "playlist \"" + list->second + "\" does not exist");
            } else {
                for (const auto& [item, song] : playlist->second) {
                    check_path(origin_[list->second], list->second, item, song, Content::Sound);
                }
            }
        }
        // Channels are numbered from 1 to kAmbianceChannels, and each one present must name a
        // level group.
        for (int n = 1; n <= kAmbianceChannels; ++n) {
            const std::string key = kChannelPrefix + std::to_string(n);
            if (auto channel = keys.find(key);
                channel != keys.end() && !level_.contains(channel->second)) {
                report(file, group, key,
                       "ambiance group \"" + channel->second + "\" does not exist");
            }
        }
    }

    // The effect items of the digits a map uses and its water type, as the
    // builder reads them.
    void check_map_items() {
        using namespace level_items;
        for (const auto& entry : level_) {
            const std::string& group = entry.first;
            const IniGroup& keys = entry.second;
            int x = 0;
            int y = 0;
            if (!level_items::parse_map_group_name(group, x, y)) {
                continue;
            }
            const std::string& file = origin_[group];
            // A missing item gives the fallback 0 directly, and unreadable text gives it through
            // parse_number, so only a number outside 0 to 2, such as 3 or -1, is reported.
            const double water = item_number(keys, kWaterType, 0);
            if (water < kFirstWaterType || water > kLastWaterType) {
                report(file, group, kWaterType, "water type is not 0, 1 or 2");
            }
            for (char digit = kFirstFxDigit; digit <= kLastFxDigit; ++digit) {
                const std::string key = kFxPrefix + std::string(1, digit);
                // Only effects whose digit appears in some map row are checked. For such a digit,
                // a missing item is judged as empty text, which fx_fault refuses for having fewer
                // than nine tokens.
                if (!map_uses(keys, digit)) {
                    continue;
                }
                auto item = keys.find(key);
                const std::string fault =
                    fx_fault(fx_tokens(item == keys.end() ? "" : item->second));
                if (!fault.empty()) {
                    report(file, group, key, "effect item skipped: " + fault);
                }
            }
        }
    }

    // Where a map's teleporters lead, judged as the teleport rule judges it: a
    // map the world lacks or a cell off the map leaves them doing nothing.
    // Each fault is named on its own item, so both can be mended at once.
    void check_teleporters() {
        using namespace level_items;
        // Every map is judged, whether or not it holds teleporters. The map items fall back to
        // this map's own column and row.
        for (const auto& [x, y] : maps_) {
            const std::string group = std::to_string(x) + "," + std::to_string(y);
            const IniGroup& keys = level_.at(group);
            // A missing cell item keeps the alchemist's own cell, which lies on the map.
            const TeleportDestination to{
                item_number(keys, kTeleportXMap, x), item_number(keys, kTeleportYMap, y),
                item_number(keys, kTeleportXPosition, 0), item_number(keys, kTeleportYPosition, 0)};
            const std::string& file = origin_[group];
            // Only a fault that names an item is reported; a null key means the destination is
            // usable.
            const auto report_fault = [&](const TeleportFault& fault) {
                if (fault.key != nullptr) {
                    report(file, group, fault.key, fault.text + ": the teleporter does nothing");
                }
            };
            const std::string target = teleport_map_group(to);
            // The first call, made only when the destination group is absent from level_, blames
            // the missing map. The second judges the cell as if the map existed, so a missing map
            // and an off-map cell each get their own report.
            if (!level_.contains(target)) {
                report_fault(teleport_fault(to, x, false));
            }
            report_fault(teleport_fault(to, x, true));
            check_teleporter_loop(file, group, keys, target);
        }
    }

    // A map item read as a number, as Level Ini reads it.
    static double item_number(const IniGroup& keys, const char* key, double fallback) {
        auto found = keys.find(key);
        return found == keys.end() ? fallback : parse_number(found->second, fallback);
    }

    // A teleporter whose destination cell holds a teleporter sends the
    // alchemist on at every arrival, and play never resumes. A position the
    // map does not give as a number (none at all, for a map without the items)
    // keeps the alchemist's own, which is his teleporter's. A destination the world
    // cannot give is reported by check_teleporters: such a teleporter does
    // nothing, so it cannot loop. target is the destination map's group.
    void check_teleporter_loop(const std::string& file, const std::string& group,
                               const IniGroup& keys, const std::string& target) {
        using namespace level_items;
        // A map without the teleporter character, or whose destination group is absent, cannot
        // loop.
        if (!map_uses(keys, kTeleporter)) {
            return;
        }
        if (!level_.contains(target)) {
            return;
        }
        const IniGroup& there = level_.at(target);
        // Teleporter cells are visited row by row; c counts cells, so the byte read is c + 1.
        for (int r = 0; r < kMapRows; ++r) {
            auto line = keys.find(std::to_string(r));
            for (int c = 0; line != keys.end() && c + 1 < static_cast<int>(line->second.size());
                 ++c) {
                if (line->second[static_cast<std::size_t>(c) + 1] != kTeleporter) {
                    continue;
                }
                // Without the position items, each teleporter falls back to its own column and
                // row.
                const double column = item_number(keys, kTeleportXPosition, c);
                const double row = item_number(keys, kTeleportYPosition, r);
                if (!teleport_cell_inside(column, kLastTeleportColumn) ||
                    !teleport_cell_inside(row, kLastTeleportRow)) {
                    // An off-map destination is already reported by check_teleporters, so this
                    // check stops here instead of looking further.
                    return;
                }
                // Half a cell is added before the division, so a fractional position lands on the
                // nearer cell: 2.6 goes to cell 3 and 2.4 to cell 2.
                const int to_c = truncate_to_int(column * kCellSize + kCellSize / 2) / kCellSize;
                const int to_r = truncate_to_int(row * kCellSize + kCellSize / 2) / kCellSize;
                auto to_line = there.find(std::to_string(to_r));
                if (to_line != there.end() &&
                    static_cast<std::size_t>(to_c) + 1 < to_line->second.size() &&
                    to_line->second[static_cast<std::size_t>(to_c) + 1] == kTeleporter) {
                    report(file, group, "",
                           "the teleporter at column " + std::to_string(c) + ", row " +
                               std::to_string(r) + " leads onto the teleporter at column " +
                               std::to_string(to_c) + ", row " + std::to_string(to_r) + " of map " +
                               target + ": play never resumes");
                    // At most one loop is reported per map.
                    return;
                }
            }
        }
    }

    static bool map_uses(const IniGroup& keys, char c) {
        for (int row = 0; row < kMapRows; ++row) {
            auto found = keys.find(std::to_string(row));
            // The search starts at index 1, so byte 0 of a row is not taken for a cell. Every byte
            // after it counts, even past kRowBytes.
            if (found != keys.end() && found->second.find(c, 1) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // index is a position in kDataFiles, which data_ mirrors entry for entry.
    const IniData& data(int index) const { return data_[index].data; }
    const std::string& name(int index) const { return data_[index].name; }

    bool item_exists(const std::string& item) const { return data(kItemsFile).contains(item); }
    bool container_exists(const std::string& container) const {
        return data(kContainersFile).contains(container);
    }

    // need_item takes an index into data_, while need_container takes a file name, so containers
    // can also be blamed on World.ini or the save file, which have no index.
    void need_item(int file, const std::string& group, const std::string& key,
                   const std::string& item) {
        if (!item_exists(item)) {
            report(name(file), group, key, "item \"" + item + "\" does not exist");
        }
    }

    void need_container(const std::string& file, const std::string& group, const std::string& key,
                        const std::string& container) {
        if (!container_exists(container)) {
            report(file, group, key, "container \"" + container + "\" does not exist");
        }
    }

    // Each item needs a picture named "<folder>/<item>.png" in both picture folders, and each must
    // decode.
    void check_items() {
        for (const auto& [item, keys] : data(kItemsFile)) {
            check_name(name(kItemsFile), item, item, "");
            for (const char* folder : {kPictureFolders[0], kPictureFolders[1]}) {
                check_path(name(kItemsFile), item, "", std::string(folder) + "/" + item + ".png",
                           Content::Picture);
            }
        }
    }

    // Each comma-separated entry of a list names an item.
    void need_items_in_list(int file, const std::string& group, const std::string& key,
                            const std::string& list) {
        // Entries are split at commas only: "A, B" looks up " B" with its space, and "A,,B" looks
        // up an empty item, which is reported. A trailing comma adds no entry, and an empty list
        // checks nothing.
        std::stringstream entries(list);
        std::string item;
        while (std::getline(entries, item, ',')) {
            need_item(file, group, key, item);
        }
    }

    void check_containers() {
        const IniData& containers = data(kContainersFile);
        for (const auto& [group, keys] : containers) {
            // A group whose name contains kEvent is an event of the container named by the text
            // before its first occurrence: "Chest Event 2" belongs to "Chest". Any other group is
            // a container.
            const std::size_t event = group.find(kEvent);
            if (event == std::string::npos) {
                check_name(name(kContainersFile), group, group, "");
                // A container name that no map character gives is reported even when the name
                // itself is well formed.
                if (!placed_by_a_character(group)) {
                    report(name(kContainersFile), group, "",
                           "container \"" + group + "\" is placed by no map character");
                }
                for (const char* list : {"Can Only Receive", "Can Only Give"}) {
                    if (auto found = keys.find(list); found != keys.end()) {
                        need_items_in_list(kContainersFile, group, list, found->second);
                    }
                }
                check_event_numbering(group);
                continue;
            }
            need_container(name(kContainersFile), group, "", group.substr(0, event));
            // An event's condition items must be numbered from 0 without gaps, each ending in "
            // Item".
            check_numbering(name(kContainersFile), group, keys, kCondition, " Item");
            for (const auto& [key, value] : keys) {
                if (key.starts_with(kCondition) && key.ends_with(" Item")) {
                    need_item(kContainersFile, group, key, value);
                }
                // A condition's container may be "Player" as well as a container group.
                if (key.starts_with(kCondition) && key.ends_with(" Container") &&
                    value != "Player") {
                    need_container(name(kContainersFile), group, key, value);
                }
            }
        }
    }

    // "<container> Event n" groups run n = 0, 1, ... without gaps.
    void check_event_numbering(const std::string& container) {
        // Only the group names matter, so they go into a throwaway IniGroup with empty values for
        // check_numbering to read. For example, "Chest Event 0" and "Chest Event 2" lead to "Chest
        // Event 1" being reported missing, under the group "Chest".
        IniGroup events;
        const std::string prefix = container + kEvent;
        for (const auto& [group, keys] : data(kContainersFile)) {
            if (group.starts_with(prefix)) {
                events.emplace(group, "");
            }
        }
        check_numbering(name(kContainersFile), container, events, prefix, "");
    }

    void check_reactions() {
        for (const auto& [reaction, keys] : data(kReactionsFile)) {
            check_name(name(kReactionsFile), reaction, reaction, "");
            const std::string file = name(kReactionsFile);
            // Conditions and actions are numbered separately, each from 0.
            check_numbering(file, reaction, keys, kCondition, "");
            check_numbering(file, reaction, keys, kAction, "");
            // The container item must be present, must not be a save-game group, and must name a
            // container. These are checked in that order, so each reaction gets at most one report
            // about it.
            if (auto container = keys.find(kReactionContainer); container == keys.end()) {
                report(file, reaction, kReactionContainer, "missing");
            } else if (is_save_group(container->second)) {
                report(file, reaction, kReactionContainer,
                       "\"" + container->second +
                           "\" is a group of the save game, not a container: the game skips "
                           "the reaction");
            } else {
                need_container(file, reaction, kReactionContainer, container->second);
            }
            for (const auto& [key, value] : keys) {
                if (key.starts_with(kCondition)) {
                    need_item(kReactionsFile, reaction, key, value);
                } else if (key.starts_with(kAction)) {
                    // An action is a sign followed by an item: "+Key" needs the item "Key". A
                    // value without a leading '+' or '-' is reported instead of being looked up.
                    if (value.empty() || (value[0] != '+' && value[0] != '-')) {
                        report(file, reaction, key, "action \"" + value + "\" is no + or -");
                    } else {
                        need_item(kReactionsFile, reaction, key, value.substr(1));
                    }
                }
            }
        }
    }

    void check_powers() {
        const std::string file = name(kPowerConditionsFile);
        for (const auto& [rule, keys] : data(kPowerConditionsFile)) {
            check_numbering(file, rule, keys, kCondition, " Item");
            for (const auto& [key, value] : keys) {
                if (key.starts_with(kCondition) && key.ends_with(" Item")) {
                    need_item(kPowerConditionsFile, rule, key, value);
                }
            }
            // A rule without a Power item is not reported; one naming a group the powers file
            // lacks is.
            if (auto power = keys.find(kPower);
                power != keys.end() && !data(kPowersFile).contains(power->second)) {
                report(file, rule, kPower, "power \"" + power->second + "\" does not exist");
            }
        }
    }

    void check_default_save() {
        const std::string file = std::string(kSettingsFolder) + "/" + kDefaultSavegame;
        ReadFile save = read(file);
        if (!save.found) {
            report(file, "", "", "missing");
            return;
        }
        // A missing position group or item reads as 0, so a save without a position starts on map
        // 0,0 at cell 0,0.
        auto number = [&](const char* key) {
            auto group = save.data.find(kPositionGroup);
            if (group == save.data.end() || !group->second.contains(key)) {
                return 0;
            }
            return truncate_to_int(parse_number(group->second.at(key), 0));
        };
        const int map_x = number("X Map");
        const int map_y = number("Y Map");
        const int x = number("X");
        const int y = number("Y");
        const std::string map = std::to_string(map_x) + "," + std::to_string(map_y);
        // Map, then bounds, then cell are checked in turn, and the first failure ends it. All
        // three report on an item of the position group.
        if (!maps_.contains({map_x, map_y})) {
            report(file, kPositionGroup, "X Map", "the start map " + map + " does not exist");
        } else if (x < 0 || x >= kMapColumns || y < 0 || y >= kMapRows) {
            report(file, kPositionGroup, "X", "the start cell lies outside the map");
        } else {
            const IniGroup& rows = level_.at(map);
            auto row = rows.find(std::to_string(y));
            // A missing row gives empty text, so each of its cells counts as ground below.
            const std::string text = row == rows.end() ? "" : row->second;
            // A missing cell is built as ground.
            const std::size_t index = static_cast<std::size_t>(x) + 1;
            if (index >= text.size() || map_characters::is_ground(text[index])) {
                report(file, kPositionGroup, "X", "the start cell is inside ground");
            }
        }
        // The remaining groups are containers that hold items. "Player" is accepted without being
        // a container group, but its items are checked like any other group's.
        for (const auto& [group, keys] : save.data) {
            if (group == kPositionGroup || group == "Reactions" || group == "Played Songs") {
                continue;
            }
            if (group != "Player") {
                need_container(file, group, "", group);
            }
            for (const auto& [item, value] : keys) {
                if (!item_exists(item)) {
                    report(file, group, item, "item \"" + item + "\" does not exist");
                }
            }
        }
    }

    void check_world_references(const ReadFile& world) {
        // The win item must exist. The win container must exist and be placed by a map character
        // that some map row uses.
        if (auto group = world.data.find(kWorldGroup); group != world.data.end()) {
            if (auto item = group->second.find(kWinItem); item != group->second.end()) {
                if (!item_exists(item->second)) {
                    report(world.name, kWorldGroup, kWinItem,
                           "item \"" + item->second + "\" does not exist");
                }
            }
            if (auto container = group->second.find(kWinContainer);
                container != group->second.end()) {
                need_container(world.name, kWorldGroup, kWinContainer, container->second);
                // Placement is judged from used_characters_, so check_maps must already have run.
                if (!placed_in_a_map(container->second)) {
                    report(world.name, kWorldGroup, kWinContainer,
                           "container \"" + container->second +
                               "\" stands in no map: the game cannot be won");
                }
            }
        }
        if (auto ambiance = world.data.find(kAmbianceGroup); ambiance != world.data.end()) {
            for (const auto& [key, path] : ambiance->second) {
                check_path(world.name, kAmbianceGroup, key, path, Content::Sound);
            }
        }
        // The credits picture is checked with no group or key to blame.
        check_path(world.name, "", "", kCreditsPicture, Content::Picture);
    }

    // The containers the level builder names after map characters; any other
    // container group can never be met.
    static bool placed_by_a_character(const std::string& container) {
        // Matches by name only; whether any map uses the character is not asked here.
        for (const auto& entry : map_characters::kContainerNames) {
            if (entry.name == container) {
                return true;
            }
        }
        return false;
    }

    // True when any character that places this container appears in a map. A container with
    // several characters needs only one of them used.
    bool placed_in_a_map(const std::string& container) const {
        for (const auto& entry : map_characters::kContainerNames) {
            if (entry.name == container && used_characters_.contains(entry.character)) {
                return true;
            }
        }
        return false;
    }

    std::string folder_;
    std::vector<WorldProblem> problems_;
    // One ReadFile per kDataFiles entry, in the same order, found or not.
    std::vector<ReadFile> data_;
    // World.ini's groups plus those of every listed level file, with the first value of each item
    // winning.
    IniData level_;
    std::map<std::string, std::string> origin_;  // the file that brought each level group
    // The coordinates of every map group, used for edge neighbours, for the teleporter pass and
    // for the start map.
    std::set<std::pair<int, int>> maps_;
    std::set<char> used_characters_;  // every cell byte of every map
};

}  // namespace

// Each call reads the folder afresh with a new Checker and returns the problems in the order they
// were found.
std::vector<WorldProblem> check_world(const std::string& world_folder) {
    return Checker(world_folder).run();
}

// Example: file "World.ini", group "3,-1", key "5" and text "missing" give "World.ini [3,-1] 5:
// missing". An empty group is left out with its brackets, and an empty key with its space.
std::string describe(const WorldProblem& problem) {
    std::string where = problem.file;
    if (!problem.group.empty()) {
        where += " [" + problem.group + "]";
    }
    if (!problem.key.empty()) {
        where += " " + problem.key;
    }
    return where + ": " + problem.text;
}
