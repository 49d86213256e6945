// The game's application icon, drawn for the desktop's menus and docks in the freedesktop hicolor sizes.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

// The sizes a desktop looks for under icons/hicolor/NxN/apps/.
const std::vector<int>& appIconSizes();
// The icon on a size x size canvas: a rounded tile with the roast turkey on it.
void drawAppIcon(cairo_t* cr, double size);
// Writes DIR/NxN/apps/velmora.png for every size; false with a message on stderr when one cannot be written.
bool writeAppIcons(const std::string& dir);

} // namespace artgen
