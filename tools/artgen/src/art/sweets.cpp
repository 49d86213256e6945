// Cream colours, piped cream, and the sweets and decorations of the pie and the cake.
#include "art/sweets.hpp"

#include <cmath>

#include "art/food.hpp"

namespace artgen {

// Accepts any index by wrapping it into the table. In C++ the remainder keeps the sign of the
// index, so the size is added and the remainder taken again: -1 gives -1, then 15, the last
// colour, and 16 gives 0, the first.
Color creamColor(int index)
{
    // Position in the list is the index callers pass, so reordering it recolours every picture
    // that uses it. The bound comes from kCreamColours; a shorter list would still compile and
    // leave zeros at the end.
    static const std::uint32_t colours[kCreamColours] = {0xfffaf0, 0xffb6cf, 0xff7aa8, 0xc9a0ff, 0x9ad0ff, 0x8fe3c4,
                                                         0xfff08a, 0xffc27a, 0x8a5232, 0xff6b6b, 0x6fd16f, 0x5a8cff,
                                                         0xffa0e0, 0xffe0b0, 0xb0f0ff, 0xe05a9a};
    return hex(colours[((index % kCreamColours) + kCreamColours) % kCreamColours]);
}

namespace {

// drawSweet wraps its colour number with a literal 6, so the length here and those remainders must
// change together.
const std::uint32_t kSweetColours[6] = {0xff6fa8, 0x46b4f0, 0xffd23f, 0x6cc24a, 0x9a5bd6, 0xff8a3d};

// Stacks three rings of blobs from the outside in, each smaller and higher than the last, then
// adds a tip. Rings have 8, 6 and 4 blobs at radii r, 0.7r and 0.4r; later blobs cover earlier
// ones, which builds the height.
void rosette(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    for (int ring = 0; ring < 3; ++ring) {
        const double rr = r * (1.0 - ring * 0.3);
        const int n = 8 - ring * 2;
        for (int i = 0; i < n; ++i) {
            // The extra 0.4 radians per ring twists the layers so that their blobs do not line up.
            const double a = i * 2 * M_PI / n + ring * 0.4;
            // The ring is wider (0.55) than it is tall (0.45), as if seen from slightly above.
            // Since y runs down, subtracting 0.18r per ring lifts it.
            ellipsePath(cr, cx + std::cos(a) * rr * 0.55, cy + std::sin(a) * rr * 0.45 - ring * r * 0.18, rr * 0.42,
                        rr * 0.34);
            paint(cr, c.lighter(ring * 0.08), Look{3, 0.18, 0, 0.35});
        }
    }
    // The top ring is centred 0.36r above cy, so the tip at 0.55r sits on its upper part and must
    // be drawn last.
    ellipsePath(cr, cx, cy - r * 0.55, r * 0.22, r * 0.2);
    paint(cr, c.lighter(0.2), Look{3, 0.15, 0, 0.5});
}

} // namespace

void drawCreamDab(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    wobblePath(cr, cx, cy, r, r * 0.92, 0.06, 7, 0.5);
    // The width has a floor so that small dabs keep a visible edge: at r = 24 the product is 1.44
    // and 2 is used.
    paint(cr, c, Look{std::max(2.0, r * 0.06), 0.16, 0, 0.55});
    // cairo_arc joins onto an existing current point with a straight line, so the path is cleared
    // first.
    cairo_new_path(cr);
    // With y down these angles run from the left over the top to the right, which puts the crease
    // in the upper half.
    cairo_arc(cr, cx, cy, r * 0.55, M_PI * 0.9, M_PI * 1.9);
    stroke(cr, c.darker(0.12), std::max(1.5, r * 0.08));
}

// Layers the bag from back to front: pale bag, cream inside it, nozzle, then the band. All sizes
// scale with r, and the drawing reaches about 0.95r above and below the centre.
void drawPipingBag(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.8);
    cairo_curve_to(cr, cx - r * 0.9, cy - r * 0.1, cx - r * 0.2, cy + r * 0.55, cx - r * 0.08, cy + r * 0.7);
    cairo_line_to(cr, cx + r * 0.08, cy + r * 0.7);
    cairo_curve_to(cr, cx + r * 0.2, cy + r * 0.55, cx + r * 0.9, cy - r * 0.1, cx + r * 0.7, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.95, cx - r * 0.3, cy - r * 0.95, cx - r * 0.7, cy - r * 0.8);
    paint(cr, hex(0xf4fbff), Look{3.5, 0.12, 0, 0.5});
    // The cream starts at 0.55r above the centre, lower than the bag's top, so a strip of empty
    // bag stays visible under the band.
    cairo_move_to(cr, cx - r * 0.62, cy - r * 0.55);
    cairo_curve_to(cr, cx - r * 0.7, cy - r * 0.05, cx - r * 0.2, cy + r * 0.45, cx - r * 0.06, cy + r * 0.55);
    cairo_line_to(cr, cx + r * 0.06, cy + r * 0.55);
    cairo_curve_to(cr, cx + r * 0.2, cy + r * 0.45, cx + r * 0.7, cy - r * 0.05, cx + r * 0.62, cy - r * 0.55);
    cairo_close_path(cr);
    paint(cr, c, Look{0, 0.15, 0, 0.4});
    starPath(cr, cx, cy + r * 0.8, r * 0.16, r * 0.08, 6);
    paint(cr, pal::steel, Look{2.5, 0.15, 0, 0.3});
    // Spans 0.95r to 0.75r above the centre, which hides the bag's curved top edge; it has to come
    // after the bag.
    rrectPath(cr, cx - r * 0.75, cy - r * 0.95, r * 1.5, r * 0.2, r * 0.08);
    paint(cr, pal::red, Look{3, 0.15, 0, 0.3});
}

// Draws one sweet around (cx, cy), sized by r. The colour number is wrapped into the six-colour
// table, but kinds also read it directly: some use its parity to choose a pale variant, and kinds
// 0 and 16 turn cream white at 0. Kinds 7, 8 and 13 have fixed colours and ignore it.
void drawSweet(cairo_t* cr, int kind, int colour, double cx, double cy, double r)
{
    const Color c = hex(kSweetColours[((colour % 6) + 6) % 6]);
    const double line = std::max(2.5, r * 0.06);
    const Look look{line, 0.2, 0, 0.5};
    // Kinds past the end start over, so 17 draws the rosette again. Kind 16 has no case of its own
    // and is drawn by the default branch.
    switch (kind % kSweetKinds) {
    // The rosette rises above its centre, so it is placed 0.2r lower to look centred.
    case 0: rosette(cr, cx, cy + r * 0.2, r * 0.95, colour == 0 ? hex(0xfffaf0) : c.lighter(0.35)); break;
    case 1: // heart candies
        heartPath(cr, cx - r * 0.35, cy + r * 0.1, r * 0.7);
        paint(cr, c, look);
        heartPath(cr, cx + r * 0.4, cy - r * 0.15, r * 0.6);
        paint(cr, c.lighter(0.3), look);
        break;
    case 2: // star candies
        starPath(cr, cx - r * 0.3, cy + r * 0.15, r * 0.6, r * 0.28, 5, -10);
        paint(cr, c, look);
        starPath(cr, cx + r * 0.45, cy - r * 0.3, r * 0.42, r * 0.2, 5, 15);
        paint(cr, pal::yellow, look);
        break;
    case 3: { // sprinkles
        // The seed depends only on colour, so a given colour keeps its scatter between runs.
        // Adding, removing or reordering the draws below changes the picture.
        Rng rng(std::uint32_t(31 + colour));
        for (int i = 0; i < 16; ++i) {
            // The square root spreads sprinkles evenly over the disc; a plain uniform distance
            // would crowd them in the middle. A draw of 0.25 lands at 0.425r, half of the 0.85r
            // limit.
            const double a = rng.uniform(0, 2 * M_PI), d = std::sqrt(rng.uniform(0, 1)) * r * 0.85;
            const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.8;
            // Half a turn covers every direction, because a stick looks the same when turned by
            // pi.
            const double t = rng.uniform(0, M_PI);
            cairo_move_to(cr, x - std::cos(t) * r * 0.12, y - std::sin(t) * r * 0.12);
            cairo_line_to(cr, x + std::cos(t) * r * 0.12, y + std::sin(t) * r * 0.12);
            // The dark stroke is 3 wider than the coloured one over it, leaving a rim of 1.5 on
            // each side.
            stroke(cr, pal::outline, r * 0.11 + 3);
            cairo_move_to(cr, x - std::cos(t) * r * 0.12, y - std::sin(t) * r * 0.12);
            cairo_line_to(cr, x + std::cos(t) * r * 0.12, y + std::sin(t) * r * 0.12);
            stroke(cr, hex(kSweetColours[(i + colour) % 6]), r * 0.11);
        }
        break;
    }
    case 4: // chocolate curl
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx + (i - 1) * r * 0.45, cy + (i % 2) * r * 0.2);
            cairo_rotate(cr, -0.6 + i * 0.4);
            rrectPath(cr, -r * 0.16, -r * 0.7, r * 0.32, r * 1.4, r * 0.16);
            // Cairo stores path points already transformed, so the curl stays rotated after the
            // restore, while the paint works in the picture's own axes.
            cairo_restore(cr);
            paint(cr, colour % 2 ? hex(0xf4e6d0) : pal::chocolate, look);
        }
        break;
    case 5: // macaron
        // The lower shell comes first. The shells overlap between 0.12r above and below the
        // centre, exactly the band the filling then covers.
        for (double dy : {r * 0.28, -r * 0.28}) {
            ellipsePath(cr, cx, cy + dy, r * 0.9, r * 0.4);
            paint(cr, c.lighter(0.2), look);
        }
        rrectPath(cr, cx - r * 0.8, cy - r * 0.12, r * 1.6, r * 0.24, r * 0.1);
        paint(cr, hex(0xfff6ea), Look{line, 0.1, 0, 0});
        break;
    case 6: // marshmallows
        for (int i = 0; i < 2; ++i) {
            // The second piece starts at cx - 0.05r, where the first ends, so they touch side by
            // side with a step of 0.15r down.
            rrectPath(cr, cx - r * 0.85 + i * r * 0.8, cy - r * 0.4 + i * r * 0.15, r * 0.8, r * 0.75, r * 0.25);
            paint(cr, i ? c.lighter(0.5) : hex(0xfffaf4), look);
        }
        break;
    case 7: // wafer sticks
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx + (i ? r * 0.25 : -r * 0.25), cy);
            // The tops lean outwards and the feet cross: the right stick starts 0.25r right of
            // centre, but its lower end swings about 0.33r to the left.
            cairo_rotate(cr, i ? 0.35 : -0.35);
            rrectPath(cr, -r * 0.15, -r * 0.95, r * 0.3, r * 1.9, r * 0.12);
            cairo_restore(cr);
            paint(cr, hex(0xe8b060), look);
        }
        break;
    case 8: // cherry on cream
        rosette(cr, cx, cy + r * 0.35, r * 0.75, hex(0xfffaf0));
        ellipsePath(cr, cx, cy - r * 0.35, r * 0.34, r * 0.32);
        paint(cr, pal::red, look);
        // The stalk starts just inside the cherry, whose top is at 0.67r, so no gap shows between
        // them.
        cairo_move_to(cr, cx, cy - r * 0.62);
        cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.85, cx + r * 0.3, cy - r * 0.95, cx + r * 0.4, cy - r * 0.98);
        stroke(cr, pal::outline, 3);
        break;
    case 9: { // sugar pearls
        for (int i = 0; i < 7; ++i) {
            const double a = i * 2 * M_PI / 6;
            // The first six pearls stand 60 degrees apart; the seventh ignores its angle and sits
            // in the centre, over the others.
            const double x = i == 6 ? cx : cx + std::cos(a) * r * 0.55, y = i == 6 ? cy : cy + std::sin(a) * r * 0.5;
            ellipsePath(cr, x, y, r * 0.24, r * 0.24);
            paint(cr, colour % 2 ? hex(0xfff4dc) : c.lighter(0.4), Look{line, 0.2, 0, 0.7});
        }
        break;
    }
    case 10: // lollipop
        // The stick begins inside the disc, which reaches 0.37r below the centre, and the disc
        // painted later hides that end.
        cairo_move_to(cr, cx, cy + r * 0.1);
        cairo_line_to(cr, cx, cy + r * 1.0);
        stroke(cr, pal::outline, r * 0.14 + 5);
        cairo_move_to(cr, cx, cy + r * 0.1);
        cairo_line_to(cr, cx, cy + r * 1.0);
        stroke(cr, pal::white, r * 0.14);
        ellipsePath(cr, cx, cy - r * 0.25, r * 0.62, r * 0.62);
        paint(cr, c, look);
        // Without a current point the first cairo_line_to acts as a move, so the spiral needs an
        // empty path to start cleanly.
        cairo_new_path(cr);
        for (double t = 0; t < 5 * M_PI; t += 0.2) {
            // The radius grows evenly over two and a half turns and stays below 0.55r, inside the
            // 0.62r disc.
            const double rr = r * 0.55 * t / (5 * M_PI);
            cairo_line_to(cr, cx + std::cos(t) * rr, cy - r * 0.25 + std::sin(t) * rr);
        }
        stroke(cr, pal::white, r * 0.09);
        break;
    case 11: // gummy bear
        ellipsePath(cr, cx, cy + r * 0.3, r * 0.52, r * 0.55);
        ellipsePath(cr, cx, cy - r * 0.4, r * 0.4, r * 0.36);
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * r * 0.3, cy - r * 0.72, r * 0.15, r * 0.15);
            ellipsePath(cr, cx + s * r * 0.5, cy + r * 0.1, r * 0.18, r * 0.14);
            ellipsePath(cr, cx + s * r * 0.3, cy + r * 0.85, r * 0.2, r * 0.15);
        }
        // Body, head, ears, arms and feet form one path and are painted once, so the translucent
        // colour does not build up where they overlap.
        paint(cr, c.withAlpha(0.9), Look{line, 0.15, 0, 0.65});
        ellipsePath(cr, cx - r * 0.14, cy - r * 0.42, r * 0.05, r * 0.05);
        ellipsePath(cr, cx + r * 0.14, cy - r * 0.42, r * 0.05, r * 0.05);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        break;
    case 12: { // sugar flower
        for (int i = 0; i < 5; ++i) {
            // Starting at -pi/2 puts the first petal at the top. Petals reach in to 0.12r from the
            // centre, and the 0.3r middle covers those ends.
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            ellipsePath(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.38, r * 0.38);
            paint(cr, c.lighter(0.25), look);
        }
        ellipsePath(cr, cx, cy, r * 0.3, r * 0.3);
        paint(cr, pal::yellow, look);
        break;
    }
    case 13: // mint leaves
        drawLeaf(cr, cx - r * 0.1, cy + r * 0.3, r * 0.95, -2.4, hex(0x5cc85a), line);
        drawLeaf(cr, cx + r * 0.05, cy + r * 0.3, r * 0.95, -0.7, hex(0x4caf50), line);
        break;
    case 14: // chocolate chips
        for (int i = 0; i < 4; ++i) {
            // The parity of i picks the column and i / 2 the row: i = 2 is the lower left chip.
            const double x = cx + (i % 2 ? 0.35 : -0.35) * r, y = cy + (i / 2 ? 0.3 : -0.3) * r;
            cairo_move_to(cr, x, y - r * 0.38);
            cairo_curve_to(cr, x + r * 0.1, y - r * 0.1, x + r * 0.38, y + r * 0.1, x + r * 0.3, y + r * 0.25);
            cairo_curve_to(cr, x + r * 0.1, y + r * 0.35, x - r * 0.1, y + r * 0.35, x - r * 0.3, y + r * 0.25);
            cairo_curve_to(cr, x - r * 0.38, y + r * 0.1, x - r * 0.1, y - r * 0.1, x, y - r * 0.38);
            paint(cr, colour % 2 ? hex(0xfff0dc) : pal::chocolate, look);
        }
        break;
    case 15: // candy wrapped
        cairo_move_to(cr, cx - r * 0.45, cy);
        cairo_line_to(cr, cx - r * 0.95, cy - r * 0.4);
        cairo_line_to(cr, cx - r * 0.95, cy + r * 0.4);
        cairo_close_path(cr);
        cairo_move_to(cr, cx + r * 0.45, cy);
        cairo_line_to(cr, cx + r * 0.95, cy - r * 0.4);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.4);
        cairo_close_path(cr);
        paint(cr, c.lighter(0.2), look);
        // The body is 0.52r wide on each side and the wings' points lie at 0.45r, so painting it
        // after them hides the joins.
        ellipsePath(cr, cx, cy, r * 0.52, r * 0.42);
        paint(cr, c, look);
        cairo_move_to(cr, cx - r * 0.25, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.05, cy + r * 0.38);
        cairo_move_to(cr, cx + r * 0.1, cy - r * 0.38);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.2);
        stroke(cr, pal::white, r * 0.08);
        break;
    default: // cream swirl
        // The outline climbs the left side in three folds to the tip, comes down the right side,
        // and closes along a flat base at 0.6r.
        cairo_move_to(cr, cx - r * 0.9, cy + r * 0.6);
        cairo_curve_to(cr, cx - r * 1.0, cy + r * 0.1, cx - r * 0.4, cy, cx, cy + r * 0.05);
        cairo_curve_to(cr, cx - r * 0.75, cy - r * 0.1, cx - r * 0.5, cy - r * 0.55, cx, cy - r * 0.5);
        cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.6, cx - r * 0.1, cy - r * 0.95, cx + r * 0.15, cy - r * 0.98);
        cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.75, cx + r * 0.6, cy - r * 0.6, cx + r * 0.5, cy - r * 0.35);
        cairo_curve_to(cr, cx + r * 0.95, cy - r * 0.2, cx + r * 0.8, cy + r * 0.1, cx + r * 0.5, cy + r * 0.1);
        cairo_curve_to(cr, cx + r * 1.0, cy + r * 0.15, cx + r * 1.0, cy + r * 0.55, cx + r * 0.9, cy + r * 0.6);
        cairo_close_path(cr);
        paint(cr, colour == 0 ? hex(0xfffaf0) : c.lighter(0.4), look);
        break;
    }
}

// Gives other source files access to rosette, which the unnamed namespace keeps local to this one.
void drawRosette(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    rosette(cr, cx, cy, r, c);
}

} // namespace artgen
