// turkeyScene/: the stove, pan, oil, spatula, hand hint, pepper, foil, the twenty stuffing ingredients (whole,
// chopped and fried) and the raw and roasted turkey.
#include <cmath>

#include "art/dishes.hpp"
#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

// The outline of one chopped piece, drawn by piece(). Small also changes the number and size of
// pieces in pile().
enum class Cut { Cube, Round, Strip, Small, Leafy, Crescent };

// An ingredient is known by its position in kIngredients. The same index picks the case in
// wholeIngredient(), the special cases in pile() and, plus one, the number in the frame names, so
// a change of order has to be made in all of them.
struct Ingredient {
    std::uint32_t skin;  // the whole thing
    std::uint32_t flesh; // the chopped pieces
    Cut cut;
};

// onion, carrot, celery, mushroom, bread, apple, garlic, potato, corn, peas, red pepper, green pepper, tomato,
// sausage, bacon, chestnut, cranberries, parsley, rice, pumpkin
const Ingredient kIngredients[20] = {
    {0xe9b86a, 0xfff3d6, Cut::Crescent}, {0xff8c1a, 0xffa033, Cut::Round}, {0x8fcf4f, 0xa8dc6a, Cut::Crescent},
    {0xd8b48a, 0xf0dcc0, Cut::Crescent}, {0xe8b060, 0xf7e0b0, Cut::Cube},  {0xe83a35, 0xfff0c4, Cut::Cube},
    {0xf6f0e0, 0xfffbe8, Cut::Small},    {0xc89a5a, 0xfff0b0, Cut::Cube},  {0xffd23a, 0xffe066, Cut::Small},
    {0x6cc24a, 0x7fd65a, Cut::Small},    {0xe8322c, 0xff4a3a, Cut::Strip}, {0x3fae3a, 0x52c24a, Cut::Strip},
    {0xf0403a, 0xff5a4a, Cut::Cube},     {0xc0563a, 0xe07a5a, Cut::Round}, {0xd85a5a, 0xf08a7a, Cut::Strip},
    {0x8a4a22, 0xd9a66a, Cut::Crescent}, {0xc8102e, 0xd81a3a, Cut::Small}, {0x3f9e3a, 0x4fb84a, Cut::Leafy},
    {0xfffaf0, 0xfffaf0, Cut::Small},    {0xff8f1f, 0xffb04a, Cut::Cube}};

// Mixes in a fixed part of one brown, so fried pieces look browned but can still be told apart by
// colour.
Color cookedTone(const Color& c)
{
    return c.mix(hex(0xa65a1e), 0.38);
}

// Draws one piece of size s around (x, y). The shape is built in its own turned coordinates, and
// cooked pieces get stronger shading and a brown spot.
void piece(cairo_t* cr, Cut cut, double x, double y, double s, double angle, const Color& c, bool cooked)
{
    const Look look{3, cooked ? 0.26 : 0.18, 0, cooked ? 0.65 : 0.4};
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    switch (cut) {
    case Cut::Cube: rrectPath(cr, -s, -s * 0.85, s * 2, s * 1.7, s * 0.35); break;
    case Cut::Round: ellipsePath(cr, 0, 0, s, s * 0.8); break;
    // The corner radius is half the strip's height, which makes its ends fully round.
    case Cut::Strip: rrectPath(cr, -s * 1.4, -s * 0.4, s * 2.8, s * 0.8, s * 0.4); break;
    case Cut::Small: ellipsePath(cr, 0, 0, s * 0.6, s * 0.6); break;
    case Cut::Leafy:
        cairo_move_to(cr, -s, 0);
        cairo_curve_to(cr, -s * 0.5, -s, s * 0.5, -s, s, 0);
        cairo_curve_to(cr, s * 0.5, s * 0.6, -s * 0.5, s * 0.6, -s, 0);
        cairo_close_path(cr);
        break;
    case Cut::Crescent:
        cairo_move_to(cr, -s * 1.1, s * 0.3);
        cairo_curve_to(cr, -s, -s * 0.9, s, -s * 0.9, s * 1.1, s * 0.3);
        cairo_curve_to(cr, s * 0.6, -s * 0.25, -s * 0.6, -s * 0.25, -s * 1.1, s * 0.3);
        cairo_close_path(cr);
        break;
    }
    // Cairo keeps the path through a restore, so the piece stays turned while the shading, outline
    // and spots that follow use upright coordinates.
    cairo_restore(cr);
    paint(cr, c, look);
    // Raw round slices, such as carrot, get a lighter core; frying leaves it out.
    if (cut == Cut::Round && !cooked) {
        ellipsePath(cr, x, y, s * 0.45, s * 0.36);
        setColor(cr, c.lighter(0.35));
        cairo_fill(cr);
    }
    if (cooked) {
        // The scorched spot is shifted to the lower right whatever the turn of the piece, and is
        // see-through so the piece's colour shows beneath.
        ellipsePath(cr, x + s * 0.25, y + s * 0.2, s * 0.35, s * 0.22);
        cairo_set_source_rgba(cr, 0.35, 0.15, 0.04, 0.35);
        cairo_fill(cr);
    }
}

// A little heap of chopped pieces filling a w x h frame.
void pile(cairo_t* cr, int index, double w, double h, bool cooked)
{
    const Ingredient& ing = kIngredients[index];
    Color c = hex(ing.flesh);
    if (cooked)
        c = cookedTone(c);
    // The seed depends on the index alone, so the raw and the fried heap of an ingredient have
    // their pieces in the same places and just the look changes. This holds as long as both draw
    // the same random numbers in the same order.
    Rng rng(std::uint32_t(100 + index));
    // Small pieces are drawn at 0.6 of their size, so there are more of them. In a frame 170 wide
    // that means 14 pieces of radius about 12 before variation, against 8 pieces of size 27 for
    // the other cuts.
    const int count = ing.cut == Cut::Small ? 14 : 8;
    const double s = ing.cut == Cut::Small ? w * 0.12 : w * 0.16;
    shadow(cr, w / 2, h * 0.72, w * 0.4, h * 0.16, 0.2);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        // The pieces follow a spiral of 2.3 turns with a little random shift, from the edge
        // inwards.
        const double a = t * 2 * M_PI * 2.3 + rng.uniform(-0.3, 0.3);
        // Starts at 1 and shrinks towards 0.1, so inner pieces are painted later and lie on top.
        // For the last of 8 pieces t is 0.875 and d is about 0.21.
        const double d = (1 - t) * 0.9 + 0.1;
        const double x = w / 2 + std::cos(a) * d * w * 0.27;
        // The last term lifts later pieces, up to nearly 0.12 of the height, which makes the
        // middle of the heap stand up.
        const double y = h * 0.55 + std::sin(a) * d * h * 0.22 - t * h * 0.12;
        Color pc = c;
        // Celery and green pepper vary in shade. This takes one more random number per piece, in
        // the raw and the fried heap alike, so their layouts still agree.
        if (index == 2 || index == 11)
            pc = c.darker(rng.uniform(0, 0.12));
        // Size and turn are read in separate statements because C++ does not fix the order in
        // which function arguments are evaluated. Inside the call, the heap could differ between
        // compilers.
        const double size = s * rng.uniform(0.85, 1.1);
        const double turn = rng.uniform(-1, 1);
        piece(cr, ing.cut, x, y, size, turn, pc, cooked);
    }
    // The flecks come after the pieces to lie on top, and they carry on with the same random
    // sequence.
    if (index == 17 || index == 9) {
        // Sprinkle of green flecks for the herbs and peas.
        for (int i = 0; i < 6; ++i) {
            const double fx = w / 2 + rng.uniform(-w * 0.3, w * 0.3);
            const double fy = h * 0.5 + rng.uniform(-h * 0.2, h * 0.2);
            ellipsePath(cr, fx, fy, 3, 3);
            setColor(cr, cooked ? hex(0x2f5a1a) : hex(0x2f7a2a));
            cairo_fill(cr);
        }
    }
}

// Draws the uncut ingredient for an index from 0 to 19. Shapes are built from fractions of r
// around the centre, and a soft shadow goes beneath them first.
void wholeIngredient(cairo_t* cr, int index, double w, double h)
{
    // For the 150 x 120 frame, r is 48 and the centre is (75, 64). The widest shapes reach 1.1 r,
    // about 53, so they fit on both sides.
    const double cx = w / 2, cy = h / 2 + 4, r = std::min(w, h) * 0.4;
    const Color skin = hex(kIngredients[index].skin);
    const Look look{3.5, 0.2, 0, 0.5};
    shadow(cr, cx, cy + r * 0.85, r * 0.9, r * 0.18, 0.22);
    switch (index) {
    case 0: // onion
        cairo_move_to(cr, cx, cy - r * 1.0);
        cairo_curve_to(cr, cx + r * 0.2, cy - r * 0.6, cx + r * 1.0, cy - r * 0.4, cx + r * 0.9, cy + r * 0.3);
        cairo_curve_to(cr, cx + r * 0.8, cy + r * 0.9, cx - r * 0.8, cy + r * 0.9, cx - r * 0.9, cy + r * 0.3);
        cairo_curve_to(cr, cx - r * 1.0, cy - r * 0.4, cx - r * 0.2, cy - r * 0.6, cx, cy - r * 1.0);
        paint(cr, skin, look);
        for (int i = -1; i <= 1; ++i) {
            // The three skin lines start close together at the top, spread over the belly and
            // close in again. They are gathered in one path and stroked together after the loop.
            cairo_move_to(cr, cx + i * r * 0.1, cy - r * 0.7);
            cairo_curve_to(cr, cx + i * r * 0.7, cy - r * 0.2, cx + i * r * 0.6, cy + r * 0.5, cx + i * r * 0.2,
                           cy + r * 0.75);
        }
        stroke(cr, skin.darker(0.3), 2.5);
        break;
    case 1: // carrot
        cairo_move_to(cr, cx - r * 1.05, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 1.05, cy - r * 0.6, cx - r * 0.7, cy - r * 0.6, cx - r * 0.6, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 1.1, cy + r * 0.35);
        cairo_line_to(cr, cx - r * 0.6, cy + r * 0.2);
        cairo_curve_to(cr, cx - r * 0.8, cy + r * 0.25, cx - r * 1.05, cy + r * 0.1, cx - r * 1.05, cy - r * 0.2);
        paint(cr, skin, look);
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx - r * 1.0, cy - r * 0.25);
            // The half turn points the leaves to the left, away from the tip, and the 0.45 steps
            // fan them out. An ellipse centred at 0.35 r with a half length of 0.38 r starts right
            // at the carrot's end.
            cairo_rotate(cr, M_PI + (i - 1) * 0.45);
            ellipsePath(cr, r * 0.35, 0, r * 0.38, r * 0.12);
            cairo_restore(cr);
            paint(cr, pal::green, Look{3, 0.2, 0, 0.2});
        }
        break;
    case 2: // celery
        for (int i = 0; i < 3; ++i) {
            // The stalks are 0.36 r wide but 0.32 r apart, so each overlaps the one before it
            // slightly, and the growing darkness keeps them distinct.
            rrectPath(cr, cx - r * 0.55 + i * r * 0.32, cy - r * 0.7, r * 0.36, r * 1.6, r * 0.15);
            paint(cr, skin.darker(i * 0.05), look);
        }
        for (int i = 0; i < 3; ++i)
            drawLeaf(cr, cx - r * 0.35 + i * r * 0.32, cy - r * 0.7, r * 0.5, -M_PI / 2 + (i - 1) * 0.5, pal::leaf, 3);
        break;
    case 3: // mushroom
        // The stalk goes first, so the cap covers its top.
        rrectPath(cr, cx - r * 0.28, cy - r * 0.1, r * 0.56, r * 0.9, r * 0.2);
        paint(cr, hex(0xf6ead8), look);
        cairo_move_to(cr, cx - r * 1.0, cy + r * 0.05);
        cairo_curve_to(cr, cx - r * 1.0, cy - r * 1.0, cx + r * 1.0, cy - r * 1.0, cx + r * 1.0, cy + r * 0.05);
        cairo_close_path(cr);
        paint(cr, hex(0xb47a4a), look);
        break;
    case 4: // bread loaf
        cairo_move_to(cr, cx - r * 1.0, cy + r * 0.6);
        cairo_curve_to(cr, cx - r * 1.15, cy - r * 0.5, cx - r * 0.5, cy - r * 0.75, cx, cy - r * 0.7);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.75, cx + r * 1.15, cy - r * 0.5, cx + r * 1.0, cy + r * 0.6);
        cairo_close_path(cr);
        paint(cr, skin, look);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx + i * r * 0.45 - r * 0.12, cy - r * 0.45);
            cairo_line_to(cr, cx + i * r * 0.45 + r * 0.12, cy - r * 0.15);
        }
        stroke(cr, skin.darker(0.3), 3);
        break;
    // The number belongs to drawFruit() and its own list of fruit; it is not an index into
    // kIngredients.
    case 5: drawFruit(cr, 1, cx, cy, r); break;
    case 6: // garlic
        cairo_move_to(cr, cx, cy - r * 1.0);
        cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.55, cx + r * 1.0, cy - r * 0.35, cx + r * 0.85, cy + r * 0.35);
        cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.85, cx - r * 0.7, cy + r * 0.85, cx - r * 0.85, cy + r * 0.35);
        cairo_curve_to(cr, cx - r * 1.0, cy - r * 0.35, cx - r * 0.15, cy - r * 0.55, cx, cy - r * 1.0);
        paint(cr, skin, look);
        cairo_move_to(cr, cx - r * 0.2, cy - r * 0.45);
        cairo_curve_to(cr, cx - r * 0.45, cy, cx - r * 0.4, cy + r * 0.4, cx - r * 0.3, cy + r * 0.7);
        cairo_move_to(cr, cx + r * 0.2, cy - r * 0.45);
        cairo_curve_to(cr, cx + r * 0.45, cy, cx + r * 0.4, cy + r * 0.4, cx + r * 0.3, cy + r * 0.7);
        stroke(cr, hex(0xc9b89a), 2.5);
        break;
    case 7: // potato
        wobblePath(cr, cx, cy, r * 1.0, r * 0.72, 0.06, 5, 0.4);
        paint(cr, skin, look);
        for (int i = 0; i < 4; ++i) {
            // The potato's eyes alternate between two rows, 0.35 r apart, so they do not form a
            // line.
            ellipsePath(cr, cx - r * 0.5 + i * r * 0.32, cy - r * 0.15 + (i % 2) * r * 0.35, 3, 2.5);
            setColor(cr, skin.darker(0.4));
            cairo_fill(cr);
        }
        break;
    case 8: // corn cob
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.5);
        ellipsePath(cr, 0, 0, r * 1.0, r * 0.42);
        // The turn is dropped before painting so that the shading stays upright, and set again
        // below for the kernels, which have to follow the cob.
        cairo_restore(cr);
        paint(cr, skin, look);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.5);
        for (int i = -4; i <= 4; ++i)
            for (int j = -1; j <= 1; ++j) {
                // Nine by three kernels lie along the turned cob. The outermost centres, at 0.8 r
                // and 0.22 r, are still inside its ellipse of r by 0.42 r.
                ellipsePath(cr, i * r * 0.2, j * r * 0.22, r * 0.08, r * 0.09);
                setColor(cr, hex(0xffe680));
                cairo_fill(cr);
            }
        cairo_restore(cr);
        drawLeaf(cr, cx + r * 0.6, cy + r * 0.45, r * 0.9, -2.6, pal::green, 3);
        break;
    case 9: // pea pod
        cairo_move_to(cr, cx - r * 1.05, cy + r * 0.1);
        cairo_curve_to(cr, cx - r * 0.6, cy - r * 0.7, cx + r * 0.6, cy - r * 0.7, cx + r * 1.05, cy - r * 0.1);
        cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.6, cx - r * 0.6, cy + r * 0.6, cx - r * 1.05, cy + r * 0.1);
        paint(cr, skin.darker(0.1), look);
        for (int i = -2; i <= 2; ++i) {
            // The peas rise by 0.03 r per step from the middle, following the curve of the pod.
            ellipsePath(cr, cx + i * r * 0.36, cy - r * 0.02 - std::abs(i) * r * 0.03, r * 0.19, r * 0.19);
            paint(cr, hex(0x8ee06a), Look{2.5, 0.2, 0, 0.5});
        }
        break;
    // Red and green pepper share one shape and differ by the skin colour from the table.
    case 10:
    case 11: { // bell peppers
        cairo_move_to(cr, cx, cy - r * 0.6);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.9, cx + r * 1.0, cy - r * 0.5, cx + r * 0.85, cy + r * 0.3);
        cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.95, cx + r * 0.2, cy + r * 0.8, cx, cy + r * 0.9);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.8, cx - r * 0.7, cy + r * 0.95, cx - r * 0.85, cy + r * 0.3);
        cairo_curve_to(cr, cx - r * 1.0, cy - r * 0.5, cx - r * 0.5, cy - r * 0.9, cx, cy - r * 0.6);
        paint(cr, skin, look);
        rrectPath(cr, cx - r * 0.1, cy - r * 1.0, r * 0.2, r * 0.45, r * 0.08);
        paint(cr, pal::leaf, Look{3, 0.2, 0, 0.2});
        cairo_move_to(cr, cx, cy - r * 0.4);
        cairo_curve_to(cr, cx - r * 0.1, cy, cx - r * 0.1, cy + r * 0.4, cx, cy + r * 0.8);
        stroke(cr, skin.darker(0.25), 3);
        break;
    }
    case 12: // tomato
        ellipsePath(cr, cx, cy + r * 0.05, r * 0.98, r * 0.85);
        paint(cr, skin, look);
        starPath(cr, cx, cy - r * 0.72, r * 0.42, r * 0.15, 5);
        paint(cr, pal::leaf, Look{3, 0.2, 0, 0.2});
        break;
    case 13: // sausage
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.3);
        // As with the strips, a corner radius of half the height gives the sausage round ends.
        rrectPath(cr, -r * 1.05, -r * 0.36, r * 2.1, r * 0.72, r * 0.36);
        cairo_restore(cr);
        paint(cr, skin, look);
        break;
    case 14: // bacon rasher
        cairo_move_to(cr, cx - r * 1.05, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 0.7, cx - r * 0.1, cy + r * 0.1, cx + r * 0.4, cy - r * 0.45);
        cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.75, cx + r * 0.9, cy - r * 0.5, cx + r * 1.05, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 1.05, cy + r * 0.35);
        cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.1, cx + r * 0.4, cy + r * 0.3, cx + r * 0.2, cy + r * 0.45);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.8, cx - r * 0.5, cy + r * 0.05, cx - r * 1.05, cy + r * 0.45);
        cairo_close_path(cr);
        paint(cr, skin, look);
        cairo_move_to(cr, cx - r * 1.0, cy + r * 0.12);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 0.3, cx - r * 0.1, cy + r * 0.45, cx + r * 0.3, cy + r * 0.0);
        cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.3, cx + r * 0.8, cy - r * 0.1, cx + r * 1.0, cy + r * 0.0);
        // The stripe of fat is an open curve with a thick stroke, about 6.7 wide at r = 48, drawn
        // over the finished rasher.
        stroke(cr, hex(0xfff0e8), r * 0.14);
        break;
    case 15: // chestnut
        cairo_move_to(cr, cx, cy - r * 0.95);
        cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.6, cx + r * 1.0, cy + r * 0.2, cx + r * 0.85, cy + r * 0.5);
        cairo_curve_to(cr, cx + r * 0.4, cy + r * 0.85, cx - r * 0.4, cy + r * 0.85, cx - r * 0.85, cy + r * 0.5);
        cairo_curve_to(cr, cx - r * 1.0, cy + r * 0.2, cx - r * 0.7, cy - r * 0.6, cx, cy - r * 0.95);
        paint(cr, skin, look);
        ellipsePath(cr, cx, cy + r * 0.55, r * 0.7, r * 0.22);
        setColor(cr, hex(0xd8b482));
        cairo_fill(cr);
        break;
    case 16: drawFruit(cr, 12, cx, cy, r); break;
    case 17: // parsley bunch
        for (int i = 0; i < 7; ++i) {
            // Seven stalks fan out around straight up, from -1.2 to 1.2 radians.
            const double a = -M_PI / 2 + (i - 3) * 0.4;
            cairo_move_to(cr, cx, cy + r * 0.9);
            cairo_line_to(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6);
            stroke(cr, hex(0x2f7a2a), 3);
            // The tuft is centred a little beyond the end of its stalk and covers it. Stalk and
            // tuft are drawn together, so later sprigs overlap earlier ones.
            wobblePath(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7, r * 0.3, r * 0.26, 0.18, 5, i * 0.7);
            paint(cr, skin.lighter(0.05 * (i % 3)), Look{3, 0.2, 0, 0.2});
        }
        break;
    // The braces are needed: without them the jump to the default case would pass the
    // initialisation of rng, which C++ does not allow.
    case 18: { // bowl of rice
        cairo_move_to(cr, cx - r * 1.0, cy - r * 0.05);
        cairo_curve_to(cr, cx - r * 0.9, cy + r * 0.95, cx + r * 0.9, cy + r * 0.95, cx + r * 1.0, cy - r * 0.05);
        cairo_close_path(cr);
        paint(cr, pal::blue, look);
        // The rice is painted after the bowl and starts at the same height as its rim, so it
        // appears heaped above it.
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.05);
        cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.75, cx + r * 0.8, cy - r * 0.75, cx + r * 0.95, cy - r * 0.05);
        cairo_close_path(cr);
        paint(cr, skin, Look{3, 0.1, 0, 0.3});
        Rng rng(5);
        for (int i = 0; i < 14; ++i) {
            cairo_save(cr);
            // The position is read in a fixed order, x before y, and the seed is constant, so the
            // grains fall in the same places on each run.
            const double gx = cx + rng.uniform(-r * 0.7, r * 0.7);
            const double gy = cy - r * rng.uniform(0.08, 0.45);
            cairo_translate(cr, gx, gy);
            cairo_rotate(cr, rng.uniform(0, 3));
            ellipsePath(cr, 0, 0, 4, 2);
            cairo_restore(cr);
            setColor(cr, hex(0xd8d0c0));
            cairo_fill(cr);
        }
        break;
    }
    // Index 19 ends up here. Other numbers would too, but kIngredients has been read by then, so
    // the index must already be in range.
    default: // pumpkin
        // Segments are painted from left to right, each over part of the one before, with the
        // outer two slightly darker so that the middle one stands out.
        for (int i = -1; i <= 1; ++i) {
            ellipsePath(cr, cx + i * r * 0.45, cy + r * 0.1, r * 0.55, r * 0.78);
            paint(cr, skin.darker(std::abs(i) * 0.05), look);
        }
        rrectPath(cr, cx - r * 0.1, cy - r * 0.95, r * 0.2, r * 0.35, r * 0.06);
        paint(cr, hex(0x6b8e23), Look{3, 0.2, 0, 0.2});
        break;
    }
}

// Draws the stove top without pan or knob, which are pictures of their own. The burner is placed
// by fractions of the size, while borders and the front strip keep fixed measures.
void stove(cairo_t* cr, double w, double h)
{
    shadow(cr, w / 2, h - 16, w * 0.48, 18, 0.3);
    rrectPath(cr, 8, 40, w - 16, h - 60, 40);
    paint(cr, pal::steel, Look{4.5, 0.2, 18, 0.35});
    rrectPath(cr, 8, 40, w - 16, 40, 20);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    // Brushed steel lines.
    cairo_save(cr);
    // The lines run down to the full height of the picture, past the stove's lower edge, so they
    // are clipped to its rounded body.
    rrectPath(cr, 8, 40, w - 16, h - 60, 40);
    cairo_clip(cr);
    for (double y = 60; y < h; y += 14) {
        cairo_move_to(cr, 20, y);
        cairo_line_to(cr, w - 20, y);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Burner ring under the pan.
    ellipsePath(cr, w / 2, h * 0.45, w * 0.3, h * 0.2);
    paint(cr, hex(0x4a4f57), Look{4, 0.2, 10, 0.2});
    ellipsePath(cr, w / 2, h * 0.45, w * 0.22, h * 0.14);
    stroke(cr, hex(0x2a2e33), 8);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // The eight spokes use a larger radius across than down, so the grate looks flattened like
        // the burner below it. They run from 0.12 to 0.3 of the width.
        cairo_move_to(cr, w / 2 + std::cos(a) * w * 0.12, h * 0.45 + std::sin(a) * h * 0.08);
        cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.3, h * 0.45 + std::sin(a) * h * 0.2);
    }
    stroke(cr, hex(0x2a2e33), 7);
    // Front panel strip where the knob sits.
    rrectPath(cr, 30, h - 92, w - 60, 52, 20);
    paint(cr, hex(0xe8edf1), Look{3.5, 0.15, 6, 0.2});
}

void pan(cairo_t* cr, double w, double h)
{
    // At 480 x 380 the rim is centred at (240, 115), with radii of about 206 and 105. The centre
    // lies above the middle to leave room for the handle at the lower left.
    const double cx = w / 2, cy = h / 2 - 75, rx = w * 0.43, ry = 105;
    shadow(cr, cx, cy + ry + 40, rx * 0.95, 36, 0.3);
    // Handle towards the viewer, lower left.
    cairo_move_to(cr, cx - rx * 0.35, cy + ry * 0.8);
    // The handle is drawn before the pan's wall, which then hides the joint. The 46 wide outline
    // leaves 4 on both sides of the 38 wide metal.
    cairo_line_to(cr, 40, h - 30);
    stroke(cr, pal::outline, 46);
    cairo_move_to(cr, cx - rx * 0.35, cy + ry * 0.8);
    cairo_line_to(cr, 40, h - 30);
    stroke(cr, hex(0x3a3f46), 38);
    cairo_move_to(cr, cx - rx * 0.55, cy + ry * 1.25);
    cairo_line_to(cr, 46, h - 36);
    stroke(cr, hex(0xc98a4b), 30);
    cairo_move_to(cr, cx - rx * 0.58, cy + ry * 1.3);
    cairo_line_to(cr, 60, h - 44);
    stroke(cr, hex(0xe0a868), 8);
    // Outer wall, rim and floor.
    ellipsePath(cr, cx, cy + 30, rx, ry);
    // The rectangle joins the lowered ellipse to the rim 30 above it, which together make the
    // outer wall. The rim and floor are then painted over its upper part.
    cairo_rectangle(cr, cx - rx, cy, rx * 2, 30);
    paint(cr, hex(0x3a3f46), Look{4.5, 0.2, 10, 0.15});
    ellipsePath(cr, cx, cy, rx, ry);
    paint(cr, hex(0x5a626c), Look{4.5, 0.1, 6, 0.1});
    ellipsePath(cr, cx, cy + 6, rx * 0.9, ry * 0.86);
    gradientFill(cr, hex(0x2e3238), hex(0x454b53));
    ellipsePath(cr, cx, cy + 6, rx * 0.9, ry * 0.86);
    stroke(cr, hex(0x1e2124), 3);
    cairo_arc(cr, cx, cy + 6, rx * 0.75, M_PI * 1.1, M_PI * 1.4);
    stroke(cr, Color{1, 1, 1, 0.25}, 8);
}

void oil(cairo_t* cr, double w, double h)
{
    // A slightly uneven outline keeps the puddle from looking like a plain ellipse.
    wobblePath(cr, w / 2, h / 2, w * 0.46, h * 0.42, 0.05, 6, 0.3);
    setColor(cr, hex(0xffcf3a, 0.78));
    // The fill is partly see-through, so what lies beneath shows, and it preserves the path for
    // the darker edge that follows.
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xe8a020, 0.9), 3);
    ellipsePath(cr, w * 0.36, h * 0.38, w * 0.12, h * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    ellipsePath(cr, w * 0.62, h * 0.6, w * 0.05, h * 0.06);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
}

// Draws both states of the knob from the same measures, so that swapping the two pictures does not
// make it jump.
void stoveKnob(cairo_t* cr, double w, double h, bool on)
{
    const double cx = w / 2, cy = h / 2;
    if (on)
        glow(cr, cx, cy, w * 0.5, hex(0xff6a2a, 0.55));
    // A darker disc, 3 lower than the face, shows as the knob's thickness.
    ellipsePath(cr, cx, cy + 3, w * 0.42, h * 0.42);
    flat(cr, hex(0x6a7480), 4);
    ellipsePath(cr, cx, cy, w * 0.42, h * 0.42);
    paint(cr, on ? hex(0xff7a3a) : hex(0xdfe5ea), Look{4, 0.18, 0, 0.4});
    // The grip turns a quarter to the right when on.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, on ? M_PI / 2 : 0);
    rrectPath(cr, -w * 0.09, -h * 0.36, w * 0.18, h * 0.72, w * 0.08);
    // The restore comes before the paint so that the turned grip is still shaded like the rest of
    // the knob.
    cairo_restore(cr);
    paint(cr, on ? hex(0xfff2e0) : hex(0x8a96a2), Look{3.5, 0.15, 0, 0.3});
    // The mark moves with the grip: from above the centre when off to the right of it when on. In
    // the 90 x 90 picture that is from (45, 21.6) to (68.4, 45).
    ellipsePath(cr, cx + (on ? w * 0.26 : 0), cy - (on ? 0 : h * 0.26), w * 0.05, w * 0.05);
    setColor(cr, on ? pal::red : pal::outline);
    cairo_fill(cr);
}

void spatula(cairo_t* cr, double w, double h)
{
    const Color wood = hex(0xd9a05b);
    // The handle is drawn first and starts at 0.38 of the height, while the blade ends at 0.42, so
    // the blade covers the joint.
    rrectPath(cr, w / 2 - 9, h * 0.38, 18, h * 0.6, 9);
    paint(cr, wood, Look{4, 0.2, 0, 0.3});
    cairo_move_to(cr, w / 2 - w * 0.4, 10);
    cairo_line_to(cr, w / 2 + w * 0.4, 10);
    cairo_curve_to(cr, w / 2 + w * 0.42, h * 0.3, w / 2 + 10, h * 0.4, w / 2 + 10, h * 0.42);
    cairo_line_to(cr, w / 2 - 10, h * 0.42);
    cairo_curve_to(cr, w / 2 - 10, h * 0.4, w / 2 - w * 0.42, h * 0.3, w / 2 - w * 0.4, 10);
    cairo_close_path(cr);
    paint(cr, wood, Look{4, 0.2, 0, 0.35});
    for (int i = -1; i <= 1; ++i) {
        // The three slots are 0.2 of the width apart, which is 18 in the 90 wide picture, and lie
        // inside the blade near its top edge.
        rrectPath(cr, w / 2 + i * w * 0.2 - 4, 26, 8, h * 0.18, 4);
        setColor(cr, wood.darker(0.35));
        cairo_fill(cr);
    }
    ellipsePath(cr, w / 2, h - 26, 5, 5);
    setColor(cr, wood.darker(0.4));
    cairo_fill(cr);
}

void hand(cairo_t* cr, double w, double h)
{
    // A pointing hand, finger up, with motion marks.
    const Color skin = pal::skin;
    // One closed outline that starts at the wrist, goes up past the thumb on the left, round the
    // raised finger and down over the folded ones.
    cairo_move_to(cr, w * 0.3, h * 0.95);
    cairo_line_to(cr, w * 0.3, h * 0.55);
    cairo_curve_to(cr, w * 0.18, h * 0.5, w * 0.14, h * 0.42, w * 0.22, h * 0.38);
    cairo_line_to(cr, w * 0.38, h * 0.42);
    cairo_line_to(cr, w * 0.38, h * 0.12);
    cairo_curve_to(cr, w * 0.38, h * 0.02, w * 0.54, h * 0.02, w * 0.54, h * 0.12);
    cairo_line_to(cr, w * 0.54, h * 0.38);
    cairo_curve_to(cr, w * 0.7, h * 0.34, w * 0.84, h * 0.38, w * 0.84, h * 0.5);
    cairo_line_to(cr, w * 0.84, h * 0.72);
    cairo_curve_to(cr, w * 0.84, h * 0.85, w * 0.76, h * 0.95, w * 0.66, h * 0.95);
    cairo_close_path(cr);
    paint(cr, skin, Look{4, 0.18, 0, 0.4});
    for (double x : {0.62, 0.73}) {
        cairo_move_to(cr, w * x, h * 0.42);
        cairo_line_to(cr, w * x, h * 0.55);
    }
    stroke(cr, skin.darker(0.3), 3);
    // The cuff is painted last, starting at 0.86 of the height, to cover the lower end of the hand
    // at 0.95.
    rrectPath(cr, w * 0.26, h * 0.86, w * 0.62, h * 0.12, 6);
    paint(cr, pal::blue, Look{3.5, 0.2, 0, 0.2});
}

void pepperBottle(cairo_t* cr, double w, double h)
{
    // Glass body with ground pepper, silver cap with holes.
    rrectPath(cr, w * 0.12, h * 0.3, w * 0.76, h * 0.66, 22);
    paint(cr, hex(0xe6f4fa), Look{4, 0.1, 0, 0.5});
    // The pepper is set in from the glass on both sides and below, which leaves a clear rim.
    rrectPath(cr, w * 0.18, h * 0.52, w * 0.64, h * 0.4, 14);
    setColor(cr, hex(0x3a302a));
    cairo_fill(cr);
    Rng rng(9);
    for (int i = 0; i < 30; ++i) {
        // The grains keep to a range a little smaller than the dark filling, so that they do not
        // spill onto the glass. Reading x and y in separate statements fixes their order.
        const double gx = w * rng.uniform(0.22, 0.78);
        const double gy = h * rng.uniform(0.55, 0.9);
        ellipsePath(cr, gx, gy, 2, 2);
        setColor(cr, hex(0x7a6a5a));
        cairo_fill(cr);
    }
    rrectPath(cr, w * 0.12, h * 0.3, w * 0.76, h * 0.66, 22);
    stroke(cr, pal::outline, 4);
    cairo_move_to(cr, w * 0.24, h * 0.36);
    cairo_line_to(cr, w * 0.24, h * 0.85);
    stroke(cr, Color{1, 1, 1, 0.6}, 6);
    rrectPath(cr, w * 0.06, h * 0.14, w * 0.88, h * 0.2, 12);
    paint(cr, pal::steel, Look{4, 0.2, 0, 0.5});
    cairo_move_to(cr, w * 0.16, h * 0.15);
    // The dome starts slightly below the top of the cap's band and is painted after it, so no gap
    // shows between them.
    cairo_curve_to(cr, w * 0.2, h * 0.01, w * 0.8, h * 0.01, w * 0.84, h * 0.15);
    cairo_close_path(cr);
    paint(cr, hex(0xdde3e8), Look{4, 0.15, 0, 0.4});
    for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, w / 2 + i * w * 0.16, h * 0.09, 3.5, 3);
        setColor(cr, pal::outline);
        cairo_fill(cr);
    }
    rrectPath(cr, w * 0.26, h * 0.62, w * 0.48, h * 0.14, 6);
    paint(cr, pal::red, Look{3, 0.1, 0, 0});
}

void foil(cairo_t* cr, double w, double h)
{
    // The corners are placed by hand as fractions of the size, alternately further out and further
    // in, to give a torn, uneven sheet.
    blobPath(cr,
             {{w * 0.06, h * 0.2},
              {w * 0.3, h * 0.05},
              {w * 0.55, h * 0.12},
              {w * 0.82, h * 0.04},
              {w * 0.95, h * 0.3},
              {w * 0.9, h * 0.6},
              {w * 0.96, h * 0.9},
              {w * 0.6, h * 0.95},
              {w * 0.3, h * 0.88},
              {w * 0.05, h * 0.95},
              {w * 0.1, h * 0.55}},
             0.7);
    paint(cr, hex(0xd8dee6), Look{4, 0.22, 14, 0.55});
    // Crinkles.
    cairo_save(cr);
    Rng rng(4);
    for (int i = 0; i < 14; ++i) {
        const double x = w * rng.uniform(0.15, 0.85), y = h * rng.uniform(0.15, 0.85);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 2; ++k) {
            // Both ends are measured from the crinkle's starting point, not from the previous end,
            // so a crease stays within 30 across and 20 down of it. In the 260 x 200 picture this
            // keeps the creases inside the frame.
            const double dx = rng.uniform(-30, 30);
            const double dy = rng.uniform(-20, 20);
            cairo_line_to(cr, x + dx, y + dy);
        }
        // White and grey creases alternate, which reads as folds catching the light and lying in
        // shade.
        cairo_set_source_rgba(cr, i % 2 ? 1 : 0.4, i % 2 ? 1 : 0.45, i % 2 ? 1 : 0.5, 0.55);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void pepperDots(cairo_t* cr, double w, double h)
{
    Rng rng(21);
    for (int i = 0; i < 22; ++i) {
        // The square root spreads the dots evenly over the area; plain random distances would
        // crowd them in the middle. A value of 0.25 gives half the radius, so a quarter of the
        // dots fall in the inner quarter of the area.
        const double a = rng.uniform(0, 2 * M_PI), d = std::sqrt(rng.uniform(0, 1));
        const double rx = rng.uniform(1.8, 3.4);
        const double ry = rng.uniform(1.8, 3.4);
        ellipsePath(cr, w / 2 + std::cos(a) * d * w * 0.42, h / 2 + std::sin(a) * d * h * 0.4, rx, ry);
        // Every third dot, beginning with the first, is the lighter brown: 8 of the 22.
        setColor(cr, i % 3 ? hex(0x2a221c) : hex(0x5a4a3a));
        cairo_fill(cr);
    }
}

} // namespace

// Registers the single pictures, then fills one atlas with the ingredients and one with the
// turkey's parts, collecting the names of the cooked frames for the two animations at the end.
void addTurkey(Content& c)
{
    c.image("turkeyScene/buxiugang.png", 760, 330, stove);
    c.image("turkeyScene/pingdiguo1.png", 480, 380, pan);
    c.image("turkeyScene/diliao.png", 300, 130, oil);
    c.image("turkeyScene/power_off_btn.png", 90, 90,
            [](cairo_t* cr, double w, double h) { stoveKnob(cr, w, h, false); });
    c.image("turkeyScene/power_on_btn.png", 90, 90, [](cairo_t* cr, double w, double h) { stoveKnob(cr, w, h, true); });
    c.image("turkeyScene/muchan_shu.png", 90, 300, spatula);
    c.image("turkeyScene/hand.png", 100, 120, hand);
    c.image("turkeyScene/hujiaoping.png", 96, 170, pepperBottle);
    c.image("turkeyScene/xibozhi.png", 260, 200, foil);
    c.image("turkeyScene/hujiaofensheng.png", 64, 54, pepperDots);

    // Pieces are copied by texture rectangle into the turkey later, so their frames stay untrimmed.
    Atlas& items = c.atlas("turkeyScene/turkeyItems.plist", false);
    std::vector<std::string> cooked;
    // Each ingredient adds three frames, whole, chopped and fried, numbered from 1. Index 0 gives
    // turkeyScene01, sui01 and chengshu01, so the same number finds the same ingredient in all
    // three sets.
    for (int i = 0; i < 20; ++i) {
        items.frame(fmt("turkeyScene%02d.png", i + 1), 150, 120,
                    [i](cairo_t* cr, double w, double h) { wholeIngredient(cr, i, w, h); });
        items.frame(fmt("sui%02d.png", i + 1), 170, 140,
                    [i](cairo_t* cr, double w, double h) { pile(cr, i, w, h, false); });
        items.frame(fmt("chengshu%02d.png", i + 1), 170, 140,
                    [i](cairo_t* cr, double w, double h) { pile(cr, i, w, h, true); });
        // The names are gathered in index order, so frame n of the chengshu animation is
        // ingredient n.
        cooked.push_back(fmt("chengshu%02d.png", i + 1));
    }

    Atlas& turkey = c.atlas("turkeyScene/turkey.plist");
    // This order sets the numbers in the file names: the body is 1, the cavity 2, the front leg 3
    // and the wing 4, for the raw and the roasted turkey alike.
    const TurkeyPart parts[4] = {TurkeyPart::Body, TurkeyPart::Cavity, TurkeyPart::FrontLeg, TurkeyPart::Wing};
    std::vector<std::string> roasted;
    for (int roast = 0; roast < 2; ++roast) {
        for (int p = 0; p < 4; ++p) {
            const std::string name = fmt(roast ? "turkey_shu%d.png" : "turkey_sheng%d.png", p + 1);
            // The parts share one frame size and no offset is passed to drawTurkeyPart(). The
            // lambda copies part and roast, so it does not rely on the loop's variables.
            turkey.frame(name, kTurkeyW, kTurkeyH, [part = parts[p], roast](cairo_t* cr, double, double) {
                drawTurkeyPart(cr, part, roast == 1);
            });
            if (roast)
                roasted.push_back(name);
        }
    }

    // Both sheets are named because the animations take their frames from different ones: chengshu
    // from the ingredients and turkey_shu from the turkey.
    c.animations("turkeyScene/turkeySceneAni.xml")
        .plist("turkeyItems.plist")
        .plist("turkey.plist")
        .animation("chengshu", 0.1, cooked)
        .animation("turkey_shu", 0.1, roasted);
}

} // namespace artgen
