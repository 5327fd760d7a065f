// The level builder's water, special tiles, lights and fog, slopes, spikes
// and markers, headless: small maps built through the gameplay harness, read
// back as objects, pastes, obstacle masks and values; the effect items with
// each malformed form; the teleport destination with its fall-backs.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/level/map_items.h"
#include "graphics/shader.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/layer.h"
#include "support/level_fixture.h"
#include "support/output_capture.h"

namespace {

using Rows = std::vector<std::string>;

// Sixteen rows of 26 characters each. put leaves each row's first character alone, so a row holds
// 25 cells numbered 0 to 24. That is why cell column 25 lies outside the map in the teleport test.
Rows air_map() {
    return Rows(16, std::string(26, '-'));
}
void put(Rows& rows, int column, int row, char c) {
    // Cell (column, row) goes to index column + 1 of the row string, skipping the leading
    // character. Callers keep row in 0 to 15 and column in 0 to 24.
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + 1] = c;
}

class LevelMarkers : public LevelFixture {
public:
    // Builds the map and gives what it printed; the visit's first tick, which
    // loads the save game and reports its own things, runs before.
    std::string build(const Rows& rows) {
        // On the visit's first call (tick count zero) an empty air map is built and its captured
        // output is discarded, so startup printing never reaches the compared string. Later calls
        // go straight to rebuild.
        if (game.tick_count() == 0) {
            capture_stdout([&] { build_map_unmoved(air_map()); });
        }
        return rebuild(rows);
    }
    std::string rebuild(const Rows& rows) {
        // Returns only the text printed during this rebuild, with no first-tick step. The
        // decorative-tile and slope tests call it directly, case after case.
        return capture_stdout([&] { rebuild_map_unmoved(rows); });
    }
    // One 32-pixel row of the obstacle mask of layer 4: '#' solid, '.' open.
    std::string mask_row(int cell_x, int y) {
        // Samples pixels cell_x * 32 to cell_x * 32 + 31 on pixel row y; for example, cell 10
        // covers x 320 to 351. The mask is flushed once before any of the reads.
        LayerBackground& mask = *frame.get_layer(kObstacleLayer)->background;
        mask.flush();
        std::string row;
        for (int x = cell_x * 32; x < cell_x * 32 + 32; ++x) {
            row += mask.obstacle_at(x, y) != 0 ? '#' : '.';
        }
        return row;
    }
    std::vector<Active*> live(int id) { return objects_of(id); }
};

std::string run(int solid_from, int solid_to) {
    // Builds an expected mask row with '#' from solid_from to solid_to inclusive. run(0, 16) gives
    // 17 solid pixels and then 15 open ones. run(32, 31) never enters the loop, so the row is all
    // open.
    std::string row(32, '.');
    for (int x = solid_from; x <= solid_to; ++x) {
        row[static_cast<std::size_t>(x)] = '#';
    }
    return row;
}

// ---- Water ------------------------------------------------------------------

TEST_F(LevelMarkers, ASurfaceInRowZeroHasNoGlimmersOneLowerDownHasTen) {
    Rows top = air_map();
    // The surface in row 0 lands at (0, 0) on layer 4 even though its column is 7. It is scaled
    // 3.125, drawn with the subtract shader, and spawns no glimmers.
    put(top, 7, 0, '~');
    EXPECT_EQ(build(top), "");
    auto surfaces = live(type::WaterSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(std::tie(surfaces[0]->x, surfaces[0]->y, surfaces[0]->layer),
              std::make_tuple(0, 0, 4));
    EXPECT_EQ(surfaces[0]->x_scale, 3.125);
    EXPECT_EQ(surfaces[0]->y_scale, 3.125);
    EXPECT_EQ(surfaces[0]->direction, 1);
    EXPECT_EQ(surfaces[0]->shader, subtract_shader);
    EXPECT_TRUE(live(type::WaterSurfaceGlimmer).empty());

    Rows lower = air_map();
    // Row 5 puts the surface at y = 5 * 32 + 4 = 164, still at x 0, and ten glimmers appear at
    // that same point.
    put(lower, 7, 5, '~');
    EXPECT_EQ(rebuild(lower), "");
    surfaces = live(type::WaterSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(std::tie(surfaces[0]->x, surfaces[0]->y), std::make_tuple(0, 164));
    const auto glimmers = live(type::WaterSurfaceGlimmer);
    ASSERT_EQ(glimmers.size(), 10u);
    for (Active* g : glimmers) {
        EXPECT_EQ(std::tie(g->x, g->y, g->layer), std::make_tuple(0, 164, 4));
        // Alterable 2 is each glimmer's period, 5 to 29. Alterable 0 stays below it, and alterable
        // 1 stays below 225.
        const double period = g->alterables->get(2);
        EXPECT_GE(period, 5);
        EXPECT_LE(period, 29);
        EXPECT_LT(g->alterables->get(0), period);
        EXPECT_LT(g->alterables->get(1), 225);
    }
}

TEST_F(LevelMarkers, TwoSurfacesGiveTwentyGlimmersAllAtTheFirst) {
    Rows rows = air_map();
    // The first surface (row 5, y 164) gets all twenty glimmers, ten per surface. The second sits
    // at 9 * 32 + 4 = 292.
    put(rows, 2, 5, '~');
    put(rows, 9, 9, '~');
    build(rows);
    const auto surfaces = live(type::WaterSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[1]->y, 9 * 32 + 4);
    const auto glimmers = live(type::WaterSurfaceGlimmer);
    ASSERT_EQ(glimmers.size(), 20u);
    for (Active* g : glimmers) {
        EXPECT_EQ(g->y, 164);
    }
}

TEST_F(LevelMarkers, QualityDecidesTheCompanionsAndTheDistortion) {
    // Quality 2 keeps only the wide and narrow sprites. Quality 1 adds one companion after each,
    // and quality 0 also adds the single water distortion.
    struct Case {
        double quality;
        std::size_t decorations;
        std::size_t distortions;
    } cases[] = {{2, 2, 0}, {1, 4, 0}, {0, 4, 1}};
    Rows rows = air_map();
    // "S" at cell (3, 8) centres its sprite at 3 * 32 + 16 = 112 and 8 * 32 + 16 = 272. "s" sits
    // two cells to the right, and the surface in row 6 feeds the distortion.
    put(rows, 3, 8, 'S');
    put(rows, 5, 8, 's');
    put(rows, 0, 6, '~');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        // The visit restarts before the quality global is set, so each build reads only its own
        // case's quality and starts without the previous case's objects.
        restart_visit();
        game.globals().set(global_value::kQuality, c.quality);
        build(rows);
        const auto sprites = live(type::StaticDecorationAnimation);
        ASSERT_EQ(sprites.size(), c.decorations);
        ASSERT_EQ(live(type::WaterDistortion).size(), c.distortions);
        // The sprite of "S", then its companion, then those of "s".
        const Active& wide = *sprites[0];
        EXPECT_EQ(std::tie(wide.x, wide.y, wide.layer, wide.animation),
                  std::make_tuple(112, 272, 4, 16));
        EXPECT_GE(wide.x_scale, 0.75);
        EXPECT_LE(wide.x_scale, 0.99);
        EXPECT_EQ(wide.y_scale, 1.0);
        EXPECT_EQ(wide.shader, additive_shader);
        EXPECT_GE(wide.forced_speed, 80);
        EXPECT_LE(wide.forced_speed, 99);
        EXPECT_EQ(wide.forced_frame, -1);
        // With companions the narrow "s" sprite is third, at index 2; without them it directly
        // follows the wide one.
        const Active& narrow = *sprites[c.decorations == 4 ? 2 : 1];
        EXPECT_GE(narrow.x_scale, 0.25);
        EXPECT_LE(narrow.x_scale, 0.49);
        if (c.decorations == 4) {
            // Companions sit at indexes 1 and 3, right after their sprite, on layer 5 with
            // animation 17. The one for "S" keeps x scale 1.0 and the one for "s" gets 0.5.
            for (std::size_t i : {1u, 3u}) {
                Active& companion = *sprites[i];
                EXPECT_EQ(std::tie(companion.layer, companion.animation), std::make_tuple(5, 17));
                EXPECT_EQ(companion.shader, offset_shader);
                EXPECT_EQ(companion.get_shader_parameter("width"), 3.0);
                EXPECT_EQ(companion.get_shader_parameter("height"), 0.0);
                EXPECT_EQ(companion.x_scale, i == 1 ? 1.0 : 0.5);
            }
        }
        if (c.distortions == 1) {
            // The distortion sits at y 196, the surface's 6 * 32 + 4, on layer 7 with x scale 8.
            Active& distortion = *live(type::WaterDistortion)[0];
            EXPECT_EQ(std::tie(distortion.x, distortion.y, distortion.layer),
                      std::make_tuple(0, 196, 7));
            EXPECT_EQ(distortion.x_scale, 8.0);
            EXPECT_EQ(distortion.shader, offset_shader);
            EXPECT_FLOAT_EQ(distortion.get_shader_parameter("width"), 0.3);
            EXPECT_FLOAT_EQ(distortion.get_shader_parameter("height"), 0.1);
        }
    }
}

TEST_F(LevelMarkers, WaterTypePicksTheSurfaceDirectionAndAnUnknownOneIsReported) {
    struct Case {
        const char* type;
        int direction;
        const char* printed;
    } cases[] = {
        {nullptr, 1, ""},
        {"2", 3, ""},
        {"1.5", 2, ""},
        {"wet", 1, ""},
        {"3", 1, "Map 0,0: Water Type 3 is not 0, 1 or 2; 0 is used\n"},
        {"-1", 1, "Map 0,0: Water Type -1 is not 0, 1 or 2; 0 is used\n"},
    };
    Rows rows = air_map();
    put(rows, 4, 3, '~');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == nullptr ? "missing" : c.type);
        // The direction is the water type plus one: "2" gives 3, and "1.5" reads as 1, giving 2. A
        // missing or non-numeric value silently falls back to 0, while a number outside 0 to 2
        // prints one line and also uses 0. Clearing the keys keeps a missing case truly missing.
        level_keys.clear();
        if (c.type != nullptr) {
            level_keys.emplace_back("Water Type", c.type);
        }
        restart_visit();
        EXPECT_EQ(build(rows), c.printed);
        ASSERT_EQ(live(type::WaterSurface).size(), 1u);
        EXPECT_EQ(live(type::WaterSurface)[0]->direction, c.direction);
    }
}

TEST_F(LevelMarkers, ASurfaceAboveTheAlchemistPutsItUnderWater) {
    // The alchemist stands at the fixture save's start; a surface above it
    // raises the flag, one below leaves it as it was.
    build(air_map());
    const int alchemist_row = alchemist().y / 32;
    // The row must be 2 to 14 so that both the row above and the row below lie on the 16-row map.
    ASSERT_GT(alchemist_row, 1);
    ASSERT_LT(alchemist_row, 15);
    // The flag is cleared by hand first, so the "below" rebuild shows that the builder leaves it
    // at 0 rather than the test inheriting an earlier 1.
    alchemist().alterables->set(alchemist_value::kUnderWater, 0);
    Rows below = air_map();
    put(below, 0, alchemist_row + 1, '~');
    rebuild(below);
    EXPECT_EQ(alchemist().alterables->get(alchemist_value::kUnderWater), 0);
    Rows above = air_map();
    put(above, 0, alchemist_row - 1, '~');
    rebuild(above);
    EXPECT_EQ(alchemist().alterables->get(alchemist_value::kUnderWater), 1);
}

TEST_F(LevelMarkers, StreamsPushLeftAndRight) {
    Rows rows = air_map();
    put(rows, 1, 2, '<');
    put(rows, 2, 2, '>');
    build(rows);
    const auto streams = live(type::Stream);
    ASSERT_EQ(streams.size(), 2u);
    // Cell columns 1 and 2 centre at x 48 and 80, and row 2 centres at y 80. "<" gets direction 1
    // and alterable 0 of -1; ">" gets direction 2 and +1.
    const std::tuple<int, int, double> expected[] = {{48, 1, -1}, {80, 2, 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Active& s = *streams[i];
        EXPECT_EQ(std::tie(s.x, s.y, s.layer), std::make_tuple(std::get<0>(expected[i]), 80, 4));
        EXPECT_EQ(s.direction, std::get<1>(expected[i]));
        EXPECT_EQ(s.alterables->get(0), std::get<2>(expected[i]));
        EXPECT_EQ(s.x_scale, 2.5);
        EXPECT_EQ(s.shader, additive_shader);
        EXPECT_GE(s.forced_speed, 80);
        EXPECT_LE(s.forced_speed, 99);
    }
}

// ---- Special tiles ----------------------------------------------------------

TEST_F(LevelMarkers, AnHRunGetsCapsMiddlesAndTheirObstacles) {
    Rows rows = air_map();
    // "." cells matter only next to an "H". The two at the ends of the run become caps, while the
    // lone one at (2, 2) pastes nothing.
    const std::string run_of_h = ".HHH.";
    for (int i = 0; i < 5; ++i) {
        put(rows, 10 + i, 7, run_of_h[static_cast<std::size_t>(i)]);
    }
    put(rows, 2, 2, '.');  // alone: nothing
    build(rows);
    const int y = 7 * 32 + 16;
    std::vector<Paste> obstacles, tiles;
    // In column order the cells are left cap, three middles and right cap. Obstacles take 12, 16,
    // 16, 16, 4 and tiles take 16, 8, 8, 8, 0, all at y 7 * 32 + 16 = 240.
    const int obstacle_of[] = {12, 16, 16, 16, 4};
    const int tile_of[] = {16, 8, 8, 8, 0};
    for (int i = 0; i < 5; ++i) {
        const int x = (10 + i) * 32 + 16;
        obstacles.push_back({x, y, 0, obstacle_of[i], true});
        tiles.push_back({x, y, 17, tile_of[i], false});
    }
    // Whole lists are compared, so the run must be pasted left to right and nothing else may be
    // pasted.
    EXPECT_EQ(pastes(kObstacleLayer), obstacles);
    EXPECT_EQ(pastes(kTileLayer), tiles);
    EXPECT_TRUE(level_objects().empty());
}

TEST_F(LevelMarkers, DecorativeTilesPasteWithoutObstacles) {
    struct Case {
        char c;
        std::vector<int> animations;
        std::vector<std::vector<int>> directions;  // allowed, per paste
    } cases[] = {
        {'h', {18}, {{0, 8, 16, 24}}},
        {'\xA4', {12}, {{0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31}}},
        {'\xA9', {19}, {{0, 1, 2, 3, 4, 5, 6, 7}}},
        {'\xF8', {16, 14}, {{0}, {0, 8, 16, 24}}},
        {']', {15}, {{16}}},
        {'[', {15}, {{0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        Rows rows = air_map();
        put(rows, 6, 4, '#');  // leaves the stamp at another direction before "ø"
        put(rows, 6, 5, c.c);
        rebuild(rows);
        // The single obstacle paste is the "#" above. The decorative cell adds none, so tiles[0]
        // is that ground and the decorative pastes follow from index 1.
        EXPECT_EQ(pastes(kObstacleLayer).size(), 1u);
        const auto tiles = pastes(kTileLayer);
        // Most characters paste once, but the '\xF8' case pastes twice, with animation 16 and then
        // 14.
        ASSERT_EQ(tiles.size(), 1 + c.animations.size());
        for (std::size_t i = 0; i < c.animations.size(); ++i) {
            const Paste& p = tiles[i + 1];
            EXPECT_EQ(std::tie(p.x, p.y, p.animation), std::make_tuple(208, 176, c.animations[i]));
            // Directions are picked from a set, so each paste only has to carry one of the allowed
            // values.
            EXPECT_NE(std::find(c.directions[i].begin(), c.directions[i].end(), p.direction),
                      c.directions[i].end())
                << p.direction;
        }
        // Pixel row 176 lies in the tile's cell row 5 (160 to 191), and run(32, 31) expects it
        // fully open.
        EXPECT_EQ(mask_row(6, 176), run(32, 31));  // open
    }
}

// ---- Slopes, "V", spikes and markers ----------------------------------------

TEST_F(LevelMarkers, SlopesFillTheirTriangleOfTheMaskAgainstGround) {
    // As the cases show, a slope pastes an obstacle and a decoration only when ground touches one
    // vertical and one horizontal side. "/" with ground only above gives nothing, while "\\" with
    // all four sides gets both triangles and a full cell.
    struct Case {
        char c;
        std::vector<char> ground;  // 'a'bove, 'b'elow, 'l'eft, 'r'ight
        std::vector<int> obstacles;
        std::vector<double> angles;
        std::string top_row, middle_row, bottom_row;
    } cases[] = {
        {'/', {'a', 'l'}, {28}, {270}, run(0, 31), run(0, 16), run(0, 0)},
        {'/', {'b', 'r'}, {12}, {90}, run(31, 31), run(16, 31), run(0, 31)},
        {'/', {'a'}, {}, {}, run(32, 31), run(32, 31), run(32, 31)},
        {'\\', {'a', 'r'}, {20}, {180}, run(0, 31), run(15, 31), run(31, 31)},
        {'\\', {'b', 'l'}, {4}, {0}, run(0, 0), run(0, 15), run(0, 31)},
        {'\\', {'a', 'b', 'l', 'r'}, {20, 4}, {180, 0}, run(0, 31), run(0, 31), run(0, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.c) + std::string(c.ground.begin(), c.ground.end()));
        Rows rows = air_map();
        put(rows, 10, 6, c.c);
        for (char g : c.ground) {
            // Each ground letter puts a "#" beside the slope at (10, 6): above at (10, 5), below
            // at (10, 7), left at (9, 6) and right at (11, 6).
            put(rows, g == 'l' ? 9 : g == 'r' ? 11 : 10, g == 'a' ? 5 : g == 'b' ? 7 : 6, '#');
        }
        rebuild(rows);
        std::vector<int> slope_obstacles;
        for (const Paste& p : pastes(kObstacleLayer)) {
            // The slope's centre is 10 * 32 + 16 = 336 and 6 * 32 + 16 = 208. The ground's pastes
            // fall on other centres and are filtered out here.
            if (p.x == 336 && p.y == 208) {
                slope_obstacles.push_back(p.direction);
            }
        }
        EXPECT_EQ(slope_obstacles, c.obstacles);
        EXPECT_EQ(pastes(kTileLayer).size(), c.ground.size());  // the ground's only
        std::vector<double> angles;
        for (Active* d : live(type::StaticDecorationAnimation)) {
            // Animation 14 picks the slope decorations out of all static decorations. Each sits on
            // layer 5 at the slope centre with the case's angle.
            if (d->get_animation() == 14) {
                EXPECT_EQ(std::tie(d->x, d->y, d->layer), std::make_tuple(336, 208, 5));
                angles.push_back(d->get_angle());
            }
        }
        EXPECT_EQ(angles, c.angles);
        // Pixel rows 192, 207 and 223 are the top, middle and bottom of cell row 6. For "/"
        // against above and left, the solid part shrinks from 32 pixels to 17 to 1, hugging the
        // left edge.
        EXPECT_EQ(mask_row(10, 192), c.top_row);
        EXPECT_EQ(mask_row(10, 192 + 15), c.middle_row);
        EXPECT_EQ(mask_row(10, 192 + 31), c.bottom_row);
    }
}

TEST_F(LevelMarkers, AVBetweenFloorAndCeilingHangsTwoPieces) {
    Rows rows = air_map();
    put(rows, 4, 5, '#');
    put(rows, 4, 6, 'V');
    put(rows, 4, 7, '#');
    build(rows);
    std::vector<Active*> pieces;
    for (Active* d : live(type::StaticDecorationAnimation)) {
        // Animation 13 marks the V pieces among the static decorations.
        if (d->get_animation() == 13) {
            pieces.push_back(d);
        }
    }
    ASSERT_EQ(pieces.size(), 2u);
    // The first piece sits at y 224, the top of the floor cell in row 7, turned 180 degrees on
    // layer 5. The second sits at y 192, the top edge of the V's own cell, unturned.
    EXPECT_EQ(std::tie(pieces[0]->y, pieces[0]->layer), std::make_tuple(224, 5));
    EXPECT_EQ(pieces[0]->get_angle(), 180);
    EXPECT_EQ(pieces[1]->y, 192);
    EXPECT_EQ(pieces[1]->get_angle(), 0);
    for (Active* p : pieces) {
        // Each piece's x varies within the V's cell, from 128 to 159 around its centre of 144.
        EXPECT_GE(p->x, 144 - 16);
        EXPECT_LE(p->x, 144 + 15);
    }
}

TEST_F(LevelMarkers, SpikesEffectsAndMarkersStandWhereTheyShould) {
    Rows rows = air_map();
    // Marks go into every second column of row 3, so they occupy columns 0 to 10, all with centre
    // y 3 * 32 + 16 = 112.
    const std::string marks = "^v,$_t";
    for (int i = 0; i < 6; ++i) {
        put(rows, 2 * i, 3, marks[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(build(rows), "");
    const auto spikes = object_states(type::Dangers);
    ASSERT_EQ(spikes.size(), 2u);
    // "^" at column 0 stands 12 below the centre at y 124 with element 4 at 0. "v" at column 2
    // stands 12 above at 100 with 180. Element 2 is 4 and element 5 is 12 for both.
    EXPECT_EQ(std::get<0>(spikes[0]), 16);
    EXPECT_EQ(std::get<1>(spikes[0]), 112 + 12);
    EXPECT_EQ(std::get<4>(spikes[0]), 0);
    EXPECT_EQ(std::get<1>(spikes[1]), 112 - 12);
    EXPECT_EQ(std::get<4>(spikes[1]), 180);
    for (const auto& s : spikes) {
        EXPECT_EQ(std::get<2>(s), 4);
        EXPECT_EQ(std::get<5>(s), 12);
    }
    const auto effects = live(type::Effect);
    ASSERT_EQ(effects.size(), 1u);
    // The "," effect at column 4 stands at x 144 but at y 128, the bottom of its cell, on layer 5.
    // Alterable 0 is below 550 and the x scale is random, 0.75 to 1.24.
    EXPECT_EQ(std::tie(effects[0]->x, effects[0]->y, effects[0]->layer),
              std::make_tuple(144, 128, 5));
    EXPECT_LT(effects[0]->alterables->get(0), 550);
    EXPECT_GE(effects[0]->x_scale, 0.75);
    EXPECT_LE(effects[0]->x_scale, 1.24);
    // "$", "_" and "t" at columns 6, 8 and 10 each make one object at the cell centre on layer 4.
    for (auto [id, column] : {std::pair{type::WinSprite, 6}, std::pair{type::HiddenSavepoint, 8},
                              std::pair{type::Teleporter, 10}}) {
        const ObjectList& made = frame.get_instances(id);
        ASSERT_EQ(made.size(), 1u) << id;
        EXPECT_EQ(std::tie(made[0]->x, made[0]->y, made[0]->layer),
                  std::make_tuple(column * 32 + 16, 112, 4));
    }
    // "$" and "t" look like ground and block nothing.
    const auto tiles = pastes(kTileLayer);
    ASSERT_EQ(tiles.size(), 2u);
    // The two tiles are at x 208 and 336, the cells of "$" and "t", both with animation 12.
    EXPECT_EQ(std::tie(tiles[0].x, tiles[0].animation), std::make_tuple(208, 12));
    EXPECT_EQ(std::tie(tiles[1].x, tiles[1].animation), std::make_tuple(336, 12));
    EXPECT_TRUE(pastes(kObstacleLayer).empty());
}

// ---- Lights and fog ---------------------------------------------------------

TEST_F(LevelMarkers, AnEffectItemSetsUpItsGlow) {
    // Both "|" and "," separate the nine values. In "FX 3", layer 1 becomes layer 0, 2 is the x
    // scale, 255 reads as Color(255, 0, 0), and "x" means no shader.
    level_keys = {{"FX 3", "1|2|255|0|x|0|0|0|0"}, {"FX 2", "3,1.5,255,100,+,0,200,60,-30"}};
    Rows rows = air_map();
    // The "3" cell uses FX 3, and the two "2" cells share FX 2.
    put(rows, 4, 4, '3');
    put(rows, 8, 4, '2');
    put(rows, 9, 4, '2');
    EXPECT_EQ(build(rows), "");
    const auto glow3 = live(type::Glow3);
    ASSERT_EQ(glow3.size(), 1u);
    const Active& g = *glow3[0];
    EXPECT_EQ(g.layer, 0);
    EXPECT_EQ(g.x_scale, 2.0);
    EXPECT_EQ(g.color, Color(255, 0, 0));
    EXPECT_EQ(g.shader, nullptr);
    EXPECT_EQ(g.get_frame(), 1);
    // The glow is placed randomly within its cell, up to 16 pixels before and 15 after the centre
    // of 144 on each axis.
    EXPECT_GE(g.x, 144 - 16);
    EXPECT_LE(g.x, 144 + 15);
    EXPECT_GE(g.y, 144 - 16);
    EXPECT_LE(g.y, 144 + 15);
    EXPECT_EQ(g.alterables->get(0), 1);
    EXPECT_EQ(g.alterables->get(3), 0);  // period 0: it never pulses

    // The same item for two cells; a negative spread spreads like its size.
    const auto glow2 = live(type::Glow2);
    ASSERT_EQ(glow2.size(), 2u);
    for (const Active* two : glow2) {
        // FX 2's layer 3 gives layer 2. Its fourth value, 100, lowers alpha from 255 to 155 and is
        // kept in alterable 1. "+" selects the additive shader, and the seventh value, 200, goes
        // to alterable 2.
        EXPECT_EQ(two->layer, 2);
        EXPECT_EQ(two->x_scale, 1.5);
        EXPECT_EQ(two->color.a, 155);
        EXPECT_EQ(two->shader, additive_shader);
        EXPECT_EQ(two->alterables->get(1), 100);
        EXPECT_EQ(two->alterables->get(2), 200);
        // Alterable 3 is 60 plus a random 0 to 29, a range 30 wide like the spread, and alterable
        // 4 starts equal to it.
        EXPECT_GE(two->alterables->get(3), 60);
        EXPECT_LE(two->alterables->get(3), 89);
        EXPECT_EQ(two->alterables->get(4), two->alterables->get(3));
    }
    // The builder's effect group ends switched off once the build is done.
    EXPECT_FALSE(frame.groups.is_on(group_builder_fx));
}

TEST_F(LevelMarkers, FogsGetARotationFactorAndStep) {
    // In "FX 5" the empty field between two commas is skipped, leaving nine values whose seventh,
    // 7, lands in alterable 2. "FX 6" puts -3 there.
    level_keys = {{"FX 5", "1,,2|255,0,x,9,7,0,0"}, {"FX 6", "2|1|0|0|x|0|-3|0|0"}};
    Rows rows = air_map();
    // Ten fogs let the test expect the rotation factor in alterable 1 to be set for some but not
    // all of them.
    for (int c = 0; c < 10; ++c) {
        put(rows, c, 2, '5');
    }
    put(rows, 0, 9, '6');
    build(rows);
    const auto fogs = live(type::Fog5);
    ASSERT_EQ(fogs.size(), 10u);
    int rotating = 0;
    for (const Active* fog : fogs) {
        EXPECT_EQ(fog->layer, 0);
        EXPECT_EQ(fog->get_frame(), 2);  // frame 10 clamped to the last of three
        EXPECT_EQ(fog->alterables->get(2), 7);
        rotating += static_cast<int>(fog->alterables->get(1));
    }
    EXPECT_GT(rotating, 0);
    EXPECT_LT(rotating, 10);
    ASSERT_EQ(live(type::Fog6).size(), 1u);
    EXPECT_EQ(live(type::Fog6)[0]->alterables->get(2), -3);
}

TEST_F(LevelMarkers, AnUnusableEffectItemIsSkippedWithOneLine) {
    struct Case {
        const char* value;  // null: missing
        const char* fault;
    } cases[] = {
        {nullptr, "fewer than nine values"},
        {"1|2|255|0|x|0|0|0", "fewer than nine values"},
        {"0|2|255|0|x|0|0|0|0", "layer 0 is not 1 to 10"},
        {"11|2|255|0|x|0|0|0|0", "layer 11 is not 1 to 10"},
        {"1|big|255|0|x|0|0|0|0", "value 1 \"big\" is no number"},
        {"1|2|255|0|x|0|0|0|z", "value 8 \"z\" is no number"},
    };
    Rows rows = air_map();
    // Two cells use FX 4, yet each build prints only one line.
    put(rows, 3, 3, '4');
    put(rows, 5, 3, '4');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "missing" : c.value);
        level_keys.clear();
        if (c.value != nullptr) {
            level_keys.emplace_back("FX 4", c.value);
        }
        restart_visit();
        // Values are counted from 0: "big" is value 1, the second, and "z" is value 8, the ninth.
        // The layer must be 1 to 10.
        EXPECT_EQ(build(rows), std::string("Map 0,0: item \"FX 4\" skipped: ") + c.fault + "\n");
        // A skipped item makes no glow, and the effect group still ends off.
        EXPECT_TRUE(live(type::Glow4).empty());
        EXPECT_FALSE(frame.groups.is_on(group_builder_fx));
        // Reported again at the next build.
        EXPECT_NE(rebuild(rows), "");
    }
}

// ---- The teleport destination -----------------------------------------------

// Missing or unreadable items fall back to this map and the alchemist's cell
// (3, 3); a map the world lacks or a cell off the map is a fault, and the
// target says so without printing.
TEST_F(LevelMarkers, TheTeleportTargetFallsBackOrTellsItsFault) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> keys;
        // Pixel positions are cell * 32 + 16: position 12 gives 400, 1.5 gives 64 without
        // rounding, 25 gives 816 and -1 gives -16. When both map and cell are bad only the map
        // fault is named, and a faulted target still carries its numbers.
        TeleportTarget target;
    } cases[] = {
        {{{"Teleport X Map", "1"}, {"Teleport Y Position", "12"}}, {1, 0, 112, 400, ""}},
        {{{"Teleport X Position", "1.5"}}, {0, 0, 64, 112, ""}},
        {{{"Teleport X Map", "wide"}}, {0, 0, 112, 112, ""}},
        {{{"Teleport Y Map", "7"}, {"Teleport X Position", "4"}},
         {0, 7, 144, 112, "teleport map 0,7 does not exist"}},
        {{{"Teleport X Position", "25"}, {"Teleport Y Position", "2"}},
         {0, 0, 816, 80, "teleport cell 25,2 lies outside the map"}},
        {{{"Teleport X Map", "99"}, {"Teleport X Position", "-1"}, {"Teleport Y Position", "16"}},
         {99, 0, -16, 528, "teleport map 99,0 does not exist"}},
    };
    // Map (1, 0) is written so that the first case's X Map 1 exists.
    write_map(1, 0, air_map());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.fault);
        // Blank items read as missing ones; the case's own come after.
        level_keys = {{"Teleport X Map", ""},
                      {"Teleport Y Map", ""},
                      {"Teleport X Position", ""},
                      {"Teleport Y Position", ""}};
        level_keys.insert(level_keys.end(), c.keys.begin(), c.keys.end());
        restart_visit();
        build(air_map());
        // Puts the alchemist at x 101 and y 126, inside cell (3, 3), after the build. The
        // fall-back cell therefore comes from where it stands when teleport_target is called.
        alchemist().set_x(3 * 32 + 5);
        alchemist().set_y(3 * 32 + 30);
        TeleportTarget target{};
        // teleport_target prints nothing, even when its target carries a fault.
        EXPECT_EQ(capture_stdout([&] { target = teleport_target(frame); }), "");
        EXPECT_EQ(std::tie(target.map_x, target.map_y, target.x, target.y, target.fault),
                  std::tie(c.target.map_x, c.target.map_y, c.target.x, c.target.y, c.target.fault));
    }
}

// ---- Every character --------------------------------------------------------

TEST_F(LevelMarkers, AMapWithEveryCharacterOfTheseBlocksBuildsSilently) {
    // One Water Type and a valid item for each of FX 1 to FX 6, so every digit cell has its item
    // and nothing is reported.
    level_keys = {{"Water Type", "1"}};
    for (char d = '1'; d <= '6'; ++d) {
        level_keys.emplace_back(std::string("FX ") + d, "2|1|8421504|50|+|0|150|40|20");
    }
    Rows rows = air_map();
    // Row 15 is solid ground under everything: 25 cells of "#".
    rows[15] = "-" + std::string(25, '#');
    rows[14] = "-Ss~<>H.h\xA4\xA9\xF8[]123456--------";
    rows[13] = "-/\\V^v,$_t.HH.------------";
    EXPECT_EQ(build(rows), "");
    // The single "t" gives one teleporter, and the single "6" gives one fog.
    EXPECT_EQ(live(type::Teleporter).size(), 1u);
    EXPECT_EQ(live(type::Fog6).size(), 1u);
    // After the build every builder group listed is off, and a failure prints the group's name.
    for (int g :
         {group_builder_water, group_builder_tiles, group_builder_markers, group_builder_slash,
          group_builder_backslash, group_builder_v, group_builder_fx}) {
        EXPECT_FALSE(frame.groups.is_on(g)) << frame.groups.spec(g).name;
    }
}

}  // namespace
