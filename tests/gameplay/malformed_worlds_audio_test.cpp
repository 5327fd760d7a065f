// The catalogue of malformed worlds. Each case writes a small valid world,
// damages one thing in it (World.ini, a level file, a data file, a map row, a
// name, a number, a path, a picture, a sound, a save slot) and runs the game's
// own frames headless from a temporary game folder: "Initialization", the
// logos and the title skipped with a key, the main menu, then Play and slot 1
// (or the Credits item for the world's picture) and a few hundred ticks of
// "Gameplay". A case passes when the damage gives its one clear line (or the
// error screen its text), no other line that the intact world does not print,
// the frames go on running within the tick bound, and the game folder holds
// no new or changed file outside the settings folder. Runs on OpenAL Soft's
// null device, so the world's sound files are really opened and decoded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/values.h"
#include "runtime/frame.h"
#include "support/headless_game.h"
#include "support/output_capture.h"
#include "tools/png_encode.h"

namespace {

namespace fs = std::filesystem;

// The frame indices that play() and the test compare with game.frame().index; a run counts as
// ended well only on kGameplay or kJump for the Play route, kMainMenu for the Credits route, and
// kErrorFrame for a case that names an error text.
enum FrameIndex { kMainMenu = 3, kGameplay = 4, kJump = 5, kErrorFrame = 6, kCreditsFrame = 7 };

// Tick bounds: a case that has not reached its state within them fails.
constexpr int kStartBound = 200;     // the slot choice to "Gameplay" (fade-out at most 85)
// These ticks run only once "Gameplay" has been reached, so a case that never gets there spends no
// time here.
constexpr int kPlayTicks = 300;      // "Gameplay" after it starts
// The credits loop stops as soon as the menu frame is back, so this bound only matters when the
// credits never return.
constexpr int kCreditsBound = 1500;  // the credits back to the menu

// The save folder that the intact world's title and author name.
constexpr const char* kSaveFolder = "Settings/Salt Tests - Cinders";

// ---- The intact world ------------------------------------------------------

using Files = std::map<std::string, std::string>;

// The start map group [0,0]: sixteen rows 0 to 15, each 25 characters after the "|". Its caption,
// queued song and ambiance setting name the intact world's other files. Many cases replace exact
// substrings of this text, such as row 9 or "Text=Walk", so changing them makes replace_line fail
// its assertion.
const char* const kFirstMap =
    "[0,0]\n"
    "0=|#########################\n"
    "1=|#                       #\n"
    "2=|#                       #\n"
    "3=|#                       #\n"
    "4=|#                       #\n"
    "5=|#                       #\n"
    "6=|#                       #\n"
    "7=|#                       #\n"
    "8=|#         #####         #\n"
    "9=|#                       #\n"
    "10=|#   ###                 #\n"
    "11=|#                       #\n"
    "12=|#               #       #\n"
    "13=|#                 c     #\n"
    "14=|#%%%%%%%%%%%%%%%%%%%%%%%#\n"
    "15=|#########################\n"
    "Gradient Top=9868950\n"
    "Gradient Bottom=5592405\n"
    "Text=Walk to the furnace.\n"
    "Queue=Songs/Theme.wav\n"
    "Channel 1=Wind Setting\n"
    "[Wind Setting]\n"
    "Volume=50\n"
    "Frequency=44100\n";

// Map group [1,0], loaded through Level Data entry 2, which is the entry that the level-path cases
// redirect; it has only rows 0 and 15.
const char* const kSecondMap =
    "[1,0]\n"
    "0=|#########################\n"
    "15=|#########################\n"
    "Text=The second map.\n";

// A small sound file (16-bit mono PCM WAV, `samples` frames of silence).
std::string wav(int samples) {
    // Writes the value as four bytes, lowest first (little-endian), as the WAV header needs; for
    // example 16 gives the bytes 0x10, 0, 0, 0.
    auto u32 = [](unsigned v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF),
                           static_cast<char>((v >> 24) & 0xFF)};
    };
    // The two-byte little-endian form of the same thing, used for the header's 16-bit fields.
    auto u16 = [](unsigned v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    };
    // Two bytes per 16-bit mono frame, so wav(2205) holds 4410 data bytes and the RIFF size field
    // becomes 36 + 4410 = 4446.
    const unsigned data = static_cast<unsigned>(samples) * 2;
    // A 44-byte header: RIFF and WAVE at 0 to 11, the 16-byte fmt chunk at 12 to 35 (format 1, one
    // channel, rate 22050, byte rate 44100, block align 2, 16 bits at offset 34), then "data" at
    // 36 and its size at 40. The cases that patch bytes 34 and 40, or cut the file to 30 bytes
    // (before the block align at 32), rely on these offsets.
    return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

// A 16 x 64 picture for the credits.
std::string credits_picture() {
    // One solid colour over all 16 x 64 pixels, encoded as 8-bit RGBA; the picture only has to be
    // a valid PNG for the Credits route.
    const std::vector<uint8_t> bytes = png_encode::encode(
        png_encode::Rgba(16, 64, png_encode::rgba(60, 40, 90)), png_encode::Form::Rgba8);
    // Files maps paths to std::string, so the encoded bytes are copied into a string unchanged.
    return std::string(bytes.begin(), bytes.end());
}

// The world's files by path relative to the world folder.
Files intact_world() {
    // The default save puts the start on map 0,0 at cell 3,13, so the two Level Data entries and
    // the [0,0] group must agree for "Gameplay" to start. Each damage works on a fresh copy of
    // this map returned by value, so no case sees another case's changes.
    return {
        {"World.ini",
         "[World]\nTitle=Cinders\nAuthor=Salt Tests\nWin Item=Lantern\nWin Container=Furnace\n"
         "[Level Data]\n1=Levels/First.ini\n2=Levels/Second.ini\n"
         "[Ambiance]\nChannel 1=Sounds/Wind.wav\n"},
        {"Levels/First.ini", kFirstMap},
        {"Levels/Second.ini", kSecondMap},
        {"Sounds/Wind.wav", wav(2205)},
        {"Songs/Theme.wav", wav(2205)},
        {"Settings/Items.ini", "[Lantern]\nEquipable=1\nInfo=A light.\n[Salt]\nKeep=1\n"},
        {"Settings/Reactions.ini",
         "[Brew]\nContainer=Furnace\nTime=10\nCondition 1=Salt\nAction 1=+Lantern\n"
         "Action 2=-Salt\n"},
        {"Settings/Containers.ini", "[Furnace]\nMaximum Items=4\nText=It is warm.\n"},
        {"Settings/Abilities.ini",
         "[General]\nX Ground Limit=4\nX Ground Acceleration=0.5\nY Gravity=0.4\n"
         "Y Fall Limit=8\nY Jump Strength=6\n"},
        {"Settings/Power Conditions.ini",
         "[Salty]\nCondition 1 Item=Salt\nCondition 1 Check=Owned\nPower=Strong\n"},
        {"Settings/Powers.ini", "[Strong]\nY Jump Strength=7\n"},
        {"Settings/Default Savegame.ini",
         "[Position]\nX Map=0\nY Map=0\nX=3\nY=13\nDirection=0\n[Player]\nSalt=Unequipped\n"
         "[Furnace]\nLantern=Stored\n"},
        {"Credits.png", credits_picture()},
    };
}

// ---- The cases ---------------------------------------------------------------

enum class Route {
    Play,     // Play, slot 1, then "Gameplay"
    Credits,  // the Credits item: the world's picture, back to the menu
};

// Things a damage does on disk that a file map cannot say.
struct DiskDamage {
    std::vector<std::string> folders;  // made as empty folders (replacing files)
    // Each is made with mkfifo in run(), after its parent folders are created.
    std::vector<std::string> fifos;
    std::map<std::string, std::string> slot_files;  // below the save folder
    // Made as empty folders below the save folder, under the names a slot file would have.
    std::vector<std::string> slot_folders;
};

// Built by brace lists in catalogue() in field order (name, damage, lines, error, route), so
// reordering the fields would silently mismatch every entry.
struct Case {
    // Also used as the SCOPED_TRACE label, so each failure names its case.
    const char* name;
    // Receives the intact file map and an empty DiskDamage before anything is written to disk.
    std::function<void(Files&, DiskDamage&)> damage;
    // The lines the damage prints (each exactly once from the game start on),
    // "{world}" standing for the world folder as printed, "{save}" for the
    // save folder; empty when the world plays on without a word.
    std::vector<std::string> lines;
    // The error screen's text when the menu refuses the world or the game start
    // finds no start map.
    std::string error = "";
    // Only the credits-picture cases set Route::Credits.
    Route route = Route::Play;
};

// Replaces only the first occurrence. files.at throws std::out_of_range when the file is absent. A
// failed ASSERT_NE returns from this helper only, so the test is marked failed but the damage goes
// on.
void replace_line(Files& files, const std::string& file, const std::string& from,
                  const std::string& to) {
    std::string& text = files.at(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
}

// The lambda captures the three strings by value, so the returned damage still works after
// catalogue() has returned.
std::function<void(Files&, DiskDamage&)> replace(std::string file, std::string from,
                                                 std::string to) {
    return [=](Files& files, DiskDamage&) { replace_line(files, file, from, to); };
}
// Erasing a path that is not in the map changes nothing.
std::function<void(Files&, DiskDamage&)> remove_file(std::string file) {
    return [=](Files& files, DiskDamage&) { files.erase(file); };
}
// Adds the file or overwrites it, so it can also create files that the intact world lacks.
std::function<void(Files&, DiskDamage&)> set_file(std::string file, std::string bytes) {
    return [=](Files& files, DiskDamage&) { files[file] = bytes; };
}
// The path leaves the file map, so no file is written there, and run() creates a folder in its
// place.
std::function<void(Files&, DiskDamage&)> folder_instead(std::string file) {
    return [=](Files& files, DiskDamage& disk) {
        files.erase(file);
        disk.folders.push_back(file);
    };
}
// As folder_instead, but run() puts a FIFO at the path, which a reader would block on if it opened
// it without a writer.
std::function<void(Files&, DiskDamage&)> fifo_instead(std::string file) {
    return [=](Files& files, DiskDamage& disk) {
        files.erase(file);
        disk.fifos.push_back(file);
    };
}
// Always "Slot 1.ini", the slot that play() chooses with its second Enter.
std::function<void(Files&, DiskDamage&)> slot_file(std::string bytes) {
    return [=](Files&, DiskDamage& disk) { disk.slot_files["Slot 1.ini"] = bytes; };
}

// "Initialization" reads the world's title for the window before the menu.
const std::string kNoWorldIni = "INI load failed ({world}/World.ini) with code -1";
// The error screen's text; the printed line for the same fault is the shorter "Map group 0,0 not
// found".
const std::string kNoStartMap = "Start map group 0,0 not found!";
// The error screen's text when the menu refuses the world; those cases expect no printed line.
const std::string kIllegal = "Illegal characters found in this world's Title or Author strings!";
// The explicit lengths (18 and 11, 29 bytes in all) keep the embedded zero bytes, at which a plain
// C-string conversion would stop.
const std::string kGarbage = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xff", 18) +
                             std::string("\x00\x01\x7f\xfe\xff\n=[]\r\n", 11);

// The first entry must stay the intact world, because the test takes cases.front() as the baseline
// (and runs it again as "Case 00"). A case's folder number follows its position in this list.
std::vector<Case> catalogue() {
    return {
        {"intact world", [](Files&, DiskDamage&) {}, {}},

        // World.ini
        {"World.ini missing", remove_file("World.ini"), {kNoWorldIni}, "World not found!"},
        {"World.ini is a folder", folder_instead("World.ini"), {kNoWorldIni}, "World not found!"},
        {"World.ini is a FIFO", fifo_instead("World.ini"), {kNoWorldIni}, "World not found!"},
        {"World.ini empty", set_file("World.ini", ""), {}, kIllegal},
        {"World.ini without its World group",
         replace("World.ini", "[World]\nTitle=Cinders\nAuthor=Salt Tests\n", "[Other]\n"),
         {},
         kIllegal},
        {"title with a dot",
         replace("World.ini", "Title=Cinders", "Title=Cinders 1.0"),
         {},
         kIllegal},
        {"author with a backslash",
         replace("World.ini", "Author=Salt Tests", "Author=Salt\\Tests"),
         {},
         kIllegal},
        {"title of 300 bytes",
         replace("World.ini", "Title=Cinders", "Title=" + std::string(300, 'c')),
         {},
         kIllegal},
        {"title with a control byte",
         replace("World.ini", "Title=Cinders",
                 "Title=Cin\x07"
                 "ders"),
         {},
         kIllegal},
        {"World.ini with a line that is no item",
         replace("World.ini", "[Level Data]\n", "[Level Data]\nthis line has no equals sign\n"),
         {"INI load failed ({world}/World.ini) with code 7"}},
        {"World.ini with binary bytes",
         replace("World.ini", "[Ambiance]", kGarbage + "\n[Ambiance]"),
         {"INI load failed ({world}/World.ini) with code 9"}},

        // Level Data and the level files
        // A start map the level data lacks ends the game start on the error screen.
        {"Level Data group missing",
         replace("World.ini", "[Level Data]\n1=Levels/First.ini\n2=Levels/Second.ini\n", ""),
         {"Map group 0,0 not found"},
         kNoStartMap},
        {"level file missing",
         remove_file("Levels/First.ini"),
         {"INI load failed ({world}/Levels/First.ini) with code -1", "Map group 0,0 not found"},
         kNoStartMap},
        {"level path absolute",
         replace("World.ini", "2=Levels/Second.ini", "2=/etc/hostname"),
         {"Refused path outside the world folder: /etc/hostname"}},
        {"level path climbing out",
         replace("World.ini", "2=Levels/Second.ini", "2=../../Game.ini"),
         {"Refused path outside the world folder: ../../Game.ini"}},
        {"level path climbing out with backslashes",
         replace("World.ini", "2=Levels/Second.ini", "2=Levels\\..\\..\\Game.ini"),
         {"Refused path outside the world folder: Levels\\..\\..\\Game.ini"}},
        // The load of a world file makes no folder on its way.
        {"level path in a folder that does not exist",
         replace("World.ini", "2=Levels/Second.ini", "2=Levels/Gone/Second.ini"),
         {"INI load failed ({world}/Levels/Gone/Second.ini) with code -1"}},
        {"level path empty",
         replace("World.ini", "2=Levels/Second.ini", "2="),
         {"INI load failed ({world}/) with code -1"}},
        {"level path names a folder",
         replace("World.ini", "2=Levels/Second.ini", "2=Levels"),
         {"INI load failed ({world}/Levels) with code -1"}},
        {"level file is a FIFO",
         fifo_instead("Levels/Second.ini"),
         {"INI load failed ({world}/Levels/Second.ini) with code -1"}},
        {"level file with a line that is no item",
         replace("Levels/Second.ini", "Text=", "no item here\nText="),
         {"INI load failed ({world}/Levels/Second.ini) with code 4"}},
        {"level file empty",
         set_file("Levels/First.ini", ""),
         {"Map group 0,0 not found"},
         kNoStartMap},
        {"level file is a folder",
         folder_instead("Levels/First.ini"),
         {"INI load failed ({world}/Levels/First.ini) with code -1", "Map group 0,0 not found"},
         kNoStartMap},
        {"level file of binary bytes",
         set_file("Levels/Second.ini", kGarbage),
         {"INI load failed ({world}/Levels/Second.ini) with code 1"}},
        {"level file of one endless line",
         set_file("Levels/Second.ini", std::string(1 << 20, 'x')),
         {"INI load failed ({world}/Levels/Second.ini) with code 1"}},

        // Map rows and the map group
        {"map row short", replace("Levels/First.ini", "9=|#                       #", "9=|#"), {}},
        {"map row long",
         replace("Levels/First.ini", "9=|#                       #",
                 "9=|#" + std::string(500, '#')),
         {}},
        {"map row of unknown characters",
         replace("Levels/First.ini", "9=|#                       #",
                 "9=|#@@@@@@@@@@@@@@@@@@@@@@@#"),
         {}},
        {"map row of high and control bytes",
         replace("Levels/First.ini", "9=|#                       #",
                 std::string("9=|#\x01\x02\x7f\x80\xfe\xff\x1b\x09\xa0\xad") + "#"),
         {}},
        {"map rows missing",
         [](Files& files, DiskDamage&) {
             // The whole level file becomes a group with a caption and no rows at all.
             std::string& text = files.at("Levels/First.ini");
             text = "[0,0]\nText=No ground.\n";
         },
         {}},
        // The map is built as solid ground, as with no rows; the load names why.
        {"map rows under other names",
         [](Files& files, DiskDamage&) {
             // Renames all sixteen rows, 0 to 15, which gives the expected "Row 0 and 15 more".
             // The leading "\n" ties each key to the start of a line, so "1=|" cannot match inside
             // "11=|" or inside the already renamed "Row 1=|".
             for (int row = 0; row < 16; ++row) {
                 const std::string key = std::to_string(row) + "=|";
                 replace_line(files, "Levels/First.ini", "\n" + key, "\nRow " + key);
             }
         },
         {"{world}/Levels/First.ini [0,0]: item \"Row 0\" and 15 more ignored: no map rows nor "
          "map items"}},
        {"every map character, with effects and water of garbage numbers",
         [](Files& files, DiskDamage&) {
             // Rows 6 to 8 are filled with letters, punctuation and bytes above 0x7F; row 6 keeps
             // the 25-character width and row 7 is wider.
             replace_line(files, "Levels/First.ini", "6=|#                       #",
                          "6=|#MmBbRrAC+cOTFfEJD:L\xDA\xB5\xD6o#");
             replace_line(files, "Levels/First.ini", "7=|#                       #",
                          "7=|#NnUlka(ZGg\xA7WwYyPpjIi\xCF\xEF*!xX\xF6S#");
             // The literal is split after "\xA9" so that the following "1" is not read as part of
             // that hex escape; the control-byte title case splits "Cin\x07" from "ders" for the
             // same reason.
             replace_line(files, "Levels/First.ini", "8=|#         #####         #",
                          "8=|#s~<>\xA4\xF8[]H.h\xA9"
                          "123456/\\V^v,$_t#");
             // Inserted in front of the caption so that the new items fall inside the [0,0] group.
             replace_line(files, "Levels/First.ini", "Text=Walk",
                          "Water Type=nan\nFX 1=a,b,c\nFX 2=||||||||||||\nFX 3=9,1e999,-1,nan,+,"
                          "-5,inf,-inf,1e308\nFX 4=\nText=Walk");
         },
         {"Map 0,0: item \"FX 1\" skipped: fewer than nine values",
          "Map 0,0: item \"FX 2\" skipped: fewer than nine values",
          "Map 0,0: item \"FX 3\" skipped: value 1 \"1e999\" is no number",
          "Map 0,0: item \"FX 4\" skipped: fewer than nine values",
          "Map 0,0: item \"FX 5\" skipped: fewer than nine values",
          "Map 0,0: item \"FX 6\" skipped: fewer than nine values"}},
        {"map group named with spaces",
         replace("Levels/First.ini", "[0,0]", "[0, 0]"),
         {"Map group 0,0 not found"},
         kNoStartMap},
        {"colour as a word",
         replace("Levels/First.ini", "Gradient Top=9868950", "Gradient Top=red"),
         {}},
        {"colour beyond any number",
         replace("Levels/First.ini", "Gradient Top=9868950", "Gradient Top=1e400"),
         {}},
        {"colour negative",
         replace("Levels/First.ini", "Gradient Bottom=5592405", "Gradient Bottom=-1"),
         {}},
        {"background offset not a number",
         replace("Levels/First.ini", "Text=Walk",
                 "Background=Desert\nBackground Offset=nan\nText=Walk"),
         {}},
        {"caption of ten thousand bytes",
         replace("Levels/First.ini", "Text=Walk to the furnace.",
                 "Text=" + std::string(10000, 'w')),
         {"Bitmap text of 10000 characters cut to 4800"}},

        // Sounds named by the world
        {"ambiance file missing",
         remove_file("Sounds/Wind.wav"),
         {"Could not load sound '{world}/Sounds/Wind.wav'",
          "Invalid file: {world}/Sounds/Wind.wav"}},
        {"ambiance path climbing out",
         replace("World.ini", "Channel 1=Sounds/Wind.wav", "Channel 1=../../Data/Menu.ogg"),
         {"Refused path outside the world folder: ../../Data/Menu.ogg"}},
        {"ambiance path absolute",
         replace("World.ini", "Channel 1=Sounds/Wind.wav", "Channel 1=/dev/zero"),
         {"Refused path outside the world folder: /dev/zero"}},
        {"ambiance file of binary bytes",
         set_file("Sounds/Wind.wav", kGarbage),
         {"Could not load sound '{world}/Sounds/Wind.wav'",
          "Invalid header: {world}/Sounds/Wind.wav"}},
        {"ambiance file cut short",
         set_file("Sounds/Wind.wav", wav(2205).substr(0, 30)),
         {"Could not load sound '{world}/Sounds/Wind.wav'",
          "Invalid blockalign: {world}/Sounds/Wind.wav"}},
        {"ambiance file is a folder",
         folder_instead("Sounds/Wind.wav"),
         {"Could not load sound '{world}/Sounds/Wind.wav'"}},
        {"ambiance file is a FIFO",
         fifo_instead("Sounds/Wind.wav"),
         {"Could not load sound '{world}/Sounds/Wind.wav'"}},
        {"ambiance file of an unknown kind",
         [](Files& files, DiskDamage&) {
             // Only World.ini's path changes; the intact Sounds/Wind.wav stays in the map and is
             // written too.
             replace_line(files, "World.ini", "Sounds/Wind.wav", "Sounds/Wind.mp3");
             // Valid WAV bytes under an ".mp3" name, so the expected line comes from the file's
             // extension, not from its content.
             files["Sounds/Wind.mp3"] = wav(2205);
         },
         {"No decoder available for {world}/Sounds/Wind.mp3"}},
        {"ambiance OGG file of binary bytes",
         [](Files& files, DiskDamage&) {
             // As the case above, but with the ".ogg" extension and bytes that are not an OGG
             // stream.
             replace_line(files, "World.ini", "Sounds/Wind.wav", "Sounds/Wind.ogg");
             files["Sounds/Wind.ogg"] = kGarbage;
         },
         {"Could not load sound '{world}/Sounds/Wind.ogg'"}},
        {"ambiance file claiming a huge data chunk",
         [](Files& files, DiskDamage&) {
             // Bytes 40 to 43 are the data chunk's size (see wav()); they now claim 0x7FFFFFFF
             // bytes while the file holds 4410.
             std::string& bytes = files.at("Sounds/Wind.wav");
             bytes.replace(40, 4, "\xff\xff\xff\x7f");
         },
         {}},
        {"ambiance file of 8-bit samples",
         [](Files& files, DiskDamage&) { files.at("Sounds/Wind.wav")[34] = 8; },
         {"Could not load sound '{world}/Sounds/Wind.wav'",
          "Invalid sample size: {world}/Sounds/Wind.wav"}},
        {"ambiance setting group missing",
         replace("Levels/First.ini", "[Wind Setting]\nVolume=50\n", "[Unused]\n"),
         {}},
        {"ambiance volume not a number",
         replace("Levels/First.ini", "Volume=50", "Volume=loud"),
         {}},
        {"queued song missing",
         remove_file("Songs/Theme.wav"),
         {"Could not load sound '{world}/Songs/Theme.wav'",
          "Invalid file: {world}/Songs/Theme.wav"}},
        {"queued song path climbing out",
         replace("Levels/First.ini", "Queue=Songs/Theme.wav", "Queue=../Theme.wav"),
         {"Refused path outside the world folder: ../Theme.wav"}},
        {"queued song name a save cannot read back",
         replace("Levels/First.ini", "Queue=Songs/Theme.wav", "Queue=Songs/Theme=1.wav"),
         {"Name \"Songs/Theme=1.wav\" in Level [0,0] Queue would not read back from a save",
          "Could not load sound '{world}/Songs/Theme=1.wav'",
          "Invalid file: {world}/Songs/Theme=1.wav"}},

        // The six data files
        {"Items.ini missing",
         remove_file("Settings/Items.ini"),
         {"INI load failed ({world}/Settings/Items.ini) with code -1"}},
        {"Reactions.ini missing",
         remove_file("Settings/Reactions.ini"),
         {"INI load failed ({world}/Settings/Reactions.ini) with code -1"}},
        {"Containers.ini missing",
         remove_file("Settings/Containers.ini"),
         {"INI load failed ({world}/Settings/Containers.ini) with code -1"}},
        {"Abilities.ini missing",
         remove_file("Settings/Abilities.ini"),
         {"INI load failed ({world}/Settings/Abilities.ini) with code -1"}},
        {"Power Conditions.ini missing",
         remove_file("Settings/Power Conditions.ini"),
         {"INI load failed ({world}/Settings/Power Conditions.ini) with code -1"}},
        {"Powers.ini missing",
         remove_file("Settings/Powers.ini"),
         {"INI load failed ({world}/Settings/Powers.ini) with code -1"}},
        {"Items.ini is a folder",
         folder_instead("Settings/Items.ini"),
         {"INI load failed ({world}/Settings/Items.ini) with code -1"}},
        {"Abilities.ini with a line that is no item",
         replace("Settings/Abilities.ini", "Y Gravity=0.4\n", "Y Gravity 0.4\n"),
         {"INI load failed ({world}/Settings/Abilities.ini) with code 4"}},
        {"Containers.ini of binary bytes",
         set_file("Settings/Containers.ini", kGarbage),
         {"INI load failed ({world}/Settings/Containers.ini) with code 1"}},
        {"data file group header left open",
         replace("Settings/Items.ini", "[Salt]", "[Salt"),
         {"INI load failed ({world}/Settings/Items.ini) with code 4"}},
        {"ability not a number",
         replace("Settings/Abilities.ini", "Y Gravity=0.4", "Y Gravity=fast"),
         {}},
        {"abilities beyond any number",
         replace("Settings/Abilities.ini", "Y Gravity=0.4\nY Fall Limit=8",
                 "Y Gravity=1e308\nY Fall Limit=inf"),
         {}},
        {"abilities not a number at all",
         replace("Settings/Abilities.ini", "X Ground Limit=4\nX Ground Acceleration=0.5",
                 "X Ground Limit=nan\nX Ground Acceleration=-nan"),
         {}},
        {"power that names no power group",
         replace("Settings/Power Conditions.ini", "Power=Strong", "Power=Missing"),
         {}},
        {"power giving an ability that is not a number",
         replace("Settings/Powers.ini", "Y Jump Strength=7",
                 "Y Jump Strength=1e999\nY Gravity=nan"),
         {}},
        {"item name a save cannot read back",
         replace("Settings/Items.ini", "[Salt]", "[Salt=Rock]"),
         {"Name \"Salt=Rock\" in Items.ini [Salt=Rock] would not read back from a save"}},
        {"reaction adds an item a save cannot read back",
         replace("Settings/Reactions.ini", "Action 1=+Lantern", "Action 1=+ Lantern"),
         {"Name \" Lantern\" in Reactions.ini [Brew] Action 1 would not read back from a save"}},
        {"Settings folder missing",
         [](Files& files, DiskDamage&) {
             // std::erase_if on the map drops all seven files under Settings/, each of which is
             // expected to give its own load line.
             std::erase_if(files, [](const auto& f) { return f.first.starts_with("Settings/"); });
         },
         {"INI load failed ({world}/Settings/Items.ini) with code -1",
          "INI load failed ({world}/Settings/Reactions.ini) with code -1",
          "INI load failed ({world}/Settings/Containers.ini) with code -1",
          "INI load failed ({world}/Settings/Abilities.ini) with code -1",
          "INI load failed ({world}/Settings/Power Conditions.ini) with code -1",
          "INI load failed ({world}/Settings/Powers.ini) with code -1",
          "INI load failed ({world}/Settings/Default Savegame.ini) with code -1"}},

        // The world's default save and the save slot
        {"default save missing",
         remove_file("Settings/Default Savegame.ini"),
         {"INI load failed ({world}/Settings/Default Savegame.ini) with code -1"}},
        {"default save on a map that does not exist",
         replace("Settings/Default Savegame.ini", "X Map=0", "X Map=7"),
         {"Map group 7,0 not found"},
         "Start map group 7,0 not found!"},
        // The loaded cell is held to the map, so the alchemist starts at its edge.
        {"default save position far outside",
         replace("Settings/Default Savegame.ini", "X=3\nY=13", "X=1e300\nY=-1e300"),
         {"Start cell 1e+300,-1e+300 lies outside the map; held to 24,0"}},
        {"default save position not a number",
         replace("Settings/Default Savegame.ini", "X=3\nY=13\nDirection=0",
                 "X=nan\nY=13\nDirection=inf"),
         {}},
        {"default save of binary bytes",
         set_file("Settings/Default Savegame.ini", kGarbage),
         {"INI load failed ({world}/Settings/Default Savegame.ini) with code 1"}},
        {"slot with a line that is no item",
         slot_file("[Position]\nX Map 0\n"),
         {"INI load failed (./{save}/Slot 1.ini) with code 2",
          "Save slot ./{save}/Slot 1.ini is damaged; kept as ./{save}/Slot 1.ini.bad"}},
        {"slot of binary bytes",
         slot_file(kGarbage),
         {"INI load failed (./{save}/Slot 1.ini) with code 1",
          "Save slot ./{save}/Slot 1.ini is damaged; kept as ./{save}/Slot 1.ini.bad"}},
        {"slot empty",
         slot_file(""),
         {"Save slot ./{save}/Slot 1.ini is damaged; kept as ./{save}/Slot 1.ini.bad"}},
        {"slot on a map that does not exist",
         slot_file("[Position]\nDirection=0\nX=0\nX Map=-3\nY=0\nY Map=2\n"),
         {"Map group -3,2 not found"},
         "Start map group -3,2 not found!"},
        {"slot with numbers beyond range",
         slot_file("[Position]\nX Map=0\nY Map=0\nX=1e308\nY=-1e308\nDirection=99999999999\n"),
         {"Start cell 1e+308,-1e+308 lies outside the map; held to 24,0"}},
        {"slot is a folder",
         [](Files&, DiskDamage& disk) { disk.slot_folders.push_back("Slot 1.ini"); },
         {}},

        // The world's picture, shown by the Credits item
        {"credits picture missing",
         remove_file("Credits.png"),
         {"Could not load image \"{world}/Credits.png\""},
         "",
         Route::Credits},
        {"credits picture of binary bytes",
         set_file("Credits.png", kGarbage),
         {"Could not load image \"{world}/Credits.png\"", "libpng error: Read Error"},
         "",
         Route::Credits},
        {"credits picture is a folder",
         folder_instead("Credits.png"),
         {"Could not load image \"{world}/Credits.png\""},
         "",
         Route::Credits},
    };
}

// ---- Running a case --------------------------------------------------------------

// Every entry below the folder by relative path: a file's bytes, or what the
// entry is. Links are not followed and FIFOs are not opened.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Keys are paths relative to the root, so the snapshots taken before and after a run compare
    // entry by entry.
    std::map<std::string, std::string> entries;
    // The overload without an error_code throws std::filesystem::error on a folder it cannot read,
    // which fails the test.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).string();
        const fs::file_status status = entry.symlink_status();
        // The link's target text is recorded, so a link that is pointed elsewhere counts as
        // changed.
        if (fs::is_symlink(status)) {
            entries[path] = "<link " + fs::read_symlink(entry.path()).string() + ">";
        } else if (fs::is_directory(status)) {
            entries[path] = "<folder>";
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The full bytes are stored, so any change in content, even one that keeps the size,
            // shows up in the comparison.
            entries[path] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            // FIFOs and other special entries only record their kind; opening a FIFO here could
            // block the test.
            entries[path] = "<other>";
        }
    }
    return entries;
}

// The settings folder of the portable game, where saves may be written.
bool in_settings(const std::string& path) {
    // Paths are relative to the game folder, so a world's own "Worlds/<folder>/Settings/..." files
    // do not match, and neither does a sibling such as "SettingsX".
    return path == "Settings" || path.starts_with("Settings/");
}

// std::getline splits on '\n' only, so a '\r' stays at the end of its line; a last line without a
// newline is kept, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The next search starts after the inserted text, so a replacement that contains `from` is not
// replaced again. For example, "{world}/Levels" becomes "./Worlds/World/Levels" in one pass.
std::string substitute(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Outcome {
    std::string before_choice;  // Initialization and the menu's first tick
    std::string after_choice;   // from the choice to the end of the run
    int frame = -1;             // where the run ended
    // Read from the game's global strings on the error path and at the end of the Play route; it
    // stays empty on the Credits route and when the menu is never reached.
    std::string error_text;
    // Set when any tick returns 0.
    bool quit = false;
    bool reached = false;  // "Gameplay" started, or the credits returned to the menu
    // Paths outside the settings folder that were added or changed, plus removed ones tagged "
    // (removed)".
    std::vector<std::string> written_outside;
};

// Each run() builds a new HeadlessGame, so cases share no game folder or game state.
class MalformedWorlds : public ::testing::Test {
protected:
    // Writes the world of the case as "Worlds/<folder>", runs it and reports.
    Outcome run(const Case& c, const std::string& folder) {
        // Files are written through game.write relative to this game's folder, and game.folder.at
        // gives the full path for a relative one.
        HeadlessGame game{SALT_GAME_DIR};
        const std::string world = "Worlds/" + folder;
        // The default and tutorial worlds both name the case's world. Portable mode keeps saves
        // under the game folder's Settings, which is the one place in_settings lets the run
        // change.
        game.write("Game.ini", "[General]\nDefault World = " + world + "\nTutorial World = " +
                                   world + "\nMenu Music = Data/Menu.ogg\nPortable Mode = 1\n");
        Files files = intact_world();
        DiskDamage disk;
        // The damage runs before anything is written, so a removed file never reaches the disk.
        c.damage(files, disk);
        for (const auto& [path, bytes] : files) {
            game.write(world + "/" + path, bytes);
        }
        for (const std::string& path : disk.folders) {
            // Made after the files; folder_instead has already taken the same path out of the file
            // map.
            fs::create_directories(game.folder.at(world + "/" + path));
        }
        for (const std::string& path : disk.fifos) {
            fs::create_directories(fs::path(game.folder.at(world + "/" + path)).parent_path());
            // EXPECT rather than ASSERT, so a failed mkfifo still lets the case run and report its
            // other results.
            EXPECT_EQ(mkfifo(game.folder.at(world + "/" + path).c_str(), 0600), 0);
        }
        for (const auto& [name, bytes] : disk.slot_files) {
            // Written before the game starts, so the slot page finds the damaged slot at its first
            // read.
            game.write(std::string(kSaveFolder) + "/" + name, bytes);
        }
        for (const std::string& name : disk.slot_folders) {
            fs::create_directories(game.folder.at(std::string(kSaveFolder) + "/" + name));
        }
        // Taken after all the setup writes, so only what the game itself does can appear in
        // written_outside.
        const auto before = snapshot(game.folder.path());

        Outcome outcome;
        begin_stdout_capture();
        begin_stderr_capture();
        // play() ends and restarts both captures once the menu is reached, so after_choice holds
        // only the output from that point on. The two streams are joined stdout first, so lines
        // keep their order within each stream only.
        play(game, c.route, outcome);
        outcome.after_choice = end_stdout_capture() + end_stderr_capture();

        const auto after = snapshot(game.folder.path());
        // Anything the game writes into the world folder or elsewhere outside Settings is
        // reported; a damaged slot's ".bad" copy must therefore stay below the save folder.
        for (const auto& [path, bytes] : after) {
            auto old = before.find(path);
            if ((old == before.end() || old->second != bytes) && !in_settings(path)) {
                outcome.written_outside.push_back(path);
            }
        }
        for (const auto& [path, bytes] : before) {
            if (!after.contains(path) && !in_settings(path)) {
                outcome.written_outside.push_back(path + " (removed)");
            }
        }
        return outcome;
    }

    // Through the start frames to the menu, then the route; the output before
    // the choice is split off into outcome.before_choice.
    void play(HeadlessGame& game, Route route, Outcome& outcome) {
        // The frames follow the order "Initialization", logos, title, menu, and each skip needs
        // its own tick.
        game.start();
        game.tick();                 // "Initialization"
        game.tick({keys::kEscape});  // the logos, skipped
        game.tick({keys::kEnter});   // the title, skipped
        // The queued releases are handled on the next tick, so the Escape and Enter presses are
        // not still held down when the menu starts.
        release(game, keys::kEscape);
        release(game, keys::kEnter);
        // Without the menu, play() returns with reached still false. The captures keep running, so
        // before_choice stays empty and all output lands in after_choice.
        if (game.frame().index != kMainMenu) {
            outcome.frame = game.frame().index;
            return;
        }
        // A return of 2 from this tick is treated the same as reaching the error frame.
        const int first = game.tick();  // the start of the visit
        // Ends the captures to split the output here, then starts them again for the rest of the
        // run.
        outcome.before_choice = end_stdout_capture() + end_stderr_capture();
        begin_stdout_capture();
        begin_stderr_capture();
        if (game.frame().index == kErrorFrame || first == 2) {
            outcome.frame = game.frame().index;
            outcome.error_text = game.manager->strings->get(global_string::kErrorText);
            // Ten more ticks on the error screen check that it does not make the game quit; the
            // frame is recorded again afterwards.
            for (int t = 0; t < 10; ++t) {
                outcome.quit |= game.tick() == 0;
            }
            outcome.frame = game.frame().index;
            return;
        }
        if (route == Route::Credits) {
            // The Credits item lies four steps right of Play.
            for (int step = 0; step < 4; ++step) {
                tap(game, keys::kRight);
            }
            tap(game, keys::kEnter);
            // Checked on the tick of the Enter press, so reached needs both the picture frame and
            // the return to the menu.
            const bool credits_shown = game.frame().index == kCreditsFrame;
            for (int t = 0; t < kCreditsBound && game.frame().index != kMainMenu; ++t) {
                outcome.quit |= game.tick() == 0;
            }
            outcome.reached = credits_shown && game.frame().index == kMainMenu;
            outcome.frame = game.frame().index;
            return;
        }
        tap(game, keys::kEnter);  // Play: the slot page
        tap(game, keys::kEnter);  // slot 1
        // Stops early once "Gameplay" starts; the bound is what catches a start that never
        // arrives.
        for (int t = 0; t < kStartBound && game.frame().index != kGameplay; ++t) {
            outcome.quit |= game.tick() == 0;
        }
        outcome.reached = game.frame().index == kGameplay;
        // Runs only when "Gameplay" was reached; a death during these ticks can leave the frame on
        // kJump.
        for (int t = 0; t < kPlayTicks && outcome.reached; ++t) {
            outcome.quit |= game.tick() == 0;
        }
        outcome.frame = game.frame().index;
        // Read on every Play run, but the test compares it only for cases that name an error.
        outcome.error_text = game.manager->strings->get(global_string::kErrorText);
    }

    // Only queues the event; it takes effect at the next tick.
    static void release(HeadlessGame& game, int key) {
        game.window->queue_key(key, kActionRelease);
    }
    // Pressed and released within one poll.
    static void tap(HeadlessGame& game, int key) {
        // Both events are queued before the tick, so the key is seen as pressed and released in
        // the same tick.
        game.window->queue_key(key, kActionPress);
        game.window->queue_key(key, kActionRelease);
        game.tick();
    }
};

// The lines of the output that the intact world does not print; the
// "Loading" lines name the files that the damage renamed, so they are left out.
std::vector<std::string> new_lines(const std::string& output, const std::string& intact) {
    // Any line the intact world prints is dropped, however often it appears. A new line printed
    // twice stays twice, so the vector comparison in the test also checks "exactly once".
    const std::vector<std::string> known = lines_of(intact);
    std::vector<std::string> found;
    for (const std::string& line : lines_of(output)) {
        if (!line.starts_with("Loading ") &&
            std::find(known.begin(), known.end(), line) == known.end()) {
            found.push_back(line);
        }
    }
    return found;
}

TEST_F(MalformedWorlds, EachDamageGivesItsLineAndTheGameGoesOn) {
    const std::vector<Case> cases = catalogue();
    // Guards against the catalogue shrinking by accident.
    ASSERT_GE(cases.size(), 50u);
    // The intact world runs first: its output is what every case is measured by.
    const Outcome intact = run(cases.front(), "Intact");
    // ASSERT stops the whole test, since no case can be measured against a baseline that did not
    // reach "Gameplay".
    ASSERT_TRUE(intact.reached);
    // The baseline gets the same normalising as each case, so the same path in the intact output
    // and a case's output compares equal.
    const std::string intact_output = substitute(
        substitute(intact.before_choice + intact.after_choice, ".//Worlds/", "./Worlds/"),
        "Worlds/Intact", "Worlds/World");

    // Folders are named "Case 00", "Case 01" and so on; %02d fits easily in the 32 bytes.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char folder_name[32];
        // The number goes up for every case, including the intact world, which runs here again as
        // "Case 00".
        std::snprintf(folder_name, sizeof folder_name, "Case %02d", number++);
        const std::string folder = folder_name;
        const Outcome outcome = run(c, folder);
        // The world folder as the game prints it, named alike for every case.
        // "Initialization" prints the folder after a doubled separator.
        auto normal = [&](const std::string& text) {
            return substitute(substitute(text, "Worlds/" + folder, "Worlds/World"), ".//Worlds/",
                              "./Worlds/");
        };
        // For example, "./{save}/Slot 1.ini" becomes "./Settings/Salt Tests - Cinders/Slot 1.ini".
        auto expected = [&](const std::string& line) {
            return substitute(substitute(line, "{world}", "./Worlds/World"), "{save}", kSaveFolder);
        };
        const std::string before = normal(outcome.before_choice);
        const std::string after = normal(outcome.after_choice);

        // No case, not even one that ends on the error screen, may make the game quit.
        EXPECT_FALSE(outcome.quit);
        // The list of offending paths is printed with the failure.
        EXPECT_TRUE(outcome.written_outside.empty())
            << ::testing::PrintToString(outcome.written_outside);
        std::vector<std::string> wanted;
        for (const std::string& line : c.lines) {
            wanted.push_back(expected(line));
        }
        // An error case is measured over the whole output, since World.ini is already read before
        // the choice, and it skips the checks for reaching the route.
        if (!c.error.empty()) {
            EXPECT_EQ(outcome.frame, kErrorFrame);
            EXPECT_EQ(outcome.error_text, c.error);
            EXPECT_EQ(new_lines(before + after, intact_output), wanted) << before << after;
            continue;
        }
        EXPECT_TRUE(outcome.reached) << before << after;
        if (c.route == Route::Play) {
            // A death passes through "Jump To Gameplay" and comes back.
            EXPECT_TRUE(outcome.frame == kGameplay || outcome.frame == kJump) << outcome.frame;
        } else {
            EXPECT_EQ(outcome.frame, kMainMenu);
        }
        // Each line once from the game start on; World.ini's own line also
        // comes from the loads before the choice.
        EXPECT_EQ(new_lines(after, intact_output), wanted) << after;
        // Lines before the choice are allowed only if they are wanted lines; they are not required
        // there, because the check after the choice already counts each one.
        for (const std::string& line : new_lines(before, intact_output)) {
            EXPECT_NE(std::find(wanted.begin(), wanted.end(), line), wanted.end()) << line;
        }
    }
}

}  // namespace
