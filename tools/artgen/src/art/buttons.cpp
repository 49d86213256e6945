// Candy buttons and the white icons drawn on them.
#include "art/buttons.hpp"

#include <cmath>
#include <functional>

namespace artgen {

namespace {

// Draws an icon twice: a wider pass in the outline colour, then the fill pass on top, so compound icons
// (strokes and shapes) get one clean outline around the whole.
void twoPass(cairo_t* cr, double outline, const Color& fill,
             const std::function<void(cairo_t*, const Color&, double)>& shapes)
{
    // The callback runs twice and must rebuild its paths each time, because filling or stroking
    // consumes them. Everything gets its outline before anything gets its fill, so no outline
    // crosses a join between parts.
    shapes(cr, pal::outline, outline);
    shapes(cr, fill, 0);
}

// Fills the current path, enlarged by `grow` on every side. A stroke is centred on the path, so
// its width is twice the growth: grow 4 strokes 8 wide, of which 4 falls outside.
void fillGrow(cairo_t* cr, const Color& c, double grow)
{
    setColor(cr, c);
    if (grow > 0) {
        cairo_fill_preserve(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, grow * 2);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// Strokes the current path with `grow` added on both sides: width 8 with grow 4 gives 16. Round
// caps lengthen the ends by the same amount, so an open line is outlined at its tips too.
void strokeGrow(cairo_t* cr, const Color& c, double width, double grow)
{
    setColor(cr, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width + grow * 2);
    cairo_stroke(cr);
}

} // namespace

void buttonBase(cairo_t* cr, double w, double h, const Color& base)
{
    // On a 100 x 100 picture r is 45 and cy is 47. The face spans y 2 to 92 and the darker disc
    // below it 7 to 97, which leaves a 5 unit lip under the face.
    const double r = std::min(w, h) / 2 - 5;
    const double cx = w / 2, cy = h / 2 - 3;
    ellipsePath(cr, cx, cy + 5, r, r);
    flat(cr, base.darker(0.38), 4);
    ellipsePath(cr, cx, cy, r, r);
    paint(cr, base, Look{4, 0.16, r * 0.14, 0.35});
    // Cairo's angles run clockwise from the right with y downwards, so 1.08 pi to 1.42 pi is the
    // upper left: a highlight just inside the rim.
    cairo_arc(cr, cx, cy, r * 0.8, M_PI * 1.08, M_PI * 1.42);
    stroke(cr, Color{1, 1, 1, 0.55}, r * 0.09);
}

void buttonBaseRect(cairo_t* cr, double w, double h, const Color& base, double radius)
{
    // Both rectangles have the same size and differ by 4 in y. With h = 100 the dark one covers 8
    // to 95 and the face 4 to 91, so 4 units show below it.
    rrectPath(cr, 5, 5 + 3, w - 10, h - 13, radius);
    flat(cr, base.darker(0.38), 4);
    rrectPath(cr, 5, 4, w - 10, h - 13, radius);
    paint(cr, base, Look{4, 0.16, std::min(w, h) * 0.07, 0.35});
}

void iconHome(cairo_t* cr, double cx, double cy, double s)
{
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        cairo_move_to(c, cx, cy - s * 0.45);
        cairo_line_to(c, cx + s * 0.47, cy - s * 0.02);
        cairo_line_to(c, cx + s * 0.33, cy - s * 0.02);
        cairo_line_to(c, cx + s * 0.33, cy + s * 0.4);
        cairo_line_to(c, cx - s * 0.33, cy + s * 0.4);
        cairo_line_to(c, cx - s * 0.33, cy - s * 0.02);
        cairo_line_to(c, cx - s * 0.47, cy - s * 0.02);
        cairo_close_path(c);
        fillGrow(c, col, g);
    });
    // The door comes after both passes, so the white fill cannot cover it. Its foot, at 0.1 + 0.3
    // = 0.4 s, lies on the house's bottom edge.
    rrectPath(cr, cx - s * 0.1, cy + s * 0.1, s * 0.2, s * 0.3, s * 0.05);
    flat(cr, pal::orange, 3);
}

void iconCamera(cairo_t* cr, double cx, double cy, double s)
{
    // The viewfinder hump reaches down to -0.16 s and the body starts at -0.24 s. They overlap,
    // and the fill pass hides the outline between them.
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        rrectPath(c, cx - s * 0.2, cy - s * 0.36, s * 0.4, s * 0.2, s * 0.06);
        fillGrow(c, col, g);
        rrectPath(c, cx - s * 0.46, cy - s * 0.24, s * 0.92, s * 0.6, s * 0.12);
        fillGrow(c, col, g);
    });
    ellipsePath(cr, cx, cy + s * 0.06, s * 0.2, s * 0.2);
    flat(cr, pal::navy, 3);
    ellipsePath(cr, cx - s * 0.06, cy, s * 0.06, s * 0.06);
    setColor(cr, Color{1, 1, 1, 0.7});
    cairo_fill(cr);
    ellipsePath(cr, cx + s * 0.32, cy - s * 0.13, s * 0.05, s * 0.05);
    flat(cr, pal::red, 2);
}

void iconNote(cairo_t* cr, double cx, double cy, double s)
{
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        // The left head (dx < 0) sits lower than the right one. The stem tops land at -0.34 s and
        // -0.4 s, where the slanted beam below meets them; move a head or a stem and the beam's
        // corners must follow.
        for (double dx : {-0.22, 0.26}) {
            const double hx = cx + s * dx, hy = cy + s * (dx < 0 ? 0.28 : 0.2);
            cairo_save(c);
            cairo_translate(c, hx, hy);
            cairo_rotate(c, -0.45);
            ellipsePath(c, 0, 0, s * 0.15, s * 0.11);
            // Restoring drops the rotation but keeps the path, which cairo does not save with the
            // state.
            cairo_restore(c);
            fillGrow(c, col, g);
            cairo_move_to(c, hx + s * 0.12, hy - s * 0.02);
            cairo_line_to(c, hx + s * 0.12, hy - s * (dx < 0 ? 0.62 : 0.6));
            strokeGrow(c, col, s * 0.07, g);
        }
        cairo_move_to(c, cx - s * 0.1, cy - s * 0.34);
        cairo_line_to(c, cx + s * 0.38, cy - s * 0.44);
        cairo_line_to(c, cx + s * 0.38, cy - s * 0.3);
        cairo_line_to(c, cx - s * 0.1, cy - s * 0.2);
        cairo_close_path(c);
        fillGrow(c, col, g);
    });
}

void iconSlash(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.4);
    strokeGrow(cr, pal::outline, s * 0.12, 4);
    // The first stroke consumed the line, so it is laid again for the narrower red pass.
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.4);
    strokeGrow(cr, pal::red, s * 0.12, 0);
}

void iconForkSpoon(cairo_t* cr, double cx, double cy, double s)
{
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        const double fx = cx - s * 0.2;
        cairo_move_to(c, fx, cy - s * 0.05);
        cairo_line_to(c, fx, cy + s * 0.45);
        strokeGrow(c, col, s * 0.1, g);
        for (double t : {-0.1, 0.0, 0.1}) {
            cairo_move_to(c, fx + s * t, cy - s * 0.45);
            cairo_line_to(c, fx + s * t, cy - s * 0.15);
            strokeGrow(c, col, s * 0.05, g);
        }
        cairo_move_to(c, fx - s * 0.1, cy - s * 0.18);
        // The curve joins the outer tines and dips to about -0.06 s, where the handle's round cap
        // meets it.
        cairo_curve_to(c, fx - s * 0.1, cy - s * 0.02, fx + s * 0.1, cy - s * 0.02, fx + s * 0.1, cy - s * 0.18);
        strokeGrow(c, col, s * 0.06, g);
        const double sx = cx + s * 0.2;
        ellipsePath(c, sx, cy - s * 0.26, s * 0.13, s * 0.2);
        fillGrow(c, col, g);
        cairo_move_to(c, sx, cy - s * 0.1);
        cairo_line_to(c, sx, cy + s * 0.45);
        strokeGrow(c, col, s * 0.1, g);
    });
}

void iconArrow(cairo_t* cr, double cx, double cy, double s)
{
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        cairo_move_to(c, cx - s * 0.42, cy - s * 0.14);
        cairo_line_to(c, cx + s * 0.02, cy - s * 0.14);
        cairo_line_to(c, cx + s * 0.02, cy - s * 0.36);
        cairo_line_to(c, cx + s * 0.45, cy);
        cairo_line_to(c, cx + s * 0.02, cy + s * 0.36);
        cairo_line_to(c, cx + s * 0.02, cy + s * 0.14);
        cairo_line_to(c, cx - s * 0.42, cy + s * 0.14);
        cairo_close_path(c);
        // The shared grow helper is not used here because the fill pass also strokes, 5 wide, to
        // round the corners. The outline pass strokes 5 + 8 = 13, which is 4 further out on each
        // side.
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        if (g == 0) {
            setColor(c, col);
            cairo_fill_preserve(c);
            cairo_set_line_width(c, 5);
            cairo_stroke(c);
        } else {
            setColor(c, col);
            cairo_set_line_width(c, 5 + g * 2);
            cairo_stroke(c);
        }
    });
}

namespace {

void turnArrow(cairo_t* cr, double cx, double cy, double s, double a0, double a1, bool clockwise)
{
    // Arc from a0 to a1 (radians, cairo's clockwise-positive angles); the head sits at a1.
    const double r = s * 0.34;
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        // Without an empty path cairo would join the current point to the start of the arc with a
        // line.
        cairo_new_path(c);
        if (clockwise)
            cairo_arc(c, cx, cy, r, a0, a1);
        else
            cairo_arc_negative(c, cx, cy, r, a0, a1);
        strokeGrow(c, col, s * 0.16, g);
        const double hx = cx + r * std::cos(a1), hy = cy + r * std::sin(a1);
        // The flag must pick both the arc's direction and the tangent's sign, or the head would
        // point back along the arc. A clockwise arc ending at angle 0, on the right, gets pi / 2,
        // which is down on screen.
        const double dir = a1 + (clockwise ? M_PI / 2 : -M_PI / 2); // tangent along the motion
        const double nx = std::cos(dir), ny = std::sin(dir);
        const double px = -ny, py = nx;
        // The tip lies 0.26 s ahead of the arc's end and the base runs 0.21 s to either side of
        // it, across the stroke.
        cairo_move_to(c, hx + nx * s * 0.26, hy + ny * s * 0.26);
        cairo_line_to(c, hx + px * s * 0.21, hy + py * s * 0.21);
        cairo_line_to(c, hx - px * s * 0.21, hy - py * s * 0.21);
        cairo_close_path(c);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        setColor(c, col);
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 3 + g * 2);
        cairo_stroke(c);
    });
}

} // namespace

void iconUndo(cairo_t* cr, double cx, double cy, double s)
{
    // Going counter-clockwise, cairo takes 1.1 pi as -0.9 pi, so the arc sweeps 1.05 pi from the
    // lower right over the top and ends at the left with its head pointing down.
    turnArrow(cr, cx + s * 0.04, cy + s * 0.05, s * 1.1, M_PI * 0.15, M_PI * 1.1, false);
}

void iconTurn(cairo_t* cr, double cx, double cy, double s, bool clockwise)
{
    // The two arcs mirror each other: each angle a becomes pi - a, so 0.8 pi pairs with 0.2 pi and
    // 2.25 pi with -1.25 pi. Change them together.
    if (clockwise)
        turnArrow(cr, cx, cy, s, M_PI * 0.8, M_PI * 2.25, true);
    else
        turnArrow(cr, cx, cy, s, M_PI * 0.2, -M_PI * 1.25, false);
}

void iconZoom(cairo_t* cr, double cx, double cy, double s, bool plus)
{
    twoPass(cr, 4, pal::white, [&](cairo_t* c, const Color& col, double g) {
        cairo_move_to(c, cx + s * 0.12, cy + s * 0.12);
        cairo_line_to(c, cx + s * 0.4, cy + s * 0.4);
        strokeGrow(c, col, s * 0.15, g);
        cairo_new_path(c);
        cairo_arc(c, cx - s * 0.08, cy - s * 0.08, s * 0.27, 0, 2 * M_PI);
        strokeGrow(c, col, s * 0.09, g);
    });
    // The ring's inner edge is at 0.27 - 0.045 = 0.225 s, so this disc of 0.22 s fits inside it
    // and covers the outline colour that spread inwards.
    ellipsePath(cr, cx - s * 0.08, cy - s * 0.08, s * 0.22, s * 0.22);
    setColor(cr, hex(0xbfe6ff));
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.08);
    cairo_line_to(cr, cx + s * 0.04, cy - s * 0.08);
    if (plus) {
        cairo_move_to(cr, cx - s * 0.08, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.04);
    }
    stroke(cr, pal::outline, s * 0.07);
}

void iconPower(cairo_t* cr, double cx, double cy, double s, const Color& c)
{
    twoPass(cr, 3.5, c, [&](cairo_t* k, const Color& col, double g) {
        cairo_new_path(k);
        // Leaves 0.75 radians open on each side of the top, about 86 degrees in all, for the
        // upright bar.
        cairo_arc(k, cx, cy + s * 0.04, s * 0.3, -M_PI / 2 + 0.75, -M_PI / 2 - 0.75 + 2 * M_PI);
        strokeGrow(k, col, s * 0.1, g);
        cairo_move_to(k, cx, cy - s * 0.38);
        cairo_line_to(k, cx, cy - s * 0.02);
        strokeGrow(k, col, s * 0.1, g);
    });
}

} // namespace artgen
