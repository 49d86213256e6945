// The settings store under SIGKILL: a child process saves the settings in a loop, each save a new generation
// of values that belong together, and tells the parent through a pipe after each save that completed; the
// parent kills it at a random moment, opens the store again and checks that the file parses and holds
// either the last generation the child saw saved or the one it was saving, whole, and that no temporary
// file is left once the store has opened. A few hundred kills by default; VELMORA_KILLS=<n> for a long run
// (README.md), VELMORA_KILL_SEED=<n> for another sequence of moments.
#include "LogCapture.h"
#include "TempDir.h"

#include "ve/platform/FileUtils.h"
#include "ve/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ve;

namespace {

constexpr int kDefaultKills = 300;
// Far beyond a save's time, even with fsync on a slow disk: past this the child is stuck, not slow.
constexpr int kAckTimeoutMs = 10000;

int envInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// The values of one generation: every setting follows from n, so a file that mixes two saves shows.
void storeGeneration(UserDefault* store, int n)
{
    store->setIntegerForKey("generation", n);
    store->setIntegerForKey("language", n % 2);
    store->setBoolForKey("musicEnable", n % 3 == 0);
    store->setBoolForKey("effectEnable", n % 5 != 0);
    store->setStringForKey("note", "saved as generation " + std::to_string(n) + std::string(n % 7 * 40, '.'));
}

bool holdsGeneration(UserDefault* store, int n)
{
    return store->getIntegerForKey("language", -1) == n % 2 &&
           store->getBoolForKey("musicEnable", n % 3 != 0) == (n % 3 == 0) &&
           store->getBoolForKey("effectEnable", n % 5 == 0) == (n % 5 != 0) &&
           store->getStringForKey("note", "") ==
               "saved as generation " + std::to_string(n) + std::string(n % 7 * 40, '.');
}

// The child: saves generation after generation from `first` on and reports each completed save; never returns.
[[noreturn]] void saveForever(const std::string& dir, int first, int ackFd)
{
    FileUtils::destroyInstance();
    UserDefault::destroyInstance();
    FileUtils::getInstance()->setWritablePath(dir);
    UserDefault* store = UserDefault::getInstance();
    for (int n = first;; ++n) {
        storeGeneration(store, n);
        if (!store->flush())
            ::_exit(3);
        if (::write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            ::_exit(4);
    }
}

// The generation of the last complete report in the pipe (read without blocking), or `last` when there is
// none; false when the child sent nothing at all within the time limit.
bool lastAck(int fd, int& last, bool wait)
{
    pollfd p{fd, POLLIN, 0};
    if (wait && ::poll(&p, 1, kAckTimeoutMs) <= 0)
        return false;
    for (int n = 0; ::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n);)
        last = n;
    return true;
}

} // namespace

TEST(UserDefaultKillTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewSettingsAndNoTemporaryFile)
{
    const int kills = envInt("VELMORA_KILLS", kDefaultKills);
    std::mt19937 rng(static_cast<std::uint32_t>(envInt("VELMORA_KILL_SEED", 17)));
    TempDir dir;
    int saved = -1; // the generation the file holds, as last checked
    int asOld = 0, asNew = 0, temporaryFilesLeft = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(dir.path(), saved + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int acked = saved;
        // Killed once its saves are under way, at a moment anywhere in the next few saves.
        ASSERT_TRUE(lastAck(pipeFds[0], acked, true)) << "the child never finished a save";
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        lastAck(pipeFds[0], acked, false);
        ::close(pipeFds[0]);

        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            temporaryFilesLeft += entry.path().filename().string().find(".tmp-") != std::string::npos;

        FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
        LogCapture log;
        UserDefault* store = UserDefault::getInstance();
        int generation = store->getIntegerForKey("generation", -1);
        ASSERT_TRUE(generation == acked || generation == acked + 1)
            << "the file holds generation " << generation << " after the child saw " << acked << " saved";
        ASSERT_TRUE(holdsGeneration(store, generation)) << "generation " << generation << " is not whole";
        (generation == acked ? asOld : asNew) += 1;
        saved = generation;
        for (const LogRecord& record : log.records())
            ASSERT_LT(record.priority, LogPriority::Error) << record.tag << ": " << record.message;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ASSERT_EQ(entry.path().filename().string(), "settings.json") << "left after the store opened";
    }
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    std::printf("settings under SIGKILL: %d kills, %d found the last save seen complete, %d the save under way; "
                "%d temporary files were left by a kill and removed when the store opened; 0 lost or corrupt\n",
                kills, asOld, asNew, temporaryFilesLeft);
}
