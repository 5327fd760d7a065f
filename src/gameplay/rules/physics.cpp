// Ground and air physics of the Alchemist: every tick its state (air, ground
// or hang) is decided from the previous tick's contacts, the keys change its
// speeds by the abilities of Modified Abilities, jumps and climbing start, its
// animation is chosen and movement sounds and step smoke are asked for; the
// group's last event switches to swimming once the Alchemist is below the
// water surface. Depends on gameplay/alchemist.h for the value layout and on
// the holders for the keys and the tick counter.
#include <cmath>
#include <string>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/selection.h"

namespace {

// Sound Values: the request the "Sound" loop plays.
constexpr unsigned kSoundSourceX = 0;
constexpr unsigned kSoundEvent = 0;
constexpr unsigned kSoundVariant = 1;

constexpr int kStepSmokeAnimation = 12;
constexpr int kStepSmokeDrop = 12;  // below the Alchemist's hot spot
constexpr unsigned kStepSmokeTurn = 1;
constexpr int kSmokeTurnChoices = 5;  // turn -2 .. 2 degrees a tick

// Cadences on the main-group tick counter.
constexpr double kRunEffectEvery = 2;
constexpr double kFootstepEvery = 9;
constexpr double kClimbSoundEvery = 7;
constexpr double kClimbSoundAlsoEvery = 8;
constexpr double kHangSoundEvery = 14;

constexpr double kClimbingHoldsTimer = 5;

bool every(double ticks, double period) {
    return std::fmod(ticks, period) == 0;
}

}  // namespace

int facing_from_saved_direction(double direction) {
    return direction >= 8 && direction < 24 ? kFacingLeft : kFacingRight;
}

int saved_coordinate(double pixels) {
    // Far outside any map, yet boxes of any picture around it stay in range.
    constexpr double kLimit = 1 << 24;
    if (std::isnan(pixels)) {
        return 0;
    }
    return truncate_to_int(std::fmax(-kLimit, std::fmin(kLimit, pixels)));
}

Active& Frame5::alchemist() {
    return active_object(type::TheAlchemist);
}

double Frame5::ability(const std::string& key) {
    return ini_object(type::ModifiedAbilities).get_number(key, 0);
}

void Frame5::alchemist_sound_request(const std::string& variant) {
    FrameObject& sound = *get_instance(type::SoundValues);
    sound.alterables->set(kSoundSourceX, alchemist().x);
    sound.alterable_strings->set(kSoundEvent, "Footstep");
    sound.alterable_strings->set(kSoundVariant, variant);
    loop("Sound", 1, &Frame5::loop_sound, LoopChain::own);
}

void Frame5::block_physics() {
    using namespace alchemist_value;
    using namespace keyboard_value;
    namespace anim = alchemist_animation;

    in_group(group_physics, [&] {
        Active& self = alchemist();
        ObjectValues& v = *self.alterables;
        ObjectStrings& state_name = *self.alterable_strings;
        const ObjectValues& keys = keyboard_variables();
        const double horizontal = keys.get(kHorizontalHeld);
        const double vertical = keys.get(kVerticalHeld);
        const bool grip = keys.get(kGripHeld) == 1;
        const bool jump = keys.get(kJumpPressed) == 1;
        const double ticks = frame_variables().get(frame_value::kMainTicks);

        // The first tick out of the water.
        in_group(group_swim_exit, [&] {
            event();
            self.set_angle(0);
            self.restore_speed();
            groups.set(group_swim_exit, false);
        });

        event();
        v.set(kState, alchemist_state::kAir);
        state_name.set(alchemist_string::kStateName, "Air");
        if (v.get(kFloor) == 1) {
            v.set(kState, alchemist_state::kGround);
            state_name.set(alchemist_string::kStateName, "Ground");
        }

        event();
        if (grip && vertical < 1 && v.get(kCeiling) == 1 && ability(ability::kHangPower) == 1) {
            v.set(kState, alchemist_state::kHang);
            state_name.set(alchemist_string::kStateName, "Hang");
        }

        event();
        if ((v.get(kYSpeed) > 0 && v.get(kState) != alchemist_state::kGround) || vertical != 0) {
            v.set(kClimbing, 1);
        }
        event();
        if (!grip || ability(ability::kClimbPower) == 0 ||
            (self.direction == kFacingLeft && v.get(kWallLeft) == 0) ||
            (self.direction == kFacingRight && v.get(kWallRight) == 0)) {
            v.set(kClimbing, 0);
        }

        // Limit and acceleration of the state this tick.
        const std::string state = state_name.get(alchemist_string::kStateName);
        const double limit = ability("X " + state + " Limit");
        const double acceleration = ability("X " + state + " Acceleration");
        event();
        if (horizontal == -1 && v.get(kXSpeed) > -limit) {
            v.set(kXSpeed, std::fmax(v.get(kXSpeed) - acceleration, -limit));
        }
        event();
        if (horizontal == 1 && v.get(kXSpeed) < limit) {
            v.set(kXSpeed, std::fmin(v.get(kXSpeed) + acceleration, limit));
        }
        // In the air nothing clamps, so a walljump keeps its speed.
        event();
        if (v.get(kState) != alchemist_state::kAir) {
            v.set(kXSpeed, clamp_value(static_cast<float>(v.get(kXSpeed)),
                                       static_cast<float>(-limit), static_cast<float>(limit)));
        }
        // Friction stops at 0 and never turns the speed round.
        event();
        if (horizontal == 0 && v.get(kXSpeed) < 0) {
            v.set(kXSpeed, std::fmin(v.get(kXSpeed) + acceleration, 0.0));
        }
        event();
        if (horizontal == 0 && v.get(kXSpeed) > 0) {
            v.set(kXSpeed, std::fmax(v.get(kXSpeed) - acceleration, 0.0));
        }

        event();
        v.set(kYSpeed,
              std::fmin(v.get(kYSpeed) + ability(ability::kGravity), ability(ability::kFallLimit)));
        event();
        if (v.get(kState) == alchemist_state::kHang) {
            v.set(kYSpeed, 0);
        }
        event();
        if (v.get(kClimbing) == 1) {
            v.set(kYSpeed, vertical == -1  ? -ability(ability::kClimbSpeed)
                           : vertical == 1 ? ability(ability::kClimbSpeed)
                                           : 0.0);
        }

        event();
        v.set(kWallLeaveTimer, std::fmax(v.get(kWallLeaveTimer) - 1, 0.0));
        if (v.get(kClimbing) == 1) {
            v.set(kWallLeaveTimer, kClimbingHoldsTimer);
        }

        // Up within the first four ticks after climbing ended pulls the
        // Alchemist over the wall's top, toward the side it faces.
        event();
        if (vertical == -1 && ability(ability::kClimbSpeed) > 0 && v.get(kWallLeaveTimer) > 0 &&
            v.get(kWallLeaveTimer) < kClimbingHoldsTimer) {
            const auto pull = static_cast<float>(ability(ability::kPullUpXSpeed));
            v.set(kXSpeed, map_range(static_cast<float>(self.direction), kFacingRight, kFacingLeft,
                                     pull, -pull, false));
            v.set(kYSpeed, -ability(ability::kPullUpYSpeed));
        }

        event();
        if (grip && v.get(kState) == alchemist_state::kGround && v.get(kRoofNear) == 1 &&
            ability(ability::kHangPower) == 1) {
            v.set(kYSpeed, -ability(ability::kRoofJumpStrength));
            alchemist_sound_request("Jump");
        }

        event();
        if (jump && v.get(kState) == alchemist_state::kGround) {
            v.set(kYSpeed, -ability(ability::kJumpStrength));
            alchemist_sound_request("Jump Underwater=" + double_to_string(v.get(kUnderWater)));
        }

        // Off a wall: away from the side faced.
        event();
        if (jump && v.get(kClimbing) == 1) {
            const auto push = static_cast<float>(ability(ability::kWalljumpXSpeed));
            v.set(kYSpeed, -ability(ability::kWalljumpYStrength));
            v.set(kXSpeed, map_range(static_cast<float>(self.direction), kFacingRight, kFacingLeft,
                                     -push, push, false));
            v.set(kWallLeaveTimer, 0);
            alchemist_sound_request("Jump");
        }
        // Just after leaving a wall: toward the side now faced.
        event();
        if (jump && v.get(kWallLeaveTimer) > 0 && v.get(kState) == alchemist_state::kAir &&
            v.get(kClimbing) == 0) {
            const auto push = static_cast<float>(ability(ability::kWalljumpXSpeed));
            v.set(kYSpeed, -ability(ability::kWalljumpYStrength));
            v.set(kXSpeed, map_range(static_cast<float>(self.direction), kFacingRight, kFacingLeft,
                                     push, -push, false));
            v.set(kWallLeaveTimer, 0);
            alchemist_sound_request("Jump");
        }

        event();
        if (v.get(kState) == alchemist_state::kGround && v.get(kClimbing) == 0 &&
            v.get(kXSpeed) == 0) {
            self.set_animation(anim::kStanding);
        }
        event();
        if (v.get(kState) == alchemist_state::kGround && v.get(kClimbing) == 0 &&
            v.get(kXSpeed) != 0) {
            self.set_animation(anim::kWalking);
        }

        event();
        if (v.get(kState) == alchemist_state::kGround &&
            std::fabs(v.get(kXSpeed)) >= ability(ability::kRunEffectThreshold) &&
            every(ticks, kRunEffectEvery)) {
            EventSelection selection(*this);
            FrameObject& smoke = selection.create(
                create_object_of_type(type::StepSmoke, self.x, self.y + kStepSmokeDrop).object,
                static_cast<unsigned>(self.layer));
            static_cast<Active&>(smoke).set_animation(kStepSmokeAnimation);
            smoke.alterables->set(kStepSmokeTurn, random_int(kSmokeTurnChoices) - 2);
            smoke.move_in_front_of(&self);
        }

        event();
        if (v.get(kState) == alchemist_state::kAir && v.get(kClimbing) == 0) {
            self.set_animation(v.get(kYSpeed) < 0 ? anim::kRising : anim::kFalling);
        }
        // A still climber or hanger shows the animation's first frame; the
        // restore step at the end of the tick releases the forced frame.
        event();
        if (v.get(kState) >= alchemist_state::kAir && v.get(kClimbing) == 1) {
            self.set_animation(anim::kClimbing);
            if (v.get(kYSpeed) == 0) {
                self.force_frame(0);
            }
        }
        event();
        if (v.get(kState) == alchemist_state::kHang) {
            self.set_animation(anim::kHanging);
            if (v.get(kXSpeed) == 0) {
                self.force_frame(0);
            }
        }

        event();
        if (v.get(kState) == alchemist_state::kGround && horizontal != 0 &&
            every(ticks, kFootstepEvery)) {
            alchemist_sound_request("Step Underwater=" + double_to_string(v.get(kUnderWater)));
        }
        event();
        if (v.get(kClimbing) == 1 && vertical != 0 && ability(ability::kClimbSpeed) > 0 &&
            (every(ticks, kClimbSoundEvery) || every(ticks, kClimbSoundAlsoEvery))) {
            alchemist_sound_request("Climb");
        }
        event();
        if (v.get(kState) == alchemist_state::kHang && horizontal != 0 &&
            ability(ability::kHangPower) == 1 && every(ticks, kHangSoundEvery)) {
            alchemist_sound_request("Hang");
        }

        event();
        alchemist_enter_water();
    });
}
