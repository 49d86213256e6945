/*
 * Runs the ad plug-in and platform services behind one node made on the first getIntance().
 * initPluginManager() must follow, Java side first: until then the plug-in pointer is null and
 * only the calls that go straight to JniWrapper have anything to act on. When an interstitial
 * closes, onInterstitialClosed() uses this node's timer to run the plug-in's stored continuation.
 */
#include "PluginManager.h"

#include "GoogleAdmob.h"
#include "GoogleAdmob_Android.h"
#include "JniWrapper.h"

#include "ve/platform/JniHelper.h"

#include <algorithm>

namespace {

PluginManager* s_pPluginManager = nullptr;

// Without a Java part there is no one to report a closed interstitial, so the plug-in must be the base,
// whose continuations run at once.
GoogleAdmob* desktopAdmob()
{
    struct Desktop : GoogleAdmob {};
    static Desktop* s_pDesktop = new Desktop();
    return s_pDesktop;
}

} // namespace

PluginManager::PluginManager()
{
    // No parent enters this node, so it enters itself; releaseIntance() makes the matching exit
    // calls in reverse order.
    onEnter();
    onEnterTransitionDidFinish();
}

PluginManager::~PluginManager()
{
    s_pPluginManager = nullptr;
}

PluginManager* PluginManager::getIntance()
{
    if (!s_pPluginManager)
        s_pPluginManager = new PluginManager();
    return s_pPluginManager;
}

void PluginManager::releaseIntance()
{
    if (!s_pPluginManager)
        return;
    PluginManager* manager = s_pPluginManager;
    s_pPluginManager = nullptr;
    manager->onExitTransitionDidStart();
    manager->onExit();
    manager->release();
}

void PluginManager::initPluginManager()
{
    JniWrapper::initPluginManager();
    initGoogleAdmob();
}

void PluginManager::initGoogleAdmob()
{
    // A Java VM decides the choice; the pointer must be set before the calls below use it.
    if (ve::JniHelper::getJavaVM())
        m_pGoogleAdmob = GoogleAdmob_Android::getInstance();
    else
        m_pGoogleAdmob = desktopAdmob();
    JniWrapper::initGoogleAdmob();
    m_pGoogleAdmob->initPlugin();
    m_pGoogleAdmob->showBanneAd();
    m_pGoogleAdmob->showInterstitialAd(nullptr);
}

std::string PluginManager::getAppVersionString()
{
    return JniWrapper::getVersionString();
}

void PluginManager::openUrl(const std::string& url)
{
    // Characters, not bytes: UTF-8 continuation bytes do not start a character.
    auto characters = std::count_if(url.begin(), url.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // Four two-byte letters are eight bytes but count as 4, so they are dropped; "a.com" counts 5
    // and is opened.
    if (characters > 4)
        JniWrapper::openUrl(url);
}

void PluginManager::openWIFISettingUI()
{
    JniWrapper::openWIFISettingUI();
}

void PluginManager::exitGame()
{
    JniWrapper::exitGame();
}

void PluginManager::onInterstitialClosed()
{
    PluginManager* manager = getIntance();
    GoogleAdmob* admob = manager->getGoogleAdmob();
    // After releaseIntance() a late close creates a fresh manager whose plug-in is still null, and
    // ends here.
    if (!admob || !admob->m_fnInterstitialClosed)
        return;
    manager->scheduleOnce([admob](float) { admob->runInterstitialClosed(); }, 0.1f, "ClosedInterstitialAdCallback");
}
