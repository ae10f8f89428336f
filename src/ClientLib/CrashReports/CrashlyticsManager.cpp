/*
 * Forwards logged errors and exceptions to the crash report service, together with keys that
 * describe the session. The log listener posts each accepted entry to the main thread, where
 * Report refreshes the keys and then records the message. Messages, log lines and key values pass
 * through Scrub, which masks the session token. Posted steps and listeners hold a weak reference
 * to m_alive and do nothing once it has expired. StartSystem and StopSystem pair up through
 * m_started, and the destructor stops as well.
 */
#include "ClientLib/CrashReports/CrashlyticsManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Log/Debug.h"

namespace Core
{

void CrashlyticsManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&CrashlyticsManager::m_connection);
    description.Start("StartSystem", &CrashlyticsManager::StartSystem);
    description.Stop("StopSystem", &CrashlyticsManager::StopSystem);
}

// The part of a log entry that a report needs; for an exception that carries its object, the text
// is the description made from it.
struct ReportEntry
{
    Debug::Severity severity;
    std::string text;
};

namespace
{

// Passed with `this` both when registering and when unregistering the player id listener, so both
// delegates name the same listener although their callbacks differ.
constexpr std::uint64_t PLAYER_ID_KEY = 1;

/// Set while this thread makes a report, so errors raised by it are not reported in turn.
thread_local bool t_reporting = false;

} // namespace

// m_connection is read from m_services, since the parameter has been moved from by then;
// m_services must therefore stay declared before it.
CrashlyticsManager::CrashlyticsManager(Services services)
    : m_services(std::move(services)), m_connection(m_services.connection)
{
    auto sessionData = std::make_shared<InternalCrashlyticsManagerSessionData>();
    m_sessionData = m_services.dataCenter != nullptr
                        ? m_services.dataCenter->CreateData<ICrashlyticsManagerSessionData>(std::move(sessionData))
                        : std::make_shared<DataRef<InternalCrashlyticsManagerSessionData>>(std::move(sessionData));
}

CrashlyticsManager::~CrashlyticsManager()
{
    StopSystem(ResetSettings::Default);
}

std::shared_ptr<Dependency::JobExecutionState> CrashlyticsManager::StartSystem()
{
    // A second start without a stop between changes nothing, so no listener is added twice.
    if (!m_started)
    {
        m_started = true;
        std::weak_ptr<bool> alive = m_alive;
        m_listener = Debug::AddListener(
            [this, alive](const Debug::LogEntry& entry)
            {
                if (!alive.expired())
                {
                    OnLogEntry({entry.severity, entry.severity == Debug::Severity::Exception && entry.exception
                                                    ? Debug::DescribeException(entry.exception)
                                                    : entry.text});
                }
            });
        // The callback ignores its argument and asks CrashReportUserId, so the fallback to the
        // stored player id applies here too.
        m_connection->storageData().userId.RegisterAndInvoke(Delegate<void(const std::int64_t&)>(
            this, PLAYER_ID_KEY, [this](const std::int64_t&) { m_services.service->SetUserId(CrashReportUserId()); }));
        if (m_services.subscribeScreenPushed)
        {
            m_endScreenPushes = m_services.subscribeScreenPushed(
                [this, alive](std::string screenName)
                {
                    if (!alive.expired())
                    {
                        OnScreenPushed(std::move(screenName));
                    }
                });
        }
    }
    return Dependency::JobExecutionState::Completed();
}

void CrashlyticsManager::StopSystem(ResetSettings)
{
    if (!m_started)
    {
        return;
    }
    // Cleared first, so a stop called again during or after the steps below returns at once.
    m_started = false;
    if (m_endScreenPushes)
    {
        m_endScreenPushes();
        m_endScreenPushes = nullptr;
    }
    m_connection->storageData().userId.Unregister(
        Delegate<void(const std::int64_t&)>(this, PLAYER_ID_KEY, [](const std::int64_t&) {}));
    Debug::RemoveListener(m_listener);
    m_listener = -1;
}

// Throws to the caller on purpose, after switching on the backend's debug logging when there is a
// backend.
void CrashlyticsManager::CreateTestException()
{
    if (m_services.cloudBackend != nullptr)
    {
        m_services.cloudBackend->SetDebugLogging(true);
    }
    throw std::runtime_error("Test Crashlytics Reporting");
}

void CrashlyticsManager::Log(std::string_view text)
{
    // The session token is read where it lives, on the main thread.
    std::weak_ptr<bool> alive = m_alive;
    // The text is copied into the step, because the caller's view may no longer be valid when the
    // step runs.
    m_services.scheduler->RunOnMainThread(
        [this, alive, line = std::string(text)]
        {
            if (!alive.expired())
            {
                m_services.service->Log(Scrub(line));
            }
        });
}

void CrashlyticsManager::OnScreenPushed(std::string screenName)
{
    // The same lock guards the reading in ScreenHistory, so a push cannot change the list while it
    // is being read.
    const std::lock_guard lock(m_historyLock);
    m_sessionData->Ref()->Append(std::move(screenName));
}

// Gives a copy made under the lock, which the caller can go on using while further screens are
// pushed.
std::vector<std::string> CrashlyticsManager::ScreenHistory() const
{
    const std::lock_guard lock(m_historyLock);
    return m_sessionData->Ref()->ScreenHistory();
}

std::string CrashlyticsManager::CrashReportUserId() const
{
    // Keeps the low 32 bits of the id: 4294967301 becomes 5.
    auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_connection->storageData().userId.Value()));
    // Zero or the missing-player value means the connection has no player yet, so the id stored in
    // the preferences is used if there is one. Without it the value is returned as it stands, for
    // instance "0".
    if ((id == 0 || id == static_cast<std::int32_t>(MISSING_PLAYER_ID)) && m_services.preferences != nullptr &&
        m_services.preferences->HasKey("playerId"))
    {
        id = m_services.preferences->GetInt("playerId");
    }
    return std::to_string(id);
}

void CrashlyticsManager::OnLogEntry(const ReportEntry& entry)
{
    // The flag belongs to the thread, so an error raised by a report is dropped here while errors
    // from other threads still get through.
    if (t_reporting)
    {
        return;
    }
    // Only errors and exceptions are reported; the log facility hands nothing else to the report's log.
    if (entry.severity == Debug::Severity::Info || entry.severity == Debug::Severity::Warning)
    {
        return;
    }
    const std::string kind = entry.severity == Debug::Severity::Exception ? "exception" : "error";
    std::weak_ptr<bool> alive = m_alive;
    // Posted because the report reads the connection's data; the step owns copies of the kind and
    // the text, as the entry may be gone by then.
    m_services.scheduler->RunOnMainThread(
        [this, alive, kind, message = entry.text]
        {
            if (!alive.expired())
            {
                Report(kind, message);
            }
        });
}

void CrashlyticsManager::Report(const std::string& kind, const std::string& message)
{
    // Guarded inside the step itself, so a report queued for a later frame is as safe as one made at once.
    if (t_reporting)
    {
        return;
    }
    // Stays set through both calls below. The catch-all ensures the reset after it is reached;
    // without that, one failed report would silence all later ones on this thread.
    t_reporting = true;
    try
    {
        // The keys are refreshed before the message is recorded, so they describe the state at the
        // time of the report.
        SetCustomKeys();
        m_services.service->RecordNonFatal(kind, Scrub(message));
    }
    catch (...)
    {
        // A failure while reporting is dropped: reporting it would only come back here.
    }
    t_reporting = false;
}

void CrashlyticsManager::SetCustomKeys()
{
    Platform::ICrashReportService& service = *m_services.service;
    const IConnectionSessionData& session = m_connection->sessionData();
    // Every key in this method is set through this helper, so no value skips the masking; key
    // names are passed on unchanged.
    auto set = [&](std::string_view key, std::string value) { service.SetCustomKey(key, Scrub(std::move(value))); };
    set("ClientVersion", m_services.clientVersion);
    set("UserId", CrashReportUserId());
    // The key is set only when the session can give a version; the 0 is just the initial value of
    // the out parameter.
    std::int32_t dataVersion = 0;
    if (session.GetServerGameDataVersion(dataVersion))
    {
        set("GameDataVersion", std::to_string(dataVersion));
    }
    set("ServerExpectedClientVersion", std::to_string(session.buildVersion.Value()));
    set("ScreensEnteredHistory", nlohmann::json(ScreenHistory()).dump());
    set("PlayerLevel", std::to_string(m_services.playerLevel ? m_services.playerLevel() : 0));
    set("RestartCount", std::to_string(m_services.restartCount ? m_services.restartCount() : 0));
    set("ApplicationRunTime", fmt::format("{}", m_services.runTime ? m_services.runTime() : 0.0F));
    if (m_services.systems == nullptr)
    {
        return;
    }
    for (const std::shared_ptr<Core::Object>& system : m_services.systems->GetAllSystems())
    {
        // Only systems that implement IDebuggable contribute keys; the others, and null entries,
        // are skipped.
        const auto* debuggable = dynamic_cast<const IDebuggable*>(system.get());
        if (debuggable == nullptr)
        {
            continue;
        }
        for (const auto& [key, value] : debuggable->ToDebugObject())
        {
            set(key, Fields::WriteJson(value, {.maskSecrets = true, .nameObjectsWithoutTable = true}));
        }
    }
}

std::string CrashlyticsManager::Scrub(std::string text) const
{
    const std::string token = m_connection->storageData().sessionToken.Value();
    // An empty token must return here: it would match at every position, and the loop below would
    // insert masks without end.
    if (token.empty())
    {
        return text;
    }
    // The search resumes after the inserted mask, so the mask's own text is never searched. With
    // token "abc" and text "x=abc&y=abc", the first match is at 2 and the next search starts at 2
    // plus the mask's length.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + MASK.size()))
    {
        text.replace(at, token.size(), MASK);
    }
    return text;
}

} // namespace Core
