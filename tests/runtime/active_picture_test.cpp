// File pictures through the program-wide picture cache, without GL: sharing
// one load, retrying failed loads, the first colour key, and the collision
// box and pixels that follow the picture.
#include "runtime/active_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "runtime/collision.h"
#include "support/box_object.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using png_encode::rgba;

// Encodes the picture as PNG in the given form, writes it under the directory and returns its
// path.
std::string write_picture(const TempDir& dir, const std::string& name,
                          const png_encode::Rgba& picture, png_encode::Form form) {
    const std::vector<uint8_t> bytes = png_encode::encode(picture, form);
    return dir.write(name, std::string(bytes.begin(), bytes.end()));
}

// 4 x 2: the left column black, the rest red; opaque.
png_encode::Rgba black_edged() {
    // p.at(x, y): column 0 of both rows is black, and the other six pixels are red.
    png_encode::Rgba p(4, 2, rgba(255, 0, 0));
    p.at(0, 0) = p.at(0, 1) = rgba(0, 0, 0);
    return p;
}

TEST(PictureCache, ObjectsShowingOneFileShareOneLoadAndOutliveEachOther) {
    TempDir dir;
    const std::string path = write_picture(dir, "a.png", black_edged(), png_encode::Form::Rgba8);
    auto first = std::make_unique<ActivePicture>("First", 0, 0, 1);
    ActivePicture second("Second", 0, 0, 1);
    first->load(path);
    second.load(path);

    ASSERT_NE(first->own_picture, nullptr);
    ASSERT_NE(second.own_picture, nullptr);
    // Each object holds a picture of its own, yet both come from the same cache entry.
    EXPECT_NE(first->own_picture, second.own_picture);
    EXPECT_EQ(first->cached_picture, second.cached_picture);
    EXPECT_EQ(first->own_picture->pixels, second.own_picture->pixels);

    // Destroying one user must not take away the pixels the other still reads.
    first.reset();
    // Read through the survivor's copy: still the file's pixels.
    EXPECT_EQ(*second.own_picture->pixel_at(0, 0), rgba(0, 0, 0));
    EXPECT_EQ(*second.own_picture->pixel_at(3, 1), rgba(255, 0, 0));
}

TEST(PictureCache, AFailedLoadIsReportedEachTimeAndRetried) {
    TempDir dir;
    // A path with no file yet, so both loads fail.
    const std::string path = dir.at("later.png");
    ActivePicture picture("Picture", 7, 9, 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        begin_stdout_capture();
        picture.load(path);
        EXPECT_EQ(end_stdout_capture(), "Could not load image \"" + path + "\"\n");
        EXPECT_EQ(picture.own_picture, nullptr);
        EXPECT_EQ(picture.collision->picture, nullptr);
        int x1, y1, x2, y2;
        picture.get_box(x1, y1, x2, y2);
        // Without a picture the box collapses to the object's position, here 7, 9.
        EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({7, 9, 7, 9}));
    }

    // Once the file exists the same path loads, so a failure is not remembered by the cache.
    write_picture(dir, "later.png", black_edged(), png_encode::Form::Rgba8);
    picture.load(path);
    ASSERT_NE(picture.own_picture, nullptr);
    EXPECT_EQ(picture.own_picture->width, 4);
}

TEST(PictureCache, TheFirstColourKeyWins) {
    TempDir dir;
    const std::string path = write_picture(dir, "rgb.png", black_edged(), png_encode::Form::Rgb8);
    ActivePicture keyed("Keyed", 0, 0, 1);
    // The key is set before the load so that this first load of the file applies it.
    keyed.transparent_color = Color(0, 0, 0, 255);
    keyed.use_transparent = true;
    keyed.load(path);
    ActivePicture unkeyed("Unkeyed", 0, 0, 1);
    unkeyed.load(path);

    for (ActivePicture* p : {&keyed, &unkeyed}) {
        ASSERT_NE(p->own_picture, nullptr) << p->name;
        // Pixel (0, 1) is black in the left column. The keyed load made it transparent, and the
        // unkeyed object sees the same cached result.
        EXPECT_EQ(*p->own_picture->pixel_at(0, 1), rgba(0, 0, 0, 0)) << p->name;
        EXPECT_EQ(*p->own_picture->pixel_at(1, 1), rgba(255, 0, 0)) << p->name;
    }

    // The other way round on another file: loaded without a key first, the
    // key of a later load is ignored.
    const std::string other = write_picture(dir, "rgb2.png", black_edged(), png_encode::Form::Rgb8);
    // This file's first load has no key, so the keyed load after it gets the cached opaque black.
    unkeyed.load(other);
    keyed.load(other);
    EXPECT_EQ(*keyed.own_picture->pixel_at(0, 0), rgba(0, 0, 0));
}

TEST(ActivePicture, CollidesByThePicturesBoxAndAlpha) {
    TempDir dir;
    png_encode::Rgba p(4, 2, rgba(0, 255, 0));
    // The top-right pixel is the only transparent one.
    p.at(3, 0) = rgba(0, 0, 0, 0);
    ActivePicture picture("Picture", 100, 50, 1);
    picture.load(write_picture(dir, "alpha.png", p, png_encode::Form::Rgba8));

    int x1, y1, x2, y2;
    picture.get_box(x1, y1, x2, y2);
    // The box spans the position plus the picture's size: 100 + 4 and 50 + 2.
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({100, 50, 104, 52}));
    // (103, 50) sits on the transparent pixel and (103, 51) on the solid one just below it.
    BoxObject clear_pixel("Dot", 103, 50, 1, 1);
    BoxObject solid_pixel("Dot", 103, 51, 1, 1);
    EXPECT_FALSE(picture.overlaps(&clear_pixel));
    EXPECT_TRUE(picture.overlaps(&solid_pixel));

    // Once the picture is freed there is nothing left to collide with.
    picture.free_image();
    EXPECT_FALSE(picture.overlaps(&solid_pixel));
}

}  // namespace
