// res/: the shared kitchen background, picker panels, selection frame and tool column; btn/: the buttons
// every scene's bar uses.
#include <cmath>

#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

// Later layers cover the edges of earlier ones, so the order is wall, shelves, counter, cabinets.
// Most heights hang from counterTop, 60% of the way down: at 1334 x 750 it is y = 450, which puts
// the tile band at 380 and the cabinets from 484 down. Tile sizes and the shelf height are fixed
// pixels and do not scale with the image.
void kitchen(cairo_t* cr, double w, double h)
{
    const double counterTop = h * 0.6;
    cairo_rectangle(cr, 0, 0, w, counterTop);
    gradientFill(cr, hex(0xfff0cf), hex(0xffdca6));
    // Wall tiles.
    cairo_set_line_width(cr, 2);
    for (double y = 56; y < counterTop; y += 56) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    // The verticals join the horizontals in one path, so a single stroke paints the whole grid and
    // the half transparent white does not build up where lines cross.
    for (double x = 28; x < w; x += 56) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, counterTop);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
    // A band of small coloured tiles above the counter.
    const double band = counterTop - 70;
    // Tiles are 24 wide on a pitch of 28, which leaves 2 pixels on each side. The last one may run
    // past the right edge: at w = 1334 the loop ends with i = 47, whose tile starts at 1318.
    for (int i = 0; i * 28.0 < w; ++i) {
        rrectPath(cr, i * 28.0 + 2, band, 24, 24, 5);
        setColor(cr, i % 2 ? hex(0xff9f9f) : hex(0xfff7ea));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, band - 4, w, 3);
    cairo_rectangle(cr, 0, band + 26, w, 3);
    setColor(cr, hex(0xe89a7a));
    cairo_fill(cr);
    // Two shelves with jars, high up where the pickers and buttons leave room.
    for (int side = 0; side < 2; ++side) {
        const double sx = side == 0 ? w * 0.24 : w * 0.62, sy = 150, sw = w * 0.16;
        shadow(cr, sx + sw / 2, sy + 18, sw * 0.55, 10, 0.18);
        for (int j = 0; j < 3; ++j) {
            // The outer jars stand 25 pixels in from the shelf ends and the middle one is 16
            // taller. At w = 1334 the shelf is about 213 wide, so jar centres are about 82 apart.
            const double jx = sx + 25 + j * (sw - 50) / 2, jh = 50 + (j % 2) * 16;
            static const std::uint32_t lids[3] = {0xe8413c, 0x3fa7e8, 0x6cc24a};
            static const std::uint32_t fills[3] = {0xffd27a, 0xffb0c8, 0xc9f0a0};
            rrectPath(cr, jx - 22, sy - jh, 44, jh, 10);
            paint(cr, hex(fills[(j + side) % 3]), Look{3, 0.15, 0, 0.5});
            rrectPath(cr, jx - 25, sy - jh - 12, 50, 14, 5);
            paint(cr, hex(lids[(j + side) % 3]), Look{3, 0.2, 0, 0.3});
        }
        // The board goes on after the jars so that it covers the bottom edge of their outlines.
        rrectPath(cr, sx, sy, sw, 14, 5);
        paint(cr, pal::wood, Look{3, 0.25, 0, 0.2});
    }
    // Counter top and cabinets.
    rrectPath(cr, -10, counterTop, w + 20, 34, 8);
    paint(cr, hex(0xe3a868), Look{4, 0.2, 8, 0.3});
    cairo_rectangle(cr, 0, counterTop + 34, w, h - counterTop - 34);
    gradientFill(cr, hex(0xa8dccb), hex(0x86c7b4));
    cairo_rectangle(cr, 0, counterTop + 34, w, 12);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.05, 0.18);
    cairo_fill(cr);
    const int doors = 6;
    const double dw = w / doors;
    for (int i = 0; i < doors; ++i) {
        rrectPath(cr, i * dw + 14, counterTop + 58, dw - 28, h - counterTop - 70, 16);
        paint(cr, hex(0xb4e3d4), Look{3.5, 0.12, 10, 0.25});
        // Even doors carry the knob near their right edge and odd doors near their left, so
        // neighbours open as pairs. At w = 1334 the first two knobs are at about x = 182 and 262.
        const double kx = i % 2 ? i * dw + 40 : (i + 1) * dw - 40;
        ellipsePath(cr, kx, counterTop + 120, 9, 9);
        paint(cr, hex(0xffc94a), Look{3, 0.2, 0, 0.5});
    }
}

void pickerPanel(cairo_t* cr, double w, double h, const Color& frame, const Color& inside)
{
    shadow(cr, w / 2 + 4, h / 2 + 6, w / 2 - 6, h / 2 - 2, 0.2);
    rrectPath(cr, 10, 4, w - 20, h - 10, 26);
    paint(cr, frame, Look{4, 0.22, 8, 0.3});
    rrectPath(cr, 20, 16, w - 40, h - 32, 18);
    setColor(cr, inside);
    cairo_fill_preserve(cr);
    stroke(cr, frame.darker(0.25), 3);
    // Stitching along the inner edge.
    rrectPath(cr, 26, 22, w - 52, h - 44, 14);
    const double dash[] = {8, 7};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, frame.darker(0.1).withAlpha(0.7), 2);
    // The dash pattern is context state, so without this reset later strokes would come out dashed
    // too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void selectedFrame(cairo_t* cr, double w, double h)
{
    // A stroke 6 wide, centred 3 pixels in, just reaches the image edge without being cut. The
    // narrower yellow line on the same path leaves the orange as a glow on both sides.
    rrectPath(cr, 3, 3, w - 6, h - 6, 14);
    stroke(cr, hex(0xff9a1f, 0.45), 6);
    rrectPath(cr, 3, 3, w - 6, h - 6, 14);
    stroke(cr, hex(0xffd23f), 3.5);
    rrectPath(cr, 7, 7, w - 14, h - 14, 10);
    stroke(cr, hex(0xffffff, 0.8), 1.5);
}

void toolColumn(cairo_t* cr, double w, double h)
{
    rrectPath(cr, 8, 6, w - 16, h - 12, 22);
    paint(cr, hex(0xcfe9ff), Look{4, 0.15, 6, 0.35});
    rrectPath(cr, 16, 14, w - 32, h - 28, 16);
    stroke(cr, hex(0xffffff, 0.75), 3);
}

void iconButton(Content& c, const std::string& path, int w, int h, const Color& base,
                void (*icon)(cairo_t*, double, double, double))
{
    // Capturing by value copies base, although it is a reference here, so the callback does not
    // depend on the caller's temporary colour. The icon sits 3 pixels above the middle and takes
    // 56% of the shorter side.
    c.image(path, w, h, [=](cairo_t* cr, double cw, double ch) {
        buttonBase(cr, cw, ch, base);
        icon(cr, cw / 2, ch / 2 - 3, std::min(cw, ch) * 0.56);
    });
}

} // namespace

// iconButton only fits icons that take a centre and a size. iconTurn and iconZoom need an extra
// flag, so their buttons have their own lambdas, as do the ones that stack two icons or use
// another base.
void addCommon(Content& c)
{
    c.image("res/kitchen.png", 1334, 750, kitchen);
    c.image("res/scrollBG.png", 180, 700,
            [](cairo_t* cr, double w, double h) { pickerPanel(cr, w, h, hex(0xe9a860), hex(0xfff4df)); });
    c.image("res/scrollBG1.png", 200, 700,
            [](cairo_t* cr, double w, double h) { pickerPanel(cr, w, h, hex(0x7cc9b0), hex(0xf0fff8)); });
    c.image("res/selected.png", 48, 48, selectedFrame);
    c.image("res/menubg.png", 100, 190, toolColumn);

    c.image("btn/music_on.png", 100, 100, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0x46b4f0));
        iconNote(cr, w / 2, h / 2 - 3, w * 0.56);
    });
    c.image("btn/music_off.png", 100, 100, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0xa9b4be));
        iconNote(cr, w / 2, h / 2 - 3, w * 0.56);
        iconSlash(cr, w / 2, h / 2 - 3, w * 0.56);
    });
    iconButton(c, "btn/main_btn.png", 100, 100, hex(0xff8a3d), iconHome);
    iconButton(c, "btn/eat_btn.png", 100, 100, hex(0xff5f7e), iconForkSpoon);
    iconButton(c, "btn/camera_btn.png", 100, 100, hex(0x4fc6b0), iconCamera);
    c.image("btn/go_next.png", 140, 104, [](cairo_t* cr, double w, double h) {
        buttonBaseRect(cr, w, h, hex(0x5cc84a), 36);
        iconArrow(cr, w / 2, h / 2 - 5, h * 0.62);
    });
    iconButton(c, "btn/undo_btn.png", 64, 64, hex(0xffc233), iconUndo);
    c.image("btn/rotate_btn.png", 64, 64, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0xb07ae8));
        iconTurn(cr, w / 2, h / 2 - 3, w * 0.66, true);
    });
    c.image("btn/rotate_btn_back.png", 64, 64, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0x4fc3c9));
        iconTurn(cr, w / 2, h / 2 - 3, w * 0.66, false);
    });
    c.image("btn/zoombig_btn.png", 64, 64, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0x6cc24a));
        iconZoom(cr, w / 2, h / 2 - 3, w * 0.6, true);
    });
    c.image("btn/zoomsmall_btn.png", 64, 64, [](cairo_t* cr, double w, double h) {
        buttonBase(cr, w, h, hex(0xf26d6d));
        iconZoom(cr, w / 2, h / 2 - 3, w * 0.6, false);
    });
}

} // namespace artgen
