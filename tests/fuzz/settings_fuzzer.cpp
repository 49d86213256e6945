// Feeds arbitrary bytes as the settings file, then plays a player's session on it: open the store, read the
// three settings, change them, save, open again. The store says at most one line about the file it found,
// the changes come back exactly, the saved file is a JSON object, and no temporary file is left.
#include "FuzzSupport.h"

#include "ve/platform/FileUtils.h"
#include "ve/platform/UserDefault.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::string dataDir()
{
    return fuzz::scratch() + "data/";
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ve::FileUtils::getInstance()->setWritablePath(dataDir());
    fuzz::countLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::error_code ec;
    std::filesystem::remove_all(dataDir(), ec);
    fuzz::writeFile(dataDir() + "settings.json", data, size);

    ve::UserDefault::destroyInstance();
    ve::UserDefault* store = ve::UserDefault::getInstance();
    fuzz::errorLines() = 0;
    int language = store->getIntegerForKey("language", 0);
    bool music = store->getBoolForKey("musicEnable", true);
    store->getBoolForKey("effectEnable", true);
    std::string name = store->getStringForKey("name", "");
    fuzz::check(fuzz::errorLines() <= 1, "at most one line about the file found");

    const int newLanguage = language == 1 ? 0 : 1;
    const std::string newName = name + "\xc3\xa9";
    store->setIntegerForKey("language", newLanguage);
    store->setBoolForKey("musicEnable", !music);
    store->setBoolForKey("effectEnable", size % 2 == 0);
    store->setStringForKey("name", newName);
    fuzz::check(store->flush(), "the changes are saved");

    ve::UserDefault::destroyInstance();
    fuzz::errorLines() = 0;
    store = ve::UserDefault::getInstance();
    fuzz::check(store->getIntegerForKey("language", -1) == newLanguage, "the language comes back");
    fuzz::check(store->getBoolForKey("musicEnable", music) == !music, "the music setting comes back");
    fuzz::check(store->getBoolForKey("effectEnable", size % 2 != 0) == (size % 2 == 0),
                "the effects setting comes back");
    fuzz::check(store->getStringForKey("name", "") == newName, "a text setting comes back");
    fuzz::check(fuzz::errorLines() == 0, "a saved file is read without complaint");

    std::ifstream in(dataDir() + "settings.json", std::ios::binary);
    std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json document = nlohmann::json::parse(saved, nullptr, false);
    fuzz::check(!document.is_discarded() && document.is_object(), "the saved file is a JSON object");
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        fuzz::check(entry.path().filename().string().find(".tmp-") == std::string::npos, "no temporary file is left");
    ve::UserDefault::destroyInstance();
    return 0;
}
