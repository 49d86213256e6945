#include "ve/platform/FileUtils.h"

#include "ve/base/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ve {

namespace {

FileUtils* g_instance = nullptr;

std::string joinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + '/' + name;
}

std::string withTrailingSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string envOrEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "cooking" -> "COOKING_DATA_DIR"; anything but letters and digits becomes '_'.
std::string dataDirVariable(const std::string& name)
{
    std::string variable;
    for (unsigned char c : name)
        variable += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    return variable + "_DATA_DIR";
}

std::string homeDirectory()
{
    std::string home = envOrEmpty("HOME");
    if (!home.empty())
        return home;
    // A service started without HOME still has a passwd entry.
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// What `xdg-user-dir NAME` prints, without its line end: run directly (no shell) with a fixed argument
// vector, its input and errors on /dev/null. Empty when it cannot be run or fails.
std::string xdgUserDir(const char* name)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-user-dir", argument = name;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[512];
        for (;;) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (out.size() < 4096) // a path, not a stream
                out.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            out.clear();
    }
    ::close(fds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    if (!g_instance)
        g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void FileUtils::setResourceRoot(const std::string& dir)
{
    m_strResourceRoot = dir;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    if (front)
        m_vSearchPaths.insert(m_vSearchPaths.begin(), path);
    else
        m_vSearchPaths.push_back(path);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    m_vSearchPaths = paths;
    purgeCachedEntries();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return "";
    if (isAbsolutePath(name))
        return name;
    if (auto cached = m_mFullPathCache.find(name); cached != m_mFullPathCache.end())
        return cached->second;

    std::string candidate = joinPath(m_strResourceRoot, name);
    if (!isRegularFile(candidate)) {
        candidate.clear();
        for (const std::string& searchPath : m_vSearchPaths) {
            std::string dir = isAbsolutePath(searchPath) ? searchPath : joinPath(m_strResourceRoot, searchPath);
            std::string path = joinPath(dir, name);
            if (isRegularFile(path)) {
                candidate = std::move(path);
                break;
            }
        }
    }
    // Misses are not cached: the file may be written later (a snapshot, a download).
    if (!candidate.empty())
        m_mFullPathCache.emplace(name, candidate);
    return candidate;
}

void FileUtils::purgeCachedEntries()
{
    m_mFullPathCache.clear();
}

bool FileUtils::isFileExist(const std::string& name) const
{
    if (isAbsolutePath(name))
        return isRegularFile(name);
    return !fullPathForFilename(name).empty();
}

template <typename Container> bool FileUtils::readFile(const std::string& name, Container& out) const
{
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        VE_LOGE("FileUtils", "\"%s\" not found on the search paths", name.c_str());
        return false;
    }
    // A folder opens like a file; reading it then fails.
    if (!isRegularFile(path)) {
        VE_LOGE("FileUtils", "\"%s\" is not a file", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        VE_LOGE("FileUtils", "cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // A file of a known size is read in one go: copied through a stream iterator a byte at a time, the pictures
    // a scene loads cost the frame that builds it a few milliseconds. Files whose size says nothing (those of
    // /proc report 0) are read to their end. The stream reports a failing read (a disk error) by throwing from
    // inside the iterator.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    try {
        if (!error && size > 0 && size <= out.max_size()) {
            out.resize(static_cast<std::size_t>(size));
            in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
            if (static_cast<std::uintmax_t>(in.gcount()) != size)
                in.setstate(std::ios::badbit);
        } else {
            out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    } catch (const std::ios_base::failure&) {
        in.setstate(std::ios::badbit);
    }
    if (in.bad()) {
        VE_LOGE("FileUtils", "cannot read \"%s\"", path.c_str());
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::string text;
    readFile(name, text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const
{
    std::vector<unsigned char> data;
    readFile(name, data);
    return data;
}

std::string FileUtils::getWritablePath() const
{
    std::string dir = m_strWritablePath;
    if (dir.empty())
        dir = envOrEmpty(dataDirVariable(m_strApplicationName).c_str());
    if (dir.empty()) {
        // Relative XDG values are invalid by the base-directory rules and are ignored.
        std::string dataHome = envOrEmpty("XDG_DATA_HOME");
        if (!isAbsolutePath(dataHome))
            dataHome = joinPath(homeDirectory(), ".local/share");
        dir = joinPath(dataHome, m_strApplicationName);
    }
    dir = withTrailingSlash(dir);

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error && dir != m_strWritableFailed) {
        VE_LOGE("FileUtils", "cannot create the writable directory \"%s\": %s", dir.c_str(), error.message().c_str());
        m_strWritableFailed = dir;
    }
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir)
{
    m_strWritablePath = dir;
}

void FileUtils::setApplicationName(const std::string& name)
{
    m_strApplicationName = name;
}

std::string FileUtils::getPicturesPath() const
{
    if (!m_strPicturesPath.empty())
        return withTrailingSlash(m_strPicturesPath);
    auto folder = [](const std::string& path) {
        return withTrailingSlash(std::filesystem::path(path).lexically_normal().string());
    };
    std::string home = homeDirectory();
    std::string named = xdgUserDir("PICTURES");
    // With no pictures folder configured, xdg-user-dir answers with the home folder itself.
    if (isAbsolutePath(named) && folder(named) != folder(home))
        return folder(named);
    return folder(joinPath(home, "Pictures"));
}

void FileUtils::setPicturesPath(const std::string& dir)
{
    m_strPicturesPath = dir;
}

} // namespace ve
