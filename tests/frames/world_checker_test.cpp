// The world checker: every world under data/ passes it, and a small fixture
// world with one fault of each kind gets exactly one report per fault, with
// its file, group and key.
#include "frames/world_checker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_fixtures.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

// Turns each problem into its one-line text with describe, in the order check_world returned them,
// so the tests compare readable strings and a failing EXPECT_EQ prints the reports themselves.
std::vector<std::string> described(const std::vector<WorldProblem>& problems) {
    std::vector<std::string> lines;
    for (const WorldProblem& p : problems) {
        lines.push_back(describe(p));
    }
    return lines;
}

// Each world of data/ is checked in the game folder the build writes, where
// the sound tool has added the songs and ambiance loops its maps name.
TEST(WorldChecker, EveryWorldUnderDataPasses) {
    // The source tree is only used to list the world names; each world is checked under the game
    // folder, where the built copy also holds the sound files its maps name.
    const std::filesystem::path worlds = std::filesystem::path(SALT_SOURCE_DIR) / "data/Worlds";
    const std::filesystem::path built = std::filesystem::path(SALT_GAME_DIR) / "Worlds";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(worlds)) {
        if (!entry.is_directory()) {
            continue;
        }
        ++checked;
        // A world under data/ that the build did not copy is checked at a folder with no
        // World.ini, which the last test shows is reported as "World.ini: missing", so the test
        // fails.
        const std::filesystem::path world = built / entry.path().filename();
        EXPECT_EQ(described(check_world(world.string())), std::vector<std::string>{}) << world;
    }
    // Keeps the test from passing with nothing checked, as it would if the folder were empty or
    // the wrong one.
    EXPECT_GE(checked, 2) << "the demo and the tutorial world";
}

// Map "0,0": air walled in on every side, a chest (the win container) and two
// ground rows at the bottom. Rows start with a byte that is never a cell.
std::string full_map(const std::string& extra, int short_row = -1, char stray = 0,
                     bool chest = true) {
    // The group name is the map name the save game uses: X Map=0 and Y Map=0 select "[0,0]".
    std::string text = "[0,0]\n";
    // Sixteen rows keyed 0 to 15; every row is 26 bytes, the leading '|' plus columns 0 to 24.
    for (int r = 0; r < 16; ++r) {
        // Rows 0, 14 and 15 are all wall; rows 1 to 13 are wall at columns 0 and 24 with air
        // between, so the start cell X=3, Y=10 lies in air.
        std::string line =
            r == 0 || r >= 14 ? "|" + std::string(25, '#') : "|#" + std::string(23, ' ') + "#";
        // "|###" is 4 bytes, which the first case expects as "map row of 4 bytes, not 26".
        if (r == short_row) {
            line = "|###";
        }
        if (r == 5 && stray != 0) {
            // Index 2 is column 1, because index 0 is the '|' and index 1 is column 0.
            line[2] = stray;
        }
        if (r == 13 && chest) {
            // Index 11 puts the chest at column 10 of row 13, the last air row, which stands on
            // the ground of row 14.
            line[11] = 'c';
        }
        text += std::to_string(r) + "=" + line + "\n";
    }
    // Text after the rows stays in group "[0,0]" unless it opens a group of its own, as "[Wind]"
    // and "[Road]" do further down.
    return text + extra;
}

// A 2 x 2 picture the game's PNG reader takes, and bytes no decoder takes.
const std::string kPicture = [] {
    // Every pixel of the 2 x 2 picture has the same colour; what matters is that it is a PNG the
    // game's reader accepts.
    const std::vector<uint8_t> bytes = png_encode::encode(
        png_encode::Rgba(2, 2, png_encode::rgba(200, 90, 30)), png_encode::Form::Rgba8);
    return std::string(bytes.begin(), bytes.end());
}();
const std::string kNoise = [] {
    // A fixed seed gives the same 512 bytes on each run, so a failure on kNoise reproduces.
    std::mt19937 random(39);
    std::string bytes(512, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}();

// Each test gets a new TempDir. Calling SetUp() again inside a test rewrites only the files SetUp
// writes: any other file a case adds stays there until it is removed or overwritten.
class FaultyWorld : public ::testing::Test {
protected:
    // Every name here refers to another: the win item and container, the reaction and its
    // condition, the power rule and Powers.ini, and the icon, encyclopedia and credits pictures.
    // So a case can break one of them and look for exactly that report.
    void SetUp() override {
        // A sound world first; each case then breaks one thing.
        write("World.ini",
              "[World]\nTitle=T\nAuthor=A\nWin Item=Salt\nWin Container=Chest\n"
              "[Level Data]\n0=Levels/One.ini\n");
        write("Levels/One.ini", full_map(""));
        write("Settings/Items.ini", "[Salt]\nInfo=x\n");
        write("Settings/Containers.ini", "[Chest]\nText=c\n");
        write("Settings/Reactions.ini",
              "[Brew]\nContainer=Chest\nCondition 0=Salt\nAction 0=+Salt\n");
        write("Settings/Abilities.ini", "[General]\nY Gravity=64\n");
        write("Settings/Power Conditions.ini",
              "[Rule]\nCondition 0 Item=Salt\nCondition 0 Check=Owned\nPower=Strong\n");
        write("Settings/Powers.ini", "[Strong]\nY Jump Strength=1200\n");
        write("Settings/Default Savegame.ini",
              "[Position]\nX Map=0\nY Map=0\nX=3\nY=10\n[Player]\nSalt=Unequipped\n");
        write("Item Icons/Salt.png", kPicture);
        write("Encyclopedia/Salt.png", kPicture);
        write("Credits.png", kPicture);
    }
    // Each call checks the whole folder again, so the reports show the files as they are at that
    // moment.
    std::vector<std::string> check() { return described(check_world(dir.path())); }
    void write(const std::string& name, const std::string& text) {
        // Creates the parent folders first, so that nested names such as "Levels/One.ini" or
        // "Songs/Dawn.ogg" can be written.
        std::filesystem::create_directories(std::filesystem::path(dir.at(name)).parent_path());
        dir.write(name, text);
    }

    TempDir dir;
};

// Every fault case relies on this baseline: with no reports from the sound world, any report a
// case gets comes from the one thing it broke.
TEST_F(FaultyWorld, TheSoundWorldPasses) {
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(FaultyWorld, EachFaultIsReportedWithFileGroupAndKey) {
    // 50 bytes, one over the 49-byte limit the expected report names.
    const std::string long_name(50, 'n');
    struct Case {
        const char* file;
        std::string text;
        std::string report;
    } cases[] = {
        {"Levels/One.ini", full_map("", 7), "Levels/One.ini [0,0] 7: map row of 4 bytes, not 26"},
        {"Levels/One.ini", full_map("", -1, 'Q'),
         "Levels/One.ini [0,0] 5: character 0x51 in column 1 is no map character"},
        // A 0x1A byte ends the text: the rows after it are gone.
        {"Levels/One.ini", full_map("", -1, '\x1A'),
         "Levels/One.ini [0,0] 6: 10 of 16 map rows missing, the first row 6: they are built as "
         "solid ground"},
        // Rows under names the game never reads: the map loses them silently.
        {"Levels/One.ini", full_map("Row 3=|#  #\n"),
         "Levels/One.ini [0,0] Row 3: no map row nor map item: the game ignores it"},
        {"Levels/One.ini", full_map("016=|#\n"),
         "Levels/One.ini [0,0] 016: no map row nor map item: the game ignores it"},
        {"World.ini", "[World]\nTitle=T\nAuthor=A\n[Level Data]\n0=Levels/One.ini\n[0,0]\n16=|#\n",
         "World.ini [0,0] 16: no map row nor map item: the game ignores it"},
        {"Settings/Containers.ini", "[Chest]\nText=c\n[" + long_name + "]\nText=l\n",
         "Settings/Containers.ini [" + long_name +
             "]: group name over 49 bytes: the reader cuts it"},
        {"Settings/Containers.ini", "[Chest]\nText=c\n[Box/Lid]\nText=b\n",
         "Settings/Containers.ini [Box/Lid]: name \"Box/Lid\" cannot stand as a key, group or "
         "path"},
        {"Settings/Reactions.ini", "[Brew]\nContainer=Chest\nCondition 0=Salt\nAction 1=+Salt\n",
         "Settings/Reactions.ini [Brew] Action 1: numbered keys do not run from 0 without gaps: "
         "Action 0 is missing"},
        {"Settings/Containers.ini", "[Chest]\nText=c\n[Chest Event 1]\nText=t\n",
         "Settings/Containers.ini [Chest] Chest Event 1: numbered keys do not run from 0 without "
         "gaps: Chest Event 0 is missing"},
        {"Settings/Reactions.ini", "[Brew]\nContainer=Chest\nCondition 0=Pepper\n",
         "Settings/Reactions.ini [Brew] Condition 0: item \"Pepper\" does not exist"},
        {"Settings/Reactions.ini", "[Brew]\nContainer=Vat\n",
         "Settings/Reactions.ini [Brew] Container: container \"Vat\" does not exist"},
        {"Settings/Power Conditions.ini", "[Rule]\nCondition 0 Item=Salt\nPower=Weak\n",
         "Settings/Power Conditions.ini [Rule] Power: power \"Weak\" does not exist"},
        {"Levels/One.ini", full_map("Playlist=Songs\n"),
         "Levels/One.ini [0,0] Playlist: playlist \"Songs\" does not exist"},
        {"Levels/One.ini", full_map("Channel 2=Wind\n"),
         "Levels/One.ini [0,0] Channel 2: ambiance group \"Wind\" does not exist"},
        {"World.ini", "[World]\nTitle=T\nAuthor=A\n[Level Data]\n0=../One.ini\n",
         "World.ini [Level Data] 0: path \"../One.ini\" leaves the world folder"},
        {"World.ini", "[World]\nTitle=T\nAuthor=A\n[Level Data]\n0=/tmp/One.ini\n",
         "World.ini [Level Data] 0: path \"/tmp/One.ini\" leaves the world folder"},
        {"Levels/One.ini", full_map("Queue=Songs/Dawn.ogg\n"),
         "Levels/One.ini [0,0] Queue: path \"Songs/Dawn.ogg\" is missing"},
        {"Settings/Default Savegame.ini", "[Position]\nX Map=4\nY Map=0\nX=3\nY=10\n",
         "Settings/Default Savegame.ini [Position] X Map: the start map 4,0 does not exist"},
        // The game names its maps "0,0"; a group "00,0" is no map.
        {"Levels/One.ini", "[00,0]\n0=|#\n",
         "Settings/Default Savegame.ini [Position] X Map: the start map 0,0 does not exist"},
        {"Settings/Default Savegame.ini", "[Position]\nX Map=0\nY Map=0\nX=3\nY=14\n",
         "Settings/Default Savegame.ini [Position] X: the start cell is inside ground"},
        {"Settings/Default Savegame.ini", "[Position]\nX Map=0\nY Map=0\nX=1e308\nY=10\n",
         "Settings/Default Savegame.ini [Position] X: the start cell lies outside the map"},
        // A container name no character gives (a misspelt person), and a win
        // container that no map holds.
        {"Settings/Containers.ini", "[Chest]\nText=c\n[Dagney]\nText=d\n",
         "Settings/Containers.ini [Dagney]: container \"Dagney\" is placed by no map character"},
        {"Levels/One.ini", full_map("", -1, 0, false),
         "World.ini [World] Win Container: container \"Chest\" stands in no map: the game "
         "cannot be won"},
        {"Levels/One.ini", full_map("Water Type=3\n"),
         "Levels/One.ini [0,0] Water Type: water type is not 0, 1 or 2"},
        {"Levels/One.ini", full_map("FX 3=1|2|255|0|x|0|0|0\n", -1, '3'),
         "Levels/One.ini [0,0] FX 3: effect item skipped: fewer than nine values"},
        {"Levels/One.ini", full_map("", -1, '5'),
         "Levels/One.ini [0,0] FX 5: effect item skipped: fewer than nine values"},
        {"Levels/One.ini", full_map("FX 1=11|2|255|0|x|0|0|0|0\n", -1, '1'),
         "Levels/One.ini [0,0] FX 1: effect item skipped: layer 11 is not 1 to 10"},
    };
    // A map edge the alchemist can walk through needs a map beyond it.
    std::string open_right = full_map("");
    // The find hits row 5 (row 15 comes later), and +3 skips "5=|" to column 0. The 25 replaced
    // bytes are columns 0 to 24, so column 24 becomes '.' and the right edge opens at that one
    // cell.
    open_right.replace(open_right.find("5=|#") + 3, 25, "#" + std::string(23, ' ') + ".");
    std::string open_top = full_map("");
    // The first "0=|" is row 0, because the header "[0,0]" has no '='. Columns 2 to 23 open, yet
    // the single expected report names column 2 only, one report for the whole edge.
    open_top.replace(open_top.find("0=|") + 3, 25, "##" + std::string(22, '.') + "#");
    for (const auto& [map, report] :
         {std::pair{open_right,
                    "Levels/One.ini [0,0] 5: open right edge at column 24 leads to "
                    "map 1,0, which does not exist"},
          std::pair{open_top,
                    "Levels/One.ini [0,0] 0: open top edge at column 2 leads to map "
                    "0,-1, which does not exist"}}) {
        SetUp();
        write("Levels/One.ini", map);
        // Exact equality: an open edge must produce its one report and nothing else.
        EXPECT_EQ(check(), std::vector<std::string>{report});
    }
    for (const Case& c : cases) {
        // Restores every file SetUp writes, so only this case's file differs from the sound world.
        SetUp();
        write(c.file, c.text);
        const std::vector<std::string> reports = check();
        // Only checks that the report is among the others, since some faults also cause others.
        // The 0x1A case, for example, loses rows 6 to 15, and with them the chest in row 13 and
        // the start cell in row 10.
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end())
            << c.report << "\n got: " << ::testing::PrintToString(reports);
    }
}

// A map whose rows stop short is one fault, whatever it buries: the start
// cell and the chest lie in the rows it lacks.
TEST_F(FaultyWorld, AMapWhoseRowsStopShortIsOneReport) {
    const std::string map = full_map("");
    // Keeps the text up to and including the newline before row 3. "\n13=" does not match, so rows
    // 0 to 2 survive and 13 of the 16 rows are lost.
    write("Levels/One.ini", map.substr(0, map.find("\n3=") + 1));
    // Exact equality: besides the short map, only the start cell (row 10) and the chest (row 13)
    // are reported, because both now lie in rows built as solid ground.
    EXPECT_EQ(check(), (std::vector<std::string>{
                           "Levels/One.ini [0,0] 3: 13 of 16 map rows missing, the first row 3: "
                           "they are built as solid ground",
                           "Settings/Default Savegame.ini [Position] X: the start cell is inside "
                           "ground",
                           "World.ini [World] Win Container: container \"Chest\" stands in no "
                           "map: the game cannot be won"}));
}

// The save game keeps the restart position, the player's items, the reaction
// counters and the songs played in groups of its own: a reaction on one of
// them would rewrite it, even where Containers.ini lists the name.
TEST_F(FaultyWorld, AReactionOnAGroupOfTheSaveGameIsRefused) {
    // Each name goes through a fresh SetUp, so the group added for one name does not carry over to
    // the next.
    for (const std::string group : {"Position", "Player", "Reactions", "Played Songs"}) {
        SetUp();
        // Listing the group as a container rules out a "does not exist" report as the reason for
        // the refusal.
        write("Settings/Containers.ini", "[Chest]\nText=c\n[" + group + "]\nText=g\n");
        write("Settings/Reactions.ini", "[Brew]\nContainer=" + group + "\nAction 0=+Salt\n");
        const std::vector<std::string> reports = check();
        const std::string refused = "Settings/Reactions.ini [Brew] Container: \"" + group +
                                    "\" is a group of the save game, not a container: the "
                                    "game skips the reaction";
        // Only checks that the refusal is there, since a listed container that no map character
        // places gives its own report, as the "Dagney" case shows.
        EXPECT_NE(std::find(reports.begin(), reports.end(), refused), reports.end())
            << ::testing::PrintToString(reports);
    }
}

// A teleporter whose destination the game cannot use does nothing in play;
// the map and the cell are each named on the item that leads astray.
TEST_F(FaultyWorld, ATeleporterToNowhereIsReported) {
    const std::string at = "Levels/One.ini [0,0] ";
    // Every teleporter report ends this way: an unusable destination makes the teleporter inert,
    // not harmful.
    const std::string idle = ": the teleporter does nothing";
    const struct {
        const char* items;
        // The reports show that a missing key counts as 0 ("2,0", "0,16"), and that a fractional
        // map number is no map. When both cells are out of range ("-0.5,20"), the report is on X
        // only.
        std::vector<std::string> reports;
    } cases[] = {
        {"Teleport X Map=2\n", {at + "Teleport X Map: teleport map 2,0 does not exist" + idle}},
        {"Teleport Y Map=-7\n", {at + "Teleport Y Map: teleport map 0,-7 does not exist" + idle}},
        {"Teleport X Map=0.5\n", {at + "Teleport X Map: teleport map 0.5,0 does not exist" + idle}},
        {"Teleport X Map=99\nTeleport Y Map=-7\nTeleport Y Position=16\n",
         {at + "Teleport X Map: teleport map 99,-7 does not exist" + idle,
          at + "Teleport Y Position: teleport cell 0,16 lies outside the map" + idle}},
        {"Teleport X Position=25\n",
         {at + "Teleport X Position: teleport cell 25,0 lies outside the map" + idle}},
        {"Teleport X Position=3\nTeleport Y Position=-1\n",
         {at + "Teleport Y Position: teleport cell 3,-1 lies outside the map" + idle}},
        {"Teleport X Position=-0.5\nTeleport Y Position=20\n",
         {at + "Teleport X Position: teleport cell -0.5,20 lies outside the map" + idle}},
    };
    for (const auto& c : cases) {
        SetUp();
        write("Levels/One.ini", full_map(c.items));
        // Exact equality, so each case must give exactly the listed reports and none about the
        // other keys.
        EXPECT_EQ(check(), c.reports) << c.items;
    }
}

// A teleporter "t" in row 5, column 1 (stray), and one more at column 9 of
// row 12: where each leads decides whether play can resume.
TEST_F(FaultyWorld, ATeleporterLeadingOntoATeleporterIsReported) {
    const auto with_teleporters = [](const std::string& items) {
        std::string map = full_map(items, -1, 't');
        // "12=|#" plus 4 lands on column 0 of row 12, and plus 9 more on column 9, an air cell.
        map.replace(map.find("12=|#") + 4 + 9, 1, "t");
        return map;
    };
    const std::string loop = "Levels/One.ini [0,0]: the teleporter at column 1, row 5 leads onto ";
    const struct {
        const char* items;
        // Cases 2, 5 and 6 expect no loop. Cell 3,12 holds air, and X Map=7 names a map the world
        // lacks.
        std::string report;  // "" for none
    } cases[] = {
        {"", loop + "the teleporter at column 1, row 5 of map 0,0: play never resumes"},
        {"Teleport X Map=7\n", ""},  // a map the world lacks: the teleporter does nothing
        {"Teleport X Position=9\nTeleport Y Position=12\n",
         loop + "the teleporter at column 9, row 12 of map 0,0: play never resumes"},
        {"Teleport Y Position=12.4\nTeleport X Position=x\n",
         "Levels/One.ini [0,0]: the teleporter at column 9, row 12 leads onto the teleporter at "
         "column 9, row 12 of map 0,0: play never resumes"},
        {"Teleport X Position=3\nTeleport Y Position=12\n", ""},
        {"Teleport X Position=2\n", ""},
    };
    for (const auto& c : cases) {
        SetUp();
        write("Levels/One.ini", with_teleporters(c.items));
        std::vector<std::string> loops;
        // Keeps only the loop reports, since a case such as "Teleport X Map=7" also gets a "does
        // not exist" report that this test does not judge.
        for (const std::string& report : check()) {
            if (report.find("play never resumes") != std::string::npos) {
                loops.push_back(report);
            }
        }
        EXPECT_EQ(loops, c.report.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{c.report})
            << c.items;
    }
}

// Each value here is in range: map 0 exists, a fractional X of 1.5 and the last row 15 lie on the
// map, and water type 2 is allowed. "[Wind]" defines the group Channel 4 names. FX 4 is garbage
// yet passes, because no '4' stands in the map, while the stray '2' is matched by a full
// nine-value FX 2.
TEST_F(FaultyWorld, UsableMapItemsPass) {
    write("Levels/One.ini",
          full_map("Teleport X Map=0\nTeleport X Position=1.5\n"
                   "Teleport Y Position=15\nWater Type=2\n"
                   "FX 2=3,1.5,255,100,+,0,200,60,-30\nFX 4=garbage\n"
                   "Gradient Top=1\nGradient Bottom=2\nText=t\nBackground=Desert\n"
                   "Background Offset=50\nChannel 4=Wind\n[Wind]\nVolume=9\n",
                   -1, '2'));
    EXPECT_EQ(check(), std::vector<std::string>{});
}

// The checker reads named pictures and sounds with the game's own decoders:
// what they refuse is reported, a FIFO is refused without waiting on it, and
// sounds they take pass.
TEST_F(FaultyWorld, PicturesAndSoundsTheGameCannotDecodeAreReported) {
    const std::string sound_level =
        full_map("Queue=Songs/Dawn.ogg\nPlaylist=Road\n") + "[Road]\n0=Songs/Dusk.wav\n";
    const std::string ambiance =
        "[World]\nTitle=T\nAuthor=A\nWin Item=Salt\nWin Container=Chest\n"
        "[Level Data]\n0=Levels/One.ini\n[Ambiance]\nChannel 1=Sounds/Wind.wav\n";
    // The fixture encoders give sounds that the game's decoders accept, so the last case expects
    // no report at all.
    const std::string good_wav = audio_fixtures::wav(audio_fixtures::ramp(64), 1, 22050);
    const std::string good_ogg =
        audio_fixtures::ogg(audio_fixtures::tone(0.1, 1, 22050, 440), 1, 22050);
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        // A FIFO stands where a file is expected; a read open on a FIFO with no writer would
        // block, so the checker must refuse it without opening it for reading.
        const char* fifo;  // made a FIFO after the files are written, or null
        std::vector<std::string> reports;
    } cases[] = {
        {{{"Item Icons/Salt.png", ""}},
         nullptr,
         {"Settings/Items.ini [Salt]: picture \"Item Icons/Salt.png\" does not decode"}},
        {{{"Encyclopedia/Salt.png", kNoise}},
         nullptr,
         {"Settings/Items.ini [Salt]: picture \"Encyclopedia/Salt.png\" does not decode"}},
        {{{"Credits.png", kPicture.substr(0, kPicture.size() / 2)}},
         nullptr,
         {"World.ini: picture \"Credits.png\" does not decode"}},
        {{{"Item Icons/Salt.png", ""}},
         "Item Icons/Salt.png",
         {"Settings/Items.ini [Salt]: path \"Item Icons/Salt.png\" is missing"}},
        {{{"Levels/One.ini", sound_level},
          {"Songs/Dawn.ogg", kNoise},
          {"Songs/Dusk.wav", std::string()},
          {"World.ini", ambiance},
          {"Sounds/Wind.wav", "RIFF" + kNoise}},
         nullptr,
         {"Levels/One.ini [0,0] Queue: sound \"Songs/Dawn.ogg\" does not decode",
          "Levels/One.ini [Road] 0: sound \"Songs/Dusk.wav\" does not decode",
          "World.ini [Ambiance] Channel 1: sound \"Sounds/Wind.wav\" does not decode"}},
        {{{"Levels/One.ini", sound_level},
          {"Songs/Dawn.ogg", good_ogg},
          {"Songs/Dusk.wav", good_wav},
          {"World.ini", ambiance},
          {"Sounds/Wind.wav", good_wav}},
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Files outside SetUp, such as the songs, stay from the previous case; each sound case
        // writes all of them again, so no stale bytes remain.
        for (const auto& [file, bytes] : c.files) {
            write(file, bytes);
        }
        if (c.fifo != nullptr) {
            // mkfifo fails on a path that already exists, so the regular file SetUp wrote is
            // removed first.
            std::filesystem::remove(dir.at(c.fifo));
            // ASSERT stops the test here, so the check never runs on a path that is not a FIFO.
            ASSERT_EQ(mkfifo(dir.at(c.fifo).c_str(), 0600), 0);
        }
        std::vector<std::string> reports = check();
        // Sorted because the order of the reports is not under test; each expected list is already
        // in sorted order.
        std::sort(reports.begin(), reports.end());
        EXPECT_EQ(reports, c.reports);
        if (c.fifo != nullptr) {
            // Writing to a FIFO blocks until a reader opens it, so without this removal the next
            // SetUp would hang on this path.
            std::filesystem::remove(dir.at(c.fifo));  // the next set-up writes a file there
        }
    }
}

TEST_F(FaultyWorld, MissingFilesAndPicturesAreReported) {
    // The icon is removed, not emptied: an empty icon is reported as "does not decode", a removed
    // one as "is missing".
    std::filesystem::remove(dir.at("Item Icons/Salt.png"));
    std::filesystem::remove(dir.at("Settings/Powers.ini"));
    // Removing Powers.ini also leaves the power "Strong" undefined, so its follow-on report is
    // expected too.
    const std::vector<std::string> reports = check();
    for (const std::string expected :
         {"Settings/Items.ini [Salt]: path \"Item Icons/Salt.png\" is missing",
          "Settings/Powers.ini: missing",
          "Settings/Power Conditions.ini [Rule] Power: power \"Strong\" does not exist"}) {
        // Only checks that each report is present, since other reports may also appear.
        EXPECT_NE(std::find(reports.begin(), reports.end(), expected), reports.end()) << expected;
    }
    std::filesystem::remove(dir.at("World.ini"));
    // With no World.ini, that is the only report: nothing else in the folder gets checked.
    EXPECT_EQ(check(), std::vector<std::string>{"World.ini: missing"});
}

}  // namespace
