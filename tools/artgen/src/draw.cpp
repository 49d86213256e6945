/*
 * Drawing helpers on top of cairo and pango. The path functions only add an outline to the
 * context; paint, flat, stroke and gradientFill then colour that outline and use it up. shadow,
 * glow and gleam build their own arcs, so they should be called with no path pending, or their
 * shapes would join it. Text goes through pango under one lock, since rendering may run on several
 * threads.
 */
#include "draw.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace artgen {

namespace {

// Fontconfig and pango's font map are shared process-wide; text is rare enough to serialise.
std::mutex g_textMutex;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The caller must hold g_textMutex and release the layout with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, glyph shapes and advances are not snapped to whole pixels, so text keeps
    // its proportions at any size.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout already exists when its context's font options change, so it has to be told to
    // drop what it cached.
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_from_string(style.font.c_str());
    // An absolute size is in device units rather than points and overrides any size in the font
    // string. Pango counts in 1/1024 units, so 24 is passed as 24576.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes over the attribute, and the layout holds its own reference to the list,
        // so only the local reference is dropped below.
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, utf8.c_str(), -1);
    return layout;
}

} // namespace

// Mixes towards white of the same alpha, so transparency does not change: a channel of 0.4 with t
// = 0.5 becomes 0.7.
Color Color::lighter(double t) const
{
    return mix(Color{1, 1, 1, a}, t);
}
Color Color::darker(double t) const
{
    return mix(Color{0, 0, 0, a}, t);
}
// t is not clamped: 0 gives this colour, 1 gives o, and values outside that range overshoot.
Color Color::mix(const Color& o, double t) const
{
    return Color{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
Color Color::withAlpha(double alpha) const
{
    return Color{r, g, b, clamp01(alpha)};
}

// Reads 0xRRGGBB and ignores higher bits: 0x3a2012 gives 58/255, 32/255 and 18/255.
Color hex(std::uint32_t rgb, double alpha)
{
    return Color{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

void setColor(cairo_t* cr, const Color& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void rrectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Limits the radius to half the shorter side so that corners cannot overlap: a 40 by 10 box
    // with r = 8 gets r = 5 and round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    // Between the arcs, that same joining line forms the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A scale of zero would put the cairo context into an error state, so each radius has a small
    // minimum.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path keeps its stretched shape after the restore, while a later stroke gets an even
    // width because the scale is gone.
    cairo_restore(cr);
}

// Smooth closed curve through all the points, with indices wrapping round the ends. Fewer than
// three points add nothing.
void blobPath(cairo_t* cr, const std::vector<Pt>& p, double tension)
{
    const std::size_t n = p.size();
    if (n < 3)
        return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        // Turns the distance between a point's neighbours into a Bezier handle, a Catmull-Rom
        // curve at tension 1. Neighbours 12 apart give a handle of 2; tension 0 gives straight
        // edges.
        const double k = tension / 6.0;
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// The open counterpart of blobPath: the first and last points stand in for their missing
// neighbours, and the path is not closed.
void curvePath(cairo_t* cr, const std::vector<Pt>& p, double tension)
{
    const std::size_t n = p.size();
    if (n < 2)
        return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[std::min(i + 2, n - 1)];
        const double k = tension / 6.0;
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
}

void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The -90 puts the first tip straight up when rotDeg is 0. Five points make ten corners 36
        // degrees apart, with even ones on the outer radius and odd ones on the inner.
        const double a = (rotDeg - 90) * M_PI / 180 + i * M_PI / points;
        const double r = (i % 2 == 0) ? rOut : rIn;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Starts at the bottom tip, rises along the left side to the notch at cy - 0.3 * s, and returns by
// a mirrored curve.
void heartPath(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.9 * s, cy - 0.1 * s, cx - 0.45 * s, cy - 0.75 * s, cx, cy - 0.3 * s);
    cairo_curve_to(cr, cx + 0.45 * s, cy - 0.75 * s, cx + 0.9 * s, cy - 0.1 * s, cx, cy + 0.45 * s);
    cairo_close_path(cr);
}

void wobblePath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lobes, double phase)
{
    std::vector<Pt> pts;
    // Four samples per lobe let the curve follow each bulge and dip: 5 lobes use 20 points. A
    // wobble of 0.1 varies the radius between 0.9 and 1.1 times its base.
    const int n = std::max(8, lobes * 4);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double k = 1 + wobble * std::sin(lobes * a + phase);
        pts.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    blobPath(cr, pts);
}

// Fills the current path with a soft vertical gradient, then adds a shaded lower right edge, a
// gloss and an outline. It needs the shape several times, while cairo's clip and fill clear it, so
// it works from a copy and leaves no path behind.
void paint(cairo_t* cr, const Color& base, const Look& look)
{
    cairo_path_t* path = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    const double w = x2 - x1, h = y2 - y1;
    const double size = std::min(w, h);
    // Edge depth follows the shorter side within limits: 100 gives 13, 10 is raised to 2 and 300
    // is held at 24.
    const double depth = look.shadeDepth > 0 ? look.shadeDepth : std::clamp(size * 0.13, 2.0, 24.0);

    cairo_save(cr);
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, y1, 0, y2);
    const Color top = base.lighter(0.10), bottom = base.darker(0.05);
    cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, grad);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(grad);
    // Keeps the shade and gloss inside the shape until the restore below.
    cairo_clip(cr);

    if (look.shade > 0) {
        // The group is flooded with the dark colour, then the shape moved up and left is cleared
        // out of it, leaving a crescent at the lower right. Popping the group also undoes the
        // shift and the CLEAR operator.
        cairo_push_group(cr);
        setColor(cr, base.darker(look.shade).withAlpha(1));
        cairo_paint(cr);
        cairo_translate(cr, -depth, -depth);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, base.a);
    }
    // Same method with the shift reversed and shorter, so a thinner white rim stays at the upper
    // left.
    if (look.gloss > 0) {
        cairo_push_group(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_paint(cr);
        cairo_translate(cr, depth * 0.45, depth * 0.45);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, look.gloss * 0.55 * base.a);
        // Only middling shapes get the tilted oval highlight; the limits 24 and 260 are themselves
        // excluded.
        if (size > 24 && size < 260) {
            cairo_save(cr);
            cairo_translate(cr, x1 + w * 0.3, y1 + h * 0.24);
            cairo_rotate(cr, -0.5);
            cairo_scale(cr, w * 0.13, h * 0.065);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, look.gloss * 0.8 * base.a);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);

    // Drawn after the clip is lifted, because half of the line's width lies outside the shape.
    cairo_new_path(cr);
    if (look.line > 0) {
        cairo_append_path(cr, path);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, look.line);
        setColor(cr, look.lineColor);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
}

void flat(cairo_t* cr, const Color& base, double line, const Color& lineColor)
{
    setColor(cr, base);
    // The fill must preserve the path here, as stroke needs it next.
    if (line > 0) {
        cairo_fill_preserve(cr);
        stroke(cr, lineColor, line);
    } else {
        cairo_fill(cr);
    }
}

// Line join, cap, width and colour stay set on the context afterwards.
void stroke(cairo_t* cr, const Color& c, double width)
{
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_stroke(cr);
}

void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling a unit circle turns the radial gradient into an ellipse that fades out exactly at
    // the rim.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    const Color s = hex(0x3a2012);
    cairo_pattern_add_color_stop_rgba(p, 0, s.r, s.g, s.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, s.r, s.g, s.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, s.r, s.g, s.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Only the alpha falls towards the rim; the colour stays the same.
void glow(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The gradient runs over the height of the current path, which the fill uses up.
void gradientFill(cairo_t* cr, const Color& top, const Color& bottom)
{
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, y1, 0, y2);
    cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
}

void gleam(cairo_t* cr, double x, double y, double size, double alpha)
{
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.5, size * 0.28));
    // Sweeps from 189 to 261 degrees, the upper left part of the circle as y points down. A small
    // dot follows below it.
    cairo_arc(cr, x + size, y + size, size, M_PI * 1.05, M_PI * 1.45);
    cairo_stroke(cr);
    cairo_arc(cr, x + size * 0.1, y + size * 1.5, size * 0.12, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void text(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style)
{
    std::lock_guard<std::mutex> lock(g_textMutex);
    PangoLayout* layout = makeLayout(cr, utf8, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    cairo_save(cr);
    cairo_new_path(cr);
    // Centres the visible ink rather than the line box: with cx = 50, ink.x = 2 and a width of 20,
    // the layout starts at 38.
    cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_layout_path(cr, layout);
    if (style.lineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The fill drawn next covers the inner half of the stroke, so doubling the width leaves
        // lineWidth visible outside the letters.
        cairo_set_line_width(cr, style.lineWidth * 2);
        setColor(cr, style.line);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

Pt textSize(const std::string& utf8, const TextStyle& style)
{
    std::lock_guard<std::mutex> lock(g_textMutex);
    // Pango needs a cairo context to measure with; nothing is drawn on this small surface.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(s);
    PangoLayout* layout = makeLayout(cr, utf8, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // The outline sticks out on both sides: ink 20 wide with a lineWidth of 3 measures 26.
    return {double(ink.width) + style.lineWidth * 2, double(ink.height) + style.lineWidth * 2};
}

// An xorshift step, so the sequence is fixed by the starting state. That state must not be zero,
// because zero only ever produces zero.
std::uint32_t Rng::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// Includes lo but stays just under hi, as the remainder is at most 1000002: between 0 and 10 the
// top value is about 9.99999.
double Rng::uniform(double lo, double hi)
{
    return lo + (hi - lo) * (next() % 1000003) / 1000003.0;
}

} // namespace artgen
