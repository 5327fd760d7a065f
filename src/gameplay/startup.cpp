// The start of a visit to "Gameplay": the picture preload (once per process),
// every group flag at its initial value, the ten layers, the start-up objects
// in their fixed order and the four border lines. The order of the objects
// decides each type's first instance and the drawing order within a layer.
// A picture of the preload that does not decode sends the visit to the error
// screen before anything is built. Before the visit's first draw, the
// preloaded pictures' textures and the renderer's warm-up. Depends on the
// object factory (objects/object_registry.h), the image table's preload list,
// frames/picture_check.h and the draw warm-up.
#include <array>
#include <cstddef>

#include "core/heap.h"
#include "frames/picture_check.h"
#include "gameplay/frame5.h"
#include "graphics/draw_warmup.h"
#include "graphics/image_table.h"
#include "graphics/shader.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/game_manager.h"
#include "runtime/layer.h"
#include "runtime/layer_background.h"

namespace {

constexpr int kLayerCount = 10;
constexpr int kInventoryLayer = 8;  // shown only while the inventory screen is open
constexpr int kTileLayer = 5;       // the level builder pastes each map's tiles into it
// What the first map's build and the renderer's first full frames of play
// allocate beyond the heap the start-up left: about 1.5 MiB on the demo world.
constexpr std::size_t kFirstFramesHeap = std::size_t{8} << 20;
constexpr unsigned kBorderLayer = 9;

struct StartupObject {
    int type;
    unsigned layer;
    int x, y;
};

constexpr int kSlotRows = 15;
constexpr int kSlotTop = 95;
constexpr int kSlotStep = 24;
// The equip markers and the item captions are created in this row order; the
// captions' list order is what the inventory rules index by.
constexpr int kEquippedY[kSlotRows] = {95,  119, 143, 167, 359, 383, 407, 431,
                                       263, 287, 311, 335, 191, 215, 239};
constexpr int kItemY[kSlotRows] = {119, 95,  167, 143, 215, 191, 263, 239,
                                   311, 287, 359, 335, 407, 383, 431};

constexpr std::size_t kStartupCount = 117;

constexpr std::array<StartupObject, kStartupCount> make_startup_objects() {
    std::array<StartupObject, kStartupCount> rows{};
    std::size_t n = 0;
    auto add = [&](int type, unsigned layer, int x, int y) { rows[n++] = {type, layer, x, y}; };
    add(type::LevelIni, 4, 72, -156);
    add(type::GradientBottom, 4, 144, -48);
    add(type::TilePaster, 4, 196, -32);
    add(type::SceneryGeneratorVariables, 4, 216, -84);
    add(type::SceneryGeneratorConstants, 4, 144, -156);
    add(type::Tokenizer, 4, 108, -84);
    add(type::ObstacleTilePaster, 4, 196, -68);
    add(type::TheAlchemist, 4, 16, -32);
    add(type::KeyboardVariables83, 4, 216, -48);
    add(type::SavegameIni, 4, 72, -120);
    add(type::LayerObject, 4, 108, -120);
    add(type::ItemsIni, 4, 72, -84);
    add(type::ReactionsIni, 4, 72, -48);
    add(type::ContainersIni, 4, 36, -192);
    add(type::AbilitiesIni, 4, 36, -156);
    add(type::PowerConditionsIni, 4, 36, -120);
    add(type::PowersIni, 4, 36, -84);
    add(type::ModifiedAbilities, 4, 36, -48);
    add(type::AmbianceVolumes, 4, 252, -48);
    add(type::AmbianceFrequencies, 4, 252, -156);
    add(type::MusicValues, 4, 252, -84);
    add(type::SoundValues, 4, 252, -120);
    add(type::TextObject, 4, 0, 480);
    add(type::FrameVariables115, 4, 216, -120);
    add(type::SpeechBubbleBackground, 4, -220, 8);
    add(type::ItemInformationDistortion, 4, 504, -48);
    add(type::ChannelFadeoutInitialVolumes, 4, 72, -192);
    add(type::SpeechBubbleText, 8, -216, 12);
    add(type::ContainerItemBackground, 8, 588, 95);
    add(type::PlayerItemBackground, 8, 396, 95);
    add(type::ContainerItemsBackground, 8, 588, 58);
    add(type::PlayerItemsBackground, 8, 396, 58);
    add(type::PlayerItems, 8, 436, 59);
    add(type::ContainerItems, 8, 628, 59);
    add(type::BlockedTransferBackground, 8, 397, 473);
    add(type::ItemInformation, 8, 48, 60);
    for (int row = 0; row < kSlotRows; ++row) {  // the container column
        add(type::ItemImage, 8, 588, kSlotTop + kSlotStep * row);
    }
    for (int row = 0; row < kSlotRows; ++row) {  // the player column
        add(type::ItemImage, 8, 396, kSlotTop + kSlotStep * row);
    }
    add(type::UsageInfoBackground, 8, 152, 418);
    add(type::ItemMarker, 8, 396, 95);
    for (int y : kEquippedY) {
        add(type::Equipped, 8, 537, y);
    }
    add(type::ItemUsageInfo, 8, 149, 383);
    add(type::BlockedTransferExplanation, 8, 399, 473);
    for (int y : kItemY) {  // the player column
        add(type::Item, 8, 420, y);
    }
    for (int y : kItemY) {  // the container column
        add(type::Item, 8, 612, y);
    }
    add(type::LastTextInfo, 8, 540, -48);
    add(type::AutoBlitter, 8, 36, -228);
    return rows;
}

constexpr std::array<StartupObject, kStartupCount> kStartupObjects = make_startup_objects();
static_assert(kStartupObjects.back().type == type::AutoBlitter, "every row filled");

// One-pixel black lines along the four edges of the screen.
constexpr StartupObject kBorders[] = {
    {type::HorizontalBorder, kBorderLayer, 0, 0},
    {type::VerticalBorder, kBorderLayer, 0, 0},
    {type::HorizontalBorder, kBorderLayer, 0, 511},
    {type::VerticalBorder, kBorderLayer, 799, 0},
};

}  // namespace

void Frame5::on_start() {
    // The first visit decodes the pictures the frame shows; later visits find
    // them loaded and skip.
    if (!preload_or_leave(*this)) {
        return;
    }
    groups.reset();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        add_layer(1.0, 1.0, layer != kInventoryLayer);
    }
    for (const StartupObject& row : kStartupObjects) {
        place_object(*this, row.type, row.x, row.y, row.layer);
    }
    for (const StartupObject& row : kBorders) {
        place_object(*this, row.type, row.x, row.y, row.layer);
    }
}

void Frame5::prepare_draw() {
    // A visit starts behind a black screen (the menu's fade-out, the death
    // curtain), which stays until this first draw is shown: the moment to
    // make what play's draws need, rather than in the first draws of a map.
    upload_frame_textures(name);
    // The tiles' paste surface, made once and kept from map to map.
    Layer& tiles = *layers[kTileLayer];
    tiles.ensure_background();
    tiles.background->make_texture();
    // The shaders play's objects carry: water, surfaces, splashes, effects.
    Shader* const shaders[] = {subtract_shader, additive_shader, offset_shader};
    warm_draw_variants(shaders);
    warm_heap_top(kFirstFramesHeap);
}
