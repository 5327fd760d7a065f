// ActivePicture; see active_picture.h.
#include "runtime/active_picture.h"

#include <GL/glew.h>

#include "core/platform.h"
#include "graphics/image.h"
#include "runtime/picture_cache.h"

ActivePicture::ActivePicture(const std::string& object_name, int start_x, int start_y, int type_id)
    : FrameObject(object_name, start_x, start_y, type_id),
      collision(std::make_unique<SpriteCollision>(this)) {
    create_alterables();
}

ActivePicture::~ActivePicture() {
    free_image();
}

void ActivePicture::load(const std::string& path) {
    // Freeing first means a load that fails leaves neither the previous picture nor a collision
    // picture pointing at it.
    free_image();
    file_name = convert_path(path);
    // The transparent colour is passed only when use_transparent is set; otherwise the cache gets
    // null.
    cached_picture = get_cached_picture(file_name, use_transparent ? &transparent_color : nullptr);
    if (cached_picture == nullptr) {
        return;
    }
    own_picture = Image::share_from(cached_picture.get());
    // The collision shape borrows own_picture's Image, so free_image must clear this pointer
    // before own_picture is released.
    collision->picture = own_picture.get();
    collision->update_transform();
    // The hot spot is zeroed on this object's copy only, so the cached picture other objects share
    // keeps its own.
    own_picture->hot_x = 0;
    own_picture->hot_y = 0;
}

void ActivePicture::free_image() {
    // Cleared before the reset below so the collision shape never holds a pointer to a freed
    // Image.
    collision->picture = nullptr;
    own_picture.reset();
    cached_picture.reset();
}

bool ActivePicture::get_draw_key(DrawKey& key) const {
    // The kind is set even when there is no picture and false is returned.
    key.kind = DrawKind::ActivePicture;
    return own_picture != nullptr &&
           get_image_draw_key(own_picture.get(), x, y, angle, x_scale, y_scale, mirror, key);
}

void ActivePicture::draw() {
    if (own_picture == nullptr) {
        return;
    }
    glColor4ub(color.r, color.g, color.b, color.a);
    draw_image(own_picture.get(), x, y, angle, x_scale, y_scale, mirror);
}
