#pragma once
// The turkey kitchen: three steps on one screen, each built in a step node of its own.
//   1. Frying: chopped ingredients are picked from a scrolling picker into the pan, the stove is switched
//      on, the spatula stirs, and switching the stove off cooks them.
//   2. Stuffing and seasoning: taps on the pan move the cooked pieces into the raw turkey; pepper and foil.
//   3. Roasting: the oven with its timer knob; when the time is up the turkey is roasted and the eat button
//      leads to the table, handing the stuffing, the pepper and the done flag to the game state.
// Moving on slides the finished step's node off to the left, then builds the next step.
#include "ItemPicker.h"
#include "KitchenLayer.h"
#include "SceneContent.h"

#include "ve/math/Vec2.h"

#include <vector>

namespace ve {
class Array;
class Event;
class Node;
class Scene;
class Sprite;
class MenuItemToggle;
class Touch;
} // namespace ve

class TurkeyScene : public KitchenLayer {
public:
    static ve::Scene* scene();
    static TurkeyScene* create();
    ~TurkeyScene() override;

    bool init() override;

    // Building the current step; initScrollViewS only at creation, the others again at each step.
    void initMember();
    void initBtn();
    void initUI();
    void initScrollViewS();

    void menuCallback(ve::Ref* sender);
    void menuToggleCallback(ve::Ref* sender);
    // Slides the finished step away; `reset` builds the new one when the slide ends.
    void gotoNext(int step);
    void reset();
    void saveData();
    // Whether the step-1 next button shows, which is also the sign that frying is finished.
    bool getNextIsVisible() const;
    void setSelectedVisibleState();

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;

    // Undo: the last piece leaves the pan.
    void textureRemove();
    void textureMoveToTurkey();
    void addInTurkey(ve::Sprite* piece);
    void clickHujiaoping();
    void showHujiaofen(ve::Ref* sender);
    // One pepper dot; `count` also counts it (false when the oven redraws the dots already counted).
    void addHujiaofenInTurkey(ve::Node* turkey, int index, bool count);

    // The oven of step 3 is done: the turkey roasted, the eat button shown.
    void rotateDone() override;

    // The kitchen's state, read by the oven step and by the tests.
    int m_nStage = 1;
    int m_nSelectedIndex = -1;
    bool m_bSpatulaTouched = false;
    float m_fScrollLimit = 4000;
    int m_nPanTapCount = 0;
    bool m_bFoilAdded = false;
    int m_nPepperCount = 0;
    ve::Array* m_pItemArray = nullptr;   // retained: the picker's 20 items
    ve::Array* m_pPanArray = nullptr;    // retained: the pieces in the pan, in the order they went in
    ve::Array* m_pTurkeyItems = nullptr; // retained: the cooked pieces in the turkey, in the order placed
    std::vector<int> m_vPanIndexes;      // the picker index of each piece in the pan
    ve::Vec2 m_ptBegan;
    ve::Vec2 m_ptEnded;
    ve::Node* m_pPanNode = nullptr; // step 1; null once step 3 has dropped it
    ve::Node* m_pTrayNode = nullptr;
    ve::Node* m_pOvenNode = nullptr;
    ItemPicker m_picker;

private:
    TurkeyScene();

    ve::Node* stepNode() const;
    ve::Node* stepMenu(ve::Node* step) const;
    ve::Node* pan() const;
    ve::MenuItemToggle* powerToggle() const;
    ve::Sprite* stepTwoTurkey() const;
    ve::Sprite* ovenTurkey() const;
    void pickItem(int index);
    void pickUpSpatula(ve::Node* spatula, ve::Node* pan);
    // The oil in the pan fades out over a second and goes, once the hand hint has ended.
    void fadeOil();
    void switchStove(ve::Ref* toggle);
    // The stove's looping sounds again, when the app comes back while the stove is on.
    void resumeStove();
    void finishFrying();
    // The pieces still on their way from the pan land in the turkey at once, before the pan goes.
    void landFlyingPieces();
    void addFoil(ve::Sprite* turkey);
    // The raw turkey with its three parts; null when its frame is missing.
    ve::Sprite* addRawTurkey(ve::Node* parent, ve::Vec2 position, int z, int tag);
    void initStepOne(ve::Node* next);
    void initStepTwo(ve::Node* next);
    void initStepThree(ve::Node* next);

    SceneContent m_content;
};
