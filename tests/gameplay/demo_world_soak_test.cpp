// A long walk through every map of the demo world, headless: each map is
// reached the way an edge crossing reaches it, then played for a while with
// held and pressed keys drawn from a fixed seed (walking, jumping, climbing,
// the inventory and its keys, two keys pressed in one tick). Nothing may
// fail, print a fault or grow without bound, and in every tick the items of
// the player and of all containers, counted by name, change only by the "+"
// and "-" of the reactions that ran; the sanitizer stage of the test run runs
// this too.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ini_text.h"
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

// The items of the player and of every container, counted by name: every
// group of the save game but its bookkeeping.
using ItemCounts = std::map<std::string, int>;

ItemCounts count_items(const IniData& save) {
    static const std::set<std::string> kBookkeeping = {"Position", "Reactions", "Played Songs"};
    ItemCounts counts;
    for (const auto& [group, items] : save) {
        if (!kBookkeeping.contains(group)) {
            for (const auto& item : items) {
                ++counts[item.first];
            }
        }
    }
    return counts;
}

// Checks each tick of a visit against the reactions: a reaction ran its
// actions in the tick when its counter, after the tick, is at least its
// "Time" (the counter is set or deleted by every pass). Replaying those
// actions, in reaction order, on the contents before the tick must give the
// counts after it; the transfers that follow in the tick only move items.
// The contents are copied only when they change, which most ticks they do not.
class ItemLedger {
public:
    template <class Tick>
    void tick(GameplayHarness& game, Tick&& run) {
        // The first tick of a visit loads the save game; a tick that leaves
        // the frame takes its objects with it.
        const bool checked =
            held_ && game.current_frame_index() == kGameplayFrame && game.tick_count() > 0;
        const bool reactions_run = checked && game.flag(group_main);
        run();
        held_ = game.current_frame_index() == kGameplayFrame;
        if (!held_) {
            return;
        }
        const INI& save = game.ini(type::SavegameIni);
        const INI& reactions = game.ini(type::ReactionsIni);
        if (checked && (save.data != contents_ || (reactions_run && any_ran(reactions, save)))) {
            IniData expected = contents_;
            if (reactions_run) {
                replay_reactions(reactions, save, expected);
            }
            check(game, count_items(expected), count_items(save.data));
        }
        if (save.data != contents_) {
            contents_ = save.data;
        }
    }

    // The first ticks whose counts went wrong (the test's output is captured
    // while it plays, so they are told after).
    const std::vector<std::string>& faults() const { return faults_; }

private:
    static constexpr std::size_t kFaultsKept = 3;

    void check(GameplayHarness& game, const ItemCounts& expected, const ItemCounts& got) {
        if (expected != got && faults_.size() < kFaultsKept) {
            std::string fault = "tick " + std::to_string(game.tick_count() - 1) + " of a visit:";
            for (const auto& [item, count] : changed(expected, got)) {
                fault += " " + item + " " + std::to_string(count.second) + " times, not " +
                         std::to_string(count.first) + ";";
            }
            faults_.push_back(fault);
        }
    }

    // Whether the reaction's actions ran in the tick just played.
    static bool ran(const INI& reactions, const INI& save, const std::string& name) {
        return save.has_group_item("Reactions", name) &&
               save.get_group_number("Reactions", name, 0) >=
                   reactions.get_group_number(name, "Time", 0);
    }
    static bool any_ran(const INI& reactions, const INI& save) {
        for (const auto& reaction : reactions.data) {
            if (ran(reactions, save, reaction.first)) {
                return true;
            }
        }
        return false;
    }

    // The items counted differently: name, (expected, got).
    static std::map<std::string, std::pair<int, int>> changed(const ItemCounts& expected,
                                                              const ItemCounts& got) {
        std::map<std::string, std::pair<int, int>> counts;
        for (const auto& [item, n] : expected) {
            counts[item].first = n;
        }
        for (const auto& [item, n] : got) {
            counts[item].second = n;
        }
        std::erase_if(counts,
                      [](const auto& entry) { return entry.second.first == entry.second.second; });
        return counts;
    }

    static void replay_reactions(const INI& reactions, const INI& save, IniData& contents) {
        for (const auto& [name, keys] : reactions.data) {
            if (!ran(reactions, save, name)) {
                continue;
            }
            const std::string container = reactions.get_group_string(name, "Container", "");
            for (int n = 0;; ++n) {
                const auto action = keys.find("Action " + std::to_string(n));
                if (action == keys.end()) {
                    break;
                }
                const std::string& what = action->second;
                if (what.starts_with("+")) {
                    contents[container][what.substr(1)] = "Stored";
                } else if (what.starts_with("-")) {
                    contents[container].erase(what.substr(1));
                }
            }
        }
    }

    bool held_ = false;  // contents_ is the save game after the last tick
    IniData contents_;
    std::vector<std::string> faults_;
};

IniData read_ini(const std::string& path) {
    IniData data;
    parse_ini_file(
        path,
        [](void* user, std::string_view group, std::string_view item, std::string_view value) {
            (*static_cast<IniData*>(user))[std::string(group)][std::string(item)] = value;
            return 1;
        },
        &data);
    return data;
}

// The world's new game well under way: every equipable item carried, so that
// the random keys often find one at an open container, and each reaction's
// conditions that the save holds moved into its container, so that the
// reactions run during the soak.
std::string a_game_under_way() {
    IniData save = read_ini(demo_world() + "/Settings/Default Savegame.ini");
    const auto move = [&](const std::string& item, const std::string& to, const char* value) {
        for (auto& [group, held] : save) {
            if (group != to && held.erase(item) == 1) {
                save[to][item] = value;
                return;
            }
        }
    };
    for (const auto& [item, keys] : read_ini(demo_world() + "/Settings/Items.ini")) {
        if (keys.contains("Equipable") && keys.at("Equipable") == "1") {
            move(item, "Player", "Unequipped");
        }
    }
    for (const auto& [reaction, keys] : read_ini(demo_world() + "/Settings/Reactions.ini")) {
        for (int n = 0; keys.contains("Condition " + std::to_string(n)); ++n) {
            move(keys.at("Condition " + std::to_string(n)), keys.at("Container"), "Stored");
        }
    }
    std::ostringstream text;
    write_ini_text(text, save);
    return text.str();
}

class Keys {
public:
    // One tick of play: a held direction for a stretch of ticks, now and then
    // a jump, a grip, the inventory key or two keys pressed together.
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
            default: {
                // Two keys in one tick, as a quick hand presses them: the
                // transfer and equip keys with each other or with a marker
                // step; now and then the inventory key with a jump.
                static constexpr int kChord[] = {'S',       'A',         'S',         'A',
                                                 keys::kUp, keys::kDown, keys::kLeft, keys::kRight};
                const int first = kChord[draw / 8 % 8];
                const int second = kChord[draw / 64 % 8];
                if (draw % 11 == 0) {
                    game.tick({}, {keys::kSpace, 'S'});
                } else if (first == second) {
                    game.tick({}, {first});
                } else {
                    game.tick({}, {first, second});
                }
                break;
            }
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
    game.write_slot(1, a_game_under_way());
    ItemLedger ledger;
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
                ledger.tick(game, [&] { game.tick(); });
                ledger.tick(game, [&] { game.tick(); });
                const auto [column, row] = standing_cell(
                    game.ini(type::LevelIni), std::to_string(x) + "," + std::to_string(y));
                game.first(type::TheAlchemist)->set_position(column * 32 + 16, row * 32 + 16);
                for (int tick = 0; tick < kTicksPerMap; ++tick) {
                    if (game.current_frame_index() != kGameplayFrame) {
                        game.start();  // back from a death, the credits or a restart
                    }
                    ledger.tick(game, [&] { keys.tick(game); });
                }
            }
            if (round == 0) {
                heap_after_first_round = mallinfo2().uordblks;
            }
        }
        // The same maps again hold no more than a little more memory.
        EXPECT_LT(mallinfo2().uordblks, heap_after_first_round + (4u << 20));
    });
    EXPECT_EQ(ledger.faults(), std::vector<std::string>{});
    for (const char* fault : {"not found", "invalid", "refused", "skipped"}) {
        EXPECT_EQ(printed.find(fault), std::string::npos) << fault << " in:\n" << printed;
    }
}

}  // namespace
