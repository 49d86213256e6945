#include "ve/platform/JniHelper.h"

#include "ve/base/Log.h"
#include "ve/base/Utf.h"

#include <atomic>

namespace ve {

namespace {

std::atomic<JavaVM*> g_javaVM{nullptr};

// Detaches a thread that the bridge attached, when the thread ends; a thread the VM already knew (one that
// Java started, or the one that created the VM) is left alone.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// JNI forbids most calls while an exception is pending; one left behind by an earlier call must not make
// this lookup misbehave.
void clearStaleException(JNIEnv* env)
{
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        VE_LOGW("jni", "cleared a Java exception left pending by an earlier call");
    }
}

bool getMethod(JniMethodInfo& info, const char* classPath, const char* method, const char* signature, bool isStatic)
{
    info = {};
    if (!classPath || !method || !signature)
        return false;
    JNIEnv* env = JniHelper::getEnv();
    if (!env)
        return false;
    clearStaleException(env);
    jclass classID = env->FindClass(classPath);
    if (!classID) {
        env->ExceptionClear();
        return false;
    }
    jmethodID methodID =
        isStatic ? env->GetStaticMethodID(classID, method, signature) : env->GetMethodID(classID, method, signature);
    if (!methodID) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        return false;
    }
    info = {env, classID, methodID};
    return true;
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm)
{
    g_javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM()
{
    return g_javaVM.load();
}

JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = g_javaVM.load();
    if (!vm)
        return nullptr;
    void* env = nullptr;
    switch (vm->GetEnv(&env, JNI_VERSION_1_6)) {
    case JNI_OK: return static_cast<JNIEnv*>(env);
    case JNI_EDETACHED:
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            VE_LOGE("jni", "cannot attach this thread to the Java VM");
            return nullptr;
        }
        t_attachment.vm = vm;
        return static_cast<JNIEnv*>(env);
    default: VE_LOGE("jni", "the Java VM does not offer JNI 1.6"); return nullptr;
    }
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature)
{
    return getMethod(info, classPath, method, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* classPath, const char* method, const char* signature)
{
    return getMethod(info, classPath, method, signature, false);
}

std::string JniHelper::jstring2string(jstring text)
{
    JNIEnv* env = getEnv();
    if (!env)
        return {};
    // The string usually comes straight from a Java call; if that call threw, there is no string to read.
    clearStaleException(env);
    if (!text)
        return {};
    // GetStringUTFChars would give modified UTF-8 (surrogate pairs as two 3-byte sequences); the UTF-16
    // characters are converted here instead.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string result = utf16ToUtf8({reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)});
    env->ReleaseStringChars(text, chars);
    return result;
}

jstring JniHelper::string2jstring(const std::string& text)
{
    JNIEnv* env = getEnv();
    if (!env)
        return nullptr;
    clearStaleException(env);
    const std::u16string utf16 = utf8ToUtf16(text);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!result)
        env->ExceptionClear();
    return result;
}

} // namespace ve
