/*
 * Publishes messages on a real hub and checks what the callbacks turn them into: an analytics
 * event with its payload, a sound to play, or nothing. Events end up in the list of the recording
 * analytics engine and sounds in the recording audio manager, and both lists are read straight
 * after a publish. The callbacks hear the hub once OnPostInjection has run, and the analytics
 * system is started and given a frame before the table of cases begins. Both lists are emptied
 * before each case, so a case is judged by its own message alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Analytics/RecordingAnalytics.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Events/EventMessages.h"
#include "Scripts/Services/EventBusCallbacks.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "SharedLib/Rooms/IRoomLibrary.h"
#include "Support/FakeClock.h"
#include "Support/ManualScheduler.h"

using namespace Core::EventBus::Messages;

namespace
{

/// Keeps the audio items asked for; the rest of the audio service is never reached from the hub.
class RecordingAudio final : public EngineLib::IAudioManager
{
public:
    // Names in the order they were asked for, repeats included, so a sound played twice shows up
    // as two entries.
    std::vector<std::string> played;

    // The name is stored during the call and the returned task is already complete, so the test
    // can compare the list right after a publish without running a frame.
    Core::Task<> PlayAudioItem(std::string name) override
    {
        played.push_back(std::move(name));
        return Core::Tasks::Completed();
    }
    void Play(std::string_view, Clip) override {}
    void Play(std::string_view, std::string_view) override {}
    void PlaySFX(std::string_view) override {}
    void PlaySFX(Clip) override {}
    void PlayRandomPitch(std::string_view, float) override {}
    void PlayRandomPitch(Clip, float) override {}
    void PlayMusic(std::string_view) override {}
    void PlayMusic(Clip) override {}
    void TransitionBGM(Clip, float) override {}
    void Stop() override {}
    void StopMusic() override {}
    void HandleDungeonLoaded(std::shared_ptr<EngineLib::AestheticData>) override {}
    void HandleDungeonExited() override {}
    void HandleCombatStarted() override {}
    void HandleCombatEnded() override {}
    void UpdateAudioSetting(std::string_view, std::string_view, float) override {}
    Clip GetRandomClip(std::string_view) override { return nullptr; }
};

// One row of the table. An empty event means that no analytics event may be sent, and an empty
// sound means that no audio item may be asked for; a row with both empty expects the message to
// pass without a trace.
struct Case
{
    const char* what;
    // A function rather than a stored message, because the rows publish messages of different
    // types and the hub has to see the concrete type.
    std::function<void(Core::MessageHub&)> publish;
    std::string event;
    // Just the entries that come from the message itself; UserId and Date are checked apart from
    // the row.
    std::vector<std::pair<std::string, std::string>> payload;
    std::string sound;
};

} // namespace

TEST(EventBusCallbacksTest, HubMessagesBecomeTheirEventsAndSounds)
{
    // Declared first because the scheduler keeps to this clock by its address and the manager is
    // built with it too; locals are destroyed in reverse order, so the clock outlives both.
    Testing::FakeClock clock{1'700'000'000'000};
    Testing::ManualScheduler scheduler{&clock};
    Testing::RecordingAnalytics services;
    Testing::AnsweringConnection connection;
    // This id has to come back as the UserId entry of the events below.
    connection.storage.userId.SetValue(7);
    Core::MessageHub hub;
    Core::AnalyticsManager analytics(services, hub, connection, scheduler, clock);
    RecordingAudio audio;
    // Comes after the hub, the manager and the audio it is built from, and so is destroyed before
    // them.
    Scripts::EventBusCallbacks callbacks(hub, analytics, audio);

    // Construction alone must not subscribe to the hub: this screen push would otherwise leave an
    // event behind.
    hub.Publish(Scripts::ScreenEventMessage{nullptr, Scripts::ScreenEventMessage::Type::Push, "Early"});
    EXPECT_TRUE(services.engine.empty()) << "nothing is heard before injection";
    callbacks.OnPostInjection();
    analytics.StartSystem();
    scheduler.Frame();
    // Whatever the start-up itself put into the engine's list is dropped here.
    services.engine.clear();

    // Event names are the message's kind and type in lower case, joined by underscores. The
    // crafting and reward rows expect a sound in place of an event, except for craft progress,
    // which like the room treasure expects neither.
    const std::vector<Case> cases = {
        {"screen push",
         [](auto& h)
         { h.Publish(Scripts::ScreenEventMessage{nullptr, Scripts::ScreenEventMessage::Type::Push, "Village"}); },
         "screen_push",
         {{"ScreenName", "Village"}},
         ""},
        {"screen pop",
         [](auto& h)
         { h.Publish(Scripts::ScreenEventMessage{nullptr, Scripts::ScreenEventMessage::Type::Pop, "Store"}); },
         "screen_pop",
         {{"ScreenName", "Store"}},
         ""},
        {"in-game intent",
         [](auto& h)
         {
             // The store and the message type make the name, so InGame with Intent gives
             // purchase_ingame_intent; the item type appears in the payload alone.
             h.Publish(PurchaseEventMessage{nullptr, PurchaseStoreType::InGame, PurchaseItemType::Static,
                                            PurchaseMessageType::Intent});
         },
         "purchase_ingame_intent",
         {{"StoreType", "InGame"}, {"ItemType", "Static"}},
         ""},
        {"unknown store",
         [](auto& h)
         {
             // An unknown store is reported under that name, not dropped.
             h.Publish(PurchaseEventMessage{nullptr, PurchaseStoreType::Unknown, PurchaseItemType::Dynamic,
                                            PurchaseMessageType::Cancelled});
         },
         "purchase_unknown_cancelled",
         {{"StoreType", "Unknown"}, {"ItemType", "Dynamic"}},
         ""},
        {"real money",
         [](auto& h)
         {
             // An item type left at {} still gets its payload entry, with the text Unknown.
             h.Publish(PurchaseEventMessage{nullptr, PurchaseStoreType::RealMoney, {}, PurchaseMessageType::Confirmed});
         },
         "purchase_realmoney_confirmed",
         {{"StoreType", "RealMoney"}, {"ItemType", "Unknown"}},
         ""},
        {"tutorial button",
         [](auto& h) { h.Publish(TutorialEventMessage{nullptr, TutorialMessageType::ButtonPressed, "Intro"}); },
         "tutorial_buttonpressed",
         {{"TutorialName", "Intro"}},
         ""},
        {"dungeon entered",
         [](auto& h) { h.Publish(DungeonEventMessage{nullptr, DungeonMessageType::Entered, "OldQuarry"}); },
         "dungeon_entered",
         {{"DungeonName", "OldQuarry"}},
         ""},
        {"combat finished",
         [](auto& h) { h.Publish(CombatEventMessage{nullptr, CombatMessageType::Finished}); },
         "combat_finished",
         {},
         ""},
        {"application quit",
         [](auto& h) { h.Publish(ApplicationEventMessage{nullptr, ApplicationMessageType::Quit}); },
         "application_quit",
         {},
         ""},
        {"system reset",
         [](auto& h) { h.Publish(SystemEventMessage{nullptr, SystemMessageType::Reset}); },
         "system_reset",
         {},
         ""},
        {"item placed", [](auto& h) { h.Publish(CraftingItemPlacedMessage{}); }, "", {}, "CraftingItemPlaced"},
        {"item removed", [](auto& h) { h.Publish(CraftingItemRemovedMessage{}); }, "", {}, "CraftingItemRemoved"},
        {"craft complete", [](auto& h) { h.Publish(CraftingCompleteMessage{}); }, "", {}, "CraftingComplete"},
        {"emitter start", [](auto& h) { h.Publish(RewardEmitterStart{}); }, "", {}, "RewardEmitterStart"},
        {"emitter end", [](auto& h) { h.Publish(RewardEmitterEnd{}); }, "", {}, "RewardEmitterEnd"},
        {"craft progress", [](auto& h) { h.Publish(CraftingProgressMessage{}); }, "", {}, ""},
        {"room treasure", [](auto& h) { h.Publish(Core::RoomTreasureGrantedMessage{}); }, "", {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        services.engine.clear();
        audio.played.clear();
        // No frame is run after this: events and sounds must be there by the time the publish
        // returns.
        c.publish(hub);
        if (c.event.empty())
        {
            EXPECT_TRUE(services.engine.empty());
        }
        else
        {
            // Stops the test on an empty list, since the next lines read its first entry.
            ASSERT_EQ(services.engine.size(), 1U);
            EXPECT_EQ(services.engine[0].name, c.event);
            const Core::ValueMap& sent = services.engine[0].payload;
            // The size catches entries nobody asked for: an in-game purchase has 2 of its own and
            // so 4 in total, a finished combat has 0 and so 2.
            EXPECT_EQ(sent.size(), c.payload.size() + 2) << "the standard entries come with every hub event";
            for (const auto& [key, value] : c.payload)
            {
                ASSERT_TRUE(sent.contains(key));
                EXPECT_EQ(*sent.at(key).GetText(), value);
            }
            EXPECT_EQ(*sent.at("UserId").Get<std::int64_t>(), 7);
            EXPECT_TRUE(sent.contains("Date"));
        }
        // Compares whole lists, so an unexpected sound fails the rows that name none.
        EXPECT_EQ(audio.played, c.sound.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sound});
    }
}
