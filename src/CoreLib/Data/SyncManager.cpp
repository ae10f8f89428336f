#include "CoreLib/Data/SyncManager.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Core
{

namespace
{

nlohmann::ordered_json ToJson(const Value& value)
{
    switch (value.GetKind())
    {
    case Value::Kind::None:
        return nullptr;
    case Value::Kind::Bool:
        return *value.Get<bool>();
    case Value::Kind::Int32:
        return *value.Get<std::int32_t>();
    case Value::Kind::UInt32:
        return *value.Get<std::uint32_t>();
    case Value::Kind::Int64:
        return *value.Get<std::int64_t>();
    case Value::Kind::UInt64:
        return *value.Get<std::uint64_t>();
    case Value::Kind::Float:
        return *value.Get<float>();
    case Value::Kind::Double:
        return *value.Get<double>();
    case Value::Kind::Text:
        return *value.GetText();
    case Value::Kind::List:
    {
        auto json = nlohmann::ordered_json::array();
        for (const Value& item : **value.GetList())
        {
            json.push_back(ToJson(item));
        }
        return json;
    }
    case Value::Kind::Map:
    {
        auto json = nlohmann::ordered_json::object();
        for (const auto& [key, item] : **value.GetMap())
        {
            json[key] = ToJson(item);
        }
        return json;
    }
    case Value::Kind::Object:
        return value.TypeName();
    }
    return nullptr;
}

} // namespace

void SyncManager::Describe(Systems::SystemDescription&) {}

SyncManager::SyncManager(std::string outputFilePath) : m_outputFilePath(std::move(outputFilePath))
{
    if (m_outputFilePath.empty())
    {
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(m_outputFilePath).parent_path();
    std::error_code error;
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
    const std::int64_t playerId = m_playerId ? m_playerId() : 0;
    return fmt::format("{}_{}.txt", m_outputFilePath, playerId);
}

void SyncManager::Log(std::string_view log, const Value& data)
{
    const std::lock_guard lock(m_threadLock);
    try
    {
        Append(fmt::format("{}\t{}", log, ToJson(data).dump(2)));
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
    std::ofstream file(OutputPath(), std::ios::app | std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("Unable to open the sync log " + OutputPath());
    }
    file << line << '\n';
}

} // namespace Core
