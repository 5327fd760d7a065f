/*
 * Builds the eight frames at the first call of get_frames, all with that call's manager, and
 * returns the same table at every later call, whatever manager it passes; destroy_frames deletes
 * every frame, nulls its slot and lets the next call build anew.
 */
#include "frames/frames_table.h"

#include "frames/frame1.h"
#include "frames/frame2.h"
#include "frames/frame3.h"
#include "frames/frame4.h"
#include "frames/frame6.h"
#include "frames/frame7.h"
#include "frames/frame8.h"
#include "gameplay/rules/frame5.h"

namespace {
FramesTable table {};
bool built = false;
}  // namespace

FramesTable& get_frames(GameManager* manager) {
    if (!built) {
        table = {new Frame1(manager), new Frame2(manager), new Frame3(manager),
                 new Frame4(manager), new Frame5(manager), new Frame6(manager),
                 new Frame7(manager), new Frame8(manager)};
        built = true;
    }
    return table;
}

void destroy_frames() {
    for (Frame*& frame : table) {
        delete frame;
        frame = nullptr;
    }
    built = false;
}
