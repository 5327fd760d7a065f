// Paste backgrounds: blending into the premultiplied picture, stamping the
// obstacle mask, clipping, the paste queue and its rebuilds, sprites pasting
// themselves and background tests; moving objects between layers.
#include "runtime/layer_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/numeric.h"
#include "core/tuning.h"
#include "runtime/active.h"
#include "runtime/frame.h"
#include "runtime/layer.h"
#include "support/output_capture.h"
#include "support/test_image.h"

namespace {

using Rgba = std::array<int, 4>;

Rgba picture_rgba(const LayerBackground& background, int x, int y) {
    const uint8_t* p = background.picture_at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(LayerBackgroundTest, PastesBlendIntoThePremultipliedPicture) {
    struct Case {
        Rgba under;   // pasted first, opaque or not
        Rgba pixel;   // pasted on top
        Rgba result;  // stored at the place
    } cases[] = {
        {{0, 0, 0, 0}, {200, 100, 50, 128}, {100, 50, 25, 128}},
        {{200, 100, 50, 128}, {200, 100, 50, 128}, {150, 75, 37, 191}},
        {{10, 20, 30, 255}, {90, 80, 70, 255}, {90, 80, 70, 255}},  // opaque replaces
        {{10, 20, 30, 255}, {90, 80, 70, 0}, {10, 20, 30, 255}},    // transparent keeps
        {{200, 100, 50, 128}, {9, 9, 9, 0}, {100, 50, 25, 128}},
        {{200, 100, 50, 128}, {1, 2, 3, 255}, {1, 2, 3, 255}},
    };
    for (const Case& c : cases) {
        LayerBackground background;
        TestImage under(1, 1, rgba(c.under[0], c.under[1], c.under[2], c.under[3]));
        TestImage pixel(1, 1, rgba(c.pixel[0], c.pixel[1], c.pixel[2], c.pixel[3]));
        background.paste(under.get(), 10, 20, 0, 0, 1, 1, 0, false);
        background.paste(pixel.get(), 10, 20, 0, 0, 1, 1, 0, false);
        EXPECT_EQ(picture_rgba(background, 10, 20), c.result);
        EXPECT_EQ(background.obstacle_at(10, 20), 0) << "a visible paste sets no obstacle";
    }
}

// A frame redraws or keeps a background's picture by its draw key: a new
// background (a later visit's) that went through the same resets and pastes
// holds another picture, so its key must differ from the old one's.
TEST(LayerBackgroundTest, DrawKeysOfTwoBackgroundsNeverMatch) {
    TestImage red(2, 2, rgba(255, 0, 0, 255));
    TestImage blue(2, 2, rgba(0, 0, 255, 255));
    auto key_after_paste = [](Image* image) {
        LayerBackground background;
        background.reset(true);
        background.paste(image, 0, 0, 0, 0, 2, 2, 0, false);
        DrawKey key;
        EXPECT_TRUE(background.get_draw_key(key));
        return key;
    };
    const DrawKey first = key_after_paste(red.get());
    const DrawKey second = key_after_paste(blue.get());
    EXPECT_FALSE(first == second);
}

TEST(LayerBackgroundTest, ObstacleStampsOrTheirAlphaIntoTheMask) {
    LayerBackground background;
    TestImage low(1, 1, rgba(0, 0, 0, 0x0F));
    TestImage high(1, 1, rgba(0, 0, 0, 0xF0));
    background.paste(low.get(), 5, 6, 0, 0, 1, 1, LayerBackground::kObstacleType, false);
    EXPECT_EQ(background.obstacle_at(5, 6), 0x0F);
    background.paste(high.get(), 5, 6, 0, 0, 1, 1, LayerBackground::kObstacleType, false);
    EXPECT_EQ(background.obstacle_at(5, 6), 0xFF);
    EXPECT_EQ(picture_rgba(background, 5, 6), (Rgba{0, 0, 0, 0})) << "the picture is untouched";
}

TEST(LayerBackgroundTest, PastesClipToTheImageThePictureAndTheMask) {
    TestImage tile(30, 2, rgba(255, 255, 255, 255));
    LayerBackground background;

    // At x = -20 the mask takes every column; the picture only those from 0.
    background.paste(tile.get(), -20, 5, 0, 0, 30, 1, LayerBackground::kObstacleType, false);
    background.paste(tile.get(), -20, 7, 0, 0, 30, 1, 0, false);
    EXPECT_EQ(background.obstacle_at(-20, 5), 255);
    EXPECT_EQ(background.obstacle_at(9, 5), 255);
    EXPECT_EQ(background.obstacle_at(10, 5), 0);
    EXPECT_EQ(picture_rgba(background, 0, 7), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture_rgba(background, 9, 7), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture_rgba(background, 10, 7), (Rgba{0, 0, 0, 0}));

    // Past the far edges and on rectangles reaching outside the image.
    background.paste(tile.get(), 820, 542, 0, 0, 30, 2, LayerBackground::kObstacleType, false);
    EXPECT_EQ(background.obstacle_at(820, 542), 255);
    EXPECT_EQ(background.obstacle_at(831, 543), 255);
    EXPECT_EQ(background.obstacle_at(819, 543), 0);
    background.paste(tile.get(), 790, 511, 0, 0, 30, 2, 0, false);
    EXPECT_EQ(picture_rgba(background, 799, 511), (Rgba{255, 255, 255, 255}));
    background.paste(tile.get(), 400, 300, -5, 1, 40, 4, 0, false);
    EXPECT_EQ(picture_rgba(background, 404, 300), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(picture_rgba(background, 405, 300), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture_rgba(background, 434, 300), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture_rgba(background, 435, 300), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(picture_rgba(background, 405, 301), (Rgba{0, 0, 0, 0}));

    // Entirely outside, at positions whose sums would overflow: nothing, but dirty.
    background.dirty = false;
    background.paste(tile.get(), INT_MAX - 5, INT_MIN + 1, 0, 0, 30, 2, 0, false);
    background.paste(tile.get(), INT_MIN, INT_MAX, INT_MAX, 0, INT_MAX, 2, 1, false);
    EXPECT_TRUE(background.dirty);
}

// A paste as a plain loop over the rectangle's pixels, each clipped alone:
// blended into the picture by the formula, or its alpha ORed into the mask.
void paste_pixel_by_pixel(std::vector<uint8_t>& picture, std::vector<uint8_t>& mask,
                          const Image& image, const PasteRecord& r) {
    const bool obstacle = r.type == LayerBackground::kObstacleType;
    const int margin = obstacle ? LayerBackground::kMaskMargin : 0;
    for (int j = 0; j < r.height; ++j) {
        for (int i = 0; i < r.width; ++i) {
            const int sx = r.src_x + i, sy = r.src_y + j;
            const int tx = r.x + i, ty = r.y + j;
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height || tx < -margin ||
                ty < -margin || tx >= tuning::kLogicalWidth + margin ||
                ty >= tuning::kLogicalHeight + margin) {
                continue;
            }
            const uint32_t source = *image.pixel_at(sx, sy);
            const uint8_t a = static_cast<uint8_t>(source >> 24);
            if (obstacle) {
                mask[static_cast<std::size_t>(ty + margin) * LayerBackground::kMaskWidth + tx +
                     margin] |= a;
                continue;
            }
            uint8_t* target =
                &picture[(static_cast<std::size_t>(ty) * tuning::kLogicalWidth + tx) * 4];
            const float alpha = static_cast<float>(a) / 255.0f;
            const float beta = 1.0f - alpha;
            for (int c = 0; c < 3; ++c) {
                const double s = static_cast<double>((source >> (8 * c)) & 0xFF);
                target[c] = static_cast<uint8_t>(truncate_to_int(
                    s * static_cast<double>(alpha) + target[c] * static_cast<double>(beta)));
            }
            target[3] = static_cast<uint8_t>(truncate_to_int(
                (target[3] / 255.0 * static_cast<double>(beta) + static_cast<double>(alpha)) *
                255.0));
        }
    }
}

// A paste writes the runs of opaque pixels at once and skips the clear ones:
// the picture and the mask must hold the bytes of a pixel-by-pixel paste,
// pasted over earlier pastes, clipped at every edge of the image, the picture
// and the mask, by the picture and by a shared copy of it, and after the
// picture's pixels changed in place.
TEST(LayerBackgroundTest, PastesLeaveTheBytesOfAPixelByPixelPaste) {
    // Runs of one to four clear, partly clear and opaque pixels, in a
    // different order on each row, every colour different.
    TestImage mixed(24, 6, 0);
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    constexpr int kAlphas[] = {0, 255, 1, 128, 254};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 24;) {
            const int alpha = kAlphas[next(std::size(kAlphas))];
            for (int end = x + 1 + static_cast<int>(next(4)); x < std::min(end, 24); ++x) {
                const int partial = alpha == 128 ? static_cast<int>(next(200)) + 20 : alpha;
                mixed.set(x, y, rgba(x * 10, y * 40, (x * y) % 256, partial));
            }
        }
    }
    const std::unique_ptr<Image> shared = Image::share_from(mixed.get());

    LayerBackground background;
    std::vector<uint8_t> picture(background.picture.data(),
                                 background.picture.data() + background.picture.size());
    std::vector<uint8_t> mask(background.mask.data(),
                              background.mask.data() + background.mask.size());
    auto paste_both = [&](Image* image, const PasteRecord& r) {
        background.paste(image, r.x, r.y, r.src_x, r.src_y, r.width, r.height, r.type, false);
        paste_pixel_by_pixel(picture, mask, *image, r);
        ASSERT_EQ(std::memcmp(background.picture.data(), picture.data(), picture.size()), 0)
            << "picture after a paste at " << r.x << "," << r.y << " of " << r.src_x << ","
            << r.src_y << " " << r.width << "x" << r.height << ", type " << r.type;
        ASSERT_EQ(std::memcmp(background.mask.data(), mask.data(), mask.size()), 0)
            << "mask after a paste at " << r.x << "," << r.y << " of " << r.src_x << "," << r.src_y
            << " " << r.width << "x" << r.height << ", type " << r.type;
    };

    struct Source {
        int x, y, w, h;
    };
    const Source sources[] = {{0, 0, 24, 6}, {-3, -2, 20, 5}, {5, 3, 30, 10}, {7, 1, 9, 4},
                              {23, 5, 1, 1}, {24, 0, 4, 4},   {2, 2, 0, 3}};
    const int xs[] = {-40, -34, -10, 0, 3, 790, 798, 820, 835};
    const int ys[] = {-36, -30, -3, 0, 2, 508, 510, 540, 543};
    for (const int type : {0, LayerBackground::kObstacleType}) {
        for (const Source& s : sources) {
            for (const int x : xs) {
                for (const int y : ys) {
                    Image* image = (x + y) % 2 == 0 ? mixed.get() : shared.get();
                    ASSERT_NO_FATAL_FAILURE(
                        paste_both(image, {x, y, s.x, s.y, s.w, s.h, nullptr, type}));
                }
            }
        }
    }

    // Partly clear pixels turned opaque and clear, an opaque one partly clear.
    mixed.set(0, 0, rgba(9, 8, 7, 255));
    mixed.set(1, 0, rgba(9, 8, 7, 0));
    mixed.set(23, 5, rgba(9, 8, 7, 77));
    for (int y = 0; y < 6; ++y) {
        mixed.set(12, y, rgba(1, 2, 3, 255 - y));
    }
    for (const int type : {0, LayerBackground::kObstacleType}) {
        ASSERT_NO_FATAL_FAILURE(paste_both(mixed.get(), {100, 100, 0, 0, 24, 6, nullptr, type}));
    }
}

TEST(LayerBackgroundTest, QueuedPastesApplyAtTheNextFlush) {
    TestImage half(1, 1, rgba(200, 100, 50, 128));
    LayerBackground background;
    background.paste(half.get(), 3, 3, 0, 0, 1, 1, 0, true);
    EXPECT_TRUE(background.pending);
    EXPECT_EQ(picture_rgba(background, 3, 3), (Rgba{0, 0, 0, 0})) << "nothing before a flush";

    background.flush();
    EXPECT_FALSE(background.pending);
    EXPECT_EQ(picture_rgba(background, 3, 3), (Rgba{100, 50, 25, 128}));

    // A later flush does not blend the first paste a second time.
    background.paste(half.get(), 4, 3, 0, 0, 1, 1, LayerBackground::kObstacleType, true);
    background.flush();
    EXPECT_EQ(picture_rgba(background, 3, 3), (Rgba{100, 50, 25, 128}));
    EXPECT_EQ(background.obstacle_at(4, 3), 128);
    EXPECT_EQ(background.queue.size(), 2u);

    // Without pending pastes a flush rebuilds nothing.
    background.mask[0] = 7;
    background.flush();
    EXPECT_EQ(background.mask[0], 7);

    background.reset(true);
    EXPECT_TRUE(background.queue.empty());
    EXPECT_EQ(background.obstacle_at(4, 3), 0);
    EXPECT_EQ(picture_rgba(background, 3, 3), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(background.texture, 0u) << "no GL before the first draw";
}

// A flush applies only the records queued since the last one: the picture,
// the mask and the touched cells must be byte for byte those of one replay of
// the whole queue onto clear buffers, whatever came in between.
TEST(LayerBackgroundTest, FlushesInStepsLeaveTheBytesOfOneReplay) {
    TestImage half(40, 40, rgba(200, 100, 50, 128));
    TestImage faint(70, 10, rgba(30, 60, 90, 60));
    TestImage opaque(20, 20, rgba(1, 2, 3, 255));
    const PasteRecord pastes[] = {
        {10, 10, 0, 0, 40, 40, half.get(), 0},
        {30, 15, 0, 0, 70, 10, faint.get(), 0},  // blends over the first
        {20, 20, 0, 0, 20, 20, opaque.get(), LayerBackground::kObstacleType},
        {-20, 500, 0, 0, 40, 40, half.get(), LayerBackground::kObstacleType},
        {25, 25, 5, 5, 30, 30, half.get(), 0},
        {770, 300, 0, 0, 70, 10, faint.get(), 0},  // partly off the picture
        {18, 12, 0, 0, 20, 20, half.get(), LayerBackground::kObstacleType},
    };
    auto queue = [](LayerBackground& background, const PasteRecord& r) {
        background.paste(r.image, r.x, r.y, r.src_x, r.src_y, r.width, r.height, r.type, true);
    };
    auto expect_same_bytes = [](const LayerBackground& got, const LayerBackground& replay,
                                const char* what) {
        EXPECT_TRUE(got.picture == replay.picture) << what;
        EXPECT_TRUE(got.mask == replay.mask) << what;
        EXPECT_EQ(got.touched, replay.touched) << what;
    };
    // One replay of the given pastes onto a new background.
    auto replay_of = [&](std::initializer_list<PasteRecord> records) {
        auto replay = std::make_unique<LayerBackground>();
        for (const PasteRecord& r : records) {
            queue(*replay, r);
        }
        replay->flush();
        return replay;
    };

    LayerBackground stepped;
    for (std::size_t i = 0; i < std::size(pastes); ++i) {
        queue(stepped, pastes[i]);
        if (i % 3 != 1) {
            stepped.flush();
        }
    }
    stepped.flush();
    const auto all =
        replay_of({pastes[0], pastes[1], pastes[2], pastes[3], pastes[4], pastes[5], pastes[6]});
    expect_same_bytes(stepped, *all, "flushed in steps");

    // A reset that keeps the queue, and an immediate paste, leave buffers the
    // queue does not make: the next flush replays the whole queue.
    stepped.reset(false);
    queue(stepped, pastes[1]);
    stepped.flush();
    const auto again = replay_of(
        {pastes[0], pastes[1], pastes[2], pastes[3], pastes[4], pastes[5], pastes[6], pastes[1]});
    expect_same_bytes(stepped, *again, "after a reset that kept the queue");
    stepped.paste(opaque.get(), 30, 30, 0, 0, 20, 20, 0, false);
    stepped.paste(opaque.get(), 0, 0, 0, 0, 20, 20, LayerBackground::kObstacleType, false);
    queue(stepped, pastes[4]);
    stepped.flush();
    const auto without_immediate = replay_of({pastes[0], pastes[1], pastes[2], pastes[3], pastes[4],
                                              pastes[5], pastes[6], pastes[1], pastes[4]});
    expect_same_bytes(stepped, *without_immediate, "after immediate pastes");

    // A reset that empties the queue leaves clear buffers, and the pastes
    // after it start from them.
    stepped.reset(true);
    expect_same_bytes(stepped, LayerBackground(), "after a reset");
    queue(stepped, pastes[2]);
    stepped.flush();
    queue(stepped, pastes[0]);
    stepped.flush();
    expect_same_bytes(stepped, *replay_of({pastes[2], pastes[0]}), "pasted after a reset");
}

// A frame with two layers, a 16x16 opaque tile that pastes itself and a 30x50
// sprite that tests the background.
class PasteFrameTest : public testing::Test {
protected:
    PasteFrameTest() : frame("Paste", 800, 512, Color(0, 0, 0), 0, nullptr) {
        frame.add_layer(1, 1, true);
        frame.add_layer(1, 1, true);
        tile = make("Tile", tile_picture.get(), 100, 100, 1);
        probe = make("Probe", probe_picture.get(), 0, 0, 1);
    }
    ~PasteFrameTest() override { frame.on_end(); }

    Active* make(const std::string& name, Image* picture, int x, int y, unsigned layer) {
        auto* sprite = new Active(name, x, y, 1);
        sprite->animations = name == "Tile" ? &tile_table : &probe_table;
        sprite->add_direction(0, 0, 0, 0, false, 0);
        sprite->add_frame(0, 0, picture);
        sprite->fill_empty_directions();
        sprite->create_collision();
        frame.add_object(sprite, layer);
        return sprite;
    }

    TestImage tile_picture{16, 16, rgba(255, 255, 255, 255), 8, 8};
    TestImage probe_picture{30, 50, rgba(255, 255, 255, 255), 0, 0};
    AnimationTable tile_table, probe_table;
    Frame frame;
    Active* tile;
    Active* probe;
};

TEST_F(PasteFrameTest, SpritesStampObstaclesThatBackgroundTestsFind) {
    EXPECT_FALSE(probe->overlaps_background()) << "no paste background yet";
    EXPECT_EQ(frame.layers[1]->background, nullptr);

    // The rotation plays no part: the picture is pasted as it is, by its hot spot.
    tile->set_angle(45);
    tile->paste_into_background(LayerBackground::kObstacleType);
    tile->set_position(300, 100);
    tile->paste_into_background(0);
    LayerBackground* background = frame.layers[1]->background.get();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->queue.size(), 2u);
    EXPECT_EQ(background->obstacle_at(92, 92), 0) << "queued, not yet applied";

    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {63, 43, true},     // bottom-right corner on the obstacle's top-left (92, 92)
        {62, 42, false},    // touching diagonally
        {107, 107, true},   // top-left on the obstacle's bottom-right
        {108, 50, false},   // just right of it
        {280, 80, false},   // over the visible paste only
        {-40, -40, false},  // partly off the mask
    };
    for (const Case& c : cases) {
        probe->set_position(c.x, c.y);
        EXPECT_EQ(probe->overlaps_background(), c.hit) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(background->pending) << "the first test replayed the queue";
    EXPECT_EQ(background->obstacle_at(92, 92), 255);
    EXPECT_EQ(background->picture_at(300, 100)[3], 255);

    // Shapes of the other layer's background do not count; a cleared background
    // has no obstacles until new pastes come.
    probe->set_position(80, 80);
    frame.set_object_layer(probe, 0);
    EXPECT_FALSE(probe->overlaps_background());
    frame.set_object_layer(probe, 1);
    EXPECT_TRUE(probe->overlaps_background());
    frame.layers[1]->clear_background();
    EXPECT_FALSE(probe->overlaps_background());
    EXPECT_TRUE(background->queue.empty());
    tile->paste_into_background(LayerBackground::kObstacleType);
    probe->set_position(290, 90);
    EXPECT_TRUE(probe->overlaps_background());
}

TEST_F(PasteFrameTest, ObjectsOnNoLayerAreReportedAndPasteNothing) {
    begin_stdout_capture();
    auto* lost = new Active("Lost", 10, 10, 1);
    lost->animations = &tile_table;
    lost->create_collision();
    frame.add_object(lost, 9);
    lost->paste_into_background(LayerBackground::kObstacleType);
    EXPECT_EQ(end_stdout_capture(),
              "Invalid layer 9 for object Lost\nInvalid layer -1 for object Lost\n");
    EXPECT_EQ(frame.layers[0]->background, nullptr);
    EXPECT_EQ(frame.layers[1]->background, nullptr);
    frame.layers[0]->clear_background();  // no background: nothing
    EXPECT_EQ(frame.layers[0]->background, nullptr);
}

TEST_F(PasteFrameTest, SetObjectLayerMovesEveryOccurrenceToTheEndOfTheNewLayer) {
    ObjectList& zero = frame.layers[0]->instances;
    ObjectList& one = frame.layers[1]->instances;
    one.push_back(tile);  // listed twice
    frame.set_object_layer(tile, 0);
    EXPECT_EQ(one, (ObjectList{probe}));
    EXPECT_EQ(zero, (ObjectList{tile}));
    EXPECT_EQ(tile->layer, 0);

    begin_stdout_capture();
    frame.set_object_layer(tile, 2);
    frame.set_object_layer(tile, -1);
    EXPECT_EQ(end_stdout_capture(),
              "Invalid layer 2 for object Tile\nInvalid layer -1 for object Tile\n");
    EXPECT_EQ(zero, (ObjectList{tile}));
    EXPECT_EQ(tile->layer, 0);

    // An object that was on no layer joins one.
    tile->layer = -1;
    zero.clear();
    frame.set_object_layer(tile, 1);
    EXPECT_EQ(one, (ObjectList{probe, tile}));
    EXPECT_EQ(tile->layer, 1);
}

}  // namespace
