// The world loader; see world_loader.h.
#include "frames/world_loader.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "core/ini_text.h"
#include "core/platform.h"
#include "core/world_path.h"
#include "frames/level_items.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

// "+" or "-" and an item name: the item a reaction adds or removes.
constexpr char kActionPrefix[] = "Action ";

// What a level file's map groups hold that the game reads otherwise than the
// file seems to mean, by group in the order of their first item: the items it
// never reads, and the rows there are.
struct MapGroupContents {
    std::vector<std::string> ignored;
    std::set<int> rows;
};
struct LevelFileMaps {
    std::vector<std::string> groups;
    std::map<std::string, MapGroupContents> contents;
};

int collect_map_items(void* user, std::string_view group, std::string_view item, std::string_view) {
    int x = 0;
    int y = 0;
    if (!level_items::parse_map_group_name(group, x, y)) {
        return 1;
    }
    auto& maps = *static_cast<LevelFileMaps*>(user);
    auto [at, added] = maps.contents.try_emplace(std::string(group));
    if (added) {
        maps.groups.emplace_back(group);
    }
    if (const int row = level_items::map_row_of(item); row >= 0) {
        at->second.rows.insert(row);
    } else if (!level_items::is_map_item(item)) {
        at->second.ignored.emplace_back(item);
    }
    return 1;
}

// One line a map group for what the file holds there that the game ignores,
// and one for rows it lacks: a file of map rows under other names, or one
// whose text ends early (a 0x1A byte), would build a map of solid ground with
// no word of why.
void report_map_group_faults(const std::string& level_file) {
    const std::string path = convert_path(level_file);
    LevelFileMaps maps;
    if (parse_ini_file(path, collect_map_items, &maps) == -1) {
        return;  // the load said why
    }
    for (const std::string& group : maps.groups) {
        const MapGroupContents& contents = maps.contents.at(group);
        const std::vector<std::string>& items = contents.ignored;
        if (!items.empty()) {
            std::cout << path << " [" << group << "]: item \"" << items.front() << "\"";
            if (items.size() > 1) {
                std::cout << " and " << items.size() - 1
                          << " more ignored: no map rows nor map items";
            } else {
                std::cout << " ignored: no map row nor map item";
            }
            std::cout << std::endl;
        }
        const std::vector<int> missing =
            level_items::missing_map_rows([&](int row) { return contents.rows.contains(row); });
        if (!missing.empty()) {
            std::cout << path << " [" << group
                      << "]: " << level_items::missing_map_rows_text(missing) << std::endl;
        }
    }
}

}  // namespace

std::string save_folder_name(const INI& world) {
    using namespace world_data;
    return world.get_group_string(kWorldGroup, kAuthor, kNoAuthor) + " - " +
           world.get_group_string(kWorldGroup, kTitle, kNoTitle);
}

bool save_folder_name_refused(const std::string& name) {
    if (name == std::string(world_data::kNoAuthor) + " - " + world_data::kNoTitle) {
        return true;
    }
    if (name.find_first_of(".:\\/*?<>|\"") != std::string::npos) {
        return true;
    }
    if (name.size() > kMaxSaveFolderName) {
        return true;
    }
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

void load_world_ini(INI& level, const std::string& world_folder) {
    level.load_file(world_folder + "/" + world_data::kWorldFile, false, false,
                    IniPathOrigin::WorldData);
}

void merge_level_file(INI& level, const std::string& world_folder, int index) {
    const std::string file = level.get_item_value_at(index);
    if (!check_world_path(file)) {
        return;
    }
    const std::string path = world_folder + "/" + file;
    level.load_file(path, false, true, IniPathOrigin::WorldData);
    report_map_group_faults(path);
}

void merge_level_files(INI& level, const std::string& world_folder) {
    level.set_group(world_data::kLevelDataGroup);
    // The count is taken once: a level file that adds to "Level Data" adds
    // no pass, as in the menu's loop.
    const int count = level.get_item_count();
    for (int index = 0; index < count; ++index) {
        merge_level_file(level, world_folder, index);
    }
}

void load_data_file(INI& object, const std::string& world_folder,
                    const world_data::DataFile& file) {
    object.load_file(world_folder + "/" + world_data::kSettingsFolder + "/" + file.file, true,
                     false, IniPathOrigin::WorldData);
}

void load_world_data(const std::string& world_folder) {
    {
        // The object writes its data back to the store when it goes.
        INI level("Level Ini", 0, 0, type::LevelIni);
        level.use_shared_data(shared_ini_key::kLevel);
        load_world_ini(level, world_folder);
        merge_level_files(level, world_folder);
    }
    for (const world_data::DataFile& data : world_data::kDataFiles) {
        INI ini(data.file, 0, 0, data.type_id);
        ini.use_shared_data(data.shared_key);
        load_data_file(ini, world_folder, data);
    }
    SharedIniStore& store = shared_ini_store();
    report_unreadable_save_names(store[shared_ini_key::kLevel], store[shared_ini_key::kItems],
                                 store[shared_ini_key::kReactions]);
}

void report_unreadable_save_names(const IniData& level, const IniData& items,
                                  const IniData& reactions) {
    for (const SaveNameProblem& problem : find_unreadable_save_names(level, items, reactions)) {
        std::cout << describe(problem) << std::endl;
    }
}

std::vector<SaveNameProblem> find_unreadable_save_names(const IniData& level, const IniData& items,
                                                        const IniData& reactions) {
    std::vector<SaveNameProblem> problems;
    for (const auto& [item, keys] : items) {
        if (!ini_key_reads_back(item)) {
            problems.push_back({"Items.ini", item, "", item});
        }
    }
    for (const auto& [reaction, keys] : reactions) {
        if (!ini_key_reads_back(reaction)) {
            problems.push_back({"Reactions.ini", reaction, "", reaction});
        }
        for (const auto& [key, value] : keys) {
            const bool action = key.starts_with(kActionPrefix) && !value.empty() &&
                                (value.front() == '+' || value.front() == '-');
            if (action && !ini_key_reads_back(value.substr(1))) {
                problems.push_back({"Reactions.ini", reaction, key, value.substr(1)});
            }
        }
    }
    for (const auto& [group, keys] : level) {
        if (auto song = keys.find("Queue");
            song != keys.end() && !ini_key_reads_back(song->second)) {
            problems.push_back({"Level", group, "Queue", song->second});
        }
    }
    return problems;
}

std::string describe(const SaveNameProblem& problem) {
    std::string where = problem.file + " [" + problem.group + "]";
    if (!problem.key.empty()) {
        where += " " + problem.key;
    }
    return "Name \"" + problem.name + "\" in " + where + " would not read back from a save";
}
