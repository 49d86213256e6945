#pragma once
// The ad plug-in backed by the app's Java part ("PluginManager/Google/GoogleAdmob/GoogleAdmob"). The Java
// side reports every closed interstitial through nativeOnAdClosed, which runs the stored continuation.
#include "GoogleAdmob.h"

#include <jni.h>

namespace ve {
struct JniMethodInfo;
}

class GoogleAdmob_Android : public GoogleAdmob {
public:
    static GoogleAdmob_Android* getInstance();
    ~GoogleAdmob_Android();

    void initPlugin() override;
    void showBanneAd() override;
    void showInterstitialAd(std::function<void()> fnClosed) override;

    // The Java ad object (a local reference the caller deletes), or null with found = false.
    jobject getAndroidInstance(bool& found, ve::JniMethodInfo& methodInfo);

private:
    GoogleAdmob_Android() = default;
    // Calls a no-argument void method of the Java ad object; any failed lookup ends the call silently.
    void callVoidMethod(const char* method);
};
