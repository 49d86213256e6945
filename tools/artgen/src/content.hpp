// What the generator makes: picture files, atlases of sprite frames, animation-definition files and plain text
// files. Each art module fills a Content with descriptions; the build turns them into files.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace artgen {

// Draws a picture of the given size into cr (origin top left, y down, 1 unit = 1 design point).
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Picture {
    std::string name; // file path under the assets root, or frame name
    int w = 0, h = 0;
    DrawFn draw;
    bool alone = false; // kept off its folder's picture sheet
};

struct Atlas {
    std::string path; // plist path under the assets root; the sheet is the PNG beside it
    bool trim = true;
    std::vector<Picture> frames;

    Atlas& frame(const std::string& name, int w, int h, DrawFn draw);
};

struct Animation {
    std::string name;
    double delay = 0.1;
    std::vector<std::string> frames;
};

struct AnimationFile {
    std::string path;
    std::vector<std::string> plists; // relative to the folder of the file
    std::vector<Animation> animations;

    AnimationFile& plist(const std::string& name);
    AnimationFile& animation(const std::string& name, double delay, std::vector<std::string> frames);
};

struct TextFile {
    std::string path;
    std::string text;
};

class Content {
public:
    void image(const std::string& path, int w, int h, DrawFn draw);
    // A picture drawn only by another scene than its folder's: off the folder's sheet, so that the folder's own
    // scene does not decode it with the sheet.
    void imageAlone(const std::string& path, int w, int h, DrawFn draw);
    Atlas& atlas(const std::string& path, bool trim = true);
    AnimationFile& animations(const std::string& path);
    void textFile(const std::string& path, std::string text);

    const std::vector<Picture>& images() const { return m_images; }
    const std::vector<std::unique_ptr<Atlas>>& atlases() const { return m_atlases; }
    const std::vector<std::unique_ptr<AnimationFile>>& animationFiles() const { return m_animationFiles; }
    const std::vector<TextFile>& textFiles() const { return m_textFiles; }

private:
    std::vector<Picture> m_images;
    std::vector<std::unique_ptr<Atlas>> m_atlases;
    std::vector<std::unique_ptr<AnimationFile>> m_animationFiles;
    std::vector<TextFile> m_textFiles;
};

// printf-style name helper: fmt("sui%02d.png", 3) == "sui03.png".
std::string fmt(const char* pattern, int a);
std::string fmt(const char* pattern, int a, int b);

// The art modules, one per asset folder group.
void addCommon(Content& c);   // res/ and btn/
void addMainMenu(Content& c); // mainScene/
void addTurkey(Content& c);   // turkeyScene/
void addOven(Content& c);     // kaoxiang/ and animations/
void addTable(Content& c);    // eatScene/
void addPie(Content& c);      // paiScene/
void addCake(Content& c);     // cateScene/
void addJuice(Content& c);    // juiceScene/

} // namespace artgen
