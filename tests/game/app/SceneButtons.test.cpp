// The button bar every scene has at the top right: the music switch in the corner and the home button beside
// it, with some of their pictures missing. Only the pictures a case keeps are in the assets folder.
#include "GameFixture.h"

#include "CateScene.h"
#include "EatScene.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "TurkeyScene.h"

#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SceneCase {
    const char* name;
    std::function<ve::Scene*()> scene;
};

// Every case runs against this whole table, so a scene added here is checked with each set of
// missing pictures.
const SceneCase kScenes[] = {
    {"turkey kitchen", &TurkeyScene::scene}, {"pie kitchen", &PaiScene::scene}, {"cake studio", &CateScene::scene},
    {"juice bar", &JuiceScene::scene},       {"meal table", &EatScene::scene},
};

// The menu items below root, depth first.
void collectItems(ve::Node* root, std::vector<ve::MenuItem*>& items)
{
    for (ve::Node* child : root->getChildren()) {
        if (auto* item = dynamic_cast<ve::MenuItem*>(child))
            items.push_back(item);
        // The search goes on below an item that was just collected, so items nested inside another
        // item are found too.
        collectItems(child, items);
    }
}

} // namespace

// The parameter is the list of pictures that exist for the case, given as paths relative to the
// assets folder.
class SceneButtonsTest : public GameFixture, public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    void configure(ve::HostOptions& options) override
    {
        // The bytes are copied unchanged, in binary mode, into a folder that starts without the
        // other pictures. Anything not listed is therefore missing for the scenes.
        for (const std::string& picture : GetParam()) {
            std::ifstream source(std::string(VELMORA_ASSETS_DIR) + "/" + picture, std::ios::binary);
            std::stringstream contents;
            contents << source.rdbuf();
            m_assets.write(picture, contents.str());
        }
        options.assetsDir = m_assets.path();
    }

    // A member rather than a local of configure, because the scenes load their pictures from this
    // folder long after configure has returned.
    TempDir m_assets;
};

TEST_P(SceneButtonsTest, HomeStaysOnScreenAndLeadsHomeAndTheMusicSwitchNeedsBothPictures)
{
    // Three entries mean the home picture plus both music pictures. The shorter lists lack at
    // least one music picture, for example main_btn and music_off alone give size 2 and false.
    const bool bothMusicPictures = GetParam().size() == 3;
    const ve::Size win = ve::Director::getInstance()->getWinSize();
    for (const SceneCase& c : kScenes) {
        runScene(c.scene());
        std::vector<ve::MenuItem*> items;
        collectItems(ve::Director::getInstance()->getRunningScene(), items);
        // Reset for each scene, so a home button found in an earlier scene cannot satisfy the
        // check for this one.
        ve::MenuItem* home = nullptr;
        int toggles = 0;
        for (ve::MenuItem* item : items) {
            auto* picture = dynamic_cast<ve::MenuItemImage*>(item);
            // The button is recognised by the picture its normal image was made from. An item
            // without a normal image is passed over before the description is read.
            if (picture && picture->getNormalImage() &&
                picture->getNormalImage()->getContentDescription() == "btn/main_btn.png")
                home = item;
            // A toggle with tag 24 is left out of the count, so a scene may hold one without
            // upsetting the expected 1 or 0.
            toggles += dynamic_cast<ve::MenuItemToggle*>(item) && item->getTag() != 24 ? 1 : 0;
        }
        EXPECT_EQ(toggles, bothMusicPictures ? 1 : 0) << c.name;
        // This has to stop the test, since worldCentre and the tap below need a real item.
        ASSERT_NE(home, nullptr) << c.name;
        ve::Vec2 centre = worldCentre(home);
        EXPECT_TRUE(ve::Rect(0, 0, win.width, win.height).containsPoint(centre))
            << c.name << ": home at " << centre.x << "," << centre.y;

        tap(centre);
        // Longer than the game's 0.6 s fade, so the menu is the running scene by the time it is
        // looked up.
        advance(0.8f);
        EXPECT_NE(runningLayer<MainScene>(), nullptr) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(MissingPictures, SceneButtonsTest,
                         ::testing::Values(std::vector<std::string>{"btn/main_btn.png", "btn/music_on.png",
                                                                    "btn/music_off.png"},
                                           std::vector<std::string>{"btn/main_btn.png", "btn/music_off.png"},
                                           std::vector<std::string>{"btn/main_btn.png", "btn/music_on.png"},
                                           std::vector<std::string>{"btn/main_btn.png"}));
