#include "AppDelegate.h"

#include "GameStateDump.h"
#include "MainScene.h"
#include "PluginManager.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Log.h"
#include "ve/events/EventDispatcher.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/ImageDecoder.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"

namespace {

constexpr const char* kPreloadedEffects[] = {
    "sound/drink.mp3",
    "sound/duzui01.mp3",
    "sound/duzui02.mp3",
    "sound/duzui03.mp3",
    "sound/gaizi.mp3",
    "sound/juiceliuchu.mp3",
    "sound/kaoxiang_countdown.mp3",
    "sound/kaoxiang_done.mp3",
    "sound/kaoxiang_ningkai.mp3",
    "sound/kaoxiang_work.mp3",
    "sound/longtou.mp3",
    "sound/paishou.mp3",
    "sound/pourout.mp3",
    "sound/power.mp3",
    "sound/putdown.mp3",
    "sound/smile01.mp3",
    "sound/smile02.mp3",
    "sound/smile03.mp3",
    "sound/sugar.mp3",
    "sound/xuanzhuan.mp3",
};

// The narrowest and the widest screens the scenes place their pictures for, in design points at 750 high.
constexpr float kMinLayoutWidth = 854;
constexpr float kMaxLayoutWidth = 2048;

constexpr const char* kSearchPaths[] = {"res",   "paiScene",   "animations", "btn",       "cateScene", "eatScene",
                                        "fonts", "juiceScene", "kaoxiang",   "mainScene", "sound",     "turkeyScene"};

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

std::string AppDelegate::getName() const
{
    return "velmora";
}

void AppDelegate::initGLContextAttrs()
{
    ve::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    ve::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    ve::Director* director = ve::Director::getInstance();
    ve::GLView* view = director->getOpenGLView();
    if (!view) {
        view = ve::GLView::createWithRect("Velmora", ve::Rect(0, 0, 1334, 750), 1.0f);
        // A desktop window can take any shape; beyond the widths the scenes are laid out for it shows bars.
        if (view)
            view->setVisibleWidthRange(kMinLayoutWidth, kMaxLayoutWidth);
        director->setOpenGLView(view);
    }
    if (view)
        view->setDesignResolutionSize(2334, 750, ve::ResolutionPolicy::FixedHeight);
    director->setDisplayStats(false);
    PluginManager::getIntance()->initPluginManager();
    director->setAnimationInterval(1.0f / 60);

    // A scene is built in the touch handler that leaves the last one: its pictures decode on other threads
    // while the fade-out runs, instead of holding that frame up.
    ve::TextureCache::getInstance()->setBackgroundDecoding(true);
    // A thread of the decoder's makes their textures too, in a context of its own: a switch's frames only
    // take them over.
    ve::ImageDecoder::getInstance()->setSharedUploads(true);

    // Made once the driver and the decoding threads are there: the audio engine loads the sound mixer on a
    // thread while the menu is built, and a library loading elsewhere holds up both.
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    for (const char* effect : kPreloadedEffects)
        audio->preloadEffect(effect);

    ve::FileUtils* files = ve::FileUtils::getInstance();
    for (const char* path : kSearchPaths)
        files->addSearchPath(path);
    registerGameStateDump();
    director->runWithScene(MainScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    ve::Director::getInstance()->stopAnimation();
    ve::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    ve::SimpleAudioEngine::getInstance()->stopAllEffects();
}

void AppDelegate::applicationWillEnterForeground()
{
    ve::Director::getInstance()->startAnimation();
    ve::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventForeground);
}

// The host's start-up hook: the application object lives until the process ends.
ve::Application* ve::createApplication()
{
    VE_LOGD("main", "Velmora starting");
    return new AppDelegate();
}
