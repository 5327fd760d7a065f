// The main menu's object types: ids 15 to 56 are all there, and the pictures
// they show are exactly the menu's preload list, so nothing the menu shows is
// decoded while it runs and nothing is decoded that it never shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"

namespace {

TEST(MenuTypes, IdsFifteenToFiftySixAreTheMenusTypes) {
    int backdrops = 0, inis = 0, actives = 0;
    for (int id = type::LevelIni; id <= type::CommunityLink; ++id) {
        const ObjectType* t = object_registry().find(id);
        ASSERT_NE(t, nullptr) << id;
        backdrops += t->kind == ObjectKind::Backdrop;
        inis += t->kind == ObjectKind::INI;
        actives += t->kind == ObjectKind::Active;
        if (t->kind == ObjectKind::INI) {
            EXPECT_NE(t->ini.shared_key, nullptr) << t->class_name;
        }
    }
    EXPECT_EQ(backdrops, 16);
    EXPECT_EQ(inis, 7);
    EXPECT_EQ(actives, 19);
}

TEST(MenuTypes, PicturesShownAreThePreloadList) {
    std::set<int> shown;
    for (int id = type::LevelIni; id <= type::CommunityLink; ++id) {
        const ObjectType& t = *object_registry().find(id);
        if (t.kind == ObjectKind::Backdrop) {
            shown.insert(t.backdrop.picture);
        }
        for (const AnimationRecord& record : t.active.animations) {
            for (int k = 0; k < record.frames.size(); ++k) {
                shown.insert(record.frames.picture(k));
            }
        }
    }
    const auto list = get_preload_list("Main Menu");
    EXPECT_EQ(shown, std::set<int>(list.begin(), list.end()));
    EXPECT_EQ(list.size(), 56u);
}

}  // namespace
