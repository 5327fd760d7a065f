// Water and effect sprites of the level-object block: bubbles drift with the
// stream they are in and pop near the surface, waves swell and vanish,
// glimmers fade in and out at random places along the surface, the distortion
// over the water scrolls, map effects show now and then, and the puffs of the
// Alchemist's steps rise, turn and fade. Depends on the expression helpers,
// runtime/selection.h and rules/level_objects.h.
#include <cmath>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/tuning.h"
#include "gameplay/frame5.h"
#include "gameplay/rules/level_objects.h"
#include "objects/type_ids.h"
#include "runtime/selection.h"

namespace {

constexpr int kWaveCosine = 1;

constexpr double kStreamDriftFactor = 45;  // a stream's direction in drift units
constexpr double kDriftUnitsPerPixel = 10;
constexpr int kPopDepth = 10;  // pixels below the surface where bubbles pop

constexpr double kPercent = 100;

constexpr int kGlimmerPeriodChoices = 25;  // a period of 5 to 29 ticks
constexpr int kGlimmerShortestPeriod = 5;
constexpr int kGlimmerBrightestChoices = 225;  // blend coefficient 0 to 224
constexpr float kInvisible = 255;

constexpr double kDistortionEvery = 2;   // ticks a pixel
constexpr int kDistortionPattern = 128;  // pixels after which it repeats

constexpr int kSmokeStepChoices = 4;  // -2 to +1 pixels a tick
constexpr int kSmokeBlendPerTick = 8;
constexpr double kSmokeLife = 32;  // ticks

}  // namespace

void Frame5::water_sprites() {
    // Streams and bubbles: a bubble in a stream takes the stream's drift.
    event();
    {
        const ObjectList& streams = get_instances(type::Stream);
        const ObjectList& bubbles = get_instances(type::WaterBubble);
        ObjectList in_streams;
        ObjectList in_water;
        if (!streams.empty() && !bubbles.empty() &&
            test_overlap_lists(streams, bubbles, in_streams, in_water)) {
            const double drift = in_streams[0]->alterables->get(stream::kPush) * kStreamDriftFactor;
            for (FrameObject* bubble : in_water) {
                bubble->alterables->set(water_bubble::kDrift, drift);
            }
        }
    }

    // The drift decays by one unit a tick toward 0.
    event();
    for_each_active(*this, type::WaterBubble, [](Active& bubble) {
        if (bubble.alterables->get(water_bubble::kDrift) < 0) {
            bubble.alterables->add(water_bubble::kDrift, 1);
        }
    });
    event();
    for_each_active(*this, type::WaterBubble, [](Active& bubble) {
        if (bubble.alterables->get(water_bubble::kDrift) > 0) {
            bubble.alterables->sub(water_bubble::kDrift, 1);
        }
    });
    event();
    for_each_active(*this, type::WaterBubble, [](Active& bubble) {
        bubble.set_x(bubble.x + truncate_to_int(bubble.alterables->get(water_bubble::kDrift) /
                                                kDriftUnitsPerPixel));
    });

    // Bubbles pop near the surface. A map without water has no surface to
    // test against; a bubble brought there stays until the map changes.
    event();
    if (const FrameObject* surface = find_instance(type::WaterSurface)) {
        const int pop_above = surface->y + kPopDepth;
        for_each_active(*this, type::WaterBubble, [&](Active& bubble) {
            if (bubble.y < pop_above) {
                bubble.destroy();
            }
        });
    }

    // Waves swell from nothing to their height at half their life and sink.
    event();
    for_each_active(*this, type::WaterWave,
                    [](Active& wave) { wave.alterables->add(water_wave::kAge, 1); });
    for_each_active(*this, type::WaterWave, [](Active& wave) {
        const ObjectValues& v = *wave.alterables;
        wave.set_y_scale(wave_value(kWaveCosine, static_cast<float>(v.get(water_wave::kAge)), 0,
                                    static_cast<float>(v.get(water_wave::kLife)),
                                    static_cast<float>(v.get(water_wave::kHeight) / kPercent), 0));
    });
    event();
    for_each_active(*this, type::WaterWave, [](Active& wave) {
        if (wave.alterables->get(water_wave::kAge) > wave.alterables->get(water_wave::kLife)) {
            wave.destroy();
        }
    });

    // Glimmers: placed anew along the surface when their phase is 0, then
    // faded in and out over their period.
    using namespace water_surface_glimmer;
    const auto to_place = [](const Active& glimmer) {
        return glimmer.alterables->get(kPhase) == 0;
    };
    event();
    for_each_active(*this, type::WaterSurfaceGlimmer, [&](Active& glimmer) {
        if (to_place(glimmer)) {
            const int width = glimmer.get_box_edge(2) - glimmer.get_box_edge(0);
            glimmer.set_x(-random_int(width - tuning::kLogicalWidth));
        }
    });
    for_each_active(*this, type::WaterSurfaceGlimmer, [&](Active& glimmer) {
        if (to_place(glimmer)) {
            glimmer.alterables->set(kPeriod,
                                    random_int(kGlimmerPeriodChoices) + kGlimmerShortestPeriod);
        }
    });
    for_each_active(*this, type::WaterSurfaceGlimmer, [&](Active& glimmer) {
        if (to_place(glimmer)) {
            glimmer.alterables->set(kBrightest, random_int(kGlimmerBrightestChoices));
        }
    });
    event();
    for_each_active(*this, type::WaterSurfaceGlimmer, [](Active& glimmer) {
        ObjectValues& v = *glimmer.alterables;
        v.set(kPhase, std::fmod(v.get(kPhase) + 1, v.get(kPeriod)));
    });
    for_each_active(*this, type::WaterSurfaceGlimmer, [](Active& glimmer) {
        const ObjectValues& v = *glimmer.alterables;
        glimmer.color.set_blend_coefficient(truncate_to_int(wave_value(
            kWaveCosine, static_cast<float>(v.get(kPhase)), 0, static_cast<float>(v.get(kPeriod)),
            static_cast<float>(v.get(kBrightest)), kInvisible)));
    });

    // The distortion scrolls one pixel left every second tick, in a pattern
    // that repeats every 128 pixels.
    event();
    for_each_active(*this, type::WaterDistortion, [](Active& distortion) {
        ObjectValues& v = *distortion.alterables;
        v.set(water_distortion::kParity,
              std::fmod(v.get(water_distortion::kParity) + 1, kDistortionEvery));
    });
    for_each_active(*this, type::WaterDistortion, [](Active& distortion) {
        if (distortion.alterables->get(water_distortion::kParity) == 0) {
            distortion.set_x(distortion.x - 1);
        }
    });
    for_each_active(*this, type::WaterDistortion, [](Active& distortion) {
        if (distortion.x == -kDistortionPattern) {
            distortion.set_x(0);
        }
    });

    // Map effects: when the countdown runs out the effect shows its
    // animation, which holds its last frame from then on.
    using namespace effect;
    event();
    for_each_active(*this, type::Effect, [](Active& effect) {
        ObjectValues& v = *effect.alterables;
        if (v.get(kCountdown) < 0) {
            effect.set_visible(true);
            effect.set_animation(truncate_to_int(v.get(kAnimation)));
            v.set(kCountdown,
                  v.get(kMinimumWait) + random_int(truncate_to_int(v.get(kRandomWait))));
        }
    });
    event();
    for_each_active(*this, type::Effect, [](Active& effect) {
        if (effect.is_animation(0)) {
            effect.alterables->sub(kCountdown, 1);
            effect.set_visible(false);
        }
    });
}

void Frame5::step_smoke() {
    using namespace step_smoke;
    event();
    for_each_active(*this, type::StepSmoke,
                    [](Active& puff) { puff.set_y(puff.y + 1 - random_int(kSmokeStepChoices)); });
    for_each_active(*this, type::StepSmoke, [](Active& puff) {
        puff.set_angle(puff.get_angle() + puff.alterables->get(kTurn));
    });
    for_each_active(*this, type::StepSmoke, [](Active& puff) {
        puff.color.set_blend_coefficient(
            truncate_to_int(puff.alterables->get(kAge) * kSmokeBlendPerTick));
    });
    for_each_active(*this, type::StepSmoke, [](Active& puff) { puff.alterables->add(kAge, 1); });
    event();
    for_each_active(*this, type::StepSmoke, [](Active& puff) {
        if (puff.alterables->get(kAge) == kSmokeLife) {
            puff.destroy();
        }
    });
}
