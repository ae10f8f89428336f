#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/LoopbackGameServer.h"
#include "Play/PlayClient.h"
#include "Scripts/Screens/Equipment/EquipDragAndDrop.h"
#include "Scripts/Screens/Equipment/EquipScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::LoopbackGameServer;
using Testing::PlayClient;

/// Replies come over a real socket, so frames are given until they have.
constexpr int NETWORK_FRAME_LIMIT = 4000;
constexpr const char* LOADOUT_ENDPOINT = "/api/main/SetEntityLoadout";
constexpr const char* LEADING = "PlayerEquipScreen/Equipped";
constexpr const char* OTHERS = "PlayerEquipScreen/Available";
constexpr const char* LEADING_ENTITY = "PlayerEquipScreen/Equipped/List/Entity";
constexpr const char* OTHER_ENTITY = "PlayerEquipScreen/Available/List/Entity";

/// The names of the leaders the player's loadout holds, as the session sees it.
std::vector<std::string> Leading(PlayClient& client)
{
    std::vector<std::string> names;
    const auto session = client.Systems()->GetSystem<ModelBinding::SessionData>();
    const Core::EntityPtr player = session != nullptr ? session->playerLoadout.Value() : nullptr;
    if (player == nullptr)
    {
        return names;
    }
    std::vector<Core::EntityPtr> leaders;
    player->GetChildren("Leader", leaders);
    for (const Core::EntityPtr& leader : leaders)
    {
        names.push_back(leader->DefinitionName());
    }
    return names;
}

/// Taps from the village, once its celebrations are closed, through the monsters' screen to the leader's.
bool OpenLeaders(PlayClient& client)
{
    client.CloseCelebrations();
    return client.Tap("VillageScreen/Bar/Monsters") && client.RunUntilScreen("MonsterScreen") &&
           client.Tap("MonsterScreen/Window/Leader") && client.RunUntilScreen("PlayerEquipScreen");
}

/// Drags the first entity of one area to the other once it is shown there.
bool Move(PlayClient& client, const char* entity, const char* area)
{
    return client.RunUntil([&] { return client.Find(entity) != nullptr; }) && client.Drag(entity, area);
}

/// Covers the screen with the bag and comes back to it.
bool LeaveAndReturn(PlayClient& client)
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    auto* layer = screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME);
    layer->PushScreen(std::string("InventoryScreen"));
    if (!client.RunUntilScreen("InventoryScreen"))
    {
        return false;
    }
    layer->PopScreen();
    if (!client.RunUntilScreen("PlayerEquipScreen"))
    {
        return false;
    }
    // The bag's pop transition still covers the screen for a moment; a player waits for it.
    client.Frames(30);
    return true;
}

constexpr const char* GEAR = "EquipmentScreen";
constexpr const char* PIECE = "EquipmentScreen/Gear/List/Piece";

/// One of the gear screen's lists: its slot's pieces, each list with its own control.
struct WornSlot
{
    const char* slot;
    const char* list;
    /// The object that holds the list's control.
    const char* control;
    /// The tag the slot's pieces carry, by which the wearer's children are found.
    const char* tag;
    /// What a new player brings for the slot, and how many of it.
    const char* piece;
    int owned;
};

constexpr WornSlot WORN_SLOTS[] = {
    {"Gear", "EquipmentScreen/Gear/List", GEAR, "Equipment", "TwigBlade", 2},
    {"Rune", "EquipmentScreen/Runes/List", "EquipmentScreen/Runes", "Rune", "RuneOfStone", 1},
};

/// The entity the top screen of the default layer shows under "Instance".
Core::EntityPtr Shown()
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    auto* top = screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->GetTop();
    Core::EntityPtr entity;
    return top != nullptr && top->modelContext() != nullptr && top->modelContext()->SearchWithKey("Instance", entity)
               ? entity
               : nullptr;
}

/// The names of what the player's monster with that id wears with the tag, as the session sees it.
std::vector<std::string> WornBy(PlayClient& client, std::int64_t monsterId, const char* tag)
{
    std::vector<std::string> names;
    const auto session = client.Systems()->GetSystem<ModelBinding::SessionData>();
    for (const Core::EntityPtr& entity : *session->playerOwnedEntities.Value())
    {
        if (entity->persententId == monsterId)
        {
            std::vector<Core::EntityPtr> worn;
            entity->GetChildren(tag, worn);
            for (const Core::EntityPtr& piece : worn)
            {
                names.push_back(*piece->GetDataName());
            }
        }
    }
    return names;
}

/// From the village through the monsters' screen and the party to the gear of the party's last monster.
bool OpenGear(PlayClient& client)
{
    client.CloseCelebrations();
    return client.Tap("VillageScreen/Bar/Monsters") && client.RunUntilScreen("MonsterScreen") &&
           client.Tap("MonsterScreen/Window/Party") && client.RunUntilScreen("EquipScreen") &&
           client.Tap("EquipScreen/Equipped/List/Entity") && client.RunUntilScreen(GEAR) &&
           client.RunUntil([&] { return client.Find(PIECE) != nullptr; });
}

/// The pieces of one of the gear screen's lists, in the list's order.
std::vector<Scripts::EquipDragAndDrop*> Pieces(PlayClient& client, const char* listPath = "EquipmentScreen/Gear/List")
{
    std::vector<Scripts::EquipDragAndDrop*> pieces;
    Engine::SceneObject* list = client.Find(listPath);
    for (std::size_t i = 0; list != nullptr && i < list->ChildCount(); ++i)
    {
        auto* piece = list->Child(i).GetComponent<Scripts::EquipDragAndDrop>();
        if (piece != nullptr && list->Child(i).ActiveSelf())
        {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

/// How many pieces of one of the gear screen's lists show their tick.
int Ticked(PlayClient& client, const char* listPath = "EquipmentScreen/Gear/List")
{
    int ticked = 0;
    for (const Scripts::EquipDragAndDrop* piece : Pieces(client, listPath))
    {
        ticked += piece->equipment.Get()->ActiveSelf() ? 1 : 0;
    }
    return ticked;
}

TEST(EquipPlayTest, GearAndARunePutOnAndTakenOffAfterALeaveAndAReturnStayOffAfterARestart)
{
    for (const WornSlot& worn : WORN_SLOTS)
    {
        SCOPED_TRACE(worn.slot);
        Testing::TempFolder data;
        std::int64_t monster = 0;
        {
            PlayClient client(data.Path());
            ASSERT_TRUE(client.BootToVillage());
            ASSERT_TRUE(OpenGear(client)) << client.DescribeState();
            ASSERT_NE(Shown(), nullptr);
            monster = Shown()->persententId.value_or(0);
            ASSERT_TRUE(WornBy(client, monster, worn.tag).empty());
            ASSERT_TRUE(client.RunUntil([&] { return Pieces(client, worn.list).size() == std::size_t(worn.owned); }));
            client.Frames(30);
            client.Shot(std::string("gear-pieces-") + worn.slot);

            // A piece lifted over the monster shows it may go there; dropped, it only counts as worn until Done
            // puts it on.
            bool glowed = false;
            ASSERT_TRUE(client.DragObject(Pieces(client, worn.list).front()->Object(),
                                          *client.Find("EquipmentScreen/Wear"),
                                          [&] { glowed = client.Find("EquipmentScreen/Wear/Glow") != nullptr; }));
            EXPECT_TRUE(glowed);
            EXPECT_EQ(Ticked(client, worn.list), 1);
            EXPECT_TRUE(WornBy(client, monster, worn.tag).empty());
            ASSERT_TRUE(client.Tap("EquipmentScreen/Done"));
            ASSERT_TRUE(client.RunUntilScreen("EquipScreen"));
            EXPECT_EQ(WornBy(client, monster, worn.tag), std::vector<std::string>{worn.piece});
            // The gear screen's pop transition still covers the party for a moment; a player waits for it.
            client.Frames(30);

            // Back to the same monster: the worn piece shows first, ticked, and the bag takes it off.
            ASSERT_TRUE(client.Tap("EquipScreen/Equipped/List/Entity"));
            ASSERT_TRUE(client.RunUntilScreen(GEAR));
            ASSERT_EQ(Shown()->persententId, monster);
            ASSERT_TRUE(client.RunUntil([&] { return Ticked(client, worn.list) == 1; }));
            const auto* control = client.Find(worn.control)->GetComponent<Scripts::DragAndDropControl>();
            EXPECT_EQ(control->GetCurrentEquipped(), 1)
                << "the worn piece counts once, however often the list was shown";
            ASSERT_EQ(Pieces(client, worn.list).size(), std::size_t(worn.owned));
            glowed = false;
            ASSERT_TRUE(client.DragObject(Pieces(client, worn.list).front()->Object(),
                                          *client.Find("EquipmentScreen/Bag"),
                                          [&] { glowed = client.Find("EquipmentScreen/Bag/Glow") != nullptr; }));
            EXPECT_TRUE(glowed);
            EXPECT_EQ(Ticked(client, worn.list), 0);
            ASSERT_TRUE(client.Tap("EquipmentScreen/Done"));
            ASSERT_TRUE(client.RunUntilScreen("EquipScreen"));
            EXPECT_TRUE(WornBy(client, monster, worn.tag).empty());
        }
        PlayClient again(data.Path());
        ASSERT_TRUE(again.BootToVillage());
        EXPECT_TRUE(WornBy(again, monster, worn.tag).empty()) << "the piece taken off stays off";
        EXPECT_EQ(again.Amount("Entity", worn.piece), worn.owned);
    }
}

/// The numbers the gear screen's stats row shows, in its order.
std::vector<std::string> ShownStats(PlayClient& client)
{
    std::vector<std::string> shown;
    for (Engine::SceneObject* amount : client.FindAll("EquipmentScreen/Wear/Stats/Stat/Amount"))
    {
        shown.push_back(amount->GetComponent<Engine::UILabel>()->Text());
    }
    return shown;
}

// The gear screen tells what the monster brings to a fight, its health and might, and the numbers rise with what it
// is given to wear.
TEST(EquipPlayTest, TheGearScreenShowsTheMonstersStatsCountingWhatItWears)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(OpenGear(client)) << client.DescribeState();
    const Core::EntityPtr monster = Shown();
    ASSERT_NE(monster, nullptr);
    const auto expected = [&]
    {
        return std::vector<std::string>{std::to_string(monster->GetStat("Health")),
                                        std::to_string(monster->GetStat("Might"))};
    };
    const std::vector<std::string> bare = expected();
    EXPECT_TRUE(client.RunUntil([&] { return ShownStats(client) == bare; }))
        << testing::PrintToString(ShownStats(client));
    client.Shot("gear-stats");
    client.ExpectFullSizeInEachLanguage("EquipmentScreen/Hint", "GearScreenHint", "gear-hint");

    // A blade put on (one more might) shows when the screen is opened again.
    ASSERT_TRUE(client.RunUntil([&] { return !Pieces(client).empty(); }));
    ASSERT_TRUE(client.DragObject(Pieces(client).front()->Object(), *client.Find("EquipmentScreen/Wear")));
    ASSERT_TRUE(client.Tap("EquipmentScreen/Done"));
    ASSERT_TRUE(client.RunUntilScreen("EquipScreen"));
    client.Frames(30);
    ASSERT_TRUE(client.Tap("EquipScreen/Equipped/List/Entity"));
    ASSERT_TRUE(client.RunUntilScreen(GEAR));
    const std::vector<std::string> worn = expected();
    EXPECT_NE(worn, bare);
    EXPECT_TRUE(client.RunUntil([&] { return ShownStats(client) == worn; }))
        << testing::PrintToString(ShownStats(client));
}

TEST(EquipPlayTest, AnUnequipAfterALeaveAndAReturnSurvivesARestart)
{
    Testing::TempFolder data;
    std::string leader;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        ASSERT_EQ(Leading(client).size(), 1U);
        leader = Leading(client).front();

        // Out of the party and saved on the way out; then back in, saved as the screen is left.
        ASSERT_TRUE(OpenLeaders(client)) << client.DescribeState();
        ASSERT_TRUE(Move(client, LEADING_ENTITY, OTHERS));
        ASSERT_TRUE(client.Tap("PlayerEquipScreen/Done"));
        ASSERT_TRUE(client.RunUntil([&] { return Leading(client).empty(); }));
        ASSERT_TRUE(client.Tap("MonsterScreen/Window/Leader"));
        ASSERT_TRUE(client.RunUntilScreen("PlayerEquipScreen"));
        ASSERT_TRUE(Move(client, OTHER_ENTITY, LEADING));
        ASSERT_TRUE(LeaveAndReturn(client));
        EXPECT_EQ(Leading(client), std::vector<std::string>{leader});

        // Out again and closed: the close saves what changed since the leave.
        ASSERT_TRUE(Move(client, LEADING_ENTITY, OTHERS));
        ASSERT_TRUE(client.Tap("PlayerEquipScreen/Done"));
        ASSERT_TRUE(client.RunUntilScreen("MonsterScreen"));
        EXPECT_TRUE(Leading(client).empty());
    }
    PlayClient again(data.Path());
    ASSERT_TRUE(again.BootToVillage());
    EXPECT_TRUE(Leading(again).empty()) << "the last unequip was kept";
}

TEST(EquipPlayTest, EachSaveSendsOneRequestAndAnUnchangedOneNone)
{
    LoopbackGameServer server;
    Testing::TempFolder data;
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", "servermessage", NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    const auto sentSettled = [&](int count)
    {
        return client.RunUntil([&] { return server.Count(LOADOUT_ENDPOINT) == count; }, NETWORK_FRAME_LIMIT) &&
               (client.Frames(30), server.Count(LOADOUT_ENDPOINT) == count);
    };

    // Opened, left and closed without a change: nothing goes out.
    ASSERT_TRUE(OpenLeaders(client)) << client.DescribeState();
    ASSERT_TRUE(LeaveAndReturn(client));
    ASSERT_TRUE(client.Tap("PlayerEquipScreen/Done"));
    ASSERT_TRUE(client.RunUntilScreen("MonsterScreen"));
    EXPECT_TRUE(sentSettled(0));

    // A change and a leave send one request; the change undone and the close send one more, against the leave.
    ASSERT_TRUE(client.Tap("MonsterScreen/Window/Leader"));
    ASSERT_TRUE(client.RunUntilScreen("PlayerEquipScreen"));
    ASSERT_TRUE(Move(client, LEADING_ENTITY, OTHERS));
    ASSERT_TRUE(LeaveAndReturn(client));
    EXPECT_TRUE(sentSettled(1));
    ASSERT_TRUE(Move(client, OTHER_ENTITY, LEADING));
    ASSERT_TRUE(client.Tap("PlayerEquipScreen/Done"));
    EXPECT_TRUE(sentSettled(2));
    EXPECT_EQ(Leading(client).size(), 1U);
}

TEST(EquipPlayTest, AMonsterDraggedOutOfThePartyStaysHomeAndARefusedDropChangesNothing)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.Tap("VillageScreen/Bar/Monsters"));
    ASSERT_TRUE(client.Tap("MonsterScreen/Window/Party"));
    ASSERT_TRUE(client.RunUntilScreen("EquipScreen"));
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    auto* party =
        dynamic_cast<Scripts::EquipScreen*>(screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->GetTop());
    ASSERT_NE(party, nullptr);
    ASSERT_TRUE(party->Editor().IsOpen());
    const Core::EntityPtr leader = party->Editor().Equipee();
    const auto units = [&]
    {
        std::vector<Core::EntityPtr> found;
        leader->GetChildren("Unit", found);
        return found.size();
    };
    ASSERT_EQ(units(), 3U);

    // A monster dropped where no area takes it goes back; dropped at home, it leaves the tracked party only.
    ASSERT_TRUE(Move(client, "EquipScreen/Equipped/List/Entity", "EquipScreen/Hint"));
    EXPECT_EQ(party->Editor().Tracked().size(), 3U);
    ASSERT_TRUE(Move(client, "EquipScreen/Equipped/List/Entity", "EquipScreen/Available"));
    EXPECT_EQ(party->Editor().Tracked().size(), 2U);
    EXPECT_EQ(units(), 3U) << "nothing changes before the screen closes";
    ASSERT_TRUE(client.Tap("EquipScreen/Done"));
    ASSERT_TRUE(client.RunUntilScreen("MonsterScreen"));
    EXPECT_EQ(units(), 2U);
}

TEST(EquipPlayTest, WhyAPieceCannotJoinThePartyPlaysItsPanelInAndBackOut)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.Tap("VillageScreen/Bar/Monsters"));
    ASSERT_TRUE(client.Tap("MonsterScreen/Window/Party"));
    ASSERT_TRUE(client.RunUntilScreen("EquipScreen"));
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    auto* party =
        dynamic_cast<Scripts::EquipScreen*>(screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->GetTop());
    ASSERT_NE(party, nullptr);
    Engine::SceneObject& panel = party->Object().CreateChild("Reason");
    auto& fade = panel.AddComponent<Engine::TweenAlpha>();
    fade.from = 0.0F;
    panel.SetActive(false);
    party->conditionFailObject = panel.GetHandle();
    const auto shown = [&](const char* name)
    {
        const auto session = client.Systems()->GetSystem<ModelBinding::SessionData>();
        for (const Core::EntityPtr& entity : *session->playerOwnedEntities.Value())
        {
            if (*entity->GetDataName() == name)
            {
                auto& item =
                    party->Object().CreateChild(std::string("Shown") + name).AddComponent<EngineLib::ModelContext>();
                item.SetValue("Instance", Core::Value(entity));
                return &item;
            }
        }
        return static_cast<EngineLib::ModelContext*>(nullptr);
    };
    EngineLib::ModelContext* blade = shown("TwigBlade");
    EngineLib::ModelContext* sprout = shown("Sproutling");
    ASSERT_TRUE(blade != nullptr && sprout != nullptr);

    party->DisplayConditionUnmet(sprout);
    EXPECT_FALSE(panel.ActiveSelf()) << "a monster may join: there is nothing to explain";
    party->DisplayConditionUnmet(blade);
    ASSERT_TRUE(client.RunUntil([&] { return panel.ActiveSelf(); }));
    const auto reason = (*party->modelContext())[Scripts::EquipScreen::CONDITION_FAIL_DESC_KEY];
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(Core::ConvertValue<std::string>(*reason).value.find("Only monsters follow a leader."), std::string::npos);
    EXPECT_EQ(fade.GetDirection(), Engine::UITweener::Direction::Forward);
    EXPECT_TRUE(fade.IsPlaying());

    party->UnDisplayConditionUnmet(sprout);
    EXPECT_EQ(fade.GetDirection(), Engine::UITweener::Direction::Forward) << "only the piece's reason is taken back";
    party->UnDisplayConditionUnmet(blade);
    EXPECT_EQ(fade.GetDirection(), Engine::UITweener::Direction::Reverse);
    EXPECT_TRUE(client.RunUntil([&] { return fade.TweenFactor() == 0.0F; }, 200));
}

} // namespace

TEST(EquipPlayTest, TheMonstersScreensInfoButtonTellsWhatALeaderDoesAndClosesBackToIt)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.Tap("VillageScreen/Bar/Monsters"));
    ASSERT_TRUE(client.RunUntilScreen("MonsterScreen"));
    client.Frames(30);
    client.Shot("monsters");
    ASSERT_TRUE(client.Tap("MonsterScreen/Window/LeaderAbilities"));
    ASSERT_TRUE(client.RunUntilScreen("LeaderAbilitiesScreen")) << client.DescribeState();
    client.Frames(30);
    client.Shot("leader-abilities");
    ASSERT_TRUE(client.Tap("LeaderAbilitiesScreen/Window/Close"));
    EXPECT_TRUE(client.RunUntilScreen("MonsterScreen"));
}
