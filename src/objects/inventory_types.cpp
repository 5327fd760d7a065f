// The screen furniture of the "Gameplay" frame: the inventory screen's
// headings, captions, panels, slot frames, cursor, marks, pictures and message
// boxes, the speech bubble, the level caption and the black borders around the
// screen. Depends on objects/families.h and objects/type_ids.h.
#include "objects/families.h"
#include "objects/type_ids.h"

namespace {

using picture_manifest::kContainerColumnBusy;
using picture_manifest::kItemMarker;

// ---- Text types --------------------------------------------------------------
// Paragraph 0 is the shown text; 1 to 5 are the bitmap-text parameters:
// horizontal margin, vertical offset, vertical and horizontal alignment, glyph set.
constexpr const char* kPlayerItemsText[] = {"Player", "0", "10", "Top", "Left", "0"};
// Uses the same margin, offset, alignment and glyph set as the Player heading except for the
// vertical alignment, which is "Middle" instead of "Top".
constexpr const char* kContainerItemsText[] = {"Container", "0", "10", "Middle", "Left", "0"};
// The only table here that centres its text and uses glyph set 1, which the text blitter shows
// from animation 13 (12 + style); its margin of 5 and offset of 7 are also its own.
constexpr const char* kTextObjectText[] = {"Text Object", "5", "7", "Middle", "Center", "1"};
// Offset 26 with middle alignment; the other parameters match the Container heading.
constexpr const char* kItemUsageInfoText[] = {"Item Usage Info", "0", "26", "Middle", "Left", "0"};
// Offset 47 is the largest vertical offset of these tables.
constexpr const char* kSpeechBubbleText[] = {
    "Speech Bubble Text", "0", "47", "Middle", "Left", "0"};
// Top and left aligned with a vertical offset of 4.
constexpr const char* kBlockedTransferText[] = {
    "Blocked Transfer Explanation", "0", "4", "Top", "Left", "0"};
// Has the same five parameters as the Blocked Transfer Explanation, so only paragraph 0 tells the
// two apart; changing one does not change the other.
constexpr const char* kItemText[] = {"Item", "0", "4", "Top", "Left", "0"};

// ---- Active display types ------------------------------------------------------
constexpr AnimationRecord kColumnPanelRecords[] = {once(0, 0, 50, image(1280))};
// Direction 0 shows picture 1280, the same as the player column panel. Setting the direction to 16
// switches to a looping run of 18 pictures of kContainerColumnBusy, starting at its first picture.
constexpr AnimationRecord kContainerPanelRecords[] = {
    once(0, 0, 50, image(1280)),
    loop(0, 16, 50, manifest_frames(kContainerColumnBusy, 0, 18)),
};
// Shared by both the Player and the Container Item Background types, so any change here changes
// the slot frames of both columns.
constexpr AnimationRecord kSlotFrameRecords[] = {once(0, 0, 50, image(682))};
// Each entry takes one picture of kItemMarker, at index 0 to 4 in order. Animation 0 loops picture
// 0. Animations 1 and 2 each pick a picture by direction 0 or 16: animation 1 shows picture 1 or
// 2, and animation 2 shows picture 3 or 4.
constexpr AnimationRecord kItemMarkerRecords[] = {
    loop(0, 0, 50, manifest_frames(kItemMarker, 0, 1)),
    once(1, 0, 0, manifest_frames(kItemMarker, 1, 1)),
    once(1, 16, 0, manifest_frames(kItemMarker, 2, 1)),
    once(2, 0, 0, manifest_frames(kItemMarker, 3, 1)),
    once(2, 16, 0, manifest_frames(kItemMarker, 4, 1)),
};
// A single picture, shown once at direction 0, like the three tables that follow.
constexpr AnimationRecord kEquippedRecords[] = {once(0, 0, 50, image(1379))};
// Belongs to the Blocked Transfer Background, which starts hidden.
constexpr AnimationRecord kBlockedTransferRecords[] = {once(0, 0, 50, image(639))};
// Belongs to the Usage Info Background, which also starts hidden.
constexpr AnimationRecord kUsageInfoRecords[] = {once(0, 0, 50, image(670))};
constexpr AnimationRecord kSpeechBubbleRecords[] = {once(0, 0, 50, image(1375))};

// Value 0 of the Blocked Transfer Background.
constexpr ValueInit kBlockedTransferValues[] = {{0, 15}};
// Where the distorted encyclopedia picture goes at the first tick.
constexpr ValueInit kDistortionValues[] = {{0, -44}, {1, 2}};

// The fill of both border backdrops and the text colour of the four message text types, so
// changing it changes all six.
constexpr Color kBlack{0, 0, 0};

// The family registry places records by id, so the order of this table has no effect. Text types
// carry a text spec, Active types an active spec and QuickBackdrop types a fill and size.
// ActivePicture types carry neither, so they show no picture until one is loaded. Entries with
// hidden set start invisible. The Player and the Container Item Background types share one
// slot-frame table.
constexpr ObjectType kTypes[] = {
    {.class_name = "PlayerItems_86",
     .display_name = "Player Items",
     .id = type::PlayerItems,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kPlayerItemsText,
              .width = 127,
              .height = 34,
              .color = Color(8, 0, 0),
              .font_record = 4,
              .alignment = 6}},
    {.class_name = "ContainerItems_87",
     .display_name = "Container Items",
     .id = type::ContainerItems,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kContainerItemsText,
              .width = 127,
              .height = 34,
              .color = Color(8, 0, 0),
              .font_record = 6,
              .alignment = 6}},
    {.class_name = "PlayerItemBackground_88",
     .display_name = "Player Item Background",
     .id = type::PlayerItemBackground,
     .kind = ObjectKind::Active,
     .active = {.box_only = true, .animations = kSlotFrameRecords}},
    {.class_name = "ContainerItemBackground_91",
     .display_name = "Container Item Background",
     .id = type::ContainerItemBackground,
     .kind = ObjectKind::Active,
     .active = {.box_only = true, .animations = kSlotFrameRecords}},
    {.class_name = "ItemMarker_92",
     .display_name = "Item Marker",
     .id = type::ItemMarker,
     .kind = ObjectKind::Active,
     .active = {.box_only = true, .animations = kItemMarkerRecords}},
    {.class_name = "Equipped_93",
     .display_name = "Equipped",
     .id = type::Equipped,
     .kind = ObjectKind::Active,
     .active = {.box_only = true, .animations = kEquippedRecords}},
    {.class_name = "PlayerItemsBackground_101",
     .display_name = "Player Items Background",
     .id = type::PlayerItemsBackground,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kColumnPanelRecords}},
    {.class_name = "ContainerItemsBackground_102",
     .display_name = "Container Items Background",
     .id = type::ContainerItemsBackground,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kContainerPanelRecords}},
    {.class_name = "ItemInformation_103",
     .display_name = "Item Information",
     .id = type::ItemInformation,
     .kind = ObjectKind::ActivePicture},
    {.class_name = "TextObject_113",
     .display_name = "Text Object",
     .id = type::TextObject,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kTextObjectText,
              .width = 800,
              .height = 32,
              .color = Color(255, 255, 255),
              .font_record = 4,
              .alignment = 6}},
    {.class_name = "BlockedTransferBackground_114",
     .display_name = "Blocked Transfer Background",
     .id = type::BlockedTransferBackground,
     .kind = ObjectKind::Active,
     .hidden = true,
     .values = kBlockedTransferValues,
     .active = {.box_only = true, .animations = kBlockedTransferRecords}},
    {.class_name = "SpeechBubbleBackground_117",
     .display_name = "Speech Bubble Background",
     .id = type::SpeechBubbleBackground,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kSpeechBubbleRecords}},
    {.class_name = "ItemImage_121",
     .display_name = "Item Image",
     .id = type::ItemImage,
     .kind = ObjectKind::ActivePicture},
    {.class_name = "ItemInformationDistortion_124",
     .display_name = "Item Information Distortion",
     .id = type::ItemInformationDistortion,
     .kind = ObjectKind::ActivePicture,
     .hidden = true,
     .values = kDistortionValues},
    {.class_name = "UsageInfoBackground_130",
     .display_name = "Usage Info Background",
     .id = type::UsageInfoBackground,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kUsageInfoRecords}},
    {.class_name = "HorizontalBorder_134",
     .display_name = "Horizontal Border",
     .id = type::HorizontalBorder,
     .kind = ObjectKind::QuickBackdrop,
     .quick_backdrop = {.fill = kBlack, .width = 800, .height = 1}},
    {.class_name = "VerticalBorder_135",
     .display_name = "Vertical Border",
     .id = type::VerticalBorder,
     .kind = ObjectKind::QuickBackdrop,
     .quick_backdrop = {.fill = kBlack, .width = 1, .height = 512}},
    {.class_name = "ItemUsageInfo_136",
     .display_name = "Item Usage Info",
     .id = type::ItemUsageInfo,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kItemUsageInfoText,
              .width = 220,
              .height = 73,
              .color = kBlack,
              .font_record = 2,
              .alignment = 4}},
    {.class_name = "SpeechBubbleText_137",
     .display_name = "Speech Bubble Text",
     .id = type::SpeechBubbleText,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kSpeechBubbleText,
              .width = 172,
              .height = 111,
              .color = kBlack,
              .font_record = 2,
              .alignment = 4}},
    {.class_name = "BlockedTransferExplanation_138",
     .display_name = "Blocked Transfer Explanation",
     .id = type::BlockedTransferExplanation,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kBlockedTransferText,
              .width = 355,
              .height = 24,
              .color = kBlack,
              .font_record = 2,
              .alignment = 6}},
    {.class_name = "Item_139",
     .display_name = "Item",
     .id = type::Item,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kItemText,
              .width = 144,
              .height = 24,
              .color = kBlack,
              .font_record = 5,
              .alignment = 6}},
};

}  // namespace

// Returns a span over kTypes, a constant with static storage, so the span stays valid for the
// whole run. The registry collects this function through its line in SALT_OBJECT_FAMILIES.
std::span<const ObjectType> inventory_types() {
    return kTypes;
}
