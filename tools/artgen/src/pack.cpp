/*
 * Computes where trimmed frames lie on a shared sheet and renders the results as text. packSheet
 * sorts the frame indexes, then tries one sheet width after another, with tryPack feeding a fresh
 * Skyline each time, and keeps the tightest result. plistText turns the filled PackedSheet into a
 * property list, so it must run after packSheet has succeeded. animationXml is independent of both
 * and needs only its AnimationFile. Neither text function writes to disk; they return strings.
 */
#include "pack.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace artgen {

namespace {

// Bottom-left skyline: the sheet's filled outline as horizontal segments; a rectangle goes where its top ends
// lowest (ties: narrowest segment).
class Skyline {
public:
    // Starts with one segment across the whole width at height 0. From then on the segments run
    // from left to right without gaps and together span m_w; fits and add rely on that.
    Skyline(int w, int h) : m_w(w), m_h(h) { m_nodes.push_back({0, 0, w}); }

    // Tries the left end of every segment as the rectangle's left edge. On failure the outline and
    // the output coordinates are left untouched.
    bool insert(int w, int h, int& outX, int& outY)
    {
        // One more than any possible result, so the first position that fits wins. An index equal
        // to the node count means that none was found.
        int bestTop = m_h + 1, bestWidth = m_w + 1;
        std::size_t bestIndex = m_nodes.size();
        int bestY = 0;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            int y;
            if (!fits(i, w, h, y))
                continue;
            if (y + h < bestTop || (y + h == bestTop && m_nodes[i].w < bestWidth)) {
                bestTop = y + h;
                bestWidth = m_nodes[i].w;
                bestIndex = i;
                bestY = y;
            }
        }
        if (bestIndex == m_nodes.size())
            return false;
        outX = m_nodes[bestIndex].x;
        outY = bestY;
        add(bestIndex, outX, bestY + h, w);
        return true;
    }

private:
    struct Node {
        int x, y, w;
    };

    // Finds the lowest y at which a rectangle starting at segment i rests on everything beneath
    // it, which is the highest segment it spans. Over segments 100 wide at height 50 and 60 wide
    // at height 30, a rectangle 120 wide gets y = 50, and the space under its right end is lost.
    // After a false return y has no meaning.
    bool fits(std::size_t i, int w, int h, int& y) const
    {
        const int x = m_nodes[i].x;
        if (x + w > m_w)
            return false;
        int left = w;
        y = m_nodes[i].y;
        for (std::size_t j = i; left > 0; ++j) {
            if (j >= m_nodes.size())
                return false;
            y = std::max(y, m_nodes[j].y);
            if (y + h > m_h)
                return false;
            left -= m_nodes[j].w;
        }
        return true;
    }

    // Raises the outline over the placed rectangle. The new segment goes in front of the one it
    // starts on, then what it covers is cut away: fully covered segments are erased, and the first
    // one that sticks out is shortened and ends the loop. Placing width 102 and top 52 on an empty
    // 2048 sheet leaves {0, 52, 102} and {102, 0, 1946}.
    void add(std::size_t i, int x, int y, int w)
    {
        m_nodes.insert(m_nodes.begin() + static_cast<long>(i), Node{x, y, w});
        for (std::size_t j = i + 1; j < m_nodes.size();) {
            Node& prev = m_nodes[j - 1];
            Node& n = m_nodes[j];
            if (n.x < prev.x + prev.w) {
                const int shrink = prev.x + prev.w - n.x;
                n.x += shrink;
                n.w -= shrink;
                if (n.w <= 0) {
                    m_nodes.erase(m_nodes.begin() + static_cast<long>(j));
                    continue;
                }
            }
            break;
        }
        // Joins neighbours of equal height, so the tie rule in insert sees the true width of a
        // ledge. The index stays put after a join because the next segment may match as well.
        for (std::size_t j = 0; j + 1 < m_nodes.size();) {
            if (m_nodes[j].y == m_nodes[j + 1].y) {
                m_nodes[j].w += m_nodes[j + 1].w;
                m_nodes.erase(m_nodes.begin() + static_cast<long>(j) + 1);
            } else {
                ++j;
            }
        }
    }

    int m_w, m_h;
    std::vector<Node> m_nodes;
};

// Places the frames in the given order and stops at the first that does not fit. Earlier frames
// have received coordinates by then, so callers should pass a copy.
bool tryPack(std::vector<PackedFrame>& frames, const std::vector<std::size_t>& order, int w, int h)
{
    Skyline sky(w, h);
    for (std::size_t i : order) {
        PackedFrame& f = frames[i];
        int x, y;
        // The padding is reserved to the right of and above each frame, so a 100 x 50 frame takes
        // 102 x 52. It counts against the sheet's limit too.
        if (!sky.insert(f.trimmed.w + kFramePadding, f.trimmed.h + kFramePadding, x, y))
            return false;
        f.x = x;
        f.y = y;
    }
    return true;
}

std::string rectText(int x, int y, int w, int h)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return buf;
}

std::string pairText(int a, int b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%d,%d}", a, b);
    return buf;
}

// Escapes what matters in element text. Quotes stay as they are, so the result is not meant for
// attribute values.
std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
    return out;
}

} // namespace

// On success both frames and sheet.frames hold the positions, in the caller's order, since only an
// index list is sorted. On failure neither argument is changed. An empty list succeeds with a 0 x
// 0 sheet.
bool packSheet(std::vector<PackedFrame>& frames, PackedSheet& sheet)
{
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest, then by name, so frames with different names are placed the same
    // way whatever order they arrive in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Rect &ra = frames[a].trimmed, &rb = frames[b].trimmed;
        if (ra.h != rb.h)
            return ra.h > rb.h;
        if (ra.w != rb.w)
            return ra.w > rb.w;
        return frames[a].name < frames[b].name;
    });
    // Every width the frames allow, on a sheet as high as a sheet may be: the one whose frames end in the
    // smallest rectangle wins (the narrower on a tie). Every row and column beyond the frames would be decoded,
    // uploaded and kept in memory for nothing; the children's sheets, packed on power-of-two sheets and cut
    // where the frames ended, were a quarter empty.
    int widest = 0;
    // No sheet narrower than the widest padded frame can work, so the search starts there. If that
    // exceeds the limit, the single width tried fails and the function returns false.
    for (const PackedFrame& f : frames)
        widest = std::max(widest, f.trimmed.w + kFramePadding);
    long bestArea = -1;
    std::vector<PackedFrame> best;
    for (int w = std::min(widest, kMaxSheetSide); w <= kMaxSheetSide; ++w) {
        std::vector<PackedFrame> placed = frames;
        if (!tryPack(placed, order, w, kMaxSheetSide))
            continue;
        int right = 0, top = 0;
        for (const PackedFrame& f : placed) {
            // Measured without padding, so the outermost frames end flush with the sheet's edge.
            right = std::max(right, f.x + f.trimmed.w);
            top = std::max(top, f.y + f.trimmed.h);
        }
        if (bestArea < 0 || long(right) * top < bestArea) {
            bestArea = long(right) * top;
            best = std::move(placed);
            sheet.w = right;
            sheet.h = top;
        }
    }
    if (bestArea < 0)
        return false;
    // Copied before the move on the next line, which gives up the contents of best.
    frames = best;
    sheet.frames = std::move(best);
    return true;
}

std::string plistText(const PackedSheet& sheet, const std::string& textureFileName)
{
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PackedFrame& f : sheet.frames) {
        // The offset runs from the centre of the source picture to the centre of the kept part,
        // doubled first to stay in integers. A part at x = 10, 60 wide, in a source 100 wide gives
        // (20 + 60 - 100) / 2 = -10. The vertical one is negated because the offset counts
        // upwards, so the same numbers give 10. Odd sums are cut towards zero.
        const int ox = (2 * f.trimmed.x + f.trimmed.w - f.sourceW) / 2;
        const int oy = -(2 * f.trimmed.y + f.trimmed.h - f.sourceH) / 2;
        o << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>" << rectText(f.x, f.y, f.trimmed.w, f.trimmed.h)
          << "</string>\n"
          << "            <key>offset</key>\n            <string>" << pairText(ox, oy) << "</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>"
          << rectText(f.trimmed.x, f.trimmed.y, f.trimmed.w, f.trimmed.h) << "</string>\n"
          << "            <key>sourceSize</key>\n            <string>" << pairText(f.sourceW, f.sourceH)
          << "</string>\n        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureFileName) << "</string>\n"
      << "        <key>size</key>\n        <string>" << pairText(sheet.w, sheet.h) << "</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureFileName) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

// Lists the property lists first, then each animation with its frames in playing order. %g writes
// delays without trailing zeros, so 0.10 becomes 0.1.
std::string animationXml(const AnimationFile& file)
{
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n";
    for (const std::string& p : file.plists)
        o << "    <plist>" << xmlEscape(p) << "</plist>\n";
    for (const Animation& a : file.animations) {
        char delay[32];
        std::snprintf(delay, sizeof delay, "%g", a.delay);
        o << "    <animation>\n        <name>" << xmlEscape(a.name) << "</name>\n        <delay>" << delay
          << "</delay>\n";
        for (const std::string& f : a.frames)
            o << "        <spriteFrame>" << xmlEscape(f) << "</spriteFrame>\n";
        o << "    </animation>\n";
    }
    o << "</animations>\n";
    return o.str();
}

} // namespace artgen
