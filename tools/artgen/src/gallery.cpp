/*
 * Draws labelled contact sheets of pictures, and previews of a menu layout at three screen widths.
 * For the sheets, writeGallery groups the entries by folder, cuts each group into pages and lets
 * several threads run drawPage on them. For the previews, writeMenuPreviews parses the layout JSON
 * and drawElement walks its tree, turning positions counted up from the bottom into cairo's
 * downward ones. A failed write makes the result false but does not stop the remaining images.
 */
#include "gallery.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "draw.hpp"
#include "raster.hpp"

namespace artgen {

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 5;
constexpr int kCellW = 240, kCellH = 230, kPictureBox = 196;

// The entries point into the vector given to writeGallery, which must stay unchanged until the
// threads have joined.
struct Page {
    std::string file;
    std::string title;
    std::vector<const GalleryEntry*> entries;
};

void drawPage(const Page& page, const std::string& path, std::atomic<int>& errors)
{
    // Rounds up so that a partly filled row gets its height: 8 entries make (8 + 6) / 7 = 2 rows
    // and a sheet 2 * 230 + 50 = 510 high, the 50 being the title strip.
    const int rows = int((page.entries.size() + kColumns - 1) / kColumns);
    const int w = kColumns * kCellW, h = rows * kCellH + 50;
    Surface s = newSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, 0.97, 0.94, 0.88);
    cairo_paint(cr);
    text(cr, page.title, w / 2.0, 25, TextStyle{"DejaVu Sans Bold", 24, pal::outline, pal::white, 0, 0});
    for (std::size_t i = 0; i < page.entries.size(); ++i) {
        const GalleryEntry& e = *page.entries[i];
        const double x0 = double(i % kColumns) * kCellW, y0 = 50 + double(i / kColumns) * kCellH;
        // Checks show what is transparent.
        for (int cy = 0; cy < kPictureBox / 14 + 1; ++cy)
            for (int cx = 0; cx < kPictureBox / 14 + 1; ++cx) {
                cairo_rectangle(cr, x0 + 22 + cx * 14, y0 + 4 + cy * 14, 14, 14);
                const double v = (cx + cy) % 2 ? 0.86 : 0.93;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_fill(cr);
            }
        const int pw = cairo_image_surface_get_width(e.surface), ph = cairo_image_surface_get_height(e.surface);
        // Small pictures are shown enlarged, so that their details can be judged.
        const double k = std::min({2.0, double(kPictureBox) / pw, double(kPictureBox) / ph});
        // The clip and scale must end with this picture, or they would also affect its label and
        // the next cells.
        cairo_save(cr);
        cairo_rectangle(cr, x0 + 22, y0 + 4, kPictureBox, kPictureBox);
        cairo_clip(cr);
        // Centres the scaled picture in its box: a 50x50 one gets k = 2 and is drawn 100 wide,
        // leaving (196 - 100) / 2 = 48 on each side.
        cairo_translate(cr, x0 + 22 + (kPictureBox - pw * k) / 2, y0 + 4 + (kPictureBox - ph * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, e.surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string label = e.name;
        const auto slash = label.rfind('/');
        if (slash != std::string::npos)
            label = label.substr(slash + 1);
        char size[32];
        std::snprintf(size, sizeof size, " %dx%d", pw, ph);
        text(cr, label + size, x0 + kCellW / 2.0, y0 + kPictureBox + 16,
             TextStyle{"DejaVu Sans", 13, pal::outline, pal::white, 0, 0});
    }
    cairo_destroy(cr);
    if (!writePng(s.get(), path))
        ++errors;
}

} // namespace

bool writeGallery(const std::vector<GalleryEntry>& entries, const std::string& dir, int jobs)
{
    std::filesystem::create_directories(dir);
    std::map<std::string, std::vector<const GalleryEntry*>> byFolder;
    for (const GalleryEntry& e : entries)
        byFolder[e.folder].push_back(&e);
    std::vector<Page> pages;
    const std::size_t perPage = std::size_t(kColumns) * kRows;
    for (const auto& [folder, list] : byFolder) {
        // 36 pictures give (36 + 34) / 35 = 2 pages, with -1 and -2 added to the file name.
        const std::size_t count = (list.size() + perPage - 1) / perPage;
        for (std::size_t p = 0; p < count; ++p) {
            Page page;
            page.file = count == 1 ? folder : folder + "-" + std::to_string(p + 1);
            page.title =
                count == 1 ? folder : folder + " (" + std::to_string(p + 1) + "/" + std::to_string(count) + ")";
            for (std::size_t i = p * perPage; i < std::min(list.size(), (p + 1) * perPage); ++i)
                page.entries.push_back(list[i]);
            pages.push_back(std::move(page));
        }
    }
    std::atomic<int> errors{0};
    std::atomic<std::size_t> next{0};
    // The atomic counter hands out each index once, so no page is drawn twice. The page list must
    // be complete before the threads start, since they read it without a lock.
    auto worker = [&] {
        for (std::size_t i = next++; i < pages.size(); i = next++)
            drawPage(pages[i], dir + "/" + pages[i].file + ".png", errors);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too; with jobs at 1 or below it draws all pages
    // alone.
    for (int t = 1; t < jobs; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();
    return errors == 0;
}

} // namespace artgen

#include <nlohmann/json.hpp>

namespace artgen {

namespace {

struct Box {
    double x, y, w, h; // bottom-left corner and size, y up
};

// The origin is the parent's bottom-left corner on the screen. Children are drawn after their
// parent and so lie on top of it.
void drawElement(cairo_t* cr, const nlohmann::json& e, double parentW, double parentH, double originX, double originY,
                 const std::map<std::string, cairo_surface_t*>& pictures, double screenH)
{
    std::string image;
    // The last key present wins: background over normal over image.
    for (const char* key : {"image", "normal", "background"})
        if (e.contains(key))
            image = e[key];
    cairo_surface_t* pic = nullptr;
    if (!image.empty()) {
        auto it = pictures.find(image);
        if (it != pictures.end())
            pic = it->second;
    }
    double w = 0, h = 0;
    if (e.contains("size")) {
        w = e["size"][0];
        h = e["size"][1];
    } else if (pic) {
        w = cairo_image_surface_get_width(pic);
        h = cairo_image_surface_get_height(pic);
    }
    const bool plain = e.value("kind", "") == "node";
    double ax = plain ? 0 : 0.5, ay = plain ? 0 : 0.5;
    if (e.contains("anchor")) {
        ax = e["anchor"][0];
        ay = e["anchor"][1];
    }
    double px = e.contains("position") ? double(e["position"][0]) : 0;
    double py = e.contains("position") ? double(e["position"][1]) : 0;
    // A layout rule replaces the position on its own axis only. With a parent 1000 wide, right =
    // 20, width 100 and anchor 0.5, px is 1000 - 20 - 50 = 930, so the box spans 880 to 980. For
    // center, left and bottom are offsets from the middle.
    if (e.contains("layout")) {
        const auto& l = e["layout"];
        const std::string hr = l.value("h", "none"), vr = l.value("v", "none");
        if (hr == "left")
            px = l.value("left", 0.0) + ax * w;
        if (hr == "right")
            px = parentW - l.value("right", 0.0) - (1 - ax) * w;
        if (hr == "center")
            px = parentW / 2 + l.value("left", 0.0);
        if (vr == "bottom")
            py = l.value("bottom", 0.0) + ay * h;
        if (vr == "top")
            py = parentH - l.value("top", 0.0) - (1 - ay) * h;
        if (vr == "center")
            py = parentH / 2 + l.value("bottom", 0.0);
    }
    const Box box{originX + px - ax * w, originY + py - ay * h, w, h};
    if (pic) {
        // Cairo wants the top-left corner with y down: a box at y = 0 and 50 high on a 750 screen
        // starts at 700.
        cairo_set_source_surface(cr, pic, box.x, screenH - box.y - box.h);
        cairo_paint(cr);
    }
    if (e.contains("children"))
        for (const auto& child : e["children"])
            drawElement(cr, child, w, h, box.x, box.y, pictures, screenH);
}

} // namespace

bool writeMenuPreviews(const std::string& layoutJson, const std::map<std::string, cairo_surface_t*>& pictures,
                       const std::string& dir)
{
    const nlohmann::json doc = nlohmann::json::parse(layoutJson, nullptr, false);
    if (doc.is_discarded())
        return false;
    bool ok = true;
    for (int width : {1000, 1334, 1750}) {
        Surface s = newSurface(width, 750);
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        // Changes a copy, as the root takes a new size for each width and its children are laid
        // out against that size.
        nlohmann::json root = doc["root"];
        root["size"] = {width, 750};
        drawElement(cr, root, width, 750, 0, 0, pictures, 750);
        cairo_destroy(cr);
        ok &= writePng(s.get(), dir + "/menu-" + std::to_string(width) + ".png");
    }
    return ok;
}

} // namespace artgen
