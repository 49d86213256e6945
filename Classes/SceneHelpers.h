#pragma once
// What every scene of the game builds the same way: its scene with one layer in it, and the button bar at the
// top right of the screen, the music switch in the corner and the home button beside it.
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionScene.h"
#include "ve/ui/MenuItem.h"

#include <initializer_list>
#include <string>

namespace ve {
class MenuItemImage;
class MenuItemToggle;
class Sprite;
class Texture2D;
} // namespace ve

// The scene's own music, looping, in place of what played before; `releaseOld` also lets the old track's data go.
void startSceneMusic(const char* track, bool releaseOld);

// Effects the scene plays that the game does not preload at launch: they decode in the background from the
// scene's building on, so that the first play does not decode one in its frame.
void preloadSceneEffects(std::initializer_list<const char*> effects);

// Starts loading a picture (its folder's sheet, when one holds it) that the scene shows later; its texture, to
// be held until then, or null (logged) when it cannot be loaded.
ve::Texture2D* startLoadingPicture(const char* file);

// A picture stretched over the whole window, added to `parent` at z 0; null when it is missing.
ve::Sprite* addWindowBackground(ve::Node* parent, const char* picture);

// An empty scene holding one new layer made by T's factory; the scene stays empty when the layer cannot be made,
// so that a scene change never receives null. Each scene class's own `scene()` returns this.
template <class T> ve::Scene* createSceneWithLayer()
{
    ve::Scene* scene = ve::Scene::create();
    if (T* layer = T::create())
        scene->addChild(layer);
    return scene;
}

// The music switch: index 0 "btn/music_on.png", index 1 "btn/music_off.png" (each picture both normal and
// pressed), on index 1 when the settings have the music off. Null when either picture is missing (the texture
// cache logs which): with one picture left, its index would no longer tell whether the music is on.
ve::MenuItemToggle* createMusicToggle(const ve::MenuCallback& callback);

// A button of one picture, both normal and pressed, tinting grey while held; null when the picture is missing.
ve::MenuItemImage* createPictureButton(const char* file, const ve::MenuCallback& callback);

// A numbered content name: the printf pattern filled with n ("sui%02d.png", 3 gives "sui03.png").
std::string numberedName(const char* pattern, int n);

// Phones and tablets whose visible area is neither 768 high nor 2048 wide get larger buttons and pickers.
bool isEnlargedScreen();

// Lines the button bar up leftwards from the top right corner of the visible area: without a neighbour the item
// goes into the corner, (V.w - w, V.h - h/2); with one, just left of it, (neighbour.x - w, neighbour.y). A
// button whose neighbour's picture is missing thus takes the neighbour's place instead of leaving the screen.
void placeLeftOf(ve::Node* item, const ve::Node* neighbour);

// The running scene's layer of type T (its first child of that type); null during a transition or when there is
// none.
template <class T> T* runningLayer()
{
    ve::Scene* scene = ve::Director::getInstance()->getRunningScene();
    if (!scene || dynamic_cast<ve::TransitionScene*>(scene))
        return nullptr;
    for (ve::Node* child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child))
            return layer;
    return nullptr;
}

// The first node with the tag anywhere below `root` (depth first), or null.
ve::Node* findByTag(ve::Node* root, int tag);

// The centre of a node's content in world space.
ve::Vec2 worldCentre(const ve::Node* node);
