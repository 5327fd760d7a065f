// The main menu's labels, hints and links, with the real picture set at the
// places the menu puts them: no two of one page overlap, in any of their
// frames, and on every page the cursor's dot rests on the top edge of the
// label it selects, centred on it (see menu_harness.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// The box of a picture's pixels that are not clear, drawn with its top-left
// corner at (left, top).
Box shown_box(const std::string& what, Image& picture, int left, int top) {
    picture.load();
    Box box{what, 1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (*picture.pixel_at(x, y) >> 24 != 0) {
                box = {what, std::min(box.left, left + x), std::min(box.top, top + y),
                       std::max(box.right, left + x + 1), std::max(box.bottom, top + y + 1)};
            }
        }
    }
    return box;
}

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
            // A backdrop is drawn from its corner; what shows of it is its
            // pixels that are not clear.
            boxes.push_back(shown_box(b->name, *b->picture, b->x, b->y));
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

// The least plate the menu's labels keep around their letters.
constexpr int kLettersInside = 4;

// The selected label as drawn: a backdrop of the type on the cursor's page
// (Back stands on two), or the Active of the type in its current frame.
Box selected_label(Frame4& menu, int type_id, const Active& cursor) {
    for (const auto& backdrop : menu.layers[0]->backdrops) {
        auto* b = static_cast<Backdrop*>(backdrop.get());
        if (b->id == type_id && std::abs(b->y - cursor.y) < 256) {
            return shown_box(b->name, *b->picture, b->x, b->y);
        }
    }
    auto& label = static_cast<Active&>(*menu.get_instance(type_id));
    label.update_image();
    Image& picture = *label.get_image();
    return shown_box(label.name, picture, label.x - picture.hot_x, label.y - picture.hot_y);
}

TEST_F(MenuLayoutTest, TheCursorsDotRestsOnTheLabelItSelects) {
    constexpr int kLeft = keys::kLeft;
    constexpr int kRight = keys::kRight;
    constexpr int kEnter = keys::kEnter;
    constexpr int kEscape = keys::kEscape;
    start_menu();
    // Each page's labels from its cursor's first item, stepped through with
    // Right; the main cursor starts on Play, one step right of Tutorial.
    const auto check_page = [&](int cursor_type, std::vector<int> labels) {
        Active& cursor = object(cursor_type);
        for (size_t item = 0; item < labels.size(); ++item) {
            if (item > 0) {
                tap({kRight});
            }
            cursor.update_image();
            Image& dot = *cursor.get_image();
            const Box mark = shown_box("cursor", dot, cursor.x - dot.hot_x, cursor.y - dot.hot_y);
            const Box plate = selected_label(menu(), labels[item], cursor);
            const std::string what =
                plate.what + " under the cursor at x " + std::to_string(cursor.x) + ": dot (" +
                std::to_string(mark.left) + "," + std::to_string(mark.top) + ")-(" +
                std::to_string(mark.right) + "," + std::to_string(mark.bottom) + "), plate (" +
                std::to_string(plate.left) + "," + std::to_string(plate.top) + ")-(" +
                std::to_string(plate.right) + "," + std::to_string(plate.bottom) + ")";
            // Centred across, to the pixel (middles compared doubled).
            EXPECT_LE(std::abs((mark.left + mark.right) - (plate.left + plate.right)), 2) << what;
            // Its lower rows on the plate's top edge, short of the letters.
            EXPECT_LT(mark.top, plate.top) << what;
            EXPECT_GT(mark.bottom, plate.top) << what;
            EXPECT_LT(mark.bottom - plate.top, kLettersInside) << what;
        }
    };
    tap({kLeft});
    check_page(type::MainMenuSelector,
               {type::TutorialLabel, type::PlayLabel, type::EraseLabel, type::OptionsLabel,
                type::FilmMusicLabel, type::CreditsLabel, type::ExitLabel});
    for (int i = 0; i < 5; ++i) {
        tap({kLeft});
    }
    tap({kEnter});  // Play
    ASSERT_TRUE(menu().slot_page_group);
    tick();
    check_page(type::SlotMenuSelector,
               {type::Slot1Label, type::Slot2Label, type::Slot3Label, type::BackLabel});
    tap({kEscape});
    tap({kRight});
    tap({kRight});
    tap({kEnter});  // Options
    ASSERT_TRUE(menu().options_page_group);
    tick();
    check_page(type::OptionsMenuSelector,
               {type::QualityLabel, type::FullscreenLabel, type::BackLabel});
}

}  // namespace
