/*
 * Turns messages from the hub into sounds and analytics events. The container injects the services
 * and calls OnPostInjection, which makes the subscriptions; from then on each message ends in
 * either Play or Log. The helpers build the event names and payloads. Subscriptions last until the
 * destructor, independent of StartSystem and StopSystem, and the latter only resets the session
 * data.
 */
#include "Scripts/Services/EventBusCallbacks.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "ClientLib/Events/EventMessages.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

// The data centre is the one optional dependency: without it no session data is created, while
// sounds and analytics still work.
void EventBusCallbacks::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&EventBusCallbacks::m_hub);
    description.Inject(&EventBusCallbacks::m_analytics);
    description.Inject(&EventBusCallbacks::m_audio);
    description.InjectOptional(&EventBusCallbacks::m_dataCenter);
    description.PostInjection(&EventBusCallbacks::OnPostInjection);
    description.Start("StartSystem", &EventBusCallbacks::StartSystem);
    description.Stop("StopSystem", &EventBusCallbacks::StopSystem);
}

using namespace Core::EventBus::Messages;

namespace
{

// One key for each subscription, numbered from 1 up to 12 for EMITTER_END. Together with the
// subscriber's address they keep the subscriptions apart, so a new one needs a value of its own.
enum Key : std::uint64_t
{
    PLACED = 1,
    REMOVED,
    COMPLETE,
    APPLICATION,
    SYSTEM,
    PURCHASE,
    SCREEN,
    TUTORIAL,
    DUNGEON,
    COMBAT,
    EMITTER_START,
    EMITTER_END,
};

// The cast through unsigned char matters: std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for bytes outside ASCII.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view ScreenTypeName(ScreenEventMessage::Type type)
{
    static constexpr std::array<std::string_view, 5> NAMES = {"Unknown", "Push", "Pop", "Leave", "Return"};
    // The type's number is the index, so the order of the names must follow the enum. A type of 1
    // gives Push and ends as the event screen_push. A negative number becomes a huge index when
    // converted to size_t, so the one comparison below catches values out of range on both sides.
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(type));
    return index < NAMES.size() ? NAMES[index] : NAMES[0];
}

// Builds a new map for each event. If a key were given twice, the later value would replace the
// earlier one.
std::shared_ptr<Core::ValueMap> Payload(std::initializer_list<std::pair<const char*, std::string_view>> entries)
{
    auto payload = std::make_shared<Core::ValueMap>();
    for (const auto& [key, value] : entries)
    {
        (*payload)[key] = Core::Value(value);
    }
    return payload;
}

} // namespace

// Only stores the addresses, so the three services must outlive this object. Nothing is subscribed
// until OnPostInjection runs.
EventBusCallbacks::EventBusCallbacks(Core::MessageHub& hub, Core::IAnalyticsManager& analytics,
                                     EngineLib::IAudioManager& audio)
    : m_hub(&hub), m_analytics(&analytics), m_audio(&audio)
{
}

// The handlers capture this object's raw pointer, so they must leave the hub before the object
// goes. The hub pointer is null when the injection did not find one.
EventBusCallbacks::~EventBusCallbacks()
{
    if (m_hub != nullptr)
    {
        m_hub->UnsubscribeAll(this);
    }
}

void EventBusCallbacks::OnPostInjection()
{
    // Comes before the check on the other services, so the session data exists even when they are
    // missing. The second condition keeps data already created from being replaced on another
    // call.
    if (m_dataCenter != nullptr && m_sessionData == nullptr)
    {
        m_sessionData = m_dataCenter->CreateData<IEventBusCallbacksSessionData>(
            std::make_shared<InternalEventBusCallbacksSessionData>());
    }
    if (m_hub == nullptr || m_analytics == nullptr || m_audio == nullptr)
    {
        // The injection has logged what it did not find; the messages then have no one to turn them into anything.
        return;
    }
    // The crafting and reward emitter messages only play a sound; their contents are not looked
    // at.
    m_hub->Subscribe<CraftingItemPlacedMessage>(this, PLACED, [this](const CraftingItemPlacedMessage&)
                                                { Play("CraftingItemPlaced"); });
    m_hub->Subscribe<CraftingItemRemovedMessage>(this, REMOVED, [this](const CraftingItemRemovedMessage&)
                                                 { Play("CraftingItemRemoved"); });
    m_hub->Subscribe<CraftingCompleteMessage>(this, COMPLETE,
                                              [this](const CraftingCompleteMessage&) { Play("CraftingComplete"); });
    // Event names are a fixed prefix plus the message type in lower case. Application, system and
    // combat events carry no payload, so null is passed on to the analytics.
    m_hub->Subscribe<ApplicationEventMessage>(this, APPLICATION, [this](const ApplicationEventMessage& message)
                                              { Log("application_" + Lower(NameOf(message.messageType)), nullptr); });
    m_hub->Subscribe<SystemEventMessage>(this, SYSTEM, [this](const SystemEventMessage& message)
                                         { Log("system_" + Lower(NameOf(message.messageType)), nullptr); });
    m_hub->Subscribe<PurchaseEventMessage>(
        this, PURCHASE,
        [this](const PurchaseEventMessage& message)
        {
            // The name joins store and message type, both in lower case, while the payload keeps
            // their names as written. The item type appears in the payload only, so it does not
            // multiply the number of event names.
            Log("purchase_" + Lower(NameOf(message.storeType)) + "_" + Lower(NameOf(message.messageType)),
                Payload({{"StoreType", NameOf(message.storeType)}, {"ItemType", NameOf(message.itemType)}}));
        });
    m_hub->Subscribe<ScreenEventMessage>(
        this, SCREEN, [this](const ScreenEventMessage& message)
        { Log("screen_" + Lower(ScreenTypeName(message.type)), Payload({{"ScreenName", message.screenName}})); });
    m_hub->Subscribe<TutorialEventMessage>(
        this, TUTORIAL, [this](const TutorialEventMessage& message)
        { Log("tutorial_" + Lower(NameOf(message.messageType)), Payload({{"TutorialName", message.tutorialName}})); });
    m_hub->Subscribe<DungeonEventMessage>(
        this, DUNGEON, [this](const DungeonEventMessage& message)
        { Log("dungeon_" + Lower(NameOf(message.messageType)), Payload({{"DungeonName", message.dungeonName}})); });
    m_hub->Subscribe<CombatEventMessage>(this, COMBAT, [this](const CombatEventMessage& message)
                                         { Log("combat_" + Lower(NameOf(message.messageType)), nullptr); });
    m_hub->Subscribe<RewardEmitterStart>(this, EMITTER_START,
                                         [this](const RewardEmitterStart&) { Play("RewardEmitterStart"); });
    m_hub->Subscribe<RewardEmitterEnd>(this, EMITTER_END,
                                       [this](const RewardEmitterEnd&) { Play("RewardEmitterEnd"); });
}

// There is nothing left to start, as the subscriptions were made after the injection, so the job
// is reported as done at once.
std::shared_ptr<Core::Dependency::JobExecutionState> EventBusCallbacks::StartSystem()
{
    return Core::Dependency::JobExecutionState::Completed();
}

void EventBusCallbacks::StopSystem(Core::ResetSettings)
{
    // Both the holder and the data it refers to can be null, the former when there was no data
    // centre. The settings are ignored: any stop resets the data in the same way.
    if (m_sessionData != nullptr && m_sessionData->Ref() != nullptr)
    {
        m_sessionData->Ref()->Reset();
    }
}

// Takes the payload by value and moves it on, so the caller's temporary map reaches the analytics
// without another reference being counted.
void EventBusCallbacks::Log(std::string name, std::shared_ptr<Core::ValueMap> payload)
{
    m_analytics->LogEvent(name, true, std::move(payload));
}

// Does not wait for the task, so a handler returns to the hub without being held up until the
// sound has finished.
void EventBusCallbacks::Play(const char* audioItem)
{
    // A sound that fails to play is logged by its task; the message has no one else to tell.
    const Core::Task<> played = m_audio->PlayAudioItem(audioItem);
}

} // namespace Scripts
