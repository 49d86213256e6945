// Fruit, fruit pieces, toppings, leaves and the juice glass.
#include "art/food.hpp"

#include <cmath>

namespace artgen {

namespace {

// Scatters n small ellipses over a disc of radius r around (cx, cy). The generator starts from the
// caller's seed, so a fruit gets the same pattern whenever it is drawn. With n at zero or below
// the loop draws nothing.
void seeds(cairo_t* cr, double cx, double cy, double r, int n, const Color& c, std::uint32_t seed, double size)
{
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        // The square root spreads the specks evenly by area; a plain uniform radius would crowd
        // them in the middle. The lower bound 0.05 keeps d at about 0.22 r or more, so the very
        // centre stays clear, while a draw of 0.25 gives 0.5 r. The angle is drawn before the
        // distance, and swapping the two would rearrange the pattern.
        const double a = rng.uniform(0, 2 * M_PI), d = std::sqrt(rng.uniform(0.05, 1)) * r;
        cairo_save(cr);
        cairo_translate(cr, cx + d * std::cos(a), cy + d * std::sin(a));
        cairo_rotate(cr, a);
        ellipsePath(cr, 0, 0, size, size * 0.6);
        // Cairo transforms points as they are added and does not keep the path in the saved state.
        // The ellipse therefore stays turned, its long axis pointing away from the centre, after
        // the restore has put the axes back.
        cairo_restore(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

// Builds the leaf along the x axis of a moved and turned system, from its base at the origin to
// its tip at (len, 0). Angle 0 points right and positive angles turn clockwise on screen, so a
// leaf pointing straight up needs -M_PI / 2.
void leafShape(cairo_t* cr, double x, double y, double len, double angle, const Color& c, double line)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    // Restoring before paint leaves only the shape tilted; the outline and shading are applied in
    // the caller's axes.
    cairo_restore(cr);
    paint(cr, c, Look{line, 0.2, 0, 0.2});
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The midrib needs the same translation and rotation again. It runs from 10 to 80 per cent of
    // the length, so it touches neither the base nor the tip, and it is never thinner than 1
    // however fine the outline is.
    cairo_move_to(cr, len * 0.1, 0);
    cairo_line_to(cr, len * 0.8, 0);
    cairo_restore(cr);
    stroke(cr, c.darker(0.3), std::max(1.0, line * 0.5));
}

// The angle is measured from straight up, unlike in leafShape: 0 rises vertically and positive
// values lean right. With len 10 and angle 0.2 the end lies about 2 to the right and 9.8 above (x,
// y).
void stem(cairo_t* cr, double x, double y, double len, double angle, double line)
{
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len * std::sin(angle), y - len * std::cos(angle));
    stroke(cr, pal::outline, line * 2 + 3);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len * std::sin(angle), y - len * std::cos(angle));
    stroke(cr, hex(0x7a4a22), 3);
}

// Slice of a round citrus-like fruit: rind, pith, wedge segments.
void citrusSlice(cairo_t* cr, double cx, double cy, double r, const Color& rind, const Color& flesh, double line)
{
    // The discs go from the outside in, each covering the middle of the one before: rind to r,
    // pith to 0.86 r, segments to 0.78 r. What stays uncovered forms the two rings.
    ellipsePath(cr, cx, cy, r, r);
    paint(cr, rind, Look{line, 0.15, 0, 0.2});
    ellipsePath(cr, cx, cy, r * 0.86, r * 0.86);
    setColor(cr, pal::cream);
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        // Eight segments share the circle at 45 degrees apiece. Taking 0.07 radians off both ends
        // leaves about 37 degrees of flesh and lets the pith show as a thin spoke between
        // neighbours.
        const double a0 = i * M_PI / 4 + 0.07, a1 = (i + 1) * M_PI / 4 - 0.07;
        // Starting a tenth of the radius out along the segment's middle line keeps the eight tips
        // from meeting in one point. cairo_arc adds the first straight side itself, by joining the
        // current point to the start of the arc.
        cairo_move_to(cr, cx + r * 0.1 * std::cos((a0 + a1) / 2), cy + r * 0.1 * std::sin((a0 + a1) / 2));
        cairo_arc(cr, cx, cy, r * 0.78, a0, a1);
        cairo_close_path(cr);
        setColor(cr, flesh);
        cairo_fill(cr);
    }
    ellipsePath(cr, cx - r * 0.3, cy - r * 0.3, r * 0.18, r * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
}

} // namespace

// The table follows the numbering of drawFruit, so a new fruit needs an entry here and a case
// there. If kFruitCount grew alone, the added entries would be zero, which is black.
Color juiceColor(int fruit)
{
    static const std::uint32_t colours[kFruitCount] = {0xff8a1f, 0xeac04a, 0xff5c74, 0xe8283c, 0x8a34a0,
                                                       0xfff0a0, 0x8cc63f, 0xfff35a, 0xffcf3a, 0xffae88,
                                                       0x4a5bc4, 0xffa000, 0xa8123a};
    // The remainder is taken twice because in C++ it keeps the sign of a negative number. For -1
    // the inner step gives -1, adding 13 makes 12, and the last colour is used; 13 wraps to 0.
    // drawFruit and drawFruitPiece do not wrap and draw cherries for a number outside 0 to 11.
    return hex(colours[((fruit % kFruitCount) + kFruitCount) % kFruitCount]);
}

// Shapes are placed in multiples of r from (cx, cy) with y growing downwards, and parts are
// painted back to front, so the order of calls within a case decides what covers what.
void drawFruit(cairo_t* cr, int fruit, double cx, double cy, double r)
{
    // The outline grows with the fruit but stops shrinking at 2.5, so small pictures keep a
    // visible edge. A radius of 48 gives 3.36, and below about 36 the minimum takes over.
    const double line = std::max(2.5, r * 0.07);
    const Look look{line, 0.2, 0, 0.5};
    switch (fruit) {
    case 0: // orange
        ellipsePath(cr, cx, cy + r * 0.05, r * 0.9, r * 0.88);
        paint(cr, hex(0xff9b1a), look);
        seeds(cr, cx, cy, r * 0.7, 14, hex(0xe07a10), 11, r * 0.04);
        leafShape(cr, cx + r * 0.05, cy - r * 0.8, r * 0.5, -0.5, pal::leaf, line);
        break;
    case 1: // apple
        // The contour starts in the dip at the top and runs clockwise. The last two curves mirror
        // the first two about cx, so a change on one side has to be repeated with the sign turned
        // on the other.
        cairo_move_to(cr, cx, cy - r * 0.6);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.0, cx + r * 1.05, cy - r * 0.5, cx + r * 0.85, cy + r * 0.3);
        cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.9, cx + r * 0.25, cy + r * 0.95, cx, cy + r * 0.8);
        cairo_curve_to(cr, cx - r * 0.25, cy + r * 0.95, cx - r * 0.7, cy + r * 0.9, cx - r * 0.85, cy + r * 0.3);
        cairo_curve_to(cr, cx - r * 1.05, cy - r * 0.5, cx - r * 0.5, cy - r * 1.0, cx, cy - r * 0.6);
        cairo_close_path(cr);
        paint(cr, hex(0xe83a35), look);
        stem(cr, cx, cy - r * 0.55, r * 0.4, 0.2, line);
        leafShape(cr, cx + r * 0.08, cy - r * 0.8, r * 0.45, -0.3, pal::leaf, line);
        break;
    case 2: { // watermelon wedge
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.95, cy - r * 0.25);
        // An arc from 0 to M_PI is the lower half of the circle, because y grows downwards. The
        // line before it ends exactly where the arc begins. The green, cream and red half discs
        // share this centre and differ only in radius: 0.95, 0.8 and 0.72 r.
        cairo_arc(cr, cx, cy - r * 0.25, r * 0.95, 0, M_PI);
        cairo_close_path(cr);
        paint(cr, hex(0x3fa34d), look);
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.25);
        cairo_arc(cr, cx, cy - r * 0.25, r * 0.8, 0, M_PI);
        cairo_close_path(cr);
        setColor(cr, pal::cream);
        cairo_fill(cr);
        cairo_move_to(cr, cx - r * 0.72, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.72, cy - r * 0.25);
        cairo_arc(cr, cx, cy - r * 0.25, r * 0.72, 0, M_PI);
        cairo_close_path(cr);
        paint(cr, hex(0xff4f62), Look{0, 0.12, 0, 0.3});
        for (int i = 0; i < 7; ++i) {
            // The angles run from 0.35 to 2.75, inside 0 to M_PI, so all seven pips fall below the
            // cut edge and within the red flesh.
            const double a = 0.35 + i * 0.4;
            ellipsePath(cr, cx + r * 0.45 * std::cos(a), cy - r * 0.25 + r * 0.42 * std::sin(a) * 0.9, r * 0.05,
                        r * 0.08);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        }
        // The cream and red layers have painted over the lower half of the outline along the cut,
        // so that edge is stroked once more.
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.95, cy - r * 0.25);
        stroke(cr, pal::outline, line);
        break;
    }
    case 3: // strawberry
        cairo_move_to(cr, cx, cy + r * 0.95);
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.7, cx - r * 0.95, cy - r * 0.1, cx - r * 0.75, cy - r * 0.5);
        cairo_curve_to(cr, cx - r * 0.55, cy - r * 0.85, cx + r * 0.55, cy - r * 0.85, cx + r * 0.75, cy - r * 0.5);
        cairo_curve_to(cr, cx + r * 0.95, cy - r * 0.1, cx + r * 0.5, cy + r * 0.7, cx, cy + r * 0.95);
        cairo_close_path(cr);
        paint(cr, hex(0xf0323c), look);
        seeds(cr, cx, cy + r * 0.05, r * 0.6, 14, hex(0xffe27a), 23, r * 0.05);
        // The sepals are drawn after the seeds and cover those near the top. Adding M_PI turns the
        // fan downwards: the middle leaf points straight down and the others stand 0.55 and 1.1
        // radians to its sides.
        for (int i = 0; i < 5; ++i)
            leafShape(cr, cx, cy - r * 0.62, r * 0.42, -M_PI / 2 + (i - 2) * 0.55 + M_PI, pal::leaf, line * 0.8);
        break;
    case 4: // grapes
        for (int i = 0; i < 9; ++i) {
            // The order of these tables is the painting order. The ninth berry, close to the
            // middle, comes last and overlaps its neighbours, which gives the bunch its depth.
            static const double gx[9] = {-0.45, 0, 0.45, -0.25, 0.25, -0.5, 0.5, 0, 0};
            static const double gy[9] = {-0.4, -0.45, -0.4, 0.0, 0.0, 0.05, 0.05, 0.42, -0.02};
            ellipsePath(cr, cx + gx[i] * r, cy + gy[i] * r + r * 0.1, r * 0.3, r * 0.3);
            paint(cr, hex(0x8e3ea8), Look{line, 0.22, 0, 0.55});
        }
        stem(cr, cx, cy - r * 0.55, r * 0.35, 0.3, line);
        leafShape(cr, cx + r * 0.05, cy - r * 0.75, r * 0.55, -0.2, pal::leaf, line);
        break;
    case 5: // banana
        cairo_move_to(cr, cx - r * 0.85, cy - r * 0.55);
        // The first curve is the outer bend down to the tip, the second comes back along the inner
        // bend. They end at different points on the left, and closing the path between them forms
        // the blunt stalk end.
        cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.5, cx + r * 0.4, cy + r * 0.75, cx + r * 0.95, cy - r * 0.05);
        cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.2, cx - r * 0.2, cy + r * 0.1, cx - r * 0.55, cy - r * 0.62);
        cairo_close_path(cr);
        paint(cr, hex(0xffd83a), look);
        cairo_move_to(cr, cx - r * 0.85, cy - r * 0.55);
        cairo_line_to(cr, cx - r * 0.75, cy - r * 0.8);
        stroke(cr, pal::outline, line * 2.2);
        break;
    case 6: // kiwi: half and whole
        // The whole fruit goes first so that the cut half, set lower and to the left, overlaps it.
        // The flesh, core and ring of pips repeat the cut half's centre and have to move with it.
        ellipsePath(cr, cx + r * 0.25, cy - r * 0.1, r * 0.65, r * 0.6);
        paint(cr, hex(0x9a6b3b), look);
        ellipsePath(cr, cx - r * 0.2, cy + r * 0.15, r * 0.62, r * 0.62);
        paint(cr, hex(0x8a5a2e), look);
        ellipsePath(cr, cx - r * 0.2, cy + r * 0.15, r * 0.52, r * 0.52);
        setColor(cr, hex(0x8cc63f));
        cairo_fill(cr);
        ellipsePath(cr, cx - r * 0.2, cy + r * 0.15, r * 0.16, r * 0.16);
        setColor(cr, hex(0xf4f7c8));
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            ellipsePath(cr, cx - r * 0.2 + r * 0.27 * std::cos(a), cy + r * 0.15 + r * 0.27 * std::sin(a), r * 0.03,
                        r * 0.05);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        }
        break;
    case 7: // lemon
        // Only the body is built in the tilted system, which lifts its right end. The leaf below
        // is placed in plain coordinates, so changing the tilt does not carry the leaf along.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.35);
        cairo_move_to(cr, -r * 0.98, 0);
        cairo_curve_to(cr, -r * 0.8, -r * 0.75, r * 0.8, -r * 0.75, r * 0.98, 0);
        cairo_curve_to(cr, r * 0.8, r * 0.75, -r * 0.8, r * 0.75, -r * 0.98, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        paint(cr, hex(0xfff03a), look);
        leafShape(cr, cx + r * 0.55, cy - r * 0.45, r * 0.45, -0.9, pal::leaf, line);
        break;
    case 8: { // pineapple
        // The crown is painted before the body so that the body hides the leaf bases.
        for (int i = 0; i < 5; ++i)
            leafShape(cr, cx, cy - r * 0.35, r * 0.65, -M_PI / 2 + (i - 2) * 0.35, hex(0x4caf50), line);
        ellipsePath(cr, cx, cy + r * 0.25, r * 0.55, r * 0.68);
        paint(cr, hex(0xf5b731), look);
        // The clip confines the criss-cross lines, which run far beyond the fruit, to an ellipse
        // slightly smaller than the body. The stroke has to happen before the restore, and the
        // restore has to follow or later drawing would be cut to the same ellipse.
        cairo_save(cr);
        ellipsePath(cr, cx, cy + r * 0.25, r * 0.53, r * 0.66);
        cairo_clip(cr);
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, cx + i * r * 0.25 - r, cy - r * 0.6);
            cairo_line_to(cr, cx + i * r * 0.25 + r, cy + r * 1.2);
            cairo_move_to(cr, cx + i * r * 0.25 + r, cy - r * 0.6);
            cairo_line_to(cr, cx + i * r * 0.25 - r, cy + r * 1.2);
        }
        stroke(cr, hex(0xc57f18), std::max(1.5, line * 0.5));
        cairo_restore(cr);
        // The lattice may run over the inner part of the outline, so the edge is drawn again on
        // top.
        ellipsePath(cr, cx, cy + r * 0.25, r * 0.55, r * 0.68);
        stroke(cr, pal::outline, line);
        break;
    }
    case 9: // peach
        ellipsePath(cr, cx, cy + r * 0.08, r * 0.88, r * 0.84);
        paint(cr, hex(0xffa77a), look);
        cairo_move_to(cr, cx, cy - r * 0.7);
        cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.2, cx - r * 0.2, cy + r * 0.4, cx + r * 0.1, cy + r * 0.85);
        stroke(cr, hex(0xe3784e), line);
        ellipsePath(cr, cx + r * 0.4, cy + r * 0.1, r * 0.3, r * 0.35);
        // The low alpha lets the skin and the crease show through this blush.
        setColor(cr, hex(0xff7a70, 0.35));
        cairo_fill(cr);
        leafShape(cr, cx + r * 0.05, cy - r * 0.75, r * 0.5, -0.4, pal::leaf, line);
        break;
    case 10: // blueberries
        for (int i = 0; i < 5; ++i) {
            static const double bx[5] = {-0.42, 0.4, 0, -0.2, 0.3};
            static const double by[5] = {-0.25, -0.3, -0.5, 0.3, 0.35};
            ellipsePath(cr, cx + bx[i] * r, cy + by[i] * r, r * 0.4, r * 0.38);
            paint(cr, hex(0x4553b8), Look{line, 0.22, 0, 0.5});
            // The crown is drawn inside the loop, straight after its own berry, so that a berry
            // painted later can cover it. In a loop of its own it would show through the berries
            // in front.
            starPath(cr, cx + bx[i] * r, cy + by[i] * r - r * 0.24, r * 0.1, r * 0.04, 5);
            setColor(cr, hex(0x25306e));
            cairo_fill(cr);
        }
        break;
    case 11: // mango
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, 0.5);
        cairo_move_to(cr, 0, -r * 0.95);
        cairo_curve_to(cr, r * 0.85, -r * 0.8, r * 0.75, r * 0.75, 0, r * 0.9);
        cairo_curve_to(cr, -r * 0.75, r * 0.85, -r * 0.65, -r * 0.7, 0, -r * 0.95);
        cairo_close_path(cr);
        cairo_restore(cr);
        paint(cr, hex(0xffb22e), look);
        ellipsePath(cr, cx + r * 0.25, cy - r * 0.35, r * 0.3, r * 0.25);
        setColor(cr, hex(0xff6a3a, 0.35));
        cairo_fill(cr);
        leafShape(cr, cx + r * 0.35, cy - r * 0.75, r * 0.45, -0.6, pal::leaf, line);
        break;
    default: // cherries
        // Both stalks form one path and meet at the same top point. The path is built twice, once
        // for the wide dark stroke and once for the green one, leaving half of line as outline on
        // either side. The cherries come afterwards and cover the lower ends.
        cairo_move_to(cr, cx - r * 0.4, cy + r * 0.2);
        cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.4, cx, cy - r * 0.7, cx + r * 0.15, cy - r * 0.85);
        cairo_move_to(cr, cx + r * 0.4, cy + r * 0.3);
        cairo_curve_to(cr, cx + r * 0.35, cy - r * 0.3, cx + r * 0.2, cy - r * 0.6, cx + r * 0.15, cy - r * 0.85);
        stroke(cr, pal::outline, line + 4);
        cairo_move_to(cr, cx - r * 0.4, cy + r * 0.2);
        cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.4, cx, cy - r * 0.7, cx + r * 0.15, cy - r * 0.85);
        cairo_move_to(cr, cx + r * 0.4, cy + r * 0.3);
        cairo_curve_to(cr, cx + r * 0.35, cy - r * 0.3, cx + r * 0.2, cy - r * 0.6, cx + r * 0.15, cy - r * 0.85);
        stroke(cr, hex(0x6b8e23), 4);
        ellipsePath(cr, cx - r * 0.42, cy + r * 0.45, r * 0.38, r * 0.36);
        paint(cr, hex(0xc8102e), look);
        ellipsePath(cr, cx + r * 0.42, cy + r * 0.55, r * 0.38, r * 0.36);
        paint(cr, hex(0xd41432), look);
        leafShape(cr, cx + r * 0.15, cy - r * 0.85, r * 0.5, -0.2, pal::leaf, line);
        break;
    }
}

// Uses the numbering of drawFruit but simpler shapes, since the pieces are also drawn very small:
// the juicer's spinner asks for a radius of 14, where line is already at its minimum of 2.5.
void drawFruitPiece(cairo_t* cr, int fruit, double cx, double cy, double r)
{
    const double line = std::max(2.5, r * 0.08);
    const Look look{line, 0.18, 0, 0.45};
    // Half a disc with its cut edge on top. skinBand is the share of r left as skin: 0.12 gives
    // flesh of radius 0.78 r inside the 0.9 r skin. The flesh has no outline and covers part of
    // the one along the cut, which is why that edge is stroked at the end.
    auto wedge = [&](const Color& skin, const Color& flesh, double skinBand) {
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.35);
        cairo_arc(cr, cx, cy - r * 0.35, r * 0.9, 0, M_PI);
        cairo_close_path(cr);
        paint(cr, skin, look);
        cairo_move_to(cr, cx - r * (0.9 - skinBand), cy - r * 0.35);
        cairo_line_to(cr, cx + r * (0.9 - skinBand), cy - r * 0.35);
        cairo_arc(cr, cx, cy - r * 0.35, r * (0.9 - skinBand), 0, M_PI);
        cairo_close_path(cr);
        paint(cr, flesh, Look{0, 0.1, 0, 0.35});
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.35);
        stroke(cr, pal::outline, line);
    };
    auto cube = [&](const Color& c, double k) {
        // The six corners are the silhouette of a box seen from above one corner. The inner lines
        // join the near corner at (0.25 r, -0.15 r) to three of them, so moving one of those
        // corners means changing it in both paths.
        cairo_move_to(cr, cx - r * 0.75, cy - r * 0.35);
        cairo_line_to(cr, cx - r * 0.25, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.75, cy + r * 0.45);
        cairo_line_to(cr, cx + r * 0.2, cy + r * 0.85);
        cairo_line_to(cr, cx - r * 0.8, cy + r * 0.6);
        cairo_close_path(cr);
        paint(cr, c, look);
        cairo_move_to(cr, cx - r * 0.75, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.25, cy - r * 0.15);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.6);
        cairo_move_to(cr, cx + r * 0.25, cy - r * 0.15);
        cairo_line_to(cr, cx + r * 0.2, cy + r * 0.85);
        stroke(cr, c.darker(0.35), line * 0.7);
        (void)k;
    };
    switch (fruit) {
    case 0: wedge(hex(0xff9b1a), hex(0xffb84d), 0.12); break;
    case 1: wedge(hex(0xe83a35), hex(0xfff2c8), 0.1); break;
    case 2: wedge(hex(0x3fa34d), hex(0xff4f62), 0.2); break;
    case 3:
        ellipsePath(cr, cx, cy, r * 0.78, r * 0.86);
        paint(cr, hex(0xf0323c), look);
        ellipsePath(cr, cx, cy, r * 0.45, r * 0.55);
        setColor(cr, hex(0xffb3b8));
        cairo_fill(cr);
        break;
    case 4:
        // Left, middle, right: the middle berry sits 0.5 r higher than the outer two, overlaps the
        // left one and is overlapped by the right one.
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx + (i - 1) * r * 0.5, cy + (i == 1 ? -r * 0.3 : r * 0.2), r * 0.38, r * 0.38);
            paint(cr, hex(0x8e3ea8), look);
        }
        break;
    case 5:
        ellipsePath(cr, cx, cy, r * 0.85, r * 0.72);
        paint(cr, hex(0xffe9a6), look);
        ellipsePath(cr, cx, cy, r * 0.3, r * 0.25);
        setColor(cr, hex(0xe6c66a));
        cairo_fill(cr);
        break;
    case 6:
        ellipsePath(cr, cx, cy, r * 0.85, r * 0.85);
        paint(cr, hex(0x8a5a2e), look);
        ellipsePath(cr, cx, cy, r * 0.72, r * 0.72);
        setColor(cr, hex(0x8cc63f));
        cairo_fill(cr);
        ellipsePath(cr, cx, cy, r * 0.22, r * 0.22);
        setColor(cr, hex(0xf4f7c8));
        cairo_fill(cr);
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5;
            ellipsePath(cr, cx + r * 0.38 * std::cos(a), cy + r * 0.38 * std::sin(a), r * 0.04, r * 0.07);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        }
        break;
    case 7: wedge(hex(0xfff03a), hex(0xfff8a8), 0.12); break;
    case 8: cube(hex(0xffd23a), 0); break;
    case 9: wedge(hex(0xff8f6a), hex(0xffc27a), 0.1); break;
    case 10:
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx + (i - 1) * r * 0.5, cy + (i == 1 ? -r * 0.3 : r * 0.2), r * 0.38, r * 0.36);
            paint(cr, hex(0x4553b8), look);
        }
        break;
    case 11: cube(hex(0xffb22e), 0); break;
    default:
        // The stalk is drawn over the fruit here, starting 0.1 r below its top edge, whereas
        // drawFruit paints the stalks first and lets the cherries cover them.
        ellipsePath(cr, cx, cy + r * 0.1, r * 0.72, r * 0.7);
        paint(cr, hex(0xc8102e), look);
        cairo_move_to(cr, cx, cy - r * 0.5);
        cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.8, cx + r * 0.3, cy - r * 0.9, cx + r * 0.4, cy - r * 0.95);
        stroke(cr, pal::outline, line + 3);
        cairo_move_to(cr, cx, cy - r * 0.5);
        cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.8, cx + r * 0.3, cy - r * 0.9, cx + r * 0.4, cy - r * 0.95);
        stroke(cr, hex(0x6b8e23), 3);
        break;
    }
}

// Toppings have a numbering of their own, which must not be mixed with the fruit numbers: 2 is a
// kiwi slice here and a watermelon in drawFruit. Values outside 0 to 10 give the apple slice.
void drawTopping(cairo_t* cr, int topping, double cx, double cy, double r, bool baked)
{
    const double line = std::max(2.5, r * 0.07);
    // Baking glazes: a warmer, darker fill and a shinier highlight.
    auto tone = [&](std::uint32_t rgb) {
        // Only colours passed through tone change with baking. Outlines, leaves, stalks and most
        // pips keep theirs in both states.
        const Color c = hex(rgb);
        return baked ? c.mix(hex(0x9c4a12), 0.28) : c;
    };
    // The cherry, blueberry, raspberry and grape cases build their own Look with a fixed
    // highlight, so for those baking shows in the colour alone.
    const Look look{line, 0.2, 0, baked ? 0.7 : 0.45};
    switch (topping) {
    case 0: // strawberry half
        cairo_move_to(cr, cx, cy + r * 0.9);
        cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.6, cx - r * 0.9, cy - r * 0.2, cx - r * 0.65, cy - r * 0.6);
        cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.9, cx + r * 0.4, cy - r * 0.9, cx + r * 0.65, cy - r * 0.6);
        cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.2, cx + r * 0.6, cy + r * 0.6, cx, cy + r * 0.9);
        cairo_close_path(cr);
        paint(cr, tone(0xf0323c), look);
        cairo_move_to(cr, cx, cy + r * 0.55);
        cairo_curve_to(cr, cx - r * 0.45, cy + r * 0.2, cx - r * 0.45, cy - r * 0.5, cx, cy - r * 0.45);
        cairo_curve_to(cr, cx + r * 0.45, cy - r * 0.5, cx + r * 0.45, cy + r * 0.2, cx, cy + r * 0.55);
        setColor(cr, tone(0xffb0b5));
        cairo_fill(cr);
        // With four leaves the offset 1.5 keeps the fan symmetrical: 0.9 and 0.3 radians to either
        // side of straight down, with none in the middle.
        for (int i = 0; i < 4; ++i)
            leafShape(cr, cx, cy - r * 0.72, r * 0.35, -M_PI / 2 + (i - 1.5) * 0.6 + M_PI, pal::leaf, line * 0.8);
        break;
    case 1: // cherry
        cairo_move_to(cr, cx, cy - r * 0.1);
        cairo_curve_to(cr, cx + r * 0.05, cy - r * 0.5, cx + r * 0.3, cy - r * 0.8, cx + r * 0.5, cy - r * 0.9);
        stroke(cr, pal::outline, line + 4);
        cairo_move_to(cr, cx, cy - r * 0.1);
        cairo_curve_to(cr, cx + r * 0.05, cy - r * 0.5, cx + r * 0.3, cy - r * 0.8, cx + r * 0.5, cy - r * 0.9);
        stroke(cr, hex(0x6b8e23), 4);
        ellipsePath(cr, cx - r * 0.05, cy + r * 0.3, r * 0.62, r * 0.58);
        paint(cr, tone(0xc8102e), Look{line, 0.2, 0, 0.75});
        break;
    case 2: { // kiwi slice
        ellipsePath(cr, cx, cy, r * 0.92, r * 0.85);
        paint(cr, tone(0x8a5a2e), look);
        ellipsePath(cr, cx, cy, r * 0.8, r * 0.73);
        setColor(cr, tone(0x8cc63f));
        cairo_fill(cr);
        ellipsePath(cr, cx, cy, r * 0.25, r * 0.22);
        setColor(cr, tone(0xf4f7c8));
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            // The ring is a little flatter than a circle, 0.42 r by 0.38 r, to follow the
            // flattened slice.
            ellipsePath(cr, cx + r * 0.42 * std::cos(a), cy + r * 0.38 * std::sin(a), r * 0.04, r * 0.07);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        }
        break;
    }
    case 3: citrusSlice(cr, cx, cy, r * 0.92, tone(0xff9b1a), tone(0xffb03a), line); break;
    case 4: // blueberries
        for (int i = 0; i < 4; ++i) {
            static const double bx[4] = {-0.38, 0.38, 0, 0.02};
            static const double by[4] = {0.1, 0.1, -0.42, 0.48};
            ellipsePath(cr, cx + bx[i] * r, cy + by[i] * r, r * 0.42, r * 0.4);
            paint(cr, tone(0x4553b8), Look{line, 0.2, 0, 0.6});
            starPath(cr, cx + bx[i] * r, cy + by[i] * r - r * 0.2, r * 0.11, r * 0.04, 5);
            setColor(cr, hex(0x25306e));
            cairo_fill(cr);
        }
        break;
    case 5: // raspberry
        for (int i = 0; i < 11; ++i) {
            // The last two entries sit near the middle and are painted over the others, so the
            // order matters as much as the positions.
            static const double px[11] = {0, -0.35, 0.35, -0.5, 0, 0.5, -0.3, 0.3, 0, -0.15, 0.15};
            static const double py[11] = {-0.6, -0.45, -0.45, -0.05, -0.1, -0.05, 0.35, 0.35, 0.65, 0.2, 0.2};
            ellipsePath(cr, cx + px[i] * r, cy + py[i] * r, r * 0.3, r * 0.3);
            paint(cr, tone(0xe0245e), Look{line * 0.8, 0.22, 0, 0.6});
        }
        break;
    case 6: // banana slice
        ellipsePath(cr, cx, cy, r * 0.9, r * 0.82);
        paint(cr, tone(0xfff0b0), look);
        for (int i = 0; i < 3; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 3;
            ellipsePath(cr, cx + r * 0.2 * std::cos(a), cy + r * 0.2 * std::sin(a), r * 0.1, r * 0.06);
            setColor(cr, hex(0xc9a24a));
            cairo_fill(cr);
        }
        break;
    case 7: // peach slice (crescent)
        cairo_move_to(cr, cx - r * 0.9, cy + r * 0.1);
        cairo_curve_to(cr, cx - r * 0.7, cy - r * 0.9, cx + r * 0.7, cy - r * 0.9, cx + r * 0.9, cy + r * 0.1);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.35, cx - r * 0.5, cy - r * 0.35, cx - r * 0.9, cy + r * 0.1);
        cairo_close_path(cr);
        paint(cr, tone(0xffb36b), look);
        // The skin line follows the outer edge just inside it. At the middle the edge lies 0.65 r
        // above cy and this line about 0.58 r, while the inner bend is near 0.24 r.
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.05);
        cairo_curve_to(cr, cx - r * 0.6, cy - r * 0.75, cx + r * 0.6, cy - r * 0.75, cx + r * 0.8, cy - r * 0.05);
        stroke(cr, tone(0xff7a4a), line);
        break;
    case 8: // green grapes
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx + (i - 1) * r * 0.55, cy + (i == 1 ? -r * 0.25 : r * 0.2), r * 0.42, r * 0.46);
            paint(cr, tone(0xa8d95a), Look{line, 0.2, 0, 0.65});
        }
        break;
    case 9: // pineapple wedge
        cairo_move_to(cr, cx - r * 0.85, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.1, cy - r * 0.85);
        cairo_line_to(cr, cx - r * 0.1, cy - r * 0.85);
        cairo_close_path(cr);
        paint(cr, tone(0xffd23a), look);
        cairo_move_to(cr, cx - r * 0.85, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.75, cy + r * 0.42);
        cairo_line_to(cr, cx - r * 0.75, cy + r * 0.42);
        cairo_close_path(cr);
        flat(cr, tone(0xc9961e), line);
        // The three fibres start 0.3 r apart at the rind and end 0.08 r apart, converging like the
        // sides of the wedge.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx + i * r * 0.3, cy + r * 0.35);
            cairo_line_to(cr, cx + i * r * 0.08, cy - r * 0.5);
        }
        stroke(cr, tone(0xe8b52a), line * 0.6);
        break;
    case 10: citrusSlice(cr, cx, cy, r * 0.92, tone(0xf5e02a), tone(0xfff27a), line); break;
    default: // apple slice
        cairo_move_to(cr, cx - r * 0.9, cy + r * 0.25);
        cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.85, cx + r * 0.8, cy - r * 0.85, cx + r * 0.9, cy + r * 0.25);
        cairo_close_path(cr);
        paint(cr, tone(0xfff0c0), look);
        // The skin is an open curve, so the straight cut gets no red. It is twice as wide as the
        // closed outline drawn over it, which leaves half a line of red visible on either side of
        // the outline.
        cairo_move_to(cr, cx - r * 0.9, cy + r * 0.25);
        cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.85, cx + r * 0.8, cy - r * 0.85, cx + r * 0.9, cy + r * 0.25);
        stroke(cr, tone(0xe83a35), line * 2);
        cairo_move_to(cr, cx - r * 0.9, cy + r * 0.25);
        cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.85, cx + r * 0.8, cy - r * 0.85, cx + r * 0.9, cy + r * 0.25);
        cairo_close_path(cr);
        stroke(cr, pal::outline, line);
        ellipsePath(cr, cx - r * 0.15, cy - r * 0.05, r * 0.07, r * 0.12);
        ellipsePath(cr, cx + r * 0.15, cy - r * 0.05, r * 0.07, r * 0.12);
        setColor(cr, pal::chocolate);
        cairo_fill(cr);
        break;
    }
}

// Gives other source files access to leafShape, which the unnamed namespace keeps local to this
// one.
void drawLeaf(cairo_t* cr, double x, double y, double len, double angle, const Color& c, double line)
{
    leafShape(cr, x, y, len, angle, c, line);
}

namespace {
// Only builds the path; the caller strokes or fills it. drawGlass and drawGlassFill share it so
// that the juice meets the inner wall exactly, provided both get the same w and h.
void glassInside(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w * 0.14, h * 0.12);
    cairo_line_to(cr, w * 0.86, h * 0.12);
    cairo_line_to(cr, w * 0.76, h * 0.9);
    cairo_curve_to(cr, w * 0.75, h * 0.95, w * 0.25, h * 0.95, w * 0.24, h * 0.9);
    cairo_close_path(cr);
}
} // namespace

void drawGlass(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w * 0.06, h * 0.05);
    cairo_line_to(cr, w * 0.94, h * 0.05);
    cairo_line_to(cr, w * 0.82, h * 0.95);
    cairo_curve_to(cr, w * 0.8, h * 0.99, w * 0.2, h * 0.99, w * 0.18, h * 0.95);
    cairo_close_path(cr);
    // The tint is mostly transparent because the glass is laid over the juice. Keeping the path
    // after the fill lets the stroke outline the same shape.
    setColor(cr, hex(0xdff3ff, 0.35));
    cairo_fill_preserve(cr);
    stroke(cr, pal::outline, 4);
    glassInside(cr, w, h);
    stroke(cr, hex(0x9fd4f0, 0.8), 2.5);
    cairo_move_to(cr, w * 0.22, h * 0.16);
    cairo_line_to(cr, w * 0.3, h * 0.84);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, w * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The rim spans 0.06 w to 0.94 w, the same width as the top of the glass outline, so the two
    // must change together.
    ellipsePath(cr, w / 2, h * 0.05, w * 0.44, h * 0.025);
    stroke(cr, hex(0xffffff, 0.8), 2);
}

void drawGlassFill(cairo_t* cr, double w, double h, const Color& juice)
{
    glassInside(cr, w, h);
    gradientFill(cr, juice.lighter(0.12), juice.darker(0.12));
    // The surface reaches from 0.14 w to 0.86 w, the width of the mouth in glassInside, and lies
    // just below its top edge at 0.12 h.
    ellipsePath(cr, w / 2, h * 0.13, w * 0.36, h * 0.03);
    setColor(cr, juice.lighter(0.35));
    cairo_fill(cr);
    // The fixed seed puts the bubbles in the same places for every juice, so only the colour
    // differs between fruits. The ranges keep them clear of the slanting walls, and taking both
    // radii from w keeps them round when h differs.
    Rng rng(77);
    for (int i = 0; i < 5; ++i) {
        const double bx = w * rng.uniform(0.3, 0.7);
        const double by = h * rng.uniform(0.3, 0.8);
        ellipsePath(cr, bx, by, w * 0.025, w * 0.025);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    }
}

} // namespace artgen
