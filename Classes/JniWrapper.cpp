/*
 * Bridges the game and its Java part in both directions. Calls out look up a static method, run
 * it, clear an exception it threw and free the local references; a failed lookup returns at once.
 * Calls in from Java are exported by name and queue their work on the main thread.
 */
#include "JniWrapper.h"

#include "PluginManager.h"

#include "ve/base/Log.h"
#include "ve/base/Scheduler.h"
#include "ve/platform/JniHelper.h"
#include "ve/scene/Director.h"

#include <jni.h>

namespace {

constexpr const char* kWrapperClass = "PluginManager/JniWrapper";

void callStaticVoid(const char* method)
{
    ve::JniMethodInfo info;
    if (!ve::JniHelper::getStaticMethodInfo(info, kWrapperClass, method, "()V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // A pending exception has to be cleared first, as most JNI functions may not be called while
    // one is waiting.
    if (info.env->ExceptionCheck())
        info.env->ExceptionClear();
    // Local references otherwise live until control returns to Java, and the room for them is
    // limited.
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

namespace JniWrapper {

void initPluginManager()
{
    callStaticVoid("initPluginManager");
}

void initGoogleAdmob()
{
    callStaticVoid("initGoogleAdmob");
}

void openWIFISettingUI()
{
    callStaticVoid("openWIFISettingUI");
}

void exitGame()
{
    callStaticVoid("exitGame");
}

std::string getVersionString()
{
    ve::JniMethodInfo info;
    if (!ve::JniHelper::getStaticMethodInfo(info, kWrapperClass, "getVersionString", "()Ljava/lang/String;"))
        return {};
    auto* text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string version;
    // The exception is checked before the result is read, because the returned reference means
    // nothing after a throw; the version then stays empty.
    if (info.env->ExceptionCheck())
        info.env->ExceptionClear();
    else if (text)
        version = ve::JniHelper::jstring2string(text);
    if (text)
        info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    return version;
}

void openUrl(const std::string& url)
{
    ve::JniMethodInfo info;
    if (!ve::JniHelper::getStaticMethodInfo(info, kWrapperClass, "openUrl", "(Ljava/lang/String;)V"))
        return;
    // Through UTF-16: JNI's own UTF-8 is "modified" and refuses characters outside the basic plane.
    jstring address = ve::JniHelper::string2jstring(url);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, address);
    if (info.env->ExceptionCheck())
        info.env->ExceptionClear();
    if (address)
        info.env->DeleteLocalRef(address);
    info.env->DeleteLocalRef(info.classID);
}

} // namespace JniWrapper

// Called by the Java part, possibly on a thread of its own: log there, do the work on the main thread.
extern "C" JNIEXPORT void JNICALL Java_PluginManager_Google_GoogleAdmob_GoogleAdmob_nativeOnAdClosed(JNIEnv*, jobject)
{
    // The JVM finds this function by its exported name, which spells out the Java package, class
    // and method, so renaming either side breaks the link.
    VE_LOGD("JniWrapper", "%s--->Java Call C/C++",
            "Java_PluginManager_Google_GoogleAdmob_GoogleAdmob_nativeOnAdClosed");
    ve::Director::getInstance()->getScheduler()->runOnMainThread([] { PluginManager::onInterstitialClosed(); });
}

extern "C" JNIEXPORT void JNICALL Java_PluginManager_JniWrapper_nativePostLogOutMessage(JNIEnv*, jobject)
{
    VE_LOGD("JniWrapper", "%s--->Java Call C/C++", "Java_PluginManager_JniWrapper_nativePostLogOutMessage");
    // Ends the director from the main thread, whichever thread Java called on.
    ve::Director::getInstance()->getScheduler()->runOnMainThread([] { ve::Director::getInstance()->end(); });
}
