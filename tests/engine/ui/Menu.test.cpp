/*
 * Drives a Menu with a simulated finger and checks which items react, when they fire and who
 * receives the touch. SetUp puts a CountingLayer below the menu, so a touch the menu does not
 * claim shows as a count in `back`, and one it swallows leaves that count alone. Items made by
 * addItem write their name into `pressed` when they fire, and the touch tests compare that list
 * after the finger is released. The later tests cover the toggle, the press tint and the picture
 * item.
 */
#include "ve/ui/Menu.h"
#include "ve/scene/Scene.h"
#include "ve/ui/MenuItemSprite.h"
#include "ve/ui/MenuItemToggle.h"

#include "CountingLayer.h"
#include "EngineFixture.h"
#include "TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;

namespace {

class MenuTest : public EngineFixture {
protected:
    // The layer goes in before the menu, which puts it underneath. With the menu at (0, 0), item
    // positions are window positions, so the finger can use the same numbers. `pressed` and
    // `senders` are not cleared here, which matters where a test calls SetUp again.
    void SetUp() override
    {
        EngineFixture::SetUp();
        scene = Scene::create();
        back = CountingLayer::create();
        scene->addChild(back);
        menu = Menu::create();
        menu->setPosition(0, 0);
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        step();
    }

    // A 100 x 50 item centred at `at` that records its activations in `pressed`.
    MenuItem* addItem(const std::string& name, Vec2 at)
    {
        MenuItem* item = MenuItem::create([this, name](Ref* sender) {
            pressed.push_back(name);
            senders.push_back(sender);
        });
        item->setContentSize({100, 50});
        // With its anchor in the centre, an item at (200, 200) covers x 150 to 250 and y 175 to
        // 225; the touch points in the tests are picked against these edges.
        item->setPosition(at);
        menu->addChild(item);
        return item;
    }

    Scene* scene = nullptr;
    CountingLayer* back = nullptr;
    // A plain pointer that keeps nothing alive; a test that takes the menu out of the scene and
    // still needs it must hold a reference.
    Menu* menu = nullptr;
    TouchDriver finger;
    std::vector<std::string> pressed;
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, IsAFullWindowLayerThatIgnoresItsAnchor)
{
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getContentSize(), Director::getInstance()->getWinSize());
    MenuItem* a = MenuItem::create();
    MenuItem* b = MenuItem::create();
    // Null entries in the list are skipped, so three entries give two children. In the variadic
    // form below, the trailing nullptr adds no child either.
    Menu* listed = Menu::create({a, nullptr, b});
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->getChildrenCount(), 2u);
    EXPECT_EQ(Menu::create(MenuItem::create(), MenuItem::create(), nullptr)->getChildrenCount(), 2u);
    Vector<MenuItem> array;
    array.pushBack(MenuItem::create());
    EXPECT_EQ(Menu::createWithArray(array)->getChildrenCount(), 1u);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(MenuTest, ClaimsAndSwallowsATouchOnAnItemAndActivatesItOnReleaseInside)
{
    MenuItem* item = addItem("a", {200, 200});
    finger.began({160, 180});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), item);
    EXPECT_EQ(back->began, 0);
    EXPECT_TRUE(pressed.empty());

    finger.moved({300, 300});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    finger.moved({240, 220});
    EXPECT_TRUE(item->isSelected());
    finger.ended({250, 225}); // the far corner is still on the item
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], item);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, FollowsTheFingerAndActivatesOnlyWhatIsUnderItAtRelease)
{
    MenuItem* a = addItem("a", {200, 200});
    MenuItem* b = addItem("b", {400, 200});
    struct Case {
        std::vector<Vec2> path; // began, moves..., ended
        std::vector<std::string> pressed;
    } cases[] = {
        {{{200, 200}, {300, 300}, {300, 300}}, {}},    // slid off and released outside
        {{{200, 200}, {300, 300}, {210, 210}}, {"a"}}, // slid off and back on
        {{{200, 200}, {400, 200}, {400, 200}}, {"b"}}, // slid onto another item
        {{{200, 200}, {600, 600}}, {}},                // released outside without a move
        {{{300, 300}, {200, 200}, {200, 200}}, {}},    // began on no item: not the menu's
    };
    for (const Case& c : cases) {
        pressed.clear();
        finger.began(c.path.front());
        // Runs over the points between the first and the last. The two-point path has none, so
        // there the release itself must notice that the finger is no longer on the item.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            finger.moved(c.path[i]);
        finger.ended(c.path.back());
        EXPECT_EQ(pressed, c.pressed) << c.path.front().x << "," << c.path.front().y;
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
    }
    // Only the touch that began on no item reached the layer below.
    EXPECT_EQ(back->began, 1);
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutActivating)
{
    MenuItem* item = addItem("a", {200, 200});
    finger.began({200, 200});
    finger.cancelled();
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(pressed.empty());
    finger.tap({200, 200});
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, DisabledHiddenOrCoveredItemsAndMenusAreIgnored)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough: the lambdas capture nothing and get the current
        // menu, item and scene as arguments, since each case has new ones.
        void (*apply)(Menu* menu, MenuItem* item, Scene* scene);
    } cases[] = {
        {"disabled item", [](Menu*, MenuItem* item, Scene*) { item->setEnabled(false); }},
        {"hidden item", [](Menu*, MenuItem* item, Scene*) { item->setVisible(false); }},
        {"disabled menu", [](Menu* menu, MenuItem*, Scene*) { menu->setEnabled(false); }},
        {"hidden menu", [](Menu* menu, MenuItem*, Scene*) { menu->setVisible(false); }},
        {"hidden parent",
         [](Menu* menu, MenuItem*, Scene* scene) {
             Node* holder = Node::create();
             holder->setVisible(false);
             scene->addChild(holder);
             // Removing the menu drops its parent's reference; `keep` holds one until the holder
             // has taken over. Passing false leaves out the cleanup, as the menu only moves to
             // another parent.
             RefPtr<Menu> keep(menu);
             menu->removeFromParentAndCleanup(false);
             holder->addChild(menu);
         }},
    };
    for (const Case& c : cases) {
        SetUp(); // a fresh scene, menu and layer below for each case
        MenuItem* item = addItem("a", {200, 200});
        c.apply(menu, item, scene);
        finger.tap({200, 200});
        EXPECT_TRUE(pressed.empty()) << c.what;
        EXPECT_FALSE(item->isSelected()) << c.what;
        EXPECT_EQ(back->began, 1) << c.what; // not claimed, so the layer below got it
    }
}

TEST_F(MenuTest, TopMostItemWinsAndAnItemDisabledWhileHeldIsNotActivated)
{
    addItem("low", {200, 200});
    // The two overlap from x = 170 to 250, and 210 lies in both. At equal z the item added later
    // is on top.
    MenuItem* high = addItem("high", {220, 200});
    finger.tap({210, 200});
    EXPECT_EQ(pressed, std::vector<std::string>{"high"});

    pressed.clear();
    // Now ordered below the other, so the touch has to go to "low" at once, without a step in
    // between.
    high->setLocalZOrder(-1);
    finger.tap({210, 200});
    EXPECT_EQ(pressed, std::vector<std::string>{"low"});

    pressed.clear();
    // x = 160 is left of "high", which starts at 170, so the held item is "low".
    finger.began({160, 200});
    menu->getSelectedItem()->setEnabled(false);
    finger.ended({160, 200});
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, HitTestFollowsScaleAndRotation)
{
    MenuItem* item = addItem("a", {200, 200});
    item->setScale(2);
    finger.tap({290, 240}); // outside 100 x 50 but inside 200 x 100
    EXPECT_EQ(pressed.size(), 1u);
    item->setScale(1);
    item->setRotation(90); // now 50 wide and 100 tall
    pressed.clear();
    // Turned, the item covers x 175 to 225 and y 150 to 250: this tap hits, and the next, which
    // would hit the unturned item, misses.
    finger.tap({200, 245});
    finger.tap({240, 200});
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu)
{
    MenuItem* item = addItem("a", {200, 200});
    // The menu leaves the scene in the middle of handling its own touch; afterwards only the layer
    // is left.
    item->setCallback([this](Ref*) { menu->removeFromParent(); });
    finger.tap({200, 200});
    step();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(MenuTest, ToggleChangesItsIndexBeforeCallingBack)
{
    std::vector<unsigned> seen;
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        MenuItem::create(), MenuItem::create(), MenuItem::create(), nullptr);
    ASSERT_NE(toggle, nullptr);
    for (MenuItem* sub : toggle->getSubItems())
        sub->setContentSize({80, 40});
    // The sub-items got their size after the toggle was made; selecting index 0 again lets the
    // toggle take over 80 x 40.
    toggle->setSelectedIndex(0);
    toggle->setPosition(500, 300);
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getContentSize(), Size(80, 40));

    for (int i = 0; i < 4; ++i)
        finger.tap({500, 300});
    // Starting from 0, four taps go to 1 and 2, wrap round to 0 and reach 1 again. The callback
    // already reads the new index.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems().at(1));
    EXPECT_EQ(toggle->getSelectedItem()->getParent(), toggle);
    // A sub-item that is not selected has no parent, though it stays in the sub-item list.
    EXPECT_EQ(toggle->getSubItems().at(0)->getParent(), nullptr);

    toggle->setSelectedIndex(7); // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setEnabled(false);
    finger.tap({500, 300});
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(MenuItemToggle::createWithCallback(nullptr, std::vector<MenuItem*>{nullptr}), nullptr);
}

TEST_F(MenuTest, PressTintGoesGreyWhileHeldAndBackToWhite)
{
    MenuItem* item = addItem("a", {200, 200});
    item->setPressTint(true);
    Node* picture = Node::create();
    item->addChild(picture);

    finger.began({200, 200});
    // The tint is complete after six steps, so after three the red value lies between 255 and 166.
    step(3);
    Color3B halfway = item->getColor();
    EXPECT_LT(halfway.r, 255);
    EXPECT_GT(halfway.r, 166);
    step(3);
    EXPECT_EQ(item->getColor(), (Color3B{166, 166, 166}));
    EXPECT_EQ(picture->getDisplayedColor(), (Color3B{166, 166, 166}));

    finger.ended({200, 200});
    step(6);
    EXPECT_EQ(item->getColor(), Color3B::white());

    // Let go halfway: the grey tint stops and the way back starts from where it was.
    finger.began({200, 200});
    step(3);
    finger.ended({200, 200});
    // One action, not two: the release replaces the tint in progress, otherwise both would pull at
    // the colour.
    EXPECT_EQ(item->getNumberOfRunningActions(), 1u);
    step(6);
    EXPECT_EQ(item->getColor(), Color3B::white());

    // Without press tint nothing changes colour.
    MenuItem* plain = addItem("b", {400, 200});
    finger.began({400, 200});
    step(6);
    EXPECT_EQ(plain->getColor(), Color3B::white());
    finger.ended({400, 200});
}

TEST_F(MenuTest, PictureItemShowsTheRightPicture)
{
    auto picture = [](float w) {
        Node* n = Node::create();
        n->setContentSize({w, 30});
        return n;
    };
    Node* normal = picture(60);
    Node* pressedPicture = picture(70);
    Node* disabled = picture(80);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressedPicture, disabled, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));

    struct Case {
        // Disabled beats selected: the fourth case is both and shows the disabled picture.
        bool enabled, selected;
        Node* shown;
    } cases[] = {
        {true, false, normal}, {true, true, pressedPicture}, {false, false, disabled}, {false, true, disabled}};
    for (const Case& c : cases) {
        item->setEnabled(c.enabled);
        if (c.selected)
            item->selected();
        else
            item->unselected();
        for (Node* n : {normal, pressedPicture, disabled})
            EXPECT_EQ(n->isVisible(), n == c.shown) << c.enabled << c.selected;
    }

    // Without a pressed or disabled picture the normal one shows throughout.
    Node* only = picture(50);
    MenuItemSprite* bare = MenuItemSprite::create(only, nullptr, nullptr);
    bare->selected();
    EXPECT_TRUE(only->isVisible());
    bare->setEnabled(false);
    EXPECT_TRUE(only->isVisible());
    // The normal picture is required; without it create returns nullptr even when a pressed one is
    // given.
    EXPECT_EQ(MenuItemSprite::create(nullptr, picture(1), nullptr), nullptr);
}

} // namespace
