/*
 * Drives the game to a named place and reports in words where it stands. leadTo() picks a route by
 * name; the routes to single scenes go through toScene(), which returns to the menu first, so each
 * one starts in a newly opened scene. From there a route reads the layer's own members to find
 * what to press and waits long enough for slides, fades and countdowns. Pressing a missing node
 * does nothing, so a route learns of failure by checking the layer and its stage afterwards. The
 * full table differs: its missing dishes are written straight into the shared game state before
 * the scene is opened.
 */
#include "MonkeyTour.h"

#include "CateScene.h"
#include "Control.h"
#include "ControlPotentiometer.h"
#include "EatScene.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "SceneHelpers.h"
#include "TurkeyScene.h"
#include "shared.h"

#include "ve/base/Array.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"
#include "ve/scene/TransitionScene.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"

#include <cmath>

namespace {

constexpr const char* kHomePicture = "btn/main_btn.png";
constexpr float kPi = 3.14159265358979f;
// A fade and a little more.
constexpr float kSceneChange = 0.8f;

// Tags of the buttons on the main menu, looked up there by toScene(). They must stay equal to the
// tags the menu gives its buttons, or the press finds nothing.
enum MenuTag { MenuEat = 13, MenuCate = 19, MenuJuice = 20, MenuPai = 21, MenuTurkey = 22 };
// The turkey kitchen's tags, as its steps are built.
enum TurkeyTag {
    TurkeyMenu = 14,
    TurkeyEat = 17,
    TurkeyNext = 18,
    TurkeyPower = 24,
    TurkeyPan = 25,
    TurkeyFoilButton = 29,
    TurkeyPepperBottle = 31,
    TurkeyPepperShaker = 32,
    TurkeySpatula = 39,
};

// The cake studio's pickers and the categories the tour decorates with.
enum CateTag { CateLeftScroll = 22, CateRightScroll = 24 };
constexpr int kCateDollops = 4;
constexpr int kCateThinCream = 5;
constexpr int kCateToppings = 7;

// The pie kitchen's tags, as its steps are built.
enum PaiTag { PaiMenu = 13, PaiNext = 16, PaiPie = 22 };
// The juice bar's tags.
enum JuiceTag { JuiceEat = 4, JuicePower = 22, JuiceTapSwitch = 23 };

// These strings are matched by exact comparison in leadTo(): an entry without a branch there makes
// leadTo() return false.
const char* const kPlaces[] = {"menu",
                               "turkey kitchen",
                               "pie kitchen",
                               "cake studio",
                               "juice bar",
                               "meal table",
                               "turkey kitchen: roasted",
                               "pie kitchen: baked",
                               "cake studio: decorated",
                               "juice bar: juice poured",
                               "meal table: full"};

// A step keeps its buttons in a menu child of its own, so the lookup takes two levels: step, then
// menu, then button. A null at either level gives null, which press() ignores.
ve::Node* stepButton(const TurkeyScene* kitchen, ve::Node* step, int tag)
{
    ve::Node* menu = step ? step->getChildByTag(TurkeyMenu) : nullptr;
    return kitchen && menu ? menu->getChildByTag(tag) : nullptr;
}

// The stage alone does not tell that the roast is done, because the oven step begins at stage 3
// too. The visible eat button marks the end. The kitchen must not be null.
bool turkeyRoasted(const TurkeyScene* kitchen)
{
    ve::Node* eat = kitchen->m_nStage == 3 ? stepButton(kitchen, kitchen->m_pOvenNode, TurkeyEat) : nullptr;
    return eat && eat->isVisible();
}

// Counts 0 to 4 from the shared state. A juice index of 0 is already a served juice; a negative
// one means none.
int dishesServed()
{
    shared* state = shared::getInstance();
    return (state->m_bTurkeyDone ? 1 : 0) + (state->m_pPaiSprite ? 1 : 0) + (state->m_pCateSprite ? 1 : 0) +
           (state->m_nJuiceIndex >= 0 ? 1 : 0);
}

} // namespace

// Asks for each known layer in turn and answers for the first that runs. An empty string means
// none of them does, which toScene() takes as not having arrived.
std::string MonkeyTour::describeState()
{
    if (runningLayer<MainScene>())
        return "menu";
    if (TurkeyScene* kitchen = runningLayer<TurkeyScene>())
        return turkeyRoasted(kitchen) ? "turkey kitchen: roasted"
                                      : "turkey kitchen: step " + std::to_string(kitchen->m_nStage);
    if (PaiScene* kitchen = runningLayer<PaiScene>())
        return kitchen->m_nStage == 3 ? "pie kitchen: baked" : "pie kitchen: step " + std::to_string(kitchen->m_nStage);
    if (CateScene* studio = runningLayer<CateScene>())
        return studio->m_pCateItems && studio->m_pCateItems->count() > 0 ? "cake studio: decorated" : "cake studio";
    if (JuiceScene* bar = runningLayer<JuiceScene>()) {
        // The bar has no stage number to read, so the eat button's visibility tells whether juice
        // has been poured. pourJuice() compares its result with this exact text.
        ve::Node* eat = bar->m_pMenu ? bar->m_pMenu->getChildByTag(JuiceEat) : nullptr;
        return eat && eat->isVisible() ? "juice bar: juice poured" : "juice bar";
    }
    if (runningLayer<EatScene>())
        return "meal table: " + std::to_string(dishesServed()) + " of 4 dishes served";
    return "";
}

std::vector<std::string> MonkeyTour::places()
{
    return {std::begin(kPlaces), std::end(kPlaces)};
}

bool MonkeyTour::isButton(const ve::Node* node) const
{
    return dynamic_cast<const Control*>(node) != nullptr;
}

// Recognises the home button by the picture it was made from, so it works in whichever scene the
// button stands. A change of the picture's path has to be made in kHomePicture as well.
bool MonkeyTour::isWayOut(const ve::Node* node) const
{
    auto* item = dynamic_cast<const ve::MenuItemImage*>(node);
    return item && item->getNormalImage() && item->getNormalImage()->getContentDescription() == kHomePicture;
}

bool MonkeyTour::leadTo(const std::string& place, ve::MonkeyHands& hands)
{
    if (place == "menu")
        return toMenu(hands);
    if (place == "turkey kitchen")
        return toScene(MenuTurkey, hands);
    if (place == "pie kitchen")
        return toScene(MenuPai, hands);
    if (place == "cake studio")
        return toScene(MenuCate, hands);
    if (place == "juice bar")
        return toScene(MenuJuice, hands);
    if (place == "meal table")
        return toScene(MenuEat, hands);
    if (place == "turkey kitchen: roasted")
        return roastTurkey(hands);
    if (place == "pie kitchen: baked")
        return bakePie(hands);
    if (place == "juice bar: juice poured")
        return pourJuice(hands);
    if (place == "cake studio: decorated")
        return decorateCake(hands);
    if (place == "meal table: full")
        return serveFullTable(hands);
    return false;
}

// Taps the node's centre in world coordinates. Null is accepted so that the routes can chain
// lookups without a check at each one; the missing press shows up in their later stage checks.
void MonkeyTour::press(const ve::Node* node, ve::MonkeyHands& hands)
{
    if (node)
        hands.tap(worldCentre(node));
}

bool MonkeyTour::toMenu(ve::MonkeyHands& hands)
{
    if (!runningLayer<MainScene>()) {
        // A finger held on a menu can keep the home buttons from answering for a long time: the guide fades
        // to the menu as they would.
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, MainScene::scene()));
        // The fade lasts 0.6 s and the wait 0.8 s, so the check below runs after the new scene has
        // taken over.
        hands.wait(kSceneChange);
    }
    return runningLayer<MainScene>() != nullptr;
}

// Goes through the menu even when the wanted scene is already running, which discards whatever
// state random play left in it.
bool MonkeyTour::toScene(int menuTag, ve::MonkeyHands& hands)
{
    if (!toMenu(hands))
        return false;
    press(findByTag(runningLayer<MainScene>(), menuTag), hands);
    hands.wait(kSceneChange);
    // Tells that some known scene has replaced the menu, not which one. The routes that go on from
    // here therefore ask for their own layer type again.
    return !runningLayer<MainScene>() && !describeState().empty();
}

// The turkey's road: three ingredients fried, the pieces into the turkey, pepper and foil, the oven's knob a
// quarter turn, and the countdown let run until the door opens.
bool MonkeyTour::roastTurkey(ve::MonkeyHands& hands)
{
    if (!toScene(MenuTurkey, hands))
        return false;
    TurkeyScene* kitchen = runningLayer<TurkeyScene>();
    if (!kitchen || !kitchen->m_pItemArray)
        return false;
    // Takes every second item of the picker, three in all. An index past the end of the list is
    // skipped.
    for (std::size_t index : {0u, 2u, 4u})
        if (index < kitchen->m_pItemArray->count())
            press(static_cast<ve::Node*>(kitchen->m_pItemArray->objectAtIndex(index)), hands);
    press(stepButton(kitchen, kitchen->m_pPanNode, TurkeyPower), hands);
    press(kitchen->getChildByTag(TurkeySpatula), hands);
    // Stirs with one slow drag: ten moves of (8, -4), one per 60th of a second, end at (80, -40)
    // from the pan's centre, which is also where the finger lifts.
    if (ve::Node* pan = kitchen->m_pPanNode ? kitchen->m_pPanNode->getChildByTag(TurkeyPan) : nullptr) {
        ve::Vec2 centre = worldCentre(pan);
        hands.down(centre);
        for (int i = 1; i <= 10; ++i) {
            hands.wait(1.0f / 60);
            hands.move(centre + ve::Vec2(8.0f * static_cast<float>(i), -4.0f * static_cast<float>(i)));
        }
        hands.up(centre + ve::Vec2(80, -40));
    }
    // The same power button again, pressed once before the stirring and once after it, ahead of
    // the next button.
    press(stepButton(kitchen, kitchen->m_pPanNode, TurkeyPower), hands);
    press(stepButton(kitchen, kitchen->m_pPanNode, TurkeyNext), hands);
    hands.wait(0.5f);
    // The order of the tests matters: the pointer is compared with the running layer first, so
    // that the stage is not read from a kitchen that has been replaced during the wait.
    if (kitchen != runningLayer<TurkeyScene>() || kitchen->m_nStage != 2)
        return false;

    // The tray step's pieces are placed with five taps on one fixed point of the screen, not on a
    // node.
    for (int i = 0; i < 5; ++i)
        hands.tap(ve::Vec2(150, 100));
    press(stepButton(kitchen, kitchen->m_pTrayNode, TurkeyPepperBottle), hands);
    // The shaker is looked up anew for each of the four presses below, after this pause has given
    // the bottle's press time to take effect.
    hands.wait(0.25f);
    for (int i = 0; i < 4; ++i)
        press(stepButton(kitchen, kitchen->m_pTrayNode, TurkeyPepperShaker), hands);
    hands.wait(0.3f);
    press(stepButton(kitchen, kitchen->m_pTrayNode, TurkeyFoilButton), hands);
    hands.wait(2.0f / 60);
    press(stepButton(kitchen, kitchen->m_pTrayNode, TurkeyNext), hands);
    hands.wait(0.5f);
    // The knob is tested here as well, since the oven leaves it out when its pictures are missing
    // and the countdown could then not be started.
    if (kitchen != runningLayer<TurkeyScene>() || kitchen->m_nStage != 3 || !kitchen->m_oven.getKnob())
        return false;

    turnKnob(kitchen->m_oven.getKnob(), hands);
    // A quarter turn sets the knob to 0.25. At 0.004 off per 0.1 s tick that takes about 63 ticks,
    // or 6.3 s, so 9 s leaves room for the start and the finish. A slower countdown step in
    // Oven::kTurkey needs a longer wait here.
    hands.wait(9.0f);
    return kitchen == runningLayer<TurkeyScene>() && turkeyRoasted(kitchen);
}

// A finger round the oven's knob from 12 o'clock, a quarter turn clockwise in steps of 10 degrees.
void MonkeyTour::turnKnob(const ve::Node* knob, ve::MonkeyHands& hands)
{
    if (!knob)
        return;
    // The knob's local origin serves as the centre of the circle the finger follows.
    ve::Vec2 centre = knob->convertToWorldSpace(ve::Vec2());
    // Sine goes to x and cosine to y, so that 0 degrees lies straight above the centre at (0, 50)
    // and 90 degrees to its right at (50, 0); growing angles run clockwise.
    auto at = [centre](float degrees) {
        float rad = degrees * kPi / 180;
        return centre + ve::Vec2(std::sin(rad), std::cos(rad)) * 50;
    };
    hands.down(at(0));
    // Nine moves with a pause of one 60th of a second before each, so that the knob sees a turning
    // finger and not a jump from top to side.
    for (int degrees = 10; degrees <= 90; degrees += 10) {
        hands.wait(1.0f / 60);
        hands.move(at(static_cast<float>(degrees)));
    }
    hands.up(at(90));
}

// A baked pie: a topping on the raw pie, the oven's knob turned and the countdown let run until the door opens,
// then on to the cream step with the baked pie.
bool MonkeyTour::bakePie(ve::MonkeyHands& hands)
{
    if (!toScene(MenuPai, hands))
        return false;
    PaiScene* kitchen = runningLayer<PaiScene>();
    // Finds a button in the menu of a given step. Steps count from 1 while their tags count from
    // kFirstStepTag, hence the minus one. It is first called after the null check below.
    auto button = [kitchen](int step, int tag) {
        ve::Node* node = kitchen->getChildByTag(KitchenLayer::kFirstStepTag + step - 1);
        ve::Node* menu = node ? node->getChildByTag(PaiMenu) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    };
    if (!kitchen || !kitchen->m_pItemArray || kitchen->m_pItemArray->count() == 0)
        return false;
    press(static_cast<ve::Node*>(kitchen->m_pItemArray->objectAtIndex(0)), hands);
    ve::Node* stepOne = kitchen->getChildByTag(KitchenLayer::kFirstStepTag);
    // The tap lands a little up and left of the pie's centre, which must stay inside the kitchen's
    // drop zone for the topping to be put down.
    if (ve::Node* pie = stepOne ? stepOne->getChildByTag(PaiPie) : nullptr)
        hands.tap(worldCentre(pie) + ve::Vec2(-30, 20));
    press(button(1, PaiNext), hands);
    hands.wait(0.5f);
    // The stage turns 2 as soon as the next button is accepted; the half second before this check
    // is for the slide and for the oven being built at its end.
    if (kitchen != runningLayer<PaiScene>() || kitchen->m_nStage != 2)
        return false;
    turnKnob(kitchen->m_oven.getKnob(), hands);
    // The pie's oven takes 0.008 off per tick, so the quarter turn of 0.25 runs out after about 32
    // ticks, or 3.2 s. The next button pressed below stays hidden until then.
    hands.wait(9.0f);
    press(button(2, PaiNext), hands);
    hands.wait(0.5f);
    return kitchen == runningLayer<PaiScene>() && kitchen->m_nStage == 3;
}

// A juice poured: a fruit into the jar, the juicer switched on and off, and the tap opened until the cup is full.
bool MonkeyTour::pourJuice(ve::MonkeyHands& hands)
{
    if (!toScene(MenuJuice, hands))
        return false;
    JuiceScene* bar = runningLayer<JuiceScene>();
    // The list and the switch menu are used below without further tests, so both are required
    // here.
    if (!bar || !bar->m_arrPickerItems || bar->m_arrPickerItems->count() == 0 || !bar->m_pSwitchMenu)
        return false;
    press(static_cast<ve::Node*>(bar->m_arrPickerItems->objectAtIndex(0)), hands);
    hands.wait(0.5f);
    press(bar->m_pSwitchMenu->getChildByTag(JuicePower), hands);
    // Two frames at 60 per second between switching the juicer on and off, so that the two taps do
    // not fall into the same frame.
    hands.wait(2.0f / 60);
    press(bar->m_pSwitchMenu->getChildByTag(JuicePower), hands);
    press(bar->m_pSwitchMenu->getChildByTag(JuiceTapSwitch), hands);
    hands.wait(1.6f);
    return bar == runningLayer<JuiceScene>() && describeState() == "juice bar: juice poured";
}

// Drags a picker's column 40 points a move until the item stands well inside its view, then taps the item.
void MonkeyTour::choose(ve::Node* view, ve::Node* item, ve::MonkeyHands& hands)
{
    if (!view || !item)
        return;
    // The box is in the coordinates of the view's parent but is compared with world positions, so
    // this relies on the parent standing unscaled at the world's origin.
    ve::Rect box = view->getBoundingBox();
    // Captured by reference and measured anew at each call, because the item moves with the column
    // while it is dragged.
    auto inside = [&] {
        float y = worldCentre(item).y;
        return y > box.getMinY() + 80 && y < box.getMaxY() - 80;
    };
    // The limits end the search when an item cannot be brought into view: 12 drags of at most 15
    // moves, thus up to 600 points of finger travel per drag.
    for (int drag = 0; drag < 12 && !inside(); ++drag) {
        // An item too low is pulled up by a finger starting 20 points above the lower edge; one
        // too high is pulled down from 20 points below the upper edge. Starting near the edge
        // leaves the most room for the drag.
        const float dy = worldCentre(item).y <= box.getMinY() + 80 ? 40.0f : -40.0f;
        ve::Vec2 at(box.getMidX(), dy > 0 ? box.getMinY() + 20 : box.getMaxY() - 20);
        hands.down(at);
        for (int move = 0; move < 15 && !inside(); ++move) {
            hands.wait(1.0f / 60);
            at.y += dy;
            hands.move(at);
        }
        hands.up(at);
        hands.wait(1.0f / 60);
    }
    press(item, hands);
}

// A decorated cake: a dollop of cream, a thin cream stroke across it and a topping, each chosen in the pickers
// and put on with a tap or a stroke.
bool MonkeyTour::decorateCake(ve::MonkeyHands& hands)
{
    if (!toScene(MenuCate, hands))
        return false;
    CateScene* studio = runningLayer<CateScene>();
    if (!studio || !studio->m_pLeftItems || !studio->getCake())
        return false;
    // Category first, then item: the right list is read after the category has been tapped, so the
    // index applies to what the studio offers at that moment. An index outside its list skips that
    // choice.
    auto pick = [&](int category, std::size_t item) {
        if (static_cast<std::size_t>(category) < studio->m_pLeftItems->count())
            choose(studio->getChildByTag(CateLeftScroll),
                   static_cast<ve::Node*>(studio->m_pLeftItems->objectAtIndex(static_cast<std::size_t>(category))),
                   hands);
        if (studio->m_pRightItems && item < studio->m_pRightItems->count())
            choose(studio->getChildByTag(CateRightScroll),
                   static_cast<ve::Node*>(studio->m_pRightItems->objectAtIndex(item)), hands);
    };
    ve::Vec2 centre = worldCentre(studio->getCake());
    pick(kCateDollops, 0);
    hands.tap(centre + ve::Vec2(-60, 40));
    pick(kCateThinCream, 0);
    hands.down(centre + ve::Vec2(-100, -20));
    // Six moves of 25 points lead from -100 to 50 across the cake, the point where the finger then
    // lifts.
    for (int i = 1; i <= 6; ++i) {
        hands.wait(1.0f / 60);
        hands.move(centre + ve::Vec2(-100.0f + 25 * static_cast<float>(i), -20));
    }
    hands.up(centre + ve::Vec2(50, -20));
    pick(kCateToppings, 4);
    hands.tap(centre + ve::Vec2(40, 60));
    hands.wait(0.3f);
    // Two of the three decorations are enough to count as success.
    return studio == runningLayer<CateScene>() && studio->m_pCateItems && studio->m_pCateItems->count() >= 2;
}

// Every dish on the table, as the kitchens leave them in the game state: the turkey with stuffing and pepper,
// pie and cake snapshots of what their kitchens show, juice in all three cups.
bool MonkeyTour::serveFullTable(ve::MonkeyHands& hands)
{
    // The menu comes first so that no kitchen is running while the shared state is filled.
    if (!toMenu(hands))
        return false;
    shared* state = shared::getInstance();
    // A turkey the player has already roasted is kept; the made-up one fills the gap only. Its six
    // pieces run from (100, 150) to (300, 200).
    if (!state->m_bTurkeyDone) {
        state->m_pTurkeyItems->removeAllObjects();
        for (int i = 0; i < 6; ++i) {
            ve::Sprite* piece = ve::Sprite::create("turkeyScene/diliao.png");
            if (!piece)
                break;
            piece->setPosition(100.0f + 40 * static_cast<float>(i), 150.0f + 10 * static_cast<float>(i));
            state->m_pTurkeyItems->addObject(piece);
        }
        state->m_nPepperCount = 7;
        state->m_bTurkeyDone = true;
    }
    // Both sprites are read before either snapshot is saved. A dish that already has a sprite is
    // left alone; a missing one becomes a plain coloured 300 by 240 area.
    const struct {
        shared::NodeType type;
        ve::Sprite* current;
        ve::Color4B colour;
    } snapshots[] = {{shared::PaiNode, state->m_pPaiSprite, {210, 150, 60, 255}},
                     {shared::CateNode, state->m_pCateSprite, {240, 200, 220, 255}}};
    for (const auto& snapshot : snapshots)
        if (!snapshot.current)
            state->saveSpriteFromRenderTextureNode(ve::LayerColor::create(snapshot.colour, 300, 240), snapshot.type);
    // A negative index means no juice was chosen yet, so juice the player has poured keeps its
    // kind.
    if (state->m_nJuiceIndex < 0) {
        state->m_nJuiceIndex = 2;
        state->resetJuiceData(false);
    }
    return toScene(MenuEat, hands);
}
