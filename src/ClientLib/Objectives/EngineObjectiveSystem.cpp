/*
 * Passes objective events on to the client's services after the shared system has handled them. An
 * event with a sub-type goes to the offer push, to analytics and to the tutorials, in that order;
 * one without goes to analytics alone, and not while rooms are fast-forwarding. The offer push is
 * called on the caller's thread, while the other two are queued for the main thread and so carry
 * their own copies of the data. A missing optional service drops its part.
 */
#include "ClientLib/Objectives/EngineObjectiveSystem.h"

#include <memory>
#include <string>

#include "ClientLib/Tutorial/IUserGuideManager.h"
#include "SharedLib/Objectives/ObjectiveAnalytics.h"
#include "SharedLib/Rooms/IRoomLibrary.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Core
{

void EngineObjectiveSystem::Describe(Systems::SystemDescription& description)
{
    ObjectiveSystem::Describe(description);
    description.InjectOptional(&EngineObjectiveSystem::m_behaviourUtility);
    description.InjectOptional(&EngineObjectiveSystem::m_analytics);
    description.InjectOptional(&EngineObjectiveSystem::m_offerPush);
    description.InjectOptional(&EngineObjectiveSystem::m_userGuide);
    description.InjectOptional(&EngineObjectiveSystem::m_rooms);
}

EngineObjectiveSystem::EngineObjectiveSystem(IDataCenter* dataCenter) : ObjectiveSystem(dataCenter) {}

// Takes no tutorial guide: m_userGuide stays null unless it is injected, and until then
// RelayToTutorials does nothing.
EngineObjectiveSystem::EngineObjectiveSystem(IDataCenter* dataCenter, const Services& services,
                                             const ClientServices& client)
    : ObjectiveSystem(dataCenter, services), m_behaviourUtility(client.behaviourUtility), m_analytics(client.analytics),
      m_offerPush(client.offerPush), m_rooms(client.rooms)
{
}

void EngineObjectiveSystem::Event(std::string_view eventName, std::int64_t progress, ContextContainer* context,
                                  std::int32_t eventSubType)
{
    ObjectiveSystem::Event(eventName, progress, context, eventSubType);
    if (m_offerPush != nullptr && context != nullptr)
    {
        m_offerPush->Event(eventName, *context);
    }
    Report(eventName, progress, context, &eventSubType);
    RelayToTutorials(eventName, progress, context, eventSubType);
}

void EngineObjectiveSystem::RelayToTutorials(std::string_view eventName, std::int64_t progress,
                                             ContextContainer* context, std::int32_t eventSubType)
{
    if (m_userGuide == nullptr || m_behaviourUtility == nullptr)
    {
        return;
    }
    // The caller's context is gone once the event returns, so the tutorials hear a copy of it.
    auto copy = std::make_shared<ContextContainer>();
    // Without a context the guide still gets an empty container, not null.
    if (context != nullptr)
    {
        context->CopyTo(*copy);
    }
    IUserGuideManager* guide = m_userGuide;
    // The view of the name may not outlive this call, so the task owns a string; the shared copy
    // lives until the task has run.
    m_behaviourUtility->RunOnMainThread([guide, name = std::string(eventName), progress, copy, eventSubType]
                                        { guide->SendEvent(name, progress, copy.get(), eventSubType); });
}

void EngineObjectiveSystem::Event(std::string_view eventName, std::int64_t progress, ContextContainer* context)
{
    ObjectiveSystem::Event(eventName, progress, context);
    // Tested after the shared call, so replayed events still reach the shared system and only the
    // report is skipped.
    if (m_rooms != nullptr && m_rooms->isFastForwarding())
    {
        return;
    }
    Report(eventName, progress, context, nullptr);
}

void EngineObjectiveSystem::Report(std::string_view eventName, std::int64_t progress, const ContextContainer* context,
                                   const std::int32_t* subType)
{
    const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (m_analytics == nullptr || m_behaviourUtility == nullptr || gameData == nullptr)
    {
        return;
    }
    std::shared_ptr<ValueMap> payload =
        context != nullptr ? ObjectiveAnalytics::ToAnalyticsPayload(*context, *gameData) : std::make_shared<ValueMap>();
    if (subType != nullptr)
    {
        // Every definition has a display package of its own name, so the package names the thing counted.
        const auto package = gameData->GetData<Data::DisplayPackageData>(*subType, false);
        // This entry wins over a subType the context already gave. An id without a package, say
        // 42, is sent as MissingName[42].
        payload->insert_or_assign(
            "subType",
            Value(package != nullptr ? package->name.str() : "MissingName[" + std::to_string(*subType) + "]"));
    }
    IAnalyticsManager* analytics = m_analytics;
    m_behaviourUtility->RunOnMainThread([analytics, name = std::string(eventName), payload, progress]
                                        { analytics->LogEvent(name, true, payload, static_cast<double>(progress)); });
}

} // namespace Core
