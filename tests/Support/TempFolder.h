#pragma once
/// A fresh, empty folder for one test, removed with everything in it when the
/// scope ends.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace Testing
{

class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "quarrin-test") : m_path(MakeUnique(prefix)) {}
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    /// A new, empty folder of the temporary folder whose name starts with `prefix`, made under a name that no
    /// other folder has: process ids repeat across containers and after crashes, which left a folder behind.
    static std::filesystem::path MakeUnique(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        }
        return pattern;
    }

private:
    std::filesystem::path m_path;
};

} // namespace Testing
