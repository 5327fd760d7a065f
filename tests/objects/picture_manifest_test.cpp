// The picture manifest: every range lies inside the image table, no two ranges
// share a picture, and the generated picture set draws each range as one rule
// (so a type's pictures are the ones its range names).
#include "objects/picture_manifest.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/image_table.h"
#include "tools/picture_set.h"

namespace {

using picture_manifest::PictureRange;

TEST(PictureManifest, RangesLieInsideTheTableAndNeverOverlap) {
    std::vector<const PictureRange*> owner(kImageTableSize, nullptr);
    for (const PictureRange* range : picture_manifest::kAllRanges) {
        ASSERT_GE(range->count, 1) << range->name;
        ASSERT_GE(range->first, 0) << range->name;
        ASSERT_LE(range->first + range->count, kImageTableSize) << range->name;
        for (int i = range->first; i < range->first + range->count; ++i) {
            EXPECT_EQ(owner[size_t(i)], nullptr)
                << range->name << " and " << owner[size_t(i)]->name << " share " << i;
            owner[size_t(i)] = range;
        }
    }
}

TEST(PictureManifest, PositionsPastTheEndReuseTheRangeFromItsStart) {
    constexpr PictureRange range{"three", 40, 3};
    const int expected[] = {40, 41, 42, 40, 41, 42, 40};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(picture_manifest::picture_at(range, k), expected[k]) << k;
    }
}

TEST(PictureManifest, ThePictureSetDrawsEveryRangeAsItsOwnPictures) {
    const std::vector<picture_set::Spec> specs = picture_set::resolve_specs();
    for (const PictureRange* range : picture_manifest::kAllRanges) {
        const int last = range->first + range->count - 1;
        for (int i = range->first; i <= last; ++i) {
            const picture_set::Rule& rule = specs[size_t(i)].rule;
            // Drawn by a rule within the range, never by the spare pictures' rule.
            EXPECT_GE(rule.first, range->first) << range->name << " at " << i;
            EXPECT_LE(rule.last, last) << range->name << " at " << i;
            EXPECT_NE(std::string(rule.what), "spare") << range->name << " at " << i;
        }
    }
}

}  // namespace
