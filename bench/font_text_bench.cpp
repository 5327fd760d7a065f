// Text drawing in steady state (run under Xvfb): ten 40-character Text objects
// drawn per tick in the game's font, against the same glyph quads drawn from
// the prebuilt atlas with no measuring, the two timed alternately in the same
// run. Reports the median time of each per tick and their ratio (target: at
// most 2), and how much the atlases and the glyph list grew after the first
// tick (target: nothing, once every character drawn has been seen).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font/ft_glyph.h"
#include "graphics/font/ft_glyph_store.h"
#include "graphics/font/ft_texture_font.h"
#include "graphics/font/text_font.h"
#include "graphics/font/unicode_string_iterator.h"
#include "runtime/text.h"

namespace {

// Size of the hidden framebuffer in pixels; the orthographic projection below maps these same
// numbers, so quad coordinates are frame pixels.
constexpr int kWidth = 800;
constexpr int kHeight = 512;
constexpr int kTexts = 10;
// Each line is cut to this many bytes by substr; a shorter line is kept whole.
constexpr size_t kLength = 40;

const char* const kLines[kTexts] = {
    "The alchemist walks down to the salt mine", "Press Enter to restart or Esc to exit now",
    "Iron Ore + Charcoal -> Iron Ingot (x2) ok", "Container: Furnace, 3 of 8 places in use",
    "You found the Ember Stone! It glows warm.", "Save slot 2 - World: Tovmere, 12% played",
    "Power: Swimming (needs Fish Scale x1) ...", "QWERTYUIOPASDFGHJKLZXCVBNM 0123456789 #@",
    "abcdefghijklmnopqrstuvwxyz ,.;:!?'\"()[]",  "Speech: \"Have you seen my lantern, child?\"",
};

// One glyph's screen rectangle and its texture coordinates in the atlas, as taken from the glyph
// getters.
struct Quad {
    float x0, y0, x1, y1;  // frame pixels, y down
    double u0, v0, u1, v1;
};

// Shared by every iteration: the window and offscreen target, the ten Text objects, and the
// reference quads with the atlas texture they are drawn from.
struct Scene {
    GLFWwindow* window = nullptr;
    GLuint fbo = 0, colour = 0;
    std::vector<std::unique_ptr<Text>> texts;
    std::vector<Quad> quads;
    unsigned atlas = 0;
};

// On a failed GLFW start or window creation this returns the scene with window still null, which
// the benchmark checks before using anything else.
Scene* make_scene() {
    auto* scene = new Scene;
    if (!glfwInit()) {
        return scene;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    scene->window = glfwCreateWindow(kWidth, kHeight, "bench", nullptr, nullptr);
    if (scene->window == nullptr) {
        return scene;
    }
    glfwMakeContextCurrent(scene->window);
    glewInit();
    // Drawing goes into a texture attached to a framebuffer object, so nothing has to reach the
    // invisible window.
    glGenTextures(1, &scene->colour);
    glBindTexture(GL_TEXTURE_2D, scene->colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &scene->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene->colour, 0);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    // Bottom and top are swapped, so y grows downward and matches the Quad coordinates.
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    load_font(std::string(SALT_GAME_DIR) + "/Data/Ubuntu-Mono Regular.ttf");
    for (int i = 0; i < kTexts; ++i) {
        // Rows sit 40 pixels apart: the tenth text (i = 9) is at y = 380, inside the 512-pixel
        // frame.
        auto text = std::make_unique<Text>("Bench Text", 20, 20 + i * 40, 1);
        text->width = 400;
        text->height = 17;
        // Even rows use alignment 4 and odd rows 7, so both settings are timed.
        text->alignment = i % 2 == 0 ? 4 : 7;
        text->add_paragraph(std::string(kLines[i]).substr(0, kLength));
        text->text_color = Color(200, 220, 255);
        scene->texts.push_back(std::move(text));
    }
    return scene;
}

// The quads a Text draw makes, worked out once from the glyphs it made.
void build_reference(Scene& scene) {
    // Needs the font loaded and the glyphs made by a Text draw, which the benchmark runs first.
    FTTextureFont& font = *text_font;
    for (const auto& text : scene.texts) {
        const char* s = text->text.c_str();
        // The string's bounding-box width feeds place_text, giving the same origin the Text draw
        // uses.
        const BoundingBox box = font.get_bbox(s, -1, Point3(), Point3());
        const TextOrigin origin =
            place_text(text->x, text->y, text->width, text->height, text->alignment,
                       box.upper.x - box.lower.x, font.get_ascender(), font.get_line_height());
        double pen = 0;
        for (UnicodeStringIterator<char> it(s); *it != 0; it.step()) {
            auto* glyph = static_cast<FTTextureGlyph*>(font.get_glyph_store()->get_glyph(*it));
            // Only the texture of the last glyph visited is kept; the reference binds that one
            // texture for every quad.
            scene.atlas = glyph->get_texture();
            // The position is floored: pen 20.4 with corner x 1.3 gives dx = 21.
            const float dx = std::floor(static_cast<float>(pen + glyph->get_corner().x));
            const float dy = std::floor(static_cast<float>(glyph->get_corner().y));
            scene.quads.push_back(
                Quad{origin.x + dx, origin.y - dy, origin.x + dx + glyph->get_dest_width(),
                     origin.y - dy + glyph->get_dest_height(), glyph->get_uv_first().x,
                     glyph->get_uv_first().y, glyph->get_uv_second().x, glyph->get_uv_second().y});
            // The pen keeps fractional advances, so rounding happens per glyph, not cumulatively.
            pen += glyph->get_advance();
        }
    }
}

void text_tick(Scene& scene) {
    for (const auto& text : scene.texts) {
        text->draw();
    }
    // glFinish makes the timed span include the GPU work, not just command submission.
    glFinish();
}

void reference_tick(const Scene& scene) {
    // Saves the enable and blend state so the textured quads leave nothing behind for the next
    // Text draw.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, scene.atlas);
    // Same colour as the texts' text_color, so both paths draw the same tint.
    glColor4ub(200, 220, 255, 255);
    for (const Quad& q : scene.quads) {
        glBegin(GL_QUADS);
        glTexCoord2d(q.u0, q.v0);
        glVertex3f(q.x0, q.y0, 0);
        glTexCoord2d(q.u0, q.v1);
        glVertex3f(q.x0, q.y1, 0);
        glTexCoord2d(q.u1, q.v1);
        glVertex3f(q.x1, q.y1, 0);
        glTexCoord2d(q.u1, q.v0);
        glVertex3f(q.x1, q.y0, 0);
        glEnd();
    }
    glPopAttrib();
    glFinish();
}

// Takes a copy to sort; with an even count it returns the upper middle (four values give index 2),
// and 0 when empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F>
double seconds_of(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TenTextsPerTick(benchmark::State& state) {
    // Built once for the whole process, so later runs reuse the window, font and glyphs.
    static Scene* scene = make_scene();
    if (scene->window == nullptr || text_font == nullptr) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    // This warm-up tick creates every glyph; the atlas and glyph counts are read only after it, so
    // growth counts only what later ticks add.
    text_tick(*scene);  // first tick: every glyph is made
    if (scene->quads.empty()) {
        build_reference(*scene);
    }
    const size_t atlases = text_font->get_atlases().size();
    const size_t glyphs = text_font->get_glyph_store()->get_glyph_list_size();

    std::vector<double> tick, reference;
    for (auto _ : state) {
        // The two paths alternate each iteration; only the Text time is reported as the iteration
        // time, the reference being kept for the median.
        const double t = seconds_of([&] { text_tick(*scene); });
        reference.push_back(seconds_of([&] { reference_tick(*scene); }));
        tick.push_back(t);
        state.SetIterationTime(t);
    }
    const double tick_median = median(tick);
    const double reference_median = median(reference);
    state.counters["tick_us"] = tick_median * 1e6;
    state.counters["reference_us"] = reference_median * 1e6;
    // Guards the ratio against a zero reference median.
    state.counters["ratio"] = reference_median > 0 ? tick_median / reference_median : 0;
    state.counters["atlas_growth"] = static_cast<double>(text_font->get_atlases().size() - atlases);
    state.counters["glyph_growth"] =
        static_cast<double>(text_font->get_glyph_store()->get_glyph_list_size() - glyphs);
}
BENCHMARK(BM_TenTextsPerTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
