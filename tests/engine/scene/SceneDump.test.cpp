/*
 * Builds small scenes by hand, puts them on the Director, advances them with step() and compares
 * the resulting JSON dump key by key. Picture and Idle supply what a plain Node lacks here: a
 * content description and a running action. Sections registered from outside the scene are tested
 * through the same dump, and the fixture unregisters them after each test. The last test sends the
 * dump through a file and parses it back.
 */
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"

#include "ve/actions/Action.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/SceneDump.h"

#include <fstream>
#include <sstream>
#include <vector>

using namespace ve;
using nlohmann::json;

namespace {

class Picture : public Node {
public:
    static Picture* create(std::string picture)
    {
        auto* node = finishCreate(new Picture());
        node->m_strPicture = std::move(picture);
        return node;
    }
    // Ends up under the "picture" key of the node's entry; the plain Node in the same test yields
    // an empty string there.
    std::string getContentDescription() const override { return m_strPicture; }

private:
    std::string m_strPicture;
};

// Runs for a long time and changes nothing, so that it shows up as a running action.
class Idle : public ActionInterval {
public:
    static Idle* create()
    {
        auto* action = finish(new Idle());
        action->initWithDuration(100);
        return action;
    }
    Idle* clone() const override { return create(); }
};

class SceneDumpTest : public EngineFixture {
protected:
    // "settings" and "broken" are still registered when their test ends, so without this loop a
    // later test's dump could carry them too.
    void TearDown() override
    {
        for (const std::string& name : dumpSectionNames())
            unregisterDumpSection(name);
        EngineFixture::TearDown();
    }
};

} // namespace

TEST_F(SceneDumpTest, NodesCarryTheirStateAndWorldBoundsInDrawOrder)
{
    Scene* scene = Scene::create();
    Node* holder = Node::create();
    holder->setPosition(100, 50);
    holder->setScale(2);
    holder->setTag(7);
    holder->setName("holder");
    Picture* pie = Picture::create("paiScene/pie.png");
    pie->setContentSize({40, 20});
    pie->setAnchorPoint({0.5f, 0.5f});
    pie->setPosition(10, 10);
    pie->setScale(0.5f, 1.5f);
    pie->setRotation(30);
    pie->setOpacity(128);
    pie->setColor({166, 166, 166});
    pie->setVisible(false);
    Node* under = Node::create();
    holder->addChild(pie, 2, 11);
    holder->addChild(under, -1);
    scene->addChild(holder);
    Director::getInstance()->runWithScene(scene);
    step();
    // Started after the only step, so the action counts as running without having been advanced,
    // and "frame" is still 1.
    pie->runAction(Idle::create());

    json dump = dumpRunningScene();
    EXPECT_EQ(dump["frame"], 1);
    EXPECT_EQ(dump["winSize"], json::array({1334, 750}));
    const json& h = dump["scene"]["children"][0];
    EXPECT_EQ(h["tag"], 7);
    EXPECT_EQ(h["name"], "holder");
    EXPECT_EQ(h["class"], "ve::Node");
    ASSERT_EQ(h["children"].size(), 2u);
    EXPECT_EQ(h["children"][0]["z"], -1) << "children are listed in drawing order";
    const json& p = h["children"][1];
    EXPECT_EQ(p["class"], "(anonymous namespace)::Picture");
    EXPECT_EQ(p["tag"], 11);
    EXPECT_EQ(p["z"], 2);
    EXPECT_EQ(p["picture"], "paiScene/pie.png");
    EXPECT_EQ(p["position"], json::array({10, 10}));
    EXPECT_EQ(p["scale"], json::array({0.5, 1.5}));
    EXPECT_EQ(p["rotation"], 30);
    EXPECT_EQ(p["visible"], false);
    EXPECT_EQ(p["opacity"], 128);
    EXPECT_EQ(p["color"], json::array({166, 166, 166}));
    EXPECT_EQ(p["actions"], 1);
    EXPECT_EQ(p["size"], json::array({40, 20}));
    // World bounds: the pie's own hull, doubled and moved by the holder.
    Rect local = pie->getBoundingBox();
    // Scaled to 20 x 30 and turned by 30 degrees, the hull is 20 * cos 30 + 30 * sin 30 = 32.32
    // wide. Centred on x = 10 it starts at -6.16, so the world value is 100 + 2 * -6.16 = 87.68
    // and the width 64.64.
    EXPECT_NEAR(p["bounds"][0].get<double>(), 100 + 2 * local.origin.x, 1e-3);
    EXPECT_NEAR(p["bounds"][1].get<double>(), 50 + 2 * local.origin.y, 1e-3);
    EXPECT_NEAR(p["bounds"][2].get<double>(), 2 * local.size.width, 1e-3);
    EXPECT_NEAR(p["bounds"][3].get<double>(), 2 * local.size.height, 1e-3);
    EXPECT_EQ(h["children"][0]["picture"], "");
}

TEST_F(SceneDumpTest, ChildrenAreListedInDrawingOrderAlsoRightAfterAReorder)
{
    Scene* scene = runEmptyScene();
    for (int tag = 1; tag <= 3; ++tag)
        scene->addChild(Node::create(), 0, tag);
    step();
    // To the same z again: drawn after its equals from the next frame on, and listed so at once.
    scene->reorderChild(scene->getChildByTag(1), 0);
    // No step follows, so the dump can't rely on a frame having sorted the children. Moving 1
    // behind its equals gives 2, 3, 1, and z -1 then brings 3 to the front: 3, 2, 1.
    scene->getChildByTag(3)->setLocalZOrder(-1);
    const json dump = dumpRunningScene();
    std::vector<int> tags;
    for (const json& child : dump["scene"]["children"])
        tags.push_back(child["tag"].get<int>());
    EXPECT_EQ(tags, (std::vector<int>{3, 2, 1}));
}

TEST_F(SceneDumpTest, SectionsJoinTheDumpAndBadOnesAreRefusedOrNull)
{
    LogCapture log;
    int calls = 0;
    EXPECT_TRUE(registerDumpSection("sound", [&calls] {
        ++calls;
        return json{{"music", "sound/main_bgmusic.mp3"}};
    }));
    EXPECT_TRUE(registerDumpSectionText("settings", [] { return std::string(R"({"musicEnable": true})"); }));
    EXPECT_TRUE(registerDumpSectionText("broken", [] { return std::string("{not json"); }));
    for (const char* reserved : {"scene", "frame", "winSize", ""})
        EXPECT_FALSE(registerDumpSection(reserved, [] { return json(); })) << reserved;

    json dump = dumpRunningScene();
    EXPECT_TRUE(dump["scene"].is_null()) << "no scene runs yet";
    EXPECT_EQ(dump["sound"]["music"], "sound/main_bgmusic.mp3");
    EXPECT_EQ(dump["settings"]["musicEnable"], true);
    EXPECT_TRUE(dump["broken"].is_null());
    EXPECT_EQ(calls, 1);
    // Counted before the next dump, which asks the still registered "broken" section again.
    EXPECT_EQ(log.countTag("dump"), 5u) << "four refused names and one unreadable section";

    unregisterDumpSection("sound");
    EXPECT_FALSE(dumpRunningScene().contains("sound"));
}

TEST_F(SceneDumpTest, WritesAFileAndFailsCleanlyWhereItCannot)
{
    TempDir dir;
    Scene* scene = Scene::create();
    Node* named = Node::create();
    // 0xFF never occurs in valid UTF-8. The dump has to replace it with U+FFFD, the bytes EF BF BD
    // checked below, since nlohmann's serializer throws on such input by default.
    named->setName(std::string("bad\xff utf8"));
    scene->addChild(named);
    Director::getInstance()->runWithScene(scene);
    step();

    ASSERT_TRUE(writeSceneDump(dir.file("scene.json")));
    std::ifstream file(dir.file("scene.json"));
    std::stringstream text;
    text << file.rdbuf();
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception, so it shows as a failed assertion.
    json parsed = json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    EXPECT_EQ(parsed["scene"]["children"][0]["name"], "bad\xEF\xBF\xBD utf8");

    // Capturing starts only now, so the count covers the failed write alone.
    LogCapture log;
    EXPECT_FALSE(writeSceneDump(dir.file("missing/folder/scene.json")));
    EXPECT_EQ(log.countTag("dump"), 1u);
}
