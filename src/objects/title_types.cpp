// The object types of the start-up, logo, title, error and credits frames
// (type ids 1 to 14, 135 and 136): the three settings INIs, the logos and the
// tick counter, the title screen's sliders, faders and pictures, the error
// message and the credits picture. Records only; the registry builds them.
// Depends on objects/object_type.h, objects/type_ids.h and the shared INI keys
// of runtime/ini.h.
#include <span>

#include "objects/families.h"
#include "objects/object_type.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

// Each array lists the picture indices of one animation direction; a single entry makes that
// direction a one-picture animation.
constexpr int kLogo1[] = {1388};
constexpr int kLogo2[] = {1382};
constexpr int kLogo3[] = {1390};
constexpr int kFrameVariablesPicture[] = {93};
constexpr int kSlider[] = {404};
constexpr int kSliderLit[] = {405};
constexpr int kTitleFader[] = {2431};
constexpr int kTitleFaderShown[] = {2432};
constexpr int kTheGameFader[] = {2437};
constexpr int kTheGameFaderShown[] = {2438};

// Every animation of these types is animation 0 at speed 50, played once, one
// picture per direction.
constexpr AnimationRecord kLogoAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kLogo1}},
    {0, 1, 50, false, 0, {.indices = kLogo2}},
    {0, 2, 50, false, 0, {.indices = kLogo3}},
};
// A single record for direction 0.
constexpr AnimationRecord kFrameVariablesAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kFrameVariablesPicture}},
};
// Both the Left Slider and the Right Slider entries point at this one array, so a change here
// changes both types: direction 0 takes kSlider's picture and direction 1 takes kSliderLit's.
constexpr AnimationRecord kSliderAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kSlider}},
    {0, 1, 50, false, 0, {.indices = kSliderLit}},
};
// The two fader types keep the same two-direction layout: direction 0 takes the first picture and
// direction 1 the "Shown" one.
constexpr AnimationRecord kTitleFaderAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kTitleFader}},
    {0, 1, 50, false, 0, {.indices = kTitleFaderShown}},
};
constexpr AnimationRecord kTheGameFaderAnimations[] = {
    {0, 0, 50, false, 0, {.indices = kTheGameFader}},
    {0, 1, 50, false, 0, {.indices = kTheGameFaderShown}},
};

// The tick counter starts at 0 at each visit.
constexpr ValueInit kCounterStart[] = {{0, 0}};

// The project's conversion settings; nothing reads them.
constexpr const char* kConversionSettings[] = {
    "[Includes]\r\nData = Data\r\nshaders = shaders\r\nTutorial = Tutorial\r\nWorld = "
    "World\r\nGame.ini = Game.ini"};
// Each string is one paragraph of the error text object, shown in an 800 by 512 box with
// kAlignCentred.
constexpr const char* kErrorParagraphs[] = {"Error:", "Press Enter to restart or Esc to exit"};

// Alignment flags (runtime/text.h): 4 centres the line vertically at the
// left of the box; 7 centres it both ways.
constexpr int kAlignLeftMiddle = 4;
// kAlignCentred is used by the error message; kAlignLeftMiddle is used by the hidden settings
// text.
constexpr int kAlignCentred = 7;

// Sixteen entries, listed in type-id order (1 to 14, then 135 and 136). Designated initializers
// must follow the member order of ObjectType, or the table does not compile, and any member left
// out keeps its default. World.ini is the only INI here without a shared key. Logotypes, Quorvale
// Settings and Frame Variables are hidden. Credits sets no kind-specific record.
constexpr ObjectType kTitleTypes[] = {
    {.class_name = "GameIni_0",
     .display_name = "Game.ini",
     .id = type::GameIni,
     .kind = ObjectKind::INI,
     .ini = {.shared_key = shared_ini_key::kGame}},
    {.class_name = "WorldIni_2",
     .display_name = "World.ini",
     .id = type::WorldIni,
     .kind = ObjectKind::INI},
    {.class_name = "SettingsIni_3",
     .display_name = "Settings.ini",
     .id = type::SettingsIni,
     .kind = ObjectKind::INI,
     .ini = {.shared_key = shared_ini_key::kSettings}},
    {.class_name = "Logotypes_11",
     .display_name = "Logotypes",
     .id = type::Logotypes,
     .kind = ObjectKind::Active,
     .hidden = true,
     .active = {.box_only = false, .animations = kLogoAnimations}},
    {.class_name = "QuorvaleSettings_12",
     .display_name = "Quorvale Settings",
     .id = type::QuorvaleSettings,
     .kind = ObjectKind::Text,
     .hidden = true,
     .text = {.paragraphs = kConversionSettings,
              .width = 150,
              .height = 17,
              .color = Color(0, 0, 0),
              .font_record = 3,
              .alignment = kAlignLeftMiddle}},
    {.class_name = "FrameVariables_13",
     .display_name = "Frame Variables",
     .id = type::FrameVariables13,
     .kind = ObjectKind::Active,
     .hidden = true,
     .values = kCounterStart,
     .active = {.box_only = true,
                .direction = {.rule = DirectionRule::Fixed, .value = 1},
                .animations = kFrameVariablesAnimations}},
    {.class_name = "LeftSlider_14",
     .display_name = "Left Slider",
     .id = type::LeftSlider,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kSliderAnimations}},
    {.class_name = "RightSlider_15",
     .display_name = "Right Slider",
     .id = type::RightSlider,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kSliderAnimations}},
    {.class_name = "TitleFader_16",
     .display_name = "Title Fader",
     .id = type::TitleFader,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kTitleFaderAnimations}},
    {.class_name = "TheGameFader_17",
     .display_name = "The Game Fader",
     .id = type::TheGameFader,
     .kind = ObjectKind::Active,
     .active = {.box_only = false, .animations = kTheGameFaderAnimations}},
    {.class_name = "TitleLine_18",
     .display_name = "Title Line",
     .id = type::TitleLine,
     .kind = ObjectKind::Backdrop,
     .backdrop = {424}},
    {.class_name = "Title_19",
     .display_name = "Title",
     .id = type::Title,
     .kind = ObjectKind::Backdrop,
     .backdrop = {1464}},
    {.class_name = "DocumentaryTitle_20",
     .display_name = "Documentary Title",
     .id = type::DocumentaryTitle,
     .kind = ObjectKind::Backdrop,
     .backdrop = {296}},
    {.class_name = "SubLine_21",
     .display_name = "Sub Line",
     .id = type::SubLine,
     .kind = ObjectKind::Backdrop,
     .backdrop = {4}},
    {.class_name = "ErrorMessage_146",
     .display_name = "Error Message",
     .id = type::ErrorMessage,
     .kind = ObjectKind::Text,
     .text = {.paragraphs = kErrorParagraphs,
              .width = 800,
              .height = 512,
              .color = Color(8, 0, 0),
              .font_record = 1,
              .alignment = kAlignCentred}},
    {.class_name = "Credits_147",
     .display_name = "Credits",
     .id = type::Credits,
     .kind = ObjectKind::ActivePicture},
};

}  // namespace

// The span views the static array in this file's anonymous namespace, so it stays valid for the
// whole program and holds the 16 records without copying them.
std::span<const ObjectType> title_types() {
    return kTitleTypes;
}
