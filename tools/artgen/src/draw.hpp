// Drawing toolkit shared by every picture: palette, paths and the house "cartoon" look (flat fill, soft
// bottom-right shade, top-left gloss, warm brown outline).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    Color lighter(double t) const; // towards white by t (0..1)
    Color darker(double t) const;  // towards black by t
    Color mix(const Color& o, double t) const;
    Color withAlpha(double alpha) const;
};

Color hex(std::uint32_t rgb, double alpha = 1.0);

namespace pal {
inline const Color outline = hex(0x4a2a1c);
inline const Color white = hex(0xffffff);
inline const Color cream = hex(0xfff4dc);
inline const Color red = hex(0xe8413c);
inline const Color orange = hex(0xf7902a);
inline const Color yellow = hex(0xffd23f);
inline const Color green = hex(0x6cc24a);
inline const Color leaf = hex(0x3f9e3a);
inline const Color blue = hex(0x3fa7e8);
inline const Color navy = hex(0x2d5f9e);
inline const Color purple = hex(0x9a5bd6);
inline const Color pink = hex(0xff8fb8);
inline const Color brown = hex(0x9c5a2e);
inline const Color chocolate = hex(0x6b3a1f);
inline const Color crust = hex(0xe2a257);
inline const Color steel = hex(0xc9d2da);
inline const Color darkSteel = hex(0x7d8a96);
inline const Color wood = hex(0xc98a4b);
inline const Color skin = hex(0xffd2ad);
} // namespace pal

struct Pt {
    double x = 0, y = 0;
};

void setColor(cairo_t* cr, const Color& c);

// Paths (they only build the current path).
void rrectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// Closed smooth curve through the points (Catmull-Rom turned into Bezier segments).
void blobPath(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
// Open smooth curve through the points.
void curvePath(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// A wobbly round blob: radius r varied by a deterministic wave of the given amplitude.
void wobblePath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lobes, double phase = 0);

struct Look {
    double line = 4.0;       // outline width; 0 for none
    double shade = 0.22;     // darkness of the bottom-right shade band
    double shadeDepth = 0.0; // band width; 0 picks a size from the shape
    double gloss = 0.45;     // strength of the top-left highlight; 0 for none
    Color lineColor = pal::outline;
};

// Fills the current path in the house look and consumes it.
void paint(cairo_t* cr, const Color& base, const Look& look = {});
// Flat fill plus outline, no shading.
void flat(cairo_t* cr, const Color& base, double line = 4.0, const Color& lineColor = pal::outline);
// Strokes the current path with round caps and joins and consumes it.
void stroke(cairo_t* cr, const Color& c, double width);
// Soft elliptical shadow (for objects standing on something).
void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28);
// Soft round glow.
void glow(cairo_t* cr, double cx, double cy, double r, const Color& c);
// Vertical two-colour gradient fill of the current path (consumes it).
void gradientFill(cairo_t* cr, const Color& top, const Color& bottom);
// A small white gleam (two rounded strokes) at the given place.
void gleam(cairo_t* cr, double x, double y, double size, double alpha = 0.75);

struct TextStyle {
    std::string font = "DejaVu Sans Bold";
    double size = 40;
    Color fill = pal::white;
    Color line = pal::outline;
    double lineWidth = 6;
    double letterSpacing = 0;
};
// Text centred on (cx, cy), outlined. Thread-safe.
void text(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);
// Width and height of the text as text() would draw it.
Pt textSize(const std::string& utf8, const TextStyle& style);

// Deterministic pseudo-random numbers for scattering (sprinkles, crumbs, speckles).
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    std::uint32_t next();
    double uniform(double lo, double hi);

private:
    std::uint32_t m_state;
};

} // namespace artgen
