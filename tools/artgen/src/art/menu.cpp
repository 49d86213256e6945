// mainScene/: the main menu (background, titles, scene buttons, language buttons, music switch and the layout
// that places them) and the dining room backdrop the meal table reuses.
#include <nlohmann/json.hpp>

#include <cmath>

#include "art/dishes.hpp"
#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

using Json = nlohmann::ordered_json;

// Draws the main menu's images and a dining room backdrop with cairo, and writes the JSON layout
// that places the menu images on a 2334 by 750 design. The entry point at the end registers
// drawing callbacks with the content collector under fixed paths. The layout builder refers to
// menu images by those same paths, so a rename has to be made in both places. The row constants
// below tie button sizes to button positions. Drawing helpers paint back to front, so later shapes
// cover the seams and loose ends of earlier ones.
constexpr int kDesignW = 2334, kDesignH = 750;
// The five scene buttons stand in a row that fits an 854-point-wide screen.
constexpr int kSceneButton = 150, kSceneStep = 162;
// Four steps plus one full button give 4 * 162 + 150 = 798, which leaves 28 points on either side
// of an 854-point screen. Neighbouring 150-point buttons have 12 points between them.
constexpr int kRowW = 4 * kSceneStep + kSceneButton;
// At a width of 854 a centred title starts at 177, just clear of the language bar that ends at 24
// + 150 = 174, so there is almost no room to widen it.
constexpr int kTitleW = 500, kTitleH = 152;

// Repeats garlands until the width is covered, starting 0.3 of a span left of zero so that one is
// already under way at the edge. With flagW 34 a span is 306 and the first starts near -92.
void bunting(cairo_t* cr, double w, double y0, double sag, double flagW)
{
    static const std::uint32_t colours[] = {0xe8413c, 0xffd23f, 0x3fa7e8, 0x6cc24a, 0xff8fb8, 0xf7902a};
    const double span = flagW * 9;
    int k = 0;
    for (double x = -span * 0.3; x < w; x += span) {
        // The parabola is zero at both ends and equals sag at t = 0.5. The Bezier below follows it
        // because its control points sit at thirds of the span and 1.33 * sag deep, and a cubic
        // reaches three quarters of that depth. Change one and the flags leave the string.
        auto yAt = [&](double t) { return y0 + sag * 4 * t * (1 - t); };
        cairo_move_to(cr, x, y0);
        cairo_curve_to(cr, x + span / 3, y0 + sag * 1.33, x + 2 * span / 3, y0 + sag * 1.33, x + span, y0);
        stroke(cr, pal::outline, 3);
        for (int i = 0; i < 8; ++i) {
            // A flag covers 0.8 of a ninth of the span, so 0.2 of flagW stays open between
            // neighbours.
            const double t0 = (i + 0.6) / 9.0, t1 = (i + 1.4) / 9.0;
            const double xa = x + t0 * span, xb = x + t1 * span;
            cairo_move_to(cr, xa, yAt(t0));
            cairo_line_to(cr, xb, yAt(t1));
            cairo_line_to(cr, (xa + xb) / 2, (yAt(t0) + yAt(t1)) / 2 + flagW * 1.2);
            cairo_close_path(cr);
            // The colour counter runs on across garlands: eight flags over six colours make the
            // second garland start with the third colour.
            paint(cr, hex(colours[(k++) % 6]), Look{3, 0.15, 0, 0});
        }
    }
}

// Paints wall, windows, bunting, floor, rug and plants in that order. Heights are mostly fixed
// numbers tuned to h = 750, where the floor line falls at 540, while the windows and plants take
// their x from the width.
void menuBackground(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    gradientFill(cr, hex(0xffe3c9), hex(0xffcfa8));
    for (double x = 0; x < w; x += 80) {
        cairo_rectangle(cr, x, 0, 40, h * 0.72);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        cairo_fill(cr);
    }
    // Windows far out to the sides, seen only on wide screens.
    for (double cx : {w * 0.16, w * 0.84}) {
        rrectPath(cr, cx - 150, 130, 300, 250, 20);
        paint(cr, hex(0xfff8ee), Look{5, 0.15, 10, 0});
        rrectPath(cr, cx - 130, 150, 260, 210, 12);
        gradientFill(cr, hex(0x9fdcff), hex(0xd8f2ff));
        ellipsePath(cr, cx - 50, 210, 45, 18);
        ellipsePath(cr, cx + 40, 250, 55, 20);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
        // The glazing bars go over the clouds, and the pane outline is traced again afterwards to
        // cover the ends of the bars.
        cairo_move_to(cr, cx, 150);
        cairo_line_to(cr, cx, 360);
        cairo_move_to(cr, cx - 130, 255);
        cairo_line_to(cr, cx + 130, 255);
        stroke(cr, hex(0xfff8ee), 10);
        rrectPath(cr, cx - 130, 150, 260, 210, 12);
        stroke(cr, pal::outline, 4);
        // s mirrors one curtain shape to both sides. It is painted after the frame so that it
        // overlaps the frame's edge, 150 from the centre.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * 175, 110);
            cairo_curve_to(cr, cx + s * 120, 200, cx + s * 150, 330, cx + s * 110, 400);
            cairo_line_to(cr, cx + s * 185, 400);
            cairo_line_to(cr, cx + s * 185, 110);
            cairo_close_path(cr);
            paint(cr, hex(0xff8fa8), Look{4, 0.2, 0, 0.2});
        }
    }
    bunting(cr, w, 30, 60, 34);
    // Floor.
    const double floorY = h * 0.72;
    cairo_rectangle(cr, 0, floorY, w, h - floorY);
    gradientFill(cr, hex(0xd99a5e), hex(0xb8773e));
    for (double y = floorY + 30; y < h; y += 36) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    stroke(cr, hex(0x8f5a2c, 0.5), 2);
    // The skirting runs from 14 above the floor line to 2 below it, hiding the join between wall
    // and floor.
    cairo_rectangle(cr, 0, floorY - 14, w, 16);
    paint(cr, hex(0xfff2e0), Look{3, 0.15, 4, 0});
    // A rug under the scene buttons.
    ellipsePath(cr, w / 2, floorY + 95, 620, 70);
    paint(cr, hex(0xff9fb2), Look{4, 0.12, 10, 0});
    ellipsePath(cr, w / 2, floorY + 95, 560, 52);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, hex(0xffffff, 0.8), 4);
    // The dash pattern is part of the cairo state and would carry over to later strokes on this
    // context, so it is cleared here.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Potted plants at the far ends.
    for (double cx : {w * 0.05, w * 0.95}) {
        for (int i = 0; i < 6; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, floorY - 60);
            // Six leaves fan evenly from -1.2 to 1.2 radians. The ellipse is centred 70 above the
            // pivot with a vertical radius of 70, so its lower tip stays on the pivot at any
            // angle.
            cairo_rotate(cr, -1.2 + i * 0.48);
            ellipsePath(cr, 0, -70, 26, 70);
            // Cairo keeps the current path outside the saved state, so the rotated leaf survives
            // the restore and is painted with the original transform.
            cairo_restore(cr);
            paint(cr, i % 2 ? pal::leaf : pal::green, Look{3, 0.2, 0, 0.2});
        }
        // The pot comes after the leaves because its rim is 20 above their pivot and hides where
        // they meet.
        cairo_move_to(cr, cx - 70, floorY - 80);
        cairo_line_to(cr, cx + 70, floorY - 80);
        cairo_line_to(cr, cx + 52, floorY + 20);
        cairo_line_to(cr, cx - 52, floorY + 20);
        cairo_close_path(cr);
        paint(cr, hex(0xe2774a), Look{4, 0.2, 0, 0.3});
    }
}

TextStyle titleStyle(const std::string& font, double size)
{
    TextStyle s;
    s.font = font;
    s.size = size;
    s.fill = hex(0xffd23f);
    s.line = pal::outline;
    s.lineWidth = 7;
    return s;
}

// A title: ribbon-free big lettering with a soft coloured halo and a second outline.
void title(cairo_t* cr, double w, double h, const std::string& big, const std::string& bigFont, double bigSize,
           const std::string& small, const std::string& smallFont, double smallSize)
{
    // With no subtitle the lettering is centred; otherwise it moves up to 0.4 of the height, 60.8
    // on a 152-high canvas, with the subtitle at 0.82.
    const double bigY = small.empty() ? h / 2 : h * 0.4;
    TextStyle halo = titleStyle(bigFont, bigSize);
    halo.lineWidth = 14;
    halo.line = hex(0xffffff);
    halo.fill = hex(0xffffff);
    text(cr, big, w / 2, bigY + 4, halo);
    TextStyle main = titleStyle(bigFont, bigSize);
    main.fill = hex(0xff6f3c);
    text(cr, big, w / 2, bigY, main);
    // Light upper half of the letters.
    cairo_save(cr);
    // The clip ends slightly above the text's middle, at 60.8 - 4.3 = 56.5 for size 86. Without
    // the surrounding save and restore it would also cut off the subtitle and the lower star.
    cairo_rectangle(cr, 0, 0, w, bigY - bigSize * 0.05);
    cairo_clip(cr);
    TextStyle top = main;
    top.fill = hex(0xffa24a);
    // The line width is zero so that this pass recolours the letter faces and leaves the dark
    // outline showing.
    top.lineWidth = 0;
    text(cr, big, w / 2, bigY, top);
    cairo_restore(cr);
    if (!small.empty()) {
        TextStyle sub = titleStyle(smallFont, smallSize);
        sub.fill = hex(0xfff6e0);
        sub.lineWidth = 5;
        text(cr, small, w / 2, h * 0.82, sub);
    }
    for (int i = 0; i < 3; ++i) {
        // The stars go top left, top right and bottom right, shrinking from 22 to 18 to 14.
        const double sx = i == 0 ? w * 0.06 : (i == 1 ? w * 0.94 : w * 0.9);
        const double sy = i == 2 ? h * 0.85 : h * 0.2;
        starPath(cr, sx, sy, 22 - i * 4, 10 - i * 2, 5, i * 12.0);
        paint(cr, pal::yellow, Look{3, 0.15, 0, 0.4});
    }
}

// Stacks shadow, dark edge, rim, plate and dish around one centre. The dish is a plain function
// pointer, so a lambda passed here cannot capture anything.
void sceneButton(cairo_t* cr, double w, double h, const Color& rim, void (*dish)(cairo_t*, double, double, double))
{
    // The centre is raised by 4 and the radius reduced by 8 to leave room for the dark edge, which
    // is 6 lower. On a 150 canvas the centre is at 71 and the radius is 67, so the discs span 4 to
    // 144.
    const double cx = w / 2, cy = h / 2 - 4, r = std::min(w, h) / 2 - 8;
    shadow(cr, cx, cy + r * 0.92, r * 0.8, r * 0.16, 0.3);
    ellipsePath(cr, cx, cy + 6, r, r);
    flat(cr, rim.darker(0.35), 4);
    ellipsePath(cr, cx, cy, r, r);
    paint(cr, rim, Look{4, 0.15, 8, 0.3});
    ellipsePath(cr, cx, cy, r * 0.8, r * 0.8);
    paint(cr, hex(0xfffaf0), Look{3, 0.08, 6, 0});
    // The dish gets 0.66 of the radius as its size, against 0.8 for the plate, so a margin of
    // plate can show around it.
    dish(cr, cx, cy + r * 0.04, r * 0.66);
}

void langButton(cairo_t* cr, double w, double h, const Color& base, const std::string& label, const std::string& font)
{
    buttonBaseRect(cr, w, h, base, 26);
    TextStyle s;
    s.font = font;
    s.size = h * 0.42;
    s.fill = pal::white;
    s.lineWidth = 4;
    // Measures the label at its preferred size and only ever shrinks it. On a 150-wide button 116
    // is available, so a label measuring 145 gives 0.8 and the size drops from 37.8 to about 30.2.
    const double fit = (w - 34) / textSize(label, s).x;
    if (fit < 1)
        s.size *= fit;
    text(cr, label, w / 2, h / 2 - 5, s);
}

// Writes the two rule names plus the margin keys that go with them. A centred rule stores its
// offset under "left" or "bottom", so ("center", "top", 0, 40) yields "left" 0 and "top" 40. An
// unrecognised rule name is still written, but gets no margin.
Json layoutRule(const char* hRule, const char* vRule, double hMargin, double vMargin)
{
    Json rule;
    rule["h"] = hRule;
    rule["v"] = vRule;
    // Wrapping in std::string compares the characters; == on two const char pointers would compare
    // addresses.
    if (std::string(hRule) == "left" || std::string(hRule) == "center")
        rule["left"] = hMargin;
    if (std::string(hRule) == "right")
        rule["right"] = hMargin;
    if (std::string(vRule) == "top")
        rule["top"] = vMargin;
    if (std::string(vRule) == "bottom" || std::string(vRule) == "center")
        rule["bottom"] = vMargin;
    return rule;
}

// Builds the node tree bottom up and returns it as indented JSON with keys in insertion order.
// Positions count upwards from the bottom edge. Most elements carry both a design position and a
// margin rule, and the two describe the same spot, so move them together.
std::string menuLayout()
{
    Json root;
    root["kind"] = "node";
    root["name"] = "root";
    root["size"] = {kDesignW, kDesignH};
    Json children = Json::array();

    Json bg;
    bg["kind"] = "sprite";
    bg["name"] = "background";
    bg["image"] = "mainScene/menu_bg.png";
    bg["position"] = {kDesignW / 2, kDesignH / 2};
    // The negative z puts the background behind its siblings, which set no z.
    bg["z"] = -1;
    bg["layout"] = layoutRule("center", "center", 0, 0);
    children.push_back(bg);

    Json titleSprite;
    titleSprite["kind"] = "sprite";
    titleSprite["name"] = "title";
    titleSprite["tag"] = 11;
    titleSprite["image"] = "mainScene/title.png";
    // The centre comes out at 750 - 40 - 76 = 634, so the top edge lies 40 below the design's top,
    // matching the rule. The 750 is the design height written out and must change with kDesignH.
    titleSprite["position"] = {kDesignW / 2, 750 - 40 - kTitleH / 2};
    titleSprite["layout"] = layoutRule("center", "top", 0, 40);
    children.push_back(titleSprite);

    Json check;
    check["kind"] = "checkbox";
    check["name"] = "CheckBox_1";
    check["tag"] = 16;
    check["background"] = "mainScene/music_box.png";
    check["cross"] = "mainScene/music_cross.png";
    // 55 is half of the 110-point music images, so the box keeps 24 clear of the right and top
    // edges.
    check["position"] = {kDesignW - 24 - 55, 750 - 24 - 55};
    check["layout"] = layoutRule("right", "top", 24, 24);
    children.push_back(check);

    Json lang;
    lang["kind"] = "node";
    lang["name"] = "languageBar";
    lang["size"] = {150, 190};
    // The bar is placed by its lower left corner: 540 + 190 = 730 leaves the 20 points of the top
    // margin.
    lang["position"] = {24, 540};
    lang["layout"] = layoutRule("left", "top", 24, 20);
    Json langButtons = Json::array();
    struct LangDef {
        const char* name;
        int tag;
        const char* image;
        double y;
    };
    // The buttons are 90 high, so centres at 145 and 45 fill 100 to 190 and 0 to 90, with a gap of
    // 10 inside the bar.
    for (const LangDef& l : {LangDef{"btnChinese", 17, "mainScene/btn_ch.png", 145},
                             LangDef{"btnEnglish", 18, "mainScene/btn_en.png", 45}}) {
        Json b;
        b["kind"] = "button";
        b["name"] = l.name;
        b["tag"] = l.tag;
        b["normal"] = l.image;
        b["position"] = {75, l.y};
        langButtons.push_back(b);
    }
    // Assignment and push_back copy the JSON value, so a child list must be complete before it is
    // attached, and its parent before it joins the tree.
    lang["children"] = langButtons;
    children.push_back(lang);

    // The five scene buttons stand in a row nested in two plain nodes: the panel follows the screen's centre,
    // the row keeps the buttons together.
    Json panel;
    panel["kind"] = "node";
    panel["name"] = "menuPanel";
    panel["size"] = {kRowW, 260};
    panel["anchor"] = {0.5, 0.5};
    // With the anchor in the middle, 250 less half of 260 puts the panel's lower edge at 120, the
    // bottom margin of its rule.
    panel["position"] = {kDesignW / 2, 250};
    panel["layout"] = layoutRule("center", "bottom", 0, 120);
    Json row;
    row["kind"] = "node";
    row["name"] = "dishRow";
    row["size"] = {kRowW, 260};
    row["position"] = {0, 0};
    Json buttons = Json::array();
    struct ButtonDef {
        const char* name;
        int tag;
        const char* image;
    };
    // The order here is the left-to-right order on screen. The tags do not follow it, so
    // reordering entries must keep each tag with its name and image.
    const ButtonDef defs[] = {{"btnTurkey", 22, "mainScene/btn_turkey.png"},
                              {"btnPie", 21, "mainScene/btn_pie.png"},
                              {"btnTable", 13, "mainScene/btn_table.png"},
                              {"btnCake", 19, "mainScene/btn_cake.png"},
                              {"btnJuice", 20, "mainScene/btn_juice.png"}};
    for (int i = 0; i < 5; ++i) {
        Json b;
        b["kind"] = "button";
        b["name"] = defs[i].name;
        b["tag"] = defs[i].tag;
        b["normal"] = defs[i].image;
        // Centres run 75, 237, 399, 561, 723, so the last button ends at 798, exactly the row
        // width. The middle one, the table, is raised by 20. The loop count and this index depend
        // on the table above having five entries.
        b["position"] = {kSceneButton / 2 + i * kSceneStep, i == 2 ? 140 : 120};
        buttons.push_back(b);
    }
    row["children"] = buttons;
    // The explicit array call keeps the single row as a list of one, where plain braces around a
    // lone JSON value can be ambiguous.
    panel["children"] = Json::array({row});
    children.push_back(panel);

    root["children"] = children;
    Json doc;
    doc["format"] = "ve-layout";
    doc["version"] = 1;
    doc["size"] = {kDesignW, kDesignH};
    doc["root"] = root;
    return doc.dump(2) + "\n";
}

// Fills the whole canvas with wall colour, then covers the part below 0.62 of the height with
// panelling. The cream rail, 450 to 468 on a 750-high image, hides the join at 465.
void diningWall(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    gradientFill(cr, hex(0xd9f0e6), hex(0xc2e6d8));
    for (double x = 0; x < w; x += 60) {
        cairo_rectangle(cr, x + 20, 0, 20, h * 0.62);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_fill(cr);
    }
    // Picture rail and wainscot.
    cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
    gradientFill(cr, hex(0xf7c9a0), hex(0xeab084));
    for (double x = 10; x < w; x += 90) {
        rrectPath(cr, x, h * 0.66, 70, h * 0.3, 10);
        stroke(cr, hex(0xc98a5e, 0.6), 3);
    }
    cairo_rectangle(cr, 0, h * 0.6, w, 18);
    paint(cr, hex(0xfff2e0), Look{3, 0.15, 4, 0});
    bunting(cr, w, 16, 40, 24);
    // Paper lanterns.
    for (double cx : {w * 0.36, w * 0.64}) {
        cairo_move_to(cr, cx, 0);
        // The cord runs to 90 while the lantern's top is at 82, so the body painted next covers
        // its end.
        cairo_line_to(cr, cx, 90);
        stroke(cr, pal::outline, 3);
        ellipsePath(cr, cx, 130, 42, 48);
        paint(cr, cx < w / 2 ? hex(0xffb347) : hex(0xff7fa8), Look{4, 0.2, 0, 0.4});
        // Three ribs bow outwards by i; the middle one has no offset and comes out straight.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx + i * 22, 86);
            cairo_curve_to(cr, cx + i * 34, 120, cx + i * 34, 140, cx + i * 22, 176);
        }
        stroke(cr, hex(0x4a2a1c, 0.35), 2);
    }
}

// Paints the tabletop down to 0.72 of the height, then the hanging cloth over its lower edge. The
// cloth starts 4 higher than the top ends so that no gap shows.
void tableFront(cairo_t* cr, double w, double h)
{
    // Seen from the children's side: the far edge at the top, the tablecloth hanging at the front.
    const double front = h * 0.72;
    cairo_move_to(cr, 0, 14);
    cairo_line_to(cr, w, 14);
    cairo_line_to(cr, w, front);
    cairo_line_to(cr, 0, front);
    cairo_close_path(cr);
    paint(cr, hex(0xfff6ea), Look{4, 0.06, 10, 0});
    // Gingham stripes.
    cairo_save(cr);
    // The vertical stripes are taller than the tabletop and the last ones may overrun, so this
    // clip trims them to it.
    cairo_rectangle(cr, 0, 14, w, front - 14);
    cairo_clip(cr);
    for (double x = 0; x < w; x += 48) {
        cairo_rectangle(cr, x, 14, 24, front);
        cairo_set_source_rgba(cr, 1, 0.45, 0.45, 0.18);
        cairo_fill(cr);
    }
    for (double y = 14; y < front; y += 48) {
        cairo_rectangle(cr, 0, y, w, 24);
        // The stripes are translucent, so crossings darken by themselves: two layers at 0.18 cover
        // about 0.33, which gives the check pattern.
        cairo_set_source_rgba(cr, 1, 0.45, 0.45, 0.18);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Hanging cloth with a scalloped hem.
    cairo_move_to(cr, 0, front - 4);
    cairo_line_to(cr, w, front - 4);
    cairo_line_to(cr, w, h - 20);
    // Scallops are 40 wide and run right to left, so the width should be a multiple of 40: 960
    // gives 24 and ends exactly at zero. The curve dips three quarters of the way to its control
    // points, 15 of the 20, keeping the hem inside the image.
    for (double x = w; x > 0; x -= 40)
        cairo_curve_to(cr, x - 10, h, x - 30, h, x - 40, h - 20);
    cairo_close_path(cr);
    paint(cr, hex(0xff7a7a), Look{4, 0.18, 8, 0});
    // The dots start at 20 and step by 40, so they sit over the middle of the scallops.
    for (double x = 20; x < w; x += 40) {
        ellipsePath(cr, x, front + (h - front) * 0.45, 5, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    // The stripes cover the inner half of the far edge's outline, so that line is stroked once
    // more at the end.
    cairo_move_to(cr, 0, 14);
    cairo_line_to(cr, w, 14);
    stroke(cr, pal::outline, 4);
}

} // namespace

// Registers the images with their pixel sizes, then the layout. The sizes must agree with the
// numbers in the layout builder, which places things by half widths and heights.
void addMainMenu(Content& c)
{
    c.image("mainScene/menu_bg.png", kDesignW, kDesignH, menuBackground);
    // The titles fit between the language buttons and the music switch on the narrowest screen.
    c.image("mainScene/title.png", kTitleW, kTitleH, [](cairo_t* cr, double w, double h) {
        title(cr, w, h, "Velmora", "DejaVu Sans Bold", 86, "维尔莫拉 · 节日厨房", "Noto Sans CJK SC Bold", 28);
    });
    // This and the next title use the same canvas as title.png, the one the layout names, so
    // either fits the same position.
    c.image("mainScene/en_title.png", kTitleW, kTitleH, [](cairo_t* cr, double w, double h) {
        title(cr, w, h, "Velmora", "DejaVu Sans Bold", 86, "Holiday Kitchen", "DejaVu Sans Bold", 30);
    });
    c.image("mainScene/ch_title.png", kTitleW, kTitleH, [](cairo_t* cr, double w, double h) {
        title(cr, w, h, "维尔莫拉", "Noto Sans CJK SC Black", 80, "节日厨房", "Noto Sans CJK SC Bold", 30);
    });
    c.image("mainScene/btn_turkey.png", kSceneButton, kSceneButton,
            [](cairo_t* cr, double w, double h) { sceneButton(cr, w, h, hex(0xf7902a), iconTurkeyDish); });
    c.image("mainScene/btn_pie.png", kSceneButton, kSceneButton,
            [](cairo_t* cr, double w, double h) { sceneButton(cr, w, h, hex(0xe8413c), iconPieDish); });
    // The larger centre button still leaves its neighbours' touch rectangles alone on the row's step.
    c.image("mainScene/btn_table.png", kSceneButton + 10, kSceneButton + 10,
            [](cairo_t* cr, double w, double h) { sceneButton(cr, w, h, hex(0x9a5bd6), iconTableDish); });
    c.image("mainScene/btn_cake.png", kSceneButton, kSceneButton,
            [](cairo_t* cr, double w, double h) { sceneButton(cr, w, h, hex(0xff6fa8), iconCakeDish); });
    c.image("mainScene/btn_juice.png", kSceneButton, kSceneButton,
            [](cairo_t* cr, double w, double h) { sceneButton(cr, w, h, hex(0x3fa7e8), iconJuiceDish); });
    c.image("mainScene/btn_ch.png", 150, 90, [](cairo_t* cr, double w, double h) {
        langButton(cr, w, h, hex(0xe8413c), "中文", "Noto Sans CJK SC Bold");
    });
    c.image("mainScene/btn_en.png", 150, 90, [](cairo_t* cr, double w, double h) {
        langButton(cr, w, h, hex(0x3f7fe8), "English", "DejaVu Sans Bold");
    });
    c.image("mainScene/music_box.png", 110, 110, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0x46b4f0));
        iconNote(cr, w / 2, h / 2 - 3, w * 0.56);
    });
    // The slash shares the music box's canvas size and its centre, 3 above the middle, so it lands
    // on the note when laid over it.
    c.image("mainScene/music_cross.png", 110, 110,
            [](cairo_t* cr, double w, double h) { iconSlash(cr, w / 2, h / 2 - 3, w * 0.62); });
    // The content is the JSON text built above, whatever the extension suggests.
    c.textFile("mainScene/MainLayer.csb", menuLayout());

    c.image("mainScene/mainBG.png", 1334, 750, diningWall);
    // The table's floor is drawn at the table only; it would be more than a third of the menu's sheet, which the
    // menu's first frame waits for.
    c.imageAlone("mainScene/mainBG1.png", 960, 310, tableFront);
}

} // namespace artgen
