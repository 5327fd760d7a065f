// The main menu's labels, hints and links, with the real picture set at the
// places the menu puts them: no two of one page overlap, in any of their
// frames (see menu_harness.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "menu_harness.h"
#include "runtime/backdrop.h"
#include "runtime/layer.h"

namespace {

using namespace menu_harness;

struct Box {
    std::string what;
    int left, top, right, bottom;  // right and bottom excluded
};

class MenuLayoutTest : public MenuTest {
protected:
    // The box of every frame of an Active, together.
    Box active_box(int type_id, int frames) {
        Active& active = object(type_id);
        Box box{active.name, 1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (int f = 0; f < frames; ++f) {
            active.force_frame(f);
            active.update_image();
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            active.get_box(x1, y1, x2, y2);
            box = {box.what, std::min(box.left, x1), std::min(box.top, y1), std::max(box.right, x2),
                   std::max(box.bottom, y2)};
        }
        return box;
    }
};

TEST_F(MenuLayoutTest, NoTwoWordsOfAPageOverlap) {
    start_menu();
    // What a player reads: the title, the items, the hints and the links
    // (the panels and information pictures lie beneath them by design).
    const int backdrop_types[] = {
        type::SaltOfEmbersTitle, type::TutorialLabel,       type::PlayLabel,    type::EraseLabel,
        type::OptionsLabel,      type::FilmMusicLabel,      type::CreditsLabel, type::ExitLabel,
        type::BackLabel,         type::PressEnterToContinue};
    std::vector<Box> boxes;
    for (const auto& backdrop : menu().layers[0]->backdrops) {
        const auto* b = static_cast<const Backdrop*>(backdrop.get());
        if (std::find(std::begin(backdrop_types), std::end(backdrop_types), b->id) !=
            std::end(backdrop_types)) {
            ASSERT_NE(b->picture, nullptr) << b->name;
            b->picture->load();
            boxes.push_back(
                {b->name, b->x, b->y, b->x + b->picture->width, b->y + b->picture->height});
        }
    }
    const std::pair<int, int> actives[] = {
        {type::HoldEnterToEraseLabel, 1},
        {type::QualityLabel, 3},
        {type::FullscreenLabel, 2},
        {type::Slot1Label, 2},
        {type::Slot2Label, 2},
        {type::Slot3Label, 2},
        {type::RestartTheGameForWindowModeToUpdate, 1},
        {type::EmberSaltLink, 1},
        {type::DorvishMusicLink, 1},
        {type::DorvishLink, 1},
        {type::TovmereLink, 1},
        {type::CommunityLink, 1},
    };
    for (const auto& [type_id, frames] : actives) {
        boxes.push_back(active_box(type_id, frames));
    }
    ASSERT_EQ(boxes.size(), 30u);

    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_LT(a.left, a.right) << a.what;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.what << " (" << a.left << "," << a.top << ")-(" << a.right
                               << "," << a.bottom << ") overlaps " << b.what << " (" << b.left
                               << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
        }
    }
}

}  // namespace
