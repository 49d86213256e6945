#include "LogCapture.h"

#include "ve/platform/JniHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using ve::JniHelper;

// The desktop game: no JVM in the process, so the bridge finds nothing and says nothing.
TEST(JniHelperWithoutVM, EveryLookupFailsQuietly)
{
    ASSERT_EQ(JniHelper::getJavaVM(), nullptr);
    LogCapture log;
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    ve::JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "PluginManager/JniWrapper", "initPluginManager", "()V"));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "PluginManager/Google/GoogleAdmob/GoogleAdmob", "initPlugin", "()V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(JniHelper::string2jstring("https://example.org"), nullptr);
    EXPECT_TRUE(log.records().empty());
}

// The engine compiles against jni.h only; linking it must not pull libjvm into a desktop program.
TEST(JniHelperWithoutVM, ProgramDoesNotLoadLibjvm)
{
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    std::string line;
    while (std::getline(maps, line))
        EXPECT_EQ(line.find("libjvm"), std::string::npos) << line;
}
