/*
 * Turns a described Content into files on disk. run() lets the art modules fill one Content, stops
 * if names clash or an animation does not resolve, and indexes the result for the manifest check.
 * It then renders the chosen pictures in parallel into one list of jobs. The surfaces in that list
 * are the shared state: atlas sheets, folder picture sheets and gallery pages are all composed
 * from them, so rendering has to finish before packing starts. Failed writes are counted instead
 * of ending the run, and show up in the exit status.
 */
#include "build.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "gallery.hpp"
#include "pack.hpp"
#include "preview.hpp"
#include "raster.hpp"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// Calls fn once for each index below n and returns when all calls are done. fn runs on several
// threads at once, so calls for different indices must not touch the same data without protection.
// With jobs at 1 or less everything runs on the calling thread.
void parallelFor(std::size_t n, int jobs, const std::function<void(std::size_t)>& fn)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands out each index once. Every thread fetches one index past the
        // end before it stops: with n = 3 and two threads, next finishes at 5.
        for (std::size_t i = next++; i < n; i = next++)
            fn(i);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker too.
    for (int t = 1; t < jobs; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();
}

// Keeps the trailing slash so that the result can be put straight before a file name: "a/b.plist"
// gives "a/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Drops the last six characters without looking at them, so the path has to end in ".plist":
// "a/b.plist" becomes "a/b.png".
std::string sheetPathOf(const std::string& plistPath)
{
    return plistPath.substr(0, plistPath.size() - std::string(".plist").size()) + ".png";
}

// Binary mode keeps line endings as they are in text. A stream that failed to open stays failed
// through the insertion, so the one test afterwards covers opening as well.
bool writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
    return bool(out);
}

// An empty prefix matches every string, which is how an empty Options::only selects everything.
bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Frame names share one engine-wide cache, so a name drawn twice would silently replace the other picture.
bool namesAreUnique(const Content& content)
{
    std::map<std::string, std::string> seen;
    // Only a flag, not an early return, so that one run reports all the clashes.
    bool ok = true;
    for (const auto& atlas : content.atlases()) {
        for (const Picture& f : atlas->frames) {
            // emplace leaves an existing entry alone, so the message names the atlas that used the
            // frame name first. Both names are the same when one atlas repeats a frame.
            auto [it, fresh] = seen.emplace(f.name, atlas->path);
            if (!fresh) {
                std::fprintf(stderr, "artgen: frame %s is in both %s and %s\n", f.name.c_str(), it->second.c_str(),
                             atlas->path.c_str());
                ok = false;
            }
        }
    }
    // Picture files are compared only with each other; a file and an atlas frame may carry the
    // same name.
    std::set<std::string> files;
    for (const Picture& p : content.images()) {
        if (!files.insert(p.name).second) {
            std::fprintf(stderr, "artgen: picture %s is drawn twice\n", p.name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Every frame an animation names must come from an atlas the same file loads.
bool animationsResolve(const Content& content)
{
    std::map<std::string, const Atlas*> atlases;
    for (const auto& atlas : content.atlases())
        atlases[atlas->path] = atlas.get();
    bool ok = true;
    for (const auto& file : content.animationFiles()) {
        std::set<std::string> frames;
        for (const std::string& p : file->plists) {
            // Plist names are relative to the animation file: "x/defs.xml" listing "y.plist" looks
            // for the atlas "x/y.plist".
            auto it = atlases.find(folderOf(file->path) + p);
            if (it == atlases.end()) {
                std::fprintf(stderr, "artgen: %s lists the unknown atlas %s\n", file->path.c_str(), p.c_str());
                ok = false;
                // An unknown atlas adds no frames, so animations that use it can cause further
                // messages below.
                continue;
            }
            for (const Picture& f : it->second->frames)
                frames.insert(f.name);
        }
        for (const Animation& a : file->animations)
            for (const std::string& f : a.frames)
                if (!frames.count(f)) {
                    std::fprintf(stderr, "artgen: animation %s in %s names the unknown frame %s\n", a.name.c_str(),
                                 file->path.c_str(), f.c_str());
                    ok = false;
                }
    }
    return ok;
}

// Pictures small enough to share a folder's sheet with others; backgrounds the size of the window stay alone,
// and so do the pictures another scene draws.
bool fitsPictureSheet(const Picture& picture)
{
    return !picture.alone && picture.w <= kPictureSheetMaxSide && picture.h <= kPictureSheetMaxSide;
}

// The folder's pictures on one sheet, "pictures.png" with "pictures.plist" naming each frame by its file name,
// untrimmed so that a sprite drawn from the sheet is the picture itself. When they do not all fit, the largest
// stay out until the rest do. Nothing is written for a folder with fewer than two pictures.
template <class JobT> bool writePictureSheet(const std::string& folder, std::vector<JobT*> jobs, const fs::path& out)
{
    // Smallest area first, so that pop_back() removes the largest. The stable sort keeps pictures
    // of equal area in the order they were described, which keeps the choice repeatable.
    std::stable_sort(jobs.begin(), jobs.end(), [](const JobT* a, const JobT* b) {
        return long(a->picture->w) * a->picture->h < long(b->picture->w) * b->picture->h;
    });
    // When packing fails, continue runs pop_back() and the next try has one picture fewer. jobs is
    // the function's own copy, so the caller's list is untouched, and a picture left out still has
    // the PNG written by the render pass.
    for (; jobs.size() >= 2; jobs.pop_back()) {
        std::vector<PackedFrame> frames;
        for (const JobT* job : jobs) {
            const Picture& p = *job->picture;
            // folder must be the leading part of every name, as the grouping in run() ensures:
            // with "btn/", the picture "btn/ok.png" becomes the frame "ok.png". The full-size
            // rectangle is what keeps it untrimmed.
            frames.push_back(PackedFrame{p.name.substr(folder.size()), p.w, p.h, Rect{0, 0, p.w, p.h}, 0, 0});
        }
        PackedSheet sheet;
        if (!packSheet(frames, sheet))
            continue;
        Surface sheetSurface = newSurface(sheet.w, sheet.h);
        // Cairo requires a flush before the pixels of a surface are accessed directly.
        cairo_surface_flush(sheetSurface.get());
        for (std::size_t k = 0; k < jobs.size(); ++k) {
            // Pairs frames with jobs by position, so packSheet has to return the frames in the
            // order it was given them.
            const PackedFrame& f = sheet.frames[k];
            blit(jobs[k]->surface.get(), f.trimmed, sheetSurface.get(), f.x, f.y);
            extrudeEdges(sheetSurface.get(), f.x, f.y, f.trimmed.w, f.trimmed.h);
        }
        // The plist is written only if the PNG was, and it names the PNG without a folder because
        // the two lie side by side.
        return writePng(sheetSurface.get(), (out / (folder + "pictures.png")).string(), true) &&
               writeText(out / (folder + "pictures.plist"), plistText(sheet, "pictures.png"));
    }
    return true;
}

} // namespace

// Gathers names only and renders nothing, so the manifest can be checked without drawing. An atlas
// enters two files, its plist and the PNG beside it. The picture sheets that writePictureSheet may
// add are not entered.
Index indexOf(const Content& content)
{
    Index index;
    for (const Picture& p : content.images())
        index.files.insert(p.name);
    for (const auto& atlas : content.atlases()) {
        index.files.insert(atlas->path);
        index.files.insert(sheetPathOf(atlas->path));
        // Taking the reference creates the entry, so an atlas without frames still appears as a
        // key.
        auto& frames = index.atlasFrames[atlas->path];
        for (const Picture& f : atlas->frames)
            frames.insert(f.name);
    }
    for (const auto& file : content.animationFiles()) {
        index.files.insert(file->path);
        auto& plists = index.defsPlists[file->path];
        for (const std::string& p : file->plists)
            plists.push_back(folderOf(file->path) + p);
        auto& anims = index.defsAnims[file->path];
        // If a file defines an animation name twice, the later frame count replaces the earlier
        // one.
        for (const Animation& a : file->animations)
            anims[a.name] = int(a.frames.size());
    }
    for (const TextFile& t : content.textFiles()) {
        index.files.insert(t.path);
        index.textFiles[t.path] = t.text;
    }
    return index;
}

// Returns 0 on success and 1 when the content is inconsistent, a strict manifest check finds
// something missing, or a write fails.
int run(const Options& options)
{
    Content content;
    addCommon(content);
    addMainMenu(content);
    addTurkey(content);
    addOven(content);
    addTable(content);
    addPie(content);
    addCake(content);
    addJuice(content);
    if (!namesAreUnique(content) || !animationsResolve(content))
        return 1;

    int failures = 0;
    const Index index = indexOf(content);
    if (!options.manifest.empty()) {
        const int missing = checkManifest(index, options.manifest);
        // A mismatch does not stop the build even when strict is set; the files are still written
        // and only the exit status changes.
        if (missing > 0) {
            std::fprintf(stderr, "artgen: %d manifest entr%s not provided\n", missing, missing == 1 ? "y" : "ies");
            if (options.strict)
                ++failures;
        }
    }
    // With nowhere to write, the run is a check only and ends before any drawing.
    if (options.outDir.empty() && options.galleryDir.empty())
        return failures ? 1 : 0;

    // hardware_concurrency() may return 0 when the count is unknown, hence the minimum of 1.
    const int jobs = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    const fs::path out(options.outDir);
    const bool keepForGallery = !options.galleryDir.empty();

    // One flat list of every picture to draw, images first, then atlas frames.
    struct Job {
        // Points into content, which must not gain pictures or frames while the jobs exist.
        const Picture* picture;
        const Atlas* atlas; // null for a picture file
        // Empty until the render pass, and empty again if that pass releases it early.
        Surface surface;
        Rect trimmed;
    };
    std::vector<Job> work;
    for (const Picture& p : content.images())
        if (startsWith(p.name, options.only))
            work.push_back(Job{&p, nullptr, nullptr, {}});
    std::vector<const Atlas*> atlases;
    for (const auto& atlas : content.atlases()) {
        // The filter looks at the atlas path and not at frame names, so an atlas is taken whole or
        // not at all.
        if (!startsWith(atlas->path, options.only))
            continue;
        atlases.push_back(atlas.get());
        for (const Picture& f : atlas->frames)
            work.push_back(Job{&f, atlas.get(), nullptr, {}});
    }

    // Folders are made before the threads start, for the whole index even when only a part is
    // drawn.
    if (!options.outDir.empty()) {
        std::set<fs::path> dirs;
        for (const std::string& f : index.files)
            dirs.insert((out / f).parent_path());
        for (const fs::path& d : dirs)
            fs::create_directories(d);
    }

    std::atomic<int> writeErrors{0};
    // Each call works on its own element and the vector no longer grows, so the list needs no
    // lock.
    parallelFor(work.size(), jobs, [&](std::size_t i) {
        Job& job = work[i];
        job.surface = render(*job.picture);
        if (job.atlas) {
            job.trimmed =
                job.atlas->trim ? opaqueBounds(job.surface.get()) : Rect{0, 0, job.picture->w, job.picture->h};
        } else if (!options.outDir.empty()) {
            if (!writePng(job.surface.get(), (out / job.picture->name).string(), true))
                ++writeErrors;
            // A surface is kept only if something later reads it: the gallery, or a picture sheet
            // in a whole build. Without a gallery, a picture too large for a sheet is released as
            // soon as its PNG is written, which holds memory down.
            if (!keepForGallery && !(options.only.empty() && fitsPictureSheet(*job.picture)))
                job.surface.reset();
        }
    });

    if (!options.outDir.empty()) {
        // Keeps each atlas's jobs in the order its frames were described, and the sheet entries
        // are matched to them by position below.
        std::map<const Atlas*, std::vector<Job*>> byAtlas;
        for (Job& job : work)
            if (job.atlas)
                byAtlas[job.atlas].push_back(&job);
        parallelFor(atlases.size(), jobs, [&](std::size_t i) {
            const Atlas* atlas = atlases[i];
            std::vector<Job*>& jobsOf = byAtlas[atlas];
            std::vector<PackedFrame> frames;
            for (Job* job : jobsOf)
                frames.push_back(PackedFrame{job->picture->name, job->picture->w, job->picture->h, job->trimmed, 0, 0});
            PackedSheet sheet;
            // Unlike a picture sheet, an atlas must hold all its frames, so none are dropped to
            // make it fit. The return leaves only this atlas; the others carry on.
            if (!packSheet(frames, sheet)) {
                std::fprintf(stderr, "artgen: the frames of %s do not fit on a %dx%d sheet\n", atlas->path.c_str(),
                             kMaxSheetSide, kMaxSheetSide);
                ++writeErrors;
                return;
            }
            Surface sheetSurface = newSurface(sheet.w, sheet.h);
            cairo_surface_flush(sheetSurface.get());
            for (std::size_t k = 0; k < jobsOf.size(); ++k)
                blit(jobsOf[k]->surface.get(), sheet.frames[k].trimmed, sheetSurface.get(), sheet.frames[k].x,
                     sheet.frames[k].y);
            const std::string sheetPath = sheetPathOf(atlas->path);
            if (!writePng(sheetSurface.get(), (out / sheetPath).string(), true))
                ++writeErrors;
            if (!writeText(out / atlas->path, plistText(sheet, fs::path(sheetPath).filename().string())))
                ++writeErrors;
        });
        // A sheet is made of every folder's pictures at once, so only a whole build writes them.
        if (options.only.empty()) {
            std::map<std::string, std::vector<Job*>> byFolder;
            for (Job& job : work)
                if (!job.atlas && fitsPictureSheet(*job.picture))
                    byFolder[folderOf(job.picture->name)].push_back(&job);
            for (auto& [folder, jobsOf] : byFolder)
                if (!writePictureSheet(folder, jobsOf, out))
                    ++writeErrors;
        }
        for (const auto& file : content.animationFiles())
            if (startsWith(file->path, options.only) && !writeText(out / file->path, animationXml(*file)))
                ++writeErrors;
        for (const TextFile& t : content.textFiles())
            if (startsWith(t.path, options.only) && !writeText(out / t.path, t.text))
                ++writeErrors;
    }

    if (keepForGallery) {
        // The entries borrow the surfaces, which the jobs in work go on owning.
        std::vector<GalleryEntry> entries;
        for (const Job& job : work) {
            const std::string& where = job.atlas ? job.atlas->path : job.picture->name;
            // Groups by the first folder, not the innermost: "a/b/c.png" goes under "a". A frame
            // is grouped by the path of its atlas.
            const auto slash = where.find('/');
            entries.push_back(GalleryEntry{slash == std::string::npos ? "res" : where.substr(0, slash),
                                           job.picture->name, job.surface.get()});
        }
        if (!writeGallery(entries, options.galleryDir, jobs))
            ++writeErrors;
        auto layout = index.textFiles.find("mainScene/MainLayer.csb");
        if (layout != index.textFiles.end()) {
            // Holds picture files only, and under a filter just the ones that were drawn.
            std::map<std::string, cairo_surface_t*> pictures;
            for (const Job& job : work)
                if (!job.atlas)
                    pictures[job.picture->name] = job.surface.get();
            if (!writeMenuPreviews(layout->second, pictures, options.galleryDir))
                ++writeErrors;
        }
        // Files and frames share this map. Atlas frames come later in work, so a frame replaces a
        // file of the same name.
        std::map<std::string, cairo_surface_t*> byName;
        for (const Job& job : work)
            byName[job.picture->name] = job.surface.get();
        // Tries the name as given, then under "res/", so "ok.png" can find "res/ok.png". Returns
        // null when neither was drawn.
        const PictureLookup lookup = [&](const std::string& name) -> cairo_surface_t* {
            auto it = byName.find(name);
            if (it != byName.end())
                return it->second;
            it = byName.find("res/" + name);
            return it != byName.end() ? it->second : nullptr;
        };
        if (!writeSceneMocks(lookup, options.galleryDir))
            ++writeErrors;
    }
    return (failures || writeErrors) ? 1 : 0;
}

} // namespace artgen
