/*
 * Collects a user id, keys and recent log lines under one mutex, and writes them out as a JSON
 * line when a non-fatal error is recorded. Recording clears nothing, so the next report carries
 * the same keys and log tail again.
 */
#include "Platform/CrashReports/ICrashReportService.h"

#include <nlohmann/json.hpp>

namespace Platform
{

LocalCrashReports::LocalCrashReports(const std::filesystem::path& dataFolder, std::uintmax_t capBytes)
    : m_file(dataFolder / "crash_reports.jsonl", capBytes)
{
}

void LocalCrashReports::SetUserId(std::string_view userId)
{
    const std::lock_guard lock(m_mutex);
    m_userId = userId;
}

void LocalCrashReports::SetCustomKey(std::string_view key, std::string_view value)
{
    const std::lock_guard lock(m_mutex);
    m_keys.insert_or_assign(std::string(key), std::string(value));
}

void LocalCrashReports::Log(std::string_view text)
{
    const std::lock_guard lock(m_mutex);
    // Making room before adding keeps the log at 64 lines at most: the 65th line pushes out the
    // first.
    if (m_log.size() >= LOG_TAIL_LINES)
    {
        m_log.erase(m_log.begin());
    }
    m_log.emplace_back(text);
}

void LocalCrashReports::RecordNonFatal(std::string_view kind, std::string_view message)
{
    nlohmann::json line;
    {
        // The lock covers just the snapshot, so threads that set keys or log do not wait for the
        // text to be built and written.
        const std::lock_guard lock(m_mutex);
        line = nlohmann::json{
            {"userId", m_userId}, {"kind", kind}, {"message", message}, {"keys", m_keys}, {"log", m_log}};
    }
    // Invalid UTF-8 in a message must not cost the report.
    m_file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace Platform
