// The image table, its companion table file, the sprite archive and the
// frames' preloads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/image_table.h"
#include "support/output_capture.h"
#include "support/scrambled_pictures.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using png_encode::rgba;

// A picture set for the tests: entry i is a 1 x 1 picture whose red and green
// bytes hold i, with hot spot (i, -i) and action point (2i, 3).
struct TestSet {
    std::string archive;
    std::string table;
    std::vector<long> offsets;
};

uint32_t colour_of(int index) {
    return rgba(index & 0xFF, index >> 8, 7);
}

// Builds a set whose archive always holds every entry but whose table has rows only for the first
// `rows` entries, so a short table can be tried against a full archive.
TestSet make_set(int rows = kImageTableSize) {
    TestSet set;
    set.table = "# test table\n\n";
    for (int i = 0; i < kImageTableSize; ++i) {
        png_encode::Rgba p(1, 1, colour_of(i));
        const std::vector<uint8_t> stream = png_encode::encode(p, png_encode::Form::Rgb8);
        // The offset is taken before the stream is appended, so it is the byte where entry i's own
        // stream begins; offsets are kept for every entry, also those the table leaves out.
        set.offsets.push_back(static_cast<long>(set.archive.size()));
        if (i < rows) {
            // A row is "offset hot_x hot_y action_x action_y", ended by CRLF, so the reader must
            // accept a carriage return before the newline.
            set.table += std::to_string(set.archive.size()) + " " + std::to_string(i) + " " +
                         std::to_string(-i) + " " + std::to_string(2 * i) + " 3\r\n";
        }
        set.archive.append(stream.begin(), stream.end());
    }
    return set;
}

const TestSet& full_set() {
    // Built once and shared by every case; cases that damage the archive or table work on copies.
    static const TestSet set = make_set();
    return set;
}

class ImageTable : public testing::Test {
protected:
    // The table is state of the module that outlives a case, so it is reset both before and after
    // each one, leaving no loaded pictures, flags or counters for the next case.
    void SetUp() override { reset_image_table(); }
    void TearDown() override { reset_image_table(); }

    // Writes the archive and table into the folder and points the game at it.
    void use(const std::string& archive, const std::string& table) {
        // The table sits beside the archive under the name get_image_table_path derives from it,
        // and set_sprite_archive's "Setting image file" line is captured so it never mixes into
        // what a case checks.
        dir_.write("Sprites.dat", archive);
        dir_.write("Sprites.table", table);
        begin_stdout_capture();
        set_sprite_archive(dir_.at("Sprites.dat"));
        end_stdout_capture();
    }

    // Runs the preload and returns what it printed on standard output; what
    // it returned is in decoded_.
    std::string preload(const std::string& frame) {
        begin_stdout_capture();
        decoded_ = preload_frame_images(frame);
        return end_stdout_capture();
    }

    TempDir dir_;
    bool decoded_ = false;
};

// Records exist before any archive is set, and a reset after loading keeps the same records in
// place, so pointers to them stay valid.
TEST_F(ImageTable, RecordsAreStableAndBoundedByIndex) {
    // Both sides of the range give null: index -1 and the first index past the table.
    EXPECT_EQ(get_table_image(-1), nullptr);
    EXPECT_EQ(get_table_image(kImageTableSize), nullptr);
    Image* first = get_table_image(0);
    Image* last = get_table_image(kImageTableSize - 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    use(full_set().archive, full_set().table);
    preload("Gameplay");
    reset_image_table();
    EXPECT_EQ(get_table_image(0), first);
    EXPECT_EQ(get_table_image(kImageTableSize - 1), last);
}

TEST_F(ImageTable, PathOfTheTableBesideTheArchive) {
    // The extension is replaced only in the last path part: a name without one gets ".table"
    // appended, a dot in a folder name or a leading dot does not count, and a backslash separates
    // folders like a slash.
    const std::pair<std::string, std::string> cases[] = {
        {"./World/Sprites.dat", "./World/Sprites.table"}, {"Sprites", "Sprites.table"},
        {"./World.d/Sprites", "./World.d/Sprites.table"}, {"World/.hidden", "World/.hidden.table"},
        {"a\\b.c\\Sprites.bin", "a\\b.c\\Sprites.table"},
    };
    for (const auto& [archive, table] : cases) {
        EXPECT_EQ(get_image_table_path(archive), table) << archive;
    }
}

TEST_F(ImageTable, SettingTheArchivePrintsTheConvertedPath) {
    // Before any archive is set, the path is the default in the current folder.
    EXPECT_EQ(get_sprite_archive_path(), "./Sprites.dat");
    begin_stdout_capture();
    // Backslashes become slashes both in the printed line and in the stored path.
    set_sprite_archive(".\\World\\Sprites.dat");
    EXPECT_EQ(end_stdout_capture(), "Setting image file to: ./World/Sprites.dat\n");
    EXPECT_EQ(get_sprite_archive_path(), "./World/Sprites.dat");
}

TEST_F(ImageTable, PreloadListsHoldTheirFramesPictures) {
    EXPECT_EQ(get_preload_list("Logotypes").size(), 4u);
    EXPECT_EQ(get_preload_list("Game Title").size(), 11u);
    EXPECT_EQ(get_preload_list("Main Menu").size(), 56u);
    EXPECT_EQ(get_preload_list("Gameplay").size(), 2372u);
    EXPECT_TRUE(get_preload_list("Credits").empty());
    EXPECT_TRUE(get_preload_list("Initialization").empty());

    const auto menu = get_preload_list("Main Menu");
    // No index repeats in the Main Menu list: 56 entries, 56 distinct indices.
    EXPECT_EQ(std::set<int>(menu.begin(), menu.end()).size(), 56u);
    const auto play = get_preload_list("Gameplay");
    EXPECT_TRUE(std::is_sorted(play.begin(), play.end()));
    const std::set<int> gameplay(play.begin(), play.end());
    EXPECT_EQ(gameplay.count(0), 0u);
    // Each of these indices is in the Gameplay list exactly once.
    for (int unnamed : {216, 220, 221, 223, 229, 238, 251, 253, 732}) {
        EXPECT_EQ(gameplay.count(unnamed), 1u) << unnamed;
    }
    // The menu frames share exactly these with "Gameplay".
    std::set<int> shared;
    for (const char* frame : {"Logotypes", "Game Title", "Main Menu"}) {
        for (int i : get_preload_list(frame)) {
            if (gameplay.count(i)) {
                shared.insert(i);
            }
        }
    }
    // Only pictures 3 and 93 overlap; the read counts of the next case rest on this.
    EXPECT_EQ(shared, (std::set<int>{3, 93}));
}

TEST_F(ImageTable, EachFramePreloadsOnceAndLoadsOnlyWhatIsMissing) {
    use(full_set().archive, full_set().table);
    EXPECT_EQ(preload("Main Menu"), "");
    EXPECT_TRUE(decoded_);
    EXPECT_TRUE(is_frame_preloaded("Main Menu"));
    // One archive read per picture of the list: 56 reads for 56 pictures.
    EXPECT_EQ(get_sprite_archive_read_count(), 56);
    for (int i : get_preload_list("Main Menu")) {
        const Image* image = get_table_image(i);
        ASSERT_NE(image->pixels, nullptr) << i;
        EXPECT_EQ(image->width, 1);
        EXPECT_EQ(*image->pixel_at(0, 0), colour_of(i)) << i;
        // The record's offset equals the byte where make_set put the stream, so offsets come from
        // the table, not from a scan of the archive.
        EXPECT_EQ(image->offset, full_set().offsets[size_t(i)]);
        EXPECT_EQ(image->hot_x, i);
        EXPECT_EQ(image->hot_y, -i);
        EXPECT_EQ(image->action_x, 2 * i);
        EXPECT_EQ(image->action_y, 3);
    }
    // A picture outside the frame's list stays unloaded.
    EXPECT_EQ(get_table_image(1)->pixels, nullptr);

    preload("Main Menu");  // a second visit reads nothing
    EXPECT_EQ(get_sprite_archive_read_count(), 56);

    // Gameplay's 2372 pictures minus the 2 already loaded give 2370 new reads, for 56 + 2370 in
    // all.
    preload("Gameplay");  // 3 and 93 are there already
    EXPECT_EQ(get_sprite_archive_read_count(), 56 + 2372 - 2);
    EXPECT_NE(get_table_image(2439)->pixels, nullptr);
    // Picture 0 is in no frame's list, so no preload fetches it.
    EXPECT_EQ(get_table_image(0)->pixels, nullptr);
    EXPECT_NE(get_table_image(2075)->pixels, nullptr);

    // One of Logotypes' four pictures is already loaded, so three reads are added.
    preload("Logotypes");  // only the three logos are new
    EXPECT_EQ(get_sprite_archive_read_count(), 56 + 2372 - 2 + 3);
    // Credits has an empty list: it is not marked preloaded and reads nothing, leaving 56 + 2370 +
    // 3 = 56 + 2372 + 1.
    preload("Credits");
    EXPECT_FALSE(is_frame_preloaded("Credits"));
    EXPECT_EQ(get_sprite_archive_read_count(), 56 + 2372 + 1);
}

TEST_F(ImageTable, ArchiveThatCannotBeOpenedIsReportedOnce) {
    dir_.write("Sprites.table", full_set().table);
    begin_stdout_capture();
    set_sprite_archive(dir_.at("Sprites.dat"));
    end_stdout_capture();

    // The failed open is printed on the first preload that needs the archive.
    EXPECT_EQ(preload("Main Menu"),
              "Could not open sprite archive \"" + dir_.at("Sprites.dat") + "\"\n");
    EXPECT_EQ(get_table_image(1274)->pixels, nullptr);
    // The table still loads without the archive, so offsets are set while pixels stay empty.
    EXPECT_EQ(get_table_image(1274)->offset, full_set().offsets[1274]);

    // Later loads try again, silently, and succeed once the file is there.
    dir_.write("Sprites.dat", full_set().archive);
    // The retry after the file appears prints nothing.
    EXPECT_EQ(preload("Logotypes"), "");
    EXPECT_NE(get_table_image(1388)->pixels, nullptr);
    EXPECT_NE(get_table_image(93)->pixels, nullptr);
    // 1274 was missed by the failed Main Menu preload and is not fetched by the Logotypes preload.
    EXPECT_EQ(get_table_image(1274)->pixels, nullptr);
}

TEST_F(ImageTable, MissingTableIsReportedOnceAndNothingLoads) {
    dir_.write("Sprites.dat", full_set().archive);
    begin_stdout_capture();
    set_sprite_archive(dir_.at("Sprites.dat"));
    end_stdout_capture();

    EXPECT_EQ(preload("Logotypes"),
              "Could not read image table \"" + dir_.at("Sprites.table") + "\"\n");
    // The missing table is printed once; the next preload is silent.
    EXPECT_EQ(preload("Main Menu"), "");
    // Without a table no picture has an offset, so not one read is made.
    EXPECT_EQ(get_sprite_archive_read_count(), 0);
    EXPECT_EQ(get_table_image(93)->pixels, nullptr);
    // An offset of -1 marks a picture that has no row.
    EXPECT_EQ(get_table_image(93)->offset, -1);
}

TEST_F(ImageTable, ShortTableGivesRowsToThePicturesItCovers) {
    use(full_set().archive, make_set(1300).table);
    // The line gives the rows read against the rows the table needs.
    EXPECT_EQ(preload("Main Menu"),
              "Image table \"" + dir_.at("Sprites.table") + "\" is short: 1300 of 2440 rows\n");
    // Pictures covered by the 1300 rows load with their own hot spots; 1363 lies past the last row
    // and keeps offset -1.
    EXPECT_NE(get_table_image(235)->pixels, nullptr);
    EXPECT_EQ(get_table_image(1274)->hot_x, 1274);
    EXPECT_NE(get_table_image(1274)->pixels, nullptr);
    EXPECT_EQ(get_table_image(1363)->pixels, nullptr);
    EXPECT_EQ(get_table_image(1363)->offset, -1);
}

// One bad row must not take the pictures after it down with it: the row of
// picture 93 (line 96, after the comment and the blank line) is garbage.
TEST_F(ImageTable, BadRowLeavesOnlyItsPictureEmpty) {
    std::string table = full_set().table;
    const std::string row93 = std::to_string(full_set().offsets[93]) + " 93 -93 186 3\r\n";
    const std::size_t at = table.find(row93);
    ASSERT_NE(at, std::string::npos);
    // Picture 93's row becomes text that is no row; the line count is unchanged, so later rows
    // keep their lines.
    table.replace(at, row93.size(), "\x89PNG garbage\n");
    use(full_set().archive, table);

    EXPECT_EQ(preload("Logotypes"), "Image table \"" + dir_.at("Sprites.table") +
                                        "\": line 96 is not a row; picture 93 skipped\n");
    EXPECT_EQ(get_table_image(93)->pixels, nullptr);
    EXPECT_EQ(get_table_image(93)->offset, -1);
    // Rows are matched to pictures by order: the bad line uses up picture 93's place, and later
    // pictures still get their own colour and hot spot.
    for (int index : {1388, 1382, 1390}) {
        ASSERT_NE(get_table_image(index)->pixels, nullptr) << index;
        EXPECT_EQ(*get_table_image(index)->pixel_at(0, 0), colour_of(index));
        EXPECT_EQ(get_table_image(index)->hot_x, index);
    }
    // The last row still reaches the last picture.
    EXPECT_EQ(get_table_image(2439)->offset, full_set().offsets[2439]);

    // A negative offset, six fields, a non-number, an offset far past any archive, four fields,
    // and a zero byte with text after it are each refused.
    const std::string bad_rows[] = {"-5 0 0 0 0", "1 2 3 4 5 6",
                                    "1 2 3 4 x",  "99999999999 0 0 0 0",
                                    "1 2 3 4",    std::string("1 2 3 4 5\0x", 11)};
    for (const std::string& bad : bad_rows) {
        reset_image_table();
        // The bad line is followed by a valid row for picture 1 at offset 0.
        use(full_set().archive, bad + "\n0 0 0 0 0\n");
        // The bad line still counts as a row: two lines give "2 of 2440 rows".
        EXPECT_EQ(preload("Logotypes"),
                  "Image table \"" + dir_.at("Sprites.table") +
                      "\": line 1 is not a row; picture 0 skipped\nImage table \"" +
                      dir_.at("Sprites.table") + "\" is short: 2 of 2440 rows\n")
            << bad;
        EXPECT_EQ(get_table_image(0)->offset, -1);
        EXPECT_EQ(get_table_image(1)->offset, 0);
    }
}

// The pictures that can load still do, and libpng's messages come once per
// cause however many streams share it (about a thousand here).
TEST_F(ImageTable, DamagedStreamsAndShortArchiveLeavePicturesEmptyAndGoOn) {
    std::string archive = full_set().archive;
    // Damage the stream of entry 1382, and cut the archive inside entry 1390's.
    archive[size_t(full_set().offsets[1382]) + 30] ^= 0x20;
    archive.resize(size_t(full_set().offsets[1390]) + 20);
    use(archive, full_set().table);

    begin_stderr_capture();
    // Picture 1390 still starts before the cut, so the end line names 1391, the first picture
    // whose start lies beyond it; this line comes before the decode failure of 1382.
    EXPECT_EQ(preload("Logotypes"),
              "Sprite archive \"" + dir_.at("Sprites.dat") + "\" ends at byte " +
                  std::to_string(archive.size()) + ", before picture 1391 at byte " +
                  std::to_string(full_set().offsets[1391]) + "\nSprite archive \"" +
                  dir_.at("Sprites.dat") + "\": picture 1382 at byte " +
                  std::to_string(full_set().offsets[1382]) + " does not decode\n");
    const std::string errors = end_stderr_capture();
    // Any picture of the frame that fails makes the preload return false and marks the whole set
    // damaged.
    EXPECT_FALSE(decoded_);
    EXPECT_TRUE(is_picture_set_damaged());
    EXPECT_NE(errors.find("libpng error"), std::string::npos);
    // Pictures after the damaged stream, here 1388, still load.
    EXPECT_NE(get_table_image(93)->pixels, nullptr);
    EXPECT_NE(get_table_image(1388)->pixels, nullptr);
    EXPECT_EQ(get_table_image(1382)->pixels, nullptr);
    EXPECT_EQ(get_table_image(1390)->pixels, nullptr);
    // A picture that fails to decode keeps width 0, not a partial size.
    EXPECT_EQ(get_table_image(1382)->width, 0);

    // Offsets past the end of the archive.
    begin_stderr_capture();
    preload("Gameplay");
    const std::string more = end_stderr_capture();
    EXPECT_EQ(get_table_image(2439)->pixels, nullptr);
    EXPECT_NE(get_table_image(1387)->pixels, nullptr);
    // Across both preloads each standard-error line is printed once, though many streams fail for
    // the same cause.
    std::istringstream lines(errors + more);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(seen.insert(line).second) << "printed again: " << line;
    }
}

// Behind intact signatures and headers, the data of streams is scrambled: the
// start-up check, which reads only the signatures, passes, and the first
// preload that decodes such a stream finds the set damaged. One line names the
// first picture that did not decode; the frames before it keep their pictures.
TEST_F(ImageTable, StreamsThatDoNotDecodeMakeTheSetDamagedAtTheirPreload) {
    const TestSet& set = full_set();
    auto scrambled = [&set](const std::function<bool(int)>& chosen) {
        std::string archive = set.archive;
        // Only the data behind each chosen stream's signature and headers is scrambled.
        scramble_picture_data(archive, set.offsets, chosen);
        return archive;
    };
    struct Case {
        const char* name;
        std::string archive;
        std::array<bool, 4> decoded;  // by the preloads of kFrames, in order
        int first_undecoded;
    };
    static constexpr const char* kFrames[] = {"Logotypes", "Game Title", "Main Menu", "Gameplay"};
    // With every stream scrambled, Logotypes fails first and names 93, the first picture it tries;
    // with only 2075 scrambled, only Gameplay fails.
    const Case cases[] = {
        {"every stream", scrambled([](int) { return true; }), {false, false, false, false}, 93},
        {"one stream only play shows",
         scrambled([](int i) { return i == 2075; }),
         {true, true, true, false},
         2075},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_image_table();
        use(c.archive, set.table);
        begin_stdout_capture();
        // The start-up check reads only signatures, so it prints nothing and the set is not yet
        // damaged.
        load_image_table();
        EXPECT_EQ(end_stdout_capture(), "");
        EXPECT_FALSE(is_picture_set_damaged());
        const std::string line = "Sprite archive \"" + dir_.at("Sprites.dat") + "\": picture " +
                                 std::to_string(c.first_undecoded) + " at byte " +
                                 std::to_string(set.offsets[size_t(c.first_undecoded)]) +
                                 " does not decode\n";
        begin_stderr_capture();
        bool failed = false;
        // `failed` keeps whether an earlier frame already failed: only the first failing preload
        // prints the line, and the damaged flag stays set for the frames after it.
        for (std::size_t f = 0; f < std::size(kFrames); ++f) {
            const std::string printed = preload(kFrames[f]);
            EXPECT_EQ(decoded_, c.decoded[f]) << kFrames[f];
            EXPECT_EQ(printed, !failed && !decoded_ ? line : "") << kFrames[f];
            failed = failed || !decoded_;
            EXPECT_EQ(is_picture_set_damaged(), failed) << kFrames[f];
        }
        EXPECT_NE(end_stderr_capture().find("libpng error"), std::string::npos);
        EXPECT_EQ(get_table_image(c.first_undecoded)->pixels, nullptr);
        // Picture 1464 belongs to Game Title, so it has pixels exactly when that preload decoded.
        EXPECT_EQ(get_table_image(1464)->pixels != nullptr, c.decoded[1]);
    }
}

// A picture set that cannot show every picture is damaged, found without
// decoding a picture, with one line for each cause. The intact set, also with
// lines the reader skips, is not.
TEST_F(ImageTable, DamagedPictureSetIsFoundAtTheTableLoadWithALinePerCause) {
    const TestSet& set = full_set();
    std::string garbage_table;
    // 3000 lines of which none is a row.
    for (int i = 0; i < 3000; ++i) {
        garbage_table += "row " + std::to_string(i) + " of nothing\n";
    }
    std::string garbage_archive = set.archive;
    for (char& c : garbage_archive) {
        // Flipping every byte with 0x5A breaks each stream's signature, so picture 0 is the first
        // one reported.
        c = static_cast<char>(c ^ 0x5A);
    }
    std::string unsigned_stream = set.archive;
    // Byte 1 lies inside stream 700's signature, so only that stream loses it.
    unsigned_stream[size_t(set.offsets[700]) + 1] = 'Q';
    std::string bad_row_table = set.table;
    bad_row_table.replace(bad_row_table.find("\n0 0 0 0 3"), 10, "\nnonsense!");
    struct Case {
        const char* name;
        std::string archive;  // "<none>": no file
        std::string table;
        std::vector<std::string> lines;  // "{a}" the archive's path, "{t}" the table's
        // The count of printed lines defaults to the expected lines; the garbage case prints 10
        // single reports and one summary, 11 in all.
        long printed_lines = static_cast<long>(lines.size());
    };
    const std::string size = std::to_string(set.archive.size());
    const Case cases[] = {
        {"intact", set.archive, set.table + "\n# end\n", {}},
        {"archive missing", "<none>", set.table, {"Could not open sprite archive \"{a}\""}},
        {"archive empty",
         "",
         set.table,
         {"Sprite archive \"{a}\" ends at byte 0, before picture 0 at byte 0"}},
        {"archive of garbage",
         garbage_archive,
         set.table,
         {"Sprite archive \"{a}\": picture 0 at byte 0 is no PNG stream"}},
        {"one stream without its signature",
         unsigned_stream,
         set.table,
         {"Sprite archive \"{a}\": picture 700 at byte " + std::to_string(set.offsets[700]) +
          " is no PNG stream"}},
        {"table empty", set.archive, "", {"Image table \"{t}\" is short: 0 of 2440 rows"}},
        {"table short",
         set.archive,
         make_set(2439).table,
         {"Image table \"{t}\" is short: 2439 of 2440 rows"}},
        {"table with a bad row",
         set.archive,
         bad_row_table,
         {"Image table \"{t}\": line 3 is not a row; picture 0 skipped"}},
        {"table of garbage",
         set.archive,
         garbage_table,
         {"Image table \"{t}\": line 1 is not a row; picture 0 skipped",
          "Image table \"{t}\": line 10 is not a row; picture 9 skipped",
          "Image table \"{t}\": 2430 more lines are not rows"},
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_image_table();
        TempDir dir;
        if (c.archive != "<none>") {
            dir.write("Sprites.dat", c.archive);
        }
        dir.write("Sprites.table", c.table);
        begin_stdout_capture();
        set_sprite_archive(dir.at("Sprites.dat"));
        end_stdout_capture();
        begin_stdout_capture();
        load_image_table();
        const std::string printed = end_stdout_capture();
        // The set is damaged exactly when some line is expected.
        EXPECT_EQ(is_picture_set_damaged(), !c.lines.empty());
        for (std::string line : c.lines) {
            for (const auto& [mark, path] :
                 {std::pair{std::string("{a}"), dir.at("Sprites.dat")},
                  std::pair{std::string("{t}"), dir.at("Sprites.table")}}) {
                // Each placeholder is replaced by the path of this case's folder.
                if (const auto at = line.find(mark); at != std::string::npos) {
                    line.replace(at, mark.size(), path);
                }
            }
            EXPECT_NE(printed.find(line + "\n"), std::string::npos) << line << "\n" << printed;
        }
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.printed_lines) << printed;
        // Damage is found without a single archive read.
        EXPECT_EQ(get_sprite_archive_read_count(), 0);
    }
}

// What is not a regular file is refused at once, as table and as archive.
TEST_F(ImageTable, FifosInThePictureSetAreRefusedWithoutWaiting) {
    // Each file in turn becomes a FIFO with no writer; the case ends only because the open does
    // not wait for one.
    for (const char* fifo : {"Sprites.dat", "Sprites.table"}) {
        SCOPED_TRACE(fifo);
        reset_image_table();
        TempDir dir;
        dir.write("Sprites.dat", full_set().archive);
        dir.write("Sprites.table", full_set().table);
        std::filesystem::remove(dir.at(fifo));
        ASSERT_EQ(mkfifo(dir.at(fifo).c_str(), 0600), 0);
        begin_stdout_capture();
        set_sprite_archive(dir.at("Sprites.dat"));
        load_image_table();
        const std::string printed = end_stdout_capture();
        EXPECT_TRUE(is_picture_set_damaged());
        // The printed report names the FIFO's path.
        EXPECT_NE(printed.find(dir.at(fifo)), std::string::npos) << printed;
    }
}

// A new archive set after the first load only prints its line: the picture set opened first stays
// in use.
TEST_F(ImageTable, ArchiveSetAfterTheFirstLoadIsNotUsed) {
    use(full_set().archive, full_set().table);
    preload("Logotypes");
    TempDir other;
    other.write("Sprites.dat", "nothing here");
    begin_stdout_capture();
    set_sprite_archive(other.at("Sprites.dat"));
    EXPECT_EQ(end_stdout_capture(), "Setting image file to: " + other.at("Sprites.dat") + "\n");
    preload("Game Title");
    // Picture 1464 still has its own colour, which the new file of plain text cannot give.
    EXPECT_EQ(*get_table_image(1464)->pixel_at(0, 0), colour_of(1464));
}

TEST_F(ImageTable, SharedCopyOfAnUnloadedPictureStaysEmpty) {
    use(full_set().archive, full_set().table);
    Image* source = get_table_image(1464);
    // A copy taken before loading does not follow the later load of its source.
    auto early = Image::share_from(source);
    preload("Game Title");
    ASSERT_NE(source->pixels, nullptr);
    EXPECT_EQ(early->pixels, nullptr);
    EXPECT_EQ(early->width, 0);
    // Loading the copy changes nothing, since it has no stream of its own.
    early->load();  // a copy has no stream of its own
    EXPECT_EQ(early->pixels, nullptr);

    auto late = Image::share_from(source);
    // A copy taken after loading points to the same pixels and takes the hot spot.
    EXPECT_EQ(late->pixels, source->pixels);
    EXPECT_EQ(late->hot_x, 1464);
    EXPECT_EQ(late->hot_y, -1464);
}

}  // namespace
