#include "ve/platform/UserDefault.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ve {

namespace {

const char* const kFileName = "settings.json";
// Saves write "settings.json.tmp-XXXXXX" first; one killed before its rename leaves such a file behind.
const char* const kTemporarySuffix = ".tmp-";

UserDefault* g_instance = nullptr;

bool pathExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes a temporary file next to `path`, makes it durable, then renames it over `path`: readers see either
// the old file or the complete new one, never a part of it.
bool replaceFileAtomically(const std::string& path, const std::string& text, std::string& error)
{
    std::string temporary = path + kTemporarySuffix + "XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = errnoText("cannot create a temporary file");
        return false;
    }
    auto fail = [&](const char* what) {
        error = errnoText(what);
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    for (std::size_t written = 0; written < text.size();) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail("cannot write");
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail("cannot sync");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("cannot close");
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot rename");

    // The rename itself is durable only once the directory is synced. The new file is in place whatever
    // happens here, and some file systems cannot sync a directory, so this step cannot fail the save.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

UserDefault* UserDefault::getInstance()
{
    if (!g_instance)
        g_instance = new UserDefault();
    return g_instance;
}

void UserDefault::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

const std::string& UserDefault::getFilePath()
{
    load();
    return m_strFilePath;
}

void UserDefault::load()
{
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    m_strFilePath = FileUtils::getInstance()->getWritablePath() + kFileName;
    removeStaleTemporaryFiles();
    if (!pathExists(m_strFilePath))
        return; // a fresh install
    struct stat st;
    if (::stat(m_strFilePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder (or a link to nothing) in its place could never be saved over.
        keepCorruptFileAside("not a file");
        return;
    }
    std::ifstream in(m_strFilePath, std::ios::binary);
    std::string text;
    if (in) {
        // The stream reports a failing read (a disk error) by throwing from inside the iterator.
        try {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            in.setstate(std::ios::badbit);
        }
    }
    if (!in || in.bad()) {
        VE_LOGE("UserDefault", "cannot read \"%s\": %s; using the defaults", m_strFilePath.c_str(),
                std::strerror(errno));
        return;
    }
    std::string problem;
    std::vector<std::string> badKeys;
    if (!parse(text, problem, badKeys)) {
        m_mValues.clear();
        keepCorruptFileAside(problem);
    } else if (!badKeys.empty()) {
        keepCopyAside(text, badKeys);
    }
}

void UserDefault::removeStaleTemporaryFiles()
{
    // Only this store writes these names, and only while a save is under way, which no other instance can be
    // in the middle of while this one opens.
    std::filesystem::path file(m_strFilePath);
    std::string prefix = file.filename().string() + kTemporarySuffix;
    std::error_code ec;
    std::filesystem::directory_iterator it(file.has_parent_path() ? file.parent_path() : ".", ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code removeError;
        if (name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(removeError) &&
            std::filesystem::remove(it->path(), removeError))
            ++removed;
    }
    if (removed > 0)
        VE_LOGI("UserDefault", "removed %d temporary file%s left by an interrupted save", removed,
                removed == 1 ? "" : "s");
}

bool UserDefault::parse(const std::string& text, std::string& problem, std::vector<std::string>& badKeys)
{
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!document.is_object()) {
        problem = std::string("a JSON ") + document.type_name() + " instead of an object";
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        switch (value.type()) {
        case nlohmann::json::value_t::boolean: m_mValues[key] = value.get<bool>(); break;
        case nlohmann::json::value_t::number_integer: m_mValues[key] = value.get<std::int64_t>(); break;
        case nlohmann::json::value_t::number_unsigned: {
            auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                m_mValues[key] = static_cast<std::int64_t>(u);
            else
                m_mValues[key] = static_cast<double>(u);
            break;
        }
        case nlohmann::json::value_t::number_float: m_mValues[key] = value.get<double>(); break;
        case nlohmann::json::value_t::string: m_mValues[key] = value.get<std::string>(); break;
        // An array, object or null is no setting; the other keys are still good.
        default: badKeys.push_back(key); break;
        }
    }
    return true;
}

std::string UserDefault::asidePath() const
{
    std::string aside = m_strFilePath + ".corrupt";
    for (int n = 1; pathExists(aside); ++n)
        aside = m_strFilePath + ".corrupt." + std::to_string(n);
    return aside;
}

void UserDefault::keepCopyAside(const std::string& text, const std::vector<std::string>& badKeys)
{
    std::string keys;
    for (const std::string& key : badKeys)
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    std::string aside = asidePath();
    std::string error;
    bool copied = replaceFileAtomically(aside, text, error);
    // The file is written again without the bad keys at once, so that the next start neither warns nor keeps
    // another copy; should that fail, the next flush tries again.
    std::string rewriteError;
    bool rewritten = replaceFileAtomically(m_strFilePath, serialize(), rewriteError);
    m_bDirty = !rewritten;
    std::string what = keys + (badKeys.size() == 1 ? " holds no setting and takes its default"
                                                   : " hold no settings and take their defaults");
    what += copied ? "; the file as it was is kept as \"" + aside + "\"" : "; no copy could be kept (" + error + ")";
    if (!rewritten)
        what += "; the file could not be written again yet (" + rewriteError + ")";
    VE_LOGE("UserDefault", "\"%s\": %s", m_strFilePath.c_str(), what.c_str());
}

void UserDefault::keepCorruptFileAside(const std::string& problem)
{
    std::string aside = asidePath();
    if (::rename(m_strFilePath.c_str(), aside.c_str()) == 0)
        VE_LOGE("UserDefault", "\"%s\" is corrupt (%s); kept as \"%s\", using the defaults", m_strFilePath.c_str(),
                problem.c_str(), aside.c_str());
    else
        VE_LOGE("UserDefault", "\"%s\" is corrupt (%s) and cannot be kept aside (%s); using the defaults",
                m_strFilePath.c_str(), problem.c_str(), std::strerror(errno));
}

std::string UserDefault::serialize() const
{
    nlohmann::json document = nlohmann::json::object();
    // No structured binding here: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : m_mValues)
        std::visit([&document, &entry](const auto& v) { document[entry.first] = v; }, entry.second);
    // A string with broken UTF-8 is saved with replacement characters rather than refused.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool UserDefault::flush()
{
    load();
    if (!m_bDirty)
        return true;
    std::string error;
    if (!replaceFileAtomically(m_strFilePath, serialize(), error)) {
        VE_LOGE("UserDefault", "cannot save \"%s\" (%s); the previous file is kept", m_strFilePath.c_str(),
                error.c_str());
        return false;
    }
    m_bDirty = false;
    return true;
}

const UserDefault::Value* UserDefault::valueFor(const std::string& key)
{
    load();
    auto found = m_mValues.find(key);
    return found == m_mValues.end() ? nullptr : &found->second;
}

void UserDefault::warnWrongType(const std::string& key, const char* expected)
{
    if (m_warnedKeys.insert(key).second)
        VE_LOGW("UserDefault", "\"%s\" is not %s; using the default", key.c_str(), expected);
}

void UserDefault::set(const std::string& key, Value value)
{
    load();
    auto [it, inserted] = m_mValues.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value)
            return;
        it->second = std::move(value);
    }
    m_warnedKeys.erase(key);
    m_bDirty = true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    const Value* value = valueFor(key);
    if (!value)
        return defaultValue;
    if (const bool* b = std::get_if<bool>(value))
        return *b;
    warnWrongType(key, "a bool");
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    const Value* value = valueFor(key);
    if (!value)
        return defaultValue;
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    if (const std::int64_t* i = std::get_if<std::int64_t>(value)) {
        if (*i >= kMin && *i <= kMax)
            return static_cast<int>(*i);
    } else if (const double* d = std::get_if<double>(value)) {
        // Hand-edited files may write 1.0 for 1.
        if (std::trunc(*d) == *d && *d >= double{kMin} && *d <= double{kMax})
            return static_cast<int>(*d);
    }
    warnWrongType(key, "an integer");
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue)
{
    const Value* value = valueFor(key);
    if (!value)
        return defaultValue;
    if (const double* d = std::get_if<double>(value))
        return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(value))
        return static_cast<double>(*i);
    warnWrongType(key, "a number");
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const Value* value = valueFor(key);
    if (!value)
        return defaultValue;
    if (const std::string* s = std::get_if<std::string>(value))
        return *s;
    warnWrongType(key, "a string");
    return defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    set(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    set(key, std::int64_t{value});
}

void UserDefault::setFloatForKey(const std::string& key, float value)
{
    setDoubleForKey(key, value);
}

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    // JSON has no infinity or NaN; saving one would make the whole file unreadable.
    if (!std::isfinite(value)) {
        VE_LOGW("UserDefault", "\"%s\" not stored: %f is not a finite number", key.c_str(), value);
        return;
    }
    set(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    set(key, value);
}

} // namespace ve
