#pragma once
/// Secrets by key, kept apart from the preferences: one file per key in a
/// folder that only the owner may read, outside everything that a log upload
/// gathers. The memory form stands in for tests and tools.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{

class ISecretStore
{
public:
    virtual ~ISecretStore() = default;
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, std::string_view value) = 0;
    virtual void Delete(std::string_view key) = 0;
};

class MemorySecretStore final : public ISecretStore
{
public:
    std::optional<std::string> Get(std::string_view key) const override;
    void Set(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string, std::less<>> m_values;
};

class FileSecretStore final : public ISecretStore
{
public:
    /// `folder` is created on the first write, readable by the owner alone.
    explicit FileSecretStore(std::filesystem::path folder);
    std::optional<std::string> Get(std::string_view key) const override;
    /// Writes through a temporary file that is owner-only from its creation, so the secret is never readable by
    /// others, not even for a moment; a failed write is logged and keeps the old value.
    void Set(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;

private:
    std::filesystem::path File(std::string_view key) const;
    std::filesystem::path m_folder;
};

} // namespace Platform
