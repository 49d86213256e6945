/*
 * Checks how file names are turned into paths and how files are read, using real files in
 * temporary folders. Each test starts with a fresh FileUtils whose resource root is an empty
 * folder; the test writes files there, and their contents or locations tell which candidate was
 * chosen. Lookups go through the root and then the search paths and are cached, so the order of
 * writing, removing and asking matters. The last tests cover the writable and pictures folders,
 * which depend on environment variables that ScopedEnv sets and puts back.
 */
#include "LogCapture.h"
#include "TempDir.h"

#include "ve/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace ve;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable, which is not the same as setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts the old state back even when a failed assertion leaves the test early, so later tests
    // see the environment they expect.
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* m_name;
    // Empty when the variable was not set before, in which case the destructor unsets it.
    std::optional<std::string> m_old;
};

} // namespace

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instance is shared by the whole process; destroying it drops search paths, cached
        // lookups and settings left by an earlier test.
        FileUtils::destroyInstance();
        m_pFiles = FileUtils::getInstance();
        m_pFiles->setResourceRoot(m_root.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempDir m_root;
    FileUtils* m_pFiles = nullptr;
};

// Every file contains the name of its folder, and several names exist in more than one folder, so
// that each row has a wrong candidate to pick.
TEST_F(FileUtilsTest, FindsTheFirstExistingFileInSearchPathOrder)
{
    m_root.write("top.png", "root");
    m_root.write("res/top.png", "res");
    m_root.write("res/selected.png", "res");
    m_root.write("btn/selected.png", "btn");
    m_root.write("btn/only.png", "btn");
    m_root.write("cateScene/big/bigGuoding.plist", "cate");
    m_root.write("res/big/shared.plist", "res");
    m_root.write("cateScene/big/shared.plist", "cate");
    // A directory with the name of a picture, in the earlier search path: the lookup has to pass
    // over it and go on to btn.
    std::filesystem::create_directories(m_root.file("res/folder.png"));
    m_root.write("btn/folder.png", "btn");
    TempDir elsewhere;
    elsewhere.write("far.png", "far");

    m_pFiles->setSearchPaths({"res", "btn/", "cateScene", elsewhere.path()});
    // The paths are given back as they were set, with the trailing slash of "btn/" still there.
    EXPECT_EQ(m_pFiles->getSearchPaths(), (std::vector<std::string>{"res", "btn/", "cateScene", elsewhere.path()}));

    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"top.png", m_root.file("top.png")},                       // the root itself comes first
        {"selected.png", m_root.file("res/selected.png")},         // the earlier folder wins
        {"only.png", m_root.file("btn/only.png")},                 // a trailing slash on a search path is fine
        {"folder.png", m_root.file("btn/folder.png")},             // a directory is not a file
        {"big/shared.plist", m_root.file("res/big/shared.plist")}, // names with folders under each path
        {"cateScene/big/bigGuoding.plist", m_root.file("cateScene/big/bigGuoding.plist")},
        {"big/bigGuoding.plist", m_root.file("cateScene/big/bigGuoding.plist")},
        {"far.png", elsewhere.file("far.png")}, // an absolute search path is used as it is
        {"missing.png", ""},
        {"", ""},
        {"/no/such/absolute.png", "/no/such/absolute.png"}, // absolute names are returned as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pFiles->fullPathForFilename(c.name), c.expected) << c.name;
}

TEST_F(FileUtilsTest, AddSearchPathAppendsOrGoesToTheFront)
{
    m_root.write("res/selected.png", "res");
    m_root.write("btn/selected.png", "btn");
    m_pFiles->addSearchPath("res");
    m_pFiles->addSearchPath("btn");
    EXPECT_EQ(m_pFiles->fullPathForFilename("selected.png"), m_root.file("res/selected.png"));
    m_pFiles->addSearchPath("btn", true);
    // The path is put in front without removing its earlier entry, so "btn" is listed twice and
    // now wins over "res".
    EXPECT_EQ(m_pFiles->getSearchPaths(), (std::vector<std::string>{"btn", "res", "btn"}));
    // The same name was looked up before the change, so this also shows that adding a path drops
    // the cached result.
    EXPECT_EQ(m_pFiles->fullPathForFilename("selected.png"), m_root.file("btn/selected.png"));
}

TEST_F(FileUtilsTest, CachesHitsUntilPurgedOrThePathsChange)
{
    m_root.write("res/a.png", "res");
    m_root.write("btn/a.png", "btn");
    m_pFiles->setSearchPaths({"res", "btn"});
    ASSERT_EQ(m_pFiles->fullPathForFilename("a.png"), m_root.file("res/a.png"));

    std::filesystem::remove(m_root.file("res/a.png"));
    // The file is gone, but the cached path is still returned: a hit is not checked against the
    // disk again.
    EXPECT_EQ(m_pFiles->fullPathForFilename("a.png"), m_root.file("res/a.png"));
    m_pFiles->purgeCachedEntries();
    EXPECT_EQ(m_pFiles->fullPathForFilename("a.png"), m_root.file("btn/a.png"));

    m_root.write("res/a.png", "res");
    // Setting the very same paths is enough to clear the cache. Otherwise the btn path remembered
    // by the last lookup would be returned although res has the file again.
    m_pFiles->setSearchPaths({"res", "btn"});
    EXPECT_EQ(m_pFiles->fullPathForFilename("a.png"), m_root.file("res/a.png"));

    // A miss is not remembered: a file written later is found.
    EXPECT_EQ(m_pFiles->fullPathForFilename("late.png"), "");
    m_root.write("btn/late.png", "btn");
    EXPECT_EQ(m_pFiles->fullPathForFilename("late.png"), m_root.file("btn/late.png"));

    TempDir otherRoot;
    otherRoot.write("res/a.png", "other");
    // res/a.png is cached under the old root at this point, so a change of root has to clear the
    // cache too.
    m_pFiles->setResourceRoot(otherRoot.path());
    EXPECT_EQ(m_pFiles->fullPathForFilename("a.png"), otherRoot.file("res/a.png"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndLogsOneLineForAMissingOne)
{
    // The length is given because the text contains a zero byte, at which the string would
    // otherwise end.
    const std::string binary("PNG\0\x01\xff tail", 11);
    m_root.write("res/data.bin", binary);
    m_root.write("res/empty.txt", "");
    m_pFiles->addSearchPath("res");

    EXPECT_EQ(m_pFiles->getStringFromFile("data.bin"), binary);
    EXPECT_EQ(m_pFiles->getDataFromFile("data.bin"), std::vector<unsigned char>(binary.begin(), binary.end()));
    EXPECT_EQ(m_pFiles->getStringFromFile(m_root.file("res/data.bin")), binary);
    // Larger than any stream buffer, every byte value.
    std::string large(3 * 1024 * 1024 + 5, '\0');
    // The factor 7 runs through all 256 byte values, and i / 4096 shifts the pattern by one in
    // each 4096-byte stretch, so a stretch read twice, skipped or swapped with its neighbour shows
    // as a difference.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
    m_root.write("res/large.bin", large);
    EXPECT_EQ(m_pFiles->getStringFromFile("large.bin"), large);
    EXPECT_EQ(m_pFiles->getDataFromFile("large.bin"), std::vector<unsigned char>(large.begin(), large.end()));
    EXPECT_TRUE(m_pFiles->isFileExist("data.bin"));
    EXPECT_TRUE(m_pFiles->isFileExist(m_root.file("res/data.bin")));
    EXPECT_TRUE(m_pFiles->isFileExist("empty.txt"));
    EXPECT_FALSE(m_pFiles->isFileExist("nothing.txt"));
    EXPECT_FALSE(m_pFiles->isFileExist(m_root.file("res/nothing.txt")));
    EXPECT_FALSE(m_pFiles->isFileExist(m_root.file("res")));

    LogCapture log;
    EXPECT_EQ(m_pFiles->getStringFromFile("empty.txt"), "");
    // An empty file and a missing one both give an empty string; the log line is what tells them
    // apart. The counts below add up over the whole test.
    EXPECT_EQ(log.countTag("FileUtils"), 0u);
    EXPECT_EQ(m_pFiles->getStringFromFile("nothing.txt"), "");
    EXPECT_EQ(log.countTag("FileUtils"), 1u);
    EXPECT_TRUE(m_pFiles->getDataFromFile(m_root.file("res/nothing.bin")).empty());
    EXPECT_EQ(log.countTag("FileUtils"), 2u);
    // back() is not allowed on an empty list, hence the assertion that stops the test here.
    ASSERT_FALSE(log.records().empty());
    EXPECT_NE(log.records().back().message.find("nothing.bin"), std::string::npos);

    // A folder given by its full path opens like a file but cannot be read as one.
    EXPECT_TRUE(m_pFiles->getDataFromFile(m_root.file("res")).empty());
    EXPECT_EQ(m_pFiles->getStringFromFile(m_root.file("res")), "");
    EXPECT_EQ(log.countTag("FileUtils"), 4u);
    EXPECT_NE(log.records().back().message.find(m_root.file("res")), std::string::npos);
    // A file whose reading fails part way: this one gives an I/O error from its first byte.
    EXPECT_TRUE(m_pFiles->getDataFromFile("/proc/self/mem").empty());
    EXPECT_EQ(log.countTag("FileUtils"), 5u);
}

// Each row adds the next stronger source while the weaker ones stay set, so the last row has all
// of them and the option must win. An XDG value that is empty or relative falls through to the
// home folder.
TEST_F(FileUtilsTest, WritablePathFollowsOptionThenEnvironmentThenXdgThenHome)
{
    // Folder and variable are named after the application.
    m_pFiles->setApplicationName("kitchen");
    TempDir base;
    const std::string home = base.file("home");
    const std::string xdg = base.file("xdg");
    const std::string env = base.file("env");
    const std::string option = base.file("option");
    struct Case {
        const char* label;
        std::string option;
        std::optional<std::string> dataDir, xdgDataHome;
        std::string expected;
    };
    const Case cases[] = {
        {"home default", "", std::nullopt, std::nullopt, home + "/.local/share/kitchen/"},
        {"empty XDG is unset", "", std::nullopt, "", home + "/.local/share/kitchen/"},
        {"relative XDG is ignored", "", std::nullopt, "relative", home + "/.local/share/kitchen/"},
        {"XDG data home", "", std::nullopt, xdg, xdg + "/kitchen/"},
        {"environment variable", "", env, xdg, env + "/"},
        {"command-line option", option, env, xdg, option + "/"},
    };
    // Stays in force for all rows and keeps the test out of the real home folder.
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        // These two are restored at the end of each pass, so no row inherits a variable from the
        // one before.
        ScopedEnv dataDirEnv("KITCHEN_DATA_DIR", c.dataDir ? c.dataDir->c_str() : nullptr);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
        // An empty option clears the one set earlier and lets the other sources decide.
        m_pFiles->setWritablePath(c.option);
        std::string path = m_pFiles->getWritablePath();
        EXPECT_EQ(path, c.expected) << c.label;
        // The test names these folders without creating them, so FileUtils has to have made them,
        // missing parents included.
        EXPECT_TRUE(std::filesystem::is_directory(path)) << c.label;
    }
}

TEST_F(FileUtilsTest, PicturesGoWhereTheUserNamedThemElseToHomePictures)
{
    TempDir home;
    // Written only to make the config folder exist.
    home.write("config/.keep", "");
    ScopedEnv homeEnv("HOME", home.path().c_str());
    ScopedEnv configEnv("XDG_CONFIG_HOME", home.file("config").c_str());
    struct Case {
        const char* label;
        const char* userDirs; // null: no user-dirs.dirs
        std::string expected;
    };
    const Case cases[] = {
        {"nothing configured", nullptr, home.file("Pictures/")},
        {"a folder of the user's naming", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home.file("Bilder/")},
        {"the home folder itself is no pictures folder", "XDG_PICTURES_DIR=\"$HOME/\"\n", home.file("Pictures/")},
    };
    for (const Case& c : cases) {
        // Removes the previous row's file; when there is none, remove() just returns false.
        std::filesystem::remove(home.file("config/user-dirs.dirs"));
        if (c.userDirs)
            home.write("config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(m_pFiles->getPicturesPath(), c.expected) << c.label;
    }
    m_pFiles->setPicturesPath(home.file("chosen"));
    // A slash is added to the chosen folder, so a file name can be appended directly.
    EXPECT_EQ(m_pFiles->getPicturesPath(), home.file("chosen/"));
    {
        // Without the helper on the path there is still a folder to use.
        ScopedEnv path("PATH", home.path().c_str());
        // Clears the folder chosen above, which would otherwise be returned without any lookup.
        m_pFiles->setPicturesPath("");
        EXPECT_EQ(m_pFiles->getPicturesPath(), home.file("Pictures/"));
    }
}

TEST_F(FileUtilsTest, AWritablePathThatCannotBeCreatedIsLoggedOnce)
{
    m_root.write("blocker", "a file where a folder should be");
    // No folder can be created below a plain file, so this fails whatever rights the user running
    // the test has.
    m_pFiles->setWritablePath(m_root.file("blocker/velmora"));
    LogCapture log;
    EXPECT_EQ(m_pFiles->getWritablePath(), m_root.file("blocker/velmora") + "/");
    // The path is returned even though it cannot be used, and asking again must not add a second
    // line to the log.
    EXPECT_EQ(m_pFiles->getWritablePath(), m_root.file("blocker/velmora") + "/");
    EXPECT_EQ(log.countTag("FileUtils"), 1u);
}
