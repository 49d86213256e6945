// The dishes as drawn in several places: the kitchens' own pictures, the menu buttons and the table.
#pragma once

#include "draw.hpp"

namespace artgen {

// Turkey pictures share one 520 x 400 canvas so that the parts line up when centred on the body.
inline constexpr int kTurkeyW = 520, kTurkeyH = 400;
enum class TurkeyPart { Body, Cavity, FrontLeg, Wing };
void drawTurkeyPart(cairo_t* cr, TurkeyPart part, bool roasted);

// A pie in three-quarter view on a canvas of w x h (h about 0.8 w); the filling's top surface is an ellipse
// centred at (w/2, h * 0.36).
void drawPie(cairo_t* cr, double w, double h, bool baked, const Color& filling);

// The four cake kinds of the cake studio (0 round, 1 heart, 2 two-tier, 3 square) in fifteen variants each,
// drawn on a w x h canvas standing on its bottom edge.
inline constexpr int kCakeKinds = 4, kCakeVariants = 15;
void drawCake(cairo_t* cr, int kind, int variant, double w, double h);

// Menu icons fitting a circle of radius r.
void iconTurkeyDish(cairo_t* cr, double cx, double cy, double r);
void iconPieDish(cairo_t* cr, double cx, double cy, double r);
void iconCakeDish(cairo_t* cr, double cx, double cy, double r);
void iconJuiceDish(cairo_t* cr, double cx, double cy, double r);
void iconTableDish(cairo_t* cr, double cx, double cy, double r);

} // namespace artgen
