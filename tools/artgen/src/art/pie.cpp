// paiScene/: the pie base raw and baked, the topping and cream pickers, baked toppings, cream decorations and
// the cream brush.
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
                    [i](cairo_t* cr, double w, double h) { drawCreamDab(cr, w / 2, h / 2, w * 0.44, creamColor(i)); });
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
