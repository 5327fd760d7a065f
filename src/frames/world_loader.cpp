// The world loader; see world_loader.h.
#include "frames/world_loader.h"

#include <iostream>

#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

struct DataFile {
    const char* file;
    const char* object_name;
    int type_id;
    const char* key;
};

constexpr DataFile kDataFiles[] = {
    {"Items.ini", "Items.ini", type::ItemsIni, shared_ini_key::kItems},
    {"Reactions.ini", "Reactions.ini", type::ReactionsIni, shared_ini_key::kReactions},
    {"Containers.ini", "Containers.ini", type::ContainersIni, shared_ini_key::kContainers},
    {"Abilities.ini", "Abilities.ini", type::AbilitiesIni, shared_ini_key::kAbilities},
    {"Power Conditions.ini", "Power Conditions.ini", type::PowerConditionsIni,
     shared_ini_key::kPowerConditions},
    {"Powers.ini", "Powers.ini", type::PowersIni, shared_ini_key::kPowers},
};

// "+" or "-" and an item name: the item a reaction adds or removes.
constexpr char kActionPrefix[] = "Action ";

}  // namespace

void load_world_data(const std::string& world_folder) {
    {
        // The object writes its data back to the store when it goes.
        INI level("Level Ini", 0, 0, type::LevelIni);
        level.use_shared_data(shared_ini_key::kLevel);
        level.load_file(world_folder + "/World.ini", false, false, IniPathOrigin::WorldData);
        const IniData listed = level.data;
        if (auto found = listed.find("Level Data"); found != listed.end()) {
            for (const auto& [item, file] : found->second) {
                level.load_file(world_folder + "/" + file, false, true, IniPathOrigin::WorldData);
            }
        }
    }
    for (const DataFile& data : kDataFiles) {
        INI ini(data.object_name, 0, 0, data.type_id);
        ini.use_shared_data(data.key);
        ini.load_file(world_folder + "/Settings/" + data.file, true, false,
                      IniPathOrigin::WorldData);
    }
    SharedIniStore& store = shared_ini_store();
    for (const SaveNameProblem& problem :
         find_unreadable_save_names(store[shared_ini_key::kLevel], store[shared_ini_key::kItems],
                                    store[shared_ini_key::kReactions])) {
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
