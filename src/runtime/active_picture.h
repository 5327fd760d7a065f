// ActivePicture: an object that shows a PNG file chosen at run time (item
// icons, encyclopedia pages, the credits picture). Files come through the
// program-wide picture cache; each object draws through a shared copy of its
// own with the hot spot at the top-left corner, so the pixels and texture of a
// file exist once. It collides by the picture's pixels, never transformed, and
// draws through its shader. Depends on runtime/picture_cache.h,
// runtime/sprite_collision.h and graphics/image.h; GL is used only in draw.
#pragma once

#include <memory>
#include <string>

#include "core/color.h"
#include "runtime/frame_object.h"
#include "runtime/sprite_collision.h"

class Image;

class ActivePicture : public FrameObject {
public:
    ActivePicture(const std::string& name, int x, int y, int type_id);
    ~ActivePicture() override;

    // Shows the PNG file at path (converted for this system). A file that does
    // not load leaves the object without picture and collision picture.
    void load(const std::string& path);
    // Drops the object's copy of its picture; the cache keeps the picture.
    void free_image();

    // Draws the picture by its top-left corner in the object's colour, through
    // the object's shader; nothing without a picture.
    void draw() override;
    bool get_draw_key(DrawKey& key) const override;
    SpriteCollision* get_collision() override { return collision.get(); }

    // The cache's picture for the current file. Held jointly with the cache,
    // so the pixels and texture that own_picture borrows outlive it.
    std::shared_ptr<Image> cached_picture;
    // This object's shared copy of cached_picture: what is drawn.
    std::unique_ptr<Image> own_picture;
    bool mirror = false;
    std::string file_name;  // the last load's path, converted
    Color transparent_color;
    bool use_transparent = false;
    double x_scale = 1.0, y_scale = 1.0;
    double angle = 0.0;  // degrees
    std::unique_ptr<SpriteCollision> collision;
};
