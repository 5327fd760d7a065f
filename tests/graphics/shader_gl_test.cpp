// Shaders on a real GL context, read back from the frame's off-screen target:
// the two blend modes and the return to normal blending, the game's "offset"
// program and its background copy, uniforms from object parameters, and the
// lines printed for sources that are missing, do not compile or do not link.
#include <GL/glew.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tuning.h"
#include "graphics/image.h"
#include "graphics/shaded_pixels.h"
#include "graphics/shader.h"
#include "runtime/active_picture.h"
#include "runtime/frame.h"
#include "support/output_capture.h"
#include "support/scene_test.h"

namespace {

using png_encode::rgba;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kGameShaders = std::string(SALT_GAME_DIR) + "/Data/Shaders";

class ShaderTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        set_shader_path(kGameShaders);
    }

    using SceneTest::picture_file;
    // A w x h picture of one colour, stored with an alpha channel.
    std::string picture_file(const std::string& name, int w, int h, uint32_t colour) {
        return picture_file(name, png_encode::Rgba(w, h, colour));
    }

    // An ActivePicture showing the file at (x, y) on the scene's layer.
    ActivePicture* add_picture(const std::string& path, int x, int y, Shader* shader) {
        auto* picture = new ActivePicture("Picture", x, y, 1);
        picture->load(path);
        if (shader != nullptr) {
            picture->set_shader(shader);
        }
        scene_->frame().add_object(picture, 0);
        return picture;
    }

    // The copies the scene's reading draws copy into.
    BackgroundCopies& copies() { return scene_->frame().background_copies(); }

    // A vertical edge: the left half of the frame black, the right half white.
    void add_edge_backdrop(int edge_x) {
        auto* white = new ActivePicture("Edge", edge_x, 0, 2);
        white->load(picture_file("white.png", 800 - edge_x, 512, rgba(255, 255, 255)));
        scene_->frame().add_object(white, 0);
    }
};

testing::AssertionResult near(uint32_t pixel, int r, int g, int b) {
    const int tolerance = 1;
    if (std::abs(red_of(pixel) - r) <= tolerance && std::abs(green_of(pixel) - g) <= tolerance &&
        std::abs(blue_of(pixel) - b) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << red_of(pixel) << ", " << green_of(pixel) << ", " << blue_of(pixel)
           << ") is not near (" << r << ", " << g << ", " << b << ")";
}

TEST_F(ShaderTest, BlendModesThenNormalBlendingAgain) {
    scene_->frame().set_background_color(rgba(200, 100, 50));
    // Subtract: destination - source x destination; then a plain sprite.
    add_picture(picture_file("subtract.png", 10, 10, rgba(128, 255, 0)), 10, 10, subtract_shader);
    add_picture(picture_file("half.png", 10, 10, rgba(0, 0, 255, 128)), 15, 10, nullptr);
    // Additive: destination + source x source alpha; then a plain sprite.
    add_picture(picture_file("add.png", 10, 10, rgba(40, 100, 250, 128)), 30, 10, additive_shader);
    add_picture(picture_file("half2.png", 10, 10, rgba(0, 0, 255, 128)), 35, 10, nullptr);
    scene_->draw();

    EXPECT_TRUE(near(scene_->at(12, 12), 200 - 200 * 128 / 255, 0, 50));
    EXPECT_TRUE(near(scene_->at(32, 12), 200 + 40 * 128 / 255, 100 + 100 * 128 / 255,
                     50 + 250 * 128 / 255));
    // Half blue over the subtracted colour, and over the background.
    const int sub_r = 200 - 200 * 128 / 255;
    EXPECT_TRUE(near(scene_->at(16, 12), sub_r * 127 / 255, 0, (255 * 128 + 50 * 127) / 255));
    EXPECT_TRUE(
        near(scene_->at(22, 12), 200 * 127 / 255, 100 * 127 / 255, (255 * 128 + 50 * 127) / 255));
    EXPECT_TRUE(
        near(scene_->at(42, 12), 200 * 127 / 255, 100 * 127 / 255, (255 * 128 + 50 * 127) / 255));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, OffsetBuildsQuietlyAndShiftsTheBackgroundByItsUniforms) {
    add_edge_backdrop(400);
    // Red 255 with "width" 4 shifts what lies behind by 4 pixels across; green
    // 0 leaves rows in place whatever "height" is.
    ActivePicture* lens =
        add_picture(picture_file("lens.png", 40, 20, rgba(255, 0, 0)), 380, 100, offset_shader);
    lens->set_shader_parameter("width", 4);
    lens->set_shader_parameter("height", 30);

    begin_stdout_capture();
    scene_->draw();
    const std::string out = end_stdout_capture();
    EXPECT_THAT(out, Not(HasSubstr("Compile error in ")));
    EXPECT_THAT(out, Not(HasSubstr("Linker failure")));
    EXPECT_THAT(out, Not(HasSubstr("Could not load file")));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Inside the lens the edge sits 4 pixels further left; outside it stays.
    EXPECT_TRUE(near(scene_->at(395, 110), 0, 0, 0));
    EXPECT_TRUE(near(scene_->at(396, 110), 255, 255, 255));
    EXPECT_TRUE(near(scene_->at(399, 99), 0, 0, 0));
    EXPECT_TRUE(near(scene_->at(396, 120), 0, 0, 0));
    EXPECT_TRUE(near(scene_->at(400, 120), 255, 255, 255));
}

TEST_F(ShaderTest, AnOffsetObjectOverAFrameCornerReadsItsEdgePixels) {
    // White bands along two edges of the frame, the rest black. A lens hangs
    // over that corner and reads 4 pixels outwards: beyond the frame's first
    // or last column and row it reads them again.
    struct Band {
        int x, y, w, h;
    };
    struct Probe {
        int x, y;
        bool white;
    };
    struct Case {
        const char* name;
        Band bands[2];
        int lens_x, lens_y;
        int shift;  // "width" and "height"
        Probe probes[6];
    };
    const Case cases[] = {
        {"bottom right",
         {{796, 0, 4, 512}, {0, 508, 796, 4}},
         780,
         490,
         4,
         {{791, 495, false},
          {792, 495, true},
          {799, 495, true},
          {785, 503, false},
          {785, 504, true},
          {785, 511, true}}},
        {"top left",
         {{0, 0, 4, 512}, {0, 0, 800, 4}},
         -20,
         -20,
         -4,
         {{0, 15, true},
          {7, 15, true},
          {8, 15, false},
          {15, 0, true},
          {15, 7, true},
          {15, 8, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = std::make_unique<OffscreenScene>();
        for (const Band& band : c.bands) {
            auto* white = new ActivePicture("Band", band.x, band.y, 2);
            const std::string file = "band" + std::to_string(band.w) + "x" + std::to_string(band.h);
            white->load(picture_file(file + ".png", band.w, band.h, rgba(255, 255, 255)));
            scene_->frame().add_object(white, 0);
        }
        ActivePicture* lens = add_picture(picture_file("corner.png", 40, 40, rgba(255, 255, 0)),
                                          c.lens_x, c.lens_y, offset_shader);
        lens->set_shader_parameter("width", c.shift);
        lens->set_shader_parameter("height", c.shift);
        scene_->draw();

        for (const Probe& probe : c.probes) {
            const int level = probe.white ? 255 : 0;
            EXPECT_TRUE(near(scene_->at(probe.x, probe.y), level, level, level))
                << "at " << probe.x << ", " << probe.y;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, TheLaterOffsetObjectCopiesTheEarlierOneAsDrawn) {
    add_edge_backdrop(0);  // all white
    // No shift: each object shows the copy of what lies behind it, which is
    // drawn in the object's colour. The first one tints its part red.
    const std::string black = picture_file("black.png", 20, 20, rgba(0, 0, 0));
    ActivePicture* first = add_picture(black, 100, 100, offset_shader);
    first->set_rgb(rgba(255, 0, 0));
    add_picture(black, 110, 105, offset_shader);
    scene_->draw();

    // The copy of the second object is its 20 x 20 box, top row first.
    std::vector<uint32_t> copy(20 * 20);
    glBindTexture(GL_TEXTURE_2D, offset_shader->get_background_texture(copies()));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copy.data());
    const auto copied = [&](int frame_x, int frame_y) {
        return copy[size_t(frame_y - 105) * 20 + size_t(frame_x - 110)];
    };
    EXPECT_TRUE(near(copied(110, 105), 255, 0, 0));
    EXPECT_TRUE(near(copied(119, 119), 255, 0, 0));
    EXPECT_TRUE(near(copied(120, 105), 255, 255, 255));
    EXPECT_TRUE(near(copied(115, 124), 255, 255, 255));
    // The second object shows it again.
    EXPECT_TRUE(near(scene_->at(115, 110), 255, 0, 0));
    EXPECT_TRUE(near(scene_->at(125, 110), 255, 255, 255));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, OffsetObjectsOfManySizesEachShowTheirOwnCopy) {
    // Eight lenses of eight sizes straddle the edge at 400, each with a shift
    // of its own and its box at its own left: a lens shown through another's
    // copy would put the edge elsewhere. More sizes than copies are kept, so
    // drawing twice also reuses and replaces copies.
    add_edge_backdrop(400);
    constexpr int kLenses = 8;
    std::vector<ActivePicture*> lenses;
    for (int i = 0; i < kLenses; ++i) {
        const int w = 50 + 4 * i, h = 10 + 2 * i;
        const std::string file = "lens" + std::to_string(i) + ".png";
        ActivePicture* lens = add_picture(picture_file(file, w, h, rgba(255, 0, 0)), 360 + 3 * i,
                                          20 + 40 * i, offset_shader);
        lens->set_shader_parameter("width", 2 + i);
        lenses.push_back(lens);
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Their parts lie apart and nothing else is drawn between them: one
        // read of the frame serves all eight.
        const int reads = copies().read_count();
        scene_->draw();
        EXPECT_EQ(copies().read_count(), reads + 1);
        for (int i = 0; i < kLenses; ++i) {
            const int y = 20 + 40 * i + 5;
            const int edge = 400 - (2 + i);
            EXPECT_TRUE(near(scene_->at(edge - 1, y), 0, 0, 0)) << "lens " << i;
            EXPECT_TRUE(near(scene_->at(edge, y), 255, 255, 255)) << "lens " << i;
        }
    }

    // A size seen again finds its copy's texture; another size has its own.
    const auto copy_of = [&](int shown) {
        for (int i = 0; i < kLenses; ++i) {
            lenses[size_t(i)]->visible = i == shown;
        }
        scene_->draw();
        return offset_shader->get_background_texture(copies());
    };
    const uint32_t first = copy_of(0);
    const uint32_t second = copy_of(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(copy_of(0), first);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, ACopyReadsTheFrameAgainWhenWhatWasDrawnSinceMeetsItsPart) {
    // Two lenses over the edge at 400, each shifting what lies behind it 4
    // pixels. The second is drawn after something that covers part of it: the
    // first lens (the edge shows 8 pixels further left where both lie) or a
    // plain white picture. Its copy must show that, not the frame as it was
    // read for the first lens.
    struct Case {
        const char* name;
        int second_top;
        bool white_between;
        int probe_y;
        int edge;  // first white column at probe_y
    };
    const Case cases[] = {
        {"overlapping lenses", 110, false, 115, 392},
        {"under the second lens only", 110, false, 125, 396},
        {"a picture drawn between", 300, true, 310, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = std::make_unique<OffscreenScene>();
        add_edge_backdrop(400);
        const std::string lens_file = picture_file("lens.png", 40, 20, rgba(255, 0, 0));
        add_picture(lens_file, 380, 100, offset_shader)->set_shader_parameter("width", 4);
        if (c.white_between) {
            add_picture(picture_file("white_box.png", 40, 20, rgba(255, 255, 255)), 380,
                        c.second_top, nullptr);
        }
        add_picture(lens_file, 380, c.second_top, offset_shader)->set_shader_parameter("width", 4);
        const int reads = copies().read_count();
        scene_->draw();
        EXPECT_EQ(copies().read_count(), reads + 2);
        EXPECT_TRUE(near(scene_->at(c.edge - 1, c.probe_y), 0, 0, 0));
        EXPECT_TRUE(near(scene_->at(c.edge, c.probe_y), 255, 255, 255));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, AReadTakesInThePartsCopiedLatelyAndReadsAgainForAnother) {
    // A lens drawn frame after frame: reads of the frame hold its part and
    // what the last parts copied needed, which by now is its part alone. A
    // second lens far below it, with nothing drawn between them, needs pixels
    // that read does not hold: it reads the frame again and shows the edge
    // at 400 shifted, not pixels never read. From then on one read serves both.
    add_edge_backdrop(400);
    const std::string lens_file = picture_file("lens.png", 40, 20, rgba(255, 0, 0));
    add_picture(lens_file, 380, 40, offset_shader)->set_shader_parameter("width", 4);
    for (int frame = 0; frame < 70; ++frame) {
        scene_->draw();
    }
    add_picture(lens_file, 380, 400, offset_shader)->set_shader_parameter("width", 4);
    for (const int reads_per_draw : {2, 1}) {
        SCOPED_TRACE(reads_per_draw);
        const int reads = copies().read_count();
        scene_->draw();
        EXPECT_EQ(copies().read_count(), reads + reads_per_draw);
        for (const int y : {45, 405}) {
            EXPECT_TRUE(near(scene_->at(395, y), 0, 0, 0)) << "at y " << y;
            EXPECT_TRUE(near(scene_->at(396, y), 255, 255, 255)) << "at y " << y;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Sources written for one test: every uniform a shader class sets, used so
// that none is optimised away.
const char* const kVertex = R"(#version 120
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
)";

struct UniformSources {
    const char* name;
    const char* fragment;
};

const UniformSources kUniformSources[] = {
    {"colormixer", R"(#version 120
uniform sampler2D texture;
uniform vec4 r;
uniform vec4 g;
uniform vec4 b;
void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * (r + g + b); }
)"},
    {"hue", R"(#version 120
uniform sampler2D texture;
uniform float fHue;
void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * fHue; }
)"},
    {"dodgeblur", R"(#version 120
uniform sampler2D texture;
uniform sampler2D background_texture;
uniform vec2 texture_size;
uniform float vertical;
uniform float radius;
void main() {
    vec2 at = gl_TexCoord[1].st + texture_size * vertical * radius;
    gl_FragColor = texture2D(texture, gl_TexCoord[0].st) + texture2D(background_texture, at);
}
)"},
};

std::vector<float> uniform_values(GLuint program, const char* name, int count) {
    std::vector<float> values(size_t(count), -1.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), values.data());
    return values;
}

int sampler_unit(GLuint program, const char* name) {
    GLint unit = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &unit);
    return unit;
}

TEST_F(ShaderTest, UniformsComeFromTheObjectsParameters) {
    for (const UniformSources& s : kUniformSources) {
        dir_.write(std::string(s.name) + ".vert", kVertex);
        dir_.write(std::string(s.name) + ".frag", s.fragment);
    }
    set_shader_path(dir_.path());
    MixerShader mixer;
    HueShader hue;
    DodgeBlurShader dodge;
    auto image = Image::from_file(picture_file("p.png", 8, 4, rgba(1, 2, 3)), 0, 0, 0, 0, nullptr);
    const ShaderParameters parameters = {
        {"r", 4278190335.0},                                        // 0xFF0000FF
        {"g", static_cast<double>(Color(0, 255, 0, 51).to_int())},  // packed colour
        {"fHue", 0.25},
        {"vertical", 1},  // "radius" never set
    };
    ShaderSubject object;
    object.parameters = &parameters;

    begin_stdout_capture();
    mixer.begin(object, image.get(), copies());
    EXPECT_EQ(sampler_unit(mixer.program, "texture"), 0);
    EXPECT_EQ(uniform_values(mixer.program, "r", 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(uniform_values(mixer.program, "g", 4), (std::vector<float>{0, 1, 0, 0.2f}));
    EXPECT_EQ(uniform_values(mixer.program, "b", 4), (std::vector<float>{0, 0, 0, 0}));
    mixer.end(object);

    hue.begin(object, image.get(), copies());
    EXPECT_EQ(uniform_values(hue.program, "fHue", 1), (std::vector<float>{0.25f}));
    hue.end(object);

    dodge.begin(object, image.get(), copies());
    EXPECT_EQ(sampler_unit(dodge.program, "background_texture"), 1);
    EXPECT_EQ(uniform_values(dodge.program, "texture_size", 2),
              (std::vector<float>{0.125f, 0.25f}));
    EXPECT_EQ(uniform_values(dodge.program, "vertical", 1), (std::vector<float>{1.0f}));
    EXPECT_EQ(uniform_values(dodge.program, "radius", 1), (std::vector<float>{0.0f}));
    EXPECT_NE(dodge.get_background_texture(copies()), 0u);
    dodge.end(object);
    EXPECT_EQ(end_stdout_capture(), "");
    EXPECT_EQ(mixer.get_background_texture(copies()), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, AMissingFragmentFileIsReportedOnceAndDrawingGoesOn) {
    TempDir folder;
    folder.write("offset.vert", read_file_bytes(kGameShaders + "/offset.vert"));
    set_shader_path(folder.path());
    OffsetShader shader;
    add_picture(picture_file("p.png", 10, 10, rgba(0, 0, 0)), 10, 10, &shader);

    begin_stdout_capture();
    scene_->draw();
    scene_->draw();
    const std::string out = end_stdout_capture();
    EXPECT_EQ(out, "Could not load file " + folder.path() + "/offset.frag\n");
    EXPECT_TRUE(shader.built);
}

TEST_F(ShaderTest, CompileAndLinkFailuresAreReportedAndThePictureDrawsPlainly) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* line;
    } cases[] = {
        {kVertex, "#version 120\nvoid main() { gl_FragColor = nonsense; }\n",
         "Compile error in 35632:\n"},
        {"#version 120\nvoid main() { gl_Position = 1; }\n",
         "#version 120\nuniform sampler2D texture;\n"
         "void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].st); }\n",
         "Compile error in 35633:\n"},
        {"#version 120\nvoid helper() {}\n",
         "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n", "Linker failure: "},
    };
    for (const Case& c : cases) {
        TempDir folder;
        folder.write("hue.vert", c.vertex);
        folder.write("hue.frag", c.fragment);
        set_shader_path(folder.path());
        HueShader shader;
        scene_.reset();
        scene_ = std::make_unique<OffscreenScene>();
        add_picture(picture_file("green.png", 10, 10, rgba(0, 255, 0)), 10, 10, &shader);

        begin_stdout_capture();
        scene_->draw();
        scene_->draw();
        const std::string out = end_stdout_capture();
        EXPECT_EQ(out.find(c.line), 0u) << out;
        EXPECT_EQ(out.find(c.line, 1), std::string::npos) << "reported twice: " << out;
        EXPECT_TRUE(near(scene_->at(15, 15), 0, 255, 0));
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

// A frame that keeps its first draws and draws again only where something
// changed, drawn at every tick and then plainly: the two must agree byte for
// byte. Calls move() before each tick.
class RedrawTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        scene_->keep_draws();
    }
    void TearDown() override {
        set_plain_drawing(false);
        ShaderTest::TearDown();
    }

    template <typename Move>
    void draw_ticks(int ticks, Move move) {
        for (int tick = 0; tick < ticks; ++tick) {
            move(tick);
            scene_->draw();
            drawn_boxes_ = scene_->frame().drawn_boxes();
            const std::vector<uint32_t> drawn = scene_->pixels();
            set_plain_drawing(true);
            scene_->draw();
            set_plain_drawing(false);
            ASSERT_TRUE(drawn == scene_->pixels()) << "tick " << tick;
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Whether the last tick drew again only boxes inside the box given.
    bool drew_only_inside(int left, int top, int right, int bottom) const {
        return !drawn_boxes_.empty() &&
               std::all_of(drawn_boxes_.begin(), drawn_boxes_.end(), [&](const PixelBox& b) {
                   return b.left >= left && b.top >= top && b.right <= right && b.bottom <= bottom;
               });
    }

    std::vector<PixelBox> drawn_boxes_;  // the boxes the last tick drew, not plainly
};

TEST_F(RedrawTest, ALensIsDrawnAgainOverWhatMovesUnderIt) {
    // A black square moves under a lens that shows what lies behind it 6
    // pixels further right, over the edge at 400: the lens reads outside the
    // square's box, where the target holds its own last drawing. Untinted,
    // its copy goes through memory, into a copy of its own that keeps the
    // rest: it is drawn again only around the square's last two places (and
    // a pixel of rounding), as far as it reads: 6 pixels across, and 4 for
    // the filter and rounding. Tinted, it is drawn into the copy, which the
    // box's clipping must not clip, and drawn again whole.
    struct Case {
        uint32_t tint;
        PixelBox inside;
    };
    const Case cases[] = {{rgba(255, 255, 255), {369, 105, 403, 125}},
                          {rgba(255, 128, 128), {299, 99, 501, 141}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tint);
        scene_ = std::make_unique<OffscreenScene>();
        scene_->keep_draws();
        add_edge_backdrop(400);
        ActivePicture* square =
            add_picture(picture_file("square.png", 10, 10, rgba(0, 0, 0)), 380, 110, nullptr);
        ActivePicture* lens = add_picture(picture_file("lens.png", 200, 40, rgba(255, 0, 0)), 300,
                                          100, offset_shader);
        lens->set_shader_parameter("width", 6);
        lens->set_rgb(c.tint);
        draw_ticks(14, [&](int tick) { square->set_x(380 + 2 * (tick % 4)); });
        EXPECT_TRUE(drew_only_inside(c.inside.left, c.inside.top, c.inside.right, c.inside.bottom));
        EXPECT_FALSE(drew_only_inside(c.inside.left + 1, c.inside.top + 1, c.inside.right - 1,
                                      c.inside.bottom - 1));
    }
}

TEST_F(RedrawTest, AScaledLensIsDrawnAgainOverWhatMovesUnderItsDrawnPart) {
    // A picture's box comes from its collision picture, which it does not
    // scale: scaled, the lens draws past its box (or short of it) and reads
    // its copy stretched over what it draws. Squares move under the part it
    // draws outside its box, and under the part inside, over an edge.
    struct Case {
        double x_scale, y_scale;
    };
    const Case cases[] = {{1.5, 1.0}, {1.0, 1.5}, {0.5, 1.0}, {1.5, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x_scale << " x " << c.y_scale);
        scene_ = std::make_unique<OffscreenScene>();
        scene_->keep_draws();
        add_edge_backdrop(450);
        const std::string square_file = picture_file("square.png", 10, 10, rgba(0, 0, 0));
        ActivePicture* outside = add_picture(square_file, 520, 110, nullptr);
        ActivePicture* inside = add_picture(square_file, 380, 150, nullptr);
        ActivePicture* lens = add_picture(picture_file("lens.png", 200, 40, rgba(255, 0, 0)), 300,
                                          100, offset_shader);
        lens->x_scale = c.x_scale;
        lens->y_scale = c.y_scale;
        lens->set_shader_parameter("width", 6);
        lens->set_shader_parameter("height", 3);
        draw_ticks(16, [&](int tick) {
            outside->set_x(520 + 7 * tick);
            inside->set_position(380 + 5 * tick, 150 - 3 * tick);
        });
    }
}

TEST_F(RedrawTest, AStillLensKeepsItsCopyWhileWhatLiesUnderAndOverItMoves) {
    // A lens across the frame's bottom right corner, reading 8 pixels
    // outwards (beyond the frame it reads the edge pixels again), moves a
    // pixel every fourth tick, as the water's distortion does. Half-clear
    // squares move under it, across each other, over the frame's edges and
    // from one side of it to the other, and one moves over it: the boxes
    // redrawn must not overlap (a pixel blended twice shows it), the copy
    // must be made once every box holds what lies under the lens, and
    // before anything over it is drawn.
    add_edge_backdrop(700);
    const std::string half_clear = picture_file("half.png", 24, 24, rgba(0, 0, 255, 128));
    ActivePicture* under_a = add_picture(half_clear, 690, 470, nullptr);
    ActivePicture* under_b = add_picture(half_clear, 780, 495, nullptr);
    ActivePicture* lens = add_picture(picture_file("corner.png", 200, 100, rgba(255, 255, 0)), 640,
                                      440, offset_shader);
    lens->set_shader_parameter("width", 8);
    lens->set_shader_parameter("height", 8);
    ActivePicture* over = add_picture(half_clear, 600, 450, nullptr);
    draw_ticks(24, [&](int tick) {
        under_a->set_x(690 + 5 * tick);
        under_b->set_y(495 - 3 * tick);
        over->set_x(600 + 9 * tick);
        lens->set_x(640 - tick / 4);
    });
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RedrawTest, ALensWhoseCopyIsDrawnListsNothingOverTheRead) {
    // A lens whose copy is drawn, not copied through memory (tinted,
    // translucent, on a scrolled frame, or copying more than two screens of
    // pixels), makes no read of the frame; drawn again box by box at every
    // tick (a bar across its left edge cuts what changed into three boxes),
    // it must not pile its boxes up over a read that no longer serves.
    struct Case {
        const char* name;
        uint32_t colour;
        int scroll;
        int width, height, reach;
    };
    // The large one reads 600 pixels around the frame's part of its box.
    const Case cases[] = {{"tinted", rgba(255, 128, 128), 0, 200, 300, 6},
                          {"translucent", rgba(255, 255, 255, 200), 0, 200, 300, 6},
                          {"scrolled", rgba(255, 255, 255), 3, 200, 300, 6},
                          {"large", rgba(255, 255, 255), 0, 1200, 1100, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = std::make_unique<OffscreenScene>();
        scene_->keep_draws();
        scene_->frame().scroll_x = c.scroll;
        add_edge_backdrop(400);
        ActivePicture* bar =
            add_picture(picture_file("bar.png", 30, 10, rgba(0, 0, 0)), 280, 150, nullptr);
        ActivePicture* lens = add_picture(
            picture_file(std::string(c.name) + ".png", c.width, c.height, rgba(255, 0, 0)), 300,
            100, offset_shader);
        lens->set_shader_parameter("width", c.reach);
        lens->set_shader_parameter("height", c.reach);
        lens->color =
            Color(red_of(c.colour), green_of(c.colour), blue_of(c.colour), alpha_of(c.colour));
        std::size_t most_listed = 0;
        draw_ticks(40, [&](int tick) {
            bar->set_y(150 + 2 * (tick % 4));
            most_listed = std::max(most_listed, copies().listed_over_read());
        });
        EXPECT_LE(most_listed, 1u);
    }
}

TEST_F(RedrawTest, KeptDrawsEndBeforeALens) {
    // A tinted lens is drawn first and never changes; a square that moves
    // after it keeps the frame drawing again. The lens's copy is drawn from
    // the frame's target, so it is never among the kept draws.
    ActivePicture* lens =
        add_picture(picture_file("lens.png", 200, 40, rgba(255, 0, 0)), 300, 100, offset_shader);
    lens->set_shader_parameter("width", 6);
    lens->set_rgb(rgba(255, 128, 128));
    add_edge_backdrop(400);
    ActivePicture* square =
        add_picture(picture_file("square.png", 10, 10, rgba(0, 0, 0)), 600, 300, nullptr);
    draw_ticks(14, [&](int tick) { square->set_x(600 + 2 * (tick % 4)); });
}

TEST_F(RedrawTest, ALensDrawnFirstReadsEveryBoxCleared) {
    // Nothing is drawn before the lens, so no draws are kept and the boxes
    // are cleared where they are drawn again: every box must be cleared
    // before the lens copies what lies under it, or the copy shows, in the
    // boxes after the first, the squares where they were at the last tick.
    ActivePicture* lens =
        add_picture(picture_file("lens.png", 200, 40, rgba(255, 0, 0)), 300, 100, offset_shader);
    lens->set_shader_parameter("width", 6);
    const std::string square_file = picture_file("square.png", 10, 10, rgba(255, 255, 255));
    ActivePicture* left = add_picture(square_file, 305, 110, nullptr);
    ActivePicture* right = add_picture(square_file, 485, 110, nullptr);
    draw_ticks(14, [&](int tick) {
        left->set_x(305 + 2 * (tick % 4));
        right->set_x(485 - 2 * (tick % 4));
    });
    EXPECT_TRUE(drew_only_inside(290, 100, 510, 140));
}

TEST_F(RedrawTest, AStillLensThatARedrawnOneMeetsIsDrawnAgainWhole) {
    // Two tinted lenses, whose copies are drawn and so made whole: the first
    // has nothing change under it, the second, drawn later over part of it,
    // a moving square. The second is drawn again whole, and where it meets
    // the first, the first is drawn again too, reading 6 pixels to the left
    // of the second's box: over a copy of all it reads, so it is drawn again
    // whole.
    add_edge_backdrop(400);
    const std::string lens_file = picture_file("lens.png", 200, 40, rgba(255, 0, 0));
    ActivePicture* still = add_picture(lens_file, 250, 100, offset_shader);
    still->set_shader_parameter("width", -6);
    still->set_rgb(rgba(255, 128, 128));
    ActivePicture* square =
        add_picture(picture_file("square.png", 10, 10, rgba(0, 0, 0)), 500, 130, nullptr);
    ActivePicture* lens = add_picture(lens_file, 420, 120, offset_shader);
    lens->set_shader_parameter("width", 6);
    lens->set_rgb(rgba(128, 255, 128));
    draw_ticks(14, [&](int tick) { square->set_x(500 + 2 * (tick % 4)); });
}

TEST_F(RedrawTest, ALensKeepsOnlyACopyOfItsOwn) {
    // Each lens keeps its copy in the place of its own among the lenses, in
    // draw order. When the first stops reading what lies under it, the
    // second, which did not change, comes first: the copy there is the
    // first's, and the second copies whole again.
    add_edge_backdrop(400);
    const std::string lens_file = picture_file("lens.png", 200, 40, rgba(255, 0, 0));
    ActivePicture* first = add_picture(lens_file, 100, 300, offset_shader);
    first->set_shader_parameter("width", 6);
    ActivePicture* square =
        add_picture(picture_file("square.png", 10, 10, rgba(0, 0, 0)), 380, 110, nullptr);
    ActivePicture* second = add_picture(lens_file, 300, 100, offset_shader);
    second->set_shader_parameter("width", 6);
    draw_ticks(14, [&](int tick) {
        square->set_x(380 + 2 * (tick % 4));
        if (tick == 11) {
            first->set_shader(nullptr);
        }
    });
}

TEST_F(RedrawTest, StackedLensesEachGrowTheRedrawnBoxesOnce) {
    // Sixteen lenses in one place, as the water's distortions of a map with
    // many water cells are, over a square that moves: each grows the boxes
    // drawn again by its reach, and a box that one grown from another holds
    // adds nothing. The frame must come out as drawn plainly, and be drawn.
    add_edge_backdrop(400);
    ActivePicture* square =
        add_picture(picture_file("square.png", 10, 10, rgba(0, 0, 0)), 380, 110, nullptr);
    const std::string lens_file = picture_file("lens.png", 200, 40, rgba(255, 0, 0));
    for (int i = 0; i < 16; ++i) {
        add_picture(lens_file, 300, 100, offset_shader)->set_shader_parameter("width", 2);
    }
    draw_ticks(12, [&](int tick) { square->set_x(380 + 2 * (tick % 4)); });
    EXPECT_TRUE(drew_only_inside(299, 99, 501, 141));
}

TEST_F(RedrawTest, ALensCopyTextureGoesWithItsLens) {
    // Each lens of a frame drawn by keys keeps a copy texture of its own;
    // when lenses stop being drawn, their textures go at the next draw, and
    // the rest when the visit ends.
    add_edge_backdrop(400);
    const std::string lens_file = picture_file("lens.png", 200, 40, rgba(255, 0, 0));
    std::vector<ActivePicture*> lenses;
    for (int i = 0; i < 4; ++i) {
        lenses.push_back(add_picture(lens_file, 300, 50 + 60 * i, offset_shader));
        lenses.back()->set_shader_parameter("width", 6);
    }
    draw_ticks(2, [](int) {});
    EXPECT_EQ(copies().slot_texture_count(), 4u);
    lenses[1]->destroy();
    lenses[3]->destroy();
    scene_->frame().update(0.0f);
    draw_ticks(2, [](int) {});
    EXPECT_EQ(copies().slot_texture_count(), 2u);
    scene_->frame().on_end();
    EXPECT_EQ(copies().slot_texture_count(), 0u);
}

TEST_F(RedrawTest, LensesPastTheBoundOfTheirCopiesShareCopies) {
    // Lenses whose boxes are 1024 x 512, each copy 2 MiB, more of them than
    // the bound of the lenses' own copies holds, mostly off the frame's
    // bottom right, and small ones, in three draw orders: each takes its own
    // copy while the bound allows, in draw order, and the rest share copies
    // and are drawn again whole where anything under them changes. A square
    // moves under the small ones, and a bar across the big ones' left edge,
    // which cuts what changed there into three boxes.
    constexpr std::size_t kBigCopyBytes = 1024 * 512 * 4;
    // The big ones read 2 pixels to the right and 3 up.
    const std::string big_file = picture_file("big.png", 1024, 512, rgba(255, 255, 0));
    const std::string small_file = picture_file("small.png", 200, 40, rgba(255, 0, 0));
    const std::string square_file = picture_file("square.png", 10, 10, rgba(0, 0, 0));
    const std::string bar_file = picture_file("bar.png", 200, 10, rgba(0, 0, 0));
    // B: a big lens, s: a small one, q: the square, then the bar.
    const char* const orders[] = {"qBBBBBBBBBBBBBBBBBBssssq", "ssqssBBBBBBBBBqBBBBBBBBB",
                                  "BsBsBsBsqBBBBBBBBBBBBBBq"};
    for (const std::string order : orders) {
        SCOPED_TRACE(order);
        scene_ = std::make_unique<OffscreenScene>();
        scene_->keep_draws();
        add_edge_backdrop(450);
        std::vector<ActivePicture*> moving;
        std::size_t lenses = 0;
        for (const char c : order) {
            if (c == 'q') {
                moving.push_back(moving.empty() ? add_picture(square_file, 380, 110, nullptr)
                                                : add_picture(bar_file, 250, 320, nullptr));
                continue;
            }
            ActivePicture* lens = c == 'B' ? add_picture(big_file, 400, 300, offset_shader)
                                           : add_picture(small_file, 300, 100, offset_shader);
            lens->set_shader_parameter("width", c == 'B' ? 2 : 6);
            lens->set_shader_parameter("height", c == 'B' ? -3 : 0);
            ++lenses;
        }
        std::size_t bytes_at_start = 0;
        draw_ticks(16, [&](int tick) {
            moving.front()->set_x(380 + 3 * tick);
            moving.back()->set_y(320 + 5 * tick);
            if (tick == 4) {
                bytes_at_start = copies().texture_bytes();
            }
        });
        // The shared copies add a copy or two of a big lens to the bound.
        EXPECT_LT(copies().slot_texture_count(), lenses);
        EXPECT_LE(copies().texture_bytes(), tuning::kLensCopyBytes + 2 * kBigCopyBytes);
        EXPECT_EQ(copies().texture_bytes(), bytes_at_start);
    }
}

TEST_F(RedrawTest, WhereChangedBoxesCrossEachPixelIsDrawnOnce) {
    // A wide and a tall half-clear bar cross and move over a backdrop that
    // the kept draws hold: their boxes overlap but are too far from filling
    // the box that holds both to be joined.
    add_edge_backdrop(400);
    ActivePicture* wide =
        add_picture(picture_file("wide.png", 300, 8, rgba(255, 0, 0, 128)), 250, 200, nullptr);
    ActivePicture* tall =
        add_picture(picture_file("tall.png", 8, 300, rgba(0, 0, 255, 128)), 390, 100, nullptr);
    draw_ticks(14, [&](int tick) {
        wide->set_y(200 + 3 * (tick % 5));
        tall->set_x(390 + 3 * (tick % 5));
    });
}

TEST_F(RedrawTest, AnObjectThatStopsDrawingIsDrawnAgainOnlyWhereItWas) {
    // Its key then tells an empty box at the origin, which holds no pixel.
    ActivePicture* square =
        add_picture(picture_file("square.png", 10, 10, rgba(255, 255, 255)), 600, 400, nullptr);
    draw_ticks(10, [](int) {});
    draw_ticks(1, [&](int) { square->color.a = 0; });
    EXPECT_TRUE(drew_only_inside(590, 390, 620, 420));
}

}  // namespace
