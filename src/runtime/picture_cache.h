// The picture cache: the program-wide map from file name to a picture loaded
// from a PNG file, shared by every ActivePicture. A file is decoded (and,
// drawn, uploaded) once per process however many objects show it. Only
// pictures whose pixels loaded are kept, and an entry is never forgotten, so a
// file that failed is tried again at its next load. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/color.h"

class Image;

// The picture of the file, loading it on a miss with hot spot and action point
// (0, 0) and the colour key when one is given (null: none). The key applies
// only when the file first enters the cache. Null when the file does not load
// ("Could not load image" is printed then). The cache shares ownership with
// every caller that keeps the result.
std::shared_ptr<Image> get_cached_picture(const std::string& file_name, const Color* color_key);
