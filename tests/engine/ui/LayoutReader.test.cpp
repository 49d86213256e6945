/*
 * Feeds JSON layout text to LayoutReader and checks the node tree that comes back, or the single
 * log line that comes instead. kMenu is the shared good input, while the fault tests use small
 * broken documents. Placing is a separate step: Helper::doLayout applies the "layout" rules
 * against the parent's size at the time of the call, which is why the width test resizes the root
 * first. Log lines are counted by the tag "layout", so complaints about pictures that cannot load
 * do not disturb the counts.
 */
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/Sprite.h"
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"
#include "ve/ui/Helper.h"
#include "ve/ui/LayoutReader.h"

#include <cmath>
#include <functional>
#include <string>

using namespace ve;
using ui::Button;
using ui::CheckBox;
using ui::Helper;
using ui::LayoutReader;

namespace {

// A menu-like screen. Pictures have sizes of their own here because the tests run without GL, where no
// picture loads; the texture cache's complaints about that go to the log capture.
const char* const kMenu = R"({
  "format": "ve-layout",
  "version": 1,
  "size": [2334, 750],
  "root": {
    "kind": "node", "name": "root", "size": [2334, 750],
    "children": [
      {"kind": "sprite", "name": "title", "tag": 11, "image": "mainScene/title.png", "size": [760, 230],
       "position": [1167, 595], "layout": {"h": "center", "v": "top", "top": 40}},
      {"kind": "checkbox", "name": "CheckBox_1", "tag": 16, "background": "mainScene/music_box.png",
       "cross": "mainScene/music_cross.png", "size": [110, 110], "selected": true, "z": 3,
       "position": [2255, 671], "layout": {"h": "right", "v": "top", "right": 24, "top": 24}},
      {"kind": "node", "name": "languageBar", "size": [150, 190], "position": [24, 540],
       "layout": {"h": "left", "v": "top", "left": 24, "top": 20},
       "children": [
         {"kind": "button", "name": "btnChinese", "tag": 17, "normal": "mainScene/btn_ch.png",
          "pressed": "mainScene/btn_ch_down.png", "size": [150, 90], "position": [75, 145]},
         {"kind": "button", "name": "btnEnglish", "tag": 18, "normal": "mainScene/btn_en.png",
          "size": [150, 90], "position": [75, 45], "visible": false}
       ]},
      {"kind": "node", "name": "panel", "size": [980, 260], "anchor": [0.5, 0.5], "position": [1167, 250],
       "layout": {"h": "center", "v": "bottom", "bottom": 120, "left": 0, "right": 0},
       "children": [
         {"kind": "node", "name": "row", "size": [300, 100],
          "layout": {"h": "right", "v": "top", "right": 0, "top": 10},
          "children": [
            {"kind": "node", "name": "deeper", "children": [
              {"kind": "button", "name": "btnTurkey", "tag": 22, "normal": "mainScene/btn_turkey.png",
               "size": [190, 190], "scale": 0.5, "rotation": 30}
            ]}
          ]}
       ]},
      {"kind": "node", "name": "bottomBar", "size": [100, 80],
       "layout": {"h": "left", "v": "bottom", "left": 10, "right": 10, "bottom": 0, "stretchWidth": true}},
      {"kind": "sprite", "name": "sun", "image": "mainScene/sun.png", "size": [50, 50],
       "layout": {"h": "percent", "v": "percent", "percentX": 0.25, "percentY": 0.8}},
      {"kind": "sprite", "name": "badge", "image": "mainScene/badge.png", "size": [100, 50], "scale": [2, 2],
       "rotation": 90, "layout": {"h": "left", "v": "bottom", "left": 0, "bottom": 0}}
    ]
  }
})";

// Depth-first search that tests the root itself first and returns the first match, or nullptr. It
// reaches nodes at any depth, such as btnTurkey four levels below the root. The root must not be
// null, and a name used twice would hide the later node.
Node* findByName(Node* root, const std::string& name)
{
    if (root->getName() == name)
        return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByName(child, name))
            return found;
    return nullptr;
}

} // namespace

class LayoutReaderTest : public EngineFixture {
protected:
    // FileUtils is a singleton. Destroying it drops the resource root and search path that one
    // test sets, which would otherwise point later tests at that test's temporary folder.
    void TearDown() override
    {
        FileUtils::destroyInstance();
        EngineFixture::TearDown();
    }
    // The second argument serves as a label here: the text is already in memory, and the fault
    // messages below start with this name.
    Node* load(const std::string& text) { return LayoutReader::createNodeWithString(text, "test.csb"); }

    // Captures from construction on, so a test that loads several documents has to call clear()
    // before each one to count only its own lines.
    LogCapture m_log;
};

TEST_F(LayoutReaderTest, BuildsTheTreeWithEveryAttribute)
{
    Node* root = load(kMenu);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(m_log.countTag("layout"), 0u);
    EXPECT_EQ(root->getContentSize(), Size(2334, 750));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0)); // plain nodes default to the corner

    auto* title = dynamic_cast<Sprite*>(root->getChildByTag(11));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getName(), "title");
    // The text gives no "anchor" for the title; a sprite then sits on its centre, unlike the plain
    // root node above.
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(title->getContentSize(), Size(760, 230));

    auto* music = dynamic_cast<CheckBox*>(root->getChildByName("CheckBox_1"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getTag(), 16);
    EXPECT_TRUE(music->isSelected());
    EXPECT_EQ(music->getLocalZOrder(), 3);
    EXPECT_EQ(music->getBackgroundFile(), "mainScene/music_box.png");

    auto* chinese = dynamic_cast<Button*>(findByName(root, "btnChinese"));
    auto* english = dynamic_cast<Button*>(findByName(root, "btnEnglish"));
    ASSERT_TRUE(chinese && english);
    EXPECT_EQ(chinese->getTag(), 17);
    EXPECT_EQ(chinese->getNormalFile(), "mainScene/btn_ch.png");
    EXPECT_EQ(chinese->getPosition(), Vec2(75, 145));
    EXPECT_TRUE(chinese->isVisible());
    EXPECT_FALSE(english->isVisible());
    EXPECT_EQ(chinese->getParent()->getName(), "languageBar");

    auto* turkey = dynamic_cast<Button*>(findByName(root, "btnTurkey"));
    ASSERT_NE(turkey, nullptr);
    EXPECT_EQ(turkey->getParent()->getName(), "deeper");
    EXPECT_EQ(turkey->getParent()->getParent()->getName(), "row");
    EXPECT_FLOAT_EQ(turkey->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(turkey->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(turkey->getRotation(), 30);
    EXPECT_EQ(turkey->getContentSize(), Size(190, 190));

    EXPECT_EQ(dynamic_cast<Button*>(root), nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(title), nullptr);
}

TEST_F(LayoutReaderTest, LayoutFollowsTheScreenWidth)
{
    for (float width : {1000.0f, 1334.0f, 1750.0f}) {
        // Loaded anew for each width, so every pass starts from the values in the text and not
        // from the previous placement.
        Node* root = load(kMenu);
        ASSERT_NE(root, nullptr);
        root->setContentSize({width, 750});
        Helper::doLayout(root);
        struct Expect {
            const char* name;
            Vec2 position;
        };
        // Positions are those of the anchor, so a centred node adds half its size to the margin.
        // At width 1334 the checkbox lands at x = 1334 - 24 - 55 = 1255 and y = 750 - 24 - 55 =
        // 671. languageBar is anchored at its corner, so its full height counts: 750 - 20 - 190 =
        // 540. The percent rule takes a share of the parent, for the sun 0.8 * 750 = 600.
        const Expect expected[] = {
            {"title", {width / 2, 750 - 40 - 115}},
            {"CheckBox_1", {width - 24 - 55, 750 - 24 - 55}},
            {"languageBar", {24, 750 - 20 - 190}},
            {"panel", {width / 2, 120 + 130}},
            // Placed in its parent's 980-wide box: children follow the parent, not the screen.
            {"row", {980 - 300, 260 - 10 - 100}},
            {"bottomBar", {10, 0}},
            {"sun", {width / 4, 600}},
            // Turned a quarter and doubled: its box is 100 wide and 200 high around its centre.
            {"badge", {50, 100}},
        };
        for (const Expect& e : expected) {
            Node* node = findByName(root, e.name);
            ASSERT_NE(node, nullptr) << e.name;
            EXPECT_NEAR(node->getPositionX(), e.position.x, 1e-3) << e.name << " at " << width;
            EXPECT_NEAR(node->getPositionY(), e.position.y, 1e-3) << e.name << " at " << width;
        }
        // stretchWidth keeps both margins of 10 and gives the rest to the width, for example 1314
        // at 1334, while the height of 80 stays.
        EXPECT_EQ(findByName(root, "bottomBar")->getContentSize(), Size(width - 20, 80));
        // Everything with a rule stays on the screen.
        for (Node* child : root->getChildren()) {
            // Only the left and right edges are checked, since only the width varies. The panel
            // fits closely: 980 wide on a 1000-wide root, it runs from 10 to 990. The tolerance
            // absorbs float rounding where a box starts at 0, as the badge does.
            const Rect box = child->getBoundingBox();
            EXPECT_GE(box.getMinX(), -1e-3) << child->getName() << " at " << width;
            EXPECT_LE(box.getMaxX(), width + 1e-3) << child->getName() << " at " << width;
        }
    }
}

TEST_F(LayoutReaderTest, DoLayoutLeavesTheRootAndNodesWithoutRulesAlone)
{
    Node* root = load(kMenu);
    ASSERT_NE(root, nullptr);
    root->setPosition(7, 9);
    root->setContentSize({1334, 750});
    Helper::doLayout(root);
    EXPECT_EQ(root->getPosition(), Vec2(7, 9));
    // The button has no "layout" entry, so it keeps its place relative to languageBar, whatever
    // happens to the bar.
    EXPECT_EQ(findByName(root, "btnChinese")->getPosition(), Vec2(75, 145));
    // Passing nullptr must simply return; reaching the end of the test is the check.
    Helper::doLayout(nullptr);
}

TEST_F(LayoutReaderTest, FaultsGiveOneLineNamingTheFileAndNoTree)
{
    // Wraps a root element in a valid header, so that the fault can only lie inside the root.
    auto doc = [](const std::string& root) { return R"({"format": "ve-layout", "version": 1, "root": )" + root + "}"; };
    struct Case {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"{\"format\": \"ve-layout\",\n  \"version\": 1,\n  \"root\": {\"kind\": \"node\",}\n}",
         "bad JSON at line 3, column 27"},
        {"", "bad JSON at line 1, column 1"},
        {"[1, 2]", "document: not an object"},
        {R"({"format": "ve-layout", "version": 2, "root": {"kind": "node"}})", "version: 2 is not supported (only 1)"},
        {R"({"format": "ve-layout", "version": "1", "root": {"kind": "node"}})", "version: not an integer"},
        {R"({"format": "ve-layout", "root": {"kind": "node"}})", "version: missing"},
        {R"({"format": "sketch", "version": 1, "root": {"kind": "node"}})", "format: not \"ve-layout\""},
        {R"({"format": "ve-layout", "version": 1})", "root: missing"},
        {R"({"format": "ve-layout", "version": 1, "root": {}, "extra": 1})", "document: unknown key \"extra\""},
        {doc(R"({"name": "root"})"), "root: no \"kind\""},
        {doc(R"({"kind": "label"})"), "root.kind: unknown kind \"label\""},
        {doc(R"({"kind": 3})"), "root.kind: not a string"},
        {doc(R"({"kind": "node", "tag": "13"})"), "root.tag: not an integer"},
        {doc(R"({"kind": "node", "tag": 13.5})"), "root.tag: not an integer"},
        {doc(R"({"kind": "node", "tag": 4294967296})"), "root.tag: integer out of range"},
        {doc(R"({"kind": "node", "position": [1]})"), "root.position: not a pair of numbers"},
        {doc(R"({"kind": "node", "position": [1, "2"]})"), "root.position[1]: not a number"},
        {doc(R"({"kind": "node", "size": [-1, 2]})"), "root.size: negative size"},
        {doc(R"({"kind": "node", "rotation": 1e300})"), "root.rotation: number out of range"},
        {doc(R"({"kind": "node", "visible": 1})"), "root.visible: not true or false"},
        {doc(R"({"kind": "node", "name": null})"), "root.name: not a string"},
        {doc(R"({"kind": "node", "image": "a.png"})"), "root: unknown key \"image\" for a node"},
        {doc(R"({"kind": "sprite"})"), "root: a sprite needs \"image\""},
        {doc(R"({"kind": "checkbox", "background": "b.png"})"), "root: a checkbox needs \"cross\""},
        {doc(R"({"kind": "node", "children": {}})"), "root.children: not an array"},
        {doc(R"({"kind": "node", "children": [{"kind": "node"}, {"kind": "button", "normal": 5}]})"),
         "root.children[1].normal: not a string"},
        {doc(R"({"kind": "node", "layout": {"h": "middle"}})"), "root.layout.h: unknown rule \"middle\""},
        {doc(R"({"kind": "node", "layout": {"left": "10"}})"), "root.layout.left: not a number"},
        {doc(R"({"kind": "node", "layout": {"stretch": true}})"), "root.layout: unknown key \"stretch\""},
        {doc(R"({"kind": "node", "name": "a\nb", "kind2": 1})"), "root: unknown key \"kind2\" for a node"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_EQ(load(c.text), nullptr) << c.text;
        // An ASSERT, because the lines below read the last record and need at least one to exist.
        ASSERT_EQ(m_log.countTag("layout"), 1u) << c.text;
        EXPECT_EQ(m_log.records().back().priority, LogPriority::Error);
        EXPECT_EQ(m_log.records().back().message, "test.csb: " + c.fault) << c.text;
    }
}

TEST_F(LayoutReaderTest, NamesFromTheFileCannotBreakTheLogLine)
{
    const std::string longName(100, 'x');
    load(R"({"format": "ve-layout", "version": 1, "root": {"kind": "a\u0007b\n)" + longName + "\"}}");
    ASSERT_EQ(m_log.countTag("layout"), 1u);
    // Control characters become question marks, and the quoted name is cut after 4 + 36 = 40
    // characters and followed by dots, so the entry stays short and on one line.
    EXPECT_EQ(m_log.records().back().message,
              "test.csb: root.kind: unknown kind \"a?b?" + std::string(36, 'x') + "...\"");
}

TEST_F(LayoutReaderTest, HandWrittenFilesMayCarryComments)
{
    // Standard JSON has no comments, so the reader must allow them explicitly. Both styles are
    // tried, one before the opening brace and one between two members.
    Node* root = load(R"(// the main menu
        {"format": "ve-layout", "version": 1, /* the only version */
         "root": {"kind": "node", "tag": 5}})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 5);
    EXPECT_EQ(m_log.countTag("layout"), 0u);
}

TEST_F(LayoutReaderTest, NestingHasALimit)
{
    std::string nested = R"({"kind": "node"})";
    // The innermost node plus 64 wrappers makes 65 nodes inside one another, one more than the
    // limit named in the message.
    for (int i = 0; i < 64; ++i)
        nested = R"({"kind": "node", "children": [)" + nested + "]}";
    EXPECT_EQ(load(R"({"format": "ve-layout", "version": 1, "root": )" + nested + "}"), nullptr);
    ASSERT_EQ(m_log.countTag("layout"), 1u);
    EXPECT_NE(m_log.records().back().message.find("nested deeper than 64 elements"), std::string::npos);
}

TEST_F(LayoutReaderTest, ReadsFilesThroughTheSearchPaths)
{
    TempDir dir;
    dir.write("mainScene/MainLayer.csb", kMenu);
    dir.write("mainScene/Empty.csb", "");
    // With the root and the search path set, the same file can be found as
    // "mainScene/MainLayer.csb" from the root and as "MainLayer.csb" through the search path.
    FileUtils::getInstance()->setResourceRoot(dir.path());
    FileUtils::getInstance()->addSearchPath("mainScene");

    struct Case {
        const char* name;
        bool loads;
        const char* fault;
    };
    // The fault repeats the name as it was asked for, not the place where the file was found:
    // "Empty.csb" stays without its folder.
    const Case cases[] = {
        {"mainScene/MainLayer.csb", true, nullptr},
        {"MainLayer.csb", true, nullptr},
        {"mainScene/Missing.csb", false, "mainScene/Missing.csb: no such file on the search paths"},
        {"Empty.csb", false, "Empty.csb: the file is empty"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        Node* root = LayoutReader::createNodeWithFile(c.name);
        EXPECT_EQ(root != nullptr, c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(m_log.countTag("layout"), 0u) << c.name;
            // The EXPECT above lets the test go on with a null root, so this stops it before root
            // is dereferenced.
            ASSERT_NE(root, nullptr);
            EXPECT_NE(root->getChildByName("CheckBox_1"), nullptr);
        } else {
            ASSERT_EQ(m_log.countTag("layout"), 1u) << c.name;
            EXPECT_EQ(m_log.records().back().message, c.fault);
        }
    }
}
