// The map characters the level builder knows: ten category sets of one-byte
// Latin-1 characters, held by the "Scenery Generator Constants" object in its
// alterable strings 0 to 9 and tested by the builder cell by cell, and the
// names of the containers the characters of set 2 place. The object type's
// record, the level builder and the world checker all take them from here.
// Depends on nothing above the standard library.
#pragma once

#include <array>
#include <string_view>

namespace map_characters {

// Category of each set, by the index of the string that holds it.
inline constexpr int kGround = 0;
inline constexpr int kContainersAndPeople = 2;
inline constexpr int kPlantsAndStraws = 3;
inline constexpr int kPlants = 4;
inline constexpr int kCreatures = 5;
inline constexpr int kWater = 6;
inline constexpr int kSpecialTiles = 7;
inline constexpr int kMarkers = 9;  // lights, slopes, dangers and markers
inline constexpr int kSetCount = 10;

// Sets 1 and 8 are empty. The bytes above 0x7F are Latin-1: Ú µ Ö, §, Ï ï, ö,
// ¤ ø ©; the character after "/" in the last set is one backslash.
inline constexpr std::array<std::string_view, kSetCount> kSets = {
    "#%MmBbRr",
    "",
    "AC+cOTFfEJD:L\xDA\xB5\xD6"
    "oNnUlka(Z",
    "Gg\xA7WwYyPp",
    "jIi\xCF\xEF",
    "*!xX\xF6",
    "Ss~<>",
    "\xA4\xF8[]H.h\xA9",
    "",
    "123456/\\V^v,$_t",
};

// Any other character places nothing. Of those, the space is the maps' open
// air by choice; a row still needs a last byte that the reader does not trim.
inline constexpr char kAir = ' ';

// True when a set holds the byte, or it is the air.
constexpr bool is_known(char c) {
    if (c == kAir) {
        return true;
    }
    for (std::string_view set : kSets) {
        if (set.find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

constexpr bool is_ground(char c) {
    return kSets[kGround].find(c) != std::string_view::npos;
}

// The container each character of the containers-and-people set places, by the
// name under which the world's container data and the save games hold it. The
// things have fixed names; "D" and the thirteen persons carry the names of the
// game's persons, which a world's data must use as they stand here.
struct ContainerCharacter {
    char character;
    std::string_view name;
};
inline constexpr std::array<ContainerCharacter, 25> kContainerNames = {{
    {'(', "Hidden Container"},
    {'A', "Home"},
    {'C', "Moon Altar"},
    {'+', "Sun Altar"},
    {':', "Dew Altar"},
    {'c', "Chest"},
    {'F', "Coffin"},
    {'O', "Furnace"},
    {'T', "Teleportation Box"},
    {'o', "Metal Box"},
    {'f', "Fish"},
    {'D', "Dagny"},
    {'a', "Astrid"},
    {'N', "Nils"},
    {'\xD6', "Orm"},
    {'U', "Ulf"},
    {'n', "Nanna"},
    {'l', "Liv"},
    {'E', "Eskil"},
    {'J', "Jorunn"},
    {'k', "Kettil"},
    {'\xDA', "Unn"},
    {'L', "Leif"},
    {'\xB5', "Mette"},
    {'Z', "Zakarias"},
}};

// The name of the container the character places; "" for a character that
// places none.
constexpr std::string_view container_name(char c) {
    for (const ContainerCharacter& entry : kContainerNames) {
        if (entry.character == c) {
            return entry.name;
        }
    }
    return {};
}

// Every character of the set has exactly one name, and nothing else has one.
constexpr bool container_names_cover_the_set() {
    if (kContainerNames.size() != kSets[kContainersAndPeople].size()) {
        return false;
    }
    for (char c : kSets[kContainersAndPeople]) {
        int entries = 0;
        for (const ContainerCharacter& entry : kContainerNames) {
            entries += entry.character == c ? 1 : 0;
        }
        if (entries != 1 || container_name(c).empty()) {
            return false;
        }
    }
    return true;
}
static_assert(container_names_cover_the_set());

}  // namespace map_characters
