#pragma once
// Owns the ad plug-in and the platform services of the app's Java part. A node that is in no scene but
// runs (it enters itself), so that the 0.1 s callback after a closed interstitial fires across scene changes.
#include "ve/scene/Node.h"

#include <string>

class GoogleAdmob;

class PluginManager : public ve::Node {
public:
    static PluginManager* getIntance();
    static void releaseIntance();
    ~PluginManager() override;

    void initPluginManager();
    GoogleAdmob* getGoogleAdmob() const { return m_pGoogleAdmob; }
    std::string getAppVersionString();
    // Addresses of four characters or fewer are ignored.
    void openUrl(const std::string& url);
    void openWIFISettingUI();
    void exitGame();

    // Main thread: the interstitial has closed; its continuation runs 0.1 s later.
    static void onInterstitialClosed();

private:
    PluginManager();
    void initGoogleAdmob();

    GoogleAdmob* m_pGoogleAdmob = nullptr;
};
