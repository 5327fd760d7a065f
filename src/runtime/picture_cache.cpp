// The picture cache; see picture_cache.h.
#include "runtime/picture_cache.h"

#include <map>

#include "graphics/image.h"

namespace {

using PictureMap = std::map<std::string, std::shared_ptr<Image>>;

PictureMap& cache() {
    // Kept until the process ends; never destroyed, so no texture is deleted
    // after the window's context has gone.
    static PictureMap* pictures = new PictureMap();
    return *pictures;
}

}  // namespace

std::shared_ptr<Image> get_cached_picture(const std::string& file_name, const Color* color_key) {
    PictureMap& pictures = cache();
    const auto found = pictures.find(file_name);
    if (found != pictures.end()) {
        return found->second;
    }
    std::shared_ptr<Image> picture = Image::from_file(file_name, 0, 0, 0, 0, color_key);
    if (picture->pixels == nullptr) {
        return nullptr;
    }
    pictures.emplace(file_name, picture);
    return picture;
}
