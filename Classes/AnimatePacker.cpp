/*
 * Turns XML definition files into cached engine animations and hands them out by name. A load runs
 * the file through the SAX delegator, which collects atlas names and definitions; the atlases go
 * into the frame cache first, because the frame names of each definition are looked up there. The
 * maps keyed by path remember what a file brought and how many loads are still open, and
 * freeAnimations reads them to undo one load. The getters go to the animation cache; only
 * getSequence also needs the stored definitions, for the flips.
 */
#include "AnimatePacker.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/InstantActions.h"
#include "ve/base/Array.h"
#include "ve/base/Log.h"
#include "ve/base/Vector.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Animate.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

enum State { Ignore = 0, Plist, Animation, Name, Delay, FlipX, FlipY, SpriteFrame };

// Elements outside the table give Ignore, so wrapper elements need no handling and their own text
// is dropped.
State stateForElement(const char* name)
{
    static const struct {
        const char* element;
        State state;
    } table[] = {{"plist", Plist}, {"animation", Animation},    {"name", Name}, {"delay", Delay}, {"flipX", FlipX},
                 {"flipY", FlipY}, {"spriteFrame", SpriteFrame}};
    for (const auto& entry : table)
        if (std::strcmp(name, entry.element) == 0)
            return entry.state;
    return Ignore;
}

// The folder part of a full path, with its trailing slash ("" when there is none).
std::string folderOf(const std::string& fullPath)
{
    std::size_t slash = fullPath.find_last_of('/');
    // "a/b/c.xml" gives "a/b/"; the slash stays so that an atlas name can be appended directly.
    return slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
}

} // namespace

void AnimateSaxDelegator::startElement(void*, const char* name, const char**)
{
    state = stateForElement(name);
    // The definition is opened at the start tag, since the value elements that follow write into
    // animates.back().
    if (state == Animation)
        animates.emplace_back();
}

void AnimateSaxDelegator::endElement(void*, const char*)
{
    // There is one state and no stack: any end tag resets it, so the whitespace between elements
    // is not taken for a value.
    state = Ignore;
}

void AnimateSaxDelegator::textHandler(void*, const char* text, int len)
{
    if (state == Ignore || len < 0)
        return;
    // The length is given separately, so the text is not assumed to end with a zero.
    std::string value(text, static_cast<std::size_t>(len));
    if (state == Plist) {
        plists.push_back(value);
        return;
    }
    // Value elements before the first animation have no definition to go into; they are dropped.
    if (animates.empty())
        return;
    AnimateS& last = animates.back();
    switch (state) {
    case Name: last.name = value; break;
    // Text that is no number gives 0, while "inf" and "nan" are accepted by strtod and refused
    // later in loadAnimations.
    case Delay: last.delay = static_cast<float>(std::strtod(value.c_str(), nullptr)); break;
    // Only the exact text "true" sets a flip; "True" or "1" leaves it off.
    case FlipX: last.flipX = value == "true"; break;
    case FlipY: last.flipY = value == "true"; break;
    // The order in the file is the playing order.
    case SpriteFrame: last.spriteFrames.push_back(value); break;
    default: break;
    }
}

void AnimatePacker::loadAnimations(const char* path)
{
    if (!path)
        return;
    std::string fullPath = ve::FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty())
        VE_LOGE("AnimatePacker", "\"%s\" not found on the search paths", path);
    ve::SAXParser parser;
    if (!parser.init("UTF-8"))
        return;
    AnimateSaxDelegator delegator;
    parser.setDelegator(&delegator);
    // A parse that fails halfway may already have collected entries, so both lists are emptied and
    // nothing of the file is used. The rest still runs, so the load is counted and one
    // freeAnimations call answers it.
    if (fullPath.empty() || !parser.parse(fullPath)) {
        delegator.plists.clear();
        delegator.animates.clear();
    }

    std::string folder = folderOf(fullPath);
    ve::SpriteFrameCache* frames = ve::SpriteFrameCache::getInstance();
    for (const std::string& plist : delegator.plists)
        frames->addSpriteFramesWithFile(folder + plist);

    // A delay that is no finite, non-negative number would give the animation an endless or negative
    // duration, which every action holding it then spreads: such a definition is refused.
    std::erase_if(delegator.animates, [path](const AnimateS& def) {
        // Zero passes, while -1, infinity and NaN do not.
        if (std::isfinite(def.delay) && def.delay >= 0)
            return false;
        VE_LOGE("AnimatePacker", "%s: animation \"%s\" refused: its delay %g is not a finite number of seconds", path,
                def.name.c_str(), static_cast<double>(def.delay));
        return true;
    });

    std::set<std::string> names;
    ve::AnimationCache* cache = ve::AnimationCache::getInstance();
    for (const AnimateS& def : delegator.animates) {
        ve::Vector<ve::SpriteFrame> list;
        const std::string* firstUnknown = nullptr;
        std::size_t unknown = 0;
        for (const std::string& frameName : def.spriteFrames) {
            ve::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
            // The counter rises only for a missing frame, and only the first one is kept for the
            // log line.
            if (!frame && unknown++ == 0)
                firstUnknown = &frameName;
            list.pushBack(frame);
        }
        // One line for the animation: a missing atlas would otherwise flood the log with every frame it held.
        if (firstUnknown)
            VE_LOGW("AnimatePacker", "%s: animation \"%s\" names %zu unknown frames, the first \"%s\"", path,
                    def.name.c_str(), unknown, firstUnknown->c_str());
        cache->addAnimation(ve::Animation::createWithSpriteFrames(list, def.delay, 1), def.name);
        // A set, so a name defined twice in the file is removed once when the file is freed.
        names.insert(def.name);
    }
    // When a name occurs twice, the later definition supplies the flips.
    for (const AnimateS& def : delegator.animates)
        animates[def.name] = def;
    // Loading the same path again replaces these lists instead of extending them; the count alone
    // tells how often it was loaded.
    pathToPlistsMap[path] = delegator.plists;
    pathToNameMap[path] = names;
    ++pathToLoadCount[path];
}

void AnimatePacker::freeAnimations(const char* path)
{
    if (!path)
        return;
    // The key is the path as it was passed to loadAnimations, so both calls must spell it the same
    // way.
    auto loads = pathToLoadCount.find(path);
    if (loads == pathToLoadCount.end())
        return;
    // Each load added the atlases once more; the animations go with the last load's undoing.
    bool last = --loads->second == 0;
    // Erasing the entry makes a surplus call return early above instead of wrapping the unsigned
    // count below zero.
    if (last)
        pathToLoadCount.erase(loads);
    // The atlas names must match those given to the frame cache on loading, so the folder is
    // derived in the same way.
    std::string folder = folderOf(ve::FileUtils::getInstance()->fullPathForFilename(path));
    if (auto it = pathToPlistsMap.find(path); it != pathToPlistsMap.end()) {
        for (const std::string& plist : it->second)
            ve::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(folder + plist);
        if (last)
            pathToPlistsMap.erase(it);
    }
    // With two loads, the first call takes the count from 2 to 1, removes the atlases once and
    // stops here; the second reaches 0 and goes on to the animations.
    if (!last)
        return;
    if (auto it = pathToNameMap.find(path); it != pathToNameMap.end()) {
        for (const std::string& name : it->second) {
            ve::AnimationCache::getInstance()->removeAnimation(name);
            animates.erase(name);
        }
        pathToNameMap.erase(it);
    }
}

ve::Animate* AnimatePacker::getAnimate(const char* name)
{
    ve::Animation* animation = getAnimation(name);
    return animation ? ve::Animate::create(animation) : nullptr;
}

ve::Animation* AnimatePacker::getAnimation(const char* name)
{
    return name ? ve::AnimationCache::getInstance()->getAnimation(name) : nullptr;
}

ve::Sequence* AnimatePacker::getSequence(const char* name)
{
    ve::Animation* animation = getAnimation(name);
    if (!animation)
        return nullptr;
    auto it = animates.find(name);
    // An animation that is in the cache but has no definition here plays unflipped.
    bool flipX = it != animates.end() && it->second.flipX;
    bool flipY = it != animates.end() && it->second.flipY;
    // Both flips are set even when false, so a sprite left mirrored by an earlier sequence is
    // turned back.
    return ve::Sequence::create({ve::FlipX::create(flipX), ve::FlipY::create(flipY), ve::Animate::create(animation)});
}

ve::Sequence* AnimatePacker::createSequence(ve::Array* actions)
{
    if (!actions || actions->count() < 2)
        return nullptr;
    // The casts are unchecked: the array must hold nothing but finite-time actions.
    auto* sequence = ve::Sequence::createWithTwoActions(static_cast<ve::FiniteTimeAction*>(actions->objectAtIndex(0)),
                                                        static_cast<ve::FiniteTimeAction*>(actions->objectAtIndex(1)));
    for (std::size_t i = 2; i < actions->count(); ++i)
        sequence =
            ve::Sequence::createWithTwoActions(sequence, static_cast<ve::FiniteTimeAction*>(actions->objectAtIndex(i)));
    return sequence;
}

ve::Sequence* AnimatePacker::createSequence(ve::FiniteTimeAction* first, ...)
{
    ve::Array* actions = ve::Array::create();
    va_list args;
    va_start(args, first);
    // The null that ends the list is required, as nothing else stops the reading. A null first
    // argument leaves the array empty, and the overload above then returns null.
    for (ve::FiniteTimeAction* action = first; action; action = va_arg(args, ve::FiniteTimeAction*))
        actions->addObject(action);
    va_end(args);
    return createSequence(actions);
}
