/*
 * Appends sync log lines to a text file chosen by player id. Both Log overloads take the lock,
 * build the text and pass it to Append, which opens the file anew for each entry and throws when
 * it cannot; Log catches that and reports it.
 */
#include "CoreLib/Data/SyncManager.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Log/Debug.h"

namespace Core
{

void SyncManager::Describe(Systems::SystemDescription&) {}

SyncManager::SyncManager(std::string outputFilePath) : m_outputFilePath(std::move(outputFilePath))
{
    if (m_outputFilePath.empty())
    {
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(m_outputFilePath).parent_path();
    // With an error code these calls report a failure instead of throwing, so a folder that cannot
    // be made does not stop construction.
    std::error_code error;
    // A bare file name has no parent folder, so nothing is created for it.
    if (!folder.empty() && !std::filesystem::exists(folder, error))
    {
        std::filesystem::create_directories(folder, error);
        if (error)
        {
            Debug::LogErrorF("Unable to create the sync log folder {}: {}", folder.string(), error.message());
        }
    }
}

void SyncManager::SetPlayerIdSource(PlayerIdSource source)
{
    m_playerId = std::move(source);
}

void SyncManager::SetDebuggables(std::vector<std::shared_ptr<IDebuggable>> systems)
{
    if (!m_outputFilePath.empty())
    {
        m_debuggableSystems = std::move(systems);
    }
}

std::string SyncManager::OutputPath() const
{
    // Append calls this under the write lock, so the id source must not log through this object.
    // Prefix "ClientSyncLogs" and id 42 give "ClientSyncLogs_42.txt".
    const std::int64_t playerId = m_playerId ? m_playerId() : 0;
    return fmt::format("{}_{}.txt", m_outputFilePath, playerId);
}

void SyncManager::Log(std::string_view log, const Value& data)
{
    const std::lock_guard lock(m_threadLock);
    try
    {
        // Secrets are masked: the sync log is uploaded with the other logs.
        const Fields::JsonWriteOptions options{.indent = 2, .maskSecrets = true, .nameObjectsWithoutTable = true};
        Append(fmt::format("{}\t{}", log, Fields::WriteJson(data, options)));
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
    }
}

void SyncManager::Log(std::string_view log)
{
    const std::lock_guard lock(m_threadLock);
    try
    {
        Append(std::string(log));
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
    }
}

void SyncManager::LogDebuggables(std::string_view)
{
    const std::lock_guard lock(m_threadLock);
    for (const auto& system : m_debuggableSystems)
    {
        if (system != nullptr)
        {
            system->ToDebugObject();
        }
    }
}

void SyncManager::Append(const std::string& line)
{
    // Append mode keeps earlier entries, and binary mode keeps '\n' as one byte on every platform.
    std::ofstream file(OutputPath(), std::ios::app | std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("Unable to open the sync log " + OutputPath());
    }
    file << line << '\n';
}

} // namespace Core
