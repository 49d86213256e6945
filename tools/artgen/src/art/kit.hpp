// Pieces of art that several folders share: buttons and their icons, fruit, toppings and juice colours.
#pragma once

#include "draw.hpp"

namespace artgen {

// A round candy button filling a w x h picture, ready for an icon on top.
void buttonBase(cairo_t* cr, double w, double h, const Color& base);
// A rounded-square version for tall or wide buttons.
void buttonBaseRect(cairo_t* cr, double w, double h, const Color& base, double radius);

// Icons centred on (cx, cy) with overall size s (white with an outline unless stated).
void iconHome(cairo_t* cr, double cx, double cy, double s);
void iconNote(cairo_t* cr, double cx, double cy, double s);
void iconSlash(cairo_t* cr, double cx, double cy, double s);
void iconForkSpoon(cairo_t* cr, double cx, double cy, double s);
void iconArrow(cairo_t* cr, double cx, double cy, double s); // points right
void iconUndo(cairo_t* cr, double cx, double cy, double s);
void iconTurn(cairo_t* cr, double cx, double cy, double s, bool clockwise);
void iconZoom(cairo_t* cr, double cx, double cy, double s, bool plus);
void iconPower(cairo_t* cr, double cx, double cy, double s, const Color& c);

// The thirteen fruits of the juice bar, 0-based: orange, apple, watermelon, strawberry, grape, banana, kiwi,
// lemon, pineapple, peach, blueberry, mango, cherry.
inline constexpr int kFruitCount = 13;
Color juiceColor(int fruit);
// A whole fruit fitting a circle of radius r.
void drawFruit(cairo_t* cr, int fruit, double cx, double cy, double r);
// A chopped piece of the fruit fitting a circle of radius r.
void drawFruitPiece(cairo_t* cr, int fruit, double cx, double cy, double r);

// The twelve fruit toppings of the pie and the cake, 0-based; baked ones are glazed and darker.
inline constexpr int kToppingCount = 12;
void drawTopping(cairo_t* cr, int topping, double cx, double cy, double r, bool baked);

// Sixteen cream colours shared by the pie's cream and the cake's piping.
inline constexpr int kCreamColours = 16;
Color creamColor(int index);

} // namespace artgen

namespace artgen {
// A leaf from (x, y) pointing along angle (radians), len long.
void drawLeaf(cairo_t* cr, double x, double y, double len, double angle, const Color& c, double line);
} // namespace artgen

namespace artgen {
// The juice glass of the juice bar on a w x h canvas: the glass drawn over its fill, and the fill itself (the
// juice standing in the glass, filling the inside from the bottom to the brim).
void drawGlass(cairo_t* cr, double w, double h);
void drawGlassFill(cairo_t* cr, double w, double h, const Color& juice);
} // namespace artgen

namespace artgen {
// Sweets and cream decorations, 0-based kinds; colour picks one of several colourings of the same kind.
inline constexpr int kSweetKinds = 17;
void drawSweet(cairo_t* cr, int kind, int colour, double cx, double cy, double r);
// A soft dollop of cream as piped from a bag (the brush dab and the cream swatches).
void drawCreamDab(cairo_t* cr, double cx, double cy, double r, const Color& c);
// A piping bag filled with cream of that colour.
void drawPipingBag(cairo_t* cr, double cx, double cy, double r, const Color& c);
} // namespace artgen

namespace artgen {
// A piped cream rosette of any colour.
void drawRosette(cairo_t* cr, double cx, double cy, double r, const Color& c);
} // namespace artgen
