// Rendered pictures in memory and their PNG encoding.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "content.hpp"

namespace artgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

Surface newSurface(int w, int h);
Surface render(const Picture& picture);
// Smallest rectangle holding every pixel that is not fully transparent; widened by at most one pixel so that
// its centre sits on a whole-pixel offset from the picture's centre. An empty picture gives a 1x1 rectangle.
Rect opaqueBounds(cairo_surface_t* s);
// Writes straight (not premultiplied) RGBA; false with a message on stderr on failure. `premultiplied` (the game's
// own pictures) writes instead the colours the game's decoder made of the straight ones, with a chunk before the
// pixels that tells it so, and the game loads them without multiplying them again.
bool writePng(cairo_surface_t* s, const std::string& path, bool premultiplied = false);
// Copies rect of src to (dx, dy) of dst.
void blit(cairo_surface_t* src, const Rect& rect, cairo_surface_t* dst, int dx, int dy);
// Repeats the border pixels of the rectangle (x, y, w, h) one pixel outwards, where the surface has room, so
// that filtering at a sheet frame's edge finds the frame's own pixels there, as at the edge of a picture of
// its own.
void extrudeEdges(cairo_surface_t* s, int x, int y, int w, int h);

} // namespace artgen
