#include "GoogleAdmob.h"

void GoogleAdmob::initPlugin() {}

void GoogleAdmob::showBanneAd() {}

void GoogleAdmob::showInterstitialAd(std::function<void()> fnClosed)
{
    m_fnInterstitialClosed = std::move(fnClosed);
    if (m_fnInterstitialClosed)
        runInterstitialClosed();
}

void GoogleAdmob::removeBannerAd() {}

void GoogleAdmob::removeInterstitialAd() {}

void GoogleAdmob::runInterstitialClosed()
{
    // Taken out before it runs: a continuation that asks for a new interstitial keeps the new one.
    std::function<void()> fnClosed = std::move(m_fnInterstitialClosed);
    m_fnInterstitialClosed = nullptr;
    if (fnClosed)
        fnClosed();
}
