#pragma once
/// Turns what the game announces on the message hub into analytics events and
/// sound cues: crafting and reward-emitter messages play the audio item of
/// their own name; application, system, purchase, screen, tutorial, dungeon
/// and combat messages become events named by a prefix and the message type,
/// with the standard payload. Its subscriptions last as long as it does.

#include <memory>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"
#include "EngineLib/Audio/AudioManager.h"

namespace Scripts
{

/// The service keeps nothing between messages; its session data is empty and published for the data center's
/// sake alone.
class IEventBusCallbacksSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IEventBusCallbacksSessionData, "IEventBusCallbacksSessionData")

    virtual ~IEventBusCallbacksSessionData() = default;
};

class InternalEventBusCallbacksSessionData final : public IEventBusCallbacksSessionData
{
public:
    void Reset() {}
};

class IEventBusCallbacks
{
    QUARRIN_SYSTEM_NAME(IEventBusCallbacks, "Core.IEventBusCallbacks")

public:
    virtual ~IEventBusCallbacks() = default;
};

class EventBusCallbacks final : public IEventBusCallbacks, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(EventBusCallbacks, "Scripts.EventBusCallbacks")

    /// The hub, the analytics and the audio come with the injection, which then subscribes the handlers.
    EventBusCallbacks() = default;
    /// Made without a registry: `OnPostInjection` is left to the maker.
    EventBusCallbacks(Core::MessageHub& hub, Core::IAnalyticsManager& analytics, EngineLib::IAudioManager& audio);
    ~EventBusCallbacks() override;

    /// Subscribes the twelve handlers; run once the systems are injected. Nothing published before reaches them.
    void OnPostInjection();
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);

private:
    void Log(std::string name, std::shared_ptr<Core::ValueMap> payload);
    void Play(const char* audioItem);

    Core::IDataCenter* m_dataCenter = nullptr;
    std::shared_ptr<Core::DataRef<InternalEventBusCallbacksSessionData>> m_sessionData;
    Core::MessageHub* m_hub = nullptr;
    Core::IAnalyticsManager* m_analytics = nullptr;
    EngineLib::IAudioManager* m_audio = nullptr;
};

} // namespace Scripts
