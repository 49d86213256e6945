#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it (permissions put back
// first) when the test ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        EXPECT_FALSE(m_path.empty()) << "cannot create a temporary directory";
    }
    ~TempDir()
    {
        if (m_path.empty())
            return;
        // A folder's permissions are restored before the walk enters it.
        std::error_code error;
        auto restore = [&error](const std::filesystem::path& p) {
            std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                         error);
        };
        restore(m_path);
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            restore(it->path());
        std::filesystem::remove_all(m_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending in '/'.
    std::string path() const { return m_path.string() + "/"; }
    std::string file(const std::string& relative) const { return (m_path / relative).string(); }

    // Writes `contents` to `relative`, creating the folders on the way.
    void write(const std::string& relative, const std::string& contents) const
    {
        std::filesystem::path target = m_path / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << contents;
    }

private:
    std::filesystem::path m_path;
};
