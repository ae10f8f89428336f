#pragma once
/// The outside crash-report service: a user id, custom keys describing the
/// client's state, a running log, and non-fatal reports. `LocalCrashReports`
/// is the local stand-in: it reaches no service and writes each report, with
/// the keys set at that moment, as one JSON line of a capped file in the data
/// folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"
#include "Platform/Analytics/JsonLinesFile.h"

namespace Platform
{

class ICrashReportService
{
    QUARRIN_SYSTEM_NAME(ICrashReportService, "Platform.ICrashReportService")

public:
    virtual ~ICrashReportService() = default;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    /// Adds a line to the log that travels with the next report.
    virtual void Log(std::string_view text) = 0;
    /// Sends a non-fatal report: `kind` names what failed (an error text or an exception's type).
    virtual void RecordNonFatal(std::string_view kind, std::string_view message) = 0;
    virtual void SetDebugLogging(bool enabled) = 0;
};

class LocalCrashReports final : public ICrashReportService, public Core::Object
{
public:
    /// The log kept with a report is cut to its last lines, as a real service keeps only a tail.
    static constexpr std::size_t LOG_TAIL_LINES = 64;

    explicit LocalCrashReports(const std::filesystem::path& dataFolder,
                               std::uintmax_t capBytes = JsonLinesFile::DEFAULT_CAP_BYTES);

    void SetUserId(std::string_view userId) override;
    void SetCustomKey(std::string_view key, std::string_view value) override;
    void Log(std::string_view text) override;
    void RecordNonFatal(std::string_view kind, std::string_view message) override;
    void SetDebugLogging(bool) override {}

    const JsonLinesFile& File() const { return m_file; }

private:
    JsonLinesFile m_file;
    mutable std::mutex m_mutex;
    std::string m_userId;
    std::map<std::string, std::string, std::less<>> m_keys;
    std::vector<std::string> m_log;
};

} // namespace Platform
