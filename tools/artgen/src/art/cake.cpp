// cateScene/: the decorating turntable, the category pictures, every picker item (cakes, creams, toppings,
// sweets, fruit, flowers, candles, figures, letters), the big cakes, toppings and candles placed on the cake, and
// the cream brush.
#include <cmath>

#include "art/dishes.hpp"
#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

// Size of the cake items in the picker; the other items give their own sizes.
constexpr int kItemW = 140, kItemH = 112;

// Painted from the floor up: shadow, foot, stem, rim, plate top, studs. Each part hides the edge
// of the one before it, so the order matters.
void turntable(cairo_t* cr, double w, double h)
{
    // Only the lower half is drawn: the cake stands on the plate, centred above the picture's middle.
    const double plateY = h * 0.73, baseY = h * 0.95;
    shadow(cr, w / 2, baseY, w * 0.3, 16, 0.3);
    ellipsePath(cr, w / 2, baseY - 8, w * 0.22, 18);
    cairo_rectangle(cr, w / 2 - w * 0.22, baseY - 26, w * 0.44, 18);
    paint(cr, hex(0x9fd8e8), Look{4, 0.2, 0, 0.2});
    rrectPath(cr, w / 2 - 34, plateY, 68, baseY - plateY - 20, 16);
    paint(cr, hex(0xbfe6f2), Look{4, 0.2, 0, 0.35});
    // The rim's ellipse is centred 20 lower than the plate top's and has the same radii, so a band
    // 20 deep stays visible at the front once the top is painted.
    ellipsePath(cr, w / 2, plateY + 16, w * 0.47, 52);
    cairo_rectangle(cr, w / 2 - w * 0.47, plateY - 4, w * 0.94, 20);
    paint(cr, hex(0x7cc9de), Look{4.5, 0.2, 0, 0.2});
    ellipsePath(cr, w / 2, plateY - 4, w * 0.47, 52);
    paint(cr, hex(0xe9f8ff), Look{4.5, 0.08, 0, 0.3});
    ellipsePath(cr, w / 2, plateY - 4, w * 0.4, 40);
    stroke(cr, hex(0xbfe6f2), 3);
    // Sixteen studs, 22.5 degrees apart, alternate yellow and pink. The sine test keeps those at
    // the sides and front, i = 0 to 8; the next one, at 202.5 degrees, has sine -0.38 and is left
    // out.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        ellipsePath(cr, w / 2 + std::cos(a) * w * 0.47, plateY + 14 + std::sin(a) * 52, 6, 6);
        if (std::sin(a) > -0.2)
            paint(cr, i % 2 ? pal::pink : pal::yellow, Look{2.5, 0.1, 0, 0.3});
        // Throws away the path of a stud that was not painted, which would otherwise be added to
        // the next one.
        cairo_new_path(cr);
    }
}

// Draws the cake at its full 440 x 400 size and scales the result, so the small picture keeps the
// big one's proportions. For 140 x 112 the scale is min(0.318, 0.28) * 0.98 = 0.274, and the cake,
// about 121 x 110, is centred by the translation. The translation comes before the scale, so it is
// in picture units.
void cakeThumb(cairo_t* cr, double w, double h, int kind, int variant)
{
    cairo_save(cr);
    const double s = std::min(w / 440.0, h / 400.0) * 0.98;
    cairo_translate(cr, (w - 440 * s) / 2, (h - 400 * s) / 2);
    cairo_scale(cr, s, s);
    drawCake(cr, kind, variant, 440, 400);
    cairo_restore(cr);
}

// `style` indexes both colour tables and must be 0 to 3.
void letter(cairo_t* cr, double w, double h, char ch, int style)
{
    static const std::uint32_t fills[4] = {0x7a3f1e, 0xff7aa8, 0x46b4f0, 0xffd23f};
    static const std::uint32_t lines[4] = {0x3a1c0a, 0x8a2a4a, 0x1a4a7a, 0x8a5a0a};
    TextStyle t;
    t.font = "DejaVu Sans Bold";
    t.size = h * 0.78;
    t.fill = hex(fills[style]);
    t.line = hex(lines[style]);
    t.lineWidth = 5;
    text(cr, std::string(1, ch), w / 2, h / 2 + 2, t);
    // A glossy streak keeps the letters in the house look.
    TextStyle shine = t;
    // A copy of the letter's style drawn at the same spot, so the translucent white lies exactly
    // on the glyph. The clip limits it to the top 42 percent.
    shine.fill = Color{1, 1, 1, 0.35};
    shine.lineWidth = 0;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.42);
    cairo_clip(cr);
    text(cr, std::string(1, ch), w / 2, h / 2 + 2, shine);
    cairo_restore(cr);
}

// Indices 0 to 9 are number candles, 10 to 16 striped sticks and 17 to 23 dotted sticks. Measures
// follow w and h, so the same drawing serves the short picker item and the tall candle on the
// cake.
void candle(cairo_t* cr, double w, double h, int index)
{
    static const std::uint32_t colours[7] = {0xff6fa8, 0x46b4f0, 0xffd23f, 0x6cc24a, 0x9a5bd6, 0xff8a3d, 0xe8413c};
    const double cx = w / 2;
    // Flame.
    glow(cr, cx, h * 0.13, std::min(w * 0.42, h * 0.12), hex(0xffd23f, 0.45));
    cairo_move_to(cr, cx, h * 0.02);
    cairo_curve_to(cr, cx + w * 0.22, h * 0.12, cx + w * 0.14, h * 0.2, cx, h * 0.21);
    cairo_curve_to(cr, cx - w * 0.14, h * 0.2, cx - w * 0.22, h * 0.12, cx, h * 0.02);
    paint(cr, hex(0xffb02a), Look{3, 0.1, 0, 0.3});
    ellipsePath(cr, cx, h * 0.16, w * 0.06, h * 0.035);
    setColor(cr, hex(0xfff6b0));
    cairo_fill(cr);
    // The wick ends at 0.27 h, just below the stick's top at 0.26 h, so a stick painted later
    // covers its lower end.
    cairo_move_to(cr, cx, h * 0.2);
    cairo_line_to(cr, cx, h * 0.27);
    stroke(cr, pal::outline, 3);
    if (index < 10) {
        TextStyle t;
        t.font = "DejaVu Sans Bold";
        t.size = h * 0.62;
        // Seven colours serve ten digits, so 7, 8 and 9 take the colours of 0, 1 and 2.
        t.fill = hex(colours[index % 7]);
        t.lineWidth = 5;
        text(cr, std::to_string(index), cx, h * 0.62, t);
        return;
    }
    const Color c = hex(colours[(index - 10) % 7]);
    rrectPath(cr, cx - w * 0.16, h * 0.26, w * 0.32, h * 0.7, w * 0.1);
    paint(cr, c, Look{3.5, 0.2, 0, 0.45});
    // Integer division picks the pattern: 16 gives 6 / 7 = 0, stripes; 17 gives 7 / 7 = 1, dots.
    // The colour repeats in the same order for both.
    if ((index - 10) / 7 == 0) {
        cairo_save(cr);
        // The stick's path is built again, this time as a clip. The stripes run to 0.2 w on each
        // side, past the stick's 0.16 w, so their ends are cut off at its edge.
        rrectPath(cr, cx - w * 0.16, h * 0.26, w * 0.32, h * 0.7, w * 0.1);
        cairo_clip(cr);
        // Eight slanted lines, from 0.22 h in steps of 0.1 h, collect on one path and are stroked
        // together after the loop.
        for (double y = h * 0.22; y < h; y += h * 0.1) {
            cairo_move_to(cr, cx - w * 0.2, y + h * 0.06);
            cairo_line_to(cr, cx + w * 0.2, y);
        }
        stroke(cr, pal::white, w * 0.07);
        cairo_restore(cr);
    } else {
        for (int i = 0; i < 4; ++i) {
            ellipsePath(cr, cx + (i % 2 ? w * 0.06 : -w * 0.06), h * (0.38 + i * 0.14), w * 0.04, w * 0.04);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
    }
}

// `index` runs from 0 to 14; anything higher would read past the colour table.
void figure(cairo_t* cr, double w, double h, int index)
{
    // Animal faces: bear, bunny, cat, panda, chick, in three colourings each.
    static const std::uint32_t furs[5][3] = {{0xc98a4b, 0xe8b27a, 0x9a6a3a},
                                             {0xffffff, 0xffc8dc, 0xd8d8e8},
                                             {0xffa04a, 0x9a9aa8, 0xfff0dc},
                                             {0xffffff, 0xffffff, 0xffffff},
                                             {0xffe04a, 0xfff09a, 0xffc82a}};
    // Neighbouring items are different animals, and the colouring changes after every five. Index
    // 7 gives animal 2, the cat, in tone 1, grey.
    const int animal = index % 5, tone = index / 5;
    const Color fur = hex(furs[animal][tone]);
    const double cx = w / 2, cy = h * 0.56, r = std::min(w, h) * 0.34;
    // Ears, or the chick's tuft, come before the head so that the head covers where they join. In
    // the loops s is -1 and then 1, which mirrors the shape about cx.
    switch (animal) {
    case 0:
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * r * 0.75, cy - r * 0.75, r * 0.32, r * 0.32);
            paint(cr, fur, Look{3.5, 0.2, 0, 0.2});
        }
        break;
    case 1:
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * r * 0.4, cy - r * 1.15, r * 0.2, r * 0.55);
            paint(cr, fur, Look{3.5, 0.15, 0, 0.2});
        }
        break;
    case 2:
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * r * 0.95, cy - r * 0.2);
            cairo_line_to(cr, cx + s * r * 0.75, cy - r * 1.1);
            cairo_line_to(cr, cx + s * r * 0.2, cy - r * 0.8);
            cairo_close_path(cr);
            paint(cr, fur, Look{3.5, 0.15, 0, 0.2});
        }
        break;
    case 3:
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * r * 0.75, cy - r * 0.75, r * 0.3, r * 0.3);
            paint(cr, hex(0x2a2a3a), Look{3.5, 0.2, 0, 0.2});
        }
        break;
    default:
        cairo_move_to(cr, cx - r * 0.15, cy - r * 0.95);
        cairo_line_to(cr, cx, cy - r * 1.3);
        cairo_line_to(cr, cx + r * 0.15, cy - r * 0.95);
        stroke(cr, pal::outline, 4);
        break;
    }
    ellipsePath(cr, cx, cy, r, r * 0.92);
    paint(cr, fur, Look{4, 0.15, 0, 0.35});
    // The panda's tilted patches go over the head and under the eyes, which share their centres.
    // The rotation is undone before the fill; the path keeps its tilt.
    if (animal == 3)
        for (int s = -1; s <= 1; s += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + s * r * 0.36, cy - r * 0.05);
            cairo_rotate(cr, s * 0.5);
            ellipsePath(cr, 0, 0, r * 0.22, r * 0.3);
            cairo_restore(cr);
            setColor(cr, hex(0x2a2a3a));
            cairo_fill(cr);
        }
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, cx + s * r * 0.36, cy - r * 0.05, r * 0.1, r * 0.12);
        // The panda's eyes are white because the dark outline colour would be lost on the patches.
        setColor(cr, animal == 3 ? pal::white : pal::outline);
        cairo_fill(cr);
        ellipsePath(cr, cx + s * r * 0.6, cy + r * 0.3, r * 0.16, r * 0.1);
        setColor(cr, hex(0xff8a9a, 0.5));
        cairo_fill(cr);
    }
    if (animal == 4) {
        cairo_move_to(cr, cx - r * 0.18, cy + r * 0.15);
        cairo_line_to(cr, cx + r * 0.18, cy + r * 0.15);
        cairo_line_to(cr, cx, cy + r * 0.4);
        cairo_close_path(cr);
        paint(cr, pal::orange, Look{3, 0.1, 0, 0});
    } else {
        ellipsePath(cr, cx, cy + r * 0.22, r * 0.1, r * 0.07);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx - r * 0.1, cy + r * 0.3, r * 0.1, 0, M_PI);
        // Each arc is the lower half of a circle, and the two meet at cx to form the mouth.
        // Without a new sub-path cairo would draw a straight line from the end of the first, at
        // the far left, to the start of the second, at the far right.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + r * 0.1, cy + r * 0.3, r * 0.1, 0, M_PI);
        stroke(cr, pal::outline, 3);
    }
}

// Category pictures of the left picker.
void category(cairo_t* cr, double w, double h, int c)
{
    rrectPath(cr, 8, 6, w - 16, h - 12, 22);
    // One tint for each category, so a new category needs an entry here, a branch below and a
    // higher count in addCake.
    static const std::uint32_t tints[17] = {0xffe2b0, 0xffd0dc, 0xe0d0ff, 0xd0f0ff, 0xfff0c0, 0xffd8e8,
                                            0xffd8e8, 0xd8f5c8, 0xfff0c0, 0xffe0c8, 0xffd8f0, 0xfff4c0,
                                            0xe8e0ff, 0xf0dcc8, 0xffd8e8, 0xd8ecff, 0xfff4c8};
    setColor(cr, hex(tints[c]));
    cairo_fill_preserve(cr);
    stroke(cr, hex(tints[c]).darker(0.25), 3);
    const double cx = w / 2, cy = h / 2;
    // `c` is not always the item set's number less one, since two categories, 5 and 6, show the
    // piping bag. The toppings are c = 7, left08, while their items are right07; the letters are c
    // = 13 to 16 and their items right13 to right16.
    if (c < 4) {
        cairo_save(cr);
        cairo_translate(cr, cx - 55, cy - 50);
        cakeThumb(cr, 110, 100, c, 0);
        cairo_restore(cr);
    } else if (c == 4) {
        drawRosette(cr, cx, cy + 8, 38, creamColor(1));
    } else if (c == 5 || c == 6) {
        drawPipingBag(cr, cx - 22, cy - 4, 40, creamColor(c == 5 ? 4 : 2));
        // The squiggle is laid twice, a wide outline and then the cream. The thin brush is 4 over
        // 9, a 2.5 border on each side; the thick one is 11 over 17, a border of 3.
        cairo_move_to(cr, cx - 6, cy + 34);
        cairo_curve_to(cr, cx + 20, cy + 10, cx + 30, cy + 40, cx + 48, cy + 10);
        stroke(cr, pal::outline, c == 5 ? 9 : 17);
        cairo_move_to(cr, cx - 6, cy + 34);
        cairo_curve_to(cr, cx + 20, cy + 10, cx + 30, cy + 40, cx + 48, cy + 10);
        stroke(cr, creamColor(c == 5 ? 4 : 2), c == 5 ? 4 : 11);
    } else if (c == 7) {
        drawTopping(cr, 0, cx - 20, cy, 30, false);
        drawTopping(cr, 2, cx + 24, cy + 6, 28, false);
    } else if (c == 8) {
        drawSweet(cr, 3, 0, cx, cy, 40);
    } else if (c == 9) {
        drawFruit(cr, 9, cx, cy, 38);
    } else if (c == 10) {
        drawSweet(cr, 12, 0, cx, cy, 36);
    } else if (c == 11) {
        // Candle 10, the first striped one, is drawn in a box 44 wide, so moving by half of that
        // centres it.
        cairo_save(cr);
        cairo_translate(cr, cx - 22, 4);
        candle(cr, 44, h - 8, 10);
        cairo_restore(cr);
    } else if (c == 12) {
        cairo_save(cr);
        cairo_translate(cr, cx - 50, cy - 48);
        figure(cr, 100, 100, 0);
        cairo_restore(cr);
    } else {
        cairo_save(cr);
        cairo_translate(cr, cx - 45, cy - 45);
        letter(cr, 90, 90, 'A', c - 13);
        cairo_restore(cr);
    }
}

} // namespace

// Registers each picture, atlas frame and animation under its file name with a function that draws
// it. File names count from 1 and the drawing functions from 0. The lambdas copy their loop
// variables, so a drawing does not depend on a counter that has since moved on.
void addCake(Content& c)
{
    c.image("cateScene/biaohuatai.png", 560, 370, turntable);
    for (int i = 0; i < 17; ++i)
        c.image(fmt("cateScene/left%02d.png", i + 1), 150, 110,
                [i](cairo_t* cr, double w, double h) { category(cr, w, h, i); });

    // Picker items; several double as the decorations placed on the cake.
    Atlas& first = c.atlas("cateScene/small/right_a.plist");
    // Item sets up to right08 go into the first atlas and right09 to right16 into the second.
    Atlas& second = c.atlas("cateScene/small/right_b.plist");
    // The cakes take the names from right01 on, one set per kind. The rosettes own right05, so a
    // fifth kind would clash with their names.
    for (int kind = 0; kind < kCakeKinds; ++kind)
        for (int v = 0; v < kCakeVariants; ++v)
            first.frame(fmt("right%02d_%02d.png", kind + 1, v + 1), kItemW, kItemH,
                        [kind, v](cairo_t* cr, double w, double h) { cakeThumb(cr, w, h, kind, v); });
    for (int i = 0; i < 17; ++i)
        first.frame(fmt("right05_%02d.png", i + 1), 120, 110, [i](cairo_t* cr, double w, double h) {
            // The seventeenth rosette does not come from the cream palette; it has a fixed brown.
            drawRosette(cr, w / 2, h / 2 + 10, 46, i < 16 ? creamColor(i) : hex(0x6b3a1f));
        });
    for (int i = 0; i < kCreamColours; ++i)
        first.frame(fmt("right06_%02d.png", i + 1), 120, 110, [i](cairo_t* cr, double w, double h) {
            drawPipingBag(cr, w * 0.4, h / 2, 46, creamColor(i));
            drawCreamDab(cr, w * 0.76, h * 0.7, 18, creamColor(i));
        });
    for (int i = 0; i < kToppingCount; ++i)
        first.frame(fmt("right07_%02d.png", i + 1), 120, 110,
                    [i](cairo_t* cr, double w, double h) { drawTopping(cr, i, w / 2, h / 2, 46, false); });
    for (int i = 0; i < 28; ++i) {
        // 1-3 sprinkles, 4-6 hearts, 7-9 stars in three colourings, then single sweets.
        const int kind = i < 9 ? (i < 3 ? 3 : (i < 6 ? 1 : 2)) : 4 + (i - 9) % 13;
        // For the single sweets the kinds run 4 to 16 and then start again. Item i = 9 is kind 4
        // in colour 9, and i = 22 is kind 4 in colour 1 + 22 = 23, so the repeat gets another
        // colour number. The largest passed is 28.
        const int colour = i < 9 ? i % 3 : (i - 9) / 13 + i;
        first.frame(fmt("right08_%02d.png", i + 1), 120, 110,
                    [kind, colour](cairo_t* cr, double w, double h) { drawSweet(cr, kind, colour, w / 2, h / 2, 46); });
    }
    // The position in this list sets the file number, and the value picks the drawing: right09_10
    // shows fruit 12. Reordering the list changes what existing names show.
    const int fruits[10] = {0, 1, 3, 4, 5, 6, 8, 9, 11, 12};
    for (int i = 0; i < 10; ++i)
        second.frame(fmt("right09_%02d.png", i + 1), 120, 110,
                     [f = fruits[i]](cairo_t* cr, double w, double h) { drawFruit(cr, f, w / 2, h / 2 + 4, 44); });
    // The first six entries are the same kind and differ by the colour number, which is the
    // position i.
    const int flowerKinds[10] = {12, 12, 12, 12, 12, 12, 9, 9, 13, 0};
    for (int i = 0; i < 10; ++i)
        second.frame(
            fmt("right10_%02d.png", i + 1), 120, 110,
            [k = flowerKinds[i], i](cairo_t* cr, double w, double h) { drawSweet(cr, k, i, w / 2, h / 2, 44); });
    // 24 is ten digits plus two patterns in seven colours. The candles placed on the cake further
    // down use the same count and indices, so item and decoration match.
    for (int i = 0; i < 24; ++i)
        second.frame(fmt("right11_%02d.png", i + 1), 70, 112,
                     [i](cairo_t* cr, double w, double h) { candle(cr, w, h, i); });
    for (int i = 0; i < 15; ++i)
        second.frame(fmt("right12_%02d.png", i + 1), 120, 112,
                     [i](cairo_t* cr, double w, double h) { figure(cr, w, h, i); });
    // The style picks the set and i the letter: style 0 with i = 0 is right13_01, an A, and style
    // 3 with i = 25 is right16_26, a Z.
    for (int style = 0; style < 4; ++style)
        for (int i = 0; i < 26; ++i)
            second.frame(fmt("right%02d_", 13 + style) + fmt("%02d.png", i + 1), 96, 100,
                         [style, i](cairo_t* cr, double w, double h) { letter(cr, w, h, char('A' + i), style); });

    Atlas& brush = c.atlas("cateScene/small/brush.plist");
    std::vector<std::string> dabs;
    // Uses the same colour index as the right06 piping bags, so small06_03 is the cream shown on
    // right06_03.
    for (int i = 0; i < kCreamColours; ++i) {
        const std::string name = fmt("small06_%02d.png", i + 1);
        brush.frame(name, 100, 100,
                    [i](cairo_t* cr, double w, double h) { drawCreamDab(cr, w / 2, h / 2, w * 0.44, creamColor(i)); });
        // The animation below refers to frames by name, in this order, so its frame i is cream
        // colour i.
        dabs.push_back(name);
    }
    c.animations("cateScene/small/cateScene.xml")
        .plist("right_a.plist")
        .plist("right_b.plist")
        .plist("brush.plist")
        .animation("small06", 0.1, dabs);

    // The reference is kept because the loop adds a plist and an animation for each cake kind, and
    // the two decoration plists follow at the end.
    AnimationFile& big = c.animations("cateScene/big/cateScene.xml");
    for (int kind = 0; kind < kCakeKinds; ++kind) {
        Atlas& cakes = c.atlas(fmt("cateScene/big/big%02d.plist", kind + 1));
        std::vector<std::string> frames;
        for (int v = 0; v < kCakeVariants; ++v) {
            const std::string name = fmt("big%02d_", kind + 1) + fmt("%02d.png", v + 1);
            // 440 x 400 is also the size cakeThumb scales down from, so a picker item shows the
            // cake that is placed.
            cakes.frame(name, 440, 400, [kind, v](cairo_t* cr, double w, double h) { drawCake(cr, kind, v, w, h); });
            frames.push_back(name);
        }
        big.plist(fmt("big%02d.plist", kind + 1));
        big.animation(fmt("big%02d", kind + 1), 0.1, frames);
    }
    Atlas& toppings = c.atlas("cateScene/big/bigGuoding.plist");
    for (int i = 0; i < kToppingCount; ++i)
        toppings.frame(fmt("big_guoding%02d.png", i + 1), 100, 100,
                       [i](cairo_t* cr, double w, double h) { drawTopping(cr, i, w / 2, h / 2, 44, false); });
    Atlas& candles = c.atlas("cateScene/big/lazhu.plist");
    for (int i = 0; i < 24; ++i)
        candles.frame(fmt("big_lazhu%02d.png", i + 1), 70, 170,
                      [i](cairo_t* cr, double w, double h) { candle(cr, w, h, i); });
    // The toppings and candles are listed as plists without an animation of their own.
    big.plist("bigGuoding.plist").plist("lazhu.plist");
}

} // namespace artgen
