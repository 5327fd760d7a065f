// Drawing a frame's layers on a real OpenGL context: backdrops, then the paste
// background, then the instances, read back from an off-screen target.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tuning.h"
#include "runtime/active.h"
#include "runtime/backdrop.h"
#include "runtime/frame.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"
#include "support/gl_target.h"
#include "support/gl_test_context.h"
#include "support/test_image.h"

namespace {

constexpr int kWidth = tuning::kLogicalWidth;
constexpr int kHeight = tuning::kLogicalHeight;
using Rgb = std::array<int, 3>;

class LayerGl : public testing::Test {
protected:
    static void SetUpTestSuite() { context = new GlTestContext(kWidth, kHeight); }
    static void TearDownTestSuite() { delete context; }

    void SetUp() override {
        ASSERT_TRUE(context->ok());
        target = std::make_unique<GlTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->complete());
        frame.add_layer(1, 1, true);
    }
    void TearDown() override {
        frame.on_end();  // deletes the instances, backdrops and paste backgrounds
        target.reset();
    }

    void add_backdrop(int x, int y, int w, int h, Color fill, unsigned layer = 0) {
        auto* backdrop = new QuickBackdrop("Block", x, y, 90);
        backdrop->width = w;
        backdrop->height = h;
        backdrop->fill_color = fill;
        frame.add_backdrop(backdrop, layer);
    }

    // A sprite showing a w x h picture of one colour, its hot spot top-left.
    Active* add_sprite(int x, int y, int w, int h, uint32_t pixel, unsigned layer = 0) {
        pictures.push_back(std::make_unique<TestImage>(w, h, pixel));
        tables.push_back(std::make_unique<AnimationTable>());
        auto* sprite = new Active("Sprite", x, y, 1);
        sprite->animations = tables.back().get();
        sprite->add_direction(0, 0, 0, 0, false, 0);
        sprite->add_frame(0, 0, pictures.back()->get());
        sprite->fill_empty_directions();
        sprite->create_collision();
        frame.add_object(sprite, layer);
        return sprite;
    }

    // Colour at (x, y) of the frame after a draw.
    Rgb at(int x, int y) const {
        const auto p = target->pixel(x, y);
        return {p[0], p[1], p[2]};
    }

    static bool near(const Rgb& a, const Rgb& b) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(a[i] - b[i]) > 2) {
                return false;
            }
        }
        return true;
    }

    static GlTestContext* context;
    std::unique_ptr<GlTarget> target;
    std::vector<std::unique_ptr<TestImage>> pictures;
    std::vector<std::unique_ptr<AnimationTable>> tables;
    Frame frame{"Layers", kWidth, kHeight, Color(0, 0, 0), 0, nullptr};
};

GlTestContext* LayerGl::context = nullptr;

TEST_F(LayerGl, BackdropsThenPastesThenInstances) {
    // Along y = 20: a red backdrop over 0..300, a green paste over 100..400 and
    // a blue sprite over 200..250.
    add_backdrop(0, 0, 300, 40, Color(255, 0, 0));
    Active* paster = add_sprite(100, 0, 300, 40, rgba(0, 255, 0, 255));
    paster->paste_into_background(0);
    paster->set_visible(false);
    add_sprite(200, 0, 50, 40, rgba(0, 0, 255, 255));

    LayerBackground* background = frame.layers[0]->background.get();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->texture, 0u) << "the texture waits for the first draw";
    frame.draw();
    EXPECT_NE(background->texture, 0u);
    EXPECT_FALSE(background->dirty);

    struct Case {
        int x;
        Rgb colour;
    } cases[] = {
        {50, {255, 0, 0}},  {150, {0, 255, 0}}, {225, {0, 0, 255}},
        {275, {0, 255, 0}}, {350, {0, 255, 0}}, {450, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.x, 20), c.colour) << "x " << c.x;
    }

    // A paste queued after the first draw shows at the next one.
    Active* late = add_sprite(600, 100, 20, 20, rgba(255, 255, 0, 255));
    late->paste_into_background(0);
    late->set_visible(false);
    frame.draw();
    EXPECT_EQ(at(610, 110), (Rgb{255, 255, 0}));
    EXPECT_EQ(at(150, 20), (Rgb{0, 255, 0}));

    // An invisible layer draws none of the three.
    frame.layers[0]->visible = false;
    frame.draw();
    EXPECT_EQ(at(50, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(150, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(225, 20), (Rgb{0, 0, 0}));
}

TEST_F(LayerGl, WhatWasClearedStaysAwayWhereverTheLayerLies) {
    // A second layer that scrolls at half speed: at an odd scroll it lies
    // half a pixel off the pixel grid.
    frame.add_layer(0.5, 0.5, true);
    Active* first = add_sprite(100, 0, 300, 40, rgba(0, 255, 0, 255), 1);
    first->paste_into_background(0);
    first->set_visible(false);
    frame.draw();
    ASSERT_EQ(at(150, 20), (Rgb{0, 255, 0}));

    // The map changes: the old paste goes, a new one lands rows further down.
    frame.layers[1]->clear_background();
    Active* second = add_sprite(600, 200, 40, 40, rgba(255, 255, 0, 255), 1);
    second->paste_into_background(0);
    second->set_visible(false);
    for (int scroll : {0, 3, 0}) {
        frame.scroll_x = frame.scroll_y = scroll;
        frame.draw();
        const int shift = scroll / 2;  // the layer moves by 1.5 pixels
        EXPECT_EQ(at(150 - shift, 20 - shift), (Rgb{0, 0, 0})) << "scroll " << scroll;
        EXPECT_EQ(at(620 - shift, 220 - shift), (Rgb{255, 255, 0})) << "scroll " << scroll;
    }
}

TEST_F(LayerGl, ATextureMadeAheadHoldsThePictureAndTakesLaterPastes) {
    // Made ahead with one paste in the picture, the texture shows it off the
    // pixel grid (the whole picture drawn) and on it, and a paste queued after
    // shows at the next draw.
    frame.add_layer(0.5, 0.5, true);
    Active* first = add_sprite(100, 0, 300, 40, rgba(0, 255, 0, 255), 1);
    first->paste_into_background(0);
    first->set_visible(false);
    LayerBackground& background = *frame.layers[1]->background;
    background.flush();
    background.make_texture();
    EXPECT_NE(background.texture, 0u);
    EXPECT_FALSE(background.dirty);

    frame.scroll_x = frame.scroll_y = 3;  // the layer lies 1.5 pixels off
    frame.draw();
    EXPECT_EQ(at(149, 19), (Rgb{0, 255, 0}));
    frame.scroll_x = frame.scroll_y = 0;
    frame.draw();
    EXPECT_EQ(at(150, 20), (Rgb{0, 255, 0}));

    Active* second = add_sprite(600, 200, 40, 40, rgba(255, 255, 0, 255), 1);
    second->paste_into_background(0);
    second->set_visible(false);
    frame.draw();
    EXPECT_EQ(at(620, 220), (Rgb{255, 255, 0}));
    EXPECT_EQ(at(150, 20), (Rgb{0, 255, 0}));
}

TEST_F(LayerGl, ThePremultipliedPictureBlendsOverWhatIsBehind) {
    add_backdrop(0, 60, 100, 40, Color(255, 255, 255));
    Active* paster = add_sprite(0, 60, 200, 40, rgba(255, 0, 0, 128));
    paster->paste_into_background(0);
    paster->set_visible(false);
    frame.draw();
    EXPECT_PRED2(near, at(50, 80), (Rgb{255, 127, 127}));  // over the white backdrop
    EXPECT_PRED2(near, at(150, 80), (Rgb{128, 0, 0}));     // over the black frame

    // Later sprites draw with ordinary alpha blending again.
    add_sprite(300, 60, 20, 20, rgba(0, 0, 255, 128));
    frame.draw();
    EXPECT_PRED2(near, at(310, 70), (Rgb{0, 0, 128}));
}

}  // namespace
