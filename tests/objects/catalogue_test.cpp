// Rules every record of the game's object-type catalogue keeps, over every
// family the registry gathers: names and ids follow the class-naming and id
// order, animation records are ones the runtime can build, pictures stay
// inside the image table and off the entries no type shows, and every type
// builds without a diagnostic.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/frame_object.h"
#include "support/output_capture.h"

namespace {

// The class name a display name gives: each blank-separated word capitalised,
// everything but letters and digits dropped.
std::string class_stem(const std::string& display) {
    std::string stem;
    bool word_start = true;
    for (const char c : display) {
        if (c == ' ') {
            word_start = true;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c))) {
            stem += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        }
        word_start = false;
    }
    return stem;
}

TEST(Catalogue, ClassNamesFollowDisplayNamesAndTheirNumbersRiseWithTheIds) {
    int previous_number = -1;
    for (const ObjectType* type : object_registry().types()) {
        const std::string name = type->class_name;
        const std::size_t underscore = name.rfind('_');
        ASSERT_NE(underscore, std::string::npos) << name;
        EXPECT_EQ(name.substr(0, underscore), class_stem(type->display_name)) << name;
        const int number = std::stoi(name.substr(underscore + 1));
        EXPECT_GT(number, previous_number) << name << " (id " << type->id << ")";
        previous_number = number;
        EXPECT_NE(type->id, type::kUnused65);
        EXPECT_NE(type->id, type::kUnused86);
    }
}

TEST(Catalogue, AnimationRecordsAreOnesTheRuntimeBuilds) {
    const std::set<int> speeds = {0, 50, 65, 75, 100};
    // Entry 0 and the entries the picture set keeps for no type.
    const std::set<int> never_shown = {0, 216, 220, 221, 223, 229, 238, 251, 253, 732};
    for (const ObjectType* type : object_registry().types()) {
        if (type->kind != ObjectKind::Active) {
            continue;
        }
        const std::string name = type->display_name;
        std::set<std::pair<int, int>> seen;
        bool has_animation_0 = false;
        for (const AnimationRecord& r : type->active.animations) {
            const std::string at = name + " animation " + std::to_string(r.animation) +
                                   " direction " + std::to_string(r.direction);
            EXPECT_TRUE(seen.insert({r.animation, r.direction}).second) << at << " twice";
            has_animation_0 = has_animation_0 || r.animation == 0;
            EXPECT_GE(r.direction, 0) << at;
            EXPECT_LT(r.direction, 32) << at;
            EXPECT_EQ(speeds.count(r.speed), 1u) << at << " speed " << r.speed;
            const int frames = r.frames.size();
            ASSERT_GE(frames, 1) << at;
            if (r.loop) {
                EXPECT_LT(r.back_to, frames) << at;
                EXPECT_GE(r.back_to, 0) << at;
            } else {
                EXPECT_EQ(r.back_to, 0) << at;
            }
            for (int k = 0; k < frames; ++k) {
                const int picture = r.frames.picture(k);
                EXPECT_GE(picture, 0) << at << " frame " << k;
                EXPECT_LT(picture, kImageTableSize) << at << " frame " << k;
                EXPECT_EQ(never_shown.count(picture), 0u) << at << " frame " << k;
            }
        }
        EXPECT_TRUE(has_animation_0) << name;
        for (const int choice : type->active.direction.choices) {
            EXPECT_GE(choice, 0) << name;
            EXPECT_LT(choice, 32) << name;
        }
        if (type->active.direction.rule == DirectionRule::Pick) {
            EXPECT_FALSE(type->active.direction.choices.empty()) << name;
        }
    }
}

TEST(Catalogue, EveryTypeBuildsWithoutADiagnostic) {
    for (const ObjectType* type : object_registry().types()) {
        NewObject made;
        const std::string printed =
            capture_stdout([&] { made = object_registry().create(type->id, 0, 0); });
        EXPECT_EQ(printed, "") << type->display_name;
        ASSERT_NE(made.object, nullptr) << type->display_name;
        EXPECT_EQ(made.object->name, type->display_name);
        EXPECT_EQ(made.object->id, type->id);
        delete made.object;
    }
}

}  // namespace
