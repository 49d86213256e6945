#include "icon.hpp"

#include <filesystem>

#include "art/dishes.hpp"
#include "draw.hpp"
#include "raster.hpp"

namespace artgen {

namespace {
// Drawn on this canvas and scaled, so that every size shows the same picture.
constexpr double kCanvas = 512;
} // namespace

const std::vector<int>& appIconSizes()
{
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

void drawAppIcon(cairo_t* cr, double size)
{
    cairo_save(cr);
    cairo_scale(cr, size / kCanvas, size / kCanvas);
    // Desktops draw icons side by side; a small margin keeps the tile from touching its neighbours.
    rrectPath(cr, 24, 24, kCanvas - 48, kCanvas - 48, 96);
    gradientFill(cr, hex(0xffd98a), hex(0xf7902a));
    rrectPath(cr, 24, 24, kCanvas - 48, kCanvas - 48, 96);
    stroke(cr, pal::outline, 14);
    shadow(cr, kCanvas / 2, kCanvas * 0.74, kCanvas * 0.34, kCanvas * 0.07, 0.3);
    iconTurkeyDish(cr, kCanvas / 2, kCanvas / 2 + 8, kCanvas * 0.36);
    cairo_restore(cr);
}

bool writeAppIcons(const std::string& dir)
{
    bool ok = true;
    for (int size : appIconSizes()) {
        const std::filesystem::path folder =
            std::filesystem::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        Surface surface = newSurface(size, size);
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
        drawAppIcon(cr, size);
        cairo_destroy(cr);
        cairo_surface_flush(surface.get());
        ok = writePng(surface.get(), (folder / "velmora.png").string()) && ok;
    }
    return ok;
}

} // namespace artgen
