#pragma once
/// Preferences in memory (the stand-in for tests), and preferences kept in a
/// JSON file, written whole on Save through a temporary file so that a crash
/// mid-write leaves the previous file.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "CoreLib/Values/Object.h"
#include "Platform/Preferences/IPreferences.h"

namespace Platform
{

class MemoryPreferences : public IPreferences, public Core::Object
{
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float fallback = 0.0F) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}
    int SaveCount() const { return m_saves; }

protected:
    using Entry = std::variant<int, float, std::string>;
    mutable std::mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_values;
    int m_saves = 0;
};

class FilePreferences final : public MemoryPreferences
{
public:
    /// Reads the file when it exists; a damaged file is set aside under a name that says so (`SetAsideDamaged`),
    /// logged, and the preferences start empty.
    explicit FilePreferences(std::filesystem::path file);
    void Save() override;

private:
    std::filesystem::path m_file;
};

} // namespace Platform
