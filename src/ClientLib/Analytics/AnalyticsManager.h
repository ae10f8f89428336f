#pragma once
/// The single entry for analytics events. Events that ask for it get the
/// standard payload (the UTC time the service started and the player id known
/// then); each event then goes to the engine's analytics, the cloud analytics
/// (with the player's holdings as user properties when they changed) and the
/// app-event log. The service also announces the application's and its own
/// start and stop on the message hub.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Time/Clock.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"
#include "Platform/Analytics/IAnalyticsServices.h"

namespace Core
{

/// The service keeps its state to itself; its session and storage data are empty and published for the data
/// center's sake alone.
class IAnalyticsManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IAnalyticsManagerSessionData, "IAnalyticsManagerSessionData")

    virtual ~IAnalyticsManagerSessionData() = default;
};

class InternalAnalyticsManagerSessionData final : public IAnalyticsManagerSessionData
{
};

class IAnalyticsManagerStorageData
{
public:
    QUARRIN_SYSTEM_NAME(IAnalyticsManagerStorageData, "IAnalyticsManagerStorageData")

    virtual ~IAnalyticsManagerStorageData() = default;
};

class InternalAnalyticsManagerStorageData final : public IAnalyticsManagerStorageData
{
};

class IAnalyticsManager
{
    QUARRIN_SYSTEM_NAME(IAnalyticsManager, "Core.IAnalyticsManager")

public:
    virtual ~IAnalyticsManager() = default;

    /// The name alone: no standard payload, no payload.
    virtual void LogEvent(std::string_view name) = 0;
    /// `payload` may be null. With the standard payload, its entries are written into `payload` (overwriting
    /// entries of the same key), so the caller's map keeps them.
    virtual void LogEvent(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload) = 0;
    /// As above; `value` goes to the app-event log as the value to sum.
    virtual void LogEvent(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload,
                          double value) = 0;
};

class AnalyticsManager final : public IAnalyticsManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(AnalyticsManager, "Core.AnalyticsManager")

    static constexpr std::string_view DATE_KEY = "Date";
    static constexpr std::string_view USER_ID_KEY = "UserId";
    static constexpr std::string_view DATE_FORMAT = "yyyy-MM-dd HH:mm:ss";
    static constexpr std::string_view UNEXPECTED_VALUE_TEXT = "ERROR - Unexpected Value type";

    /// Brings the user summary up to date in the map; true when it changed since the previous call.
    using UserSummary = std::function<bool(ValueMap& summary)>;

    AnalyticsManager(Platform::IAnalyticsServices& services, MessageHub& hub, IConnectionManager& connection,
                     IBehaviourUtility& scheduler, const IClock& clock, UserSummary userSummary = {});
    ~AnalyticsManager() override;

    /// Creates the session and storage data in the data center; the loader calls it when it makes the service.
    void Setup(IDataCenter& dataCenter);

    /// One pending part, ended by the start routine a frame after it announced the application's start.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload) override;
    void LogEvent(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload,
                  double value) override;

    const ValueMap& StandardPayload() const { return *m_standardPayload; }

private:
    void FanOut(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload,
                std::optional<double> value);
    void WaitForAppEvents(std::shared_ptr<Dependency::JobExecutionState> job, bool activate);
    void FinishStart(std::shared_ptr<Dependency::JobExecutionState> job);

    Platform::IAnalyticsServices& m_services;
    MessageHub& m_hub;
    IConnectionManager& m_connection;
    IBehaviourUtility& m_scheduler;
    const IClock& m_clock;
    UserSummary m_userSummary;
    std::shared_ptr<ValueMap> m_standardPayload = std::make_shared<ValueMap>();
    ValueMap m_summary;
    std::shared_ptr<DataRef<InternalAnalyticsManagerSessionData>> m_sessionData;
    std::shared_ptr<DataRef<InternalAnalyticsManagerStorageData>> m_storageData;
    /// Ends routines of a start that a stop overtook.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

} // namespace Core
