/*
 * Runs the game's bridge to Java against a running Java VM and checks both directions. Calls from
 * the game end in Java test classes that record them, and javaCalls() hands over the record as
 * text to compare. Reports from Java enter through two native functions that SetUp() registers;
 * they log at once, and their effect follows on the main thread as the tests step frames. A close
 * report waits a further 0.1 s before the stored continuation runs. The manager and the ad object
 * outlive a single test, so TearDown() releases the one and clears the other's continuation.
 */
#include "JvmFixture.h"
#include "LogCapture.h"

#include "GoogleAdmob_Android.h"
#include "PluginManager.h"

#include "ve/base/Scheduler.h"
#include "ve/platform/JniHelper.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <string>

// The game's exports, bound to the Java test classes by their JNI names.
extern "C" JNIEXPORT void JNICALL Java_PluginManager_Google_GoogleAdmob_GoogleAdmob_nativeOnAdClosed(JNIEnv*, jobject);
extern "C" JNIEXPORT void JNICALL Java_PluginManager_JniWrapper_nativePostLogOutMessage(JNIEnv*, jobject);

namespace {

constexpr const char* kWrapper = "PluginManager/JniWrapper";
constexpr const char* kAdmob = "PluginManager/Google/GoogleAdmob/GoogleAdmob";
constexpr const char* kCalls = "velmora/gamejvm/Calls";
constexpr const char* kClosedLog =
    "Java_PluginManager_Google_GoogleAdmob_GoogleAdmob_nativeOnAdClosed--->Java Call C/C++";
constexpr const char* kLogOutLog = "Java_PluginManager_JniWrapper_nativePostLogOutMessage--->Java Call C/C++";
// 0.1 s on the fixed 1/60 s clock.
constexpr int kCallbackFrames = 6;

} // namespace

class PlatformBridgeTest : public JvmFixture {
protected:
    void SetUp() override
    {
        JvmFixture::SetUp();
        // Registering by pointer ties the Java methods to these functions directly, so they need
        // not be found by name in a loaded library.
        bindNative(kAdmob, "nativeOnAdClosed",
                   reinterpret_cast<void*>(&Java_PluginManager_Google_GoogleAdmob_GoogleAdmob_nativeOnAdClosed));
        bindNative(kWrapper, "nativePostLogOutMessage",
                   reinterpret_cast<void*>(&Java_PluginManager_JniWrapper_nativePostLogOutMessage));
        // Puts the ad object back in case a script took it away, then empties the record so that
        // the test starts with a blank one.
        setAdAvailable(true);
        javaCalls();
    }
    void TearDown() override
    {
        PluginManager::releaseIntance();
        // The ad object is a singleton apart from the manager and may still hold a continuation
        // that has not run. The tests' continuations capture locals by reference, so one left here
        // would point into a finished test.
        GoogleAdmob_Android::getInstance()->m_fnInterstitialClosed = nullptr;
        JvmFixture::TearDown();
    }

    // The calls the game made into Java since the last look, one a line.
    std::string javaCalls()
    {
        ve::JniMethodInfo take;
        if (!ve::JniHelper::getStaticMethodInfo(take, kCalls, "take", "()Ljava/lang/String;"))
            return "<no recorder>";
        auto text = static_cast<jstring>(env()->CallStaticObjectMethod(take.classID, take.methodID));
        std::string calls = ve::JniHelper::jstring2string(text);
        // Local references are freed when a native method returns to Java. Calls made from a C++
        // test have no such return, so the helpers delete theirs.
        env()->DeleteLocalRef(text);
        env()->DeleteLocalRef(take.classID);
        return calls;
    }
    void callStatic(const char* classPath, const char* method)
    {
        ve::JniMethodInfo info;
        ASSERT_TRUE(ve::JniHelper::getStaticMethodInfo(info, classPath, method, "()V")) << method;
        env()->CallStaticVoidMethod(info.classID, info.methodID);
        env()->DeleteLocalRef(info.classID);
        // A pending Java exception would make most later JNI calls invalid, so it is reported here
        // with the method's name. The assertion leaves just this helper; the test itself goes on.
        ASSERT_FALSE(env()->ExceptionCheck()) << method;
    }
    void setAdAvailable(bool on)
    {
        ve::JniMethodInfo info;
        ASSERT_TRUE(ve::JniHelper::getStaticMethodInfo(info, kAdmob, "setAvailable", "(Z)V"));
        env()->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jboolean>(on));
        env()->DeleteLocalRef(info.classID);
    }
    // Starts the bridge as the launch does and forgets the launch's calls.
    GoogleAdmob* startBridge()
    {
        PluginManager::getIntance()->initPluginManager();
        javaCalls();
        return PluginManager::getIntance()->getGoogleAdmob();
    }

private:
    void bindNative(const char* classPath, const char* name, void* function)
    {
        jclass cls = env()->FindClass(classPath);
        ASSERT_NE(cls, nullptr) << classPath;
        // JNINativeMethod has plain char pointers, hence the casts. The signature is fixed at ()V,
        // so a native with arguments or a result cannot be bound through here.
        JNINativeMethod method{const_cast<char*>(name), const_cast<char*>("()V"), function};
        ASSERT_EQ(env()->RegisterNatives(cls, &method, 1), JNI_OK) << name;
        env()->DeleteLocalRef(cls);
    }
};

TEST_F(PlatformBridgeTest, StartUpCallsTheJavaPartInOrder)
{
    PluginManager* manager = PluginManager::getIntance();
    manager->initPluginManager();
    EXPECT_EQ(javaCalls(), "JniWrapper.initPluginManager\n"
                           "JniWrapper.initGoogleAdmob\n"
                           "GoogleAdmob.getInstance\nGoogleAdmob.initPlugin\n"
                           "GoogleAdmob.getInstance\nGoogleAdmob.showBanneAd\n"
                           "GoogleAdmob.getInstance\nGoogleAdmob.showInterstitialAd");
    EXPECT_EQ(manager->getGoogleAdmob(), GoogleAdmob_Android::getInstance());

    // The launch interstitial carries nothing to run: its close report schedules nothing.
    LogCapture log;
    callStatic(kAdmob, "reportClosed");
    step();
    // Looked up after a frame, since the report is first handed to the main thread; a continuation
    // would be scheduled under this name.
    EXPECT_FALSE(manager->isScheduled("ClosedInterstitialAdCallback"));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message, kClosedLog);
}

// Each script is a row of steps: a and b request an interstitial with the continuation of that name,
// c is a close report from Java, w waits 0.2 s, x makes the Java ad object unavailable, y available again.
TEST_F(PlatformBridgeTest, EachCloseReportRunsTheLastStoredContinuationOnce)
{
    // `runs` holds the names of the continuations in the order they ran. In "acwbcw", a is stored,
    // reported and run, then b likewise, giving "ab".
    struct Case {
        const char* script;
        const char* runs;
    };
    const Case cases[] = {
        {"abcw", "b"},                // two requests before one close: only the second remains
        {"acwcw", "a"},               // a report that arrives twice: the second finds it cleared
        {"accw", "a"},                // twice within the 0.1 s
        {"acwbcw", "ab"}, {"cw", ""}, // nothing stored
        {"xawycw", "a"},              // no ad object: nothing shown, the continuation waits for a later report
    };
    for (const Case& c : cases) {
        GoogleAdmob* admob = startBridge();
        ASSERT_NE(admob, nullptr);
        std::string runs;
        for (const char* op = c.script; *op; ++op) {
            switch (*op) {
            case 'a':
            // The name is copied because `op` has moved on by the time the continuation runs;
            // `runs` is held by reference and has to outlive it.
            case 'b': admob->showInterstitialAd([&runs, name = *op] { runs += name; }); break;
            case 'c': callStatic(kAdmob, "reportClosed"); break;
            // 12 frames are 0.2 s, room for both the frame that passes the report on and the 0.1 s
            // delay.
            case 'w': step(12); break;
            case 'x': setAdAvailable(false); break;
            case 'y': setAdAvailable(true); break;
            }
        }
        EXPECT_EQ(runs, c.runs) << c.script;
        setAdAvailable(true);
        PluginManager::releaseIntance();
    }
}

TEST_F(PlatformBridgeTest, ReportFromAJavaThreadRunsTheContinuationOnTheMainThreadAfterATenthOfASecond)
{
    ve::Director* director = ve::Director::getInstance();
    director->runWithScene(ve::Scene::create());
    step();
    for (bool sceneChange : {false, true}) {
        SCOPED_TRACE(sceneChange ? "with a scene change" : "in one scene");
        GoogleAdmob* admob = startBridge();
        int runs = 0;
        ve::Scene* sceneAtRun = nullptr;
        admob->showInterstitialAd([&] {
            ++runs;
            sceneAtRun = director->getRunningScene();
        });
        EXPECT_EQ(javaCalls(), "GoogleAdmob.getInstance\nGoogleAdmob.showInterstitialAd");

        LogCapture log;
        callStatic(kAdmob, "reportClosedFromThread");
        // Checked before a frame is stepped: the report has to be in by the time the Java call
        // returns. The log comes from the export itself, while the continuation is still to run.
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].message, kClosedLog);
        EXPECT_EQ(runs, 0);

        step(); // the report reaches the main thread
        ve::Scene* replacement = nullptr;
        if (sceneChange) {
            replacement = ve::Scene::create();
            // The scene is replaced while the delay is running, which shows that the delay is not
            // tied to the scene in which the ad was requested.
            director->replaceScene(replacement);
        }
        // One frame has delivered the report, these five leave the six-frame delay one short, and
        // the next runs the continuation.
        step(kCallbackFrames - 1);
        EXPECT_EQ(runs, 0);
        step();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(sceneAtRun, sceneChange ? replacement : director->getRunningScene());
        // Twice the delay again without a new report: a repeating callback would count up here.
        step(kCallbackFrames * 2);
        EXPECT_EQ(runs, 1);
        PluginManager::releaseIntance();
    }
}

TEST_F(PlatformBridgeTest, ServicesReachTheJavaPart)
{
    PluginManager* manager = PluginManager::getIntance();
    struct Case {
        const char* name;
        void (*call)(PluginManager*);
        const char* javaCalls;
    };
    // openUrl() needs more than four characters, counted as characters and not bytes: four of
    // three bytes each make 12 bytes and are still refused. The one outside the basic plane needs
    // a real conversion, as Java holds it as a surrogate pair and JNI's modified UTF-8 differs
    // from standard UTF-8 there.
    const Case cases[] = {
        {"openUrl, 4 characters", [](PluginManager* m) { m->openUrl("http"); }, ""},
        {"openUrl, 5 characters", [](PluginManager* m) { m->openUrl("https"); }, "JniWrapper.openUrl https"},
        {"openUrl, 4 characters in 12 bytes", [](PluginManager* m) { m->openUrl("\u706b\u9e21\u706b\u9e21"); }, ""},
        {"openUrl, UTF-8", [](PluginManager* m) { m->openUrl("http://\u706b\u9e21.cn"); },
         "JniWrapper.openUrl http://\u706b\u9e21.cn"},
        {"openUrl, outside the basic plane", [](PluginManager* m) { m->openUrl("http://\U0001F983.cn"); },
         "JniWrapper.openUrl http://\U0001F983.cn"},
        {"openWIFISettingUI", [](PluginManager* m) { m->openWIFISettingUI(); }, "JniWrapper.openWIFISettingUI"},
        {"exitGame", [](PluginManager* m) { m->exitGame(); }, "JniWrapper.exitGame"},
    };
    for (const Case& c : cases) {
        c.call(manager);
        EXPECT_EQ(javaCalls(), c.javaCalls) << c.name;
    }
    EXPECT_EQ(manager->getAppVersionString(), "1.0.0 \u706b\u9e21");
    EXPECT_EQ(javaCalls(), "JniWrapper.getVersionString");
}

TEST_F(PlatformBridgeTest, LogOutFromAJavaThreadEndsTheGameOnTheMainThread)
{
    LogCapture log;
    callStatic(kWrapper, "postLogOutFromThread");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message, kLogOutLog);
    // The export has logged, but ending the game is left to the main thread's next frame.
    EXPECT_FALSE(ve::Director::getInstance()->isEndRequested());
    step();
    EXPECT_TRUE(ve::Director::getInstance()->isEndRequested());
}

TEST_F(PlatformBridgeTest, WithoutAJavaVMTheGameCarriesOnWithoutItsServices)
{
    ve::JniHelper::setJavaVM(nullptr);
    PluginManager* manager = PluginManager::getIntance();
    manager->initPluginManager();
    GoogleAdmob* admob = manager->getGoogleAdmob();
    ASSERT_NE(admob, nullptr);
    // Without a VM the manager supplies another ad object instead of null, so game code can still
    // request an ad and get its continuation run.
    EXPECT_NE(admob, GoogleAdmob_Android::getInstance());
    int runs = 0;
    admob->showInterstitialAd([&runs] { ++runs; });
    EXPECT_EQ(runs, 1); // at once, no close report to wait for
    EXPECT_EQ(manager->getAppVersionString(), "");
    // Long enough to pass the length check, so it is the lack of a VM that keeps this call from
    // Java.
    manager->openUrl("https://example.org");
    // The recorder is itself read through JniHelper, so the VM has to be back before javaCalls().
    ve::JniHelper::setJavaVM(javaVM());
    EXPECT_EQ(javaCalls(), "");
}
