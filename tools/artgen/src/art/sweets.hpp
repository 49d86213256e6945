// Cream and sweets for the pie's and the cake's decorations.
#pragma once

#include "draw.hpp"

namespace artgen {

// Sixteen cream colours shared by the pie's cream and the cake's piping.
inline constexpr int kCreamColours = 16;
Color creamColor(int index);

// Sweets and cream decorations, 0-based kinds; colour picks one of several colourings of the same kind.
inline constexpr int kSweetKinds = 17;
void drawSweet(cairo_t* cr, int kind, int colour, double cx, double cy, double r);
// A soft dollop of cream as piped from a bag (the brush dab and the cream swatches).
void drawCreamDab(cairo_t* cr, double cx, double cy, double r, const Color& c);
// A piping bag filled with cream of that colour.
void drawPipingBag(cairo_t* cr, double cx, double cy, double r, const Color& c);

// A piped cream rosette of any colour.
void drawRosette(cairo_t* cr, double cx, double cy, double r, const Color& c);

} // namespace artgen
