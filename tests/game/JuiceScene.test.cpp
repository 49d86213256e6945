// The juice bar through the real game and the real Box2D: the picker and its taps, the fruit falling in the
// jar, the juicer's states, the additions, the finished cup and the way to the table.
#include "GameFixture.h"
#include "TempDir.h"

#include "EatScene.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PhysicsSprite.h"
#include "ScrollViewS.h"
#include "shared.h"

#include "ve/base/Array.h"
#include "ve/base/Clock.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemToggle.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Lookup tags, valid only under the right parent: the scene itself, m_pMenu, m_pSwitchMenu, the
// scroll view's container, a picker item or the jar. The four addition tags do more than find a
// button: the bar keeps the chosen one in m_nCurAddition, and the pouring tests look for a child
// of the holder under the same number.
enum Tag {
    TagHome = 2,
    TagMusic = 3,
    TagEat = 4,
    TagScrollView = 5,
    TagColumn = 6,
    TagHighlight = 7,
    TagMilk = 8,
    TagHoney = 9,
    TagSugar = 10,
    TagWater = 11,
    TagHolder = 12,
    TagLid = 13,
    TagBase = 14,
    TagJar = 15,
    TagTap = 16,
    TagMilkLayer = 17,
    TagWaterLayer = 18,
    TagSwirl = 19,
    TagJuiceFill = 20,
    TagCupFill = 21,
    TagPower = 22,
    TagTapSwitch = 23,
    TagSpinner = 24,
    TagCup = 25,
};

// Three loops of the four-frame stream at 0.12 s a frame.
constexpr float kFlowSeconds = 1.44f;

// Drives the bar as a player would, by touches at the world centres of nodes, and judges the
// result by the nodes shown, the sounds played and the scene's own members. The helpers read
// m_pBar, so open() has to run first; a test that reaches the bar by another road must set the
// pointer itself.
class JuiceSceneTest : public GameFixture {
protected:
    // Replaces whatever scene is running, so one test may call it repeatedly to start over with a
    // fresh bar. A failed EXPECT does not end the test, which is why callers wrap the returned
    // pointer in an ASSERT.
    JuiceScene* open()
    {
        runScene(JuiceScene::scene());
        m_pBar = runningLayer<JuiceScene>();
        EXPECT_NE(m_pBar, nullptr);
        return m_pBar;
    }

    ve::Node* menuItem(int tag) const { return m_pBar->m_pMenu->getChildByTag(tag); }
    // Gives null when the tag is absent or its node is no toggle. power() and tapSwitch() use the
    // result unchecked, so they need a bar whose switches were built.
    ve::MenuItemToggle* toggle(int tag) const
    {
        return dynamic_cast<ve::MenuItemToggle*>(m_pBar->m_pSwitchMenu->getChildByTag(tag));
    }
    unsigned power() const { return toggle(TagPower)->getSelectedIndex(); }
    unsigned tapSwitch() const { return toggle(TagTapSwitch)->getSelectedIndex(); }
    // Null when the bar was opened without content, and inJar() goes straight through it; a test
    // of that case may ask for the jar but not for anything inside it.
    ve::Node* jar() const { return m_pBar->getGuozhijijishen(); }
    ve::Node* inJar(int tag) const { return jar()->getChildByTag(tag); }
    ve::Node* lid() const { return menuItem(TagLid); }
    ve::Node* holder() const { return menuItem(TagHolder); }
    ve::Node* item(int index) const
    {
        return static_cast<ve::Node*>(m_pBar->m_arrPickerItems->objectAtIndex(static_cast<std::size_t>(index)));
    }
    ve::Node* column() const
    {
        auto* scroll = dynamic_cast<ScrollViewS*>(m_pBar->getChildByTag(TagScrollView));
        return scroll->getContainer()->getChildByTag(TagColumn);
    }
    bool highlighted(int index) const { return item(index)->getChildByTag(TagHighlight)->isVisible(); }
    std::size_t pieces() const { return m_pBar->m_vecPieces.size(); }
    // Counts the static wall body too: an empty jar gives 1, and a jar with two loose pieces gives
    // 3.
    int bodies() const { return m_pBar->m_pWorld->GetBodyCount(); }

    // An ASSERT in a helper returns from the helper alone. On a missing node the tap is left out,
    // the test is marked failed, and the test body still runs on.
    void tapNode(ve::Node* node)
    {
        ASSERT_NE(node, nullptr);
        tap(worldCentre(node));
    }
    // Scrolls the list so that the item stands in the view, then taps it.
    void tapFruit(int index)
    {
        ve::Node* list = column();
        // The list is raised by the item's distance below the list's middle and never set below 0.
        // In a list 700 high, an item at y 100 gives 350 - 100 = 250, while one at y 500 gives
        // -150 and is held at 0.
        float y = list->getContentSize().height / 2 - item(index)->getPositionY();
        list->setPositionY(y > 0 ? y : 0);
        tapNode(item(index));
    }
    // The wall clock moves on to its next second while `seconds` of play pass, as between a player's taps.
    void nextSecond(float seconds)
    {
        // The count goes up before it is used, so the first call injects kClockSeconds + 1. The
        // clock must move before the frames run, and a piece dropped after this call gets the new
        // second's drop point instead of sharing the last one.
        ve::Clock::inject(kClockSeconds + ++m_nClock);
        advance(seconds);
    }
    void flipPower() { tapNode(toggle(TagPower)); }
    void flipTap() { tapNode(toggle(TagTapSwitch)); }
    void choose(int addition)
    {
        tapNode(menuItem(addition));
        step(2);
    }
    // Tilts the holder (0.3 s) and lets the stream start.
    void startPouring()
    {
        tapNode(holder());
        // 0.35 s is the tilt plus 0.05 s, so the stream has only just begun when this returns.
        // Tests then let another 1.5 s or so pass to see the pour finished.
        advance(0.35f);
    }
    // Runs the one order the juicer accepts: fruit in, power on, power off, tap open. Power is
    // refused on an empty jar and the tap is refused until the juice stands. The wait is 1.44 +
    // 0.1 = 1.54 s, enough for the flow to end and the cup to fill.
    void makeJuice(int fruit)
    {
        tapFruit(fruit);
        flipPower();
        step(2);
        flipPower();
        flipTap();
        advance(kFlowSeconds + 0.1f);
    }

    // Belongs to the running scene and is not owned here. Each open() overwrites it, so node
    // pointers taken from an earlier bar must not be kept across that call.
    JuiceScene* m_pBar = nullptr;
    // Seconds added so far to kClockSeconds. GoogleTest builds a new fixture for each test, so the
    // count begins at 0 every time and drop points do not depend on which tests ran before.
    std::int64_t m_nClock = 0;
};

TEST_F(JuiceSceneTest, FreshBarStandsReadyWithTheFirstFruitChosenAndTheLidOpen)
{
    ASSERT_NE(open(), nullptr);
    ve::Size win = ve::Director::getInstance()->getWinSize();
    EXPECT_EQ(audio().musicFile, "sound/juice_bgmusic.mp3");
    EXPECT_TRUE(audio().musicLooping);

    ve::Node* base = m_pBar->getChildByTag(TagBase);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getPosition(), ve::Vec2(win.width / 2 + 20, base->getContentSize().height));
    ASSERT_NE(jar(), nullptr);
    const ve::Size& jarSize = jar()->getContentSize();
    // The jar stands on the base, 13 points left of its middle and sunk 15 points into its top
    // edge. A jar 300 high on a base 200 high has its y at 200 + 150 - 15 = 335.
    EXPECT_EQ(jar()->getPosition(),
              ve::Vec2(base->getContentSize().width / 2 - 13, base->getContentSize().height + jarSize.height / 2 - 15));
    for (int tag : {TagTap, TagMilkLayer, TagWaterLayer, TagSwirl})
        EXPECT_NE(inJar(tag), nullptr) << tag;
    for (int tag : {TagMilkLayer, TagWaterLayer, TagSwirl})
        EXPECT_FALSE(inJar(tag)->isVisible()) << tag;
    EXPECT_EQ(inJar(TagJuiceFill), nullptr);
    EXPECT_EQ(m_pBar->getChildByTag(TagCupFill), nullptr);
    ve::Node* cup = m_pBar->getChildByTag(TagCup);
    ASSERT_NE(cup, nullptr);
    // The distance between the two centres is half of each width, so the cup's left edge meets the
    // base's right edge. With a base 260 wide and a cup 100 wide, that is 130 + 50 = 180 points.
    EXPECT_EQ(cup->getPositionX(),
              base->getPositionX() + base->getContentSize().width / 2 + cup->getContentSize().width / 2);

    for (int tag : {TagHome, TagMusic, TagEat, TagMilk, TagHoney, TagSugar, TagWater, TagHolder, TagLid})
        EXPECT_NE(menuItem(tag), nullptr) << tag;
    EXPECT_FALSE(menuItem(TagEat)->isVisible());
    EXPECT_EQ(lid()->getRotation(), 60.0f);
    EXPECT_EQ(power(), 0u);
    EXPECT_EQ(tapSwitch(), 0u);
    EXPECT_EQ(holder()->getPosition(), m_pBar->m_ptHolderHome);
    ve::Node* music = menuItem(TagMusic);
    EXPECT_EQ(music->getPositionX(), win.width - music->getContentSize().width / 2);
    EXPECT_EQ(menuItem(TagHome)->getPositionX(), music->getPositionX() - menuItem(TagHome)->getContentSize().width);

    ASSERT_EQ(m_pBar->m_arrPickerItems->count(), 13u);
    EXPECT_EQ(m_pBar->m_nSelectedIndex, 0);
    EXPECT_TRUE(highlighted(0));
    for (int i = 1; i < 13; ++i)
        EXPECT_FALSE(highlighted(i)) << i;

    // The jar's walls: a closed trapezoid of four edges on one static body, under gravity.
    EXPECT_EQ(bodies(), 1);
    EXPECT_EQ(m_pBar->m_pWorld->GetGravity(), b2Vec2(0, -9.8f));
    int edges = 0;
    // Box2D puts new bodies at the head of its list, so the head is the wall only while no piece
    // has been dropped. Each comparison adds 0 or 1 to the count of edges.
    for (b2Fixture* f = m_pBar->m_pWorld->GetBodyList()->GetFixtureList(); f; f = f->GetNext())
        edges += f->GetType() == b2Shape::e_edge;
    EXPECT_EQ(edges, 4);
}

// The picker: only a tap that begins and ends on a fruit adds a piece and moves the highlight, while any touch
// that begins on a fruit hides the eat button.
TEST_F(JuiceSceneTest, OnlyATapOnAFruitAddsAPieceAndMovesTheHighlight)
{
    ASSERT_NE(open(), nullptr);
    // A fresh bar keeps this button hidden, so it is shown by hand; otherwise the check that a
    // touch hides it would pass without anything having happened.
    menuItem(TagEat)->setVisible(true);
    ve::Vec2 fruit = worldCentre(item(2));
    host().touchDown(1, fruit);
    step(1);
    // The release lies 30 points above the press and does not count as a tap, while the later one,
    // 20 points off on both axes, does. The two gestures hold the allowed slack from either side,
    // so a change to the tap's tolerance shows up here.
    host().touchUp(1, fruit + ve::Vec2(0, 30));
    step(1);
    EXPECT_EQ(pieces(), 0u);
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(menuItem(TagEat)->isVisible());

    menuItem(TagEat)->setVisible(true);
    // The press starts away from the list and ends on the fruit. Neither a piece nor a hidden
    // button may follow, which shows that the start of the touch matters as well as its end.
    host().touchDown(1, ve::Vec2(1000, 600));
    step(1);
    host().touchUp(1, fruit);
    step(1);
    EXPECT_EQ(pieces(), 0u);
    EXPECT_TRUE(menuItem(TagEat)->isVisible());

    host().touchDown(1, fruit);
    step(1);
    host().touchUp(1, fruit + ve::Vec2(20, 20));
    step(1);
    ASSERT_EQ(pieces(), 1u);
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(0));
    EXPECT_EQ(audio().lastEffect, "sound/putdown.mp3");
    auto* piece = dynamic_cast<PhysicsSprite*>(m_pBar->m_vecPieces[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getParent(), jar());
    // Picture numbers run one ahead of picker indices: item 2 shows sui03. The same step of one
    // holds for the cup pictures, where juice 8 shows beizi_done09.
    EXPECT_EQ(piece->getContentDescription(), "juiceScene/sui03.png");
    // 32 points make one metre of the physics world; the tests below multiply body positions by 32
    // to compare them with points.
    EXPECT_EQ(piece->getPTMRatio(), 32.0f);
    EXPECT_EQ(bodies(), 2);
}

// The list may rise until the last fruit stands 130 points clear of the view's bottom; a drag past that
// leaves it one point inside, and the next move follows the finger again.
TEST_F(JuiceSceneTest, TheListRisesToItsOwnLimitAndStopsOnePointInside)
{
    ASSERT_NE(open(), nullptr);
    ve::Node* list = column();
    float heights = 0;
    for (int i = 0; i < 13; ++i)
        heights += item(i)->getContentSize().height;
    const float top = m_pBar->m_fScrollMax;
    EXPECT_FLOAT_EQ(top, heights - list->getContentSize().height + 25 + 130);
    list->setPositionY(top - 5);
    ve::Vec2 at = worldCentre(item(9));
    host().touchDown(1, at);
    step(1);
    // From top - 5, a move of 30 is followed in full and gives top + 25, so the limit is not
    // applied within the crossing move. The next move finds the list too high and sets it to top -
    // 1, whatever the finger did. The finger then goes from 50 back to 40, and the list follows by
    // -10 to top - 11.
    host().touchMove(1, at + ve::Vec2(0, 30));
    step(1);
    EXPECT_EQ(list->getPositionY(), top + 25);
    host().touchMove(1, at + ve::Vec2(0, 50));
    step(1);
    EXPECT_EQ(list->getPositionY(), top - 1);
    host().touchMove(1, at + ve::Vec2(0, 40));
    step(1);
    EXPECT_EQ(list->getPositionY(), top - 11);
    host().touchUp(1, at + ve::Vec2(0, 40));
    step(1);
    // The press began on item 9, yet having scrolled the list it must not drop a fruit when it
    // ends.
    EXPECT_EQ(pieces(), 0u);
}

TEST_F(JuiceSceneTest, EachKindIsListedOnceWithTheLatestLast)
{
    ASSERT_NE(open(), nullptr);
    tapFruit(5);
    tapFruit(7);
    tapFruit(5);
    // The list goes {5}, {5, 7}, {7, 5}: a kind tapped again leaves its old place and joins the
    // end. The pieces are not merged, so three taps still make three pieces. The end of the list
    // matters because the kind tapped last is the juice that gets served.
    EXPECT_EQ(m_pBar->m_vecFruitKinds, (std::vector<int>{7, 5}));
    EXPECT_EQ(pieces(), 3u);
    EXPECT_TRUE(highlighted(5));
}

TEST_F(JuiceSceneTest, PiecesOfOneSecondStartTogetherAndPushEachOtherApart)
{
    ASSERT_NE(open(), nullptr);
    // Repeats the bar's own draw: seeded with the clock's second, x first and y second, giving x
    // from 70 to 169 and y from 40 to 139. Swapping the two draws would swap the random numbers
    // and break the match.
    srand48(static_cast<long>(kClockSeconds));
    long x = lrand48() % 100 + 70;
    long y = lrand48() % 100 + 40;
    tapFruit(0);
    tapFruit(1);
    ASSERT_EQ(pieces(), 2u);
    auto body = [this](int i) { return static_cast<PhysicsSprite*>(m_pBar->m_vecPieces[i])->getB2Body(); };
    // Both began at the drawn point; each has had at most four frames to fall since.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(body(i)->GetPosition().x * 32, static_cast<float>(x), 0.5f) << i;
        // The y margin is far wider than the x margin because gravity pulls the pieces down from
        // the first frame but has no sideways part.
        EXPECT_NEAR(body(i)->GetPosition().y * 32, static_cast<float>(y), 6.0f) << i;
    }
    advance(1);
    // Boxes of one metre lie no closer than that once apart, and both inside the jar's walls.
    b2Vec2 apart = body(0)->GetPosition() - body(1)->GetPosition();
    // A shade under one metre, because Box2D lets touching shapes overlap slightly and an exact 1
    // could fail on a settled pair.
    EXPECT_GT(apart.Length(), 0.95f);
    for (int i = 0; i < 2; ++i) {
        b2Vec2 p = body(i)->GetPosition();
        // The bounds are sums in metres: y above 0.65 and x between 1.775 and 6.225, which in
        // points is 20.8 and 56.8 to 199.2. They bound the body's centre, not its corners.
        EXPECT_GT(p.y, 0.25f + 0.4f) << i;
        EXPECT_GT(p.x, 0.875f + 0.9f) << i;
        EXPECT_LT(p.x, 0.875f + 5.35f) << i;
    }

    // A later second draws another point.
    nextSecond(0);
    srand48(static_cast<long>(kClockSeconds + 1));
    long later = lrand48() % 100 + 70;
    // The line above has already used up the first number of this seed. Getting that same number
    // back shows that randPoint() seeds the generator again from the clock rather than carrying on
    // from where it stood.
    EXPECT_EQ(m_pBar->randPoint().x, static_cast<float>(later));
}

// The same drops at the same seconds give the same poses to the last bit. The value changes only when the
// jar, the pieces, the drop points or the step change, and then on purpose.
TEST_F(JuiceSceneTest, ScriptedDropsAlwaysEndInTheSamePoses)
{
    ASSERT_NE(open(), nullptr);
    for (int fruit : {0, 3, 3, 6, 1, 9, 2, 2, 0, 5}) {
        tapFruit(fruit);
        // A new second after each drop gives the next fruit its own starting point, and 0.2 s lets
        // it fall only part of the way, so the pieces collide in motion. That makes the final
        // poses sensitive to small changes in the simulation.
        nextSecond(0.2f);
    }
    advance(1);
    ASSERT_EQ(pieces(), 10u);
    // A 64-bit FNV-1a hash over the raw bytes of x, y and angle, piece by piece in the order of
    // m_vecPieces. Since bits are compared and not values, a difference in the last place, or a
    // change in the order of the pieces, gives another result.
    std::uint64_t hash = 14695981039346656037ull;
    for (ve::Sprite* piece : m_pBar->m_vecPieces) {
        b2Body* b = static_cast<PhysicsSprite*>(piece)->getB2Body();
        const float pose[3] = {b->GetPosition().x, b->GetPosition().y, b->GetAngle()};
        unsigned char bytes[sizeof pose];
        std::memcpy(bytes, pose, sizeof pose);
        for (unsigned char byte : bytes)
            hash = (hash ^ byte) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 12515448599413209724ull);
}

// The order is used: reach() compares with >= to decide how many switches to flip, so Spinning,
// Standing and Flowing must stay in the sequence in which the juicer passes through them.
enum class State { Empty, Loaded, Spinning, Standing, Flowing };
enum class Event { FruitTapped, PowerSwitched, TapSwitched, HolderTapped, FlowRunsOut };

struct Row {
    const char* name;
    State from;
    // Milk chosen before the event (and, for Loaded, poured while it happens).
    bool milk;
    Event event;
    State to;
};

// The juicer's state table, row by row: from a state, one event, the state it ends in and the switches,
// the lid and the nodes that state shows.
const Row kRows[] = {
    {"empty, fruit: lid opens, loaded", State::Empty, false, Event::FruitTapped, State::Loaded},
    {"empty, power: refused", State::Empty, false, Event::PowerSwitched, State::Empty},
    {"empty, tap: refused", State::Empty, false, Event::TapSwitched, State::Empty},
    {"loaded, fruit: another piece", State::Loaded, false, Event::FruitTapped, State::Loaded},
    {"loaded, power: spinning", State::Loaded, false, Event::PowerSwitched, State::Spinning},
    {"loaded, power while pouring: refused", State::Loaded, true, Event::PowerSwitched, State::Loaded},
    {"spinning, fruit: ignored", State::Spinning, false, Event::FruitTapped, State::Spinning},
    {"spinning, holder: ignored", State::Spinning, true, Event::HolderTapped, State::Spinning},
    {"spinning, power off: standing", State::Spinning, false, Event::PowerSwitched, State::Standing},
    {"spinning, tap: refused", State::Spinning, false, Event::TapSwitched, State::Spinning},
    {"standing, tap: flowing", State::Standing, false, Event::TapSwitched, State::Flowing},
    {"standing, fruit: loaded", State::Standing, false, Event::FruitTapped, State::Loaded},
    {"standing, holder: ignored", State::Standing, true, Event::HolderTapped, State::Standing},
    {"standing, power: refused", State::Standing, false, Event::PowerSwitched, State::Standing},
    {"flowing, tap closed: refused", State::Flowing, false, Event::TapSwitched, State::Flowing},
    {"flowing, fruit: ignored", State::Flowing, false, Event::FruitTapped, State::Flowing},
    {"flowing, time up: empty, cup full", State::Flowing, false, Event::FlowRunsOut, State::Empty},
};

class JuicerStateTest : public JuiceSceneTest {
protected:
    // Builds a state on a fresh bar through the player's own steps. For Flowing that is fruit 4,
    // power on, power off, tap open and six frames. Milk is poured only for Loaded; for the later
    // states it is just chosen, which leaves the holder on show for the row that taps it.
    void reach(State state, bool milk)
    {
        if (state != State::Empty)
            tapFruit(4);
        if (milk)
            choose(TagMilk);
        if (state == State::Loaded && milk)
            startPouring();
        if (state >= State::Spinning)
            flipPower();
        if (state >= State::Standing)
            flipPower();
        if (state == State::Flowing) {
            flipTap();
            step(6);
        }
        step(2);
    }
    void fire(Event event)
    {
        switch (event) {
        case Event::FruitTapped: tapFruit(4); break;
        case Event::PowerSwitched: flipPower(); break;
        case Event::TapSwitched: flipTap(); break;
        case Event::HolderTapped: tapNode(holder()); break;
        // reach() has already spent some frames of the flow, and two more follow below, so the
        // full 1.44 s from here surely passes its end.
        case Event::FlowRunsOut: advance(kFlowSeconds); break;
        }
        step(2);
    }
    // The order of the questions matters because the signs overlap. The juice fill is in the jar
    // while standing and while flowing, so the flowing flag is asked first; the spinning fruit
    // still counts as a piece, so spinning must be ruled out before pieces() can mean Loaded.
    State state() const
    {
        if (m_pBar->m_bJuiceFlowing)
            return State::Flowing;
        if (m_pBar->m_bSpinning)
            return State::Spinning;
        if (inJar(TagJuiceFill))
            return State::Standing;
        return pieces() > 0 ? State::Loaded : State::Empty;
    }
    // What each state shows, whatever led there.
    void expectLooksLike(State s)
    {
        EXPECT_EQ(power(), s == State::Spinning ? 1u : 0u);
        EXPECT_EQ(tapSwitch(), s == State::Flowing ? 1u : 0u);
        EXPECT_EQ(inJar(TagSpinner) != nullptr, s == State::Spinning);
        EXPECT_EQ(inJar(TagSwirl)->isVisible(), s == State::Spinning);
        EXPECT_EQ(inJar(TagJuiceFill) != nullptr, s == State::Standing || s == State::Flowing);
        // The lid is checked in these two states only. In the others its position is not fixed by
        // the state: an empty bar opens with the lid up, and the player may shut it.
        if (s == State::Spinning) {
            EXPECT_EQ(lid()->getRotation(), 0.0f);
        }
        if (s == State::Loaded) {
            EXPECT_EQ(lid()->getRotation(), 60.0f);
        }
        // Bodies live only for the pieces in the jar.
        EXPECT_EQ(bodies(), 1 + (s == State::Loaded ? static_cast<int>(pieces()) : 0));
    }
};

TEST_F(JuicerStateTest, EveryRowOfTheStateTable)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(open(), nullptr);
        reach(row.from, row.milk);
        ASSERT_EQ(state(), row.from);
        // A fresh bar already has its lid open, so the lid is shut first; only then does the 60
        // degrees checked after the event prove that the fruit opened it. The 0.4 s covers the 0.3
        // s turn.
        if (row.from == State::Empty && row.event == Event::FruitTapped) {
            tapNode(lid());
            advance(0.4f);
            ASSERT_EQ(lid()->getRotation(), 0.0f);
        }
        std::size_t piecesBefore = pieces();
        float holderTilt = holder()->getRotation();
        // Taken after reach(), so the sounds of getting into the state are left out and only those
        // of the event itself are counted.
        unsigned started = audio().effectsStarted;
        fire(row.event);
        EXPECT_EQ(state(), row.to);
        expectLooksLike(row.to);

        bool fruitAccepted = row.event == Event::FruitTapped && row.to == State::Loaded;
        if (row.event == Event::FruitTapped) {
            // Three cases: a refused fruit leaves the count as it was, a fruit on a loaded jar
            // takes it from 1 to 2, and a fruit on an empty or standing jar begins a new load of
            // exactly 1, whatever was there before.
            EXPECT_EQ(pieces(), !fruitAccepted ? piecesBefore : row.from == State::Loaded ? piecesBefore + 1 : 1u);
        }
        if (row.event == Event::HolderTapped) {
            EXPECT_EQ(holder()->getRotation(), holderTilt);
        }
        // A refused press is still heard: exactly one sound starts, the power click, and neither
        // the lid nor the spinning loop follows. That the switch springs back to 0 is covered by
        // expectLooksLike().
        if (row.event == Event::PowerSwitched && row.to == row.from) {
            EXPECT_EQ(audio().effectsStarted, started + 1);
            EXPECT_EQ(audio().lastEffect, "sound/power.mp3");
        }
        if (row.event == Event::FlowRunsOut) {
            auto* cupFill = dynamic_cast<ve::ProgressTimer*>(m_pBar->getChildByTag(TagCupFill));
            ASSERT_NE(cupFill, nullptr);
            EXPECT_EQ(cupFill->getPercentage(), 100.0f);
            EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, 4);
            EXPECT_TRUE(menuItem(TagEat)->isVisible());
        }
        // The shared state outlives the scene, so without this the juice index left by one row
        // would still be set when the next row opens its bar.
        shared::getInstance()->resetJuiceData(true);
    }
}

TEST_F(JuiceSceneTest, SwitchingOnClosesTheLidWithItsSoundThenSpinsTheLastFruit)
{
    ASSERT_NE(open(), nullptr);
    tapFruit(2);
    tapFruit(6);
    unsigned started = audio().effectsStarted;
    flipPower();
    // The power sound, the lid's sound in its place, then the spinning loop in place of that.
    EXPECT_EQ(audio().effectsStarted, started + 3);
    std::vector<std::string> looping;
    for (const ve::EffectState& effect : audio().effects)
        if (effect.loop)
            looping.push_back(effect.file);
    EXPECT_EQ(looping, std::vector<std::string>{"sound/xuanzhuan.mp3"});
    EXPECT_EQ(lid()->getRotation(), 0.0f);
    auto* swirl = dynamic_cast<ve::Sprite*>(inJar(TagSwirl));
    ve::Animation* swirls = ve::AnimationCache::getInstance()->getAnimation("waterxuanzhuanbg");
    ASSERT_NE(swirls, nullptr);
    // The swirl takes the frame numbered like the last fruit tapped, 6, and not that of fruit 2,
    // which also lies in the jar.
    EXPECT_TRUE(swirl->isFrameDisplayed(swirls->getFrames().at(6)));
    // Two pieces went in and one is left: starting the juicer replaces the loose pieces with the
    // single spinner, which is both a child of the jar and the sole entry of m_vecPieces.
    EXPECT_EQ(m_pBar->m_vecPieces.size(), 1u);
    EXPECT_EQ(m_pBar->m_vecPieces[0], inJar(TagSpinner));
    EXPECT_EQ(inJar(TagSpinner)->getNumberOfRunningActions(), 1u);

    // Tapping the lid while an addition pours does nothing; with the juicer off it turns in 0.3 s.
    flipPower();
    tapFruit(1);
    choose(TagSugar);
    startPouring();
    tapNode(lid());
    advance(0.4f);
    EXPECT_EQ(lid()->getRotation(), 60.0f);
    advance(1.5f);
    tapNode(lid());
    step(1);
    // A second tap soon after the first, while the lid is still turning, must not send it back; it
    // has to end shut at 0.
    tapNode(lid());
    advance(0.4f);
    EXPECT_EQ(lid()->getRotation(), 0.0f);
}

struct Pour {
    int button;
    const char* looping; // null: honey pours in silence
    int layer;           // the jar's layer it leaves, or 0
};

TEST_F(JuiceSceneTest, EachAdditionPoursWithItsSoundAndMilkAndWaterStayUntilTheNextSpin)
{
    const Pour kPours[] = {
        {TagMilk, "sound/pourout.mp3", TagMilkLayer},
        {TagHoney, nullptr, 0},
        {TagSugar, "sound/sugar.mp3", 0},
        {TagWater, "sound/pourout.mp3", TagWaterLayer},
    };
    ASSERT_NE(open(), nullptr);
    for (const Pour& pour : kPours) {
        SCOPED_TRACE(pour.button);
        choose(pour.button);
        EXPECT_FALSE(menuItem(pour.button)->isVisible());
        EXPECT_TRUE(holder()->isVisible());
        EXPECT_EQ(m_pBar->m_nCurAddition, pour.button);
        // Read after the choice and before the tilt, so the tap on the button does not count. For
        // honey this is the only evidence of silence: the number must not have changed once the
        // stream runs.
        unsigned started = audio().effectsStarted;
        startPouring();
        EXPECT_EQ(holder()->getRotation(), 60.0f);
        EXPECT_NE(holder()->getChildByTag(pour.button), nullptr);
        std::vector<std::string> looping;
        for (const ve::EffectState& effect : audio().effects)
            if (effect.loop)
                looping.push_back(effect.file);
        if (pour.looping) {
            EXPECT_EQ(looping, std::vector<std::string>{pour.looping});
        } else {
            EXPECT_EQ(audio().effectsStarted, started);
        }
        // With the 0.35 s of startPouring() this makes 1.85 s, by which time the tilt, the stream
        // and the return are over. The checks that follow want everything back as it was, sound
        // stopped and holder upright at home, so that the next addition starts clean.
        advance(1.5f);
        EXPECT_TRUE(audio().effects.empty());
        EXPECT_FALSE(holder()->isVisible());
        EXPECT_EQ(holder()->getRotation(), 0.0f);
        EXPECT_EQ(holder()->getPosition(), m_pBar->m_ptHolderHome);
        EXPECT_TRUE(menuItem(pour.button)->isVisible());
        if (pour.layer) {
            EXPECT_TRUE(inJar(pour.layer)->isVisible());
        }
    }
    EXPECT_TRUE(inJar(TagMilkLayer)->isVisible());
    EXPECT_TRUE(inJar(TagWaterLayer)->isVisible());
    // Milk and water have now outlasted the later pours. A fruit is needed before the switch,
    // since an empty juicer refuses to spin and the layers would stay.
    tapFruit(0);
    flipPower();
    EXPECT_FALSE(inJar(TagMilkLayer)->isVisible());
    EXPECT_FALSE(inJar(TagWaterLayer)->isVisible());
}

TEST_F(JuiceSceneTest, TheLatestJuiceOfAVisitIsTheOneServed)
{
    ASSERT_NE(open(), nullptr);
    makeJuice(3);
    EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, 3);
    // The second juice is made with the cup still full from the first. Both the index and the
    // cup's picture must change, and the fill must climb to 100 again.
    makeJuice(8);
    EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, 8);
    auto* cupFill = dynamic_cast<ve::ProgressTimer*>(m_pBar->getChildByTag(TagCupFill));
    ASSERT_NE(cupFill, nullptr);
    EXPECT_EQ(cupFill->getSprite()->getContentDescription(), "beizi_done09.png");
    EXPECT_EQ(cupFill->getPercentage(), 100.0f);
}

// The screens the bar is played on. Where the additions, beside the juicer at its own place, would lie over the
// fruit, the additions, the juicer and the cup move together into the room right of the picker and shrink to
// fit; elsewhere they keep their places.
struct BarScreen {
    float width;
    bool keepsPlace;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// the struct would be printed as raw bytes.
void PrintTo(const BarScreen& screen, std::ostream* os)
{
    *os << "visible width " << screen.width;
}

class JuiceSceneScreenTest : public JuiceSceneTest, public ::testing::WithParamInterface<BarScreen> {
protected:
    // The parameter is already available here because GoogleTest sets it before it builds the
    // fixture. The height stays at 750 for every screen, so the visible width equals the
    // parameter, which the test asserts before anything else.
    void configure(ve::HostOptions& options) override { options.windowSize = ve::Size(GetParam().width, 750); }
};

TEST_P(JuiceSceneScreenTest, TheFruitStaysFreeAndAJuiceIsMadeWithAnAddition)
{
    const BarScreen& screen = GetParam();
    ASSERT_FLOAT_EQ(ve::Director::getInstance()->getVisibleSize().width, screen.width);
    ASSERT_NE(open(), nullptr);
    const ve::Rect picker = m_pBar->getChildByTag(TagScrollView)->getBoundingBox();
    std::vector<ve::Node*> group;
    for (int tag : {TagMilk, TagHoney, TagSugar, TagWater, TagLid})
        group.push_back(menuItem(tag));
    group.push_back(toggle(TagPower));
    group.push_back(toggle(TagTapSwitch));
    group.push_back(m_pBar->getChildByTag(TagBase));
    group.push_back(m_pBar->getChildByTag(TagCup));
    for (ve::Node* node : group) {
        ASSERT_NE(node, nullptr);
        SCOPED_TRACE(node->getTag());
        const ve::Rect box = node->getBoundingBox();
        EXPECT_GE(box.getMinX(), picker.getMaxX());
        EXPECT_LE(box.getMaxX(), screen.width);
    }
    ve::Node* base = m_pBar->getChildByTag(TagBase);
    // Only the wide screens pin the exact place and full size. On the narrow ones the test asks
    // just that the group fits between the picker and the right edge, so the layout there may be
    // tuned freely.
    if (screen.keepsPlace) {
        EXPECT_EQ(base->getPosition(), ve::Vec2(screen.width / 2 + 20, base->getContentSize().height));
        EXPECT_EQ(base->getScale(), 1.0f);
    }

    // The fruit in the middle of the list, where the additions would otherwise lie.
    tapFruit(2);
    EXPECT_EQ(pieces(), 1u);
    choose(TagMilk);
    startPouring();
    advance(1.5f);
    EXPECT_TRUE(inJar(TagMilkLayer)->isVisible());
    EXPECT_EQ(holder()->getPosition(), m_pBar->m_ptHolderHome);
    flipPower();
    step(2);
    flipPower();
    flipTap();
    advance(kFlowSeconds + 0.1f);
    EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, 2);
    EXPECT_TRUE(menuItem(TagEat)->isVisible());
    ve::Node* cupFill = m_pBar->getChildByTag(TagCupFill);
    ASSERT_NE(cupFill, nullptr);
    EXPECT_EQ(cupFill->getPosition(), m_pBar->getChildByTag(TagCup)->getPosition());
    // The cup's fill is created only once juice flows, after the layout is done, so it has to take
    // over the cup's position and the group's scale; otherwise a shrunken cup would get a
    // full-sized fill.
    EXPECT_EQ(cupFill->getScale(), base->getScale());
}

INSTANTIATE_TEST_SUITE_P(BarScreens, JuiceSceneScreenTest,
                         ::testing::Values(BarScreen{854, false}, BarScreen{1000, false}, BarScreen{1136, false},
                                           BarScreen{1334, true}, BarScreen{2048, true}),
                         [](const ::testing::TestParamInfo<BarScreen>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // width is cut to a whole number first: 854 gives Width854. Two
                             // widths with the same whole part would clash.
                             return "Width" + std::to_string(static_cast<int>(info.param.width));
                         });

TEST_F(JuiceSceneTest, HomeLeavesTheGameStateAloneAndEatRefillsTheCups)
{
    shared* state = shared::getInstance();
    for (int viaEat : {0, 1}) {
        SCOPED_TRACE(viaEat);
        ASSERT_NE(open(), nullptr);
        makeJuice(2);
        // One cup is set part full and one empty after the juice is made, so that a refill to 100
        // can be told from values that were never touched.
        state->m_nJuiceLeft[0] = 20;
        state->m_nJuiceLeft[2] = 0;
        tapNode(menuItem(viaEat ? TagEat : TagHome));
        advance(0.7f);
        EXPECT_EQ(state->m_nJuiceIndex, 2);
        if (viaEat) {
            EXPECT_NE(runningLayer<EatScene>(), nullptr);
            EXPECT_EQ(state->m_nJuiceLeft[0], 100);
            EXPECT_EQ(state->m_nJuiceLeft[2], 100);
        } else {
            EXPECT_NE(runningLayer<MainScene>(), nullptr);
            EXPECT_EQ(state->m_nJuiceLeft[0], 20);
            EXPECT_EQ(state->m_nJuiceLeft[2], 0);
        }
    }
}

} // namespace

// From the menu's juice button: fruit tumbling into the jar, milk and sugar poured in, the juicer spun and
// stopped, the juice run into the cup, and the cups drunk at the table; a picture after each step.
TEST_F(JuiceSceneTest, ScriptedJuiceFromTheMenuToTheTable)
{
    // This 20 is a tag of the main menu's own layer and has nothing to do with TagJuiceFill, which
    // has the same value in the jar.
    ve::Node* juiceButton = findByTag(runningLayer<MainScene>(), 20);
    ASSERT_NE(juiceButton, nullptr);
    tapNode(juiceButton);
    advance(0.8f);
    // The bar was reached through the menu and not through open(), so the pointer the helpers
    // depend on is set here.
    m_pBar = runningLayer<JuiceScene>();
    ASSERT_NE(m_pBar, nullptr);
    screenshot("juice-0-bar");

    for (int fruit : {3, 3, 0, 3, 0}) {
        tapFruit(fruit);
        nextSecond(0.3f);
    }
    // The last fruit is followed by only 0.2 s, so that the picture catches it in the air. Being
    // fruit 3, it also settles the juice: the taps 3, 3, 0, 3, 0, 3 leave the kinds as {0, 3},
    // hence the index 3 checked after the flow.
    tapFruit(3);
    advance(0.2f);
    screenshot("juice-1-falling");
    nextSecond(0.6f);
    screenshot("juice-2-loaded");

    choose(TagMilk);
    startPouring();
    advance(0.4f);
    screenshot("juice-3-pouring");
    advance(1.2f);
    choose(TagSugar);
    startPouring();
    advance(1.6f);
    screenshot("juice-4-milk-in");

    flipPower();
    advance(0.5f);
    EXPECT_TRUE(m_pBar->m_bSpinning);
    screenshot("juice-5-spinning");
    flipPower();
    step(2);
    screenshot("juice-6-standing");
    flipTap();
    // 0.7 s lies near the middle of the 1.44 s flow, for a half-filled cup; the further 0.9 s
    // makes 1.6 s and takes it past the end.
    advance(0.7f);
    EXPECT_TRUE(m_pBar->m_bJuiceFlowing);
    screenshot("juice-7-flowing");
    advance(0.9f);
    EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, 3);
    ASSERT_TRUE(menuItem(TagEat)->isVisible());
    screenshot("juice-8-cup-full");

    tapNode(menuItem(TagEat));
    advance(1.0f);
    EatScene* table = runningLayer<EatScene>();
    ASSERT_NE(table, nullptr);
    screenshot("juice-9-table");
    // 14 and 106 are tags of the table scene, the cup and the fill bar within it, and not members
    // of the enum above.
    ve::Node* cup = table->getChildByTag(14);
    ASSERT_NE(cup, nullptr);
    auto* bar = dynamic_cast<ve::ProgressTimer*>(cup->getChildByTag(106));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getSprite()->getContentDescription(), "juiceScene/suitu/beizi_done04.png");
    // Drinking needs the finger held down: during this second the first cup's amount and its bar
    // go down together, while the second cup has to stay at 100.
    host().touchDown(1, worldCentre(cup));
    advance(1.0f);
    screenshot("juice-10-drinking");
    host().touchUp(1, worldCentre(cup));
    step(1);
    EXPECT_LT(shared::getInstance()->m_nJuiceLeft[0], 100);
    EXPECT_LT(bar->getPercentage(), 100.0f);
    EXPECT_EQ(shared::getInstance()->m_nJuiceLeft[1], 100);
}

// Without any content the bar still opens, takes touches everywhere and runs every handler without a juicer
// to act on.
using JuiceSceneWithoutContentTest = WithoutContent<JuiceSceneTest>;

TEST_F(JuiceSceneWithoutContentTest, OpensTakesTouchesAndRunsEveryHandler)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(jar(), nullptr);
    // Each point gets a full press, drag and release. With no pictures loaded there may be nothing
    // under the finger, and the handlers have to cope with that.
    for (ve::Vec2 p : {ve::Vec2(190, 375), ve::Vec2(687, 300), ve::Vec2(860, 500), ve::Vec2(400, 400)}) {
        host().touchDown(1, p);
        step(1);
        host().touchMove(1, p + ve::Vec2(5, 40));
        step(1);
        host().touchUp(1, p + ve::Vec2(5, 40));
        step(1);
    }
    // The handlers from here on are called directly, since without content there is little to tap
    // that would lead to them. A choice is set by hand so that adding a piece is tried with a
    // selected fruit, and still no piece may appear.
    m_pBar->m_nSelectedIndex = 0;
    m_pBar->addNewSpriteAtPosition(m_pBar->randPoint());
    EXPECT_EQ(pieces(), 0u);
    m_pBar->openGaizi(false);
    m_pBar->openGaizi(true);
    m_pBar->setGaiziState(nullptr);
    m_pBar->showItem(nullptr);
    m_pBar->clickItem(holder());
    m_pBar->pourOut(holder());
    m_pBar->showJuiceLiudongAni();
    m_pBar->showBeziJuiceDone();
    m_pBar->pourOutDone(ve::Node::create());
    step(2);
    // Even after the call that finishes a cup, no juice may be recorded: the index stays at -1 and
    // the flow is not left running.
    EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, -1);
    EXPECT_FALSE(m_pBar->m_bJuiceFlowing);
}
