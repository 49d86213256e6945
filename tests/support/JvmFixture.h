#pragma once
// Tests that talk to Java: a real JVM (Debian's OpenJDK through the invocation API) started inside the test
// process and handed to the engine's bridge, as a phone's JNI_OnLoad would.
//
// A process can create its JVM only once, so the first test starts it and it lives until the process ends;
// each test gets a clean engine, the VM set on the bridge, and is checked for a Java exception left pending.
// The binary defines VELMORA_JVM_CLASS_PATH, the folder of its compiled Java test classes (see the
// velmora_jvm_classes helper in tests/CMakeLists.txt), and links libjvm; it runs with ASAN_OPTIONS that leave
// the JVM its own signal handlers.
#include "EngineFixture.h"
#include "ve/platform/JniHelper.h"

#include <gtest/gtest.h>

#include <string>

class JvmFixture : public EngineFixture {
public:
    // The process's JVM, started on first use; null (with a gtest failure) when it cannot start.
    static JavaVM* javaVM()
    {
        static JavaVM* vm = startJavaVM();
        return vm;
    }

protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_NE(javaVM(), nullptr) << "the JVM did not start";
        ve::JniHelper::setJavaVM(javaVM());
        m_pEnv = ve::JniHelper::getEnv();
        ASSERT_NE(m_pEnv, nullptr);
    }
    void TearDown() override
    {
        if (m_pEnv) {
            EXPECT_FALSE(m_pEnv->ExceptionCheck()) << "a Java exception was left pending";
            m_pEnv->ExceptionClear();
        }
        ve::JniHelper::setJavaVM(nullptr);
        EngineFixture::TearDown();
    }

    // The environment of the test's own thread.
    JNIEnv* env() const { return m_pEnv; }

private:
    static JavaVM* startJavaVM()
    {
        std::string classPath = std::string("-Djava.class.path=") + VELMORA_JVM_CLASS_PATH;
        // -Xrs leaves SIGINT and SIGQUIT to the test runner; -Xcheck:jni makes the VM stop on JNI misuse by
        // the code under test; the rest keeps a test VM small and quick to start.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},  {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},      {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr}, {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
        EXPECT_EQ(result, JNI_OK) << "JNI_CreateJavaVM failed";
        return result == JNI_OK ? vm : nullptr;
    }

    JNIEnv* m_pEnv = nullptr;
};
