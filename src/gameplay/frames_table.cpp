/*
 * Builds the game's frames table: one instance of each of the eight frame classes, all constructed
 * against the same manager.
 */
#include "gameplay/frames_table.h"

#include "frames/frame1.h"
#include "frames/frame2.h"
#include "frames/frame3.h"
#include "frames/frame4.h"
#include "frames/frame6.h"
#include "frames/frame7.h"
#include "frames/frame8.h"
#include "gameplay/frame5.h"

FramesTable make_game_frames(GameManager* manager) {
    // The order in this list sets each frame's index, so Frame5 sits at index 4.
    return {std::make_unique<Frame1>(manager), std::make_unique<Frame2>(manager),
            std::make_unique<Frame3>(manager), std::make_unique<Frame4>(manager),
            std::make_unique<Frame5>(manager), std::make_unique<Frame6>(manager),
            std::make_unique<Frame7>(manager), std::make_unique<Frame8>(manager)};
}
