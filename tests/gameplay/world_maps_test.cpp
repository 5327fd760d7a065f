// The two worlds of data/ through the level builder: every map of the demo
// world and of the tutorial builds without a line printed beyond the world
// loader's "Loading" lines, and each world's start stands the alchemist on a
// floor.
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/values.h"
#include "gameplay/alchemist.h"
#include "objects/type_ids.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"
#include "support/gameplay_harness.h"
#include "support/level_stage.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

const char* const kWorlds[] = {"Demo World", "Tutorial"};

// The copy in the built game folder, which holds the generated songs and loops.
std::string world_folder(const std::string& name) {
    return std::string(SALT_GAME_DIR) + "/Worlds/" + name;
}

// The printed lines that are not the loader's.
std::vector<std::string> unexpected_lines(const std::string& printed) {
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("Loading ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The map groups of the merged level data, "x,y".
std::vector<std::pair<int, int>> maps_of(const IniData& level) {
    std::vector<std::pair<int, int>> maps;
    for (const auto& [group, items] : level) {
        const std::size_t comma = group.find(',');
        int x = 0;
        int y = 0;
        if (comma != std::string::npos &&
            std::from_chars(group.data(), group.data() + comma, x).ptr == group.data() + comma &&
            std::from_chars(group.data() + comma + 1, group.data() + group.size(), y).ptr ==
                group.data() + group.size()) {
            maps.emplace_back(x, y);
        }
    }
    return maps;
}

class WorldMaps : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        pictures_ = new TempDir();
        capture_stdout([] { LevelStage::load_placeholder_pictures(pictures_->path()); });
    }
    static void TearDownTestSuite() {
        reset_image_table();
        delete pictures_;
    }

private:
    static inline TempDir* pictures_ = nullptr;
};

TEST_F(WorldMaps, EveryMapOfBothWorldsBuildsSilently) {
    for (const char* world : kWorlds) {
        std::vector<std::pair<int, int>> maps;
        {
            GameplayHarness probe(world_folder(world), 1);
            capture_stdout([&] { probe.start(); });
            maps = maps_of(probe.ini(type::LevelIni).data);
        }
        EXPECT_GE(maps.size(), 2u) << world;
        for (const auto& map : maps) {
            const auto [x, y] = map;
            const std::string where =
                std::string(world) + " map " + std::to_string(x) + "," + std::to_string(y);
            const std::string printed = capture_stdout([&, x = x, y = y] {
                GameplayHarness game(world_folder(world), 1);
                game.write_slot(1, "[Position]\nDirection=0\nX Map=" + std::to_string(x) +
                                       "\nY Map=" + std::to_string(y) + "\nX=12\nY=1\n");
                game.start();
                game.ticks(3);
                EXPECT_GT(game.instances(type::TheAlchemist).size(), 0u) << where;
            });
            EXPECT_EQ(unexpected_lines(printed), std::vector<std::string>{}) << where;
        }
    }
}

TEST_F(WorldMaps, EachWorldStartsTheAlchemistOnAFloor) {
    for (const char* world : kWorlds) {
        GameplayHarness game(world_folder(world), 1);  // no slot file: the default save
        const std::string printed = capture_stdout([&] {
            game.start();
            game.ticks(90);
        });
        EXPECT_EQ(unexpected_lines(printed), std::vector<std::string>{}) << world;
        FrameObject* alchemist = game.first(type::TheAlchemist);
        ASSERT_NE(alchemist, nullptr) << world;
        const int y = alchemist->y;
        game.ticks(30);
        EXPECT_EQ(alchemist->y, y) << world << ": still falling";
        EXPECT_EQ(alchemist->alterables->get(alchemist_value::kState), alchemist_state::kGround)
            << world;
    }
}

}  // namespace
