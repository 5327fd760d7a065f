// A long walk through every map of the demo world, headless: each map is
// reached the way an edge crossing reaches it, then played for a while with
// held and pressed keys drawn from a fixed seed (walking, jumping, climbing,
// the inventory and its keys). Nothing may fail, print a fault or grow
// without bound; the sanitizer stage of the test run runs this too.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/values.h"
#include "objects/map_characters.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"
#include "support/gameplay_harness.h"
#include "support/level_stage.h"
#include "support/output_capture.h"

namespace {

constexpr int kGameplayFrame = 4;
constexpr int kTicksPerMap = 1200;
constexpr int kRounds = 2;

std::string demo_world() {
    return std::string(SALT_GAME_DIR) + "/Worlds/Demo World";
}

// The "x,y" names of the level groups.
std::vector<std::pair<int, int>> maps_of(INI& level) {
    std::vector<std::pair<int, int>> maps;
    for (int n = 0; n < level.get_group_count(); ++n) {
        int x = 0, y = 0;
        char comma = 0;
        std::istringstream name(level.get_group_name_at(n));
        if (name >> x >> comma >> y && comma == ',') {
            maps.emplace_back(x, y);
        }
    }
    return maps;
}

// A cell of open air above ground in the map's rows, where a visitor can
// stand; (1, 1) when the map has none.
std::pair<int, int> standing_cell(INI& level, const std::string& map) {
    const auto cell = [&](int column, int row) {
        const std::string line = level.get_group_string(map, std::to_string(row), "");
        return column + 1 < static_cast<int>(line.size()) ? line[column + 1] : '#';
    };
    for (int row = 1; row < 15; ++row) {
        for (int column = 1; column < 24; ++column) {
            if (cell(column, row) == ' ' && cell(column, row - 1) == ' ' &&
                map_characters::is_ground(cell(column, row + 1))) {
                return {column, row};
            }
        }
    }
    return {1, 1};
}

class Keys {
public:
    // One tick of play: a held direction for a stretch of ticks, now and then
    // a jump, a grip or the inventory key.
    void tick(GameplayHarness& game) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned draw = static_cast<unsigned>(state_ >> 33);
        if (draw % 20 == 0) {
            stretch_ = draw / 20 % 6;
        }
        const bool jump = draw % 7 == 0;
        switch (stretch_) {
            case 0:
                jump ? game.tick({keys::kLeft}, {'S'}) : game.tick({keys::kLeft});
                break;
            case 1:
                jump ? game.tick({keys::kRight}, {'S'}) : game.tick({keys::kRight});
                break;
            case 2:
                game.tick({keys::kUp, 'A'});
                break;
            case 3:
                game.tick({keys::kDown});
                break;
            case 4:
                draw % 31 == 0 ? game.tick({}, {keys::kSpace}) : game.tick({}, {'A'});
                break;
            default:
                game.tick({}, {'S'});
                break;
        }
    }

private:
    std::uint64_t state_ = 7;
    unsigned stretch_ = 1;
};

class DemoWorldSoak : public ::testing::Test {
public:
    // The built game's pictures, so that ground tiles fill the obstacle masks.
    static void SetUpTestSuite() {
        capture_stdout(
            [] { LevelStage::load_pictures(std::string(SALT_GAME_DIR) + "/World/Sprites.dat"); });
    }
    static void TearDownTestSuite() { reset_image_table(); }
};

TEST_F(DemoWorldSoak, EveryMapPlaysWithoutFaultOrGrowth) {
    GameplayHarness game(demo_world(), 1);
    const std::string printed = capture_stdout([&] {
        game.start();
        game.tick();
        const auto maps = maps_of(game.ini(type::LevelIni));
        ASSERT_GE(maps.size(), 3u);
        Keys keys;
        std::size_t heap_after_first_round = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& [x, y] : maps) {
                game.globals().set(global_value::kMapX, x);
                game.globals().set(global_value::kMapY, y);
                game.frame().groups.set(group_map_change, true);
                game.frame().groups.set(group_play_running, false);
                game.tick();
                game.tick();
                const auto [column, row] = standing_cell(
                    game.ini(type::LevelIni), std::to_string(x) + "," + std::to_string(y));
                game.first(type::TheAlchemist)->set_position(column * 32 + 16, row * 32 + 16);
                for (int tick = 0; tick < kTicksPerMap; ++tick) {
                    if (game.current_frame_index() != kGameplayFrame) {
                        game.start();  // back from a death, the credits or a restart
                    }
                    keys.tick(game);
                }
            }
            if (round == 0) {
                heap_after_first_round = mallinfo2().uordblks;
            }
        }
        // The same maps again hold no more than a little more memory.
        EXPECT_LT(mallinfo2().uordblks, heap_after_first_round + (4u << 20));
    });
    for (const char* fault : {"not found", "invalid", "refused", "skipped"}) {
        EXPECT_EQ(printed.find(fault), std::string::npos) << fault << " in:\n" << printed;
    }
}

}  // namespace
