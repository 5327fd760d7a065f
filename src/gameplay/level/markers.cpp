// Markers: the builder's block of category 9. The digits "1" to "6" place a
// glow or a fog set up from the map's item "FX " + digit; "/" and "\" paste a
// slope's obstacle and decoration where ground meets them; "V" hangs a
// decoration on a ground neighbour; "^" and "v" are deadly spikes; "," an
// effect sprite; "$" the winning spot, "_" a hidden save point and "t" a
// teleporter. Depends on the builder's cell view (level/builder.h), the
// special tiles' ground picture (level/tiles.h), the effect item's rules
// (frames/level_items.h) and the frame's Tokenizer and Level Ini.
#include <cstdlib>
#include <iostream>

#include "core/expression.h"
#include "core/ini_text.h"
#include "core/numeric.h"
#include "frames/level_items.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "gameplay/level/map_group.h"
#include "gameplay/level/tiles.h"
#include "graphics/shader.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/layer_background.h"
#include "runtime/selection.h"
#include "runtime/string_tokenizer.h"

namespace {

namespace fx_token = level_items::fx_token;

constexpr int kObstaclePaste = LayerBackground::kObstacleType;
constexpr unsigned kDecorationLayer = 5;
constexpr unsigned kMarkerLayer = 4;
constexpr unsigned kEffectLayer = 5;
// Static Decoration & Animation: the slope pieces and the "V" pieces.
constexpr int kSlopeDecorations = 14;
constexpr int kHangingDecorations = 13;
constexpr int kDangerAnimation = 12;
constexpr int kSpikeOffset = 12;  // a spike sits this far below (above) the centre
constexpr int kHalfCell = 16;
// Effect values: countdown, minimum pause, extra pause.
constexpr unsigned kEffectCountdown = 0;
constexpr unsigned kEffectPause = 1;
constexpr unsigned kEffectExtraPause = 2;

// Glows and fogs: value 0 is 1 once set up; the pulse or drift in 1 to 4.
constexpr int kEffectGroup[] = {
    type::Glow1, type::Glow2, type::Glow3, type::Glow4, type::Fog5, type::Fog6, 0};
constexpr int kFogGroup[] = {type::Fog5, type::Fog6, 0};
constexpr unsigned kSetUp = 0;
constexpr unsigned kFirstBound = 1;   // fogs: rotation factor
constexpr unsigned kSecondBound = 2;  // fogs: rotation step
constexpr unsigned kPeriod = 3;
constexpr unsigned kPhase = 4;
constexpr int kEffectOfDigit[] = {type::Glow1, type::Glow2, type::Glow3,
                                  type::Glow4, type::Fog5,  type::Fog6};
constexpr int kFullTurnAndMore = 640;  // angle drawn, then wrapped into 0..360

// One slope piece: the obstacle shape, then the decoration turned by angle.
void slope(Frame& frame, const BuilderCell& at, int obstacle_direction, int angle) {
    Active& stamp = builder_tool(frame, type::ObstacleTilePaster);
    place_at(stamp, at.cx(), at.cy());
    stamp.set_direction(obstacle_direction);
    stamp.paste_into_background(kObstaclePaste);
    Active* piece = create_level_active(frame, type::StaticDecorationAnimation, kDecorationLayer);
    if (piece != nullptr) {
        place_at(*piece, at.cx(), at.cy());
        piece->set_angle(angle);
        piece->set_animation(kSlopeDecorations);
    }
}

// A "V" piece against the ground below (dy +16, turned over) or above (-16).
void hanging_decoration(Frame& frame, const BuilderCell& at, bool below) {
    Active* piece = create_level_active(frame, type::StaticDecorationAnimation, kDecorationLayer);
    if (piece == nullptr) {
        return;
    }
    piece->set_x(truncate_to_int(at.cx() + random_int(32) - kHalfCell));
    piece->set_y(truncate_to_int(below ? at.cy() + kHalfCell : at.cy() - kHalfCell));
    if (below) {
        piece->set_angle(180);
    }
    piece->set_animation(kHangingDecorations);
}

void spike(Frame& frame, const BuilderCell& at, bool upside_down) {
    Active* danger = create_level_active(frame, type::Dangers, kMarkerLayer);
    if (danger == nullptr) {
        return;
    }
    place_at(*danger, at.cx(), upside_down ? at.cy() - kSpikeOffset : at.cy() + kSpikeOffset);
    if (upside_down) {
        danger->set_angle(180);
    }
    danger->set_animation(kDangerAnimation);
}

void marker(Frame& frame, const BuilderCell& at, int type_id) {
    if (FrameObject* made = place_object(frame, type_id, 0, 0, kMarkerLayer)) {
        place_at(*made, at.cx(), at.cy());
    }
}

double token(const StringTokenizer& tokens, int n) {
    return parse_number(tokens.get(n), 0);
}

}  // namespace

void Frame5::builder_markers() {
    const BuilderCell at(*this);
    builder_lights();

    event();
    if (at.is('/')) {
        groups.set(group_builder_slash, true);
    }
    in_group(group_builder_slash, [&] {
        event();
        if (at.is_ground(at.above()) && at.is_ground(at.left())) {
            slope(*this, at, 28, 270);
        }
        event();
        if (at.is_ground(at.below()) && at.is_ground(at.right())) {
            slope(*this, at, 12, 90);
        }
        event();
        groups.set(group_builder_slash, false);
    });

    event();
    if (at.is('\\')) {
        groups.set(group_builder_backslash, true);
    }
    in_group(group_builder_backslash, [&] {
        event();
        if (at.is_ground(at.above()) && at.is_ground(at.right())) {
            slope(*this, at, 20, 180);
        }
        event();
        if (at.is_ground(at.below()) && at.is_ground(at.left())) {
            slope(*this, at, 4, 0);
        }
        event();
        groups.set(group_builder_backslash, false);
    });

    event();
    if (at.is('V')) {
        groups.set(group_builder_v, true);
    }
    in_group(group_builder_v, [&] {
        event();
        if (at.is_ground(at.below())) {
            hanging_decoration(*this, at, true);
        }
        event();
        if (at.is_ground(at.above())) {
            hanging_decoration(*this, at, false);
        }
        event();
        groups.set(group_builder_v, false);
    });

    event();
    if (at.is('^')) {
        spike(*this, at, false);
    }
    event();
    if (at.is('v')) {
        spike(*this, at, true);
    }
    event();
    if (at.is(',')) {
        if (auto* effect = create_level_active(*this, type::Effect, kEffectLayer)) {
            place_at(*effect, at.cx(), at.cy() + kHalfCell);
            ObjectValues& values = *effect->alterables;
            values.set(kEffectCountdown,
                       random_int(truncate_to_int(values.get(kEffectPause) +
                                                  values.get(kEffectExtraPause))));
            effect->set_scale(random_int(50) / 100.0 + 0.75);
        }
    }
    event();
    if (at.is('$')) {
        paste_ground_picture(*this, at);
        marker(*this, at, type::WinSprite);
    }
    event();
    if (at.is('_')) {
        marker(*this, at, type::HiddenSavepoint);
    }
    event();
    if (at.is('t')) {
        marker(*this, at, type::Teleporter);
        paste_ground_picture(*this, at);
    }
}

// The lights-and-fog sub-block: a digit "1" to "6" creates its effect, which
// the events after it set up from the map's item "FX " + digit.
void Frame5::builder_lights() {
    const BuilderCell at(*this);
    const double digit = parse_number(at.cell(), 0);
    event();
    if (digit >= 1 && digit <= 6) {
        groups.set(group_builder_fx, true);
    }
    in_group(group_builder_fx, [&] {
        for (int d = 1; d <= 6; ++d) {
            event();
            if (digit == d) {
                place_object(*this, kEffectOfDigit[d - 1], 0, 0, 0);
            }
        }
        const auto not_set_up = [](FrameObject* effect) {
            return effect->alterables->get(kSetUp) == 0;
        };
        auto& tokens = static_cast<StringTokenizer&>(*get_instance(type::Tokenizer));

        event();
        {
            EventSelection selection(*this);
            if (selection.keep_group(kEffectGroup, not_set_up)) {
                const std::string item = level_items::kFxPrefix + at.cell();
                tokens.split(ini_object(type::LevelIni).get_string(item, ""),
                             level_items::kFxSeparators);
                if (!fx_item_usable(item, tokens.elements)) {
                    // Marked as set up, so the events below leave them alone.
                    selection.act_group(kEffectGroup, [](FrameObject& effect) {
                        effect.destroy();
                        effect.alterables->set(kSetUp, 1);
                    });
                } else {
                    set_up_effect(selection, at, tokens);
                }
            }
        }
        event();
        {
            EventSelection selection(*this);
            if (selection.keep_group(kEffectGroup, not_set_up)) {
                selection.act_group(kEffectGroup, [&](FrameObject& effect) {
                    effect.set_rgb(truncate_to_int(token(tokens, fx_token::kColour)));
                });
            }
        }
        event();
        {
            EventSelection selection(*this);
            if (selection.keep_group(kEffectGroup, not_set_up) &&
                tokens.get(fx_token::kBlending) == "+") {
                selection.act_group(
                    kEffectGroup, [](FrameObject& effect) { effect.set_shader(additive_shader); });
            }
        }
        event();
        {
            EventSelection selection(*this);
            if (selection.keep_group(kEffectGroup, not_set_up)) {
                selection.act_group(kEffectGroup, [&](FrameObject& effect) {
                    ObjectValues& values = *effect.alterables;
                    values.set(kFirstBound, token(tokens, fx_token::kBlend));
                    values.set(kSecondBound, token(tokens, fx_token::kStep));
                    // A negative spread counts as its size.
                    const int spread =
                        std::abs(truncate_to_int(token(tokens, fx_token::kPeriodSpread)));
                    values.set(kPeriod, token(tokens, fx_token::kPeriodBase) + random_int(spread));
                    values.set(kPhase, values.get(kPeriod));
                });
            }
        }
        event();
        {
            EventSelection selection(*this);
            if (selection.keep_group(kFogGroup, not_set_up)) {
                selection.act_group(kFogGroup, [&](FrameObject& fog) {
                    fog.alterables->set(kFirstBound, random_int(2));
                    fog.alterables->set(kSecondBound, token(tokens, fx_token::kStep));
                });
            }
        }
        event();
        for (FrameObject* effect : gather_instances(kEffectGroup)) {
            effect->alterables->set(kSetUp, 1);
        }
        event();
        groups.set(group_builder_fx, false);
    });
}

// Position, layer, scale, blend, frame and angle, action by action over the
// effects not yet set up.
void Frame5::set_up_effect(EventSelection& selection, const BuilderCell& at,
                           const StringTokenizer& tokens) {
    const auto each = [&](auto action) {
        selection.act_group(kEffectGroup,
                            [&](FrameObject& effect) { action(static_cast<Active&>(effect)); });
    };
    each([&](Active& e) { e.set_x(truncate_to_int(at.cx() + random_int(32) - kHalfCell)); });
    each([&](Active& e) { e.set_y(truncate_to_int(at.cy() + random_int(32) - kHalfCell)); });
    each([&](Active& e) { e.set_layer(truncate_to_int(token(tokens, fx_token::kLayer) - 1)); });
    each([&](Active& e) { e.set_scale(token(tokens, fx_token::kScale)); });
    each([&](Active& e) {
        e.color.set_blend_coefficient(truncate_to_int(token(tokens, fx_token::kBlend)));
    });
    each([&](Active& e) { e.force_frame(truncate_to_int(token(tokens, fx_token::kFrame) + 1)); });
    each([&](Active& e) { e.set_angle(random_int(kFullTurnAndMore)); });
}

// An item that cannot set an effect up is reported once per map build.
bool Frame5::fx_item_usable(const std::string& item, const std::vector<std::string>& tokens) {
    const std::string fault = level_items::fx_fault(tokens);
    if (fault.empty()) {
        return true;
    }
    if (fx_reported_.insert(item).second) {
        std::cout << "Map " << map_group_name(*global_values) << ": item \"" << item
                  << "\" skipped: " << fault << std::endl;
    }
    return false;
}
