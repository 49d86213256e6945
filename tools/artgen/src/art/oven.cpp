// kaoxiang/: the oven, its baking tray and timer knob; animations/: the oven door opening and the heater light,
// shared by the turkey and the pie kitchens.
#include <cmath>

#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

// The oven is drawn on an 820 x 640 plan and shown at kOvenScale, so that on the narrowest screens its top
// stays below the home button and the music switch.
constexpr int kPlanW = 820, kPlanH = 640;
constexpr double kOvenScale = 0.85;
constexpr int kOvenW = static_cast<int>(kPlanW * kOvenScale), kOvenH = static_cast<int>(kPlanH * kOvenScale);
// The knob keeps to the oven's control panel.
constexpr int kKnob = static_cast<int>(170 * kOvenScale);
// The cooking space behind the door, in the oven picture (y down).
constexpr double kCavityX0 = 60, kCavityX1 = 600, kCavityY0 = 90, kCavityY1 = 470;
// The door covers the cavity with a frame around it; it hinges at its bottom edge.
constexpr double kDoorX0 = 40, kDoorX1 = 620, kDoorTop = 70, kHinge = 490;

void ovenBody(cairo_t* cr, double w, double h)
{
    shadow(cr, w / 2, h - 14, w * 0.47, 16, 0.3);
    for (double x : {70.0, w - 70}) {
        rrectPath(cr, x - 26, h - 40, 52, 34, 10);
        paint(cr, hex(0x4a4f57), Look{4, 0.2, 0, 0.2});
    }
    rrectPath(cr, 10, 20, w - 20, h - 50, 40);
    paint(cr, hex(0xff9f6a), Look{5, 0.2, 20, 0.3});
    // Control panel on the right.
    rrectPath(cr, kDoorX1 + 14, 46, w - kDoorX1 - 40, kHinge - 30, 26);
    paint(cr, hex(0xfff0e0), Look{4, 0.12, 10, 0.2});
    for (int i = 0; i < 2; ++i) {
        const double bx = kDoorX1 + 60 + i * 90, by = 400;
        ellipsePath(cr, bx, by, 26, 26);
        paint(cr, i ? hex(0x6cc24a) : hex(0xffd23f), Look{4, 0.2, 0, 0.4});
    }
    rrectPath(cr, kDoorX1 + 40, 450, 140, 40, 12);
    paint(cr, hex(0x2a3a44), Look{3.5, 0.1, 0, 0.3});
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, kDoorX1 + 66 + i * 30, 470, 7, 7);
        setColor(cr, hex(0x6ff0ff));
        cairo_fill(cr);
    }
    // The cavity: back wall, side walls, floor and rack.
    rrectPath(cr, kCavityX0, kCavityY0, kCavityX1 - kCavityX0, kCavityY1 - kCavityY0, 18);
    gradientFill(cr, hex(0x3b3f47), hex(0x5a5560));
    cairo_move_to(cr, kCavityX0 + 50, kCavityY0 + 40);
    cairo_line_to(cr, kCavityX1 - 50, kCavityY0 + 40);
    cairo_line_to(cr, kCavityX1 - 50, kCavityY1 - 60);
    cairo_line_to(cr, kCavityX0 + 50, kCavityY1 - 60);
    cairo_close_path(cr);
    setColor(cr, hex(0x4c505a));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x2a2d33), 3);
    for (double x : {kCavityX0, kCavityX1}) {
        const double inner = x == kCavityX0 ? kCavityX0 + 50 : kCavityX1 - 50;
        cairo_move_to(cr, x, kCavityY0);
        cairo_line_to(cr, inner, kCavityY0 + 40);
        cairo_move_to(cr, x, kCavityY1);
        cairo_line_to(cr, inner, kCavityY1 - 60);
    }
    stroke(cr, hex(0x2a2d33), 3);
    for (double y : {200.0, 300.0}) {
        cairo_move_to(cr, kCavityX0 + 40, y);
        cairo_line_to(cr, kCavityX1 - 40, y);
    }
    stroke(cr, hex(0x8a8f99, 0.8), 4);
    // Lamp in the ceiling.
    ellipsePath(cr, (kCavityX0 + kCavityX1) / 2, kCavityY0 + 22, 30, 12);
    paint(cr, hex(0xfff2b0), Look{3, 0.1, 0, 0.3});
    rrectPath(cr, kCavityX0, kCavityY0, kCavityX1 - kCavityX0, kCavityY1 - kCavityY0, 18);
    stroke(cr, pal::outline, 5);
    // Drawer below the door.
    rrectPath(cr, kDoorX0, kHinge + 24, kDoorX1 - kDoorX0, h - 60 - kHinge - 24, 18);
    paint(cr, hex(0xff8a4f), Look{4, 0.15, 8, 0.2});
    rrectPath(cr, (kDoorX0 + kDoorX1) / 2 - 80, kHinge + 50, 160, 18, 9);
    paint(cr, pal::steel, Look{3.5, 0.2, 0, 0.4});
}

// Door at angle (degrees; 0 closed): points (u across 0..1, t up 0..1) map onto the picture with a slight view
// from above, so a door lying open shows its inside below the hinge.
struct DoorView {
    double angle;
    Pt at(double u, double t) const
    {
        const double a = angle * M_PI / 180, height = kHinge - kDoorTop;
        const double z = t * std::sin(a);
        const double y = kHinge - t * height * (std::cos(a) - 0.28 * std::sin(a));
        const double half = (kDoorX1 - kDoorX0) / 2 * (1 + 0.1 * z);
        const double cx = (kDoorX0 + kDoorX1) / 2;
        return {cx - half + u * half * 2, y};
    }
    void quad(cairo_t* cr, double u0, double t0, double u1, double t1) const
    {
        const Pt a = at(u0, t0), b = at(u1, t0), c = at(u1, t1), d = at(u0, t1);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, c.x, c.y);
        cairo_line_to(cr, d.x, d.y);
        cairo_close_path(cr);
    }
};

void door(cairo_t* cr, double angle)
{
    const DoorView v{angle};
    const double a = angle * M_PI / 180;
    const bool outside = std::cos(a) - 0.28 * std::sin(a) > 0;
    if (angle > 0) {
        // The door's thickness along its top edge.
        const Pt p0 = v.at(0, 1), p1 = v.at(1, 1);
        const double th = 14 * std::sin(a) + 4;
        cairo_move_to(cr, p0.x, p0.y);
        cairo_line_to(cr, p1.x, p1.y);
        cairo_line_to(cr, p1.x, p1.y + (outside ? -th : th));
        cairo_line_to(cr, p0.x, p0.y + (outside ? -th : th));
        cairo_close_path(cr);
        paint(cr, hex(0xd9704a), Look{4, 0.1, 0, 0});
    }
    if (outside) {
        // The frame has the window cut out so the dish inside shows through the tinted glass.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        v.quad(cr, 0, 0, 1, 1);
        v.quad(cr, 0.08, 0.12, 0.92, 0.8);
        paint(cr, hex(0xffb08a), Look{5, 0, 0, 0});
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        v.quad(cr, 0.08, 0.12, 0.92, 0.8);
        setColor(cr, hex(0x22303c, 0.22));
        cairo_fill_preserve(cr);
        stroke(cr, pal::outline, 4);
        // Reflections on the glass.
        for (double u : {0.18, 0.3}) {
            const Pt p = v.at(u, 0.16), q = v.at(u + 0.18, 0.76);
            cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, q.x, q.y);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_set_line_width(cr, 14 * std::cos(a) + 3);
        cairo_stroke(cr);
        // Handle bar with two posts.
        for (double u : {0.22, 0.78}) {
            v.quad(cr, u - 0.02, 0.86, u + 0.02, 0.93);
            paint(cr, pal::darkSteel, Look{3, 0.1, 0, 0});
        }
        v.quad(cr, 0.18, 0.9, 0.82, 0.96);
        paint(cr, pal::steel, Look{3.5, 0.2, 0, 0.5});
    } else {
        v.quad(cr, 0, 0, 1, 1);
        paint(cr, hex(0xc9ccd3), Look{5, 0.15, 0, 0.2});
        v.quad(cr, 0.1, 0.14, 0.9, 0.82);
        setColor(cr, hex(0x5a6470, 0.75));
        cairo_fill_preserve(cr);
        stroke(cr, pal::outline, 3);
    }
}

void heater(cairo_t* cr, double w, double h, bool on)
{
    if (on) {
        cairo_save(cr);
        cairo_scale(cr, 1, h / w * 2.2);
        glow(cr, w / 2, w / 2.2 / 2, w / 2, hex(0xff7a2a, 0.8));
        cairo_restore(cr);
    }
    for (int i = 0; i < 2; ++i) {
        const double y = h * (0.35 + i * 0.32);
        cairo_move_to(cr, 18, y);
        cairo_line_to(cr, w - 18, y);
        stroke(cr, pal::outline, 16);
        cairo_move_to(cr, 18, y);
        cairo_line_to(cr, w - 18, y);
        stroke(cr, on ? hex(0xff5a1f) : hex(0x6a6f78), 9);
        cairo_move_to(cr, 24, y - 2);
        cairo_line_to(cr, w - 24, y - 2);
        stroke(cr, on ? hex(0xffd05a) : hex(0x9aa0a8), 3);
    }
}

void trayBack(cairo_t* cr, double w, double h)
{
    // The bottom strip stays empty: the tray's front wall (kaopan2) hangs there.
    h -= 55;
    rrectPath(cr, 6, 6, w - 12, h - 12, 36);
    paint(cr, hex(0x8a939e), Look{4.5, 0.15, 10, 0.2});
    rrectPath(cr, 30, 26, w - 60, h - 56, 26);
    gradientFill(cr, hex(0x5d6570), hex(0x7a838e));
    rrectPath(cr, 30, 26, w - 60, h - 56, 26);
    stroke(cr, hex(0x3e444c), 3);
    cairo_arc(cr, 90, 80, 40, M_PI, M_PI * 1.5);
    stroke(cr, Color{1, 1, 1, 0.35}, 6);
}

void trayFront(cairo_t* cr, double w, double h)
{
    for (double x : {34.0, w - 34}) {
        rrectPath(cr, x - 30, h * 0.28, 60, h * 0.44, 18);
        paint(cr, pal::darkSteel, Look{4, 0.2, 0, 0.3});
        rrectPath(cr, x - 16, h * 0.4, 32, h * 0.2, 8);
        setColor(cr, Color{0, 0, 0, 0});
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_move_to(cr, 40, 10);
    cairo_line_to(cr, w - 40, 10);
    cairo_line_to(cr, w - 60, h - 10);
    cairo_line_to(cr, 60, h - 10);
    cairo_close_path(cr);
    paint(cr, hex(0xa3acb6), Look{4.5, 0.2, 10, 0.35});
    cairo_move_to(cr, 44, 18);
    cairo_line_to(cr, w - 44, 18);
    stroke(cr, Color{1, 1, 1, 0.7}, 5);
}

void dial(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 6;
    ellipsePath(cr, cx, cy + 4, r, r);
    flat(cr, hex(0xb0b8c0), 4);
    ellipsePath(cr, cx, cy, r, r);
    paint(cr, hex(0xfdfdfb), Look{4, 0.1, 6, 0.3});
    for (int i = 0; i < 24; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 12;
        const double r0 = i % 2 ? r * 0.82 : r * 0.72;
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9);
        stroke(cr, pal::outline, i % 2 ? 2 : 4);
    }
    ellipsePath(cr, cx, cy, r * 0.5, r * 0.5);
    stroke(cr, hex(0xd0d6dc), 3);
}

void dialHand(cairo_t* cr, double w, double h)
{
    // Used both as the sweep (its faint disc, revealed as a wedge) and as the turning pointer.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 6;
    ellipsePath(cr, cx, cy, r * 0.88, r * 0.88);
    setColor(cr, hex(0xff5a3a, 0.3));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 10, cy);
    cairo_line_to(cr, cx, cy - r * 0.86);
    cairo_line_to(cr, cx + 10, cy);
    cairo_close_path(cr);
    paint(cr, pal::red, Look{3.5, 0.15, 0, 0.2});
    ellipsePath(cr, cx, cy, r * 0.3, r * 0.3);
    paint(cr, hex(0xff7a4a), Look{4, 0.2, 0, 0.5});
    rrectPath(cr, cx - 6, cy - r * 0.26, 12, r * 0.52, 6);
    paint(cr, hex(0xfff0e0), Look{3, 0.1, 0, 0});
}

// Draws a picture of the oven's plan at the oven's scale.
template <typename Draw> auto onPlan(Draw draw)
{
    return [draw](cairo_t* cr, double, double) {
        cairo_scale(cr, kOvenScale, kOvenScale);
        draw(cr);
    };
}

} // namespace

void addOven(Content& c)
{
    c.image("kaoxiang/kaoxiang.png", kOvenW, kOvenH, onPlan([](cairo_t* cr) { ovenBody(cr, kPlanW, kPlanH); }));
    c.image("kaoxiang/kaopan1.png", 620, 330, trayBack);
    c.image("kaoxiang/kaopan2.png", 640, 110, trayFront);
    c.image("kaoxiang/time.png", kKnob, kKnob, dial);
    c.image("kaoxiang/rotate.png", kKnob, kKnob, dialHand);

    Atlas& atlas = c.atlas("animations/oven.plist");
    std::vector<std::string> doorFrames;
    const double angles[] = {0, 13, 26, 39, 52, 65, 78, 90};
    for (int i = 0; i < 8; ++i) {
        const std::string name = fmt("kaoxiang_door%02d.png", i + 1);
        atlas.frame(name, kOvenW, kOvenH, onPlan([a = angles[i]](cairo_t* cr) { door(cr, a); }));
        doorFrames.push_back(name);
    }
    const int heaterW = static_cast<int>(500 * kOvenScale), heaterH = static_cast<int>(70 * kOvenScale);
    atlas.frame("kaoxiang_light_off.png", heaterW, heaterH,
                [](cairo_t* cr, double w, double h) { heater(cr, w, h, false); });
    atlas.frame("kaoxiang_light_on.png", heaterW, heaterH,
                [](cairo_t* cr, double w, double h) { heater(cr, w, h, true); });

    c.animations("animations/animations.xml")
        .plist("oven.plist")
        .animation("doorOpen", 0.07, doorFrames)
        .animation("onoff", 0.5, {"kaoxiang_light_off.png", "kaoxiang_light_on.png"});
}

} // namespace artgen
