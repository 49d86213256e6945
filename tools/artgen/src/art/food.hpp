// Fruit, toppings and juice as several scenes draw them.
#pragma once

#include "draw.hpp"

namespace artgen {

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

// A leaf from (x, y) pointing along angle (radians), len long.
void drawLeaf(cairo_t* cr, double x, double y, double len, double angle, const Color& c, double line);

// The juice glass of the juice bar on a w x h canvas: the glass drawn over its fill, and the fill itself (the
// juice standing in the glass, filling the inside from the bottom to the brim).
void drawGlass(cairo_t* cr, double w, double h);
void drawGlassFill(cairo_t* cr, double w, double h, const Color& juice);

} // namespace artgen
