#pragma once
// The bridge to the app's Java part: finds Java methods by class path ("PluginManager/JniWrapper"), name and
// JNI signature, and converts strings between the engine's UTF-8 and Java.
//
// The host hands over the JavaVM (a phone from JNI_OnLoad, a test from the JVM it started); without one, as on
// the desktop, every lookup fails quietly and the game carries on without its Java services. The engine only
// compiles against jni.h and never loads a JVM itself.
//
// Native entry points that Java calls on a thread of its own must not touch the game there: they hand their
// work to the main thread with Director::getInstance()->getScheduler()->runOnMainThread.
//
// Class lookup uses the class loader of the Java code on the calling thread: on a phone the game's main thread
// is one that Java started, which sees the app's classes; a thread that only native code attached gets the
// system class loader, which on a phone knows no app class.
#include <jni.h>

#include <string>

namespace ve {

// What a successful lookup yields. The caller owns classID, a local reference: DeleteLocalRef it when done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // Any thread. Null forgets the VM.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread to the VM the first time (it is detached again
    // when the thread ends); null without a VM.
    static JNIEnv* getEnv();

    // A static method of the class at `classPath`. On failure (no VM, class or method missing) returns false
    // with `info` cleared and no Java exception left pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature);
    // An instance method, to be called on an object of that class; same rules.
    static bool getMethodInfo(JniMethodInfo& info, const char* classPath, const char* method, const char* signature);

    // The UTF-8 text of a Java string; "" for null or without a VM. Characters outside the Basic Multilingual
    // Plane come out as proper 4-byte UTF-8, not as JNI's modified UTF-8.
    static std::string jstring2string(jstring text);
    // A new Java string (a local reference the caller deletes) from UTF-8 text; null without a VM.
    static jstring string2jstring(const std::string& text);
};

} // namespace ve
