// The object types of the "Main Menu" frame, ids 15 to 56: the seven world
// INI objects whose shared keys carry a game's data to "Gameplay", the panels,
// labels and pictures drawn as backdrops, and the cursors, value holders,
// setting labels, slot labels, erase blob, screen fader and links. The value
// slots they carry are named in objects/menu_types.h. Depends on
// objects/object_type.h and the shared INI keys.
#include "objects/menu_types.h"

#include "objects/families.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

// One picture shown once at speed 50, the form most menu sprites take.
#define SALT_STILL(name, picture)               \
    constexpr int name##Pictures[] = {picture}; \
    constexpr AnimationRecord name[] = {{0, 0, 50, false, 0, {.indices = name##Pictures}}}

// The main, slot and options cursor types all use this one-picture record, so they look alike and
// differ only in their values and in the events that move them.
SALT_STILL(kCursor, 425);
// The value holders use one picture each. Their type records make them box-only and face them to
// direction 1. The index must still lie inside the image table, or the registry logs the record
// and keeps it without pictures.
SALT_STILL(kKeyboardVariables, 3);
// The menu's Frame Variables object also takes the sound-channel values set below.
SALT_STILL(kFrameVariables, 93);
// The hold-to-erase hint's type starts hidden, so apply_common makes it invisible at creation and
// the events must show it.
SALT_STILL(kEraseHint, 1389);
// The restart notice is also created hidden, through still_type's last argument.
SALT_STILL(kRestartNotice, 48);
#undef SALT_STILL

// There are eighteen pictures in all, and a picture that recurs is listed once for each place it
// is shown. record_fault checks every index, so one index outside the image table leaves the whole
// direction without pictures.
constexpr int kEraseBlobPictures[] = {423,  1275, 1277, 1278, 1279, 1293, 1294, 423,  1295,
                                      1311, 1351, 1294, 423,  1277, 1358, 1294, 1360, 1351};
// Speed 65 and looping, with 16 as the back-to value, an index inside the 18 pictures (0 to 17).
constexpr AnimationRecord kEraseBlob[] = {{0, 0, 65, true, 16, {.indices = kEraseBlobPictures}}};

// Direction 0 is never shown; direction 1 is the black square that the start
// of a visit scales over the screen.
constexpr int kFaderPicture0[] = {63};
// Both fader pictures sit in animation 0, so the fader's fixed facing alone decides which one it
// shows; facing 1 shows the square from creation.
constexpr int kFaderPicture1[] = {87};
constexpr AnimationRecord kScreenFader[] = {
    {0, 0, 50, false, 0, {.indices = kFaderPicture0}},
    {0, 1, 50, false, 0, {.indices = kFaderPicture1}},
};

// Setting and slot labels: speed 0, the events force the frame.
#define SALT_FRAMES(name, ...)                      \
    constexpr int name##Pictures[] = {__VA_ARGS__}; \
    constexpr AnimationRecord name[] = {{0, 0, 0, false, 0, {.indices = name##Pictures}}}

// With speed 0 these labels stay on whatever frame the events set. The quality label has three
// frames and the slot and fullscreen labels two each.
SALT_FRAMES(kQualityLabel, 2035, 2032, 2036);
// Every frame of these records is an image-table index, and record_fault checks them all.
SALT_FRAMES(kFullscreenLabel, 2148, 189);
// Each slot label has its own pair of pictures in one direction, so the events switch between the
// two frames by index.
SALT_FRAMES(kSlot1Label, 2139, 2162);
SALT_FRAMES(kSlot2Label, 2157, 2170);
SALT_FRAMES(kSlot3Label, 2175, 2174);
#undef SALT_FRAMES

// A link: direction 0 normal, direction 1 under the mouse.
#define SALT_LINK(name, normal, hovered)                                                 \
    constexpr int name##Normal[] = {normal};                                             \
    constexpr int name##Hovered[] = {hovered};                                           \
    constexpr AnimationRecord name[] = {{0, 0, 50, false, 0, {.indices = name##Normal}}, \
                                        {0, 1, 50, false, 0, {.indices = name##Hovered}}}

// Hovering changes the direction, not the animation, so both pictures of a link sit in animation 0
// at directions 0 and 1.
SALT_LINK(kEmberSaltLink, 2434, 2422);
SALT_LINK(kDorvishMusicLink, 2436, 2439);
// All five links use the same two-direction layout, so the hover events can treat them alike.
SALT_LINK(kDorvishLink, 1366, 2423);
SALT_LINK(kTovmereLink, 2427, 2428);
SALT_LINK(kCommunityLink, 2429, 2430);
#undef SALT_LINK

// The addresses the links open: configuration of the game.
constexpr StringInit kEmberSaltAddress[] = {
    {link_string::kAddress, "https://salt-of-embers.example/"}};
// Each array gives one value for alterable string A of its link. apply_common writes it at
// creation, and only when the object has alterable string storage.
constexpr StringInit kDorvishMusicAddress[] = {
    {link_string::kAddress, "https://dorvish.example/music"}};
constexpr StringInit kDorvishAddress[] = {{link_string::kAddress, "https://dorvish.example/"}};
constexpr StringInit kTovmereAddress[] = {{link_string::kAddress, "https://tovmere.example/"}};
constexpr StringInit kCommunityAddress[] = {
    {link_string::kAddress, "https://community.example/salt-of-embers"}};

// The main cursor starts on item 1, the second item counting from 0. The slot and options cursors
// carry no values here, so their item is left as created.
constexpr ValueInit kMainCursorValues[] = {{cursor_value::kItem, 1}};
// -1 marks the countdown idle until a held erase starts it.
constexpr ValueInit kEraseBlobValues[] = {{erase_blob_value::kCountdown, -1}};
// The next-channel value starts at the lowest value, 6, and may rise as high as 22. By the slot
// comments that value is the channel plus one, so requests use channels 5 to 21.
constexpr ValueInit kFrameVariablesValues[] = {
    {menu_frame_value::kNextChannel, 6},
    {menu_frame_value::kFirstChannel, 6},
    {menu_frame_value::kLastChannel, 22},
};

// An INI type needs only a shared key. At creation the registry calls use_shared_data with it, so
// every INI object created with the same key works on one shared set of data.
constexpr ObjectType ini_type(const char* class_name, const char* display_name, int id,
                              const char* key) {
    return {.class_name = class_name,
            .display_name = display_name,
            .id = id,
            .kind = ObjectKind::INI,
            .ini = {.shared_key = key}};
}

// A backdrop type needs only its picture. The registry flags it so place_object hands it to
// add_backdrop. An index outside the image table gives a backdrop that draws nothing, plus a log
// line.
constexpr ObjectType backdrop_type(const char* class_name, const char* display_name, int id,
                                   int picture) {
    return {.class_name = class_name,
            .display_name = display_name,
            .id = id,
            .kind = ObjectKind::Backdrop,
            .backdrop = {picture}};
}

// box_only is copied into the Active's collision_box before create_collision runs. hidden makes
// apply_common turn the object invisible right after it is built.
constexpr ObjectType still_type(const char* class_name, const char* display_name, int id,
                                std::span<const AnimationRecord> animations, bool box_only = false,
                                bool hidden = false) {
    return {.class_name = class_name,
            .display_name = display_name,
            .id = id,
            .kind = ObjectKind::Active,
            .hidden = hidden,
            .active = {.box_only = box_only, .animations = animations}};
}

// Links draw with the additive shader, which shader_of resolves at creation, and they carry their
// address as alterable strings.
constexpr ObjectType link_type(const char* class_name, const char* display_name, int id,
                               std::span<const AnimationRecord> animations,
                               std::span<const StringInit> address) {
    return {.class_name = class_name,
            .display_name = display_name,
            .id = id,
            .kind = ObjectKind::Active,
            .shader = ShaderName::Additive,
            .strings = address,
            .active = {.animations = animations}};
}

// Value holders sit off screen facing direction 1.
constexpr InitialDirection kFacing1{.rule = DirectionRule::Fixed, .value = 1};

namespace key = shared_ini_key;

// The registry keeps pointers into this array, which has static storage. Any record whose id is
// outside the registry's range, or already taken by an earlier family, is logged and skipped
// rather than placed.
constexpr ObjectType kMenuTypes[] = {
    ini_type("LevelIni_22", "Level Ini", type::LevelIni, key::kLevel),
    ini_type("ItemsIni_23", "Items.ini", type::ItemsIni, key::kItems),
    ini_type("ReactionsIni_24", "Reactions.ini", type::ReactionsIni, key::kReactions),
    ini_type("ContainersIni_25", "Containers.ini", type::ContainersIni, key::kContainers),
    ini_type("AbilitiesIni_26", "Abilities.ini", type::AbilitiesIni, key::kAbilities),
    ini_type("PowerConditionsIni_27", "Power Conditions.ini", type::PowerConditionsIni,
             key::kPowerConditions),
    ini_type("PowersIni_28", "Powers.ini", type::PowersIni, key::kPowers),
    backdrop_type("SaltOfEmbersTitle_29", "Salt of Embers Title", type::SaltOfEmbersTitle, 422),
    {.class_name = "MainMenuSelector_30",
     .display_name = "Main Menu Selector",
     .id = type::MainMenuSelector,
     .kind = ObjectKind::Active,
     .values = kMainCursorValues,
     .active = {.animations = kCursor}},
    backdrop_type("MainMenu_31", "Main Menu", type::MainMenu, 1274),
    backdrop_type("SlotMenu_32", "Slot Menu", type::SlotMenu, 235),
    still_type("SlotMenuSelector_33", "Slot Menu Selector", type::SlotMenuSelector, kCursor),
    {.class_name = "KeyboardVariables_34",
     .display_name = "Keyboard Variables",
     .id = type::KeyboardVariables34,
     .kind = ObjectKind::Active,
     .active = {.box_only = true, .direction = kFacing1, .animations = kKeyboardVariables}},
    {.class_name = "EraseBlob_35",
     .display_name = "Erase Blob",
     .id = type::EraseBlob,
     .kind = ObjectKind::Active,
     .hidden = true,
     .color = Color(255, 255, 255, 127),
     .values = kEraseBlobValues,
     .active = {.animations = kEraseBlob}},
    // Screen-fixed, so it keeps covering the screen when the page changes.
    {.class_name = "ScreenFader_36",
     .display_name = "Screen Fader",
     .id = type::ScreenFader,
     .kind = ObjectKind::Active,
     .scrolls = false,
     .active = {.box_only = true, .direction = kFacing1, .animations = kScreenFader}},
    {.class_name = "FrameVariables_37",
     .display_name = "Frame Variables",
     .id = type::FrameVariables37,
     .kind = ObjectKind::Active,
     .values = kFrameVariablesValues,
     .active = {.box_only = true, .direction = kFacing1, .animations = kFrameVariables}},
    backdrop_type("OptionsMenu_38", "Options Menu", type::OptionsMenu, 1276),
    still_type("OptionsMenuSelector_39", "Options Menu Selector", type::OptionsMenuSelector,
               kCursor),
    backdrop_type("TutorialLabel_41", "Tutorial Label", type::TutorialLabel, 1363),
    backdrop_type("PlayLabel_42", "Play Label", type::PlayLabel, 1378),
    backdrop_type("EraseLabel_43", "Erase Label", type::EraseLabel, 1386),
    backdrop_type("OptionsLabel_44", "Options Label", type::OptionsLabel, 89),
    backdrop_type("FilmMusicLabel_45", "Film & Music Label", type::FilmMusicLabel, 1449),
    backdrop_type("CreditsLabel_46", "Credits Label", type::CreditsLabel, 1394),
    backdrop_type("ExitLabel_47", "Exit Label", type::ExitLabel, 1398),
    backdrop_type("BackLabel_48", "Back Label", type::BackLabel, 1937),
    still_type("HoldEnterToEraseLabel_49", "Hold Enter to Erase Label", type::HoldEnterToEraseLabel,
               kEraseHint, false, true),
    still_type("QualityLabel_50", "Quality Label", type::QualityLabel, kQualityLabel),
    still_type("FullscreenLabel_51", "Fullscreen Label", type::FullscreenLabel, kFullscreenLabel),
    still_type("Slot1Label_52", "Slot 1 Label", type::Slot1Label, kSlot1Label),
    still_type("Slot2Label_53", "Slot 2 Label", type::Slot2Label, kSlot2Label),
    still_type("Slot3Label_54", "Slot 3 Label", type::Slot3Label, kSlot3Label),
    still_type("RestartTheGameForWindowModeToUpdate_55",
               "Restart the game for Window Mode to update",
               type::RestartTheGameForWindowModeToUpdate, kRestartNotice, false, true),
    link_type("EmberSaltLink_56", "Ember Salt Link", type::EmberSaltLink, kEmberSaltLink,
              kEmberSaltAddress),
    link_type("DorvishMusicLink_57", "Dorvish Music Link", type::DorvishMusicLink,
              kDorvishMusicLink, kDorvishMusicAddress),
    link_type("DorvishLink_58", "Dorvish Link", type::DorvishLink, kDorvishLink, kDorvishAddress),
    backdrop_type("Alchemyinfo_60", "Alchemyinfo", type::Alchemyinfo, 2426),
    backdrop_type("Dorvishinfo_61", "Dorvishinfo", type::Dorvishinfo, 2433),
    backdrop_type("PressEnterToContinue_62", "Press Enter to continue", type::PressEnterToContinue,
                  70),
    backdrop_type("Plomeinfo_63", "Plomeinfo", type::Plomeinfo, 2425),
    link_type("TovmereLink_64", "Tovmere Link", type::TovmereLink, kTovmereLink, kTovmereAddress),
    link_type("CommunityLink_65", "Community Link", type::CommunityLink, kCommunityLink,
              kCommunityAddress),
};
// Adding or removing a record fails to compile until this count is changed to match.
static_assert(std::size(kMenuTypes) == 42);

}  // namespace

// Returns the whole static array as a span. A registry built from it can keep pointers to its
// elements for the whole program.
std::span<const ObjectType> menu_types() {
    return kMenuTypes;
}
