#include "raster.hpp"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace artgen {

Surface newSurface(int w, int h)
{
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

Surface render(const Picture& picture)
{
    Surface s = newSurface(picture.w, picture.h);
    cairo_t* cr = cairo_create(s.get());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    picture.draw(cr, picture.w, picture.h);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "artgen: drawing %s failed: %s\n", picture.name.c_str(),
                     cairo_status_to_string(cairo_status(cr)));
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

Rect opaqueBounds(cairo_surface_t* s)
{
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return Rect{0, 0, 1, 1};
    Rect r{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // offset = (2x + w - W) / 2 must be whole: fix the parity by growing one side.
    if ((2 * r.x + r.w - w) % 2 != 0) {
        if (r.x + r.w < w)
            ++r.w;
        else
            --r.x, ++r.w;
    }
    if ((2 * r.y + r.h - h) % 2 != 0) {
        if (r.y + r.h < h)
            ++r.h;
        else
            --r.y, ++r.h;
    }
    return r;
}

bool writePng(cairo_surface_t* s, const std::string& path, bool premultiplied)
{
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::fprintf(stderr, "artgen: PNG encoding of %s failed\n", path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows: drawn art compresses as well without the filters and decodes three to four times as
    // fast (nothing to undo, and zlib copies its matches a row apart rather than one pixel apart). The
    // strongest level finds longer matches, fewer for the game to inflate: the menu's pictures are 3 to 7 %
    // smaller than at the default level and inflate about a tenth faster, for a second more of building.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    // The pixel data in one chunk (libpng ends a chunk where its buffer fills), so that the game inflates it
    // where it lies instead of joining chunks first.
    png_set_compression_buffer_size(png, std::min<std::size_t>(std::size_t(w) * h * 4 + h, PNG_UINT_31_MAX));
    if (premultiplied) {
        png_unknown_chunk chunk{};
        std::memcpy(chunk.name, "alPM", 5);
        png_byte one = 1;
        chunk.data = &one;
        chunk.size = 1;
        chunk.location = PNG_HAVE_IHDR;
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, chunk.name, 1);
        png_set_unknown_chunks(png, info, &chunk, 1);
    }
    png_write_info(png, info);
    std::vector<unsigned char> row(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = src[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
                if (premultiplied) {
                    // Exactly as the game premultiplies a straight picture, so that it draws the same pixels.
                    r = (r * a + 127) / 255;
                    g = (g * a + 127) / 255;
                    b = (b * a + 127) / 255;
                }
            }
            unsigned char* d = &row[std::size_t(x) * 4];
            d[0] = static_cast<unsigned char>(r);
            d[1] = static_cast<unsigned char>(g);
            d[2] = static_cast<unsigned char>(b);
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

void blit(cairo_surface_t* src, const Rect& rect, cairo_surface_t* dst, int dx, int dy)
{
    const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    unsigned char* dd = cairo_image_surface_get_data(dst);
    for (int y = 0; y < rect.h; ++y)
        std::memcpy(dd + (dy + y) * ds + dx * 4, sd + (rect.y + y) * ss + rect.x * 4, std::size_t(rect.w) * 4);
    cairo_surface_mark_dirty(dst);
}

void extrudeEdges(cairo_surface_t* s, int x, int y, int w, int h)
{
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    auto px = [&](int px, int py) { return d + py * stride + px * 4; };
    // Columns first over the rectangle's rows, then whole rows including the new columns, so corners fill too.
    const int left = std::max(x - 1, 0), right = std::min(x + w, sw - 1);
    for (int row = y; row < y + h; ++row) {
        std::memcpy(px(left, row), px(x, row), 4);
        std::memcpy(px(right, row), px(x + w - 1, row), 4);
    }
    const std::size_t span = std::size_t(right - left + 1) * 4;
    if (y > 0)
        std::memcpy(px(left, y - 1), px(left, y), span);
    if (y + h < sh)
        std::memcpy(px(left, y + h), px(left, y + h - 1), span);
    cairo_surface_mark_dirty(s);
}

} // namespace artgen
