#pragma once
// Named frame animations described in small XML files: each file names the atlases it needs and a list of
// animations made of sprite-frame names. Loading fills the engine's frame and animation caches; the
// packer keeps only the names, so that it can hand out actions by name and undo a file's load.
#include "Singleton.h"

#include "ve/platform/SAXParser.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ve {
class Animate;
class Animation;
class Array;
class FiniteTimeAction;
class Sequence;
} // namespace ve

// One animation definition as read from a file.
struct AnimateS {
    std::string name;
    float delay = 0.0f;
    bool flipX = false;
    bool flipY = false;
    std::vector<std::string> spriteFrames;
};

// Reads a definition file. The reader is flat: only element names matter, and a value element's text is
// taken exactly as written (no trimming).
class AnimateSaxDelegator : public ve::SAXDelegator {
public:
    ~AnimateSaxDelegator() override = default;
    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* text, int len) override;

    int state = 0;
    std::vector<std::string> plists;
    std::vector<AnimateS> animates;
};

class AnimatePacker : public Singleton<AnimatePacker> {
public:
    void loadAnimations(const char* path);
    // Undoes one loadAnimations(path): a file loaded by two scenes at once (the old one still fading out)
    // keeps its atlases and animations until both have freed it.
    void freeAnimations(const char* path);

    ve::Animate* getAnimate(const char* name);
    ve::Animation* getAnimation(const char* name);
    // Sets the sprite's flips from the definition, then plays the animation once.
    ve::Sequence* getSequence(const char* name);

    // Chains two or more actions left to right into nested pairs: (((a0, a1), a2), ...).
    ve::Sequence* createSequence(ve::Array* actions);
    // The same over an argument list ended by a null action.
    ve::Sequence* createSequence(ve::FiniteTimeAction* first, ...);

private:
    std::map<std::string, AnimateS> animates;
    std::map<std::string, std::vector<std::string>> pathToPlistsMap;
    std::map<std::string, std::set<std::string>> pathToNameMap;
    std::map<std::string, unsigned> pathToLoadCount;
};
