/*
 * Exercises the JNI bridge against a real JVM, using small Java classes as partners. The usual
 * path is a lookup that fills a JniMethodInfo with the environment, class and method, then a plain
 * JNI call through it, then the release of the local references by the caller. Further tests cover
 * string conversion, failed lookups, leftover exceptions and calls from a native thread. The last
 * test goes the other way, from a Java thread through a native function into the scheduler's
 * main-thread queue.
 */
#include "JvmFixture.h"
#include "LogCapture.h"

#include "ve/base/Scheduler.h"
#include "ve/platform/JniHelper.h"
#include "ve/scene/Director.h"

#include <functional>
#include <string>
#include <thread>

using ve::JniHelper;
using ve::JniMethodInfo;

namespace {

constexpr const char* kGreeter = "velmora/jvmtest/Greeter";
// Mixes characters of one, three and four bytes in UTF-8. The last one lies beyond U+FFFF, so Java
// holds it as a surrogate pair.
constexpr const char* kTitle = "Velmora \u2014 \u706b\u9e21 \U0001F983";

} // namespace

class JniHelperTest : public JvmFixture {};

TEST_F(JniHelperTest, CallsStaticAndInstanceMethodsFoundByClassPath)
{
    JniMethodInfo twice;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(twice, kGreeter, "twice", "(I)I"));
    EXPECT_EQ(twice.env, env());
    EXPECT_EQ(twice.env->CallStaticIntMethod(twice.classID, twice.methodID, 21), 42);
    // A successful lookup leaves a local reference in classID that the caller has to delete, and
    // not before the call that uses it. The method ID is no reference and needs no release.
    twice.env->DeleteLocalRef(twice.classID);

    JniMethodInfo getInstance;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(getInstance, kGreeter, "getInstance", "()Ljava/lang/Object;"));
    jobject greeter = env()->CallStaticObjectMethod(getInstance.classID, getInstance.methodID);
    env()->DeleteLocalRef(getInstance.classID);
    ASSERT_NE(greeter, nullptr);

    JniMethodInfo greet;
    JniMethodInfo calls;
    ASSERT_TRUE(JniHelper::getMethodInfo(greet, kGreeter, "greet", "(Ljava/lang/String;)Ljava/lang/String;"));
    ASSERT_TRUE(JniHelper::getMethodInfo(calls, kGreeter, "getCalls", "()I"));
    // Read beforehand so that the check below tests the increase by one, whatever the greeter has
    // counted so far.
    const jint callsBefore = env()->CallIntMethod(greeter, calls.methodID);
    jstring whom = JniHelper::string2jstring("\u706b\u9e21");
    // The call returns a plain jobject; the cast is sound because the signature looked up above
    // ends in a String.
    auto reply = static_cast<jstring>(env()->CallObjectMethod(greeter, greet.methodID, whom));
    EXPECT_EQ(JniHelper::jstring2string(reply), "Velmora greets \u706b\u9e21");
    EXPECT_EQ(env()->CallIntMethod(greeter, calls.methodID), callsBefore + 1);
    env()->DeleteLocalRef(reply);
    env()->DeleteLocalRef(whom);
    env()->DeleteLocalRef(greet.classID);
    env()->DeleteLocalRef(calls.classID);
    env()->DeleteLocalRef(greeter);
}

TEST_F(JniHelperTest, StringsCrossInProperUtf8BothWays)
{
    JniMethodInfo title;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(title, kGreeter, "getTitle", "()Ljava/lang/String;"));
    auto fromJava = static_cast<jstring>(env()->CallStaticObjectMethod(title.classID, title.methodID));
    // The turkey must come out as one 4-byte sequence, not as modified UTF-8's two 3-byte surrogates.
    EXPECT_EQ(JniHelper::jstring2string(fromJava), kTitle);
    env()->DeleteLocalRef(fromJava);
    env()->DeleteLocalRef(title.classID);

    JniMethodInfo codePoints;
    ASSERT_TRUE(
        JniHelper::getStaticMethodInfo(codePoints, kGreeter, "codePoints", "(Ljava/lang/String;)Ljava/lang/String;"));
    struct Case {
        std::string text;
        std::string seenByJava;
    };
    // The Java side answers with the code points it received, in hexadecimal and separated by
    // commas. The third text has a NUL inside and so needs its explicit length of 3, or the string
    // would end after "a". The byte 0xff can never occur in UTF-8 and is expected to arrive as the
    // replacement character U+FFFD.
    const Case cases[] = {
        {kTitle, "56,65,6c,6d,6f,72,61,20,2014,20,706b,9e21,20,1f983"},
        {"", ""},
        {std::string("a\0b", 3), "61,0,62"},
        {"\xff", "fffd"},
    };
    for (const Case& c : cases) {
        jstring toJava = JniHelper::string2jstring(c.text);
        ASSERT_NE(toJava, nullptr);
        auto seen =
            static_cast<jstring>(env()->CallStaticObjectMethod(codePoints.classID, codePoints.methodID, toJava));
        EXPECT_EQ(JniHelper::jstring2string(seen), c.seenByJava) << c.text;
        env()->DeleteLocalRef(seen);
        env()->DeleteLocalRef(toJava);
    }
    env()->DeleteLocalRef(codePoints.classID);
    // A null reference reads as an empty string, so callers need not test for it first.
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

TEST_F(JniHelperTest, FailedLookupReportsNotFoundWithNoPendingException)
{
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        bool isStatic;
    };
    const Case cases[] = {
        {"velmora/jvmtest/Missing", "twice", "(I)I", true},
        {"velmora.jvmtest.Greeter", "twice", "(I)I", true}, // dots are not the JNI separator
        {kGreeter, "thrice", "(I)I", true},
        {kGreeter, "twice", "(J)J", true},
        {kGreeter, "greet", "(Ljava/lang/String;)Ljava/lang/String;", true}, // an instance method
        {kGreeter, "twice", "(I)I", false},                                  // a static method
        {kGreeter, "twice", "not a signature", true},
    };
    for (const Case& c : cases) {
        // The IDs start as non-null junk that is never used as a reference, so the null checks
        // below prove that a failed lookup resets them rather than leaving them alone.
        JniMethodInfo info{env(), reinterpret_cast<jclass>(1), reinterpret_cast<jmethodID>(1)};
        const bool found = c.isStatic ? JniHelper::getStaticMethodInfo(info, c.classPath, c.method, c.signature)
                                      : JniHelper::getMethodInfo(info, c.classPath, c.method, c.signature);
        EXPECT_FALSE(found) << c.classPath << "." << c.method << c.signature;
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(info.methodID, nullptr);
        // JNI's own lookup functions throw when they find nothing, and most JNI calls are not
        // allowed while an exception is pending, so the helper has to clear it before returning.
        EXPECT_FALSE(env()->ExceptionCheck()) << c.classPath << "." << c.method << c.signature;
    }
}

TEST_F(JniHelperTest, BridgeCallsClearAnExceptionAnEarlierCallLeftPending)
{
    JniMethodInfo fail;
    // Looked up once, before the loop, while no exception is pending; the loop then uses it to
    // raise a new one for each case.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(fail, kGreeter, "fail", "()V"));
    struct Case {
        const char* name;
        std::function<bool()> call; // true when the call did its work despite the pending exception
    };
    const Case cases[] = {
        {"lookup",
         [] {
             JniMethodInfo twice;
             if (!JniHelper::getStaticMethodInfo(twice, kGreeter, "twice", "(I)I"))
                 return false;
             // Doubling 4 to get 8 shows that the method found can really be called, not just that
             // the lookup returned true.
             const jint result = twice.env->CallStaticIntMethod(twice.classID, twice.methodID, 4);
             twice.env->DeleteLocalRef(twice.classID);
             return result == 8;
         }},
        {"jstring2string", [] { return JniHelper::jstring2string(nullptr).empty(); }},
        {"string2jstring",
         [this] {
             jstring text = JniHelper::string2jstring("pie");
             const bool made = text != nullptr;
             env()->DeleteLocalRef(text);
             return made;
         }},
    };
    for (const Case& c : cases) {
        env()->CallStaticVoidMethod(fail.classID, fail.methodID);
        // Confirms the starting point: without a pending exception, the checks below would prove
        // nothing.
        ASSERT_TRUE(env()->ExceptionCheck());
        LogCapture log;
        EXPECT_TRUE(c.call()) << c.name;
        EXPECT_FALSE(env()->ExceptionCheck()) << c.name;
        // Clearing must not be silent: one "jni" record per case is expected, and the capture is
        // created after the throw to count just what the bridge call logs.
        EXPECT_EQ(log.countTag("jni"), 1u) << c.name;
    }
    env()->DeleteLocalRef(fail.classID);
}

// The JVM relies on its own SIGSEGV handler and on stopping threads for its collector; under the sanitizers that
// only works with the ASAN_OPTIONS the test binary runs with.
TEST_F(JniHelperTest, VMHandlesItsOwnSignalsAndCollectsGarbage)
{
    JniMethodInfo stress;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(stress, kGreeter, "stressVM", "(I)I"));
    EXPECT_EQ(env()->CallStaticIntMethod(stress.classID, stress.methodID, 200000), 100000);
    env()->DeleteLocalRef(stress.classID);
}

TEST_F(JniHelperTest, NativeThreadIsAttachedForItsCalls)
{
    jint result = 0;
    bool found = false;
    // The thread is started from C++, so the JVM does not know it until the helper attaches it.
    // The lambda writes found and result without a lock, which is sound because they are read
    // after join().
    std::thread worker([&] {
        JniMethodInfo twice;
        found = JniHelper::getStaticMethodInfo(twice, kGreeter, "twice", "(I)I");
        if (found) {
            EXPECT_NE(twice.env, env()); // each thread has its own environment
            result = twice.env->CallStaticIntMethod(twice.classID, twice.methodID, 50);
            // Released on the worker itself, since a local reference is valid only in the thread
            // that received it.
            twice.env->DeleteLocalRef(twice.classID);
        }
    });
    worker.join();
    EXPECT_TRUE(found);
    EXPECT_EQ(result, 100);
}

namespace {

// What the native entry point and the main-thread work it queued saw.
struct Report {
    // A default-constructed id stands for no thread, so an unset field can be told from a recorded
    // one.
    std::thread::id javaThread;
    std::thread::id mainThreadWork;
    std::string message;
    int runs = 0;
};
// Global because the JVM calls the native function without any context pointer. The test reads it
// as soon as the Java call returns, so it relies on that call not returning before its thread has
// reported.
Report g_report;

// Called by Java on its own thread: only reads its argument there and hands the rest to the main thread.
void JNICALL nativeReport(JNIEnv*, jclass, jstring message)
{
    g_report.javaThread = std::this_thread::get_id();
    // Converted here because the jstring is a local reference that ends with this native call. The
    // queued lambda keeps its own copy of the text and touches no JNI object.
    std::string text = JniHelper::jstring2string(message);
    ve::Director::getInstance()->getScheduler()->runOnMainThread([text] {
        g_report.mainThreadWork = std::this_thread::get_id();
        g_report.message = text;
        ++g_report.runs;
    });
}

} // namespace

TEST_F(JniHelperTest, CallFromAJavaThreadReachesTheMainThreadAtTheNextFrame)
{
    g_report = {};
    jclass caller = env()->FindClass("velmora/jvmtest/NativeCaller");
    ASSERT_NE(caller, nullptr);
    // The name and signature must match the native method declared in Java. The const_casts are
    // there because the fields of JNINativeMethod are plain char pointers.
    JNINativeMethod methods[] = {
        {const_cast<char*>("nativeReport"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeReport)},
    };
    // Has to come before reportFromThread is called, or Java would find no native function behind
    // the method. Deleting the class reference afterwards does not undo the registration.
    ASSERT_EQ(env()->RegisterNatives(caller, methods, 1), JNI_OK);
    env()->DeleteLocalRef(caller);

    JniMethodInfo report;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(report, "velmora/jvmtest/NativeCaller", "reportFromThread",
                                               "(Ljava/lang/String;)V"));
    jstring message = JniHelper::string2jstring(kTitle);
    env()->CallStaticVoidMethod(report.classID, report.methodID, message);
    env()->DeleteLocalRef(message);
    env()->DeleteLocalRef(report.classID);
    ASSERT_FALSE(env()->ExceptionCheck());

    // Still the default id if the native function was never entered, which would make the next
    // comparison pass for the wrong reason.
    EXPECT_NE(g_report.javaThread, std::thread::id());
    EXPECT_NE(g_report.javaThread, std::this_thread::get_id());
    EXPECT_EQ(g_report.runs, 0); // queued, not run on the Java thread
    // Runs one frame on this thread, and with it the queued work, which is why the thread recorded
    // there must be the current one.
    step();
    EXPECT_EQ(g_report.runs, 1);
    EXPECT_EQ(g_report.mainThreadWork, std::this_thread::get_id());
    EXPECT_EQ(g_report.message, kTitle);
}
