// Special tiles: the builder's block of category 7. "H" pastes its own tile
// with the ground's obstacle and a "." beside an "H" its end caps with their
// own obstacle shapes; "¤" shows a ground picture that blocks nothing; "h",
// "©", "ø", "[" and "]" are decorative tiles without an obstacle. Nothing is
// created: the two stamps of the map are moved and pasted. Depends on the
// builder's cell view (level/builder.h).
#include "gameplay/level/tiles.h"

#include "core/expression.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/layer_background.h"

namespace {

constexpr int kVisiblePaste = 0;
constexpr int kObstaclePaste = LayerBackground::kObstacleType;
// Obstacle Tile Paster directions: the ground cell's shape, and the caps of
// an "H" run on its left and right.
constexpr int kGroundObstacle = 16;
constexpr int kLeftCapObstacle = 12;
constexpr int kRightCapObstacle = 4;
// Tile Paster animations, by the characters that show them.
constexpr int kGroundTiles = 12;
constexpr int kSlashedOOverlays = 14;  // "ø", second paste
constexpr int kBracketTiles = 15;      // "[", "]"
constexpr int kSlashedOBase = 16;      // "ø", first paste: one picture
constexpr int kHTiles = 17;            // "H" and its caps
constexpr int kSmallHTiles = 18;       // "h"
constexpr int kCopyrightTiles = 19;    // "©"
// Directions of animation 17: left cap, middle piece, right cap.
constexpr int kLeftCapTile = 16;
constexpr int kMiddleTile = 8;
constexpr int kRightCapTile = 0;
constexpr int kKeepDirection = -1;
constexpr int kOpeningBracket = 0;
constexpr int kClosingBracket = 16;

void obstacle_stamp(Frame& frame, const BuilderCell& at, int direction) {
    Active& stamp = builder_tool(frame, type::ObstacleTilePaster);
    place_at(stamp, at.cx(), at.cy());
    stamp.set_direction(direction);
    stamp.paste_into_background(kObstaclePaste);
}

// direction kKeepDirection leaves the stamp's direction as the last cell set it.
void tile_stamp(Frame& frame, const BuilderCell& at, int animation, int direction) {
    Active& stamp = builder_tool(frame, type::TilePaster);
    place_at(stamp, at.cx(), at.cy());
    stamp.set_animation(animation);
    if (direction != kKeepDirection) {
        stamp.set_direction(direction);
    }
    stamp.paste_into_background(kVisiblePaste);
}

}  // namespace

void paste_ground_picture(Frame& frame, const BuilderCell& at) {
    tile_stamp(frame, at, kGroundTiles, pick_random(12, 0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31));
}

void Frame5::builder_tiles() {
    const BuilderCell at(*this);
    event();
    if (at.is('H')) {
        obstacle_stamp(*this, at, kGroundObstacle);
        tile_stamp(*this, at, kHTiles, kMiddleTile);
    }
    // A "." between two "H" cells gets both caps.
    event();
    if (at.is('.') && at.right() == "H") {
        obstacle_stamp(*this, at, kLeftCapObstacle);
        tile_stamp(*this, at, kHTiles, kLeftCapTile);
    }
    event();
    if (at.is('.') && at.left() == "H") {
        obstacle_stamp(*this, at, kRightCapObstacle);
        tile_stamp(*this, at, kHTiles, kRightCapTile);
    }
    event();
    if (at.is('h')) {
        tile_stamp(*this, at, kSmallHTiles, pick_random(4, 0, 8, 16, 24));
    }
    event();
    if (at.is('\xA4')) {  // ¤
        paste_ground_picture(*this, at);
    }
    event();
    if (at.is('\xA9')) {  // ©
        tile_stamp(*this, at, kCopyrightTiles, pick_random(8, 0, 1, 2, 3, 4, 5, 6, 7));
    }
    event();
    if (at.is('\xF8')) {  // ø: animation 16 has one picture, whatever the direction
        tile_stamp(*this, at, kSlashedOBase, kKeepDirection);
        tile_stamp(*this, at, kSlashedOOverlays, pick_random(4, 0, 8, 16, 24));
    }
    event();
    if (at.is(']')) {
        tile_stamp(*this, at, kBracketTiles, kClosingBracket);
    }
    event();
    if (at.is('[')) {
        tile_stamp(*this, at, kBracketTiles, kOpeningBracket);
    }
}
