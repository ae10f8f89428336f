#pragma once
/// The client's objective system: the shared one, which also tells every
/// objective event to analytics and to the real-money offer push. While a
/// stored walk is replayed, the events without a sub-type are not reported
/// again: they were reported when the walk was first played.
///
/// The shared progress runs on the caller's thread as the server would run it.
/// The reports are extra: the payload is built at once from the event's context
/// (the context is the caller's and gone once the event returns), and what is
/// sent goes through the main thread, where the analytics service lives.

#include <cstdint>
#include <string_view>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Offers/RealMoneyPushManager.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"

namespace Core
{

class IRoomLibrary;
class IUserGuideManager;

class EngineObjectiveSystem final : public ObjectiveSystem
{
public:
    QUARRIN_SYSTEM(EngineObjectiveSystem, "Core.EngineObjectiveSystem")

    struct ClientServices
    {
        IBehaviourUtility* behaviourUtility = nullptr;
        IAnalyticsManager* analytics = nullptr;
        IRealMoneyPushManager* offerPush = nullptr;
        /// Tells whether a stored walk is being replayed; none never replays.
        IRoomLibrary* rooms = nullptr;
    };

    explicit EngineObjectiveSystem(IDataCenter* dataCenter = nullptr);
    EngineObjectiveSystem(IDataCenter* dataCenter, const Services& services, const ClientServices& client);

    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context,
               std::int32_t eventSubType) override;
    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context) override;

private:
    /// Hands an event with a sub-type to the tutorials on the main thread, with a copy of its context.
    void RelayToTutorials(std::string_view eventName, std::int64_t progress, ContextContainer* context,
                          std::int32_t eventSubType);
    /// Sends the event to analytics on the main thread; `subType` names the definition when there is one.
    void Report(std::string_view eventName, std::int64_t progress, const ContextContainer* context,
                const std::int32_t* subType);

    IBehaviourUtility* m_behaviourUtility = nullptr;
    IAnalyticsManager* m_analytics = nullptr;
    IRealMoneyPushManager* m_offerPush = nullptr;
    IUserGuideManager* m_userGuide = nullptr;
    IRoomLibrary* m_rooms = nullptr;
};

} // namespace Core
