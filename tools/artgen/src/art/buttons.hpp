// Candy buttons and their icons, shared by every scene's button bar.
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
void iconCamera(cairo_t* cr, double cx, double cy, double s);
void iconSlash(cairo_t* cr, double cx, double cy, double s);
void iconForkSpoon(cairo_t* cr, double cx, double cy, double s);
void iconArrow(cairo_t* cr, double cx, double cy, double s); // points right
void iconUndo(cairo_t* cr, double cx, double cy, double s);
void iconTurn(cairo_t* cr, double cx, double cy, double s, bool clockwise);
void iconZoom(cairo_t* cr, double cx, double cy, double s, bool plus);
void iconPower(cairo_t* cr, double cx, double cy, double s, const Color& c);

} // namespace artgen
