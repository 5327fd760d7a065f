// Type groups of the "Gameplay" frame that more than one concern selects: a
// zero-terminated list of type ids, gathered type after type
// (Frame::gather_instances). Depends on the object catalogue's type ids.
#pragma once

#include "objects/type_ids.h"

// Every type a map's set-up, builder and effects create: the map change
// removes them, the death sequence stops their animations. 65 and 86 name no
// type and select nothing.
inline constexpr int kLevelTypes[] = {61,  62,  64,  65,  66,  67,  68,  69,  70,  71, 75, 80,
                                      85,  86,  87,  88,  89,  90,  91,  95,  96,  97, 98, 99,
                                      107, 109, 110, 111, 116, 117, 120, 122, 124, 0};

// Walker, Dangers, Exploder, Bullet: deadly on contact while their value 0
// (kDeadlyValue of objects/creature_types.h) is 1.
inline constexpr int kDangerTypes[] = {type::Walker, type::Dangers, type::Exploder, type::Bullet,
                                       0};

// Player Items, Container Items, Text Object, Item Usage Info, Speech Bubble
// Text, Blocked Transfer Explanation, Item: the texts shown only as bitmap
// glyphs (the first tick hides the objects, the bitmap text lays them out).
inline constexpr int kTextTypeGroup[] = {type::PlayerItems,
                                         type::ContainerItems,
                                         type::TextObject,
                                         type::ItemUsageInfo,
                                         type::SpeechBubbleText,
                                         type::BlockedTransferExplanation,
                                         type::Item,
                                         0};
