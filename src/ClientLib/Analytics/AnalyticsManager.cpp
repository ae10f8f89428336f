/*
 * Sends each logged event to three logs of the analytics services: the custom events, the
 * parameter list and the app events. Starting waits for the app events to initialize, fills the
 * standard payload, and announces the application and then, a frame later, the system. Stopping
 * clears that payload. The counter behind m_generation ties scheduled frames to the start that
 * made them: once it changes or is gone, they no longer touch the manager.
 */
#include "ClientLib/Analytics/AnalyticsManager.h"

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Core
{

void AnalyticsManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &AnalyticsManager::StartSystem);
    description.Stop("StopSystem", &AnalyticsManager::StopSystem);
}

using namespace EventBus::Messages;

AnalyticsManager::AnalyticsManager(Platform::IAnalyticsServices& services, MessageHub& hub,
                                   IConnectionManager& connection, IBehaviourUtility& scheduler, const IClock& clock,
                                   UserSummary userSummary)
    : m_services(services), m_hub(hub), m_connection(connection), m_scheduler(scheduler), m_clock(clock),
      m_userSummary(std::move(userSummary))
{
}

AnalyticsManager::~AnalyticsManager()
{
    // No Stop message is published from here, unlike in StopSystem; the destructor only makes the
    // frames still scheduled out of date.
    ++*m_generation;
}

void AnalyticsManager::Setup(IDataCenter& dataCenter)
{
    m_sessionData =
        dataCenter.CreateData<IAnalyticsManagerSessionData>(std::make_shared<InternalAnalyticsManagerSessionData>());
    m_storageData =
        dataCenter.CreateData<IAnalyticsManagerStorageData>(std::make_shared<InternalAnalyticsManagerStorageData>());
}

std::shared_ptr<Dependency::JobExecutionState> AnalyticsManager::StartSystem()
{
    auto job = std::make_shared<Dependency::JobExecutionState>();
    // The task is added before any waiting begins and removed in the frame after FinishStart, so
    // the job cannot count as done in between.
    job->AddPendingTask();
    if (m_services.IsAppEventsInitialized())
    {
        FinishStart(job);
    }
    else
    {
        m_services.InitializeAppEvents();
        // ActivateApp is reached only by this path. When the app events were initialized
        // beforehand, the start goes straight to FinishStart without it.
        WaitForAppEvents(job, true);
    }
    return job;
}

void AnalyticsManager::WaitForAppEvents(std::shared_ptr<Dependency::JobExecutionState> job, bool activate)
{
    // Tested before anything is scheduled, so an initialization that completes at once finishes
    // the start without losing a frame.
    if (m_services.IsAppEventsInitialized())
    {
        if (activate)
        {
            m_services.ActivateApp();
        }
        FinishStart(std::move(job));
        return;
    }
    std::weak_ptr<int> generation = m_generation;
    // The number is copied, not shared: a wait begun at 3 stops by itself once StopSystem has made
    // the counter 4, even if a new start is already running its own wait.
    const int started = *m_generation;
    m_scheduler.RunAfterFrames(1,
                               [this, generation, started, job, activate]
                               {
                                   // The lock comes first because the manager may be gone; only a
                                   // live counter with the same number allows the member call
                                   // below.
                                   const std::shared_ptr<int> alive = generation.lock();
                                   if (alive != nullptr && *alive == started)
                                   {
                                       WaitForAppEvents(job, activate);
                                   }
                               });
}

void AnalyticsManager::FinishStart(std::shared_ptr<Dependency::JobExecutionState> job)
{
    // The date and user id are taken once per start, so events carry these values until the
    // payload is filled again. Without a user id the entry is -1, which keeps the key present.
    const IConnectionStorageData& storage = m_connection.storageData();
    (*m_standardPayload)[std::string(DATE_KEY)] = Value(FormatDate(m_clock.UtcNow(), DATE_FORMAT));
    (*m_standardPayload)[std::string(USER_ID_KEY)] =
        Value(storage.HasUserId() ? storage.userId.Value() : std::int64_t{-1});
    m_hub.Publish(ApplicationEventMessage{this, ApplicationMessageType::Start});
    std::weak_ptr<int> generation = m_generation;
    const int started = *m_generation;
    m_scheduler.RunAfterFrames(1,
                               [this, generation, started, job]
                               {
                                   const std::shared_ptr<int> alive = generation.lock();
                                   // Done before the generation test, so a stop or destruction
                                   // during this one frame still releases whoever waits for the
                                   // job. The job is held by the callback itself and needs no live
                                   // manager.
                                   job->RemovePendingTask();
                                   if (alive != nullptr && *alive == started)
                                   {
                                       m_hub.Publish(SystemEventMessage{this, SystemMessageType::Start});
                                   }
                               });
}

void AnalyticsManager::StopSystem(ResetSettings)
{
    // Raised before the message goes out, so frames left from this start are already void when
    // subscribers react.
    ++*m_generation;
    m_hub.Publish(SystemEventMessage{this, SystemMessageType::Stop});
    m_standardPayload->clear();
}

void AnalyticsManager::LogEvent(std::string_view name)
{
    FanOut(name, false, nullptr, std::nullopt);
}

void AnalyticsManager::LogEvent(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload)
{
    FanOut(name, includeStandardPayload, std::move(payload), std::nullopt);
}

// The value reaches only the app-event log; the other two logs get the name and payload alone.
void AnalyticsManager::LogEvent(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload,
                                double value)
{
    FanOut(name, includeStandardPayload, std::move(payload), value);
}

void AnalyticsManager::FanOut(std::string_view name, bool includeStandardPayload, std::shared_ptr<ValueMap> payload,
                              std::optional<double> value)
{
    if (includeStandardPayload)
    {
        if (payload != nullptr)
        {
            // The entries are written into the caller's own map, so the caller sees them
            // afterwards, and a key of its own that matches a standard one loses its value.
            for (const auto& [key, entry] : *m_standardPayload)
            {
                (*payload)[key] = entry;
            }
        }
        else
        {
            // This is the shared map, not a copy. The code below must only read the payload, or a
            // change would show up in later events.
            payload = m_standardPayload;
        }
    }

    m_services.LogCustomEvent(name, payload.get());

    // The first test keeps an empty function from being called, which would throw. A true result
    // means m_summary holds properties to send.
    if (m_userSummary && m_userSummary(m_summary))
    {
        for (const auto& [key, entry] : m_summary)
        {
            m_services.SetUserProperty(key, ConvertValue<std::string>(entry).value);
        }
    }
    // A missing payload and an empty one are treated alike here, while the other two logs receive
    // null for the first and an empty map for the second.
    if (payload == nullptr || payload->empty())
    {
        m_services.LogEvent(name, {});
    }
    else
    {
        std::vector<Platform::AnalyticsParameter> parameters;
        parameters.reserve(payload->size());
        for (const auto& [key, entry] : *payload)
        {
            // Text, 64-bit integers and doubles keep their type. A value of another type still
            // sends its key, with a fixed text in its place, so the parameter count matches the
            // payload.
            if (const std::string* text = entry.GetText())
            {
                parameters.push_back({key, *text});
            }
            else if (const auto* whole = entry.Get<std::int64_t>())
            {
                parameters.push_back({key, *whole});
            }
            else if (const auto* real = entry.Get<double>())
            {
                parameters.push_back({key, *real});
            }
            else
            {
                parameters.push_back({key, std::string(UNEXPECTED_VALUE_TEXT)});
            }
        }
        m_services.LogEvent(name, parameters);
    }

    // Asked again: the app-event log's properties follow only a change since the cloud's ask just above.
    if (m_userSummary && m_userSummary(m_summary))
    {
        Platform::UserProperties properties;
        for (const auto& [key, entry] : m_summary)
        {
            properties.emplace_back(key, ConvertValue<std::string>(entry).value);
        }
        m_services.UpdateUserProperties(properties);
    }
    std::optional<float> valueToSum;
    if (value.has_value())
    {
        // Narrowing to float keeps about seven digits: 16777217 arrives as 16777216. Without a
        // value the optional stays empty, which differs from sending 0.
        valueToSum = static_cast<float>(*value);
    }
    m_services.LogAppEvent(name, valueToSum, payload.get());
}

} // namespace Core
