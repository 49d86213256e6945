// eatScene/: the dining room's window and toy slide, the chair, plates, cups, the bite shape and the three
// children with their laughing, waving and clapping animations.
#include <cmath>

#include "art/kit.hpp"
#include "content.hpp"

namespace artgen {

namespace {

// The fixed look of one child. Whatever moves from frame to frame is in Pose, so one Kid serves a
// child's whole set of pictures.
struct Kid {
    Color skin, hair, shirt;
    int hairStyle; // 0 pigtails, 1 spiky, 2 curls
    bool freckles;
};

// A Pose left at its defaults is the resting picture, which the laugh and the wave use as their
// first frame. A negative headDy raises the head, headTilt is in radians, and the hands are points
// in the frame itself, so they do not follow the head.
struct Pose {
    double headDy = 0, headTilt = 0;
    // Values other than 1 and 2 fall through to the smile in drawKid().
    int mouth = 0; // 0 smile, 1 laughing, 2 grin
    int eyes = 0;  // 0 open, 1 happy arcs
    Pt left{62, 318}, right{218, 318};
};

// A child's position here picks its height in kKidHeights and its number in the file names:
// kKids[0] becomes children01.
const Kid kKids[3] = {{hex(0xffd9bc), hex(0x8a4a26), hex(0xff7fa8), 0, false},
                      {hex(0xf0c09a), hex(0x2a2a3a), hex(0x4a9fe8), 1, false},
                      {hex(0xffdcc4), hex(0xe0742a), hex(0x6cc24a), 2, true}};

// The body and head are centred from this width, but the hand positions in Pose and the pose
// functions are plain numbers made for a centre at 140. The resting hands at 62 and 218 lie 78 to
// either side of it, so a new width needs new hand positions too.
constexpr int kKidW = 280, kKidH = 320;
// The third child sits lower, further behind the table's edge: its frames are taller with the figure at the top,
// so that head, shoulders and hands still clear the table.
constexpr int kKidHeights[3] = {kKidH, kKidH, 420};

// Draws a sleeve as one bent curve and then the hand. The outline is 34 wide under a shirt colour
// of 26, which leaves a 4 wide edge on both sides.
void arm(cairo_t* cr, double sx, double sy, const Pt& hand, const Kid& k)
{
    // Both control points of the curve share this spot: the middle between shoulder and hand,
    // pushed 8 towards the hand's side and 6 down. For the resting left arm, from (66, 228) to
    // (62, 318), it is (56, 279), so the elbow bends outwards.
    const double mx = (sx + hand.x) / 2 + (hand.x < sx ? -8 : 8), my = (sy + hand.y) / 2 + 6;
    cairo_move_to(cr, sx, sy);
    cairo_curve_to(cr, mx, my, mx, my, hand.x, hand.y);
    stroke(cr, pal::outline, 34);
    cairo_move_to(cr, sx, sy);
    cairo_curve_to(cr, mx, my, mx, my, hand.x, hand.y);
    stroke(cr, k.shirt, 26);
    // The hand comes last to cover the end of the sleeve. Its radius of 17 is half the sleeve's
    // outline width.
    ellipsePath(cr, hand.x, hand.y, 17, 17);
    paint(cr, k.skin, Look{4, 0.15, 0, 0.3});
}

// drawKid() calls this twice, with back set before the ears and face and without it afterwards, so
// that hair can lie on both sides of the head. Sizes are fractions of the face radius r.
void hair(cairo_t* cr, const Kid& k, double cx, double cy, double r, bool back)
{
    if (k.hairStyle == 0 && back) {
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * r * 1.08, cy + r * 0.1, r * 0.34, r * 0.42);
            paint(cr, k.hair, Look{4, 0.2, 0, 0.3});
            ellipsePath(cr, cx + s * r * 0.86, cy - r * 0.2, r * 0.12, r * 0.12);
            paint(cr, pal::yellow, Look{3, 0.1, 0, 0.3});
        }
        return;
    }
    // Spiky and curly hair have no layer behind the head, so their back call ends here without
    // drawing.
    if (back)
        return;
    switch (k.hairStyle) {
    case 0:
        // The outline runs over the crown from one side to the other and returns along the brow in
        // two scallops. They meet 0.45 r above the face's centre, about 34 for r = 76, which keeps
        // the fringe clear of the eyes.
        cairo_move_to(cr, cx - r * 0.98, cy + r * 0.05);
        cairo_curve_to(cr, cx - r * 1.05, cy - r * 1.15, cx + r * 1.05, cy - r * 1.15, cx + r * 0.98, cy + r * 0.05);
        cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.45, cx + r * 0.2, cy - r * 0.55, cx, cy - r * 0.45);
        cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.55, cx - r * 0.7, cy - r * 0.45, cx - r * 0.98, cy + r * 0.05);
        cairo_close_path(cr);
        paint(cr, k.hair, Look{4, 0.2, 0, 0.35});
        break;
    case 1: {
        std::vector<Pt> pts;
        // Nine points go round the upper half of the head, since angles from pi to 2 pi point
        // upwards when y grows downwards. The odd ones reach out to 1.28 r and the even ones stay
        // at 1.02 r, which gives four spikes.
        for (int i = 0; i <= 8; ++i) {
            const double a = M_PI * (1.0 + i / 8.0);
            const double rr = r * (i % 2 ? 1.28 : 1.02);
            pts.push_back({cx + std::cos(a) * rr, cy - r * 0.05 + std::sin(a) * rr});
        }
        cairo_move_to(cr, cx - r * 1.0, cy);
        for (const Pt& p : pts)
            cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, cx + r * 1.0, cy);
        // The lower edge arches back to the starting point and leaves the forehead free; its
        // middle is 0.375 r above the face's centre.
        cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.5, cx - r * 0.6, cy - r * 0.5, cx - r * 1.0, cy);
        cairo_close_path(cr);
        paint(cr, k.hair, Look{4, 0.2, 0, 0.3});
        break;
    }
    default:
        for (int i = 0; i < 9; ++i) {
            // The curls run from 0.95 pi to 2.05 pi, slightly more than a half circle, so the
            // first and the last hang a little below the face's centre at the sides.
            const double a = M_PI * (0.95 + i * 1.1 / 8);
            ellipsePath(cr, cx + std::cos(a) * r * 0.92, cy + std::sin(a) * r * 0.92, r * 0.3, r * 0.3);
            paint(cr, k.hair, Look{3.5, 0.2, 0, 0.3});
        }
        break;
    }
}

// Paints from back to front: body, head with its face, then arms, so that raised or clapping hands
// pass in front of the shirt and face. The height affects just the length of the body; head and
// shoulders keep their distance from the top.
void drawKid(cairo_t* cr, const Kid& k, const Pose& p, double height)
{
    const double cx = kKidW / 2.0, headY = 112 + p.headDy, r = 76;
    // Body.
    cairo_move_to(cr, cx - 70, 205);
    // The shirt ends 10 below the given height, which puts its bottom edge outside the picture.
    // The third child, with a height of 420, gets a longer body down to 430.
    cairo_curve_to(cr, cx - 100, 230, cx - 110, 290, cx - 108, height + 10);
    cairo_line_to(cr, cx + 108, height + 10);
    cairo_curve_to(cr, cx + 110, 290, cx + 100, 230, cx + 70, 205);
    cairo_close_path(cr);
    paint(cr, k.shirt, Look{4, 0.18, 0, 0.25});
    cairo_move_to(cr, cx - 34, 206);
    cairo_curve_to(cr, cx - 20, 236, cx + 20, 236, cx + 34, 206);
    stroke(cr, pal::white, 9);
    cairo_save(cr);
    // Moving to the face's centre, turning and moving back makes the head tilt about its own
    // middle, while the drawing below can go on using plain frame coordinates.
    cairo_translate(cr, cx, headY);
    cairo_rotate(cr, p.headTilt);
    cairo_translate(cr, -cx, -headY);
    hair(cr, k, cx, headY, r, true);
    // Ears, face.
    for (int s = -1; s <= 1; s += 2) {
        // The ears are painted before the face, which then hides their inner halves.
        ellipsePath(cr, cx + s * r * 0.98, headY + 8, 15, 19);
        paint(cr, k.skin, Look{4, 0.15, 0, 0});
    }
    ellipsePath(cr, cx, headY, r, r * 0.95);
    paint(cr, k.skin, Look{4, 0.12, 12, 0.25});
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, cx + s * 46, headY + 30, 15, 9);
        setColor(cr, hex(0xff8a9a, 0.45));
        cairo_fill(cr);
        const double ex = cx + s * 27, ey = headY + 6;
        if (p.eyes == 0) {
            ellipsePath(cr, ex, ey, 8.5, 11);
            setColor(cr, pal::outline);
            cairo_fill(cr);
            // The glint is shifted to the right in both eyes and not mirrored by s, so the light
            // seems to come from one side.
            ellipsePath(cr, ex + 2.5, ey - 4, 3, 3);
            setColor(cr, pal::white);
            cairo_fill(cr);
        } else {
            // cairo_arc() draws a line from the current point if there is one, so the path is
            // cleared before the arc.
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey + 4, 10, M_PI * 1.1, M_PI * 1.9);
            stroke(cr, pal::outline, 4.5);
        }
    }
    if (k.freckles)
        for (int s = -1; s <= 1; s += 2)
            for (int i = 0; i < 3; ++i) {
                // Three freckles sit on each cheek, 38, 45 and 52 from the middle of the face,
                // with the second one 6 lower.
                ellipsePath(cr, cx + s * (38 + i * 7), headY + 22 + (i % 2) * 6, 2.2, 2.2);
                setColor(cr, hex(0xc8783a));
                cairo_fill(cr);
            }
    const double my = headY + 36;
    if (p.mouth == 1) {
        cairo_move_to(cr, cx - 20, my - 4);
        cairo_curve_to(cr, cx - 18, my + 26, cx + 18, my + 26, cx + 20, my - 4);
        cairo_close_path(cr);
        flat(cr, hex(0xb8323c), 3.5);
        // The tongue spans my + 6 to my + 16 and so stays inside the open mouth, whose curve
        // reaches down to my + 18.5.
        ellipsePath(cr, cx, my + 11, 9, 5);
        setColor(cr, hex(0xff8a8a));
        cairo_fill(cr);
    } else if (p.mouth == 2) {
        cairo_move_to(cr, cx - 24, my - 2);
        cairo_curve_to(cr, cx - 16, my + 16, cx + 16, my + 16, cx + 24, my - 2);
        cairo_close_path(cr);
        flat(cr, pal::white, 3.5);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, cx, my - 10, 16, M_PI * 0.2, M_PI * 0.8);
        stroke(cr, pal::outline, 4);
    }
    ellipsePath(cr, cx, headY + 22, 5, 4);
    setColor(cr, k.skin.darker(0.15));
    cairo_fill(cr);
    // The front hair is the last part of the head, so the fringe lies over the face. It must come
    // before the restore to tilt along with it.
    hair(cr, k, cx, headY, r, false);
    cairo_restore(cr);
    // The arms start at fixed shoulders, 74 either side of the centre, outside the head's
    // rotation. A tilt or bounce of the head therefore leaves them alone.
    arm(cr, cx - 74, 228, p.left, k);
    arm(cr, cx + 74, 228, p.right, k);
}

// Eight poses: the resting one, then seven steps of a laugh whose sines fit whole bounces into the
// loop, so the last step leads back to rest without a jump.
std::vector<Pose> laughPoses()
{
    std::vector<Pose> out;
    for (int i = 0; i < 8; ++i) {
        Pose p;
        if (i > 0) {
            const double t = i / 8.0;
            // The absolute value turns one and a half sine waves into three upward bounces. At i =
            // 4, t is 0.5 and the head is at its highest, 9 up; at t = 1 it would be back at 0.
            p.headDy = -9 * std::fabs(std::sin(t * 2 * M_PI * 1.5));
            p.headTilt = 0.1 * std::sin(t * 2 * M_PI);
            p.mouth = 1;
            p.eyes = 1;
            // Both hands rest on the belly and share the same height, bobbing by up to 8 three
            // times a loop.
            p.left = {78, 262 + 8 * std::sin(t * 6 * M_PI)};
            p.right = {202, 262 + 8 * std::sin(t * 6 * M_PI)};
        }
        out.push_back(p);
    }
    return out;
}

// Raises the right hand, swings it and lowers it halfway, while the left hand stays at rest. The
// first pose must remain equal to a default Pose, because addTable() reuses the laugh's first
// picture for it.
std::vector<Pose> wavePoses()
{
    std::vector<Pose> out;
    // How far the hand has gone from rest (0) to the waving position (1) in each frame.
    const double lift[8] = {0, 0.55, 1, 1, 1, 1, 1, 0.5};
    for (int i = 0; i < 8; ++i) {
        Pose p;
        p.mouth = i == 0 ? 0 : 2;
        // Over frames 2 to 6 this gives 0, 1, 0, -1, 0: one swing out and one back while the arm
        // is fully raised.
        const double wave = (i >= 2 && i <= 6) ? std::sin((i - 2) * M_PI / 2) : 0;
        const double angle = -M_PI / 2 + 0.55 + wave * 0.4;
        // The raised hand moves on a tall ellipse around (200, 228), leaning 0.55 radians to the
        // right of straight up. Without swing it is near (239, 100).
        const Pt up{200 + std::cos(angle) * 75, 228 + std::sin(angle) * 150};
        // Blends from the resting hand to the raised one. In frame 1, with a lift of 0.55, the
        // hand gets to about (230, 198).
        p.right = {p.right.x + (up.x - p.right.x) * lift[i], p.right.y + (up.y - p.right.y) * lift[i]};
        p.headTilt = -0.06 * lift[i];
        out.push_back(p);
    }
    return out;
}

// Six poses that begin with the hands wide apart instead of at rest, so this animation needs a
// first frame of its own.
std::vector<Pose> clapPoses()
{
    std::vector<Pose> out;
    const double apart[6] = {70, 44, 16, 44, 70, 44};
    for (int i = 0; i < 6; ++i) {
        Pose p;
        p.mouth = 1;
        p.eyes = i == 2 ? 1 : 0;
        p.headDy = i == 2 ? -5 : 0;
        // The hands mirror each other about x = 140 and rise a little as they close. At 70 apart
        // the left one is at (58, 236); at 16 it is at (112, 219.8).
        p.left = {140 - apart[i] - 12, 236 - (70 - apart[i]) * 0.3};
        p.right = {140 + apart[i] + 12, 236 - (70 - apart[i]) * 0.3};
        out.push_back(p);
    }
    return out;
}

void window(cairo_t* cr, double w, double h)
{
    rrectPath(cr, 30, 30, w - 60, h - 90, 24);
    paint(cr, hex(0xfff8ee), Look{5, 0.15, 10, 0});
    rrectPath(cr, 52, 52, w - 104, h - 134, 14);
    gradientFill(cr, hex(0x8fd8ff), hex(0xd8f4ff));
    // The clip keeps the hill, which is wider than the pane, and the rest of the view inside the
    // glass. It has to be undone before the bar and sill are drawn.
    cairo_save(cr);
    rrectPath(cr, 52, 52, w - 104, h - 134, 14);
    cairo_clip(cr);
    ellipsePath(cr, w * 0.35, h * 0.85, w * 0.6, h * 0.3);
    paint(cr, hex(0x8fd66a), Look{3, 0.1, 0, 0});
    // The little house on the hill.
    const double hx = w * 0.6, hy = h * 0.55;
    rrectPath(cr, hx - 50, hy - 30, 100, 80, 6);
    paint(cr, hex(0xfff0c8), Look{3.5, 0.1, 0, 0});
    cairo_move_to(cr, hx - 64, hy - 26);
    cairo_line_to(cr, hx, hy - 80);
    cairo_line_to(cr, hx + 64, hy - 26);
    cairo_close_path(cr);
    paint(cr, pal::red, Look{3.5, 0.15, 0, 0.2});
    rrectPath(cr, hx - 14, hy + 8, 28, 42, 4);
    flat(cr, pal::brown, 3);
    rrectPath(cr, hx + 20, hy - 12, 20, 20, 3);
    flat(cr, hex(0x9fdcff), 3);
    ellipsePath(cr, w * 0.28, h * 0.25, 44, 16);
    ellipsePath(cr, w * 0.36, h * 0.22, 30, 18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    ellipsePath(cr, w * 0.8, h * 0.2, 26, 26);
    paint(cr, pal::yellow, Look{3, 0.1, 0, 0.3});
    cairo_restore(cr);
    cairo_move_to(cr, w / 2, 52);
    cairo_line_to(cr, w / 2, h - 82);
    stroke(cr, hex(0xfff8ee), 12);
    // The pane's edge is traced again to cover the ends of the bar and the cut edges of the view.
    rrectPath(cr, 52, 52, w - 104, h - 134, 14);
    stroke(cr, pal::outline, 4);
    rrectPath(cr, 14, h - 70, w - 28, 26, 10);
    paint(cr, hex(0xfff2e0), Look{4, 0.15, 0, 0});
    // Flower pot on the sill.
    cairo_move_to(cr, w * 0.2 - 26, h - 110);
    cairo_line_to(cr, w * 0.2 + 26, h - 110);
    cairo_line_to(cr, w * 0.2 + 18, h - 70);
    cairo_line_to(cr, w * 0.2 - 18, h - 70);
    cairo_close_path(cr);
    paint(cr, hex(0xe2774a), Look{3.5, 0.2, 0, 0.2});
    for (int i = 0; i < 3; ++i) {
        starPath(cr, w * 0.2 + (i - 1) * 20, h - 130 - (i % 2) * 14, 13, 6, 5, i * 20.0);
        paint(cr, i == 1 ? pal::pink : pal::yellow, Look{3, 0.1, 0, 0.3});
    }
}

void slide(cairo_t* cr, double w, double h)
{
    shadow(cr, w / 2, h - 12, w * 0.46, 12, 0.25);
    // Ladder at the right, chute down to the left.
    for (double x : {w * 0.72, w * 0.9}) {
        rrectPath(cr, x - 8, 40, 16, h - 50, 8);
        paint(cr, pal::blue, Look{4, 0.2, 0, 0.2});
    }
    // Rungs follow at steps of 45 down to 20 above the bottom: at a height of 300 they are at 70,
    // 115, 160, 205 and 250.
    for (double y = 70; y < h - 20; y += 45) {
        rrectPath(cr, w * 0.72, y, w * 0.18, 10, 5);
        paint(cr, pal::yellow, Look{3, 0.15, 0, 0});
    }
    // The chute is a closed shape, down along its upper edge and back up along the lower one. It
    // is painted over the ladder, and the platform then hides its top end.
    cairo_move_to(cr, w * 0.72, 40);
    cairo_curve_to(cr, w * 0.45, 60, w * 0.3, h - 60, 10, h - 30);
    cairo_line_to(cr, 14, h - 8);
    cairo_curve_to(cr, w * 0.36, h - 30, w * 0.5, 100, w * 0.74, 76);
    cairo_close_path(cr);
    paint(cr, pal::red, Look{4, 0.2, 0, 0.45});
    rrectPath(cr, w * 0.66, 24, w * 0.3, 26, 10);
    paint(cr, pal::green, Look{4, 0.15, 0, 0.3});
}

void chair(cairo_t* cr, double w, double h)
{
    const Color wood = hex(0xd9954f);
    for (double x : {w * 0.2, w * 0.8}) {
        rrectPath(cr, x - 10, h * 0.1, 20, h * 0.88, 8);
        paint(cr, wood, Look{4, 0.2, 0, 0.2});
    }
    for (double y : {0.08, 0.3}) {
        rrectPath(cr, w * 0.1, h * y, w * 0.8, h * 0.12, 14);
        paint(cr, wood, Look{4, 0.2, 0, 0.3});
    }
    heartPath(cr, w / 2, h * 0.24, 26);
    paint(cr, pal::pink, Look{3, 0.1, 0, 0.3});
    rrectPath(cr, w * 0.04, h * 0.62, w * 0.92, h * 0.1, 10);
    paint(cr, wood.darker(0.05), Look{4, 0.2, 0, 0.3});
}

// A platter seen from the front at the bottom of its picture. The picture is as large as the dish served on it
// at the table, which stands on the platter and rises above it: the whole picture is where bites land.
void plate(cairo_t* cr, double w, double h, const Color& rim)
{
    // The width alone sets the plate's size and the height just moves it down. For the 250 x 190
    // turkey plate, ph is 100 and cy is 135, so the rim ends at 175 and the shadow at 189, still
    // inside the picture.
    const double ph = w * 0.4, cy = h - ph * 0.55;
    shadow(cr, w / 2, cy + ph * 0.16, w * 0.5, ph * 0.38, 0.25);
    ellipsePath(cr, w / 2, cy, w * 0.48, ph * 0.4);
    paint(cr, rim, Look{4, 0.15, 0, 0.2});
    ellipsePath(cr, w / 2, cy, w * 0.42, ph * 0.33);
    paint(cr, hex(0xffffff), Look{3, 0.08, 0, 0.2});
    ellipsePath(cr, w / 2, cy + ph * 0.02, w * 0.3, ph * 0.2);
    stroke(cr, hex(0xe8e0d8), 3);
}

void tableCup(cairo_t* cr, double w, double h)
{
    // The juice fill (0.55 of the juice bar's cup) sits centred behind this picture, so the glass matches it.
    const double gw = 130 * 0.55, gh = 130 * 0.55;
    const double gx = (w - gw) / 2, gy = (h - gh) / 2;
    cairo_new_path(cr);
    // The handle is drawn before the glass, so the glass lies over the place where they meet.
    cairo_arc(cr, gx + gw + 4, gy + gh * 0.45, gh * 0.22, -M_PI / 2, M_PI / 2);
    stroke(cr, pal::outline, 12);
    cairo_new_path(cr);
    cairo_arc(cr, gx + gw + 4, gy + gh * 0.45, gh * 0.22, -M_PI / 2, M_PI / 2);
    stroke(cr, hex(0xffb3c8), 6);
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    // drawGlass() gets its full size of 130 and the scale brings it to 71.5. The restore below
    // lets the straw keep its own widths.
    cairo_scale(cr, 0.55, 0.55);
    drawGlass(cr, 130, 130);
    cairo_restore(cr);
    cairo_move_to(cr, w / 2 + 6, gy + gh * 0.3);
    cairo_line_to(cr, w / 2 + 20, 4);
    stroke(cr, pal::outline, 9);
    cairo_move_to(cr, w / 2 + 6, gy + gh * 0.3);
    cairo_line_to(cr, w / 2 + 20, 4);
    stroke(cr, hex(0xff6fa8), 4.5);
}

void bite(cairo_t* cr, double w, double h)
{
    // Only its shape matters: it is stamped into the dish's stencil and cuts the dish away.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    std::vector<Pt> pts;
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * M_PI / 14;
        // Fourteen points alternate between two radii, making seven bumps; an even count is needed
        // for the pattern to close. In the 56 x 56 picture the radii are about 21 and 24.5, inside
        // the half width of 28.
        const double rr = r * (i % 2 ? 0.9 : 1.04);
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    blobPath(cr, pts, 0.8);
    setColor(cr, hex(0xfff4dc));
    cairo_fill(cr);
}

// The note that a photo of the table could not be saved: a card with the camera crossed out and one line.
void photoFailed(cairo_t* cr, double w, double h, const std::string& line, const std::string& font)
{
    rrectPath(cr, 6, 6, w - 12, h - 12, 28);
    paint(cr, hex(0xfff4dc), Look{5, 0.12, 10, 0.2});
    iconCamera(cr, 80, h / 2, 90);
    iconSlash(cr, 80, h / 2, 90);
    TextStyle style;
    style.font = font;
    style.size = 34;
    style.fill = pal::red;
    style.line = pal::white;
    style.lineWidth = 0;
    const double left = 140, room = w - left - 24;
    const double width = textSize(line, style).x;
    // A line that is too long is shrunk to the room beside the icon, and a short one keeps size
    // 34. At 700 wide the room is 536, so a text of 600 would get a size of about 30.4.
    if (width > room)
        style.size *= room / width;
    text(cr, line, left + room / 2, h / 2, style);
}

} // namespace

// Registers the dining room's pictures and builds one atlas per child, then lists the frames in a
// shared animation file. A frame name must be the same in the atlas and in the list.
void addTable(Content& c)
{
    c.image("eatScene/fangzi.png", 360, 390, window);
    c.image("eatScene/huati.png", 300, 300, slide);
    c.image("eatScene/yizi.png", 200, 330, chair);
    // The served dishes: the roast turkey at 0.56 (272 x 179 of it drawn, 10 right of the plate's centre, with
    // 30 more points of the turkey plate that bite to its right), the pie and the cake snapshots at 0.4
    // (224 x 176 and 176 x 160 as their kitchens draw them).
    c.image("eatScene/turkeypan.png", 250, 190, [](cairo_t* cr, double w, double h) { plate(cr, w, h, pal::orange); });
    c.image("eatScene/paipan.png", 230, 180, [](cairo_t* cr, double w, double h) { plate(cr, w, h, pal::blue); });
    c.image("eatScene/catepan.png", 190, 170, [](cairo_t* cr, double w, double h) { plate(cr, w, h, pal::pink); });
    c.image("eatScene/beizi.png", 110, 110, tableCup);
    c.image("eatScene/lzb.png", 56, 56, bite);
    c.image("eatScene/photo_failed_en.png", 700, 130, [](cairo_t* cr, double w, double h) {
        photoFailed(cr, w, h, "The photo could not be saved", "DejaVu Sans Bold");
    });
    c.image("eatScene/photo_failed_ch.png", 700, 130,
            [](cairo_t* cr, double w, double h) { photoFailed(cr, w, h, "照片没能保存", "Noto Sans CJK SC Bold"); });

    AnimationFile& anims = c.animations("eatScene/eatSceneAni.xml");
    for (int kid = 0; kid < 3; ++kid) {
        Atlas& atlas = c.atlas(fmt("eatScene/children%02d.plist", kid + 1));
        anims.plist(fmt("children%02d.plist", kid + 1));
        // The order laugh, wave, clap gives the numbers ani01 to ani03 and has to match the delays
        // below.
        const std::vector<Pose> sets[3] = {laughPoses(), wavePoses(), clapPoses()};
        const double delays[3] = {0.1, 0.1, 0.09};
        for (int v = 0; v < 3; ++v) {
            std::vector<std::string> frames;
            for (std::size_t f = 0; f < sets[v].size(); ++f) {
                // Every animation starts from the same resting pose, so one frame serves them all.
                const std::string name =
                    f == 0 && v != 2 ? fmt("children%02d_rest.png", kid + 1)
                                     : fmt("children%02d_ani%02d", kid + 1, v + 1) + fmt("_%02d.png", int(f) + 1);
                // The wave's first frame was already added by the laugh, so it is not drawn again;
                // the clap draws its own. The lambda holds copies of kid and pose and does not
                // depend on the loop's variables.
                if (!(f == 0 && v == 1))
                    atlas.frame(name, kKidW, kKidHeights[kid], [kid, pose = sets[v][f]](cairo_t* cr, double, double h) {
                        drawKid(cr, kKids[kid], pose, h);
                    });
                // The name is listed even when no frame was added, so the wave still plays all
                // eight steps.
                frames.push_back(name);
            }
            anims.animation(fmt("children%02d_ani%02d", kid + 1, v + 1), delays[v], frames);
        }
    }
}

} // namespace artgen
