#pragma once
// The pie kitchen: three steps on one screen, each built in a step node of its own.
//   1. Toppings: picked from a scrolling picker and placed on the raw pie, dragged, turned and undone.
//   2. Baking: the pie with its toppings in the oven; when the time is up they show their baked pictures.
//   3. Cream: strokes painted on the baked pie with a brush, and cream decorations placed, dragged and turned;
//      the eat button keeps a snapshot of the pie with everything on it for the table.
// Moving on slides the finished step's node off to the left, builds the next step and drops the old node.
#include "ItemPicker.h"
#include "KitchenLayer.h"
#include "SceneContent.h"
#include "StrokeCanvas.h"

#include "ve/math/Rect.h"
#include "ve/math/Vec2.h"

#include <vector>

namespace ve {
class Array;
class Event;
class Node;
class Scene;
class Sprite;
class Touch;
} // namespace ve

class PaiScene : public KitchenLayer {
public:
    static ve::Scene* scene();
    static PaiScene* create();
    ~PaiScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // Building the current step: initUI makes the step's menu, which initBtn fills.
    void initMember();
    void initUI();
    void initBtn();
    void initScrollViewS();

    void menuCallback(ve::Ref* sender);
    void menuToggleCallback(ve::Ref* sender);
    // Slides the finished step away; `reset` builds the new one when the slide ends.
    void gotoNext(int step);
    void reset();
    void setSelectedVisibleState();

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;
    void onTouchCancelled(ve::Touch* touch, ve::Event* event) override;

    // A topping (step 1) or a cream decoration (step 3) of the selected item at the touch location `point`,
    // when `zone` (in the step node's space) holds it.
    void addNewSprite(ve::Vec2 point, const ve::Rect& zone);
    // Undo: the newest cream item, or once there is none the newest topping.
    void textureRemove();
    // Turns the newest cream decoration, or the newest topping, by 10 degrees; strokes never turn.
    void rotate(bool back);

    // The oven of step 2 is done: the pie and its toppings baked, the next button shown.
    void rotateDone() override;

    // The kitchen's state, read by the tests.
    int m_nStage = 1;
    int m_nSelectedIndex = -1;
    int m_nScrollLimit = 2400;
    bool m_bMoved = false;
    bool m_bDrawing = false;
    bool m_bSpriteTouched = false;
    int m_nTouchedIndex = -1;
    ve::Vec2 m_ptToppingStart;
    ve::Vec2 m_ptCreamStart;
    ve::Sprite* m_pBrush = nullptr;     // retained; drawn into the stroke canvases, never on screen
    ve::Node* m_pToppingNode = nullptr; // null once the step has slid away
    ve::Node* m_pOvenNode = nullptr;    // null once the step has slid away
    ve::Node* m_pCreamNode = nullptr;
    ve::Vec2 m_ptBegan;
    ve::Vec2 m_ptEnded;
    ve::Array* m_pItemArray = nullptr;    // retained: the items of the picker built last
    ve::Array* m_pToppingArray = nullptr; // retained: the toppings, in the order placed
    ve::Array* m_pCreamArray = nullptr;   // retained: decorations and finished strokes, in the order made
    std::vector<int> m_vToppingIndexes;   // the picker index of each topping
    ItemPicker m_picker;
    StrokeCanvas::Spares m_spareCanvases; // made as the scene arrives, for the cream strokes

private:
    PaiScene();

    ve::Node* stepNode() const;
    ve::Node* stepMenu() const;
    // The pie of the current step: on the step node at steps 1 and 3, on the oven's tray at step 2.
    ve::Sprite* pie() const;
    // Where a tap places an item, in the step node's space: the upper part of the pie; empty without a pie.
    ve::Rect dropZone() const;
    ve::Vec2 inStep(ve::Vec2 location) const;
    // The stroke being painted (tag 31 on the pie), or null.
    ve::Node* paintedCanvas() const;
    void addPie(ve::Node* step, ve::Node* next, bool baked);
    void moveToppingsOnto(ve::Node* pie);
    void initOven();
    // The stroke under way ends: kept as a finished stroke, or dropped after a tap or when it painted nothing.
    void endStroke(float distance);
    // A dragged item lands at the end point when the drop zone holds it, otherwise it glides back.
    void dropDragged(ve::Vec2 location, ve::Array* list, ve::Vec2 start);
    // The entry of `list` the touch picks up: the first (of the selected kind, strokes aside) under the point.
    void pickUp(ve::Array* list, ve::Vec2 location, ve::Vec2& start);

    SceneContent m_content;
};
