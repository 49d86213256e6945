/*
 * Sends records through the logging macros and checks what reaches the current sink. LogCapture
 * installs itself as the sink and gives the earlier one back when it goes out of scope, so
 * captures nest. Tests that call setLogSink themselves keep the sink it returns and restore it at
 * the end. Failed assertions travel the same path as ordinary errors.
 */
#include "LogCapture.h"

#include "ve/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace ve;

TEST(LogTest, MacrosReachTheSinkWithPriorityTagAndFormattedMessage)
{
    LogCapture log;
    VE_LOGD("main", "debug %d", 1);
    VE_LOGI("audio", "info %s", "two");
    VE_LOGW("FileUtils", "warn %.1f", 3.0);
    VE_LOGE("UserDefault", "error %c", '4');
    // A null tag arrives as an empty one.
    logMessage(LogPriority::Verbose, nullptr, "no tag");

    struct Expected {
        LogPriority priority;
        const char* tag;
        const char* message;
    };
    const Expected expected[] = {
        {LogPriority::Debug, "main", "debug 1"},      {LogPriority::Info, "audio", "info two"},
        {LogPriority::Warn, "FileUtils", "warn 3.0"}, {LogPriority::Error, "UserDefault", "error 4"},
        {LogPriority::Verbose, "", "no tag"},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists together.
    ASSERT_EQ(log.records().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(log.records()[i].priority, expected[i].priority) << i;
        EXPECT_EQ(log.records()[i].tag, expected[i].tag) << i;
        EXPECT_EQ(log.records()[i].message, expected[i].message) << i;
    }
}

TEST(LogTest, LongMessagesAreKeptWhole)
{
    LogCapture log;
    // Long enough to overflow a modest fixed buffer; with the brackets 5002 characters must
    // arrive.
    const std::string longText(5000, 'x');
    VE_LOGE("test", "<%s>", longText.c_str());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message, "<" + longText + ">");
}

TEST(LogTest, CapturesNestAndTheDefaultSinkWritesToStderr)
{
    {
        LogCapture outer;
        {
            LogCapture inner;
            VE_LOGI("test", "inner");
            EXPECT_EQ(inner.records().size(), 1u);
        }
        // The inner capture is gone, so this reaches the outer one, which must not have seen the
        // first message.
        VE_LOGI("test", "outer");
        ASSERT_EQ(outer.records().size(), 1u);
        EXPECT_EQ(outer.records()[0].message, "outer");
    }
    ::testing::internal::CaptureStderr();
    // With no capture left the default sink writes priority letter, tag and message on one line.
    VE_LOGW("main", "to stderr %d", 5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "W/main: to stderr 5\n");

    // An empty sink puts the stderr sink back.
    LogSink previous = setLogSink([](const LogRecord&) {});
    setLogSink({});
    ::testing::internal::CaptureStderr();
    VE_LOGE("main", "back");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "E/main: back\n");
    setLogSink(std::move(previous));
}

TEST(LogTest, ASinkMayLogOrReplaceTheSinkWhileItRuns)
{
    LogCapture log;
    std::vector<std::string> seen;
    // "first" enters this sink, which installs the second one. The nested message goes to that,
    // then this sink finishes, and "later" finds only the second.
    LogSink previous = setLogSink([&](const LogRecord& record) {
        seen.push_back(record.message);
        // Replacing the running sink must not destroy it mid-call, and logging from a sink must not deadlock.
        setLogSink([&](const LogRecord& r) { seen.push_back("second:" + r.message); });
        VE_LOGI("nested", "from the sink");
        seen.push_back("still running");
    });
    VE_LOGI("test", "first");
    VE_LOGI("test", "later");
    // Both sinks refer to the local list, so they must be gone before it is.
    setLogSink(std::move(previous));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second:from the sink", "still running", "second:later"}));
    // The capture was replaced throughout and received nothing.
    EXPECT_TRUE(log.records().empty());
}

TEST(LogTest, RecordsFromSeveralThreadsAllArrive)
{
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                VE_LOGD("thread", "%d:%d", t, i);
        });
    // Joining first makes the count final: 4 threads with 100 records each. Their order is left
    // open.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(log.countTag("thread"), 400u);
}

TEST(LogTest, AFailedAssertionLogsOnceAndCarriesOn)
{
    LogCapture log;
    int evaluated = 0;
    // The side effect in the condition shows that it is evaluated exactly once, whether it holds
    // or not.
    VE_ASSERT(++evaluated == 1, "never printed");
    EXPECT_EQ(evaluated, 1);
    EXPECT_TRUE(log.records().empty());

    VE_ASSERT(++evaluated == 1, "Can't call chipmunk methods when Chipmunk is disabled");
    EXPECT_EQ(evaluated, 2);
    ASSERT_EQ(log.records().size(), 1u);
    const LogRecord& record = log.records()[0];
    EXPECT_EQ(record.priority, LogPriority::Error);
    EXPECT_EQ(record.tag, "assert");
    EXPECT_NE(record.message.find("Can't call chipmunk methods when Chipmunk is disabled"), std::string::npos);
    EXPECT_NE(record.message.find("++evaluated == 1"), std::string::npos);
    // The record names the condition, the message and the source file.
    EXPECT_NE(record.message.find("Log.test.cpp:"), std::string::npos);
}
