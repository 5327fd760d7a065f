// The level builder's view of one map cell: the strings and centre that loop
// "Terrain X" stores in Scenery Generator Variables, tested against the
// character sets of Scenery Generator Constants. Every test compares bytes:
// a 0x00 in a row is a character like any other, never an end of text. Used
// only by the builder's files under gameplay/level/. Depends on the frame's
// holders and core/string_helpers.h.
#pragma once

#include <string>

class Active;
class Frame;
class FrameObject;
class ObjectStrings;

// Scenery Generator Variables: the current cell, written by "Terrain X".
namespace scenery_string {
constexpr unsigned kCell = 0;
constexpr unsigned kAbove = 1;
constexpr unsigned kBelow = 2;
constexpr unsigned kLeft = 3;
constexpr unsigned kRight = 4;
}  // namespace scenery_string
namespace scenery_value {
constexpr unsigned kCentreX = 0;
constexpr unsigned kCentreY = 1;
}  // namespace scenery_value

// Scenery Generator Constants string k is the character set of category k.
namespace category {
constexpr unsigned kGround = 0;
constexpr unsigned kContainers = 2;
constexpr unsigned kPlantsA = 3;
constexpr unsigned kPlantsB = 4;
constexpr unsigned kCreatures = 5;
constexpr unsigned kWater = 6;
constexpr unsigned kTiles = 7;
constexpr unsigned kMarkers = 9;
}  // namespace category

// The cell as one builder pass reads it: views of the holders' texts.
// Nothing in a pass writes the holders, so the views hold for every event of
// the pass.
class BuilderCell {
public:
    explicit BuilderCell(Frame& frame);

    const std::string& cell() const { return cell_; }
    const std::string& above() const { return above_; }
    const std::string& below() const { return below_; }
    const std::string& left() const { return left_; }
    const std::string& right() const { return right_; }
    double cx() const { return cx_; }
    double cy() const { return cy_; }

    // The cell is in the character set of category k ("" is in every set).
    bool in_category(unsigned k) const;
    // The text is in the ground set ("" counts as ground).
    bool is_ground(const std::string& text) const;
    // Exact test: the cell is this one byte ("" never is).
    bool is(char c) const { return cell_.size() == 1 && cell_[0] == c; }

private:
    BuilderCell(const FrameObject& variables, const FrameObject& constants);

    const std::string &cell_, &above_, &below_, &left_, &right_;
    double cx_, cy_;
    const ObjectStrings& sets_;
};

// The first instance of a builder tool type (Tile Paster, Obstacle Tile
// Paster), which the frame's start-up creates once.
Active& builder_tool(Frame& frame, int type_id);
// Create action: an object of the type made at (0, 0) and added on the layer;
// null when the catalogue has no Active type of that id.
Active* create_level_active(Frame& frame, int type_id, unsigned layer);
// Position from the event's floating-point expressions, truncated toward zero.
void place_at(FrameObject& object, double x, double y);
