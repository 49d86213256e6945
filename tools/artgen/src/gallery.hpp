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

} // namespace artgen

#include <map>

namespace artgen {

// The menu layout as it lies on screens of 4:3, 16:9 and 21:9 ("menu-1000.png" ...), drawn from the layout
// rules the engine applies, with the given pictures by file path.
bool writeMenuPreviews(const std::string& layoutJson, const std::map<std::string, cairo_surface_t*>& pictures,
                       const std::string& dir);

} // namespace artgen
