/*
 * Tests the key-value settings store and the JSON file behind it, mostly by writing a file,
 * opening the store and comparing values, log lines and directory contents. Setters change only
 * the instance in memory until flush saves them, and restart() destroys that instance so that the
 * next one has to load from disk. The store finds its file through the writable path of FileUtils,
 * so that path must be set before the first getInstance. Damaged files are moved or copied aside
 * under numbered names, and failed saves must leave the previous file whole.
 */
#include "LogCapture.h"
#include "TempDir.h"

#include "ve/platform/FileUtils.h"
#include "ve/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ve;

// Gives each test its own writable directory and fresh singletons, so settings cannot leak from
// one test to the next.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both singletons may be left over from earlier tests; they go before the new path is set,
        // so the store opened next looks in this directory.
        FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(m_dir.path());
    }
    void TearDown() override
    {
        // The store goes first, while the FileUtils instance that gave it its path still exists.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // A restart: the next instance reads the file again.
    UserDefault* restart()
    {
        // Pointers from before this call dangle afterwards, so callers must use the returned one.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string settingsFile() const { return m_dir.file("settings.json"); }
    std::string read(const std::string& path) const
    {
        // Binary mode keeps the bytes as they are for exact comparison; a file that cannot be
        // opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every name in the writable directory; a left-over temporary file shows up here.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempDir m_dir;
};

TEST_F(UserDefaultTest, EachTypeRoundTripsThroughAReadableFile)
{
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getFilePath(), settingsFile());
    // A quote, a backslash, a newline and non-ASCII characters each put the JSON escaping or
    // encoding to the test.
    const std::string text = "c\"ake\\ 蛋糕\n";
    store->setIntegerForKey("language", 1);
    store->setIntegerForKey("lowest", std::numeric_limits<int>::min());
    store->setBoolForKey("musicEnable", false);
    store->setBoolForKey("effectEnable", true);
    store->setFloatForKey("volume", 0.1f);
    store->setDoubleForKey("ratio", 1e-300);
    store->setStringForKey("name", text);

    // The first pass reads what the setters left in memory, the second what survived the file. The
    // defaults differ from the stored values, so a lost key cannot pass unnoticed.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "before the restart" : "after the restart");
        EXPECT_EQ(store->getIntegerForKey("language", 7), 1);
        EXPECT_EQ(store->getIntegerForKey("lowest", 7), std::numeric_limits<int>::min());
        EXPECT_FALSE(store->getBoolForKey("musicEnable", true));
        EXPECT_TRUE(store->getBoolForKey("effectEnable", false));
        EXPECT_EQ(store->getFloatForKey("volume", 7), 0.1f);
        EXPECT_EQ(store->getDoubleForKey("ratio", 7), 1e-300);
        EXPECT_EQ(store->getStringForKey("name", "x"), text);
        if (run == 0) {
            ASSERT_TRUE(store->flush());
            store = restart();
        }
    }

    // With exceptions turned off, broken text gives a discarded value, which fails the is_object
    // check and prints the file.
    nlohmann::json saved = nlohmann::json::parse(read(settingsFile()), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << read(settingsFile());
    EXPECT_TRUE(saved["language"].is_number_integer());
    EXPECT_TRUE(saved["musicEnable"].is_boolean());
    EXPECT_TRUE(saved["volume"].is_number_float());
    EXPECT_TRUE(saved["name"].is_string());
    EXPECT_EQ(entries(), std::set<std::string>{"settings.json"});
}

TEST_F(UserDefaultTest, MissingOrWronglyTypedKeysGiveTheDefaultAndWarnOncePerKey)
{
    m_dir.write("settings.json", R"({"language": "en", "musicEnable": 1, "whole": 2.0, "half": 2.5,
                                     "huge": 9999999999, "count": 3, "word": true})");
    UserDefault* store = UserDefault::getInstance();
    LogCapture log;
    EXPECT_EQ(store->getIntegerForKey("absent", 4), 4);
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_EQ(store->getStringForKey("absent", "def"), "def");
    // A key that is simply absent is normal and is not logged.
    EXPECT_EQ(log.countTag("UserDefault"), 0u);

    // Numbers convert when nothing is lost: 2.0 reads as the integer 2 and 3 as the double 3.0.
    // Below, 2.5 and 9999999999 do not fit an int and give the default.
    EXPECT_EQ(store->getIntegerForKey("whole", 7), 2);
    EXPECT_EQ(store->getDoubleForKey("count", 7), 3.0);
    EXPECT_EQ(store->getFloatForKey("half", 7), 2.5f);
    EXPECT_EQ(log.countTag("UserDefault"), 0u);

    EXPECT_EQ(store->getIntegerForKey("language", 7), 7);
    EXPECT_EQ(store->getIntegerForKey("language", 7), 7);
    EXPECT_TRUE(store->getBoolForKey("musicEnable", true));
    EXPECT_EQ(store->getIntegerForKey("half", 7), 7);
    EXPECT_EQ(store->getIntegerForKey("huge", 7), 7);
    EXPECT_EQ(store->getStringForKey("word", "def"), "def");
    EXPECT_EQ(store->getDoubleForKey("language", 7), 7.0);
    // Five keys were misread: language, musicEnable, half, huge and word. Language was asked for
    // three times, once as another type, yet counts once.
    EXPECT_EQ(log.countTag("UserDefault"), 5u);

    // Nothing there is worth rewriting the file for.
    EXPECT_TRUE(store->flush());
    // The mistyped value is still in the file, because a read that falls back to its default does
    // not overwrite what is stored.
    EXPECT_EQ(nlohmann::json::parse(read(settingsFile()))["language"], "en");
}

TEST_F(UserDefaultTest, OnlyFlushedChangesSurviveARestart)
{
    UserDefault* store = UserDefault::getInstance();
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "a flush without changes writes nothing";

    store->setIntegerForKey("language", 1);
    ASSERT_TRUE(store->flush());
    // The inode number identifies the file on disk; a save that puts a new file in place of the
    // old one would normally change it.
    struct stat first {};
    ASSERT_EQ(::stat(settingsFile().c_str(), &first), 0);
    store->setIntegerForKey("language", 1);
    ASSERT_TRUE(store->flush());
    struct stat second {};
    ASSERT_EQ(::stat(settingsFile().c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino) << "setting the same value again rewrote the file";

    store->setIntegerForKey("language", 0);
    store->setBoolForKey("musicEnable", false);
    // Restarting without a flush drops both changes: language returns to the saved 1, and
    // musicEnable is absent again and gives its default.
    store = restart();
    EXPECT_EQ(store->getIntegerForKey("language", 0), 1);
    EXPECT_TRUE(store->getBoolForKey("musicEnable", true));

    LogCapture log;
    // JSON has no way to write infinity, so the value is not kept; the set and the following get
    // log one line between them.
    store->setDoubleForKey("ratio", std::numeric_limits<double>::infinity());
    EXPECT_EQ(store->getDoubleForKey("ratio", 5), 5.0);
    EXPECT_EQ(log.countTag("UserDefault"), 1u);
}

TEST_F(UserDefaultTest, ACorruptFileIsKeptAsideOnceAndTheDefaultsApply)
{
    // In order: cut-off JSON, an empty file, two valid documents that are not objects, bytes that
    // are not UTF-8, and a number too large for a double. One bad value of the last two kinds
    // condemns the whole file.
    const char* const contents[] = {
        "{\"language\": 1,", "", "[1, 2]", "\"text\"", "{\"name\": \"\xff\xfe\"}", "{\"ratio\": 1e999}",
    };
    std::set<std::string> expected{"settings.json"};
    std::string aside = "settings.json.corrupt";
    int n = 0;
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        m_dir.write("settings.json", content);
        LogCapture log;
        UserDefault* store = restart();
        EXPECT_EQ(store->getIntegerForKey("language", 3), 3);
        // The second read shows that the complaint belongs to loading the file and is not repeated
        // per access.
        EXPECT_EQ(store->getIntegerForKey("language", 3), 3);
        EXPECT_EQ(log.countTag("UserDefault"), 1u);
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));
        EXPECT_EQ(read(m_dir.file(aside)), content);
        expected.insert(aside);
        // The first copy has no number, then come .1, .2 and so on. Earlier copies must not be
        // overwritten, so the expected set grows by one name per round.
        aside = "settings.json.corrupt." + std::to_string(++n);

        store->setIntegerForKey("language", 1);
        ASSERT_TRUE(store->flush());
        // Saving has to work again after the damaged file was moved away.
        EXPECT_EQ(restart()->getIntegerForKey("language", 3), 1);
        EXPECT_EQ(entries(), expected);
    }
}

TEST_F(UserDefaultTest, AKeyHoldingNoSettingIsDefaultedAloneAndTheFileAsItWasKeptAside)
{
    // These files parse as objects, but an array, an object or a null is no setting. The good keys
    // stay usable, unlike with a file that is corrupt as a whole.
    const std::string contents[] = {
        R"({"language": 1, "musicEnable": [true], "effectEnable": false})",
        R"({"musicEnable": {"on": true}, "language": 1, "effectEnable": false, "extra": null})",
    };
    std::set<std::string> expected{"settings.json"};
    std::string aside = "settings.json.corrupt";
    int n = 0;
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        m_dir.write("settings.json", content);
        LogCapture log;
        UserDefault* store = restart();
        EXPECT_EQ(store->getIntegerForKey("language", 0), 1);
        EXPECT_FALSE(store->getBoolForKey("effectEnable", true));
        EXPECT_TRUE(store->getBoolForKey("musicEnable", true));
        EXPECT_EQ(log.countTag("UserDefault"), 1u) << "one line for the file, none for the later reads";
        EXPECT_EQ(read(m_dir.file(aside)), content);
        expected.insert(aside);
        aside = "settings.json.corrupt." + std::to_string(++n);
        EXPECT_EQ(entries(), expected);

        // Written again without the bad keys: the next start finds nothing to complain about.
        nlohmann::json saved = nlohmann::json::parse(read(settingsFile()));
        EXPECT_EQ(saved, nlohmann::json::parse(R"({"language": 1, "effectEnable": false})"));
        log.clear();
        store = restart();
        EXPECT_EQ(store->getIntegerForKey("language", 0), 1);
        EXPECT_EQ(log.records().size(), 0u);
        EXPECT_EQ(entries(), expected);
    }
}

TEST_F(UserDefaultTest, TemporaryFilesOfAnInterruptedSaveAreRemovedWhenTheStoreOpens)
{
    m_dir.write("settings.json", R"({"language": 1})");
    // Half-written JSON, as left by a save that stopped midway; it must neither replace the good
    // file nor be loaded.
    m_dir.write("settings.json.tmp-a1B2c3", R"({"language": 0, "musicEnabl)");
    m_dir.write("settings.json.tmp-Zz9999", "");
    // Not the store's: another file of the directory, and a folder that happens to match.
    m_dir.write("notes.json.tmp-a1B2c3", "x");
    std::filesystem::create_directory(m_dir.file("settings.json.tmp-folder"));
    LogCapture log;
    UserDefault* store = restart();
    EXPECT_EQ(store->getIntegerForKey("language", 0), 1);
    EXPECT_EQ(entries(), (std::set<std::string>{"settings.json", "notes.json.tmp-a1B2c3", "settings.json.tmp-folder"}));
    // One line covers the removal of both temporary files.
    EXPECT_EQ(log.countTag("UserDefault"), 1u);
}

TEST_F(UserDefaultTest, ASettingsFileThatCannotBeReadGivesTheDefaultsWithOneLine)
{
    struct Case {
        const char* label;
        // A plain function pointer is enough, since the lambdas capture nothing and get the path
        // as an argument.
        void (*make)(const std::string& path);
        bool keptAside;
    };
    const Case cases[] = {
        // Nothing can ever be saved over a folder, so it is moved aside like a corrupt file.
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, true},
        // An I/O error from the first byte on: the file may be fine once the disk is, so it stays.
        {"a read error", [](const std::string& path) { std::filesystem::create_symlink("/proc/self/mem", path); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The old store goes before its directory is wiped, and the directory is made again for
        // the next case.
        UserDefault::destroyInstance();
        std::filesystem::remove_all(m_dir.path());
        std::filesystem::create_directories(m_dir.path());
        c.make(settingsFile());
        LogCapture log;
        UserDefault* store = restart();
        EXPECT_EQ(store->getIntegerForKey("language", 3), 3);
        EXPECT_EQ(log.countTag("UserDefault"), 1u);
        EXPECT_EQ(std::filesystem::exists(m_dir.file("settings.json.corrupt")), c.keptAside);
    }
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheOldFileAndTriesAgainLater)
{
    struct Case {
        const char* label;
        // Returns false when the failure cannot be brought about here, and the case is then
        // skipped.
        bool (*breakWrites)(const std::string& dir);
        void (*repair)(const std::string& dir);
    };
    const Case cases[] = {
        {"read-only directory",
         [](const std::string& dir) {
             // Permissions do not stop the superuser.
             return ::geteuid() != 0 && ::chmod(dir.c_str(), 0500) == 0;
         },
         [](const std::string& dir) { ::chmod(dir.c_str(), 0700); }},
        {"full disk (a file size limit of 8 bytes)",
         [](const std::string&) {
             // Writing past the limit raises SIGXFSZ, which ends the process by default; when it
             // is ignored, the write returns an error instead.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Only the soft limit is lowered. The hard limit stays, so repair can raise the soft
             // one back to it without special rights.
             limit.rlim_cur = 8;
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         [](const std::string&) {
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    // Counts the cases that really ran, so the test cannot pass with everything skipped. The
    // superuser, for example, skips the read-only directory.
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UserDefault* store = restart();
        store->setStringForKey("language", "old");
        ASSERT_TRUE(store->flush());
        const std::string before = read(settingsFile());

        store->setStringForKey("language", "a value long enough to need more than eight bytes");
        // On a skip the pending value is not saved; the next restart drops it.
        if (!c.breakWrites(m_dir.path()))
            continue;
        ++tried;
        LogCapture log;
        bool saved = store->flush();
        // Repaired before anything is checked, because the size limit applies to the whole
        // process, including any file the test program writes its output to.
        c.repair(m_dir.path());
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.countTag("UserDefault"), 1u);
        EXPECT_EQ(read(settingsFile()), before);
        // A failed save must also clear away its own temporary file.
        EXPECT_EQ(entries(), std::set<std::string>{"settings.json"});

        // No setter is called in between, so this flush succeeds in writing only if the failed one
        // left the change marked as unsaved.
        ASSERT_TRUE(store->flush());
        EXPECT_NE(read(settingsFile()), before);
        EXPECT_EQ(restart()->getStringForKey("language"), "a value long enough to need more than eight bytes");
    }
    EXPECT_GT(tried, 0);
}
