// Turning the described content into files, contact sheets and a self-check against the manifest.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content.hpp"

namespace artgen {

struct Options {
    std::string outDir;     // assets root to write; empty writes nothing
    std::string galleryDir; // contact sheets; empty writes none
    std::string manifest;   // manifest to check the content against; empty checks nothing
    std::string only;       // restrict pictures and atlases to paths starting with this
    bool strict = false;    // a manifest mismatch fails the run
    int jobs = 0;           // worker threads; 0 = one per core
};

// What the content provides, by the names the game looks things up with.
struct Index {
    std::set<std::string> files;                                 // every file path under the assets root
    std::map<std::string, std::set<std::string>> atlasFrames;    // plist path -> frame names
    std::map<std::string, std::vector<std::string>> defsPlists;  // definition file -> plist paths (resolved)
    std::map<std::string, std::map<std::string, int>> defsAnims; // definition file -> animation -> frames
    std::map<std::string, std::string> textFiles;                // path -> contents
};

Index indexOf(const Content& content);
// Returns the number of manifest entries the content does not satisfy (each is logged).
int checkManifest(const Index& index, const std::string& manifestPath);
int run(const Options& options);

} // namespace artgen
