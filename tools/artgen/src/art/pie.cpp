// paiScene/: the pie base raw and baked, the topping and cream pickers, baked toppings, cream decorations and
// the cream brush.
#include <cmath>

#include "art/dishes.hpp"
#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

const Color kFilling = hex(0xffd27a);

void pickerCard(cairo_t* cr, double w, double h, const Color& tint)
{
    rrectPath(cr, 8, 6, w - 16, h - 12, 20);
    setColor(cr, tint.withAlpha(0.35));
    cairo_fill(cr);
}

// One dab of the cream brush: a soft round of cream, lit from the top left and fading at its rim, with no
// outline, so that dabs laid close together run into one piped ribbon.
void creamBrush(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    const Color light = c.lighter(0.45);
    const Color rim = c.darker(0.12);
    cairo_pattern_add_color_stop_rgba(body, 0.0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.55, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.85, rim.r, rim.g, rim.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1.0, rim.r, rim.g, rim.b, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // A ridge of the piping nozzle.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.5, M_PI * 0.15, M_PI * 0.85);
    stroke(cr, c.darker(0.1).withAlpha(0.5), r * 0.1);
}

} // namespace

void addPie(Content& c)
{
    Atlas& atlas = c.atlas("paiScene/pai.plist");
    atlas.frame("pai1.png", 560, 440, [](cairo_t* cr, double w, double h) { drawPie(cr, w, h, false, kFilling); });
    atlas.frame("pai_baked.png", 560, 440, [](cairo_t* cr, double w, double h) { drawPie(cr, w, h, true, kFilling); });
    std::vector<std::string> baked, brushes;
    for (int i = 0; i < kToppingCount; ++i) {
        atlas.frame(fmt("paiScene%02d.png", i + 1), 150, 110, [i](cairo_t* cr, double w, double h) {
            pickerCard(cr, w, h, hex(0xffe2b0));
            drawTopping(cr, i, w / 2, h / 2, 44, false);
        });
        const std::string name = fmt("pailater%02d.png", i + 1);
        atlas.frame(name, 100, 100,
                    [i](cairo_t* cr, double w, double h) { drawTopping(cr, i, w / 2, h / 2, 44, true); });
        baked.push_back(name);
    }
    for (int i = 0; i < kCreamColours; ++i) {
        atlas.frame(fmt("naiyou%02d.png", i + 1), 150, 110, [i](cairo_t* cr, double w, double h) {
            pickerCard(cr, w, h, creamColor(i));
            drawPipingBag(cr, w * 0.36, h / 2, 46, creamColor(i));
            drawCreamDab(cr, w * 0.72, h * 0.62, 24, creamColor(i));
        });
        const std::string brush = fmt("naiyou_brush%02d.png", i + 1);
        atlas.frame(brush, 120, 120,
                    [i](cairo_t* cr, double w, double h) { creamBrush(cr, w / 2, h / 2, w * 0.48, creamColor(i)); });
        brushes.push_back(brush);
    }
    // Decorations are placed on the pie with the same picture the picker shows.
    for (int k = 0; k < kSweetKinds; ++k)
        atlas.frame(fmt("naiyou%02d.png", kCreamColours + k + 1), 130, 110,
                    [k](cairo_t* cr, double w, double h) { drawSweet(cr, k, k, w / 2, h / 2, 44); });

    c.animations("paiScene/paiSceneAni.xml")
        .plist("pai.plist")
        .animation("pai", 0.1, {"pai1.png", "pai_baked.png"})
        .animation("pailater", 0.1, baked)
        .animation("naiyou", 0.1, brushes);
}

} // namespace artgen
