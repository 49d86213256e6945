/*
 * Draws the turkey, pies, cakes and small dish icons as stacks of Cairo shapes in which later ones
 * cover earlier ones, so the order of calls matters. Turkey parts share one fixed coordinate space
 * and are drawn separately, while pies and cakes are laid out from the width and height passed in.
 * A cake first turns its kind and variant into a colour set, which the cylinder, drip and side
 * pattern helpers then share. The icons reuse the full drawings inside a save and restore, or
 * build their own shapes around a centre and radius. Random details are seeded from constants or
 * from the cake variant.
 */
#include "art/dishes.hpp"

#include <cmath>

#include "art/kit.hpp"

namespace artgen {

namespace {

Color turkeySkin(bool roasted)
{
    return roasted ? hex(0xcf7a30) : hex(0xf7cdb0);
}

// The leg runs from the joint (jx, jy) to the bone tip (tx, ty), and its features sit at fractions
// of that length: meat centred at 32%, bone starting at 62%, frill at 80%. For the front leg,
// (236, 272) to (486, 318), the length is about 254 and the tilt about 10 degrees.
void drumstick(cairo_t* cr, double jx, double jy, double tx, double ty, double thick, bool roasted)
{
    const double a = std::atan2(ty - jy, tx - jx);
    const double len = std::hypot(tx - jx, ty - jy);
    // Bone first, the meat covers its root.
    const double bx = jx + std::cos(a) * len * 0.62, by = jy + std::sin(a) * len * 0.62;
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, tx, ty);
    // The bone is stroked twice, and the 8 extra pixels here leave a 4 pixel outline on each side
    // of the lighter stroke that follows.
    stroke(cr, pal::outline, thick * 0.42 + 8);
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, tx, ty);
    stroke(cr, hex(0xfff3dc), thick * 0.42);
    // (px, py) is the unit normal to the bone. It places one knuckle on each side of the tip; with
    // thick = 100 both have radius 20 and are offset by 20, so they touch at the tip.
    const double px = -std::sin(a), py = std::cos(a);
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, tx + px * s * thick * 0.2, ty + py * s * thick * 0.2, thick * 0.2, thick * 0.2);
        paint(cr, hex(0xfff3dc), Look{4, 0.15, 0, 0.3});
    }
    if (roasted) {
        // A paper frill on the bone.
        const double fx = jx + std::cos(a) * len * 0.8, fy = jy + std::sin(a) * len * 0.8;
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_rotate(cr, a);
        // The frill is built around its own origin. Six teeth, each 0.14 of thick, run from -0.42
        // to +0.42, and closing the path draws the straight edge.
        cairo_move_to(cr, -thick * 0.12, -thick * 0.42);
        for (int i = 0; i < 6; ++i) {
            const double y0 = -thick * 0.42 + i * thick * 0.14;
            cairo_line_to(cr, thick * 0.12, y0 + thick * 0.07);
            cairo_line_to(cr, -thick * 0.12, y0 + thick * 0.14);
        }
        cairo_close_path(cr);
        // Cairo stores the path in device space, so it stays where it was built after the restore,
        // while paint works in the unrotated axes. The meat below does the same.
        cairo_restore(cr);
        paint(cr, hex(0xffffff), Look{3, 0.1, 0, 0});
    }
    cairo_save(cr);
    cairo_translate(cr, jx + std::cos(a) * len * 0.32, jy + std::sin(a) * len * 0.32);
    cairo_rotate(cr, a);
    // The meat reaches from 36% of the length behind its centre to about 35% ahead, which is
    // roughly 67% of the way to the tip. That hides the bone's start at 62%.
    cairo_move_to(cr, -len * 0.36, 0);
    cairo_curve_to(cr, -len * 0.36, -thick * 0.7, len * 0.1, -thick * 0.65, len * 0.32, -thick * 0.2);
    cairo_curve_to(cr, len * 0.36, 0, len * 0.36, 0, len * 0.32, thick * 0.2);
    cairo_curve_to(cr, len * 0.1, thick * 0.65, -len * 0.36, thick * 0.7, -len * 0.36, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    paint(cr, turkeySkin(roasted), Look{4, roasted ? 0.28 : 0.16, 0, roasted ? 0.6 : 0.35});
}

// Roasted skin gets 14 large, very faint patches that deepen where they overlap, raw skin 46 small
// dots. Marks near the box edge can spill over it, so the caller has to clip to the body first.
void skinTexture(cairo_t* cr, bool roasted, std::uint32_t seed, double x0, double y0, double x1, double y1)
{
    Rng rng(seed);
    for (int i = 0; i < (roasted ? 14 : 46); ++i) {
        const double x = rng.uniform(x0, x1), y = rng.uniform(y0, y1);
        const double rx = roasted ? rng.uniform(20, 40) : 2.5;
        const double ry = roasted ? rng.uniform(10, 22) : 2.5;
        ellipsePath(cr, x, y, rx, ry);
        if (roasted)
            cairo_set_source_rgba(cr, 0.45, 0.18, 0.05, 0.09);
        else
            cairo_set_source_rgba(cr, 0.75, 0.45, 0.4, 0.35);
        cairo_fill(cr);
    }
}

} // namespace

void drawTurkeyPart(cairo_t* cr, TurkeyPart part, bool roasted)
{
    // Both the cavity and the hole in the body use this centre, so they have to move together. The
    // cavity's radii of 60 x 54 exceed the hole's 44 x 38 by 16 each way, which leaves some
    // overlap around the opening.
    const double cavX = 375, cavY = 210;
    switch (part) {
    case TurkeyPart::Cavity:
        ellipsePath(cr, cavX, cavY, 60, 54);
        paint(cr, roasted ? hex(0x6a2e14) : hex(0xb8544c), Look{4, 0.35, 14, 0});
        ellipsePath(cr, cavX + 8, cavY + 6, 36, 30);
        setColor(cr, roasted ? hex(0x3c1808) : hex(0x8a3530));
        cairo_fill(cr);
        break;
    case TurkeyPart::Body: {
        // No lower than the front leg, which is where the table's plate has to reach.
        shadow(cr, 250, 346, 200, 20, 0.3);
        // This is the far leg, drawn before the body so that the body hides its joint. It belongs
        // to this part; only the near leg can be drawn on its own.
        drumstick(cr, 250, 150, 478, 88, 100, roasted);
        // The body, then the cavity cut out of it, so the stuffing behind it shows through.
        const std::vector<Pt> outline = {{34, 214},  {60, 150},  {140, 100}, {250, 86},  {360, 104}, {432, 148},
                                         {456, 214}, {432, 284}, {340, 330}, {210, 340}, {100, 318}};
        blobPath(cr, outline);
        paint(cr, turkeySkin(roasted), Look{4.5, roasted ? 0.3 : 0.18, 26, roasted ? 0.75 : 0.4});
        // The clip keeps the skin marks and the highlight within the outline. A clip can only be
        // narrowed, so the restore is what lifts it before the hole and rim are drawn.
        cairo_save(cr);
        blobPath(cr, outline);
        cairo_clip(cr);
        skinTexture(cr, roasted, 7, 60, 100, 440, 340);
        if (roasted) {
            // With y pointing down, angles from 1.1 to 1.55 pi run from the left over the upper
            // left to just past the top, so the shine sits on the bird's upper left.
            cairo_arc(cr, 230, 190, 150, M_PI * 1.1, M_PI * 1.55);
            stroke(cr, Color{1, 0.9, 0.7, 0.55}, 14);
        }
        cairo_restore(cr);
        ellipsePath(cr, cavX, cavY, 44, 38);
        // CLEAR makes the pixels inside the ellipse transparent, whatever colour is set, and takes
        // with it anything already drawn there on the same surface. The operator stays on the
        // context, so OVER must come back before the rim is stroked.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // Rim of the opening.
        ellipsePath(cr, cavX, cavY, 46, 40);
        // This stroke covers about 43 to 49 pixels out from the centre horizontally. The dark line
        // after it covers 42 to 46, so some 3 pixels of skin tone stay visible as the rim.
        stroke(cr, turkeySkin(roasted).darker(0.25), 6);
        ellipsePath(cr, cavX, cavY, 44, 38);
        stroke(cr, pal::outline, 4);
        break;
    }
    case TurkeyPart::FrontLeg: drumstick(cr, 236, 272, 486, 318, 112, roasted); break;
    case TurkeyPart::Wing:
        cairo_move_to(cr, 60, 262);
        cairo_curve_to(cr, 70, 232, 150, 226, 178, 252);
        cairo_curve_to(cr, 190, 268, 170, 292, 150, 290);
        cairo_curve_to(cr, 136, 304, 110, 304, 98, 296);
        cairo_curve_to(cr, 76, 300, 54, 284, 60, 262);
        cairo_close_path(cr);
        paint(cr, turkeySkin(roasted).darker(roasted ? 0.05 : 0.03),
              Look{4, roasted ? 0.3 : 0.18, 0, roasted ? 0.6 : 0.3});
        // Both feather lines go into one path, since the second move_to starts a new piece, and
        // are stroked together.
        cairo_move_to(cr, 105, 256);
        cairo_curve_to(cr, 114, 270, 118, 280, 118, 294);
        cairo_move_to(cr, 135, 254);
        cairo_curve_to(cr, 146, 266, 150, 276, 148, 288);
        stroke(cr, turkeySkin(roasted).darker(0.35), 3);
        break;
    }
}

void drawPie(cairo_t* cr, double w, double h, bool baked, const Color& filling)
{
    // The proportions keep the pie inside its box. With h = 100 the crust is centred at y = 35 and
    // starts at 4, the tin ends near 83 and the shadow near 90.
    const double cx = w / 2, sy = h * 0.35, rx = w * 0.47, ry = h * 0.31, depth = h * 0.19;
    const Color crust = baked ? hex(0xd98a3a) : hex(0xf6dcaa);
    const Color tin = hex(0xc0c8d0);
    shadow(cr, cx, sy + depth + ry * 0.75, rx * 1.02, ry * 0.42, 0.3);
    // Fluted tin: lower ellipse, band, then the crust on top.
    ellipsePath(cr, cx, sy + depth, rx * 0.93, ry * 0.93);
    cairo_rectangle(cr, cx - rx * 0.93, sy, rx * 1.86, depth);
    paint(cr, tin, Look{4, 0.2, 10, 0.2});
    cairo_save(cr);
    ellipsePath(cr, cx, sy + depth, rx * 0.93, ry * 0.93);
    cairo_rectangle(cr, cx - rx * 0.93, sy, rx * 1.86, depth);
    cairo_clip(cr);
    // The 21 flutes are spaced 0.09 of rx apart and lean outwards by 2% of their distance from the
    // centre. They run past the bottom of the tin, and the clip trims them to its curve.
    for (int i = -10; i <= 10; ++i) {
        const double x = cx + i * rx * 0.09;
        cairo_move_to(cr, x, sy);
        cairo_line_to(cr, x + (x - cx) * 0.02, sy + depth + ry);
    }
    stroke(cr, tin.darker(0.25), 3);
    cairo_restore(cr);
    ellipsePath(cr, cx, sy, rx, ry);
    paint(cr, crust, Look{4, 0.22, 12, baked ? 0.4 : 0.25});
    // Crimped edge.
    for (int i = 0; i < 28; ++i) {
        const double a = i * 2 * M_PI / 28;
        // Bumps are centred just inside the rim and reach a little beyond it, 0.93 + 0.09 = 1.02
        // of rx at the sides, which breaks up the smooth edge of the crust.
        ellipsePath(cr, cx + rx * 0.93 * std::cos(a), sy + ry * 0.9 * std::sin(a), rx * 0.09, ry * 0.12);
        paint(cr, crust.lighter(0.06), Look{2.5, 0.2, 0, 0.3});
    }
    const Color fill = baked ? filling.mix(hex(0xa0501a), 0.25) : filling;
    ellipsePath(cr, cx, sy + ry * 0.03, rx * 0.8, ry * 0.76);
    paint(cr, fill, Look{3.5, -0.0, 0, baked ? 0.5 : 0.3});
    // The current path is not part of what cairo_save stores, so the ellipse built here is still
    // there for the clip.
    ellipsePath(cr, cx, sy + ry * 0.03, rx * 0.8, ry * 0.76);
    cairo_save(cr);
    cairo_clip(cr);
    ellipsePath(cr, cx, sy + ry * 0.03 - ry * 0.18, rx * 0.8, ry * 0.76);
    cairo_rectangle(cr, 0, 0, w, h);
    // Under the even-odd rule the rectangle with the raised ellipse inside it fills everything
    // outside that ellipse. Clipped to the filling, this leaves a darker crescent along its front
    // edge. The rule takes effect at the fill, so it can be set after the path is built.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, fill.darker(0.18));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(cr);
    if (baked) {
        Rng rng(3);
        for (int i = 0; i < 16; ++i) {
            // Distances stop at 0.7 of the filling's radius, so the browned spots stay clear of
            // the crust.
            const double a = rng.uniform(0, 2 * M_PI), d = rng.uniform(0.2, 0.7);
            ellipsePath(cr, cx + rx * 0.8 * d * std::cos(a), sy + ry * 0.76 * d * std::sin(a), rx * 0.05, ry * 0.04);
            cairo_set_source_rgba(cr, 0.5, 0.2, 0.05, 0.18);
            cairo_fill(cr);
        }
    }
}

namespace {

// The pattern value selects what sidePattern draws: 0 for dots, 1 for a band, anything else for
// hearts.
struct CakeColours {
    Color frosting, sponge, accent;
    int pattern;
};

CakeColours cakeColours(int kind, int variant)
{
    static const std::uint32_t frosting[kCakeVariants] = {0xffffff, 0xffb6cf, 0x8a5232, 0xc9a0ff, 0x9ad0ff,
                                                          0x8fe3c4, 0xfff08a, 0xffc27a, 0xff7aa8, 0xfff2dc,
                                                          0xb0f0ff, 0xe05a9a, 0x6fd16f, 0xffa0e0, 0xff8a5c};
    static const std::uint32_t sponge[4] = {0xf9d9a0, 0x8a4a26, 0xffd0dc, 0xfff0c4};
    static const std::uint32_t accent[kCakeVariants] = {0xff6fa8, 0xffffff, 0xffd23f, 0xffffff, 0xff8fb8,
                                                        0xffffff, 0xff6f3c, 0x8a5232, 0xffffff, 0xe8413c,
                                                        0x3fa7e8, 0xfff2dc, 0xffd23f, 0x9a5bd6, 0xfff2dc};
    // Wraps any variant into the table, negative ones included: -1 % n is -1, adding n gives n -
    // 1, the last entry. kind is not wrapped, so it must not be negative enough to make v + kind
    // fall below 0. If kCakeVariants grows, the colour tables need new entries, as missing ones
    // would be 0.
    const int v = ((variant % kCakeVariants) + kCakeVariants) % kCakeVariants;
    return CakeColours{hex(frosting[v]), hex(sponge[(v + kind) % 4]), hex(accent[v]), v % 3};
}

// Drips of frosting running down from the top rim of a cylinder: the rim's front half with drops hanging
// from it, closed along the back half of the top ellipse.
void drips(cairo_t* cr, double cx, double top, double rx, double ry, double len, const Color& c, int seed)
{
    Rng rng{static_cast<std::uint32_t>(seed)};
    const int n = 9;
    cairo_move_to(cr, cx - rx, top);
    for (int i = 0; i < n; ++i) {
        // Angles go from pi down to 0, so the segments run left to right along the front of the
        // rim, where the sine is positive and y points down.
        const double a0 = M_PI - i * M_PI / n, a1 = M_PI - (i + 1) * M_PI / n, am = (a0 + a1) / 2;
        const double x0 = cx + rx * std::cos(a0), y0 = top + ry * std::sin(a0);
        const double x1 = cx + rx * std::cos(a1), y1 = top + ry * std::sin(a1);
        const double xm = cx + rx * std::cos(am), ym = top + ry * std::sin(am);
        // Odd segments become long drops of random length and even ones short bulges of a quarter
        // of len. With n = 9 that gives four long drops, and only these draw from the generator.
        const double l = (i % 2) ? rng.uniform(0.5, 1.0) * len : len * 0.25;
        const double half = (x1 - x0) * 0.32;
        // The three curves go down one side, round the tip and up the other side. The tip's
        // control points lie at 1.05 of l, but the curve itself only gets to about 0.96 of l below
        // the rim.
        cairo_curve_to(cr, x0, y0 + l * 0.3, xm - half, ym + l * 0.2, xm - half * 0.8, ym + l * 0.7);
        cairo_curve_to(cr, xm - half * 0.7, ym + l * 1.05, xm + half * 0.7, ym + l * 1.05, xm + half * 0.8,
                       ym + l * 0.7);
        cairo_curve_to(cr, xm + half, ym + l * 0.2, x1, y1 + l * 0.3, x1, y1);
    }
    for (int i = 0; i <= 24; ++i) {
        const double a = -i * M_PI / 24;
        cairo_line_to(cr, cx + rx * std::cos(a), top + ry * std::sin(a));
    }
    cairo_close_path(cr);
    paint(cr, c, Look{3.5, 0.12, 0, 0.35});
}

void sidePattern(cairo_t* cr, const CakeColours& k, double x0, double y0, double x1, double y1)
{
    if (k.pattern == 0) {
        // Stopping 10 pixels short of x1 keeps the last dot, of radius 7, inside the box.
        for (double x = x0 + 18; x < x1 - 10; x += 34) {
            ellipsePath(cr, x, (y0 + y1) / 2 + 8, 7, 7);
            setColor(cr, k.accent);
            cairo_fill_preserve(cr);
            stroke(cr, pal::outline, 2);
        }
    } else if (k.pattern == 1) {
        cairo_rectangle(cr, x0, (y0 + y1) / 2, x1 - x0, 14);
        setColor(cr, k.accent.withAlpha(0.9));
        cairo_fill(cr);
    } else {
        for (double x = x0 + 20; x < x1 - 10; x += 40) {
            heartPath(cr, x, (y0 + y1) / 2 + 6, 18);
            setColor(cr, k.accent);
            cairo_fill_preserve(cr);
            stroke(cr, pal::outline, 2);
        }
    }
}

// bottom is the centre line of the base ellipse, so the cake reaches ry below it. A round cake
// with h = 100 has bottom = 82, height 42 and ry 14, and so spans y = 26 to 96.
void cylinderCake(cairo_t* cr, double cx, double bottom, double rx, double ry, double height, const CakeColours& k,
                  int seed)
{
    const double top = bottom - height;
    ellipsePath(cr, cx, bottom, rx, ry);
    cairo_rectangle(cr, cx - rx, top, rx * 2, height);
    paint(cr, k.sponge, Look{4, 0.18, 14, 0.2});
    // Cream layers in the sponge.
    cairo_save(cr);
    ellipsePath(cr, cx, bottom, rx, ry);
    cairo_rectangle(cr, cx - rx, top, rx * 2, height);
    cairo_clip(cr);
    for (double f : {0.45, 0.75}) {
        ellipsePath(cr, cx, top + height * f + ry * 0.6, rx * 1.01, ry);
        ellipsePath(cr, cx, top + height * f + ry * 0.6 + 6, rx * 1.01, ry);
        setColor(cr, k.frosting.lighter(0.3));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The pattern comes before the drips so that frosting runs over it. The top disc comes last
    // and covers the closing edge of the drips, which are 2% wider and so overhang the sponge.
    sidePattern(cr, k, cx - rx, top + height * 0.5, cx + rx, bottom);
    drips(cr, cx, top, rx * 1.02, ry, height * 0.42, k.frosting, seed);
    ellipsePath(cr, cx, top, rx, ry);
    paint(cr, k.frosting, Look{4, 0.06, 0, 0.3});
}

} // namespace

void drawCake(cairo_t* cr, int kind, int variant, double w, double h)
{
    const CakeColours k = cakeColours(kind, variant);
    const double cx = w / 2;
    shadow(cr, cx, h * 0.9, w * 0.46, h * 0.07, 0.25);
    switch (kind) {
    case 0: cylinderCake(cr, cx, h * 0.82, w * 0.43, h * 0.14, h * 0.42, k, variant); break;
    case 1: {
        // Heart: stacked copies give the side. All outlines first, then all fills, so only the outline
        // of the whole solid is left.
        const double s = w * 0.6, depth = h * 0.24, topY = h * 0.44;
        auto copy = [&](double d) {
            cairo_save(cr);
            cairo_translate(cr, cx, topY + d);
            // The squash to 0.62 applies only while the heart is being built. The restore comes
            // before stroke, so the outline keeps an even width instead of being flattened too.
            cairo_scale(cr, 1, 0.62);
            heartPath(cr, 0, 0, s);
            cairo_restore(cr);
        };
        // Copies go from the base upwards, and the 8 pixel strokes leave 4 pixels showing outside
        // the fills. The fills step by half as much, which keeps the side smooth, and turn lighter
        // in the upper 55% of the depth.
        for (double d = depth; d >= 0; d -= 3) {
            copy(d);
            stroke(cr, pal::outline, 8);
        }
        for (double d = depth; d >= 0; d -= 1.5) {
            copy(d);
            setColor(cr, d > depth * 0.55 ? k.sponge : k.sponge.lighter(0.15));
            cairo_fill(cr);
        }
        cairo_save(cr);
        // Clipping to the lowest heart keeps the pattern on the cake. Any of it that lands on the
        // top face is covered by the frosting painted next.
        copy(depth);
        cairo_clip(cr);
        sidePattern(cr, k, cx - s * 0.6, topY + s * 0.3, cx + s * 0.6, topY + s * 0.45 + depth);
        cairo_restore(cr);
        copy(0);
        paint(cr, k.frosting, Look{4, 0.08, 0, 0.35});
        break;
    }
    case 2:
        cylinderCake(cr, cx, h * 0.82, w * 0.44, h * 0.12, h * 0.3, k, variant);
        // The upper tier starts 6 pixels above the centre line of the lower tier's top and is
        // drawn second, so it stands on the frosting. The shifted seed gives it different drips.
        cylinderCake(cr, cx, h * 0.82 - h * 0.3 - 6, w * 0.28, h * 0.08, h * 0.24, k, variant + 7);
        break;
    default: {
        // The box is seen at a slant, with its back edge moved right by dx and up by dy. Front and
        // side together take 0.84 of w, so left comes out at 0.08 of w and the shape is centred.
        const double fw = w * 0.62, fh = h * 0.36, dx = w * 0.22, dy = h * 0.16;
        const double left = cx - (fw + dx) / 2, bottom = h * 0.86;
        // Front face, side face, top.
        cairo_rectangle(cr, left, bottom - fh, fw, fh);
        paint(cr, k.sponge, Look{4, 0.12, 10, 0.2});
        cairo_move_to(cr, left + fw, bottom);
        cairo_line_to(cr, left + fw + dx, bottom - dy);
        cairo_line_to(cr, left + fw + dx, bottom - dy - fh);
        cairo_line_to(cr, left + fw, bottom - fh);
        cairo_close_path(cr);
        paint(cr, k.sponge.darker(0.15), Look{4, 0.1, 0, 0});
        for (double f : {0.4, 0.72}) {
            cairo_rectangle(cr, left + 2, bottom - fh + fh * f, fw - 4, 9);
            setColor(cr, k.frosting.lighter(0.3));
            cairo_fill(cr);
        }
        sidePattern(cr, k, left, bottom - fh * 0.5, left + fw, bottom);
        // The frosting slab sticks out 4 pixels at the sides and dips 4 below the front edge,
        // hiding the seams. The drips follow it because they hang over that edge.
        cairo_move_to(cr, left - 4, bottom - fh + 4);
        cairo_line_to(cr, left + dx, bottom - fh - dy);
        cairo_line_to(cr, left + fw + dx + 4, bottom - fh - dy);
        cairo_line_to(cr, left + fw + 4, bottom - fh + 4);
        cairo_close_path(cr);
        paint(cr, k.frosting, Look{4, 0.05, 0, 0.3});
        for (double x = left + 14; x < left + fw; x += 26) {
            ellipsePath(cr, x, bottom - fh + 10, 10, 14);
            paint(cr, k.frosting, Look{3, 0.12, 0, 0.2});
        }
        break;
    }
    }
}

void iconTurkeyDish(cairo_t* cr, double cx, double cy, double r)
{
    ellipsePath(cr, cx, cy + r * 0.45, r * 1.05, r * 0.38);
    paint(cr, hex(0xffffff), Look{4, 0.12, 0, 0.2});
    cairo_save(cr);
    // Scales the fixed turkey space so that its width becomes 2.1 r. The translation is set before
    // the scale and is therefore in icon units; line widths set under the scale shrink with the
    // bird.
    const double k = r * 2.1 / kTurkeyW;
    cairo_translate(cr, cx - kTurkeyW * k / 2, cy - kTurkeyH * k / 2 - r * 0.05);
    cairo_scale(cr, k, k);
    drawTurkeyPart(cr, TurkeyPart::Cavity, true);
    drawTurkeyPart(cr, TurkeyPart::Body, true);
    drawTurkeyPart(cr, TurkeyPart::Wing, true);
    drawTurkeyPart(cr, TurkeyPart::FrontLeg, true);
    cairo_restore(cr);
}

void iconPieDish(cairo_t* cr, double cx, double cy, double r)
{
    cairo_save(cr);
    const double w = r * 2.1, h = w * 0.8;
    cairo_translate(cr, cx - w / 2, cy - h / 2);
    // The pie is drawn at its small size rather than scaled, so fixed line widths stay as bold as
    // on a large pie. The toppings go on afterwards, placed by fractions of the same box.
    drawPie(cr, w, h, true, hex(0xf08a3c));
    drawTopping(cr, 0, w * 0.38, h * 0.34, w * 0.09, true);
    drawTopping(cr, 2, w * 0.6, h * 0.36, w * 0.09, true);
    drawTopping(cr, 1, w * 0.5, h * 0.26, w * 0.08, true);
    cairo_restore(cr);
}

void iconCakeDish(cairo_t* cr, double cx, double cy, double r)
{
    cairo_save(cr);
    const double w = r * 1.75, h = w;
    cairo_translate(cr, cx - w / 2, cy - h / 2 + r * 0.05);
    drawCake(cr, 2, 1, w, h);
    // A candle on top.
    rrectPath(cr, w / 2 - 6, h * 0.12, 12, h * 0.16, 4);
    paint(cr, hex(0x8fd0ff), Look{3, 0.15, 0, 0.3});
    cairo_move_to(cr, w / 2, h * 0.02);
    cairo_curve_to(cr, w / 2 + 12, h * 0.08, w / 2 + 6, h * 0.12, w / 2, h * 0.12);
    cairo_curve_to(cr, w / 2 - 6, h * 0.12, w / 2 - 12, h * 0.08, w / 2, h * 0.02);
    paint(cr, pal::yellow, Look{2.5, 0.2, 0, 0.3});
    cairo_restore(cr);
}

void iconJuiceDish(cairo_t* cr, double cx, double cy, double r)
{
    // A glass with a straw and an orange slice.
    cairo_move_to(cr, cx + r * 0.1, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 1.0);
    stroke(cr, pal::outline, 12);
    cairo_move_to(cr, cx + r * 0.1, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 1.0);
    stroke(cr, pal::red, 6);
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.65);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.65);
    cairo_line_to(cr, cx + r * 0.38, cy + r * 0.85);
    cairo_line_to(cr, cx - r * 0.38, cy + r * 0.85);
    cairo_close_path(cr);
    paint(cr, hex(0xe8f6ff), Look{4, 0.08, 0, 0.2});
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.35);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.35);
    cairo_line_to(cr, cx + r * 0.36, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.36, cy + r * 0.8);
    cairo_close_path(cr);
    paint(cr, hex(0xff9a1f), Look{0, 0.15, 0, 0.5});
    // The glass outline is stroked again because the juice comes close to the wall, about 1 pixel
    // away at r = 40, and paints over part of the first line.
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.65);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.65);
    cairo_line_to(cr, cx + r * 0.38, cy + r * 0.85);
    cairo_line_to(cr, cx - r * 0.38, cy + r * 0.85);
    cairo_close_path(cr);
    stroke(cr, pal::outline, 4);
    drawTopping(cr, 3, cx - r * 0.5, cy - r * 0.62, r * 0.3, false);
}

void iconTableDish(cairo_t* cr, double cx, double cy, double r)
{
    ellipsePath(cr, cx, cy + r * 0.1, r * 1.0, r * 0.5);
    paint(cr, hex(0xff8a8a), Look{4, 0.15, 0, 0.2});
    ellipsePath(cr, cx, cy + r * 0.05, r * 0.9, r * 0.42);
    paint(cr, hex(0xfff6ea), Look{3, 0.05, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // The middle plate sits higher than the outer two, by 0.2 r, so the three follow the curve
        // of the table's far side.
        const double px = cx + (i - 1) * r * 0.55, py = cy + r * 0.05 + (i == 1 ? -r * 0.12 : r * 0.08);
        ellipsePath(cr, px, py, r * 0.26, r * 0.13);
        paint(cr, hex(0xffffff), Look{3, 0.12, 0, 0.2});
    }
    drawTopping(cr, 0, cx - r * 0.55, cy + r * 0.02, r * 0.14, false);
    drawTopping(cr, 1, cx + r * 0.55, cy + r * 0.02, r * 0.13, false);
    // The three children's heads peeking over the table.
    static const std::uint32_t hair[3] = {0x8a4a26, 0x2a2a3a, 0xe07a2a};
    for (int i = 0; i < 3; ++i) {
        const double hx = cx + (i - 1) * r * 0.62, hy = cy - r * 0.55;
        ellipsePath(cr, hx, hy, r * 0.24, r * 0.24);
        paint(cr, pal::skin, Look{3, 0.12, 0, 0.3});
        // From pi to 2 pi the arc covers the upper half of the head, and closing it makes a
        // straight fringe. Its radius of 0.25 r, against 0.24 for the head, lets the hair cover
        // the head's outline.
        cairo_arc(cr, hx, hy - r * 0.02, r * 0.25, M_PI * 1.0, M_PI * 2.0);
        cairo_close_path(cr);
        paint(cr, hex(hair[i]), Look{3, 0.15, 0, 0.3});
        ellipsePath(cr, hx - r * 0.08, hy + r * 0.05, r * 0.03, r * 0.04);
        ellipsePath(cr, hx + r * 0.08, hy + r * 0.05, r * 0.03, r * 0.04);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        // With y pointing down, angles between 0 and pi trace the lower half of the circle, which
        // makes a smile; trimming 0.2 at both ends shortens it.
        cairo_arc(cr, hx, hy + r * 0.1, r * 0.07, 0.2, M_PI - 0.2);
        stroke(cr, pal::outline, 2.5);
    }
}

} // namespace artgen
