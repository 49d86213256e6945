#pragma once
// The advertising plug-in. This base has no ad service behind it: banners do nothing and an interstitial
// "closes" at once, so a caller's continuation runs immediately. GoogleAdmob_Android talks to the app's
// Java part instead.
#include <functional>

class GoogleAdmob {
public:
    virtual void initPlugin();
    virtual void showBanneAd();
    // Keeps the continuation to run once the interstitial has closed.
    virtual void showInterstitialAd(std::function<void()> fnClosed);
    virtual void removeBannerAd();
    virtual void removeInterstitialAd();

    // Runs the stored continuation once (if any) and forgets it.
    void runInterstitialClosed();

    std::function<void()> m_fnInterstitialClosed;

protected:
    ~GoogleAdmob() = default;
};
