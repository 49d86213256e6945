#pragma once
// The persistent key-value store: typed settings under string keys, kept as the readable file "settings.json"
// in the writable directory.
//
// The file is read on first use. Changes stay in memory until flush(), which replaces the file atomically, so a
// crash or a full disk leaves the previous settings in place. A file that cannot be understood (or a folder in
// its place) is moved aside as "settings.json.corrupt" and the defaults apply; one that cannot be read stays
// where it is, and the defaults apply too. A key that holds no setting at all (an array, an object, null)
// is dropped alone: the file as it was is copied aside the same way, written again without that key, and
// the other keys keep their values. A key that is missing or holds another type gives the caller's default.
// Temporary files of a save that was interrupted (the process killed) are removed when the store opens.
// Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace ve {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the instance without flushing, as a process that ends would; the next getInstance reads the
    // file again from the writable directory of that moment.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the settings if they changed since the last successful flush. False (with one log line) when the
    // file could not be replaced; the old file is then untouched and a later flush tries again.
    bool flush();

    // The file the settings are read from and written to.
    const std::string& getFilePath();

private:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    UserDefault() = default;
    void load();
    void removeStaleTemporaryFiles();
    bool parse(const std::string& text, std::string& problem, std::vector<std::string>& badKeys);
    std::string asidePath() const;
    void keepCorruptFileAside(const std::string& problem);
    void keepCopyAside(const std::string& text, const std::vector<std::string>& badKeys);
    std::string serialize() const;
    const Value* valueFor(const std::string& key);
    void warnWrongType(const std::string& key, const char* expected);
    void set(const std::string& key, Value value);

    bool m_bLoaded = false;
    bool m_bDirty = false;
    std::string m_strFilePath;
    std::map<std::string, Value> m_mValues;
    std::set<std::string> m_warnedKeys; // a wrongly typed key is reported once, not on every read
};

} // namespace ve
