// Animation definition files written by the test, with small atlases beside them, through the packer into the
// engine's frame and animation caches.
#include "GameFixture.h"
#include "LogCapture.h"

#include "AnimatePacker.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/base/Array.h"
#include "ve/render/Animate.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Image.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrameCache.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// An atlas of `count` 4 x 4 frames named <prefix>1.png, <prefix>2.png, ... in one row.
std::string atlasPlist(const std::string& prefix, int count, const std::string& sheet)
{
    // Names count from 1 while positions count from 0: with prefix "a", i = 2 gives a3.png at
    // {{8,0},{4,4}}. The names and places have to match the picture that writeAtlas() paints,
    // which is 4 * count pixels wide.
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += "<key>" + prefix + std::to_string(i + 1) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(4 * i) +
                  ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}"
                  "</string></dict>";
    // The sheet is named without a folder, so the picture has to lie beside the plist, where
    // writeAtlas() puts it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           sheet + "</string></dict></dict></plist>";
}

// The body goes in unchecked. A test can leave an element open in it and still get the closing
// root tag after it, which is how the malformed file below is made.
std::string definition(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n" + body + "\n</animations>\n";
}

// The delay is text, not a number, so that a test can write "nan" or "1e39" into the file. `extra`
// lands between the delay and the frames and has to bring its own line ends.
std::string animation(const std::string& name, const std::string& delay, const std::vector<std::string>& frames,
                      const std::string& extra = "")
{
    std::string text = "  <animation>\n    <name>" + name + "</name>\n    <delay>" + delay + "</delay>\n" + extra;
    for (const std::string& frame : frames)
        text += "    <spriteFrame>" + frame + "</spriteFrame>\n";
    return text + "  </animation>\n";
}

} // namespace

// Gives each test two folders, each with its own atlas and a path for a definition file beside it.
// Tests write and load definitions through load(), which notes every load so that TearDown can
// undo it in the packer.
class AnimatePackerTest : public GameFixture {
protected:
    void SetUp() override
    {
        // The atlases are only written to disk here. Their frames reach the frame cache when a
        // loaded definition names the plist, which lets a test start with the atlas still
        // unloaded.
        GameFixture::SetUp();
        writeAtlas("kitchenA/", "a", 4);
        writeAtlas("kitchenB/", "b", 2);
        m_strFileA = m_files.file("kitchenA/kitchenA.xml");
        m_strFileB = m_files.file("kitchenB/kitchenB.xml");
    }
    void TearDown() override
    {
        // One free for each load() call, made before the base fixture is torn down. A test may
        // have freed a file itself already, so the packer has to accept a free for a file it no
        // longer holds.
        for (const std::string& path : m_vLoaded)
            packer()->freeAnimations(path.c_str());
        GameFixture::TearDown();
    }

    static AnimatePacker* packer() { return AnimatePacker::getInstance(); }

    // Writes a definition file and loads it.
    void load(const std::string& path, const std::string& body)
    {
        // The path must start with the temp folder's own path: that many characters are cut off to
        // get the name relative to the folder, which write() takes.
        m_files.write(path.substr(m_files.path().size()), definition(body));
        packer()->loadAnimations(path.c_str());
        m_vLoaded.push_back(path);
    }

    // The frames of a cached animation, by the names their atlas gave them.
    std::vector<std::string> framesOf(const char* name) const
    {
        // Frames are recognised by pointer: a name is given only if the frame cache holds that
        // very object under it now. A frame kept from an atlas that has since been loaded anew
        // would show as "<unknown frame>". A lookup that finds nothing gives one marker entry, so
        // a failed comparison says why.
        std::vector<std::string> names;
        ve::Animation* found = packer()->getAnimation(name);
        if (!found)
            return {"<no animation>"};
        ve::SpriteFrameCache* cache = ve::SpriteFrameCache::getInstance();
        for (ve::SpriteFrame* frame : found->getFrames()) {
            std::string match = "<unknown frame>";
            for (const char* candidate : {"a1.png", "a2.png", "a3.png", "a4.png", "b1.png", "b2.png"})
                if (cache->getSpriteFrameByName(candidate) == frame)
                    match = candidate;
            names.push_back(match);
        }
        return names;
    }

    std::string m_strFileA;
    std::string m_strFileB;

private:
    void writeAtlas(const std::string& folder, const std::string& prefix, int count)
    {
        // Opaque white, four bytes a pixel: for four frames the picture is 16 x 4, so 16 * 4 * 4 =
        // 256 bytes.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(4 * count * 4 * 4), 255);
        std::vector<unsigned char> png = ve::Image::encodePNG(pixels.data(), 4 * count, 4);
        ASSERT_FALSE(png.empty());
        m_files.write(folder + prefix + ".png", std::string(png.begin(), png.end()));
        m_files.write(folder + prefix + ".plist", atlasPlist(prefix, count, prefix + ".png"));
    }

    TempDir m_files;
    // One entry per load() call, with a path repeated as often as it was loaded. Loads made
    // directly on the packer are not noted, so a test that makes them has to keep loads and frees
    // even.
    std::vector<std::string> m_vLoaded;
};

// All eight cases rewrite and load the same path with no free between them, so they also show that
// a repeated load reads the file's new contents. TearDown frees the path eight times.
TEST_F(AnimatePackerTest, DefinitionFileEdgeCases)
{
    struct Case {
        const char* what;
        std::string body;
        const char* name;
        std::vector<std::string> frames;
        float delay;
        bool flipX;
        bool flipY;
    };
    const std::string plist = "  <plist>a.plist</plist>\n";
    // Of two animations with one name the later counts whole: the first one's flipY does not carry
    // over to it. A flip is on only for the exact text "true", so "True" and " true" both leave it
    // off.
    const Case cases[] = {
        // First, while the atlas is not loaded yet.
        {"plist after the animations",
         animation("late", "0.1", {"a3.png", "a2.png"}) + plist,
         "late",
         {"a3.png", "a2.png"},
         0.1f,
         false,
         false},
        {"second of two with one name",
         plist + animation("dup", "0.1", {"a1.png"}, "    <flipY>true</flipY>\n") +
             animation("dup", "0.3", {"a2.png", "a3.png"}),
         "dup",
         {"a2.png", "a3.png"},
         0.3f,
         false,
         false},
        {"delay 0.25",
         plist + animation("slow", "0.25", {"a4.png", "a1.png"}),
         "slow",
         {"a4.png", "a1.png"},
         0.25f,
         false,
         false},
        {"flipX true",
         plist + animation("mirror", "0.1", {"a1.png"}, "    <flipX>true</flipX>\n"),
         "mirror",
         {"a1.png"},
         0.1f,
         true,
         false},
        {"flipX True",
         plist + animation("upper", "0.1", {"a1.png"}, "    <flipX>True</flipX>\n"),
         "upper",
         {"a1.png"},
         0.1f,
         false,
         false},
        {"flipX with a blank",
         plist + animation("blank", "0.1", {"a1.png"}, "    <flipX> true</flipX>\n"),
         "blank",
         {"a1.png"},
         0.1f,
         false,
         false},
        {"flipY true",
         plist + animation("upside", "0.1", {"a2.png"}, "    <flipY>true</flipY>\n"),
         "upside",
         {"a2.png"},
         0.1f,
         false,
         true},
        {"attributes and unknown elements",
         "  <plist kind=\"atlas\">a.plist</plist>\n  <note>x</note>\n" +
             animation("noted", "0.2", {"a1.png"}, "    <speed>9</speed>\n"),
         "noted",
         {"a1.png"},
         0.2f,
         false,
         false},
    };
    // Guards the first case. If the atlas were cached already, that case would pass even with a
    // packer that looks up frames before it has read a plist standing at the end of the file.
    ASSERT_EQ(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("a3.png"), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(m_strFileA, c.body);
        EXPECT_EQ(framesOf(c.name), c.frames);
        ve::Animation* cached = packer()->getAnimation(c.name);
        ASSERT_NE(cached, nullptr);
        // Compared exactly: the text "0.1" has to become the same float as the literal 0.1f.
        EXPECT_EQ(cached->getDelayPerUnit(), c.delay);
        EXPECT_EQ(cached->getLoops(), 1u);

        // The sequence sets both flips from the definition, then plays the frames once.
        ve::Sprite* sprite = ve::Sprite::create("mainScene/btn_en.png");
        ASSERT_NE(sprite, nullptr);
        // Starting from the opposite of what is expected makes the sequence set both values. One
        // that only ever switched a flip on would fail the cases that expect false.
        sprite->setFlippedX(!c.flipX);
        sprite->setFlippedY(!c.flipY);
        ve::Director::getInstance()->getRunningScene()->addChild(sprite);
        ve::Sequence* sequence = packer()->getSequence(c.name);
        ASSERT_NE(sequence, nullptr);
        // The flips take no time, so only the frames count: two frames at 0.25 s make 0.5 s.
        EXPECT_FLOAT_EQ(sequence->getDuration(), c.delay * static_cast<float>(c.frames.size()));
        sprite->runAction(sequence);
        // One step is enough, since the flips come at the very start of the sequence.
        step();
        EXPECT_EQ(sprite->isFlippedX(), c.flipX);
        EXPECT_EQ(sprite->isFlippedY(), c.flipY);
        sprite->removeFromParent();
    }
}

TEST_F(AnimatePackerTest, UnknownNamesMissingAndMalformedFilesGiveNull)
{
    LogCapture log;
    // By full path and by a name looked up on the search paths, as the scenes give them: one line each.
    for (const std::string& missing : {m_strFileA + ".missing", std::string("kitchenA/missing.xml")}) {
        // Called on the packer directly, because load() would write the file first.
        packer()->loadAnimations(missing.c_str());
        EXPECT_EQ(log.records().size(), 1u) << missing;
        log.clear();
    }
    // An animation whose frames are in no loaded atlas: one line for the animation, not one per frame.
    load(m_strFileB, animation("ghost", "0.1", {"x1.png", "x2.png", "x3.png"}));
    EXPECT_EQ(log.records().size(), 1u);
    log.clear();
    // A delay that is no finite number of seconds refuses its animation alone, one line each; narrowed to a
    // float, 1e39 is infinite too.
    load(m_strFileA, "  <plist>a.plist</plist>\n" + animation("nan", "nan", {"a1.png"}) +
                         animation("endless", "1e39", {"a1.png"}) + animation("backwards", "-0.1", {"a1.png"}) +
                         animation("kept", "0.1", {"a1.png"}));
    // One record each for "nan", "endless" and "backwards", so a negative delay is refused
    // although it is finite. "kept" stands last in the file, which shows that reading goes on
    // after a refusal.
    EXPECT_EQ(log.records().size(), 3u);
    EXPECT_NE(packer()->getAnimation("kept"), nullptr);
    for (const char* refused : {"nan", "endless", "backwards"})
        EXPECT_EQ(packer()->getAnimation(refused), nullptr) << refused;
    log.clear();
    // The animation element is never closed, so the closing root tag does not match it and the XML
    // is not well formed.
    load(m_strFileA, "  <plist>a.plist</plist>\n  <animation><name>broken</name><delay>0.1</delay>");
    EXPECT_FALSE(log.records().empty()) << "a malformed file is reported";
    for (const char* name : {"broken", "neverLoaded", ""}) {
        EXPECT_EQ(packer()->getAnimate(name), nullptr) << name;
        EXPECT_EQ(packer()->getAnimation(name), nullptr) << name;
        EXPECT_EQ(packer()->getSequence(name), nullptr) << name;
    }
    EXPECT_EQ(packer()->getAnimate(nullptr), nullptr);
}

TEST_F(AnimatePackerTest, LoadingTheSharedFileAgainRebuildsItsAnimations)
{
    // The pie and the turkey kitchen both load the oven's file each time they are created.
    for (int kitchen = 0; kitchen < 2; ++kitchen) {
        // The game's own file, found through the search paths. load() would write a definition
        // instead, so this test uses the packer directly and has to free both loads at its end.
        packer()->loadAnimations("animations/animations.xml");
        ve::Animation* door = packer()->getAnimation("doorOpen");
        ASSERT_NE(door, nullptr) << "load " << kitchen;
        EXPECT_FALSE(door->getFrames().empty());
        ve::Animate* animate = packer()->getAnimate("doorOpen");
        ASSERT_NE(animate, nullptr);
        // The action plays the cached animation once through, so the two durations agree.
        EXPECT_FLOAT_EQ(animate->getDuration(), door->getDuration());
    }
    for (int kitchen = 0; kitchen < 2; ++kitchen)
        packer()->freeAnimations("animations/animations.xml");
}

TEST_F(AnimatePackerTest, FreeingAFileRemovesOnlyWhatItLoaded)
{
    load(m_strFileA, "  <plist>a.plist</plist>\n" + animation("alpha", "0.1", {"a1.png", "a2.png"}) +
                         animation("shared", "0.1", {"a3.png"}));
    load(m_strFileB, "  <plist>b.plist</plist>\n" + animation("beta", "0.1", {"b1.png", "b2.png"}));
    // Both are checked before the free, so that a null afterwards can only come from freeing.
    ASSERT_NE(packer()->getAnimate("alpha"), nullptr);
    ASSERT_NE(packer()->getAnimate("beta"), nullptr);

    packer()->freeAnimations(m_strFileA.c_str());
    EXPECT_EQ(packer()->getAnimate("alpha"), nullptr);
    EXPECT_EQ(packer()->getAnimate("shared"), nullptr);
    // The atlas goes with the file that named it: its frames leave the cache along with the
    // animations.
    EXPECT_EQ(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("a1.png"), nullptr);
    EXPECT_NE(packer()->getAnimate("beta"), nullptr);
    EXPECT_NE(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("b1.png"), nullptr);

    // A freed file loads again as new.
    packer()->loadAnimations(m_strFileA.c_str());
    // framesOf() compares with what the cache holds now, so the animation must use the frames of
    // the newly loaded atlas. This load replaces the one freed above, so the single noted entry
    // for the file still frees it.
    EXPECT_EQ(framesOf("alpha"), (std::vector<std::string>{"a1.png", "a2.png"}));
}

TEST_F(AnimatePackerTest, AFileLoadedTwiceStaysUntilFreedTwice)
{
    // The scene fading out and the one fading in both hold it.
    const std::string body = "  <plist>a.plist</plist>\n" + animation("alpha", "0.1", {"a1.png", "a2.png"});
    load(m_strFileA, body);
    load(m_strFileA, body);
    // Two loads less one free leaves one holder, so the animation and its atlas frames must both
    // remain.
    packer()->freeAnimations(m_strFileA.c_str());
    EXPECT_NE(packer()->getAnimate("alpha"), nullptr);
    EXPECT_NE(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("a1.png"), nullptr);

    packer()->freeAnimations(m_strFileA.c_str());
    EXPECT_EQ(packer()->getAnimate("alpha"), nullptr);
    EXPECT_EQ(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName("a1.png"), nullptr);
}

TEST_F(AnimatePackerTest, CreateSequenceChainsActionsLeftToRight)
{
    // The callbacks append to this string by reference, so it has to outlive every step that runs
    // them. Each callback keeps its own letter by value.
    std::string order;
    auto mark = [&order](char name) { return ve::CallFunc::create([&order, name] { order += name; }); };
    ve::Array* actions = ve::Array::create();
    for (ve::FiniteTimeAction* action : std::initializer_list<ve::FiniteTimeAction*>{
             mark('a'), ve::DelayTime::create(0.2f), mark('b'), ve::DelayTime::create(0.1f), mark('c')})
        actions->addObject(action);
    ve::Sequence* fromArray = packer()->createSequence(actions);
    ASSERT_NE(fromArray, nullptr);
    // Only the delays take time: 0.2 + 0.1 = 0.3 s.
    EXPECT_FLOAT_EQ(fromArray->getDuration(), 0.3f);
    ve::Node* node = ve::Node::create();
    ve::Director::getInstance()->getRunningScene()->addChild(node);
    node->runAction(fromArray);
    // The first sequence has to finish within these steps. Both run on the same node, and one
    // still going when the second starts would mix their letters.
    step(30);

    // The second form takes the actions one by one, and a null ends the list. The cast gives that
    // null the same pointer type as the actions before it.
    ve::Sequence* fromList = packer()->createSequence(mark('d'), ve::DelayTime::create(0.25f), mark('e'),
                                                      static_cast<ve::FiniteTimeAction*>(nullptr));
    ASSERT_NE(fromList, nullptr);
    EXPECT_FLOAT_EQ(fromList->getDuration(), 0.25f);
    node->runAction(fromList);
    step(30);
    EXPECT_EQ(order, "abcde");

    // A single action is too few for a sequence and gives null, as a null array does.
    ve::Array* one = ve::Array::create();
    one->addObject(mark('x'));
    EXPECT_EQ(packer()->createSequence(one), nullptr);
    EXPECT_EQ(packer()->createSequence(static_cast<ve::Array*>(nullptr)), nullptr);
}
