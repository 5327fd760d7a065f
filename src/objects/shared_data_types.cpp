// The INI types that carry a world's data from the main menu to "Gameplay":
// Level Ini and the six data files, each bound to its key of the shared INI
// store, so an instance starts with what the menu loaded and hands it back
// when it is destroyed. Depends on objects/families.h, objects/type_ids.h and
// the store keys of runtime/ini.h.
#include "objects/families.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

constexpr ObjectType shared_ini(const char* class_name, const char* display_name, int id,
                                const char* key) {
    return {.class_name = class_name,
            .display_name = display_name,
            .id = id,
            .kind = ObjectKind::INI,
            .ini = {.shared_key = key}};
}

constexpr ObjectType kTypes[] = {
    shared_ini("LevelIni_22", "Level Ini", type::LevelIni, shared_ini_key::kLevel),
    shared_ini("ItemsIni_23", "Items.ini", type::ItemsIni, shared_ini_key::kItems),
    shared_ini("ReactionsIni_24", "Reactions.ini", type::ReactionsIni, shared_ini_key::kReactions),
    shared_ini("ContainersIni_25", "Containers.ini", type::ContainersIni,
               shared_ini_key::kContainers),
    shared_ini("AbilitiesIni_26", "Abilities.ini", type::AbilitiesIni, shared_ini_key::kAbilities),
    shared_ini("PowerConditionsIni_27", "Power Conditions.ini", type::PowerConditionsIni,
               shared_ini_key::kPowerConditions),
    shared_ini("PowersIni_28", "Powers.ini", type::PowersIni, shared_ini_key::kPowers),
};

}  // namespace

std::span<const ObjectType> shared_data_types() {
    return kTypes;
}
