// The generated content as the game sees it: every name of tools/artgen/manifest.txt is looked up through the
// engine (search paths, frame, animation and texture caches, layout reader, sound engine) and the game's own
// animation-definition reader, each scene starting from empty caches as it does when the menu opens it.
#include "LogCapture.h"

#include "AnimatePacker.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/AutoreleasePool.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/GLView.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/platform/PlistValue.h"
#include "ve/platform/SAXParser.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Image.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"
#include "ve/ui/Helper.h"
#include "ve/ui/LayoutReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELMORA_ASSETS_DIR
#error "content tests need VELMORA_ASSETS_DIR, the build's generated assets"
#endif
#ifndef VELMORA_CONTENT_MANIFEST
#error "content tests need VELMORA_CONTENT_MANIFEST, the list of names the scenes use"
#endif

using namespace ve;

namespace {

// The game's search folders, in the order the start-up registers them.
const char* const kSearchPaths[] = {"res",   "paiScene",   "animations", "btn",       "cateScene", "eatScene",
                                    "fonts", "juiceScene", "kaoxiang",   "mainScene", "sound",     "turkeyScene"};
constexpr int kMaxSheetSide = 2048;
constexpr float kDesignHeight = 750;

// Manifest ---------------------------------------------------------------------------------------------------

struct Entry {
    std::string scene;
    std::string kind;
    std::string name;
    std::string atlas; // frame: the atlas that must hold it, "" for any
    int minFrames = 0; // anim
    int line = 0;

    // Opens the failure messages of the tests. Entries that came from one range share the line
    // number and differ in their name.
    std::string where() const
    {
        return "manifest line " + std::to_string(line) + " (scene " + scene + "): " + kind + " " + name;
    }
};

// Entries keep the order of the manifest. loadScene loads files in that order, so it decides which
// file wins when two of them register the same name.
struct SceneEntries {
    std::string name;
    std::vector<Entry> entries;

    // The pointers lead into entries, so they hold only while that vector is left alone. The tests
    // ask for them after the manifest has been read completely.
    std::vector<const Entry*> ofKind(const std::string& kind) const
    {
        std::vector<const Entry*> out;
        for (const Entry& e : entries)
            if (e.kind == kind)
                out.push_back(&e);
        return out;
    }
};

struct Manifest {
    std::vector<SceneEntries> scenes;
    // Reading goes on after a bad line and collects its message here, so one run shows the
    // problems of the whole manifest. SetUp reports them in each test.
    std::vector<std::string> errors;

    // Every entry of a kind, each name once (the first scene that names it).
    std::vector<const Entry*> unique(const std::string& kind) const
    {
        std::vector<const Entry*> out;
        std::set<std::string> seen;
        for (const SceneEntries& scene : scenes)
            for (const Entry* e : scene.ofKind(kind))
                if (seen.insert(e->name).second)
                    out.push_back(e);
        return out;
    }
};

// Fills the one printf field ("%d", "%02d") of a name; nullopt when there is not exactly one.
std::optional<std::string> fillField(const std::string& pattern, int n)
{
    // "%02d" with 7 gives "07", "%2d" gives " 7" and "%d" gives "7". As with printf, a number
    // wider than its field is kept whole: "%02d" with 123 gives "123".
    static const std::regex field("%(0?)([0-9]*)d");
    std::smatch m;
    // The second test refuses a '%' after the field and the third one before it. In "50%_%d" the
    // field is found at position 4 but the first '%' is at 2, so the name is refused.
    if (!std::regex_search(pattern, m, field) || pattern.find('%', m.position(0) + 1) != std::string::npos ||
        pattern.find('%') != static_cast<std::size_t>(m.position(0)))
        return std::nullopt;
    std::string digits = std::to_string(n);
    std::size_t width = m[2].length() ? std::stoul(m[2].str()) : 0;
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), m[1].length() ? '0' : ' ');
    return m.prefix().str() + digits + m.suffix().str();
}

Manifest readManifest(const std::string& path)
{
    // The fewest and the most values that may follow the name and its range. A frame may add the
    // atlas that must hold it, an anim must give its least frame count, and the other kinds take
    // nothing. The keys are also the list of known kinds.
    static const std::map<std::string, std::pair<int, int>> kExtraCounts = {
        {"defs", {0, 0}}, {"plist", {0, 0}},  {"image", {0, 0}}, {"frame", {0, 1}},
        {"anim", {1, 1}}, {"layout", {0, 0}}, {"sound", {0, 0}}};
    static const std::regex range("([0-9]+)\\.\\.([0-9]+)");
    Manifest manifest;
    std::ifstream in(path);
    if (!in) {
        manifest.errors.push_back("cannot read " + path);
        return manifest;
    }
    std::string text;
    // The number goes up for blank lines, comments and refused lines too, as each continue passes
    // through the loop's increment.
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        if (tokens.empty() || tokens[0][0] == '#')
            continue;
        std::string at = "manifest line " + std::to_string(line) + ": ";
        if (tokens[0] == "scene") {
            if (tokens.size() != 2)
                manifest.errors.push_back(at + "a scene line names one scene");
            else
                manifest.scenes.push_back({tokens[1], {}});
            continue;
        }
        auto counts = kExtraCounts.find(tokens[0]);
        if (counts == kExtraCounts.end()) {
            manifest.errors.push_back(at + "unknown kind \"" + tokens[0] + "\"");
            continue;
        }
        if (manifest.scenes.empty() || tokens.size() < 2) {
            manifest.errors.push_back(at + "an entry needs a name and a scene above it");
            continue;
        }
        std::vector<std::string> names{tokens[1]};
        std::size_t next = 2;
        std::smatch m;
        // "frame walk_%02d.png 1..3" becomes walk_01.png, walk_02.png and walk_03.png. The whole
        // token has to match the range form; any other third token, such as an atlas name, is left
        // to be counted as a value.
        if (tokens.size() > 2 && std::regex_match(tokens[2], m, range)) {
            names.clear();
            for (int n = std::stoi(m[1].str()); n <= std::stoi(m[2].str()); ++n) {
                std::optional<std::string> name = fillField(tokens[1], n);
                if (!name) {
                    manifest.errors.push_back(at + "a range needs exactly one number field in " + tokens[1]);
                    // Dropping the names and leaving the loop gives one message for the line
                    // instead of one for each number of the range, and no entry with an unfilled
                    // name.
                    names.clear();
                    break;
                }
                names.push_back(*name);
            }
            next = 3;
        } else if (tokens[1].find('%') != std::string::npos) {
            manifest.errors.push_back(at + tokens[1] + " has a number field but no range");
            continue;
        }
        // What is left after the name and the range: "anim walk 8" has three tokens and next is 2,
        // so there is one extra, just what an anim needs.
        int extras = static_cast<int>(tokens.size() - next);
        if (extras < counts->second.first || extras > counts->second.second) {
            manifest.errors.push_back(at + "wrong number of values for " + tokens[0]);
            continue;
        }
        for (const std::string& name : names) {
            Entry e{manifest.scenes.back().name, tokens[0], name, "", 0, line};
            if (e.kind == "frame" && extras == 1)
                e.atlas = tokens[next];
            if (e.kind == "anim") {
                char* end = nullptr;
                e.minFrames = static_cast<int>(std::strtol(tokens[next].c_str(), &end, 10));
                // strtol stops at the first character that is no digit, so "8x" leaves end on the
                // 'x'; zero and negative counts fail the second test. The entry is added all the
                // same, since the error alone already fails the tests.
                if (*end || e.minFrames < 1)
                    manifest.errors.push_back(at + "the frame count must be a positive number");
            }
            manifest.scenes.back().entries.push_back(e);
        }
    }
    return manifest;
}

// Definition files ---------------------------------------------------------------------------------------------

// The game's reader, keeping each value's text as written, so that blanks the reader would take literally
// and values that land nowhere can be told.
class RecordingDelegator : public AnimateSaxDelegator {
public:
    struct Value {
        std::string element;
        std::string text;
    };

    void textHandler(void* ctx, const char* text, int len) override
    {
        // Indexed by the state of the base reader, so the order must match its state numbers.
        static const char* const kElements[] = {"",      "plist", "animation", "name",
                                                "delay", "flipX", "flipY",     "spriteFrame"};
        // State 2 stands for the animation element, which holds other elements and no value, so
        // its text is not recorded. The bounds test keeps a state without a name here from reading
        // past the table.
        if (state > 0 && state < static_cast<int>(std::size(kElements)) && state != 2) {
            std::string value(text, static_cast<std::size_t>(len));
            // A plist element may come before the animations, but the others describe the
            // animation they stand in. Before the first one there is nothing they could belong to.
            if (state != 1 && animates.empty())
                strays.push_back(kElements[state]);
            values.push_back({kElements[state], value});
        }
        // The text goes on to the game's reader unchanged, so plists and animates are filled just
        // as they are in the game.
        AnimateSaxDelegator::textHandler(ctx, text, len);
    }

    std::vector<Value> values;
    std::vector<std::string> strays; // value elements before the first animation
};

struct Definitions {
    // Stays false when the file is not found, the parser cannot start or the parse fails. The
    // lists may then be empty or cut short, so a test that depends on them has to look at this
    // first.
    bool parsed = false;
    std::string fullPath;
    std::vector<std::string> atlases; // full paths of the atlases it names
    RecordingDelegator reader;
};

// The slash is kept so that a file name can be appended directly: "a/b/c.plist" gives "a/b/". A
// path without a slash gives an empty string, which leaves the appended name as it is.
std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The result is never null; failure shows in parsed. The reader is part of the returned object, so
// what it recorded outlives the parser, which is local to this function.
std::unique_ptr<Definitions> readDefinitions(const std::string& name)
{
    auto defs = std::make_unique<Definitions>();
    defs->fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    SAXParser parser;
    if (defs->fullPath.empty() || !parser.init("UTF-8"))
        return defs;
    parser.setDelegator(&defs->reader);
    defs->parsed = parser.parse(defs->fullPath);
    // Atlas names are taken relative to the folder of the definition file and not looked up
    // through the search paths. Whether the files exist is left to the tests.
    for (const std::string& plist : defs->reader.plists)
        defs->atlases.push_back(folderOf(defs->fullPath) + plist);
    return defs;
}

// Atlases -----------------------------------------------------------------------------------------------------

struct AtlasFrame {
    std::string name;
    Rect rect; // in the sheet, as stored
    std::string offset;
    std::string sourceSize;
};

struct Atlas {
    std::string fullPath;
    std::string sheetPath;
    std::vector<AtlasFrame> frames;
    // Empty after a full read. Otherwise reading stopped at the problem, and frames holds only
    // what came before it.
    std::string error;
};

// "{{2,4},{30,40}}" gives x 2, y 4, width 30 and height 40. A blank in the format matches any
// amount of white space, none included, so the spacing of the file does not matter. out is written
// only when all four numbers were read.
bool readRect(const std::string& text, Rect& out)
{
    float v[4];
    if (std::sscanf(text.c_str(), " { {%f ,%f } , {%f ,%f } }", &v[0], &v[1], &v[2], &v[3]) != 4)
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The atlas as its file states it, read with the engine's property-list reader.
Atlas readAtlas(const std::string& fullPath)
{
    Atlas atlas;
    atlas.fullPath = fullPath;
    PlistValue root;
    if (!PlistValue::readFile(fullPath, root)) {
        atlas.error = "is not a readable property list";
        return atlas;
    }
    const PlistValue* frames = root.find("frames");
    const PlistValue* metadata = root.find("metadata");
    const PlistValue* sheet = metadata ? metadata->find("textureFileName") : nullptr;
    if (!frames || !frames->isDictionary() || !sheet) {
        atlas.error = "has no frames dictionary or no textureFileName";
        return atlas;
    }
    atlas.sheetPath = folderOf(fullPath) + sheet->asString();
    for (const auto& [name, dict] : frames->entries()) {
        AtlasFrame frame{name, {}, "", ""};
        const PlistValue* rect = dict.find("frame");
        if (!rect || !readRect(rect->asString(), frame.rect)) {
            atlas.error = "frame " + name + " has no readable rectangle";
            return atlas;
        }
        // A rotated frame states its size as it is shown, while it lies in the sheet on its side.
        // One of 30 x 40 covers 40 x 30 pixels there, and the bounds and pixel checks need that
        // area.
        if (const PlistValue* rotated = dict.find("rotated"); rotated && rotated->asBool())
            std::swap(frame.rect.size.width, frame.rect.size.height);
        // Offset and source size may be absent. They are kept as text because the only use made of
        // them is to compare two frames that share a name.
        if (const PlistValue* offset = dict.find("offset"))
            frame.offset = offset->asString();
        if (const PlistValue* size = dict.find("sourceSize"))
            frame.sourceSize = size->asString();
        atlas.frames.push_back(frame);
    }
    return atlas;
}

// The RGBA bytes of a rectangle of a decoded sheet; empty when it is not inside the sheet.
std::vector<std::uint8_t> pixelsOf(const Image& image, const Rect& rect)
{
    std::vector<std::uint8_t> out;
    int x0 = static_cast<int>(rect.getMinX()), y0 = static_cast<int>(rect.getMinY());
    int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    // Tested before any row is read, as the pointer arithmetic below has no bounds check of its
    // own.
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > image.getWidth() || y0 + h > image.getHeight())
        return out;
    for (int y = y0; y < y0 + h; ++y) {
        // Rows lie one after the other at four bytes a pixel: in a sheet 100 pixels wide, pixel
        // (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
        const std::uint8_t* row = image.getData().data() + (static_cast<std::size_t>(y) * image.getWidth() + x0) * 4;
        out.insert(out.end(), row, row + static_cast<std::size_t>(w) * 4);
    }
    return out;
}

// Each record starts with a line break, so the result can be appended to a message as it is. It is
// empty when nothing at Warn or above was logged, and the layout test uses that as its sign of a
// load without complaints.
std::string joinRecords(const std::vector<LogRecord>& records)
{
    std::string out;
    for (const LogRecord& r : records)
        if (r.priority >= LogPriority::Warn)
            out += "\n    [" + r.tag + "] " + r.message;
    return out;
}

// Inner lies within outer and is not empty; a thousandth of a point covers rounding in the transforms.
bool within(const Rect& outer, const Rect& inner)
{
    constexpr float e = 1e-3f;
    return inner.size.width > 0 && inner.size.height > 0 && inner.getMinX() >= outer.getMinX() - e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMaxY() <= outer.getMaxY() + e;
}

// Looks at the two ends only, so blanks inside a value are allowed. An empty string gives false
// and needs a test of its own. The casts are needed because isspace is undefined for negative
// values, which a char of UTF-8 text can have.
bool hasSurroundingBlank(const std::string& s)
{
    return !s.empty() &&
           (std::isspace(static_cast<unsigned char>(s.front())) || std::isspace(static_cast<unsigned char>(s.back())));
}

// The upright box around the node in world coordinates, which nodes at any depth of the tree
// share. All four corners are converted because a turned or mirrored node can have its least x or
// y at any of them.
Rect boundsInRoot(const Node* node)
{
    const Size& size = node->getContentSize();
    Vec2 corners[] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                      node->convertToWorldSpace({0, size.height}),
                      node->convertToWorldSpace({size.width, size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Walks the tree depth first, the node itself before its children. dynamic_cast also accepts
// classes derived from T, so a specialised button is found as a button.
template <typename T> void collect(Node* node, std::vector<T*>& out)
{
    if (auto* widget = dynamic_cast<T*>(node))
        out.push_back(widget);
    for (Node* child : node->getChildren())
        collect(child, out);
}

} // namespace

// One GL context, the assets root and the game's search paths for the whole suite.
class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The director is reset before the view is set, so nothing left in it by another suite is
        // carried over. The view is made only if there is a context; without one, SetUp stops each
        // test with a message.
        Director::getInstance()->reset();
        s_pContext = HeadlessContext::create(64, 64).release();
        if (s_pContext)
            Director::getInstance()->setOpenGLView(GLView::create({1334, kDesignHeight}));
        // A new instance starts without search paths or a root set earlier in the process, so
        // names can only be found in the folders registered here.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(VELMORA_ASSETS_DIR);
        for (const char* path : kSearchPaths)
            FileUtils::getInstance()->addSearchPath(path);
        s_pManifest = new Manifest(readManifest(VELMORA_CONTENT_MANIFEST));
    }

    static void TearDownTestSuite()
    {
        SimpleAudioEngine::end();
        Director::getInstance()->reset();
        // The context goes after the audio engine and the director have been shut down, since GL
        // objects can only be released while their context exists.
        delete s_pContext;
        s_pContext = nullptr;
        FileUtils::destroyInstance();
        delete s_pManifest;
        s_pManifest = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the body of the test from running, so the tests can use
        // the context and the manifest without checking them. Manifest errors are not fatal: the
        // test is marked as failed but still runs and reports what it finds.
        ASSERT_NE(s_pContext, nullptr) << "no headless GL context";
        for (const std::string& error : s_pManifest->errors)
            ADD_FAILURE() << error;
        ASSERT_FALSE(s_pManifest->scenes.empty()) << "the manifest names no scene";
    }

    // Releases the autoreleased objects of the test, so that they neither pile up over the suite
    // nor outlive the context.
    void TearDown() override { AutoreleasePool::current().drain(); }

    static const Manifest& manifest() { return *s_pManifest; }

    static std::string relative(const std::string& fullPath)
    {
        std::string root = std::string(VELMORA_ASSETS_DIR) + "/";
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the root. A path outside the root is returned whole.
        return fullPath.rfind(root, 0) == 0 ? fullPath.substr(root.size()) : fullPath;
    }

    // Empties the caches and loads what the scene loads, in its order; the warnings and errors logged.
    static std::vector<LogRecord> loadScene(const SceneEntries& scene)
    {
        // Both caches are shared by the whole process. Without emptying them, a frame or animation
        // left by the scene before could hide that this one does not load it itself.
        AnimationCache::getInstance()->removeAllAnimations();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        LogCapture log;
        for (const Entry& e : scene.entries) {
            if (e.kind == "defs")
                AnimatePacker::getInstance()->loadAnimations(e.name.c_str());
            else if (e.kind == "plist")
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(e.name);
        }
        std::vector<LogRecord> out;
        // Records are copied out because log ends with this function. Entries of the other kinds
        // are not loaded here; they are what the tests look up afterwards.
        for (const LogRecord& r : log.records())
            if (r.priority >= LogPriority::Warn)
                out.push_back(r);
        return out;
    }

    // Every atlas the content uses: the scenes' own and those their definition files name, by full path.
    static std::vector<std::string> allAtlases()
    {
        std::vector<std::string> out;
        // The linear search keeps the atlases in the order they were first named. A name that was
        // not found resolves to an empty path and is skipped; the atlas test reports the scenes'
        // own ones separately.
        auto add = [&](const std::string& fullPath) {
            if (!fullPath.empty() && std::find(out.begin(), out.end(), fullPath) == out.end())
                out.push_back(fullPath);
        };
        for (const Entry* e : manifest().unique("plist"))
            add(FileUtils::getInstance()->fullPathForFilename(e->name));
        for (const Entry* e : manifest().unique("defs")) {
            std::unique_ptr<Definitions> defs = readDefinitions(e->name);
            for (const std::string& atlas : defs->atlases)
                add(atlas);
        }
        return out;
    }

    // Plain pointers, so that both are built in SetUpTestSuite and freed in TearDownTestSuite
    // rather than at program start and exit, where the order against the engine's own singletons
    // would be hard to control.
    static HeadlessContext* s_pContext;
    static Manifest* s_pManifest;
};

HeadlessContext* ContentTest::s_pContext = nullptr;
Manifest* ContentTest::s_pManifest = nullptr;

TEST_F(ContentTest, DefinitionFilesReadCleanlyAndNameTheirAtlases)
{
    std::vector<const Entry*> entries = manifest().unique("defs");
    ASSERT_FALSE(entries.empty());
    for (const Entry* e : entries) {
        LogCapture log;
        std::unique_ptr<Definitions> defs = readDefinitions(e->name);
        if (!defs->parsed) {
            ADD_FAILURE() << e->where() << ": not found or not well-formed XML" << joinRecords(log.records());
            // After a failed parse the lists may be incomplete, and checking them would only add
            // failures that follow from this one.
            continue;
        }
        const RecordingDelegator& reader = defs->reader;
        EXPECT_FALSE(reader.plists.empty()) << e->where() << ": names no atlas";
        EXPECT_FALSE(reader.animates.empty()) << e->where() << ": defines no animation";
        for (const std::string& stray : reader.strays)
            ADD_FAILURE() << e->where() << ": <" << stray << "> before the first <animation> is dropped";
        for (const RecordingDelegator::Value& v : reader.values) {
            // Values are checked as written in the file, since a blank beside a name would become
            // part of it and the lookup of that name would miss.
            EXPECT_FALSE(v.text.empty() || hasSurroundingBlank(v.text))
                << e->where() << ": <" << v.element << "> value \"" << v.text << "\" is empty or has blanks";
            if (v.element == "delay") {
                char* end = nullptr;
                double delay = std::strtod(v.text.c_str(), &end);
                // "0.1s" leaves end on the 's', "inf" is stopped by isfinite, and an empty text
                // converts to 0, which is not above zero.
                EXPECT_TRUE(*end == '\0' && std::isfinite(delay) && delay > 0)
                    << e->where() << ": delay \"" << v.text << "\" is not a positive number";
            }
            if (v.element == "flipX" || v.element == "flipY") {
                EXPECT_TRUE(v.text == "true" || v.text == "false")
                    << e->where() << ": <" << v.element << "> \"" << v.text << "\" is neither true nor false";
            }
        }
        // The set is made anew for each file: a name may not occur twice within one, while the
        // same name in two files is left to the order of loading.
        std::set<std::string> names;
        for (const AnimateS& a : reader.animates) {
            EXPECT_FALSE(a.name.empty()) << e->where() << ": an animation without a name";
            EXPECT_TRUE(names.insert(a.name).second) << e->where() << ": animation " << a.name << " defined twice";
            EXPECT_FALSE(a.spriteFrames.empty()) << e->where() << ": animation " << a.name << " has no frame";
        }
        for (const std::string& atlas : defs->atlases)
            EXPECT_TRUE(FileUtils::getInstance()->isFileExist(atlas))
                << e->where() << ": its atlas " << relative(atlas) << " is missing";
    }
}

TEST_F(ContentTest, AtlasesLoadFitTheSheetLimitAndOwnTheirFrameNames)
{
    std::vector<std::string> atlases = allAtlases();
    ASSERT_FALSE(atlases.empty());
    for (const Entry* e : manifest().unique("plist"))
        EXPECT_FALSE(FileUtils::getInstance()->fullPathForFilename(e->name).empty()) << e->where() << ": not found";

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    std::map<std::string, std::vector<std::pair<const Atlas*, const AtlasFrame*>>> owners;
    std::vector<Atlas> read;
    // owners keeps pointers to the elements of read. At most one atlas is added for each path, so
    // with this reserve the vector never grows and the pointers stay valid.
    read.reserve(atlases.size());
    for (const std::string& path : atlases) {
        std::string name = relative(path);
        LogCapture log;
        // The atlas goes through the engine's cache first, which also loads its sheet, and is then
        // read a second time as plain data. The first shows that the game can use it, the second
        // gives the rectangles to check.
        EXPECT_TRUE(cache->addSpriteFramesWithFile(path))
            << "atlas " << name << " does not load" << joinRecords(log.records());
        Atlas& atlas = read.emplace_back(readAtlas(path));
        if (!atlas.error.empty()) {
            ADD_FAILURE() << "atlas " << name << " " << atlas.error << joinRecords(log.records());
            continue;
        }
        // The sheet's size comes from the texture in use, so the rectangles are compared with what
        // was really loaded and not with a size stated in the file.
        const Texture2D* sheet = TextureCache::getInstance()->getTextureForKey(atlas.sheetPath);
        if (!sheet) {
            ADD_FAILURE() << "atlas " << name << ": its sheet " << relative(atlas.sheetPath) << " does not load";
            continue;
        }
        int width = sheet->getPixelsWide(), height = sheet->getPixelsHigh();
        EXPECT_TRUE(width <= kMaxSheetSide && height <= kMaxSheetSide)
            << "atlas " << name << ": sheet is " << width << " x " << height;
        Rect bounds(0, 0, static_cast<float>(width), static_cast<float>(height));
        EXPECT_FALSE(atlas.frames.empty()) << "atlas " << name << " has no frame";
        for (const AtlasFrame& frame : atlas.frames) {
            EXPECT_TRUE(within(bounds, frame.rect))
                << "atlas " << name << ": frame " << frame.name << " lies outside its sheet";
            // Gathers every atlas that holds the name, for the comparison after the loop. An atlas
            // that failed above never gets here, so a frame is compared only if its sheet has
            // loaded.
            owners[frame.name].push_back({&atlas, &frame});
        }
    }

    // Sheets are decoded again only to compare the pictures of a name that two atlases register.
    struct Sheets {
        std::map<std::string, Image> decoded;
        const Image& of(const std::string& path)
        {
            // try_emplace puts in an empty image only when the path is new, so each sheet is
            // decoded once however many names it shares with others. References into a std::map
            // stay valid when more are added.
            auto [it, added] = decoded.try_emplace(path);
            if (added)
                it->second.initWithImageFile(path);
            return it->second;
        }
    } sheets;
    for (const auto& [frameName, holders] : owners) {
        if (holders.size() < 2)
            continue;
        std::string list;
        bool differ = false;
        // The first holder is the measure for the others. It is compared with itself as well,
        // which changes nothing but lets one loop also build the whole list.
        const auto& [firstAtlas, firstFrame] = holders.front();
        for (const auto& [atlas, frame] : holders) {
            list += " " + relative(atlas->fullPath);
            // The cheap comparisons come first: as || stops at the first true term, pixels are
            // decoded and compared only while size, offset and source size agree, and not at all
            // once a difference is known.
            differ = differ || frame->rect.size != firstFrame->rect.size || frame->offset != firstFrame->offset ||
                     frame->sourceSize != firstFrame->sourceSize ||
                     pixelsOf(sheets.of(atlas->sheetPath), frame->rect) !=
                         pixelsOf(sheets.of(firstAtlas->sheetPath), firstFrame->rect);
        }
        if (differ)
            std::fprintf(stderr, "warning: frame %s differs between the atlases%s; the one loaded last wins\n",
                         frameName.c_str(), list.c_str());
        // Two atlases with one frame name fail the test even when the pictures are equal; the
        // comparison only decides the wording and the extra warning.
        ADD_FAILURE() << "frame " << frameName << " is registered by" << list
                      << (differ ? " with different pictures" : " with the same picture");
    }
}

TEST_F(ContentTest, FramesResolveInEachScene)
{
    for (const SceneEntries& scene : manifest().scenes) {
        std::vector<const Entry*> frames = scene.ofKind("frame");
        if (frames.empty())
            continue;
        // Loads just this scene's files, so a frame that is found comes from one of them. What was
        // logged is not looked at here, as a missing frame shows in the lookup itself.
        loadScene(scene);
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        // Several frames of a scene often name the same atlas; each file is read once and then
        // found here by its full path.
        std::map<std::string, Atlas> atlases;
        for (const Entry* e : frames) {
            SpriteFrame* frame = cache->getSpriteFrameByName(e->name);
            if (!frame || !frame->getTexture()) {
                ADD_FAILURE() << e->where() << ": not in the frame cache";
                continue;
            }
            const Texture2D* texture = frame->getTexture();
            Rect bounds(0, 0, static_cast<float>(texture->getPixelsWide()),
                        static_cast<float>(texture->getPixelsHigh()));
            Rect stored = frame->getRect();
            // Like the atlas reader above, this swaps the sides of a rotated frame to get the area
            // it covers in the texture.
            if (frame->isRotated())
                std::swap(stored.size.width, stored.size.height);
            EXPECT_TRUE(within(bounds, stored)) << e->where() << ": its rectangle lies outside its texture";
            if (e->atlas.empty())
                continue;
            std::string fullPath = FileUtils::getInstance()->fullPathForFilename(e->atlas);
            if (!atlases.count(fullPath))
                atlases[fullPath] = readAtlas(fullPath);
            const Atlas& atlas = atlases[fullPath];
            bool listed = std::any_of(atlas.frames.begin(), atlas.frames.end(),
                                      [&](const AtlasFrame& f) { return f.name == e->name; });
            // Both halves are needed. The list shows that the atlas file has the name, and the
            // texture shows that the cached frame comes from that atlas's sheet and was not
            // replaced by a frame of the same name from another.
            EXPECT_TRUE(listed && texture == TextureCache::getInstance()->getTextureForKey(atlas.sheetPath))
                << e->where() << ": not held by " << e->atlas;
        }
    }
}

TEST_F(ContentTest, AnimationsResolveInEachSceneWithEnoughRealFrames)
{
    for (const SceneEntries& scene : manifest().scenes) {
        std::vector<const Entry*> anims = scene.ofKind("anim");
        // A scene with definition files but no anim entry still goes on, because the check for
        // logged warnings applies to it too.
        if (anims.empty() && scene.ofKind("defs").empty())
            continue;
        std::vector<LogRecord> logged = loadScene(scene);
        EXPECT_TRUE(logged.empty()) << "scene " << scene.name << ": loading its files logged" << joinRecords(logged);

        // The definitions as the scene's files give them, a later file replacing an earlier one's names.
        std::map<std::string, AnimateS> defined;
        // Assigning by name in the order of the manifest lets the later file win, so the frame
        // names checked below belong to the definition in force.
        for (const Entry* e : scene.ofKind("defs")) {
            std::unique_ptr<Definitions> defs = readDefinitions(e->name);
            for (const AnimateS& a : defs->reader.animates)
                defined[a.name] = a;
        }

        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        for (const Entry* e : anims) {
            Animation* animation = AnimatePacker::getInstance()->getAnimation(e->name.c_str());
            if (!animation) {
                ADD_FAILURE() << e->where() << ": not in the animation cache";
                continue;
            }
            EXPECT_EQ(animation, AnimationCache::getInstance()->getAnimation(e->name)) << e->where();
            std::string missing;
            // Works from the names in the definition and not from the finished animation, so the
            // message can list each frame that no loaded atlas holds. A name without a definition
            // gets an empty one from operator[] and adds nothing.
            for (const std::string& name : defined[e->name].spriteFrames)
                if (!frames->getSpriteFrameByName(name))
                    missing += " " + name;
            EXPECT_TRUE(missing.empty()) << e->where() << ": names frames no atlas holds:" << missing;
            // The manifest gives a lower limit, not an exact count, so an animation may gain
            // frames without a change there.
            EXPECT_GE(static_cast<int>(animation->getFrames().size()), e->minFrames)
                << e->where() << ": too few frames";
            EXPECT_GT(animation->getDelayPerUnit(), 0.0f) << e->where() << ": shows its frames for no time";
            // Compares pointers, not just names: the animation has to use the very frame the cache
            // returns for that name. One whose frame was replaced in the cache after the animation
            // was built would fail here.
            for (SpriteFrame* frame : animation->getFrames())
                EXPECT_TRUE(frame && frame->getTexture() && !frame->getName().empty() &&
                            frames->getSpriteFrameByName(frame->getName()) == frame)
                    << e->where() << ": frame " << (frame ? frame->getName() : "(null)")
                    << " is not a frame of the cache";
        }
    }
}

TEST_F(ContentTest, PicturesLoadAsTextures)
{
    std::vector<const Entry*> entries = manifest().unique("image");
    ASSERT_FALSE(entries.empty());
    TextureCache* cache = TextureCache::getInstance();
    for (const Entry* e : entries) {
        LogCapture log;
        Texture2D* texture = cache->addImage(e->name);
        if (!texture) {
            ADD_FAILURE() << e->where() << ": does not load" << joinRecords(log.records());
            continue;
        }
        EXPECT_TRUE(texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) << e->where();
        EXPECT_EQ(texture, cache->getTextureForKey(e->name)) << e->where() << ": not found again by its name";
        // Each picture is dropped once checked, so the suite does not hold all of them in memory
        // at once. The pointer is not used after this.
        cache->removeTexture(texture);
    }
}

TEST_F(ContentTest, LayoutHoldsTheMenuAndFitsEveryScreenShape)
{
    std::vector<const Entry*> entries = manifest().unique("layout");
    ASSERT_FALSE(entries.empty());
    for (const Entry* e : entries) {
        LogCapture log;
        Node* root = ui::LayoutReader::createNodeWithFile(e->name);
        if (!root) {
            ADD_FAILURE() << e->where() << ": does not load" << joinRecords(log.records());
            continue;
        }
        EXPECT_TRUE(joinRecords(log.records()).empty())
            << e->where() << ": loading logged" << joinRecords(log.records());

        // dynamic_cast passes a null pointer through, so a missing child and a child of another
        // class fail in the same check.
        auto* title = dynamic_cast<Sprite*>(root->getChildByTag(11));
        EXPECT_TRUE(title && title->getTexture()) << e->where() << ": no title sprite with a picture, tag 11";
        auto* box = dynamic_cast<ui::CheckBox*>(root->getChildByName("CheckBox_1"));
        EXPECT_TRUE(box && box->getTag() == 16) << e->where() << ": no check box CheckBox_1 with tag 16";

        std::vector<ui::Button*> buttons;
        collect(root, buttons);
        // What takes touches must not share a point with anything else that does, or the touch picks one
        // by drawing order.
        std::vector<Node*> touchable{box};
        // The buttons were collected from the whole tree, so they may sit at any depth. A missing
        // tag is reported and skipped, and the checks of position go on with the others.
        for (int tag : {13, 17, 18, 19, 20, 21, 22}) {
            auto it = std::find_if(buttons.begin(), buttons.end(), [&](ui::Button* b) { return b->getTag() == tag; });
            if (it == buttons.end()) {
                ADD_FAILURE() << e->where() << ": no button with tag " << tag;
                continue;
            }
            touchable.push_back(*it);
        }
        // The list began with the check box, which is null when it was not found. It has to go
        // before the loops below, which use each node without a test.
        touchable.erase(std::remove(touchable.begin(), touchable.end(), nullptr), touchable.end());
        std::vector<Node*> shown = touchable;
        if (title)
            shown.push_back(title);

        // Every screen width the game supports, from the narrowest phone to the widest tablet, at the fixed
        // design height.
        for (float width : {854.0f, 1000.0f, 1136.0f, 1334.0f, 1750.0f, 2048.0f}) {
            root->setContentSize({width, kDesignHeight});
            // Changing the root's size does not by itself show where its children end up on that
            // screen; doLayout is run for each width before any bounds are taken, and each round
            // starts from the result of the one before.
            ui::Helper::doLayout(root);
            Rect screen = boundsInRoot(root);
            for (Node* node : shown)
                EXPECT_TRUE(within(screen, boundsInRoot(node)))
                    << e->where() << ": tag " << node->getTag() << " is not fully on a " << width
                    << "-point-wide screen";
            // Starting j after i takes each pair once and never a node with itself: with the check
            // box and all seven buttons there are 8 * 7 / 2 = 28 pairs for each width.
            for (std::size_t i = 0; i < touchable.size(); ++i)
                for (std::size_t j = i + 1; j < touchable.size(); ++j) {
                    Rect overlap = boundsInRoot(touchable[i]).intersection(boundsInRoot(touchable[j]));
                    // An overlap without width or height is no shared area, so nodes that only
                    // touch along an edge pass.
                    EXPECT_TRUE(overlap.size.width <= 0 || overlap.size.height <= 0)
                        << e->where() << ": tags " << touchable[i]->getTag() << " and " << touchable[j]->getTag()
                        << " overlap on a " << width << "-point-wide screen";
                }
            // The title is read, not touched, but a button over its lettering hides it.
            if (title)
                for (Node* node : touchable) {
                    Rect overlap = boundsInRoot(title).intersection(boundsInRoot(node));
                    EXPECT_TRUE(overlap.size.width <= 0 || overlap.size.height <= 0)
                        << e->where() << ": tag " << node->getTag() << " lies on the title on a " << width
                        << "-point-wide screen";
                }
        }
    }
}

TEST_F(ContentTest, SoundsDecodeAsEffectsAndAsMusic)
{
    std::vector<const Entry*> entries = manifest().unique("sound");
    ASSERT_FALSE(entries.empty());
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // Without an open device the checks below would fail for each sound and say nothing about the
    // files, so the test stops here. The dummy driver chosen in SetUpTestSuite lets it run on a
    // machine without sound hardware.
    ASSERT_TRUE(audio->state().deviceOpen) << "no audio device, not even SDL's dummy driver";
    for (const Entry* e : entries) {
        LogCapture log;
        unsigned id = audio->playEffect(e->name.c_str());
        EXPECT_NE(id, 0u) << e->where() << ": does not decode as an effect" << joinRecords(log.records());
        audio->stopEffect(id);
        // Unloaded before the same file is played as music, so that the decoded effects do not add
        // up over the list.
        audio->unloadEffect(e->name.c_str());
        // Played in a loop, so that even a very short sound is still running when the next line
        // asks.
        audio->playBackgroundMusic(e->name.c_str(), true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying())
            << e->where() << ": does not play as music" << joinRecords(log.records());
        audio->stopBackgroundMusic(true);
    }
}
