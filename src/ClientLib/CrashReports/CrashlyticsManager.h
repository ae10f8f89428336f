#pragma once
/// Feeds the crash-report service: every error and exception of the log
/// becomes a non-fatal report, sent with keys that describe the client at that
/// moment (versions, player, screens entered, restarts, run time, and the
/// debug snapshots of the systems). Information and warning lines are not
/// sent; the report's log holds only the lines given to `Log`.
///
/// The session token never reaches the service: every text sent is cleared of
/// it. An error raised while a report is being made is not reported in turn.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Values/Object.h"
#include "Platform/CloudStorage/ICloudBackend.h"
#include "Platform/CrashReports/ICrashReportService.h"
#include "Platform/Preferences/IPreferences.h"

namespace Core
{

/// The screens entered, as the reports name them.
class ICrashlyticsManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(ICrashlyticsManagerSessionData, "ICrashlyticsManagerSessionData")

    virtual ~ICrashlyticsManagerSessionData() = default;
    /// Oldest first, at most `SCREEN_HISTORY_COUNT` - 1 names.
    virtual const std::vector<std::string>& ScreenHistory() const = 0;
};

class InternalCrashlyticsManagerSessionData final : public ICrashlyticsManagerSessionData
{
public:
    static constexpr std::size_t SCREEN_HISTORY_COUNT = 16;

    InternalCrashlyticsManagerSessionData() { screenHistory.reserve(SCREEN_HISTORY_COUNT); }

    std::vector<std::string> screenHistory;

    /// Drops the oldest name first once 15 are held, so the history never reaches its capacity.
    void Append(std::string screenName)
    {
        if (screenHistory.size() >= SCREEN_HISTORY_COUNT - 1)
        {
            screenHistory.erase(screenHistory.begin());
        }
        screenHistory.push_back(std::move(screenName));
    }
    void Reset() { screenHistory.clear(); }
    const std::vector<std::string>& ScreenHistory() const override { return screenHistory; }
};

class ICrashlyticsManager
{
    QUARRIN_SYSTEM_NAME(ICrashlyticsManager, "Core.ICrashlyticsManager")

public:
    virtual ~ICrashlyticsManager() = default;
    /// Turns the cloud backend's debug logging on and throws "Test Crashlytics Reporting".
    virtual void CreateTestException() = 0;
    /// Adds a line to the log that goes with the next report; from any thread.
    virtual void Log(std::string_view text) = 0;
};

class CrashlyticsManager final : public ICrashlyticsManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(CrashlyticsManager, "Core.CrashlyticsManager")

    static constexpr std::size_t SCREEN_HISTORY_COUNT = InternalCrashlyticsManagerSessionData::SCREEN_HISTORY_COUNT;
    static constexpr std::string_view MASK = "***";

    struct Services
    {
        Platform::ICrashReportService* service = nullptr;
        /// May be null when the registry injects it before the start.
        IConnectionManager* connection = nullptr;
        Platform::IPreferences* preferences = nullptr;
        IBehaviourUtility* scheduler = nullptr;
        /// Systems that offer debug snapshots; may be null.
        Systems::IGameSystems* systems = nullptr;
        std::string clientVersion;
        std::function<std::int32_t()> playerLevel;
        std::function<std::int32_t()> restartCount;
        /// Real seconds since the application started.
        std::function<float()> runTime;
        /// The cloud backend, whose debug logging the test exception turns on; may be null.
        Platform::ICloudBackend* cloudBackend = nullptr;
        /// Subscribes to the screen manager's push event with the name of each pushed screen's object and gives
        /// what ends the subscription; may be empty.
        std::function<std::function<void()>(std::function<void(std::string)>)> subscribeScreenPushed;
        /// Where the session data is published; may be null, and the service then keeps it to itself.
        IDataCenter* dataCenter = nullptr;
    };

    explicit CrashlyticsManager(Services services);
    ~CrashlyticsManager() override;

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);
    void CreateTestException() override;
    void Log(std::string_view text) override;

    /// The name of a pushed screen; the screen manager's push event is wired here while the system runs.
    void OnScreenPushed(std::string screenName);
    std::vector<std::string> ScreenHistory() const;
    /// The user id the reports carry, as sent.
    std::string CrashReportUserId() const;

private:
    void OnLogEntry(const struct ReportEntry& entry);
    void Report(const std::string& kind, const std::string& message);
    void SetCustomKeys();
    std::string Scrub(std::string text) const;

    Services m_services;
    IConnectionManager* m_connection = nullptr;
    int m_listener = -1;
    std::function<void()> m_endScreenPushes;
    bool m_started = false;
    mutable std::mutex m_historyLock;
    std::shared_ptr<DataRef<InternalCrashlyticsManagerSessionData>> m_sessionData;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Core
