// The level builder's test fixture: a LevelStage per test, with the
// placeholder pictures loaded once per test program.
#pragma once

#include <gtest/gtest.h>

#include "support/level_stage.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

class LevelFixture : public ::testing::Test, public LevelStage {
public:
    static void SetUpTestSuite() {
        pictures_ = new TempDir();
        capture_stdout([] { load_placeholder_pictures(pictures_->path()); });
    }
    static void TearDownTestSuite() {
        reset_image_table();
        delete pictures_;
    }

private:
    static inline TempDir* pictures_ = nullptr;
};
