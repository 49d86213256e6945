// The launch and the main menu through the real game: the AppDelegate on a headless host, the generated
// layout, touches as a player's.
#include "GameFixture.h"
#include "LogCapture.h"

#include "CateScene.h"
#include "EatScene.h"
#include "GoogleAdmob.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "TurkeyScene.h"

#include "ve/platform/Application.h"
#include "ve/render/Sprite.h"
#include "ve/ui/CheckBox.h"
#include "ve/ui/MenuItemSprite.h"
#include "ve/ui/TextLabel.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tags the layout file gives its widgets. Tests find widgets by these numbers, so a tag
// changed in the layout has to be changed here too.
enum Tag {
    TagTitle = 11,
    TagEat = 13,
    TagMusic = 16,
    TagChinese = 17,
    TagEnglish = 18,
    TagCate = 19,
    TagJuice = 20,
    TagPai = 21,
    TagTurkey = 22,
};

// The title picture the layout itself gives, read from the layout file.
std::string layoutTitlePicture()
{
    // The layout is JSON text despite its extension. With exceptions switched off, a file that
    // cannot be opened or parsed gives a discarded value, which returns a marker text instead of
    // throwing.
    std::ifstream file(std::string(VELMORA_ASSETS_DIR) + "/mainScene/MainLayer.csb");
    nlohmann::json layout = nlohmann::json::parse(file, nullptr, false);
    if (layout.is_discarded())
        return "<unreadable layout>";
    // Only the root's direct children are searched, so the title has to be one of them.
    for (const nlohmann::json& child : layout["root"]["children"])
        if (child.value("tag", 0) == TagTitle)
            return child.value("image", "");
    return "<no title>";
}

// A menu item showing the picture, anywhere below root.
ve::Node* findMenuItemShowing(ve::Node* root, const std::string& picture)
{
    // Goes depth first and returns the first match, testing each child before what lies below it.
    // The root itself is not tested. Items are told apart by the picture path in their normal
    // image's content description.
    for (ve::Node* child : root->getChildren()) {
        auto* item = dynamic_cast<ve::MenuItemSprite*>(child);
        if (item && item->getNormalImage() && item->getNormalImage()->getContentDescription() == picture)
            return item;
        if (ve::Node* found = findMenuItemShowing(child, picture))
            return found;
    }
    return nullptr;
}

} // namespace

class MainSceneTest : public GameFixture {
protected:
    MainScene* menu() const { return runningLayer<MainScene>(); }
    ve::Node* widget(int tag) const { return menu() ? findByTag(menu(), tag) : nullptr; }
    ve::ui::CheckBox* musicBox() const { return dynamic_cast<ve::ui::CheckBox*>(widget(TagMusic)); }
    std::string title() const { return widget(TagTitle) ? widget(TagTitle)->getContentDescription() : "<none>"; }
    void press(int tag)
    {
        // A failed assertion here leaves only this helper, not the test that called it, so tests
        // go on to check what the press should have changed.
        ve::Node* node = widget(tag);
        ASSERT_NE(node, nullptr) << "tag " << tag;
        tap(worldCentre(node));
    }
};

// The director starts from settings the launch must change; the frame is the game's own window size.
class LaunchTest : public MainSceneTest {
protected:
    Surface surface() const override { return Surface::Full; }
    void configure(ve::HostOptions&) override
    {
        // Both values differ from what the test expects, so stats switched off and a 1/60 s
        // interval can only have been set by the launch itself.
        ve::Director::getInstance()->setDisplayStats(true);
        ve::Director::getInstance()->setAnimationInterval(0.5f);
    }
};

TEST_F(LaunchTest, ConfiguresTheEngineAndRunsTheMenu)
{
    ve::Director* director = ve::Director::getInstance();
    ve::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Velmora");
    EXPECT_EQ(view->getFrameSize(), ve::Size(1334, 750));
    EXPECT_EQ(view->getDesignResolutionSize(), ve::Size(2334, 750));
    EXPECT_EQ(view->getResolutionPolicy(), ve::ResolutionPolicy::FixedHeight);
    // Fixed height takes the width from the window: 1334 * 750 / 750 = 1334 points. The 2334 of
    // the design size does not show up here.
    EXPECT_EQ(director->getWinSize(), ve::Size(1334, 750));
    EXPECT_FALSE(director->isDisplayStats());
    // The float nearest to 1/60, compared exactly.
    EXPECT_EQ(director->getAnimationInterval(), 0.016666668f);
    EXPECT_NE(PluginManager::getIntance()->getGoogleAdmob(), nullptr);
    // Compared as a list, so the order counts as well as the names: a file present in two folders
    // is taken from the one searched first.
    EXPECT_EQ(ve::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"res", "paiScene", "animations", "btn", "cateScene", "eatScene", "fonts",
                                        "juiceScene", "kaoxiang", "mainScene", "sound", "turkeyScene"}));
    EXPECT_NE(menu(), nullptr);

    const ve::GLContextAttrs& attrs = ve::Application::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                                attrs.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
}

// The effects are preloaded after the view is set up and before the search paths and the menu exist: with the
// sound folder gone, each preload reports its file, in order, while the state is still that of mid-launch.
class LaunchWithoutSoundsTest : public MainSceneTest {
protected:
    void configure(ve::HostOptions& options) override
    {
        for (const auto& entry : std::filesystem::directory_iterator(VELMORA_ASSETS_DIR))
            if (entry.path().filename() != "sound")
                std::filesystem::create_directory_symlink(entry.path(), m_assets.file(entry.path().filename()));
        options.assetsDir = m_assets.path();
        // The sink has to be in place before the launch, since the preloads are over by the time
        // the test body runs. It only collects the effect reports and passes nothing on to the
        // previous sink.
        m_previousSink = ve::setLogSink([this](const ve::LogRecord& record) {
            if (record.tag != "audio" || record.message.find("effect file") == std::string::npos)
                return;
            ve::GLView* view = ve::Director::getInstance()->getOpenGLView();
            bool designSet = view && view->getDesignResolutionSize() == ve::Size(2334, 750);
            bool searchPathsYet = !ve::FileUtils::getInstance()->getSearchPaths().empty();
            // A scene handed to the director may still be waiting for the next frame, so the
            // waiting scene is looked at as well as the running one.
            bool sceneYet =
                ve::Director::getInstance()->getRunningScene() || ve::Director::getInstance()->getNextScene();
            // A preload made at the wrong moment gets a note added to its text, so the one list
            // comparison in the test checks the files, their order and their timing together.
            m_vPreloads.push_back(record.message + (designSet ? "" : " (before the view)") +
                                  (searchPathsYet ? " (after the search paths)" : "") +
                                  (sceneYet ? " (after the menu)" : ""));
        });
    }
    void TearDown() override
    {
        // The sink's lambda holds `this`, so the previous sink goes back in before the fixture is
        // taken apart.
        ve::setLogSink(std::move(m_previousSink));
        MainSceneTest::TearDown();
    }

    TempDir m_assets;
    ve::LogSink m_previousSink;
    std::vector<std::string> m_vPreloads;
};

TEST_F(LaunchWithoutSoundsTest, PreloadsTheTwentyEffectsInOrderBeforeTheSearchPathsAndTheMenu)
{
    std::vector<std::string> expected;
    for (const char* name : {"drink",
                             "duzui01",
                             "duzui02",
                             "duzui03",
                             "gaizi",
                             "juiceliuchu",
                             "kaoxiang_countdown",
                             "kaoxiang_done",
                             "kaoxiang_ningkai",
                             "kaoxiang_work",
                             "longtou",
                             "paishou",
                             "pourout",
                             "power",
                             "putdown",
                             "smile01",
                             "smile02",
                             "smile03",
                             "sugar",
                             "xuanzhuan"})
        expected.push_back(std::string("effect file \"sound/") + name + ".mp3\" not found");
    // Comparing whole lists also catches an effect that is preloaded twice or not at all.
    EXPECT_EQ(m_vPreloads, expected);
    EXPECT_NE(menu(), nullptr); // missing sounds stop nothing
}

// Under the fixed-height policy the menu spans the 750 points of every screen; only the width follows the
// screen's shape. Each screen's menu is also kept as a picture for a person to look at.
class MenuScreenTest : public MainSceneTest, public ::testing::WithParamInterface<ve::Size> {
protected:
    void configure(ve::HostOptions& options) override { options.windowSize = GetParam(); }
};

TEST_P(MenuScreenTest, MenuFillsTheScreenWithEveryWidgetOnIt)
{
    ve::Size frame = GetParam();
    ve::Size win = ve::Director::getInstance()->getWinSize();
    // For the 1024 x 768 screen: 1024 * 750 / 768 = 1000 points wide. A width that comes out
    // uneven is rounded up.
    EXPECT_EQ(win, ve::Size(std::ceil(frame.width * 750 / frame.height), 750));
    EXPECT_EQ(ve::Director::getInstance()->getVisibleSize(), win);
    ASSERT_NE(menu(), nullptr);
    ASSERT_FALSE(menu()->getChildren().empty());
    // The first child has to span the whole window, whatever the screen's shape.
    EXPECT_EQ(menu()->getChildren().at(0)->getContentSize(), win);
    ve::Rect screen(0, 0, win.width, win.height);
    for (int tag : {TagTitle, TagEat, TagMusic, TagChinese, TagEnglish, TagCate, TagJuice, TagPai, TagTurkey}) {
        ve::Node* node = widget(tag);
        ASSERT_NE(node, nullptr) << "tag " << tag;
        ve::Size size = node->getContentSize();
        ve::Vec2 lowerLeft = node->convertToWorldSpace({0, 0});
        ve::Vec2 upperRight = node->convertToWorldSpace({size.width, size.height});
        // Two opposite corners are enough for an upright rectangle: if both are on the screen, so
        // is all of it.
        EXPECT_TRUE(screen.containsPoint(lowerLeft) && screen.containsPoint(upperRight))
            << "tag " << tag << " at " << lowerLeft.x << "," << lowerLeft.y << " - " << upperRight.x << ","
            << upperRight.y;
    }
    // The menu is stepped before the picture is taken, so that it has been drawn.
    step(2);
    screenshot("menu_" + std::to_string(static_cast<int>(frame.width)) + "x" +
               std::to_string(static_cast<int>(frame.height)));
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreenTest,
                         ::testing::Values(ve::Size(1334, 750), ve::Size(1024, 768), ve::Size(1800, 750)),
                         [](const auto& info) {
                             // Names the cases by size, such as 1024x768, in place of a running
                             // number. Test names may hold only letters, digits and underscores
                             // and have to be unique, so two sizes that differ only in their
                             // fractions would clash.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// A desktop window can be dragged to any shape: beyond the widths the scenes are laid out for, the menu keeps
// the nearer width and the window shows black bars, with touches still landing where the picture shows them.
struct OddWindow {
    // `frame` is the window's size in pixels and `points` the size the menu is expected to have in
    // it.
    ve::Size frame;
    ve::Size points;
    ve::Vec2 inBar; // a frame pixel (origin top left) outside the picture
};

class MenuOddWindowTest : public MainSceneTest, public ::testing::WithParamInterface<OddWindow> {
protected:
    void configure(ve::HostOptions& options) override { options.windowSize = GetParam().frame; }
};

TEST_P(MenuOddWindowTest, KeepsTheNearestLaidOutWidthWithBars)
{
    const OddWindow& c = GetParam();
    ve::GLView* view = ve::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(ve::Director::getInstance()->getWinSize(), c.points);
    // The middle of the window has to be the middle of the picture, give or take a point, which
    // means the bars on both sides are equally wide.
    ve::Vec2 centre = view->convertFramePixelsToPoints({c.frame.width / 2, c.frame.height / 2});
    EXPECT_NEAR(centre.x, c.points.width / 2, 1);
    EXPECT_NEAR(centre.y, c.points.height / 2, 1);
    ve::Vec2 bar = view->convertFramePixelsToPoints(c.inBar);
    // A touch in a bar has to fall outside the menu's points, or it could press a widget near the
    // edge.
    EXPECT_FALSE(ve::Rect(0, 0, c.points.width, c.points.height).containsPoint(bar));
    step(1);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(host().readPixels(rgba, w, h));
    // Four bytes a pixel, row after row: {5, 187} in a picture 1500 wide starts at byte (187 *
    // 1500 + 5) * 4 = 1122020. This needs the picture read back to have the window's own size.
    const std::uint8_t* barPixel =
        &rgba[(static_cast<std::size_t>(c.inBar.y) * w + static_cast<std::size_t>(c.inBar.x)) * 4];
    EXPECT_EQ(barPixel[0] + barPixel[1] + barPixel[2], 0) << "the bar is black";
    const std::uint8_t* middle = &rgba[(static_cast<std::size_t>(h / 2) * w + static_cast<std::size_t>(w / 2)) * 4];
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0) << "the menu fills the rest";
    screenshot("menu_odd_" + std::to_string(static_cast<int>(c.frame.width)) + "x" +
               std::to_string(static_cast<int>(c.frame.height)));
}

// At 1500 x 375 the height alone would give 3000 points, held to 2048. The scale is 0.5, the
// picture 1024 pixels wide, and each side bar 238, so x = 5 is in the left one. At 400 x 500 it
// would give 600, raised to 854. The picture is then about 351 pixels high with bars of about 74
// above and below, so y = 5 is in the upper one.
INSTANTIATE_TEST_SUITE_P(Windows, MenuOddWindowTest,
                         ::testing::Values(OddWindow{{1500, 375}, {2048, 750}, {5, 187}},
                                           OddWindow{{400, 500}, {854, 750}, {200, 5}}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.frame.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.frame.height));
                         });

// Launches with an assets folder that has nothing in it, so the menu has to come up without its
// layout. Tests can write files into the folder and restart.
class MainSceneWithoutLayoutTest : public MainSceneTest {
protected:
    void configure(ve::HostOptions& options) override { options.assetsDir = m_emptyAssets.path(); }
    TempDir m_emptyAssets;
};

TEST_F(MainSceneWithoutLayoutTest, TheStoredMusicSettingStillSetsTheVolume)
{
    // Stored first and read back by the restarted game. With no layout there is no music box to
    // set the volume, so the menu has to apply the setting on its own.
    shared::getInstance()->openMusic(false);
    restart();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(audio().musicVolume, 0.0f);
}

TEST_F(MainSceneWithoutLayoutTest, AMissingOrDamagedLayoutIsNamedOnScreenWithWhatToDo)
{
    // The order matters: both cases share one folder, and once "damaged" has written its file the
    // layout is no longer absent. Its text breaks off in the middle of a key, so it cannot be
    // parsed.
    const struct {
        const char* name;
        const char* contents; // null: no layout file at all
    } cases[] = {{"missing", nullptr}, {"damaged", "{\"format\": \"ve-layout\", \"version\": 1, \"roo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents)
            m_emptyAssets.write("mainScene/MainLayer.csb", c.contents);
        // Capturing starts just before the restart, so the count covers this launch alone and not
        // the one made for the fixture.
        LogCapture log;
        restart();
        EXPECT_EQ(log.countTag("layout"), 1u);
        ASSERT_NE(menu(), nullptr);
        auto* message = dynamic_cast<ve::ui::TextLabel*>(menu()->getChildByName(MainScene::kLayoutMessageName));
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->getString().find("\"mainScene/MainLayer.csb\""), std::string::npos);
        EXPECT_NE(message->getString().find("rebuilt"), std::string::npos);
        const ve::Size win = ve::Director::getInstance()->getWinSize();
        // Lower left and upper right corners both on the screen mean that none of the message is
        // cut off.
        ve::Rect box = message->getBoundingBox();
        EXPECT_TRUE(ve::Rect(0, 0, win.width, win.height).containsPoint(box.origin) &&
                    ve::Rect(0, 0, win.width, win.height)
                        .containsPoint(box.origin + ve::Vec2(box.size.width, box.size.height)));
        step(1);
        // The text is drawn: white pixels in the middle band of the screen, over the dark backdrop.
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(host().readPixels(rgba, width, height));
        // Counts the pixels of the whole picture. One is white only if red, green and blue are all
        // above 240.
        std::size_t white = 0, other = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            (rgba[i] > 240 && rgba[i + 1] > 240 && rgba[i + 2] > 240 ? white : other) += 1;
        // More than one pixel in a hundred has to be white: in a 1334 x 750 picture, more than
        // 10005 of 1000500. The next check keeps white below a quarter of the picture, so a blank
        // white screen fails.
        EXPECT_GT(white, rgba.size() / 4 / 100) << "text to read";
        EXPECT_GT(other, white * 3) << "on a backdrop";
        screenshot(std::string("menu_layout_") + c.name);
    }
}

TEST_F(MainSceneTest, BackgroundPausesTheMusicAndDropsTheEffects)
{
    // Played as a loop, so it cannot simply have run out by the time the game goes to the
    // background.
    ve::SimpleAudioEngine::getInstance()->playEffect("sound/power.mp3", true);
    ASSERT_EQ(audio().effects.size(), 1u);

    host().background();
    EXPECT_FALSE(ve::Director::getInstance()->isAnimating());
    ve::AudioState away = audio();
    EXPECT_TRUE(away.musicPaused);
    EXPECT_FALSE(away.musicPlaying);
    EXPECT_TRUE(away.effects.empty());

    host().foreground();
    EXPECT_TRUE(ve::Director::getInstance()->isAnimating());
    ve::AudioState back = audio();
    EXPECT_TRUE(back.musicPlaying);
    EXPECT_EQ(back.musicStarts, 1u); // resumed, not started over
    // Effects dropped on the way out do not come back, not even a looping one. Only the music is
    // resumed.
    EXPECT_TRUE(back.effects.empty());
}

TEST_F(MainSceneTest, FreshInstallHasEnglishWithMusicAndEffectsOn)
{
    shared* state = shared::getInstance();
    EXPECT_EQ(state->getLanguage(), shared::English);
    EXPECT_TRUE(state->getMusicEnable());
    EXPECT_TRUE(state->getEffectEnable());
    ASSERT_NE(musicBox(), nullptr);
    // The box works the other way round from the setting: selected means that the music is off.
    EXPECT_FALSE(musicBox()->isSelected());
    ve::AudioState sound = audio();
    EXPECT_EQ(sound.musicFile, "sound/main_bgmusic.mp3");
    EXPECT_TRUE(sound.musicPlaying);
    EXPECT_TRUE(sound.musicLooping);
    EXPECT_EQ(sound.musicVolume, 1.0f);
    EXPECT_EQ(sound.musicStarts, 1u);
}

TEST_F(MainSceneTest, ASettingsFileWithOneBadValueKeepsTheOthers)
{
    // Music switched off and Chinese chosen, then one value damaged: the other one still holds.
    const struct {
        const char* file;
        shared::LanguageType language;
        bool music;
    } cases[] = {
        {R"({"language": 1, "musicEnable": [false], "effectEnable": false})", shared::Chinese, true},
        {R"({"language": 7, "musicEnable": false, "effectEnable": false})", shared::English, false},
        {R"({"language": -1e30, "musicEnable": false, "effectEnable": false})", shared::English, false},
    };
    // In the first row the array is no switch, so music falls back to on, while language 1 stays
    // Chinese. In the other two, 7 and -1e30 name no language, so it falls back to English, while
    // music stays off. Effects stay off in all three.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is replaced under the running game, and the restart is what makes it be read.
        dataDir().write("settings.json", c.file);
        LogCapture log;
        restart();
        shared* state = shared::getInstance();
        EXPECT_EQ(state->getLanguage(), c.language);
        // Asked a second time on purpose: the record count below must still be one, so reading a
        // bad value again must not report it again.
        EXPECT_EQ(state->getLanguage(), c.language);
        EXPECT_EQ(state->getMusicEnable(), c.music);
        EXPECT_FALSE(state->getEffectEnable());
        ASSERT_NE(musicBox(), nullptr);
        EXPECT_EQ(musicBox()->isSelected(), !c.music);
        EXPECT_EQ(audio().musicVolume, c.music ? 1.0f : 0.0f);
        // Either tag may carry the report, depending on which of them finds the fault, so the two
        // counts are added and have to come to one.
        EXPECT_EQ(log.countTag("UserDefault") + log.countTag("shared"), 1u) << "one line for the bad value";
    }
}

TEST_F(MainSceneTest, MusicSwitchSilencesTheTrackWithoutRestartingItAndSurvivesARestart)
{
    press(TagMusic);
    EXPECT_TRUE(musicBox()->isSelected());
    EXPECT_FALSE(shared::getInstance()->getMusicEnable());
    ve::AudioState silenced = audio();
    // Off means volume zero, not stopped: the track plays on silently, which is why switching it
    // back on needs no new start.
    EXPECT_EQ(silenced.musicVolume, 0.0f);
    EXPECT_TRUE(silenced.musicPlaying);
    EXPECT_EQ(silenced.musicStarts, 1u);

    restart();
    ASSERT_NE(musicBox(), nullptr);
    EXPECT_TRUE(musicBox()->isSelected());
    ve::AudioState afterRestart = audio();
    EXPECT_EQ(afterRestart.musicFile, "sound/main_bgmusic.mp3");
    EXPECT_TRUE(afterRestart.musicPlaying); // started all the same, silently
    EXPECT_EQ(afterRestart.musicVolume, 0.0f);
    // The count begins again with the restarted game, so one start here is the new launch's own.
    EXPECT_EQ(afterRestart.musicStarts, 1u);

    press(TagMusic);
    EXPECT_FALSE(musicBox()->isSelected());
    EXPECT_TRUE(shared::getInstance()->getMusicEnable());
    ve::AudioState restored = audio();
    EXPECT_EQ(restored.musicVolume, 1.0f);
    EXPECT_TRUE(restored.musicPlaying);
    EXPECT_EQ(restored.musicStarts, 1u); // the same track, not started again
}

TEST_F(MainSceneTest, TitleShowsTheLayoutsPictureUntilALanguageButtonIsPressed)
{
    const std::string layoutPicture = layoutTitlePicture();
    // If the layout already showed one of the two language pictures, a press that did nothing
    // could not be told from one that worked.
    ASSERT_NE(layoutPicture, "mainScene/en_title.png");
    ASSERT_NE(layoutPicture, "mainScene/ch_title.png");
    EXPECT_EQ(title(), layoutPicture);

    struct Case {
        int button;
        shared::LanguageType language;
        const char* title;
    };
    // English comes first although it is already the stored language: the press still has to
    // change the title from the layout's picture. The second round shows that each button also
    // works after the other.
    const Case cases[] = {
        {TagEnglish, shared::English, "mainScene/en_title.png"},
        {TagChinese, shared::Chinese, "mainScene/ch_title.png"},
        {TagEnglish, shared::English, "mainScene/en_title.png"},
        {TagChinese, shared::Chinese, "mainScene/ch_title.png"},
    };
    for (const Case& c : cases) {
        press(c.button);
        EXPECT_EQ(title(), c.title) << "button " << c.button;
        EXPECT_EQ(shared::getInstance()->getLanguage(), c.language) << "button " << c.button;
    }

    // The stored language is kept, but a new menu starts from the layout's picture again.
    restart();
    // The kept language and the layout's picture are checked side by side, because the new menu
    // does not derive its title from the stored setting.
    EXPECT_EQ(shared::getInstance()->getLanguage(), shared::Chinese);
    EXPECT_EQ(title(), layoutPicture);
}

TEST_F(MainSceneTest, PressThatSlidesOffAndLiftsOutsideDoesNothing)
{
    const std::string titleBefore = title();
    for (int tag : {TagEat, TagMusic, TagChinese, TagEnglish, TagCate, TagJuice, TagPai, TagTurkey}) {
        ve::Node* node = widget(tag);
        ASSERT_NE(node, nullptr) << "tag " << tag;
        ve::Vec2 centre = worldCentre(node);
        // Moves 300 points towards the middle, so the finger leaves the button but stays on the
        // 750 point screen: from y = 600 to 300, from y = 200 to 500.
        ve::Vec2 outside(centre.x, centre.y > 375 ? centre.y - 300 : centre.y + 300);
        host().touchDown(0, centre);
        // A step after each event has the press, the slide and the lift handled in separate
        // frames, as with a real finger.
        step();
        host().touchMove(0, outside);
        step();
        host().touchUp(0, outside);
        step();
        // No scene waiting means that the lift started no change. Checking inside the loop ties a
        // failure to its button.
        EXPECT_EQ(ve::Director::getInstance()->getNextScene(), nullptr) << "tag " << tag;
        ASSERT_NE(musicBox(), nullptr) << "tag " << tag;
        EXPECT_FALSE(musicBox()->isSelected()) << "tag " << tag;
    }
    // Longer than the 0.6 s fade, so a scene change that began late would have replaced the menu
    // by now.
    advance(1.0f);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(title(), titleBefore);
    EXPECT_TRUE(shared::getInstance()->getMusicEnable());
    EXPECT_EQ(audio().musicStarts, 1u);
}

TEST_F(MainSceneTest, EverySceneButtonLeadsToItsSceneAndItsHomeButtonBack)
{
    struct Case {
        int button;
        const char* scene;
        // A function rather than a value, because it has to be asked after the press and the fade.
        // Each one looks for a different scene class.
        std::function<bool()> isRunning;
    };
    const Case cases[] = {
        {TagTurkey, "turkey kitchen", [this] { return runningLayer<TurkeyScene>() != nullptr; }},
        {TagPai, "pie kitchen", [this] { return runningLayer<PaiScene>() != nullptr; }},
        {TagCate, "cake studio", [this] { return runningLayer<CateScene>() != nullptr; }},
        {TagJuice, "juice bar", [this] { return runningLayer<JuiceScene>() != nullptr; }},
        {TagEat, "meal table", [this] { return runningLayer<EatScene>() != nullptr; }},
    };
    for (const Case& c : cases) {
        press(c.button);
        advance(0.7f); // the 0.6 s fade
        // Ends the test at the first scene that does not open, since the way back can only be
        // tried from inside it.
        ASSERT_TRUE(c.isRunning()) << c.scene;
        ve::AudioState inScene = audio();
        EXPECT_NE(inScene.musicFile, "sound/main_bgmusic.mp3") << c.scene;

        // The home button is found by its picture, the same in all five scenes, so the test needs
        // no tag from any of them.
        ve::Node* home = findMenuItemShowing(ve::Director::getInstance()->getRunningScene(), "btn/main_btn.png");
        ASSERT_NE(home, nullptr) << c.scene;
        tap(worldCentre(home));
        advance(0.7f);
        ASSERT_NE(menu(), nullptr) << "back from the " << c.scene;
        ve::AudioState back = audio();
        EXPECT_EQ(back.musicFile, "sound/main_bgmusic.mp3") << "back from the " << c.scene;
        // The count runs on through scene changes, so exactly one more start than inside the scene
        // means that the menu started its track once and not twice.
        EXPECT_EQ(back.musicStarts, inScene.musicStarts + 1) << "the menu music starts over after the " << c.scene;
    }
}
