// Level-object behaviours: the block of the tick that gives the map's objects
// their life, in its fixed order, and its first steps: plants sway on a sine
// curve, glows flicker and pulse, fogs turn, fireflies drift about their home
// on a damped spring pushed at random. The water and effect sprites are in
// water_sprites.cpp, the altars, people and birds in altars_people_birds.cpp.
// Every step is one pass over its type in list order; the random draws follow
// that order. Depends on the expression helpers and rules/level_objects.h.
#include "gameplay/rules/level_objects.h"

#include <cmath>
#include <span>

#include "core/expression.h"
#include "core/numeric.h"
#include "gameplay/frame5.h"
#include "objects/type_ids.h"

namespace {

constexpr int kWaveSine = 0;

// The glows, then the fogs, type after type.
constexpr int kGlowTypes[] = {type::Glow1, type::Glow2, type::Glow3, type::Glow4};
constexpr int kFogTypes[] = {type::Fog5, type::Fog6};

constexpr int kGlowJitterChoices = 41;  // degrees -20 to +20
constexpr int kGlowJitterOffset = 20;

// Fireflies: the look follows the speed in 1/100 pixel a tick.
constexpr float kFireflyMinYScale = 0.2f;
constexpr float kFireflyMaxYScale = 1.7f;
constexpr float kStretchFromSpeed = 100;
constexpr float kStretchFullSpeed = 300;
constexpr float kUnstretched = 1.0f;
constexpr float kFullStretch = 3.5f;
constexpr float kFaintBelowSpeed = 150;
constexpr float kOpaqueFromSpeed = 300;
constexpr float kFaintBlend = 200;

template <class Action>
void for_each_of_types(Frame& frame, std::span<const int> types, Action action) {
    for (const int id : types) {
        for_each_active(frame, id, action);
    }
}

}  // namespace

void Frame5::block_level_objects() {
    scenery_sine_rotators();
    scenery_glows_and_fogs();
    scenery_fireflies();
    altar_pictures();
    water_sprites();
    people_greetings();
    step_smoke();
    birds();
}

void Frame5::scenery_sine_rotators() {
    using namespace sine_rotator;
    event();
    for_each_active(*this, type::SineRotator, [](Active& plant) {
        ObjectValues& v = *plant.alterables;
        v.set(kPhase, std::fmod(v.get(kPhase) + 1, v.get(kPeriod)));
    });
    event();
    for_each_active(*this, type::SineRotator, [](Active& plant) {
        const ObjectValues& v = *plant.alterables;
        const float amplitude = static_cast<float>(v.get(kAmplitude));
        plant.set_angle(v.get(kRestAngle) + wave_value(kWaveSine, static_cast<float>(v.get(kPhase)),
                                                       0, static_cast<float>(v.get(kPeriod)),
                                                       -amplitude, amplitude));
    });
}

void Frame5::scenery_glows_and_fogs() {
    using namespace glow;
    event();
    for_each_of_types(*this, kGlowTypes, [](Active& glow) {
        glow.set_angle(glow.get_angle() + random_int(kGlowJitterChoices) - kGlowJitterOffset);
    });

    // Only the glows with a period pulse.
    event();
    for_each_of_types(*this, kGlowTypes, [](Active& glow) {
        ObjectValues& v = *glow.alterables;
        if (v.get(kPeriod) > 0) {
            v.set(kPhase, std::fmod(v.get(kPhase) + 1, v.get(kPeriod)));
        }
    });
    for_each_of_types(*this, kGlowTypes, [](Active& glow) {
        const ObjectValues& v = *glow.alterables;
        if (v.get(kPeriod) > 0) {
            glow.color.set_blend_coefficient(truncate_to_int(wave_value(
                kWaveSine, static_cast<float>(v.get(kPhase)), 0, static_cast<float>(v.get(kPeriod)),
                static_cast<float>(v.get(kPulseFrom)), static_cast<float>(v.get(kPulseTo)))));
        }
    });

    event();
    for_each_of_types(*this, kFogTypes, [](Active& fog) {
        const ObjectValues& v = *fog.alterables;
        fog.set_angle(fog.get_angle() + v.get(fog::kTurning) * v.get(fog::kStep));
    });
}

void Frame5::scenery_fireflies() {
    using namespace firefly;
    const auto each = [&](auto action) {
        event();
        for_each_active(*this, type::Firefly, action);
    };

    // Movement: the velocity carries sub-pixel remainders into whole pixels.
    each([](Active& f) { f.alterables->add(kRemainderX, f.alterables->get(kVelocityX) / 100); });
    each([](Active& f) { f.alterables->add(kRemainderY, f.alterables->get(kVelocityY) / 100); });
    each([](Active& f) { f.set_x(f.x + truncate_to_int(f.alterables->get(kRemainderX))); });
    each([](Active& f) { f.set_y(f.y + truncate_to_int(f.alterables->get(kRemainderY))); });
    each([](Active& f) {
        f.alterables->sub(kRemainderX, truncate_to_int(f.alterables->get(kRemainderX)));
    });
    each([](Active& f) {
        f.alterables->sub(kRemainderY, truncate_to_int(f.alterables->get(kRemainderY)));
    });
    each([](Active& f) {
        ObjectValues& v = *f.alterables;
        const double dx = v.get(kHomeX) - f.x;
        const double dy = v.get(kHomeY) - f.y;
        v.set(kDistance, std::sqrt(dx * dx + dy * dy));
    });
    each([](Active& f) {
        const float push = static_cast<float>(f.alterables->get(kPush));
        f.alterables->add(kVelocityX, random_range(-push, push));
    });
    each([](Active& f) {
        const float push = static_cast<float>(f.alterables->get(kPush));
        f.alterables->add(kVelocityY, random_range(-push, push));
    });
    // The pull grows with the distance; on the home coordinate it points +.
    const auto pull = [](const ObjectValues& v) {
        return v.get(kDistance) / (v.get(kSoftness) / 10);
    };
    each([&](Active& f) {
        ObjectValues& v = *f.alterables;
        v.add(kVelocityX, v.get(kHomeX) < f.x ? -pull(v) : pull(v));
    });
    each([&](Active& f) {
        ObjectValues& v = *f.alterables;
        v.add(kVelocityY, v.get(kHomeY) < f.y ? -pull(v) : pull(v));
    });
    each([](Active& f) {
        ObjectValues& v = *f.alterables;
        v.set(kVelocityX, v.get(kDamping) / 100 * v.get(kVelocityX));
    });
    each([](Active& f) {
        ObjectValues& v = *f.alterables;
        v.set(kVelocityY, v.get(kDamping) / 100 * v.get(kVelocityY));
    });

    // Appearance: a new flicker every tick; fast fireflies stretch along
    // their path and show fully, slow ones are faint.
    const auto speed = [](const Active& f) {
        const ObjectValues& v = *f.alterables;
        return static_cast<float>(std::sqrt(v.get(kVelocityX) * v.get(kVelocityX) +
                                            v.get(kVelocityY) * v.get(kVelocityY)));
    };
    each([](Active& f) { f.set_y_scale(random_range(kFireflyMinYScale, kFireflyMaxYScale)); });
    each([&](Active& f) {
        f.set_x_scale(map_range(speed(f), kStretchFromSpeed, kStretchFullSpeed, kUnstretched,
                                kFullStretch, true));
    });
    each([](Active& f) {
        const ObjectValues& v = *f.alterables;
        f.set_angle(math_atan2(v.get(kVelocityY), -v.get(kVelocityX)));
    });
    each([&](Active& f) {
        f.color.set_blend_coefficient(truncate_to_int(
            map_range(speed(f), kFaintBelowSpeed, kOpaqueFromSpeed, kFaintBlend, 0, true)));
    });
}
