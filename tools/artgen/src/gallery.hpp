// Contact sheets: every picture and frame of a folder on labelled tiles, for looking the art over.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct GalleryEntry {
    std::string folder;
    std::string name;
    cairo_surface_t* surface;
};

// One sheet per folder ("turkeyScene.png"), split into numbered pages when a folder has many pictures.
bool writeGallery(const std::vector<GalleryEntry>& entries, const std::string& dir, int jobs);

}  // namespace artgen
