// juiceScene/: the juicer (base, jar, lid, tap, switches), the fruit picker and pieces, the milk, honey, sugar
// and water bottles with their pouring streams, and the juice in every stage: swirling, standing in the jar,
// running from the tap and filling the cup.
#include <cmath>

#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

// Size of the jar picture. The standing juice uses the same size, and the narrower swirl, milk and
// water pictures are centred on kJarW, so a new width shifts them all.
constexpr int kJarW = 256, kJarH = 300;

// The jar's inside as the fruit physics sees it (jar points, y up): a trapezoid from (58, 8)-(198, 8) at the
// bottom to (28, 198)-(228, 198) at the top.
double insideLeft(double yUp)
{
    // The wall is a straight line through the two corners: 58 at height 8, 43 at 103 and 28 at
    // 198. Heights outside that range are not clamped but continue the slope, which jar relies on
    // when it asks for height 0 and for heights near the top of the picture.
    return 58 - 30 * (yUp - 8) / 190;
}
double insideRight(double yUp)
{
    // Mirrors insideLeft: at equal heights the two add up to 256, which is kJarW, so the jar is
    // symmetrical about its middle. Changing one wall alone would break the centring of the
    // liquids.
    return 198 + 30 * (yUp - 8) / 190;
}

// Path of the liquid between two heights (jar points, y up) in a picture whose bottom-left corner lies at
// (ox, oy) in jar points; h is the picture's height.
void liquidPath(cairo_t* cr, double ox, double oy, double h, double y0, double y1, double wave)
{
    // These two convert jar points to picture points: px shifts, py shifts and flips, because
    // cairo's y grows downwards. In a 200 high picture with oy at -20 the floor at 8 lands at 172
    // and a surface at 168 lands at 12.
    auto px = [&](double x) { return x - ox; };
    auto py = [&](double y) { return h - (y - oy); };
    // The liquid stays 4 points off the walls at the floor and 2 at the surface, so it does not
    // run over the glass.
    cairo_move_to(cr, px(insideLeft(y0)) + 4, py(y0));
    cairo_line_to(cr, px(insideRight(y0)) - 4, py(y0));
    cairo_line_to(cr, px(insideRight(y1)) - 2, py(y1));
    const int n = 8;
    for (int i = 1; i <= n; ++i) {
        // Walks the surface from right to left. The 4 taken off the width covers the two insets of
        // 2, so the last step ends 2 points from the left wall and closing the path follows that
        // wall down.
        const double x = insideRight(y1) - 2 - (insideRight(y1) - insideLeft(y1) - 4) * i / n;
        // The sine takes the values 1, 0, -1, 0 in turn, so the surface dips, levels, rises and
        // levels by wave points and is back at its plain height at the left wall.
        cairo_line_to(cr, px(x), py(y1) + wave * std::sin(i * M_PI / 2));
    }
    cairo_close_path(cr);
}

void jar(cairo_t* cr, double, double h)
{
    auto py = [&](double yUp) { return h - yUp; };
    // Back of the glass, slightly tinted, then the rim and handle.
    cairo_move_to(cr, insideLeft(0) - 8, py(0));
    cairo_line_to(cr, insideRight(0) + 8, py(0));
    cairo_line_to(cr, insideRight(h - 20) + 10, py(h - 12));
    cairo_line_to(cr, insideLeft(h - 20) - 10, py(h - 12));
    cairo_close_path(cr);
    setColor(cr, hex(0xe2f4ff, 0.42));
    cairo_fill_preserve(cr);
    stroke(cr, pal::outline, 4.5);
    cairo_move_to(cr, insideLeft(h - 20) - 4, py(h - 18));
    cairo_line_to(cr, insideRight(h - 20) + 4, py(h - 18));
    stroke(cr, hex(0xffffff, 0.8), 4);
    // The marks stand at heights 40, 80, 120 and 160 and start from insideLeft, so they follow the
    // slope of the wall.
    for (int i = 1; i <= 4; ++i) {
        const double y = 40.0 * i;
        cairo_move_to(cr, insideLeft(y) + 6, py(y));
        cairo_line_to(cr, insideLeft(y) + 26, py(y));
    }
    stroke(cr, hex(0x6fa8c8, 0.8), 3);
    cairo_move_to(cr, insideLeft(20) + 18, py(30));
    cairo_line_to(cr, insideLeft(h - 40) + 20, py(h - 40));
    stroke(cr, Color{1, 1, 1, 0.55}, 10);
}

void base(cairo_t* cr, double w, double h)
{
    shadow(cr, w / 2, h - 10, w * 0.48, 14, 0.3);
    cairo_move_to(cr, 40, 10);
    cairo_line_to(cr, w - 40, 10);
    cairo_curve_to(cr, w - 10, 10, w - 4, h - 30, w - 14, h - 16);
    cairo_line_to(cr, 14, h - 16);
    cairo_curve_to(cr, 4, h - 30, 10, 10, 40, 10);
    cairo_close_path(cr);
    paint(cr, hex(0xff6f8a), Look{5, 0.2, 16, 0.35});
    rrectPath(cr, 30, h - 40, w - 60, 22, 10);
    paint(cr, hex(0xd94a66), Look{3.5, 0.1, 0, 0});
    ellipsePath(cr, w / 2, h / 2 - 4, 60, 60);
    paint(cr, hex(0xfff0f4), Look{4, 0.15, 0, 0.3});
}

void lid(cairo_t* cr, double w, double h)
{
    // The knob comes first so that the dome covers its foot. At a height of 60 the dome peaks at
    // about 23.5 and the knob ends at 24, so they just meet; a flatter dome would leave the knob
    // floating.
    rrectPath(cr, w / 2 - 24, 2, 48, 22, 10);
    paint(cr, hex(0xff6f8a), Look{4, 0.2, 0, 0.4});
    cairo_move_to(cr, 10, h - 8);
    cairo_curve_to(cr, 10, 14, w - 10, 14, w - 10, h - 8);
    cairo_close_path(cr);
    paint(cr, hex(0xff8aa0), Look{4.5, 0.2, 0, 0.45});
    rrectPath(cr, 4, h - 18, w - 8, 16, 8);
    paint(cr, hex(0xd94a66), Look{4, 0.15, 0, 0.2});
}

void tap(cairo_t* cr, double w, double h)
{
    // Joined to the jar on the left, the spout turns down at the right end.
    // The stream leaves 8 points in from the right edge, so the spout is the right end.
    rrectPath(cr, 2, h * 0.3, w * 0.9, h * 0.4, h * 0.18);
    paint(cr, pal::steel, Look{4, 0.2, 0, 0.45});
    rrectPath(cr, w * 0.8, h * 0.3, w * 0.17, h * 0.62, w * 0.07);
    paint(cr, pal::steel, Look{4, 0.2, 0, 0.45});
    rrectPath(cr, w * 0.78, h * 0.82, w * 0.21, h * 0.14, 5);
    paint(cr, pal::darkSteel, Look{3.5, 0.1, 0, 0.2});
}

void tapLever(cairo_t* cr, double w, double h, bool open)
{
    // The arm is built upwards from a pivot at three quarters of the height. When open it is
    // turned 1.1 radians, about 63 degrees, anticlockwise around that pivot.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.75);
    cairo_rotate(cr, open ? -1.1 : 0);
    rrectPath(cr, -7, -h * 0.62, 14, h * 0.62, 7);
    cairo_restore(cr);
    paint(cr, pal::steel, Look{4, 0.2, 0, 0.4});
    // The knob needs the same pivot, angle and length as the arm to stay on its end, so a change
    // to one set of numbers has to be made in both. The axes are restored in between so that paint
    // works untilted.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.75);
    cairo_rotate(cr, open ? -1.1 : 0);
    ellipsePath(cr, 0, -h * 0.62, w * 0.2, w * 0.2);
    cairo_restore(cr);
    paint(cr, open ? pal::green : pal::red, Look{4, 0.2, 0, 0.5});
    // The pivot cap is painted last to hide the foot of the arm.
    ellipsePath(cr, w / 2, h * 0.75, w * 0.2, w * 0.2);
    paint(cr, pal::darkSteel, Look{4, 0.2, 0, 0.3});
}

void powerSwitch(cairo_t* cr, double w, double h, bool on)
{
    // The glow has to come before the button, which covers its middle and leaves only the halo.
    if (on)
        glow(cr, w / 2, h / 2, w * 0.5, hex(0x6cff6a, 0.5));
    buttonBase(cr, w, h, on ? hex(0x5cc84a) : hex(0xe8413c));
    iconPower(cr, w / 2, h / 2 - 3, w * 0.5, pal::white);
}

// A piece of fruit in the jar fills the 32 x 32 box it falls as, so that stacked pieces touch where they
// look as if they touch: a diced chunk with its skin along one edge, or a whole small berry.
void fruitChunk(cairo_t* cr, int fruit, double w, double h)
{
    struct Chunk {
        std::uint32_t skin, flesh;
        int detail; // 0 none, 1 citrus segments, 2 black pips, 3 seeds on the skin, 4 kiwi ring, 5 core, 6 eyes
        bool berry;
    };
    static const Chunk kChunks[kFruitCount] = {
        {0xff9b1a, 0xffb84d, 1, false}, {0xe83a35, 0xfff2c8, 5, false}, {0x3fa34d, 0xff4f62, 2, false},
        {0xd81e2c, 0xff6470, 3, false}, {0x7d3396, 0x9a4cb4, 0, true},  {0xffd83a, 0xfff4c4, 0, false},
        {0x8a5a2e, 0x8cc63f, 4, false}, {0xf2dc1a, 0xfff37a, 1, false}, {0xc98a1e, 0xffd84a, 6, false},
        {0xff8f6a, 0xffc27a, 0, false}, {0x3a48a8, 0x5563c8, 0, true},  {0x7cb342, 0xffb22e, 0, false},
        {0x9a0c2c, 0xd41432, 0, true},
    };
    // An index past the last fruit wraps round to a table entry, but the cherry test below
    // compares the unwrapped number, so callers should stay within 0 to 12.
    const Chunk& c = kChunks[fruit % kFruitCount];
    // Centres the 32 point box in the picture. In the 34 x 34 pictures made by addJuice that
    // leaves a margin of 1 on each side.
    const double x0 = (w - 32) / 2, y0 = (h - 32) / 2;
    if (c.berry) {
        ellipsePath(cr, w / 2, h / 2, 15.5, 15.5);
        paint(cr, hex(c.flesh), Look{2.5, 0.25, 0, 0.6});
        if (fruit == 12) {
            cairo_move_to(cr, w / 2, y0 + 4);
            cairo_line_to(cr, w / 2 + 5, y0);
            stroke(cr, hex(0x6b8e23), 2.5);
        } else {
            // The crown of a blueberry or the dimple of a grape.
            ellipsePath(cr, w / 2, y0 + 6, 3.5, 2.5);
            setColor(cr, hex(c.skin).darker(0.3));
            cairo_fill(cr);
        }
        // Berries leave before the save and clip below, so the cairo state stays balanced on both
        // ways out.
        return;
    }
    rrectPath(cr, x0 + 1, y0 + 1, 30, 30, 6);
    paint(cr, hex(c.flesh), Look{0, 0.18, 0, 0.4});
    // Clipping to the rounded square lets the skin be a plain rectangle: its corners are cut to
    // the chunk's shape, and a strip 7 points deep remains along the top.
    cairo_save(cr);
    rrectPath(cr, x0 + 1, y0 + 1, 30, 30, 6);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, y0 + 8);
    setColor(cr, hex(c.skin));
    cairo_fill(cr);
    cairo_move_to(cr, x0, y0 + 8);
    cairo_line_to(cr, x0 + 32, y0 + 8);
    stroke(cr, hex(c.skin).darker(0.25), 1.5);
    Rng rng(static_cast<std::uint32_t>(fruit) + 40);
    const Color dark = pal::outline;
    switch (c.detail) {
    case 1:
        for (int i = -1; i <= 1; ++i) {
            // The three lines share one point near the bottom and fan out to 11 points either side
            // of the middle just below the skin.
            cairo_move_to(cr, w / 2, y0 + 30);
            cairo_line_to(cr, w / 2 + i * 11, y0 + 10);
        }
        stroke(cr, hex(c.flesh).lighter(0.6), 2);
        break;
    case 2:
    case 3:
        for (int i = 0; i < 5; ++i) {
            ellipsePath(cr, x0 + rng.uniform(7, 25), y0 + (c.detail == 2 ? rng.uniform(13, 27) : rng.uniform(11, 28)),
                        1.6, 2.4);
            setColor(cr, c.detail == 2 ? dark : hex(0xffe27a));
            cairo_fill(cr);
        }
        break;
    case 4:
        // The core sits at 20 of the 32 points because the skin takes the top 8, which puts it
        // near the middle of the visible flesh.
        ellipsePath(cr, w / 2, y0 + 20, 4, 4);
        setColor(cr, hex(0xf4f7c8));
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            ellipsePath(cr, w / 2 + 8 * std::cos(a), y0 + 20 + 7 * std::sin(a), 1.2, 1.8);
            setColor(cr, dark);
            cairo_fill(cr);
        }
        break;
    case 5:
        for (int i = -1; i <= 1; i += 2) {
            ellipsePath(cr, w / 2 + i * 4, y0 + 20, 1.8, 3);
            setColor(cr, hex(0x5a3a1a));
            cairo_fill(cr);
        }
        break;
    case 6:
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x0 + 6 + i * 10, y0 + 14);
            cairo_line_to(cr, x0 + 6 + i * 10, y0 + 28);
        }
        stroke(cr, hex(0xf0b830), 2);
        break;
    default: break;
    }
    // The outline is drawn after the clip is lifted, since the clip would cut off its outer half.
    // It also covers the edges of the skin and the flesh details.
    cairo_restore(cr);
    rrectPath(cr, x0 + 1, y0 + 1, 30, 30, 6);
    stroke(cr, pal::outline, 2.5);
}

void swirl(cairo_t* cr, double w, double h, const Color& juice)
{
    // Same footing as the milk layer: the picture's bottom lies 20 points below the jar's floor.
    const double ox = (kJarW - w) / 2, oy = -20;
    // Translucent: the spinner turns behind this layer and must show through it.
    liquidPath(cr, ox, oy, h, 8, 168, 6);
    gradientFill(cr, juice.lighter(0.15).withAlpha(0.6), juice.darker(0.1).withAlpha(0.6));
    cairo_save(cr);
    // The same path is needed again as a clip, so that the light streaks end at the slanting walls
    // instead of running into the empty corners.
    liquidPath(cr, ox, oy, h, 8, 168, 6);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
        // With oy at -20 and a height of 200 the five streaks start from 172, 142, 112, 82 and 52,
        // from the floor upwards. They are stroked as one path, so where they might overlap the
        // translucent colour is not laid on twice.
        const double y = h - (28 + i * 30 - oy - 20);
        cairo_move_to(cr, 20, y + 14);
        cairo_curve_to(cr, w * 0.3, y - 12, w * 0.7, y + 26, w - 20, y);
    }
    stroke(cr, juice.lighter(0.45).withAlpha(0.8), 7);
    cairo_restore(cr);
}

void standingJuice(cairo_t* cr, double w, double h, const Color& juice)
{
    // The offsets are zero because this picture has the jar's own size and lies exactly over it.
    // The surface at 178 stays below the top of the inner walls at 198.
    liquidPath(cr, 0, 0, h, 8, 178, 3);
    gradientFill(cr, juice.lighter(0.1).withAlpha(0.92), juice.darker(0.12).withAlpha(0.92));
    cairo_move_to(cr, insideLeft(178) + 6, h - 178);
    cairo_line_to(cr, insideRight(178) - 6, h - 178);
    stroke(cr, juice.lighter(0.4), 6);
    Rng rng(8);
    for (int i = 0; i < 7; ++i) {
        // The ranges keep the bubbles inside the liquid: at height 30, the narrowest place they
        // reach, the walls stand at about 54 and 202.
        const double bx = rng.uniform(80, 180);
        const double by = h - rng.uniform(30, 160);
        ellipsePath(cr, bx, by, 4, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
    }
    (void)w;
}

// Draws a shallow layer of an added liquid up to height top, in jar points. In a 120 high picture
// a top of 60 puts the surface at 40 and one of 84 puts it at 16; a top above 100 would leave the
// picture.
void layer(cairo_t* cr, double w, double h, const Color& c, double top)
{
    const double ox = (kJarW - w) / 2, oy = -20;
    liquidPath(cr, ox, oy, h, 8, top, 3);
    setColor(cr, c);
    cairo_fill(cr);
    // Repeats liquidPath's conversion from jar to picture points by hand. If the footing of the
    // layer changes, both have to follow.
    cairo_move_to(cr, insideLeft(top) - ox + 8, h - (top - oy));
    cairo_line_to(cr, insideRight(top) - ox - 8, h - (top - oy));
    stroke(cr, c.lighter(0.5).withAlpha(0.9), 4);
}

void spinner(cairo_t* cr, double w, double h, const Color& juice, int fruit, int step)
{
    // Drawn 28 points left of the frame's centre: the jar places the frame that far right of its middle.
    const double cx = w / 2 - 28, cy = h / 2;
    // A step turns the blades 30 degrees. They stand 120 degrees apart, so a fifth step would look
    // like the first and the four frames loop cleanly.
    const double a0 = step * M_PI / 6;
    for (int i = 0; i < 3; ++i) {
        const double a = a0 + i * 2 * M_PI / 3;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        // The scale applies before the rotation, so it thins the blade from 14 to about 6 points
        // and leaves its length alone. The blades turn flat in the picture and do not foreshorten.
        cairo_scale(cr, 1, 0.45);
        ellipsePath(cr, 48, 0, 48, 14);
        cairo_restore(cr);
        paint(cr, pal::steel, Look{3, 0.2, 0, 0.4});
    }
    ellipsePath(cr, cx, cy, 12, 8);
    paint(cr, pal::darkSteel, Look{3, 0.2, 0, 0.3});
    // Bits of fruit and foam whirling around the blades.
    for (int i = 0; i < 6; ++i) {
        // A quarter of the bits' spacing per step, so that the four frames loop without a jump.
        const double a = -a0 * 0.5 + i * M_PI / 3;
        // The bits travel on ellipses, against the direction of the blades and at half their
        // speed: 15 degrees back per step. The remainders vary the orbits, and odd bits are fruit
        // while even ones are foam.
        const double rx = 70 + (i % 2) * 14, ry = 40 + (i % 3) * 8;
        const double x = cx + std::cos(a) * rx, y = cy + std::sin(a) * ry;
        if (i % 2)
            drawFruitPiece(cr, fruit, x, y, 14);
        else {
            ellipsePath(cr, x, y, 8, 6);
            setColor(cr, juice.lighter(0.5));
            cairo_fill(cr);
        }
    }
}

void stream(cairo_t* cr, double w, double h, const Color& c, int step, double top)
{
    // A falling stream from `top` to the bottom of the frame, its bulges moving down with the step.
    const double cx = w / 2;
    cairo_move_to(cr, cx - 7, top);
    for (int i = 0; i <= 10; ++i) {
        // Runs down the left side here and back up the right side below. Both use the same bulge
        // with opposite sign, so the stream swells evenly about its centre, between 7 and 17
        // points wide.
        const double y = top + (h - top) * i / 10.0;
        // Subtracting a quarter turn per step moves the bulges downwards, and after four steps the
        // phase is back where it began, so the animation has no jump.
        const double bulge = 2.5 * std::sin(i * 1.4 - step * M_PI / 2);
        cairo_line_to(cr, cx - 6 - bulge, y);
    }
    for (int i = 10; i >= 0; --i) {
        const double y = top + (h - top) * i / 10.0;
        const double bulge = 2.5 * std::sin(i * 1.4 - step * M_PI / 2);
        cairo_line_to(cr, cx + 6 + bulge, y);
    }
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    stroke(cr, c.darker(0.3), 2);
    for (int i = 0; i < 3; ++i) {
        // Three glints start a third of the fall apart and sink a twelfth of it per step. With a
        // fall of 150 the first one stands at 0, 12.5, 25 and 37.5, and the next step would put it
        // at 50, where the second one began.
        const double y = top + std::fmod((step / 4.0 + i) * (h - top) / 3, h - top);
        ellipsePath(cr, cx - 1, y, 2, 6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
    }
    // The splash touches the lower edge of the frame, so the frame's bottom has to be placed where
    // the stream lands.
    ellipsePath(cr, cx, h - 5, 12, 5);
    setColor(cr, c.lighter(0.2));
    cairo_fill(cr);
}

void sugarFall(cairo_t* cr, double w, double h, int step)
{
    // Each frame starts from the same seed and makes the same number of draws, so it gets the same
    // grains and only their height changes. A draw that depended on step would make them flicker.
    Rng rng(3);
    for (int i = 0; i < 40; ++i) {
        const double spread = rng.uniform(-10, 10);
        const double x = w / 2 + spread * (0.5 + rng.uniform(0, 1));
        // The grains fall a quarter of the height per step and re-enter at the top. In a 320 high
        // frame a grain at 300 goes to 380, which wraps to 60, and four steps bring it back to its
        // start.
        const double y = std::fmod(rng.uniform(0, h) + step * h / 4, h);
        cairo_rectangle(cr, x, y, 4, 4);
        setColor(cr, i % 4 ? pal::white : hex(0xe8e0d0));
        cairo_fill_preserve(cr);
        stroke(cr, hex(0xb8a890), 1);
    }
}

// The kinds follow the additions list in addJuice: milk, honey, sugar, water. Most measures are
// shares of w and h, while outlines, corner radii and small dots are in fixed points and do not
// scale.
void bottle(cairo_t* cr, double w, double h, int kind)
{
    switch (kind) {
    case 0: // milk carton
        cairo_move_to(cr, w * 0.2, h * 0.3);
        cairo_line_to(cr, w * 0.5, h * 0.1);
        cairo_line_to(cr, w * 0.8, h * 0.3);
        cairo_close_path(cr);
        paint(cr, hex(0x46b4f0), Look{4, 0.15, 0, 0.2});
        rrectPath(cr, w * 0.4, h * 0.03, w * 0.2, h * 0.09, 3);
        paint(cr, hex(0x46b4f0), Look{3, 0.1, 0, 0});
        rrectPath(cr, w * 0.2, h * 0.3, w * 0.6, h * 0.64, 6);
        paint(cr, hex(0xffffff), Look{4, 0.1, 0, 0.4});
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, w * (0.34 + i * 0.15), h * (0.62 + (i % 2) * 0.1), w * 0.07, h * 0.05);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        }
        rrectPath(cr, w * 0.2, h * 0.38, w * 0.6, h * 0.12, 2);
        flat(cr, hex(0x46b4f0), 3);
        break;
    case 1: // honey jar
        rrectPath(cr, w * 0.16, h * 0.28, w * 0.68, h * 0.66, w * 0.2);
        paint(cr, hex(0xffb31a), Look{4, 0.2, 0, 0.55});
        // The lid overlaps the top of the jar slightly and is painted after it, so no gap shows
        // between them.
        rrectPath(cr, w * 0.2, h * 0.16, w * 0.6, h * 0.14, 6);
        paint(cr, hex(0xc98a4b), Look{4, 0.15, 0, 0.3});
        cairo_move_to(cr, w * 0.2, h * 0.34);
        for (int i = 0; i <= 6; ++i)
            cairo_line_to(cr, w * (0.2 + i * 0.1), h * (0.34 + (i % 2 ? 0.08 : 0.02)));
        stroke(cr, hex(0xffe27a), 6);
        rrectPath(cr, w * 0.3, h * 0.5, w * 0.4, h * 0.24, 8);
        paint(cr, hex(0xfff4d0), Look{3, 0.05, 0, 0});
        heartPath(cr, w / 2, h * 0.62, w * 0.14);
        setColor(cr, pal::orange);
        cairo_fill(cr);
        break;
    case 2: // sugar bowl
        cairo_move_to(cr, w * 0.12, h * 0.45);
        cairo_curve_to(cr, w * 0.12, h * 0.98, w * 0.88, h * 0.98, w * 0.88, h * 0.45);
        cairo_close_path(cr);
        paint(cr, hex(0xff8fb8), Look{4, 0.2, 0, 0.45});
        ellipsePath(cr, w / 2, h * 0.45, w * 0.38, h * 0.1);
        paint(cr, hex(0xffffff), Look{4, 0.1, 0, 0.2});
        for (int i = 0; i < 6; ++i) {
            // Two rows of three cubes: the remainder picks the column and the integer division
            // picks the row. They are painted after the white surface so that they seem to rest on
            // it.
            rrectPath(cr, w * (0.3 + (i % 3) * 0.14), h * (0.28 + (i / 3) * 0.09), 12, 12, 2);
            paint(cr, hex(0xffffff), Look{2.5, 0.1, 0, 0});
        }
        ellipsePath(cr, w / 2, h * 0.72, w * 0.14, w * 0.1);
        setColor(cr, pal::white);
        cairo_fill(cr);
        break;
    default: // water bottle
        rrectPath(cr, w * 0.38, h * 0.04, w * 0.24, h * 0.1, 4);
        paint(cr, pal::blue, Look{3.5, 0.15, 0, 0.3});
        cairo_move_to(cr, w * 0.4, h * 0.14);
        cairo_line_to(cr, w * 0.6, h * 0.14);
        cairo_curve_to(cr, w * 0.62, h * 0.24, w * 0.8, h * 0.26, w * 0.8, h * 0.38);
        cairo_line_to(cr, w * 0.8, h * 0.92);
        cairo_curve_to(cr, w * 0.8, h * 0.97, w * 0.2, h * 0.97, w * 0.2, h * 0.92);
        cairo_line_to(cr, w * 0.2, h * 0.38);
        cairo_curve_to(cr, w * 0.2, h * 0.26, w * 0.38, h * 0.24, w * 0.4, h * 0.14);
        cairo_close_path(cr);
        paint(cr, hex(0xbfe8ff, 0.9), Look{4, 0.12, 0, 0.6});
        rrectPath(cr, w * 0.2, h * 0.5, w * 0.6, h * 0.18, 3);
        flat(cr, pal::blue, 3);
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, w * (0.35 + i * 0.15), h * 0.8, 4, 4);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
        break;
    }
}

} // namespace

// Registers the pictures, the two atlases and the animations of the juice scene with c. Fruits are
// counted from 0 in the code and from 1 in the file and frame names, and those names are how the
// animations refer to their frames.
void addJuice(Content& c)
{
    c.image("juiceScene/guozhiji_dizuo.png", 280, 200, base);
    c.image("juiceScene/guozhiji_jishen.png", kJarW, kJarH, jar);
    c.image("juiceScene/guozhiji_gaizi.png", 272, 60, lid);
    c.image("juiceScene/longtou.png", 122, 70, tap);
    c.image("juiceScene/longtou_off.png", 64, 64, [](cairo_t* cr, double w, double h) { tapLever(cr, w, h, false); });
    c.image("juiceScene/longtou_on.png", 64, 64, [](cairo_t* cr, double w, double h) { tapLever(cr, w, h, true); });
    c.image("juiceScene/power_off_btn.png", 96, 96,
            [](cairo_t* cr, double w, double h) { powerSwitch(cr, w, h, false); });
    c.image("juiceScene/power_on_btn.png", 96, 96,
            [](cairo_t* cr, double w, double h) { powerSwitch(cr, w, h, true); });
    c.image("juiceScene/beizi.png", 130, 130, drawGlass);
    c.image("juiceScene/milk.png", 200, 120,
            [](cairo_t* cr, double w, double h) { layer(cr, w, h, hex(0xfffdf6, 0.95), 60); });
    c.image("juiceScene/water.png", 200, 120,
            [](cairo_t* cr, double w, double h) { layer(cr, w, h, hex(0x9fdcff, 0.55), 84); });
    // The position in this list is used three times: as the kind of bottle, as the index into
    // pours, and in the test for sugar below. A new or moved entry has to be changed in all three
    // places.
    const char* additions[4] = {"milk", "honey", "sugar", "water"};
    for (int i = 0; i < 4; ++i)
        c.image(std::string("juiceScene/") + additions[i] + "_btn.png", 100, 120,
                [i](cairo_t* cr, double w, double h) { bottle(cr, w, h, i); });
    for (int f = 0; f < kFruitCount; ++f) {
        // The lambdas capture the loop variable by value, so a drawing keeps its own fruit number
        // even if it is run after the loop has moved on.
        c.image(fmt("juiceScene/juiceScene%02d.png", f + 1), 150, 120,
                [f](cairo_t* cr, double w, double h) { drawFruit(cr, f, w / 2, h / 2, 48); });
        c.image(fmt("juiceScene/sui%02d.png", f + 1), 34, 34,
                [f](cairo_t* cr, double w, double h) { fruitChunk(cr, f, w, h); });
        // Has the same 130 x 130 size as beizi.png, so the juice fits the glass when the two are
        // laid over each other.
        c.image(fmt("juiceScene/suitu/beizi_done%02d.png", f + 1), 130, 130,
                [f](cairo_t* cr, double w, double h) { drawGlassFill(cr, w, h, juiceColor(f)); });
    }

    Atlas& still = c.atlas("juiceScene/juice.plist");
    Atlas& moving = c.atlas("juiceScene/juiceMoving.plist");
    AnimationFile& anims = c.animations("juiceScene/juiceSceneAni.xml");
    // The animations take frames from both atlases: the swirls come from the still one, the
    // spinner, tap and pouring frames from the moving one.
    anims.plist("juice.plist").plist("juiceMoving.plist");
    std::vector<std::string> swirls;
    for (int f = 0; f < kFruitCount; ++f) {
        const Color juice = juiceColor(f);
        const std::string swirlName = fmt("waterxuanzhuan%02d.png", f + 1);
        still.frame(swirlName, 200, 200, [juice](cairo_t* cr, double w, double h) { swirl(cr, w, h, juice); });
        swirls.push_back(swirlName);
        still.frame(fmt("guozhiji_dond%02d.png", f + 1), kJarW, kJarH,
                    [juice](cairo_t* cr, double w, double h) { standingJuice(cr, w, h, juice); });
        still.frame(fmt("beizi_done%02d.png", f + 1), 130, 130,
                    [juice](cairo_t* cr, double w, double h) { drawGlassFill(cr, w, h, juice); });
        std::vector<std::string> spin, flow;
        for (int s = 0; s < 4; ++s) {
            // The name carries the fruit and then the step, both counted from 1: the third step of
            // the first fruit is xuanzhuan_01_3.png.
            const std::string spinName = fmt("xuanzhuan_%02d", f + 1) + fmt("_%d.png", s + 1);
            moving.frame(spinName, 290, 190,
                         [juice, f, s](cairo_t* cr, double w, double h) { spinner(cr, w, h, juice, f, s); });
            spin.push_back(spinName);
            const std::string flowName = fmt("liudong_%02d", f + 1) + fmt("_%d.png", s + 1);
            moving.frame(flowName, 40, 200,
                         [juice, s](cairo_t* cr, double w, double h) { stream(cr, w, h, juice, s, 50); });
            // The tap's stream is drawn with top at 50, so the upper quarter of its 200 high frame
            // stays empty.
            flow.push_back(flowName);
        }
        anims.animation(fmt("xuanzhuan_%02d", f + 1), 0.08, spin);
        anims.animation(fmt("liudong_%02d", f + 1), 0.12, flow);
    }
    // A single animation made of one swirl frame per fruit, so it runs through the thirteen juice
    // colours in order.
    anims.animation("waterxuanzhuanbg", 0.1, swirls);
    // The colours match the other pictures of the same addition: milk and water repeat the hues of
    // their layers in the jar, honey that of its bottle.
    const Color pours[4] = {hex(0xfffdf6), hex(0xffb31a), pal::white, hex(0x9fdcff)};
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string> frames;
        for (int s = 0; s < 4; ++s) {
            const std::string name = std::string(additions[i]) + fmt("_pour%d.png", s + 1);
            // Long enough to reach from the tilted holder down to the fruit on the jar's floor.
            moving.frame(name, 40, 320, [i, s, col = pours[i]](cairo_t* cr, double w, double h) {
                // Sugar falls as separate grains and brings its own colours. The liquids fill the
                // frame from its top edge, hence a top of 0 instead of the tap's 50.
                if (i == 2)
                    sugarFall(cr, w, h, s);
                else
                    stream(cr, w, h, col, s, 0);
            });
            frames.push_back(name);
        }
        anims.animation(std::string(additions[i]) + "ani", 0.1, frames);
    }
}

} // namespace artgen
