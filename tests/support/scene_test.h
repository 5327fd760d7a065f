// Base fixture for drawing tests on an OffscreenScene: one GL context for the
// whole test program (shader programs and cached pictures are program-wide and
// must keep valid names), a fresh scene for each test, and a temporary folder
// for picture files. Fails, rather than skips, without a display.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/gl_test_context.h"
#include "support/offscreen_scene.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (context_ == nullptr) {
            context_ = new GlTestContext();
        }
    }
    void SetUp() override {
        ASSERT_TRUE(context_->ok()) << "no display: run under xvfb-run";
        scene_ = std::make_unique<OffscreenScene>();
    }
    void TearDown() override { scene_.reset(); }

    // Writes the picture as an RGBA PNG file in the test's folder; returns its path.
    std::string picture_file(const std::string& name, const png_encode::Rgba& picture) {
        const std::vector<uint8_t> bytes = png_encode::encode(picture, png_encode::Form::Rgba8);
        return dir_.write(name, std::string(bytes.begin(), bytes.end()));
    }

    static inline GlTestContext* context_ = nullptr;
    std::unique_ptr<OffscreenScene> scene_;
    TempDir dir_;
};
