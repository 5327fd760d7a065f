// The "Gameplay" preload list follows from the catalogue: every picture of the
// image table except entry 0 and the pictures that only the title and menu
// types show. A picture that no type shows stays in the list, so a world's
// level pictures drawn by index are decoded before play.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "graphics/image_table.h"
#include "objects/families.h"

namespace {

void add_pictures(std::span<const ObjectType> family, std::set<int>& pictures) {
    for (const ObjectType& t : family) {
        if (t.kind == ObjectKind::Backdrop) {
            pictures.insert(t.backdrop.picture);
        }
        for (const AnimationRecord& record : t.active.animations) {
            for (int k = 0; k < record.frames.size(); ++k) {
                pictures.insert(record.frames.picture(k));
            }
        }
    }
}

TEST(GameplayPreload, IsEveryPictureButEntryZeroAndThoseOnlyTitleAndMenuShow) {
    std::set<int> title_and_menu;
    add_pictures(title_types(), title_and_menu);
    add_pictures(menu_types(), title_and_menu);
    std::set<int> in_play;
    for (auto family : {player_types(), terrain_types(), inventory_types(), play_types(),
                        bitmap_text_types(), decoration_types(), creature_types()}) {
        add_pictures(family, in_play);
    }

    std::set<int> expected;
    for (int i = 1; i < kImageTableSize; ++i) {
        if (!title_and_menu.contains(i) || in_play.contains(i)) {
            expected.insert(i);
        }
    }
    const auto list = get_preload_list("Gameplay");
    const std::set<int> listed(list.begin(), list.end());
    for (int i : expected) {
        EXPECT_TRUE(listed.contains(i)) << "picture " << i << " is not preloaded";
    }
    for (int i : listed) {
        EXPECT_TRUE(expected.contains(i)) << "picture " << i << " is preloaded for nothing";
    }
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    // The fullscreen label's second picture is the menu's alone; 2075 is shown
    // by no type and stays.
    EXPECT_FALSE(expected.contains(189));
    EXPECT_TRUE(expected.contains(2075));
}

}  // namespace
