// Scene mock-ups for the gallery: each places the pictures where the game's layout code puts them, on a
// 1334 x 750 window, so that sizes and overlaps can be judged by eye.
#include <cmath>

#include "preview.hpp"

namespace artgen {

namespace {

constexpr double W = 1334, H = 750;

// Gives the scene builders picture sizes by name, since nearly every position below is derived
// from them. Each call asks pictureSize again and nothing is cached. The lookup is held by
// reference, so it must outlive the Ctx.
struct Ctx {
    const PictureLookup& lookup;
    double w(const std::string& n) const { return pictureSize(lookup, n).first; }
    double h(const std::string& n) const { return pictureSize(lookup, n).second; }
};

// Centres the picture and stretches each axis on its own to fill the window, so the proportions
// are not kept. A 960 x 640 picture gets sx = 1334 / 960, about 1.39, and sy = 750 / 640, about
// 1.17. The size is a divisor, so it must not be zero.
MockNode background(const Ctx& c, const std::string& name)
{
    MockNode bg = sprite(name, W / 2, H / 2);
    bg.sx = W / c.w(name);
    bg.sy = H / c.h(name);
    return bg;
}

// Lays the buttons from right to left, each position derived from the one before. With a music
// button 80 wide and a main button 100 wide, the centres are at 1334 - 80 = 1254 and 1254 - 100 =
// 1154. The vertical centre comes from the music button's height and is shared by the whole row.
void topButtons(const Ctx& c, MockNode& root, bool eat)
{
    const double mw = c.w("btn/music_on.png"), mh = c.h("btn/music_on.png");
    const double mx = W - mw, my = H - mh / 2;
    root.add(sprite("btn/music_on.png", mx, my, 10));
    const double hx = mx - c.w("btn/main_btn.png");
    root.add(sprite("btn/main_btn.png", hx, my, 10));
    if (eat)
        root.add(sprite("btn/eat_btn.png", hx - c.w("btn/eat_btn.png"), my, 10));
}

// Draws a strip with a column of items on it, filled from the top down until the next item would
// not fit. The strip is centred at bgX and mid-height; scaleX widens only its picture, while the
// items are placed by the unscaled size.
void picker(const Ctx& c, MockNode& root, const std::string& bgName, double bgX, double scaleX,
            const std::vector<std::string>& items, double gap)
{
    const double bw = c.w(bgName), bh = c.h(bgName);
    MockNode bg = sprite(bgName, bgX, H / 2, 1);
    bg.sx = scaleX;
    root.add(bg);
    // The column has no picture of its own. Its origin is the lower left corner of the item area,
    // so item positions count from there: x = bw / 2 brings an item back to bgX, and y falls
    // towards 0 further down.
    MockNode column;
    column.x = bgX - bw / 2;
    column.y = H / 2 - 5 - (bh - 16) / 2;
    column.z = 2;
    double y = 0, prevH = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double ih = c.h(items[i]);
        // The first item's top edge lies 20 below bh; each later one starts gap below the bottom
        // edge of its predecessor. With bh = 600, a gap of 5 and items 100 high, the centres are
        // 530, 425, 320 and so on.
        y = i == 0 ? bh - ih / 2 - 20 : y - prevH / 2 - ih / 2 - gap;
        prevH = ih;
        // An item whose bottom edge would fall below the column's origin ends the list, so callers
        // can pass more names than the strip holds. A first item that is too tall leaves the
        // column empty.
        if (y - ih / 2 < 0)
            break;
        MockNode item = sprite(items[i], bw / 2, y);
        // The first item stands for the selected one. Its marker is a child placed at the item's
        // centre and scaled to stand out 5 on every side: for an item 90 wide and a marker picture
        // 50 wide, sx = 100 / 50 = 2.
        if (i == 0) {
            MockNode sel = sprite("res/selected.png", c.w(items[i]) / 2, ih / 2);
            sel.sx = (c.w(items[i]) + 10) / c.w("res/selected.png");
            sel.sy = (ih + 10) / c.h("res/selected.png");
            item.add(sel);
        }
        column.add(item);
    }
    root.add(column);
}

// Expands a pattern with exactly one integer conversion into one name for each number, both ends
// included: "sui%02d.png" from 1 to 20 gives sui01.png to sui20.png. Index 0 of the result is
// therefore number first, which matters wherever callers pick single entries.
std::vector<std::string> numbered(const char* pattern, int first, int last)
{
    std::vector<std::string> out;
    char buf[128];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, pattern, i);
        out.push_back(buf);
    }
    return out;
}

// Builds the turkey from four pictures made from one pattern: number 1 is the node itself, 2 to 4
// are children at its centre. Stuffing, pepper and foil are further children, so whoever scales or
// moves the returned node handles the whole bird at once.
MockNode turkeyWithParts(const Ctx& c, const char* pattern, double x, double y, int z, bool foil, int pepper,
                         double stuffingScale)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, 1);
    MockNode t = sprite(name, x, y, z);
    // Read before the loop below reuses the name buffer, because all the offsets are relative to
    // the size of picture 1.
    const double tw = c.w(name), th = c.h(name);
    // The z values of parts 2, 3 and 4. They leave room between the parts: pepper at 4 comes below
    // part 4 at 5, and foil at 8 lies between parts 4 and 3.
    const int zs[3] = {-1, 9, 5};
    for (int p = 2; p <= 4; ++p) {
        std::snprintf(name, sizeof name, pattern, p);
        t.add(sprite(name, tw / 2, th / 2, zs[p - 2]));
    }
    // Steps through the names in threes so that the pieces differ: i = 0 to 5 picks numbers 1, 4,
    // 7, 10, 13 and 16. All share one position and are fanned out by turning each 40 degrees more
    // than the last.
    for (int i = 0; i < 6; ++i) {
        MockNode piece =
            sprite(numbered("chengshu%02d.png", 1, 20)[i * 3 % 20], tw / 2 + 115, th / 2 - 10, -1, stuffingScale);
        piece.rotation = i * 40;
        t.add(piece);
    }
    // Offsets from the turkey's centre for the pepper marks. There are four places, so a count
    // above 4 wraps round and puts marks on top of earlier ones.
    static const double off[4][2] = {{-100, 60}, {-140, 20}, {-100, 100}, {-100, 0}};
    for (int i = 0; i < pepper; ++i)
        t.add(sprite("turkeyScene/hujiaofensheng.png", tw / 2 + off[i % 4][0], th / 2 + off[i % 4][1], 4));
    if (foil)
        t.add(sprite("turkeyScene/xibozhi.png", tw / 2 + 110, th / 2 - 20, 8, 0.8));
    return t;
}

// The frying scene: the pan lies over the basin, and the basin's height above the bottom follows
// from the next button.
bool turkeyStep1(const Ctx& c, const std::string& dir)
{
    MockNode root;
    root.add(background(c, "res/kitchen.png"));
    topButtons(c, root, false);
    picker(c, root, "res/scrollBG.png", c.w("btn/main_btn.png"), 1.2, numbered("turkeyScene%02d.png", 1, 20), 0);
    const double nw = c.w("btn/go_next.png"), nh = c.h("btn/go_next.png");
    root.add(sprite("btn/go_next.png", W - nw, nh / 2, 10));
    const std::string basinName = "turkeyScene/buxiugang.png", panName = "turkeyScene/pingdiguo1.png";
    const double bw = c.w(basinName), bh = c.h(basinName);
    // The next button is centred at nh / 2, so its top edge is at nh. The basin's unscaled lower
    // edge goes 50 above that; drawn at 0.9, it ends a little higher still.
    const double by = nh / 2 + nh / 2 + bh / 2 + 50;
    root.add(sprite(basinName, W / 2, by, 2, 0.9));
    const double pw = c.w(panName), ph = c.h(panName);
    const double px = W / 2, py = by - 50;
    MockNode pan = sprite(panName, px, py, 3, 0.9);
    // Children of the pan are placed in the full-size pixels of its picture, so pw / 2 and ph / 2
    // are its centre although the pan itself is scaled to 0.9.
    pan.add(sprite("turkeyScene/diliao.png", pw / 2 + 10, ph / 2 + 70, 0));
    for (int i = 0; i < 3; ++i) {
        // Indexes 0, 4 and 8 pick sui01, sui05 and sui09, turned by 0, 25 and 50 degrees, so the
        // overlapping pieces can be told apart.
        MockNode piece = sprite(numbered("sui%02d.png", 1, 20)[i * 4], pw / 2, ph / 2 + 80, 3, 0.7);
        piece.rotation = i * 25;
        pan.add(piece);
    }
    root.add(pan);
    // The switch is measured from the off picture although the on picture is drawn. The factor 0.9
    // is the basin's scale: the button's right edge lies 50 inside the visible right edge of the
    // basin, and its top edge 150 above the visible bottom.
    const double kw = c.w("turkeyScene/power_off_btn.png"), kh = c.h("turkeyScene/power_off_btn.png");
    root.add(sprite("turkeyScene/power_on_btn.png", W / 2 + 0.9 * bw / 2 - kw / 2 - 50,
                    by - 0.9 * bh / 2 - kh / 2 + 150, 10));
    MockNode spatula = sprite("turkeyScene/muchan_shu.png", px + pw / 2, py + ph / 2, 3);
    spatula.rotation = -150;
    spatula.flipX = true;
    root.add(spatula);
    root.add(sprite("turkeyScene/muchan_shu.png", px + pw / 2 + c.w("turkeyScene/muchan_shu.png"), py + 30, 3));
    root.add(sprite("turkeyScene/hand.png", px, py + ph / 2, 3));
    const double fw = c.w("res/menubg.png"), fh = c.h("res/menubg.png");
    root.add(sprite("res/menubg.png", W - fw / 2 - 20, H / 2 + fh / 2, 1, 1.5));
    root.add(sprite("btn/undo_btn.png", W - fw / 2 - 22, H / 2 + fh / 2, 10, 1.5));
    return writeMock(root, W, H, c.lookup, dir + "/mock-turkey1.png");
}

// The seasoning scene: raw turkey on the tray, with the tools around it. The z values sandwich the
// bird, with the tray at 1, the turkey at 2 and the second tray picture at 3.
bool turkeyStep2(const Ctx& c, const std::string& dir)
{
    MockNode root;
    root.add(background(c, "res/kitchen.png"));
    topButtons(c, root, false);
    const double nw = c.w("btn/go_next.png"), nh = c.h("btn/go_next.png");
    root.add(sprite("btn/go_next.png", W - nw, nh / 2, 10));
    const double tx = W / 2 + 100, ty = H / 2, th = c.h("kaoxiang/kaopan1.png");
    root.add(sprite("kaoxiang/kaopan1.png", tx, ty, 1));
    // Measured from the tray's lower edge: the top of this picture reaches 55 above it, so the two
    // overlap by that much whatever their heights.
    root.add(sprite("kaoxiang/kaopan2.png", tx + 5, ty - th / 2 - c.h("kaoxiang/kaopan2.png") / 2 + 55, 3));
    root.add(turkeyWithParts(c, "turkey_sheng%d.png", tx, ty, 2, false, 3, 0.3));
    MockNode pan = sprite("turkeyScene/pingdiguo1.png", 150, 100, 4, 0.5);
    const double pw = c.w("turkeyScene/pingdiguo1.png"), ph = c.h("turkeyScene/pingdiguo1.png");
    for (int i = 0; i < 3; ++i)
        pan.add(sprite(numbered("chengshu%02d.png", 1, 20)[i * 4], pw / 2, ph / 2 + 80, 3, 0.7));
    root.add(pan);
    MockNode bottle = sprite("turkeyScene/hujiaoping.png", 225, 300, 10);
    // With ay = 0 the y of 300 is the bottle's foot and not its middle.
    bottle.ay = 0;
    root.add(bottle);
    MockNode shaker = sprite("turkeyScene/hujiaoping.png", tx - 200, ty + 50, 10);
    // The anchor is moved to the lower right corner, so the position names that corner and the 60
    // degree turn pivots on it. With the default anchor the same numbers would put the shaker
    // elsewhere.
    shaker.ax = 1;
    shaker.ay = 0;
    shaker.rotation = 60;
    root.add(shaker);
    root.add(sprite("turkeyScene/xibozhi.png", 100, 300, 10, 0.6));
    return writeMock(root, W, H, c.lookup, dir + "/mock-turkey2.png");
}

// Draws the oven before or after baking from one layout. The flag swaps the turkey pictures, the
// hand's angle, the light, the door picture, the extra top button and the output name, while the
// positions stay the same, so both mock-ups can be compared directly.
bool ovenMock(const Ctx& c, const std::string& dir, bool done)
{
    MockNode root;
    root.add(background(c, "res/kitchen.png"));
    topButtons(c, root, done);
    const std::string ovenName = "kaoxiang/kaoxiang.png";
    const double ow = c.w(ovenName), oh = c.h(ovenName);
    MockNode oven = sprite(ovenName, W / 2, H / 2, 2);
    // Tray, turkey, knob, light and door are nested in the oven and placed in its picture's
    // pixels. The turkey sits in the tray in turn, at the centre of the unscaled tray picture, and
    // so shares the tray's scale of 0.6.
    MockNode tray = sprite("kaoxiang/kaopan1.png", ow / 2 - 50, oh / 2, 1, 0.6);
    const double trw = c.w("kaoxiang/kaopan1.png"), trh = c.h("kaoxiang/kaopan1.png");
    tray.add(turkeyWithParts(c, done ? "turkey_shu%d.png" : "turkey_sheng%d.png", trw / 2, trh / 2, 2, false, 4, 0.3));
    oven.add(tray);
    oven.add(sprite("kaoxiang/kaopan2.png", ow / 2 - 50, oh / 2 - c.h("kaoxiang/kaopan2.png") / 2 + 20, 1, 0.6));
    const double kw = c.w("kaoxiang/time.png"), kh = c.h("kaoxiang/time.png");
    // A node without a picture that serves as the common centre of the dial and its hand: both
    // children are at 0, 0, so turning the hand does not shift it off the dial.
    MockNode knob;
    knob.x = ow - kw / 2 - 20;
    knob.y = oh - kh - 50;
    knob.add(sprite("kaoxiang/time.png", 0, 0, 0));
    MockNode hand = sprite("kaoxiang/rotate.png", 0, 0, 2);
    hand.rotation = done ? 0 : 110;
    knob.add(hand);
    oven.add(knob);
    // The height of the lit picture places both states, so the light stays at one spot even if the
    // two pictures differ in size.
    const double lh = c.h("kaoxiang_light_on.png");
    oven.add(sprite(done ? "kaoxiang_light_off.png" : "kaoxiang_light_on.png", ow / 2 - 50, oh / 2 - lh - 15, 0));
    oven.add(sprite(done ? "kaoxiang_door08.png" : "kaoxiang_door01.png", ow / 2, oh / 2, 4));
    root.add(oven);
    return writeMock(root, W, H, c.lookup, dir + (done ? "/mock-oven-done.png" : "/mock-oven.png"));
}

// The dinner table. Furniture and children have mostly fixed positions, while the three dishes are
// spaced from the turkey pan's width. Finished food is drawn only if the lookup finds it, so the
// table can be written without it.
bool tableMock(const Ctx& c, const std::string& dir)
{
    MockNode root;
    root.add(background(c, "mainScene/mainBG.png"));
    MockNode front = sprite("mainScene/mainBG1.png", W / 2, c.h("mainScene/mainBG1.png") / 2, 4);
    // Stretched in width only; the height is kept, so half of it as y leaves the lower edge on the
    // window's bottom.
    front.sx = W / 960;
    root.add(front);
    root.add(sprite("eatScene/fangzi.png", c.w("eatScene/fangzi.png") / 2, 0.65 * H, 0));
    root.add(
        sprite("eatScene/huati.png", W - c.w("eatScene/huati.png") / 2, 0.4 * H + c.h("eatScene/huati.png") / 2, 0));
    root.add(sprite("children01_ani01_02.png", 185, 418, 3));
    root.add(sprite("children02_ani02_05.png", W / 2, 430, 3));
    root.add(sprite("children03_ani03_03.png", W - 180, 325, 1));
    root.add(sprite("eatScene/yizi.png", W - 120, 280, 0));
    const double cups[3][2] = {{215, 300}, {W / 2 + 10, 310}, {W - 120, 100}};
    for (int i = 0; i < 3; ++i) {
        MockNode cup = sprite("eatScene/beizi.png", cups[i][0], cups[i][1], 4);
        const std::string fill = "juiceScene/suitu/beizi_done01.png";
        // The fill is optional: without its picture the cup stays empty. Its z of -1 is relative
        // to the cup, being a child of it.
        if (c.lookup(fill))
            cup.add(sprite(fill, c.w("eatScene/beizi.png") / 2, c.h("eatScene/beizi.png") / 2, -1, 0.55));
        root.add(cup);
    }
    const double tpx = W / 2 - 80, tpy = 150, tpw = c.w("eatScene/turkeypan.png");
    root.add(sprite("eatScene/turkeypan.png", tpx, tpy, 4));
    // The plates keep a gap of 40 to the left and 60 to the right of the turkey pan, edge to edge.
    // With tpx = 587 and a pan 400 wide, the pan spans 387 to 787, so the left plate ends at 347
    // and the right one starts at 847.
    const double ppx = tpx - tpw / 2 - c.w("eatScene/paipan.png") / 2 - 40;
    const double cpx = tpx + tpw / 2 + c.w("eatScene/catepan.png") / 2 + 60;
    root.add(sprite("eatScene/paipan.png", ppx, tpy, 4));
    root.add(sprite("eatScene/catepan.png", cpx, tpy, 4));
    if (c.lookup("turkey_shu1.png")) {
        MockNode t = turkeyWithParts(c, "turkey_shu%d.png", tpx + 10, tpy, 10, false, 4, 0.6 * 0.3 / 0.3);
        // Replaces the node's scale after the bird is assembled; the offsets inside
        // turkeyWithParts stay in full-size pixels.
        t.sx = t.sy = 0.56;
        root.add(t);
    }
    if (c.lookup("pai_baked.png"))
        root.add(sprite("pai_baked.png", ppx, tpy, 10, 0.4));
    if (c.lookup("big01_01.png"))
        root.add(sprite("big01_01.png", cpx, tpy, 10, 0.4));
    topButtons(c, root, false);
    return writeMock(root, W, H, c.lookup, dir + "/mock-table.png");
}

// Draws one of three stages from a shared layout: 0 fills the jar and pours milk, 1 runs the
// machine with the lid closed, and any other value shows the finished juice with the tap open. The
// caller passes 0 to 2, and the file number is stage + 1.
bool juiceMock(const Ctx& c, const std::string& dir, int stage)
{
    MockNode root;
    root.add(background(c, "res/kitchen.png"));
    topButtons(c, root, stage == 2);
    picker(c, root, "res/scrollBG.png", c.w("res/scrollBG.png") + 10, 1,
           numbered("juiceScene/juiceScene%02d.png", 1, 13), 10);
    const double bw = c.w("juiceScene/guozhiji_dizuo.png"), bh = c.h("juiceScene/guozhiji_dizuo.png");
    const double jw = c.w("juiceScene/guozhiji_jishen.png"), jh = c.h("juiceScene/guozhiji_jishen.png");
    const double bx = W / 2 + 20, by = bh;
    MockNode base = sprite("juiceScene/guozhiji_dizuo.png", bx, by, 3);
    // The jar is a child of the base and the tap a child of the jar, so moving the base moves the
    // machine. The jar's lower edge sinks 15 into the base's top, and the tap's left edge reaches
    // 24 into the jar's right side.
    MockNode jar = sprite("juiceScene/guozhiji_jishen.png", bw / 2 - 13, bh + jh / 2 - 15, 0);
    const double tw = c.w("juiceScene/longtou.png"), th = c.h("juiceScene/longtou.png");
    MockNode tap = sprite("juiceScene/longtou.png", jw + tw / 2 - 24, th / 2, 0);
    if (stage == 0) {
        // Hand-set points in the jar's own pixels. The names are taken two apart, so i = 0 to 4
        // picks sui01, 03, 05, 07 and 09.
        const double pts[5][2] = {{90, 45}, {150, 42}, {120, 100}, {175, 95}, {80, 105}};
        for (int i = 0; i < 5; ++i) {
            MockNode piece = sprite(numbered("juiceScene/sui%02d.png", 1, 13)[i * 2], pts[i][0], pts[i][1], 0);
            piece.rotation = i * 33;
            jar.add(piece);
        }
        jar.add(sprite("juiceScene/milk.png", jw / 2, c.h("juiceScene/milk.png") / 2 - 20, 4));
        jar.add(sprite("juiceScene/water.png", jw / 2, c.h("juiceScene/water.png") / 2 - 20, 3));
    } else if (stage == 1) {
        jar.add(sprite("waterxuanzhuan04.png", jw / 2, c.h("waterxuanzhuan04.png") / 2 - 20, 3));
        jar.add(sprite("xuanzhuan_04_2.png", jw / 2 + 28, jh / 2, 0));
    } else {
        jar.add(sprite("guozhiji_dond04.png", jw / 2, jh / 2, 2));
        tap.add(sprite("liudong_04_2.png", tw - 8, -th / 2 - 12, 0));
    }
    jar.add(tap);
    base.add(jar);
    root.add(base);
    const double lw = c.w("juiceScene/guozhiji_gaizi.png"), lh = c.h("juiceScene/guozhiji_gaizi.png");
    // px and py are the centre of the closed lid. The node is anchored at its lower right corner
    // instead, hence the shift by half its size: at stage 1 the lid lies flat around that centre,
    // and at the other stages it swings 60 degrees about that corner.
    const double px = bx - 15, py = by + bh / 2 + jh;
    MockNode lidNode = sprite("juiceScene/guozhiji_gaizi.png", px + lw / 2, py - lh / 2, 3);
    lidNode.ax = 1;
    lidNode.ay = 0;
    lidNode.rotation = stage == 1 ? 0 : 60;
    root.add(lidNode);
    root.add(sprite(stage == 1 ? "juiceScene/power_on_btn.png" : "juiceScene/power_off_btn.png", bx, by, 5));
    root.add(sprite(stage == 2 ? "juiceScene/longtou_on.png" : "juiceScene/longtou_off.png", bx + 115, by + 130, 5));
    const double cw = c.w("juiceScene/beizi.png");
    root.add(sprite("juiceScene/beizi.png", bx + bw / 2 + cw / 2, by, 4));
    if (stage == 2) {
        MockNode fill = sprite("beizi_done04.png", bx + bw / 2 + cw / 2, by, 3);
        root.add(fill);
    }
    const double hw = c.w("juiceScene/honey_btn.png"), hh = c.h("juiceScene/honey_btn.png");
    // The ingredient buttons are chained leftwards from the base: honey ends 20 before it, and
    // milk touches honey's left edge. Both rest on the window's mid-height, while sugar and water
    // hang 20 below it.
    const double hx = bx - bw / 2 - hw / 2 - 20, hy = H / 2 + hh / 2;
    root.add(sprite("juiceScene/honey_btn.png", hx, hy, 3));
    const double mx = hx - hw / 2 - c.w("juiceScene/milk_btn.png") / 2;
    // At stage 0 the milk button is left out of its place because the same picture is drawn tilted
    // over the machine further down.
    if (stage != 0)
        root.add(sprite("juiceScene/milk_btn.png", mx, H / 2 + c.h("juiceScene/milk_btn.png") / 2, 3));
    const double sy = H / 2 - c.h("juiceScene/sugar_btn.png") / 2 - 20;
    root.add(sprite("juiceScene/sugar_btn.png", mx, sy, 3));
    root.add(sprite("juiceScene/water_btn.png", mx + c.w("juiceScene/water_btn.png"), sy, 3));
    if (stage == 0) {
        MockNode holder = sprite("juiceScene/milk_btn.png", hx + 90, hy + hh / 2 + 40, 3);
        holder.ax = 1;
        holder.ay = 0;
        holder.rotation = 60;
        MockNode pour = sprite("milk_pour2.png", c.w("juiceScene/milk_btn.png") / 2, c.h("juiceScene/milk_btn.png"), 0);
        // The stream is a child of the tilted milk picture, so its -60 cancels the parent's 60 and
        // it runs straight down. With ay = 1 it hangs from its top end, which is fixed to the
        // middle of the picture's upper edge.
        pour.rotation = -60;
        pour.ay = 1;
        holder.add(pour);
        root.add(holder);
    }
    return writeMock(root, W, H, c.lookup, dir + "/mock-juice" + std::to_string(stage + 1) + ".png");
}

// The column of tool buttons beside a frame; the frame takes the large-screen scale after the buttons were placed.
void toolColumn(const Ctx& c, MockNode& root, double fx, double fy, double fsx, double fsy,
                const std::vector<std::string>& buttons)
{
    // The scale is applied to the frame alone, so fx and fy stay its centre and the buttons keep
    // their own scale of 1.5.
    root.add([&] {
        MockNode f = sprite("res/menubg.png", fx, fy, 1);
        f.sx = fsx;
        f.sy = fsy;
        return f;
    }());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const double bh = c.h(buttons[i]);
        // Slots are above, at and below the frame's centre, so a list should have at most three
        // names: a fourth would take the third's slot. The distance uses the unscaled height, so
        // buttons 80 high are 110 apart.
        const double y = i == 0 ? fy + bh + 30 : (i == 1 ? fy : fy - bh - 30);
        root.add(sprite(buttons[i], fx - 2, y, 10, 1.5));
    }
}

// Draws the pie either being filled or, with cream set, baked and decorated. The flag also chooses
// the picker's contents, the toppings and whether the next or the eat button appears.
bool pieMock(const Ctx& c, const std::string& dir, bool cream)
{
    MockNode root;
    root.add(background(c, "res/kitchen.png"));
    topButtons(c, root, cream);
    picker(c, root, "res/scrollBG.png", c.w("btn/main_btn.png"), 1.2,
           cream ? numbered("naiyou%02d.png", 1, 33) : numbered("paiScene%02d.png", 1, 12), 0);
    const double nw = c.w("btn/go_next.png"), nh = c.h("btn/go_next.png");
    if (!cream)
        root.add(sprite("btn/go_next.png", W - nw, nh / 2, 10));
    const double ph = c.h("pai1.png"), pw = c.w("pai1.png");
    // Both states use the size of pai1.png and the height of the next button, even where that
    // button is not drawn, so the pie and its toppings keep their places between the two pictures.
    MockNode pie = sprite(cream ? "pai_baked.png" : "pai1.png", W / 2, nh + ph / 2, 2);
    const double spots[5][2] = {{-150, -40}, {-60, 20}, {40, 60}, {130, -20}, {10, -60}};
    for (int i = 0; i < 5; ++i) {
        MockNode t = sprite(numbered(cream ? "pailater%02d.png" : "big_guoding%02d.png", 1, 12)[i * 2],
                            pw / 2 + spots[i][0], ph / 2 + spots[i][1], 0);
        t.rotation = i * 20;
        pie.add(t);
    }
    if (cream) {
        // Dabs of cream along an ellipse with half-axes 190 and 100. Forty steps of 0.16 radians
        // end at 39 * 0.16 = 6.24, just short of a full turn of 6.28, so the ring closes without
        // doubling its first dab.
        for (int i = 0; i < 40; ++i) {
            const double a = i * 0.16;
            pie.add(sprite("naiyou_brush02.png", pw / 2 + std::cos(a) * 190, ph / 2 + 50 + std::sin(a) * 100, 5, 0.25));
        }
        pie.add(sprite("naiyou17.png", pw / 2 - 60, ph / 2 + 110, 0));
        pie.add(sprite("naiyou25.png", pw / 2 + 80, ph / 2 + 100, 0));
    }
    root.add(pie);
    const double fw = c.w("res/menubg.png");
    toolColumn(c, root, W - fw / 2 - 20, H / 2, 1.5, 2.0,
               {"btn/rotate_btn.png", "btn/rotate_btn_back.png", "btn/undo_btn.png"});
    return writeMock(root, W, H, c.lookup, dir + (cream ? "/mock-pie3.png" : "/mock-pie1.png"));
}

// The cake scene has two pickers side by side, and the decorations are children of the cake,
// placed from the centre of its picture.
bool cakeMock(const Ctx& c, const std::string& dir)
{
    MockNode root;
    root.add(background(c, "res/kitchen.png"));
    topButtons(c, root, true);
    const double lx = c.w("btn/main_btn.png");
    picker(c, root, "res/scrollBG.png", lx, 1.2, numbered("cateScene/left%02d.png", 1, 17), 5);
    // Leaves 20 between the unscaled strips. Both are drawn 1.2 times as wide, which eats into
    // that: two strips 100 wide have centres 120 apart and just touch.
    const double rx = lx + c.w("res/scrollBG.png") / 2 + c.w("res/scrollBG1.png") / 2 + 20;
    picker(c, root, "res/scrollBG1.png", rx, 1.2, numbered("right05_%02d.png", 1, 17), 5);
    const double tx = W / 2 + 80, ty = H / 2 - 50;
    root.add(sprite("cateScene/biaohuatai.png", tx, ty, 1));
    MockNode cake = sprite("big01_03.png", tx + 10, ty + 50, 1);
    const double cw = c.w("big01_03.png"), ch = c.h("big01_03.png");
    cake.add(sprite("right05_02.png", cw / 2 - 110, ch / 2 + 40, 2, 0.7));
    cake.add(sprite("right05_07.png", cw / 2 + 110, ch / 2 + 40, 2, 0.7));
    cake.add(sprite("big_guoding01.png", cw / 2, ch / 2 + 70, 2));
    cake.add(sprite("big_lazhu15.png", cw / 2 - 30, ch / 2 + 140, 2));
    cake.add(sprite("big_lazhu08.png", cw / 2 + 40, ch / 2 + 140, 2));
    cake.add(sprite("right13_22.png", cw / 2 - 40, ch / 2 - 40, 2, 0.7));
    cake.add(sprite("right13_05.png", cw / 2 + 40, ch / 2 - 40, 2, 0.7));
    root.add(cake);
    const double fw = c.w("res/menubg.png"), fh = c.h("res/menubg.png");
    // The centre is worked out for a frame scaled by 1.5 whose lower edge is at 80, but the height
    // scale passed is 2.0, so it reaches lower. With fh = 200 the centre is at 230 and the lower
    // edge at 30.
    toolColumn(c, root, W - fw / 2 - 20, 1.5 * fh / 2 + 80, 1.5, 2.0,
               {"btn/zoombig_btn.png", "btn/zoomsmall_btn.png", "btn/undo_btn.png"});
    return writeMock(root, W, H, c.lookup, dir + "/mock-cake.png");
}

} // namespace

// Writes the scenes whose key pictures are present. A scene with a missing key picture is skipped
// and does not count as a failure, so a lookup that finds nothing gives true and no files.
bool writeSceneMocks(const PictureLookup& lookup, const std::string& dir)
{
    const Ctx c{lookup};
    auto has = [&](const char* name) { return lookup(name) != nullptr; };
    bool ok = true;
    if (has("res/kitchen.png") && has("turkeyScene/pingdiguo1.png") && has("sui01.png")) {
        // &= evaluates its right side even when ok is already false, so one failed write does not
        // stop the remaining scenes; && would skip them.
        ok &= turkeyStep1(c, dir);
        ok &= turkeyStep2(c, dir);
    }
    if (has("kaoxiang/kaoxiang.png") && has("kaoxiang_door01.png") && has("turkey_shu1.png")) {
        ok &= ovenMock(c, dir, false);
        ok &= ovenMock(c, dir, true);
    }
    if (has("mainScene/mainBG.png") && has("children01_rest.png"))
        ok &= tableMock(c, dir);
    if (has("res/kitchen.png") && has("juiceScene/guozhiji_jishen.png") && has("xuanzhuan_04_2.png"))
        for (int stage = 0; stage < 3; ++stage)
            ok &= juiceMock(c, dir, stage);
    if (has("res/kitchen.png") && has("pai1.png") && has("big_guoding01.png")) {
        ok &= pieMock(c, dir, false);
        ok &= pieMock(c, dir, true);
    }
    if (has("res/kitchen.png") && has("big01_03.png") && has("cateScene/left01.png"))
        ok &= cakeMock(c, dir);
    return ok;
}

} // namespace artgen
