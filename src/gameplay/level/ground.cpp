// Ground: the first events of every builder pass (the ground tile of any
// ground character, the inner-corner pieces of a non-ground cell between two
// ground neighbours) and the block of category 0 (edge tiles of "%", the
// ground decorations of "M", "m", "B", "b", "R" and "r"). Every random choice
// comes from the shared generator in event order, so a map looks the same on
// every visit. Depends on the builder's cell view (level/builder.h).
#include "core/expression.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/layer_background.h"

namespace {

constexpr int kVisiblePaste = 0;
constexpr int kObstaclePaste = LayerBackground::kObstacleType;
// The Obstacle Tile Paster's direction that holds the ground cell's shape.
constexpr int kGroundObstacleDirection = 16;
// Tile Paster animations: ground tiles, and the edge pieces of "%".
constexpr int kGroundTiles = 12;
constexpr int kEdgeTiles = 13;
// Static Decoration & Animation animations.
constexpr int kDecorations = 12;
constexpr int kInnerCorners = 15;
constexpr unsigned kCornerLayer = 5;
constexpr unsigned kLargeDecorationLayer = 1;
constexpr unsigned kSmallDecorationLayer = 2;
constexpr double kLargeDecorationScale = 3.0;
constexpr double kSmallDecorationScale = 2.5;
constexpr int kHalfTransparent = 128;  // blend coefficient: alpha 127

// Creates an inner-corner piece at the cell centre.
void inner_corner(Frame5& frame, const BuilderCell& at, int angle) {
    Active* corner = create_level_active(frame, type::StaticDecorationAnimation, kCornerLayer);
    if (corner == nullptr) {
        return;
    }
    place_at(*corner, at.cx(), at.cy());
    if (angle != 0) {
        corner->set_angle(angle);
    }
    corner->set_animation(kInnerCorners);
}

// A ground decoration: frame 0, 1 or 2 of animation 12, large and
// half-transparent on layer 1 or small and opaque on layer 2.
enum class Decoration { large, small };

void ground_decoration(Frame5& frame, const BuilderCell& at, Decoration size, int picture) {
    const bool large = size == Decoration::large;
    Active* decoration = create_level_active(frame, type::StaticDecorationAnimation,
                                             large ? kLargeDecorationLayer : kSmallDecorationLayer);
    if (decoration == nullptr) {
        return;
    }
    place_at(*decoration, at.cx(), at.cy());
    decoration->set_angle(random_int(360));
    // "B" sets its animation before its scale; the order changes nothing seen.
    decoration->set_scale(large ? kLargeDecorationScale : kSmallDecorationScale);
    decoration->set_animation(kDecorations);
    if (large) {
        decoration->color.set_blend_coefficient(kHalfTransparent);
    }
    if (picture != 0) {
        decoration->force_frame(picture);
    }
}

// An edge piece of "%" above (dy from -24, 6 places) or below (from +20, 4
// places) the cell, up to 7 pixels either side of its centre.
void edge_tile(Frame5& frame, const BuilderCell& at, bool upper) {
    Active& tile = builder_tool(frame, type::TilePaster);
    const double x = random_int(15) + at.cx() - 7;
    const double y = upper ? random_int(6) + at.cy() - 24 : random_int(4) + at.cy() + 20;
    place_at(tile, x, y);
    tile.set_animation(kEdgeTiles);
    tile.set_direction(upper ? pick_random(2, 0, 16) : pick_random(2, 8, 24));
    tile.paste_into_background(kVisiblePaste);
}

}  // namespace

void Frame5::builder_ground_tile() {
    const BuilderCell at(*this);
    event();
    if (at.in_category(category::kGround)) {
        Active& obstacle = builder_tool(*this, type::ObstacleTilePaster);
        place_at(obstacle, at.cx(), at.cy());
        obstacle.set_direction(kGroundObstacleDirection);
        obstacle.paste_into_background(kObstaclePaste);
        Active& tile = builder_tool(*this, type::TilePaster);
        place_at(tile, at.cx(), at.cy());
        tile.set_animation(kGroundTiles);
        tile.set_direction(pick_random(12, 0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31));
        tile.paste_into_background(kVisiblePaste);
    }
    // Inner corners: only the four pairs of a vertical and a horizontal
    // neighbour, in this order.
    const bool open = !at.is_ground(at.cell());
    const bool above = at.is_ground(at.above());
    const bool below = at.is_ground(at.below());
    const bool left = at.is_ground(at.left());
    const bool right = at.is_ground(at.right());
    event();
    if (open && below && left) {
        inner_corner(*this, at, 0);
    }
    event();
    if (open && below && right) {
        inner_corner(*this, at, 90);
    }
    event();
    if (open && above && right) {
        inner_corner(*this, at, 180);
    }
    event();
    if (open && above && left) {
        inner_corner(*this, at, 270);
    }
}

void Frame5::builder_ground() {
    const BuilderCell at(*this);
    event();
    if (at.is('%') && !at.is_ground(at.above())) {
        edge_tile(*this, at, true);
    }
    event();
    if (at.is('%') && !at.is_ground(at.below())) {
        edge_tile(*this, at, false);
    }
    const struct {
        char character;
        Decoration size;
        int picture;
    } decorations[] = {
        {'M', Decoration::large, 0}, {'m', Decoration::small, 0}, {'B', Decoration::large, 1},
        {'b', Decoration::small, 1}, {'R', Decoration::large, 2}, {'r', Decoration::small, 2},
    };
    for (const auto& decoration : decorations) {
        event();
        if (at.is(decoration.character)) {
            ground_decoration(*this, at, decoration.size, decoration.picture);
        }
    }
}
