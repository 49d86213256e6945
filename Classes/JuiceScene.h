#pragma once
// The juice bar. A scrolling picker offers 13 fruits; a tap on one drops a piece of it into the juicer's glass
// jar, where the pieces fall and tumble under Box2D. Switching the juicer on turns them into a spinning swirl,
// switching it off leaves juice standing in the jar, and opening the tap runs it into the cup; a full cup is
// the drink the table serves. Milk, honey, sugar and water can be poured in from a holder that tilts over the
// jar while the juicer is off and empty of juice.
//
// The juicer's states: empty (lid open, power off, tap closed), loaded (pieces in the jar), spinning (power
// on), standing (juice in the jar) and flowing (juice running into the cup, then empty again).
#include "ItemPicker.h"
#include "SceneContent.h"

#include "ve/math/Vec2.h"
#include "ve/scene/Layer.h"

#include <memory>
#include <vector>

class b2World;

namespace ve {
class Array;
class Event;
class Menu;
class Node;
class Scene;
class Sprite;
class Touch;
} // namespace ve

class JuiceScene : public ve::Layer {
public:
    // Points per metre of the physics world, whose coordinates are the jar's divided by it.
    static constexpr float kPTMRatio = 32.0f;

    static ve::Scene* scene();
    static JuiceScene* create();
    ~JuiceScene() override;

    bool init() override;
    void onEnter() override;
    // Steps the physics world by the frame's time.
    void update(float dt) override;

    void initMember();
    void initUI();
    void initBtn();
    void initScrollViewS();
    // Narrow screens: the additions, the juicer and the cup, moved and shrunk into the room right of the picker.
    void fitJuicerToScreen();
    void initPhysics();

    // A drop point in jar points, from a draw seeded with the wall clock's second: pieces dropped within one
    // second start at the same point.
    ve::Vec2 randPoint();
    // One piece of the selected fruit at a point of the jar.
    void addNewSpriteAtPosition(ve::Vec2 point);
    void setSelectedVisibleState();
    // The jar, or null.
    ve::Node* getGuozhijijishen() const;

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;

    // The music, power and tap switches, by tag and new state.
    void menuToggleCallback(ve::Ref* sender);
    // Every picture button, by tag.
    void menuCallback(ve::Ref* sender);
    // Opens or closes the lid at once.
    void openGaizi(bool open);
    // The lid button: turns it open or closed over 0.3 s.
    void setGaiziState(ve::Ref* lid);
    void showJuiceLiudongAni();
    void showBeziJuiceDone();
    // Puts the addition of a button into the holder.
    void showItem(ve::Ref* button);
    // Tilts the holder over the jar.
    void clickItem(ve::Ref* holder);
    void pourOut(ve::Ref* holder);
    void pourOutDone(ve::Node* stream);

    // The bar's state, read by the tests.
    ve::Vec2 m_ptTouchBegin;
    ve::Vec2 m_ptTouchEnd;
    // Fruit kinds put into the juicer, each once; the most recently added kind is last.
    std::vector<int> m_vecFruitKinds;
    // The pieces in the jar (children of the jar, not retained here); while spinning only the spinner.
    std::vector<ve::Sprite*> m_vecPieces;
    ve::Array* m_arrPickerItems = nullptr; // retained: the 13 picker items in order
    ve::Menu* m_pMenu = nullptr;
    ve::Menu* m_pSwitchMenu = nullptr;
    std::unique_ptr<b2World> m_pWorld;
    ve::Vec2 m_ptHolderHome;
    int m_nCurAddition = 0;
    int m_nSelectedIndex = -1;
    float m_fScrollMax = 0;
    bool m_bJuiceFlowing = false;
    bool m_bSpinning = false;

private:
    ItemPicker m_picker;
    JuiceScene();

    ve::Node* base() const;
    ve::Node* holder() const;
    ve::Node* lid() const;
    ve::Node* eatButton() const;
    ve::Node* juiceFill() const;
    void setToggleState(int tag, unsigned state);
    unsigned toggleState(int tag) const;
    void powerOn();
    void powerOff();
    void turnTap(unsigned state);
    // The most recently added fruit kind: the last of m_vecFruitKinds (which is not empty).
    int lastKind() const { return m_vecFruitKinds.back(); }

    SceneContent m_content;
};
