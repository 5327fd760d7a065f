// The Alchemist as the rules of play see it: the meaning of its alterable
// values and string, its animations and collision shapes, and the ability keys
// of Modified Abilities that its physics, swimming and movement read. Speeds
// are in 1/256 pixel per tick, positive to the right and downward.
#pragma once

namespace alchemist_value {
constexpr unsigned kXSpeed = 0;
constexpr unsigned kYSpeed = 1;
constexpr unsigned kXToMove = 2;  // pixels still to move; the fraction carries over
constexpr unsigned kYToMove = 3;
constexpr unsigned kWallLeft = 4;  // contacts the probes leave for the next tick
constexpr unsigned kWallRight = 5;
constexpr unsigned kCeiling = 6;
constexpr unsigned kFloor = 7;
constexpr unsigned kFirstStepProbe = 8;  // 8..12: obstacle at y-2 .. y+2 after an x step
constexpr unsigned kStepProbeCount = 5;
constexpr unsigned kState = 13;  // one of alchemist_state
constexpr unsigned kClimbing = 14;
constexpr unsigned kXUnit = 15;  // -1, 0 or +1
constexpr unsigned kYUnit = 16;
constexpr unsigned kSavedAnimation = 17;
constexpr unsigned kSavedFrame = 18;
constexpr unsigned kWallLeaveTimer = 19;  // 5 while climbing, then down to 0
constexpr unsigned kSavedAngle = 20;
constexpr unsigned kUnderWater = 21;
constexpr unsigned kSwimHeading = 22;  // degrees, 0 right, 90 up
constexpr unsigned kStreamPush = 23;   // added to the x speed when moving
constexpr unsigned kRoofNear = 24;     // obstacle 5 px above
}  // namespace alchemist_value

namespace alchemist_string {
constexpr unsigned kStateName = 0;  // "Air", "Ground" or "Hang"
}  // namespace alchemist_string

namespace alchemist_state {
constexpr double kHang = -1;
constexpr double kAir = 0;
constexpr double kGround = 1;
}  // namespace alchemist_state

namespace alchemist_animation {
constexpr int kStanding = 1;
constexpr int kWalking = 2;
constexpr int kRising = 7;
constexpr int kFalling = 8;
constexpr int kClimbing = 9;
constexpr int kMoveShape = 12;  // moving, vertical probes, containers
constexpr int kSideShape = 13;  // side probes
constexpr int kHanging = 14;
constexpr int kSwimming = 15;
constexpr int kDangerShape = 16;
}  // namespace alchemist_animation

// Directions the Alchemist faces.
constexpr int kFacingRight = 0;
constexpr int kFacingLeft = 16;

// A direction read from a save: the rules know only right (0) and left (16),
// so the left half-circle faces left and everything else right.
int facing_from_saved_direction(double direction);
// A coordinate read from a save, held far enough from the integer limits that
// collision boxes around it cannot overflow.
int saved_coordinate(double pixels);

namespace ability {
// "X " + state name + " Limit" / " Acceleration" are built from the state.
inline constexpr const char* kGravity = "Y Gravity";
inline constexpr const char* kFallLimit = "Y Fall Limit";
inline constexpr const char* kJumpStrength = "Y Jump Strength";
inline constexpr const char* kRoofJumpStrength = "Y Grab Roof Jump Strength";
inline constexpr const char* kWalljumpYStrength = "Walljump Y Jump Strength";
inline constexpr const char* kWalljumpXSpeed = "Walljump X Speed";
inline constexpr const char* kHangPower = "Hang Power";
inline constexpr const char* kClimbPower = "Climb Power";
inline constexpr const char* kClimbSpeed = "Climb Speed";
inline constexpr const char* kPullUpXSpeed = "Climb Pull Up X Speed";
inline constexpr const char* kPullUpYSpeed = "Climb Pull Up Y Speed";
inline constexpr const char* kRunEffectThreshold = "Run Effect X Threshold";
inline constexpr const char* kDownSlopeThreshold = "Ignore Down Slope Detection Threshold";
inline constexpr const char* kDisableSwim = "Disable Swim";
inline constexpr const char* kSwimDeceleration = "Swim Deceleration";
inline constexpr const char* kSwimAcceleration = "Swim Acceleration";
inline constexpr const char* kBoosterAcceleration = "Booster Acceleration";
inline constexpr const char* kFastAnimationThreshold = "Fast Animation Threshold";
inline constexpr const char* kBubbleThreshold = "Bubble Threshold";
inline constexpr const char* kMinimumWaterExitSpeed = "Minimum Water Exit Speed";
}  // namespace ability
