// Cost of the "offset" shader (background copy plus GLSL program) with the
// real window under Xvfb/llvmpipe: one 800x512 frame of 100 file pictures,
// drawn once with the shader and once without, alternately in the same run.
// Reports the median time per object of each and their ratio.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../tools/png_encode.h"
#include "bench_timing.h"
#include "core/window_glfw.h"
#include "gameplay/frames_table.h"
#include "graphics/shader.h"
#include "runtime/active_picture.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"

namespace {

constexpr int kObjects = 100;
constexpr int kPictureSize = 48;

// A picture whose red and green channels ramp across and down, so the
// distortion varies over it.
std::string write_ramp_picture() {
    png_encode::Rgba p(kPictureSize, kPictureSize);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            p.at(x, y) = png_encode::rgba(x * 255 / kPictureSize, y * 255 / kPictureSize, 128);
        }
    }
    const std::vector<uint8_t> bytes = png_encode::encode(p, png_encode::Form::Rgba8);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("salt_shader_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "ramp.png").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// 100 pictures in a 10 x 10 grid over the logical screen, on a filled frame.
class GridFrame : public Frame {
public:
    GridFrame(GameManager* manager, const std::string& picture, Shader* shader)
        : Frame("Bench", 800, 512, Color(40, 80, 120), 0, manager) {
        add_layer(1.0, 1.0, true);
        for (int i = 0; i < kObjects; ++i) {
            auto* object = new ActivePicture("Picture", (i % 10) * 78 + 6, (i / 10) * 50 + 2, 1);
            object->load(picture);
            if (shader != nullptr) {
                object->set_shader(shader);
                object->set_shader_parameter("width", 30);
                object->set_shader_parameter("height", 30);
            }
            add_object(object, 0);
        }
    }
    ~GridFrame() override { on_end(); }
};

double draw_seconds(GameManager& manager, Frame& frame) {
    const auto start = std::chrono::steady_clock::now();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager.offscreen_framebuffer);
    frame.draw();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OffsetShaderPerObject(benchmark::State& state) {
    static GameManager* manager = nullptr;
    if (manager == nullptr) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::cout.setstate(std::ios::failbit);  // keep start-up lines out of the report
        manager = new GameManager(std::make_unique<GlfwWindow>(), make_game_frames);
        global_manager = manager;
        manager->create_window(false);
        std::cout.clear();
        set_shader_path(std::string(SALT_GAME_DIR) + "/Data/Shaders");
    }
    const std::string picture = write_ramp_picture();
    GridFrame plain(manager, picture, nullptr);
    GridFrame shaded(manager, picture, offset_shader);
    // Warm up: textures made, program built.
    draw_seconds(*manager, plain);
    draw_seconds(*manager, shaded);

    std::vector<double> plain_times;
    std::vector<double> shaded_times;
    for (auto _ : state) {
        plain_times.push_back(draw_seconds(*manager, plain));
        shaded_times.push_back(draw_seconds(*manager, shaded));
    }
    const double plain_us = median(plain_times) / kObjects * 1e6;
    const double shaded_us = median(shaded_times) / kObjects * 1e6;
    state.counters["plain_us_per_object"] = plain_us;
    state.counters["offset_us_per_object"] = shaded_us;
    state.counters["offset_to_plain_ratio"] = shaded_us / plain_us;
    std::filesystem::remove_all(std::filesystem::path(picture).parent_path());
}
// 60 frames of each kind: the medians hold steady, and a shaded frame costs
// about a tenth of a second with llvmpipe.
BENCHMARK(BM_OffsetShaderPerObject)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
