/*
 * Draws a tree of nodes recursively with cairo and saves the result as a PNG. writeMock paints a
 * dark background and turns the y axis upwards once for the whole canvas; drawNode then nests each
 * node's transform inside its parent's. Surfaces from the lookup are borrowed and are not
 * destroyed here.
 */
#include "preview.hpp"

#include <algorithm>
#include <cmath>

#include "raster.hpp"

namespace artgen {

namespace {

void drawNode(cairo_t* cr, const MockNode& n, const PictureLookup& lookup)
{
    cairo_surface_t* pic = n.picture.empty() ? nullptr : lookup(n.picture);
    const double w = pic ? cairo_image_surface_get_width(pic) : 0;
    const double h = pic ? cairo_image_surface_get_height(pic) : 0;
    cairo_save(cr);
    cairo_translate(cr, n.x, n.y);
    // With y pointing up a positive cairo angle turns anticlockwise, so the sign is reversed.
    cairo_rotate(cr, -n.rotation * M_PI / 180);
    cairo_scale(cr, n.sx, n.sy);
    // Children are placed from the picture's lower left corner, not from the anchor: 100 wide with
    // ax 0.5 moves the origin 50 left.
    if (pic)
        cairo_translate(cr, -n.ax * w, -n.ay * h);
    std::vector<const MockNode*> order;
    for (const MockNode& c : n.children)
        order.push_back(&c);
    // Stable, so children with equal z keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [](const MockNode* a, const MockNode* b) { return a->z < b->z; });
    for (const MockNode* c : order)
        if (c->z < 0)
            drawNode(cr, *c, lookup);
    if (pic) {
        cairo_save(cr);
        // Mirrored inside its own save and restore, so the children are not mirrored too.
        if (n.flipX) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    for (const MockNode* c : order)
        if (c->z >= 0)
            drawNode(cr, *c, lookup);
    cairo_restore(cr);
}

} // namespace

MockNode sprite(const std::string& picture, double x, double y, int z, double scale)
{
    MockNode n;
    n.picture = picture;
    n.x = x;
    n.y = y;
    n.z = z;
    n.sx = n.sy = scale;
    return n;
}

std::pair<double, double> pictureSize(const PictureLookup& lookup, const std::string& name)
{
    cairo_surface_t* s = lookup(name);
    if (!s)
        return {0, 0};
    return {double(cairo_image_surface_get_width(s)), double(cairo_image_surface_get_height(s))};
}

bool writeMock(const MockNode& root, double w, double h, const PictureLookup& lookup, const std::string& path)
{
    Surface s = newSurface(int(w), int(h));
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    drawNode(cr, root, lookup);
    cairo_destroy(cr);
    return writePng(s.get(), path);
}

} // namespace artgen
