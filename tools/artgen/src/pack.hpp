// Packing frames into one sprite sheet and writing the sheet's property list.
#pragma once

#include <string>
#include <vector>

#include "content.hpp"
#include "raster.hpp"

namespace artgen {

inline constexpr int kMaxSheetSide = 2048;
inline constexpr int kFramePadding = 2;
// The largest side of a picture that goes onto its folder's picture sheet.
inline constexpr int kPictureSheetMaxSide = 1024;

struct PackedFrame {
    std::string name;
    int sourceW = 0, sourceH = 0;
    Rect trimmed;     // the kept part, in the source picture
    int x = 0, y = 0; // where it lies in the sheet
};

struct PackedSheet {
    int w = 0, h = 0;
    std::vector<PackedFrame> frames; // in the order the atlas listed them
};

// Places every frame (sizes from the trimmed rectangles) on the sheet of the smallest area, of any width and
// height up to 2048, that ends where its frames end. False when they do not fit on 2048 x 2048.
bool packSheet(std::vector<PackedFrame>& frames, PackedSheet& sheet);

std::string plistText(const PackedSheet& sheet, const std::string& textureFileName);
std::string animationXml(const AnimationFile& file);

} // namespace artgen
