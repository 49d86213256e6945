// velmora_artgen: draws the game's pictures, atlases, animation definitions and menu layout.
//
//   velmora_artgen --out ASSETS_DIR [--manifest FILE [--strict]] [--gallery DIR] [--only PREFIX] [--jobs N]
//   velmora_artgen --icons HICOLOR_DIR      the application icon in every hicolor size
#include <cstdio>
#include <cstdlib>
#include <string>

#include "build.hpp"
#include "icon.hpp"

int main(int argc, char** argv)
{
    artgen::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--out")
            options.outDir = value();
        else if (arg == "--gallery")
            options.galleryDir = value();
        else if (arg == "--manifest")
            options.manifest = value();
        else if (arg == "--only")
            options.only = value();
        else if (arg == "--jobs")
            options.jobs = std::atoi(value().c_str());
        else if (arg == "--strict")
            options.strict = true;
        else if (arg == "--icons")
            return artgen::writeAppIcons(value()) ? 0 : 1;
        else {
            std::fprintf(stderr, "usage: velmora_artgen --out DIR [--manifest FILE [--strict]] [--gallery DIR] "
                                 "[--only PREFIX] [--jobs N]\n       velmora_artgen --icons DIR\n");
            return 2;
        }
    }
    return artgen::run(options);
}
