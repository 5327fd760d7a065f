// The level builder and the level's life cycle, headless: maps of rows built
// into the obstacle and tile pastes of layers 4 and 5 and the decorations of
// the ground, the character sets of the categories, the level set-up's sky,
// background and level text, the map change across ticks T, T+1 and T+2.
// LevelFixture (support/level_fixture.h) stands up the frame with its
// placeholder pictures and the start-up objects the builder uses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/expression.h"
#include "gameplay/level/builder.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/layer.h"
#include "runtime/text.h"
#include "support/level_fixture.h"
#include "support/output_capture.h"

namespace {

using Rows = std::vector<std::string>;

// A map of 16 rows of "-" (air) with the given characters placed at cells.
Rows air_map() {
    return Rows(16, std::string(26, '-'));
}
Rows filled_map(char c) {
    return Rows(16, "-" + std::string(25, c));
}
void put(Rows& rows, int column, int row, char c) {
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + 1] = c;
}

// The next draw of the shared generator, as the generator makes it (0..32767).
int next_raw_draw() {
    return static_cast<int>(std::lround(random_range(0, 32767)));
}

class LevelBuilder : public LevelFixture {};

TEST_F(LevelBuilder, AnAllGroundMapPastesOneObstacleAndOneTilePerCell) {
    build_map(filled_map('#'));
    const auto obstacles = pastes(kObstacleLayer);
    const auto tiles = pastes(kTileLayer);
    ASSERT_EQ(obstacles.size(), 400u);
    ASSERT_EQ(tiles.size(), 400u);
    for (const Paste& p : obstacles) {
        EXPECT_TRUE(p.obstacle);
        EXPECT_EQ(p.direction, 16);
    }
    // Cells in order, row by row; each tile is one of twelve pictures.
    const int first_row[] = {0, 7, 17, 0, 8};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(tiles[static_cast<std::size_t>(c)].direction, first_row[c]) << c;
        EXPECT_EQ(tiles[static_cast<std::size_t>(c)].x, c * 32 + 16);
        EXPECT_FALSE(tiles[static_cast<std::size_t>(c)].obstacle);
    }
    EXPECT_EQ(tiles.back().direction, 7);
    EXPECT_EQ(tiles.back().x, 784);
    EXPECT_EQ(tiles.back().y, 496);
    // One draw per cell, and nothing else drew.
    EXPECT_EQ(next_raw_draw(), 8516);
    EXPECT_TRUE(objects_of(type::StaticDecorationAnimation).empty());
    // The stamps form a solid mask over the screen.
    LayerBackground& mask = *frame.get_layer(kObstacleLayer)->background;
    mask.flush();
    EXPECT_NE(mask.obstacle_at(0, 0), 0);
    EXPECT_NE(mask.obstacle_at(799, 511), 0);
}

TEST_F(LevelBuilder, PercentGetsEdgeTilesWhereItsNeighbourIsNotGround) {
    Rows rows = air_map();
    put(rows, 3, 5, '%');
    build_map(rows);
    const auto obstacles = pastes(kObstacleLayer);
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_EQ(std::tie(obstacles[0].x, obstacles[0].y), std::make_tuple(112, 176));
    const auto tiles = pastes(kTileLayer);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(std::tie(tiles[0].x, tiles[0].y, tiles[0].animation), std::make_tuple(112, 176, 12));
    EXPECT_EQ(std::tie(tiles[1].x, tiles[1].y, tiles[1].animation, tiles[1].direction),
              std::make_tuple(108, 155, 13, 0));
    EXPECT_EQ(std::tie(tiles[2].x, tiles[2].y, tiles[2].animation, tiles[2].direction),
              std::make_tuple(109, 197, 13, 8));

    // At the top and bottom rows the cell is its own neighbour: no edge there.
    Rows edges = air_map();
    put(edges, 0, 0, '%');
    put(edges, 0, 15, '%');
    rebuild_map(edges);
    EXPECT_EQ(pastes(kTileLayer).size(), 4u);
}

TEST_F(LevelBuilder, AHoleInGroundGetsFourInnerCorners) {
    Rows rows = filled_map('#');
    put(rows, 5, 5, '-');
    build_map(rows);
    EXPECT_EQ(pastes(kObstacleLayer).size() + pastes(kTileLayer).size(), 798u);
    const auto corners = objects_of(type::StaticDecorationAnimation);
    ASSERT_EQ(corners.size(), 4u);
    const double angles[] = {0, 90, 180, 270};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::tie(corners[i]->x, corners[i]->y, corners[i]->layer),
                  std::make_tuple(176, 176, 5));
        EXPECT_EQ(corners[i]->get_angle(), angles[i]);
        EXPECT_EQ(corners[i]->get_animation(), 15);
    }
}

TEST_F(LevelBuilder, ACheckerboardRebuildsIdentically) {
    Rows rows = air_map();
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 25; ++c) {
            put(rows, c, r, (r + c) % 2 == 0 ? '#' : '-');
        }
    }
    build_map(rows);
    const auto obstacles = pastes(kObstacleLayer);
    const auto tiles = pastes(kTileLayer);
    EXPECT_EQ(obstacles.size() + tiles.size(), 400u);
    const auto corners = object_states(type::StaticDecorationAnimation);
    EXPECT_EQ(corners.size(), 720u);
    for (int g : {group_builder_ground, group_builder_containers, group_builder_plants_a,
                  group_builder_plants_b, group_builder_creatures, group_builder_water,
                  group_builder_tiles, group_builder_markers, group_builder_slash,
                  group_builder_backslash, group_builder_v, group_builder_fx}) {
        EXPECT_FALSE(frame.groups.is_on(g)) << frame.groups.spec(g).name;
    }

    change_map_and_rebuild();
    EXPECT_EQ(pastes(kObstacleLayer), obstacles);
    EXPECT_EQ(pastes(kTileLayer), tiles);
    EXPECT_EQ(object_states(type::StaticDecorationAnimation), corners);
}

TEST_F(LevelBuilder, CellsPastTheEndOfAShortOrMissingRowAreGround) {
    Rows rows = air_map();
    rows[0] = "-" + std::string(25, '#');
    rows[1] = std::string(11, '-');  // cells 0 to 9, then nothing
    rows[7] = "";                    // an empty row reads like a missing one
    build_map(rows);
    const auto obstacles = pastes(kObstacleLayer);
    ASSERT_EQ(obstacles.size(), 25u + 15u + 25u);
    EXPECT_EQ(std::tie(obstacles[25].x, obstacles[25].y), std::make_tuple(10 * 32 + 16, 48));
    EXPECT_EQ(std::tie(obstacles[40].x, obstacles[40].y), std::make_tuple(16, 7 * 32 + 16));
    // The last air cell of the short row has ground above and "" on its
    // right: one corner piece. Opposite pairs beside the empty row make none.
    const auto corners = objects_of(type::StaticDecorationAnimation);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(std::tie(corners[0]->x, corners[0]->y), std::make_tuple(9 * 32 + 16, 48));
    EXPECT_EQ(corners[0]->get_angle(), 180);
}

TEST_F(LevelBuilder, GroundDecorationsShowTheirPictureOnTheirLayer) {
    struct Case {
        char character;
        int layer;
        double scale;
        int alpha;
        int frame;
    };
    const Case cases[] = {
        {'M', 1, 3.0, 127, 0}, {'m', 2, 2.5, 255, 0}, {'B', 1, 3.0, 127, 1},
        {'b', 2, 2.5, 255, 1}, {'R', 1, 3.0, 127, 2}, {'r', 2, 2.5, 255, 2},
    };
    Rows rows = air_map();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        put(rows, static_cast<int>(i) * 2, 8, cases[i].character);
    }
    build_map(rows);
    const auto decorations = objects_of(type::StaticDecorationAnimation);
    ASSERT_EQ(decorations.size(), std::size(cases));
    EXPECT_EQ(pastes(kObstacleLayer).size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].character);
        const Active& d = *decorations[i];
        EXPECT_EQ(std::tie(d.x, d.y), std::make_tuple(static_cast<int>(i) * 64 + 16, 272));
        EXPECT_EQ(d.layer, cases[i].layer);
        EXPECT_EQ(d.x_scale, cases[i].scale);
        EXPECT_EQ(d.y_scale, cases[i].scale);
        EXPECT_EQ(d.color.a, cases[i].alpha);
        EXPECT_EQ(d.get_animation(), 12);
        EXPECT_EQ(d.get_frame(), cases[i].frame);
    }
}

// Which category sets hold the cell, by the builder's own test.
std::vector<unsigned> categories_of(LevelFixture& fixture, const std::string& cell) {
    fixture.scenery_strings().set(scenery_string::kCell, cell);
    const BuilderCell at(fixture.frame);
    std::vector<unsigned> found;
    for (unsigned k = 0; k < 10; ++k) {
        if (at.in_category(k)) {
            found.push_back(k);
        }
    }
    return found;
}

TEST_F(LevelBuilder, EveryMapCharacterIsInTheSetOfItsCategory) {
    const std::pair<const char*, unsigned> sets[] = {
        {"#%MmBbRr", category::kGround},
        {"(ACc+:FOToaN\xD6UnlEJkDf\xDAL\xB5Z", category::kContainers},
        {"PpGg\xA7WwYy", category::kPlantsA},
        {"jIi\xCF\xEF", category::kPlantsB},
        {"*!\xF6Xx", category::kCreatures},
        {"Ss~<>", category::kWater},
        {"H.h\xA4\xA9\xF8][", category::kTiles},
        {"123456/\\V^v,$_t", category::kMarkers},
    };
    for (const auto& [characters, k] : sets) {
        for (const char* c = characters; *c != '\0'; ++c) {
            EXPECT_EQ(categories_of(*this, std::string(1, *c)), std::vector<unsigned>{k})
                << "byte " << static_cast<int>(static_cast<unsigned char>(*c));
        }
    }
    // A byte in no set and the byte 0x00 are in none; the empty cell is in
    // every set.
    for (const std::string& none : {std::string("Q"), std::string(1, '\0'), std::string("-")}) {
        EXPECT_TRUE(categories_of(*this, none).empty());
    }
    EXPECT_EQ(categories_of(*this, "").size(), 10u);
}

TEST_F(LevelBuilder, AZeroByteInARowIsACellThatIsNotGround) {
    Rows rows = filled_map('#');
    rows[4][6] = '\0';  // cell (5, 4)
    build_map(rows);
    EXPECT_EQ(pastes(kObstacleLayer).size(), 399u);
    EXPECT_EQ(objects_of(type::StaticDecorationAnimation).size(), 4u);
}

TEST_F(LevelBuilder, LevelSetUpPaintsTheSkyAndPlacesTheBackground) {
    level_keys = {{"Gradient Top", "3368652"},
                  {"Gradient Bottom", "255"},
                  {"Background", "Desert"},
                  {"Background Offset", "50"},
                  {"Text", "Dunes"}};
    build_map(air_map());
    EXPECT_EQ(frame.background_color, Color(204, 102, 51));
    const auto& gradient = static_cast<const Active&>(*frame.get_instance(type::GradientBottom));
    EXPECT_EQ(gradient.color, Color(255, 0, 0));
    EXPECT_TRUE(gradient.visible);
    EXPECT_EQ(std::tie(gradient.layer, gradient.x, gradient.y), std::make_tuple(0, 0, 0));
    EXPECT_EQ(gradient.x_scale, 3.125);
    EXPECT_EQ(gradient.y_scale, 2.0);
    const auto backgrounds = objects_of(type::AutomaticallyPlacedBackgrounds);
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(std::tie(backgrounds[0]->x, backgrounds[0]->y, backgrounds[0]->layer),
              std::make_tuple(-100, 512, 1));
    EXPECT_EQ(static_cast<const Text&>(*frame.get_instance(type::TextObject)).text, "Dunes");
    EXPECT_FALSE(frame.groups.is_on(group_level_setup));
    EXPECT_TRUE(frame.groups.is_on(group_level_ready));
}

TEST_F(LevelBuilder, LevelNumbersSaturateAndColoursKeepTheirLowThreeBytes) {
    struct Case {
        const char* top;
        const char* offset;
        Color sky;
        int background_x;
    };
    const Case cases[] = {
        {"1e300", "1e300", Color(255, 255, 255), -2147483647 - 1},
        {"-1e300", "-1e300", Color(0, 0, 0), 2147483647},
        {"nan", "100", Color(0, 0, 0), -200},
        {"16777216", "0", Color(0, 0, 0), 0},
        {"16777471", "-50", Color(255, 0, 0), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        level_keys = {
            {"Gradient Top", c.top}, {"Background", "Desert"}, {"Background Offset", c.offset}};
        restart_visit();
        build_map(air_map());
        EXPECT_EQ(frame.background_color, c.sky);
        const auto backgrounds = objects_of(type::AutomaticallyPlacedBackgrounds);
        ASSERT_EQ(backgrounds.size(), 1u);
        EXPECT_EQ(backgrounds[0]->x, c.background_x);
    }
}

TEST_F(LevelBuilder, OnlyDesertShowsABackgroundAndNoGradientKeysGiveBlack) {
    // The world's own map 0,0 has a sky; map 5,5 has none.
    build_map(air_map());
    level_keys = {{"Background", "desert"}};
    write_map(5, 5, air_map());
    cross_to(5, 5);
    run_ticks(2);
    EXPECT_TRUE(objects_of(type::AutomaticallyPlacedBackgrounds).empty());
    EXPECT_EQ(frame.background_color, Color(0, 0, 0));
    EXPECT_EQ(frame.get_instance(type::GradientBottom)->color, Color(0, 0, 0));
}

TEST_F(LevelBuilder, EachContainerGetsItsIndexAndOneLightPass) {
    for (int i = 0; i < 3; ++i) {
        place(type::ItemContainer, 4);
    }
    build_map(air_map());
    const ObjectList& containers = frame.get_instances(type::ItemContainer);
    for (std::size_t i = 0; i < containers.size(); ++i) {
        EXPECT_EQ(containers[i]->alterables->get(0), static_cast<double>(i));
    }
    EXPECT_EQ(frame.get_loop_index("Container Interaction Light"), 3);
}

TEST_F(LevelBuilder, AQueuedSongPlaysOnceAGame) {
    level_keys = {{"Queue", "Songs/Ending.ogg"}};
    const auto song_starts = [&] {
        int starts = 0;
        for (const PlayRequest& request : game.play_requests()) {
            starts += request.what.ends_with("/Songs/Ending.ogg") ? 1 : 0;
        }
        return starts;
    };
    // The set-up queues the song and the music block starts it in the same
    // tick; the save game remembers it.
    capture_stdout([&] { build_map(air_map()); });
    EXPECT_EQ(song_starts(), 1);
    EXPECT_TRUE(savegame().has_group_item("Played Songs", "Songs/Ending.ogg"));
    FrameObject& music = *frame.get_instance(type::MusicValues);
    EXPECT_EQ(music.alterable_strings->get(0), "");

    capture_stdout([&] { change_map_and_rebuild(); });
    EXPECT_EQ(music.alterable_strings->get(0), "");
    EXPECT_EQ(song_starts(), 1);
}

TEST_F(LevelBuilder, AMissingMapGroupIsReportedAndPlayGoesOn) {
    build_map(air_map());
    tick();
    cross_to(3, -1);
    tick();
    const std::string printed = capture_stdout([&] { tick(); });
    EXPECT_EQ(printed, "Map group 3,-1 not found\n");
    // Nothing is read from a missing group, so every cell is ground.
    EXPECT_EQ(pastes(kObstacleLayer).size(), 400u);
    tick();
    EXPECT_TRUE(frame.groups.is_on(group_play_running));
}

TEST_F(LevelBuilder, AnEdgeCrossingTearsDownAtTBuildsAtT1AndPlaysAtT2) {
    Rows first = filled_map('#');
    put(first, 5, 5, '-');
    write_map(0, 0, first);
    write_map(1, 0, filled_map('M'));
    set_map(0, 0);
    run_ticks(2);
    EXPECT_TRUE(alchemist().visible);
    run_ticks(98);
    // The power check rebuilds Modified Abilities whenever it runs.
    INI& abilities = game.ini(type::ModifiedAbilities);

    // Tick 100: the crossing, as the movement loops raise it.
    cross_to(1, 0);
    tick();
    EXPECT_TRUE(level_objects().empty());
    EXPECT_TRUE(pastes(kObstacleLayer).empty());
    EXPECT_TRUE(pastes(kTileLayer).empty());
    EXPECT_FALSE(alchemist().visible);
    EXPECT_FALSE(frame.groups.is_on(group_map_change));
    EXPECT_TRUE(frame.groups.is_on(group_level_setup));

    abilities.data.clear();
    tick();  // T + 1
    EXPECT_EQ(pastes(kObstacleLayer).size(), 400u);
    EXPECT_EQ(objects_of(type::StaticDecorationAnimation).size(), 400u);
    EXPECT_FALSE(alchemist().visible);
    EXPECT_FALSE(frame.groups.is_on(group_play_running));
    EXPECT_TRUE(abilities.data.empty());

    tick();  // T + 2
    EXPECT_TRUE(alchemist().visible);
    EXPECT_TRUE(frame.groups.is_on(group_play_running));
    EXPECT_FALSE(abilities.data.empty());
}

TEST_F(LevelBuilder, TheDeadStayHiddenOnTheNextMap) {
    write_map(0, 0, air_map());
    write_map(0, 1, air_map());
    set_map(0, 0);
    run_ticks(2);
    cross_to(0, 1);
    frame.groups.set(group_death, true);  // the same tick's death trigger
    run_ticks(3);
    EXPECT_FALSE(alchemist().visible);
}

TEST_F(LevelBuilder, TheMapChangeDisarmsAndRemovesEveryLevelObject) {
    write_map(0, 0, air_map());
    write_map(1, 0, air_map());
    set_map(0, 0);
    run_ticks(2);
    FrameObject* walker = place(type::Walker, 4);
    walker->alterables->set(0, 1);
    place(type::ItemInLevel, 4);
    cross_to(1, 0);
    // The map change disarms before it destroys; the object is still readable
    // until the end of the tick.
    frame.block_map_change();
    EXPECT_EQ(walker->alterables->get(0), 0);
    EXPECT_TRUE(walker->destroyed);
    EXPECT_FALSE(walker->visible);
    EXPECT_TRUE(frame.get_instance(type::ItemInLevel)->destroyed);
    // The start-up objects stay.
    EXPECT_FALSE(frame.get_instance(type::TilePaster)->destroyed);
}

}  // namespace
