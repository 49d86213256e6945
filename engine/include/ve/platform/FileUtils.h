#pragma once
// Finds the game's assets on an ordered list of search paths under one resource root, reads whole files, and
// names the writable directory where the settings live and the user's pictures folder.
//
// A bare name is tried under the root itself first, then under each search path in order; the first folder
// that holds the file wins. A name with folders ("cateScene/big/bigGuoding.plist") is tried the same way.
// Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance starts from the defaults (tests use this).
    static void destroyInstance();

    // Relative search paths and relative names are resolved under this folder; "" is the current directory.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_strResourceRoot; }

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    // The paths as they were given, without the implicit root entry.
    const std::vector<std::string>& getSearchPaths() const { return m_vSearchPaths; }

    // An absolute name is returned as it is; otherwise the full path of the first existing file, or "" when
    // there is none. Hits are cached until the search paths or the root change, or purgeCachedEntries.
    std::string fullPathForFilename(const std::string& name) const;
    void purgeCachedEntries();

    bool isFileExist(const std::string& name) const;
    // The whole file; empty (with one log line) when it cannot be found or read.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;

    // Where the game may write, ending in '/': the directory given to setWritablePath, else $<NAME>_DATA_DIR,
    // else $XDG_DATA_HOME/<name>/ (~/.local/share/<name>/ when unset), for the application's name (NAME in
    // upper case). Created when asked for.
    std::string getWritablePath() const;
    // An empty dir goes back to the environment's choice.
    void setWritablePath(const std::string& dir);
    // The host sets it from the application before launching; "ve" until then.
    void setApplicationName(const std::string& name);
    const std::string& getApplicationName() const { return m_strApplicationName; }

    // The user's pictures folder, ending in '/': the directory given to setPicturesPath, else the one
    // `xdg-user-dir PICTURES` names (when it names one other than the home folder), else ~/Pictures/. Not
    // created here.
    std::string getPicturesPath() const;
    // An empty dir goes back to the user's choice.
    void setPicturesPath(const std::string& dir);

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    FileUtils() = default;
    template <typename Container> bool readFile(const std::string& name, Container& out) const;

    std::string m_strResourceRoot;
    std::vector<std::string> m_vSearchPaths;
    std::string m_strWritablePath;
    std::string m_strApplicationName = "ve";
    std::string m_strPicturesPath;
    mutable std::string m_strWritableFailed; // logged once per directory that could not be created
    mutable std::unordered_map<std::string, std::string> m_mFullPathCache;
};

} // namespace ve
