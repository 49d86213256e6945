/*
 * Forwards ad calls through JNI to a Java object obtained from its static getInstance.
 * callVoidMethod does the lookup, the call and the clean-up; a failed lookup skips the call, and
 * Java exceptions are cleared, not reported.
 */
#include "GoogleAdmob_Android.h"

#include "ve/platform/JniHelper.h"

namespace {
constexpr const char* kAdClass = "PluginManager/Google/GoogleAdmob/GoogleAdmob";
GoogleAdmob_Android* s_pInstance = nullptr;
} // namespace

GoogleAdmob_Android* GoogleAdmob_Android::getInstance()
{
    if (!s_pInstance)
        s_pInstance = new GoogleAdmob_Android();
    return s_pInstance;
}

GoogleAdmob_Android::~GoogleAdmob_Android()
{
    // Lets the next getInstance build a new object instead of returning a dangling pointer.
    s_pInstance = nullptr;
}

// On success the caller owns the returned local reference and must delete it through
// methodInfo.env; the class reference is already released here.
jobject GoogleAdmob_Android::getAndroidInstance(bool& found, ve::JniMethodInfo& methodInfo)
{
    found = false;
    if (!ve::JniHelper::getStaticMethodInfo(methodInfo, kAdClass, "getInstance", "()Ljava/lang/Object;"))
        return nullptr;
    jobject ad = methodInfo.env->CallStaticObjectMethod(methodInfo.classID, methodInfo.methodID);
    methodInfo.env->DeleteLocalRef(methodInfo.classID);
    methodInfo.classID = nullptr;
    // A pending Java exception must be cleared before further ordinary JNI calls.
    if (methodInfo.env->ExceptionCheck()) {
        methodInfo.env->ExceptionClear();
        return nullptr;
    }
    found = ad != nullptr;
    return ad;
}

void GoogleAdmob_Android::callVoidMethod(const char* method)
{
    bool found = false;
    ve::JniMethodInfo info;
    jobject ad = getAndroidInstance(found, info);
    if (!found)
        return;
    ve::JniMethodInfo call;
    if (ve::JniHelper::getMethodInfo(call, kAdClass, method, "()V")) {
        call.env->CallVoidMethod(ad, call.methodID);
        if (call.env->ExceptionCheck())
            call.env->ExceptionClear();
        call.env->DeleteLocalRef(call.classID);
    }
    info.env->DeleteLocalRef(ad);
}

void GoogleAdmob_Android::initPlugin()
{
    callVoidMethod("initPlugin");
}

void GoogleAdmob_Android::showBanneAd()
{
    callVoidMethod("showBanneAd");
}

void GoogleAdmob_Android::showInterstitialAd(std::function<void()> fnClosed)
{
    m_fnInterstitialClosed = std::move(fnClosed);
    // The continuation is stored first, so it is in place if the ad closes during the call.
    callVoidMethod("showInterstitialAd");
}
