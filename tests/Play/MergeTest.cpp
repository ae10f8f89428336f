/*
 * Plays the monster and gear merges through a whole client, from taps in the village to the
 * changed inventory. Most tests boot into the village with a fresh data folder, open a merge,
 * press list entries and wait, frame by frame, until the client has followed. A pick shows in
 * three places that must agree: the screen's selection, the session's component list and the
 * entities on the stage. Rows are compared as shared pointers, and list entries are looked up
 * again after a pick, because filling a side makes the lists again. The first test runs against a
 * loopback server, the others without one.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/LoopbackGameServer.h"
#include "Play/PlayClient.h"
#include "Scripts/Screens/Crafting/CraftingScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/Merge/CombinerStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace
{

using Core::EventBus::Messages::CraftingItemPlacedMessage;
using Core::EventBus::Messages::CraftingItemRemovedMessage;
using Scripts::CombinerStageSelectionSlotType;
using Scripts::CraftingScreen;
using Scripts::MonsterCombinerStage;
using Testing::PlayClient;
using Row = std::shared_ptr<Core::Storage::InventoryInstance>;

// Screen names to wait for; the two merge names are also the first part of the scene paths below
// them, such as "CraftingScreen/Left/View/List".
constexpr const char* MERGE = "CraftingScreen";
constexpr const char* GEAR_MERGE = "CraftingEquipmentScreen";
constexpr const char* MARKET = "VillageStoresScreen";

/// Hires the Headhunter's last monster, a Pebblet, twice: the pair a new player can first merge.
bool HireTwoPebblets(PlayClient& client)
{
    // A new player's first walk ends with celebrations in the village; they cover the bar until closed.
    client.CloseCelebrations();
    if (!client.Tap("VillageScreen/Bar/Stores") || !client.RunUntilScreen(MARKET))
    {
        return false;
    }
    client.Frames(30);
    if (!client.Tap("VillageStoresScreen/Tabs/Tab"))
    {
        return false;
    }
    // Each pass must end back in the market, because the next one starts by tapping the same
    // goods. A step that fails returns false and leaves the client where it stands, so callers
    // assert on the result.
    for (int i = 0; i < 2; ++i)
    {
        if (!client.Tap("VillageStoresScreen/Page/Store/Static/Good") ||
            !client.RunUntilScreen("PurchaseConfirmationPopUp") ||
            !client.Tap("PurchaseConfirmationPopUp/Window/Confirm"))
        {
            return false;
        }
        // The hire is told: the new monster, by name.
        const auto hired = client.CloseRewardScreen();
        // A wrong name is noted as a failure but does not stop the hiring; a reward screen that
        // never came has no value and does.
        EXPECT_EQ(hired, std::vector<std::string>{Core::Data::GameText::Get("PebbletName")});
        if (!hired.has_value() || !client.RunUntilScreen(MARKET))
        {
            return false;
        }
    }
    if (!client.Tap("VillageStoresScreen/Close"))
    {
        return false;
    }
    // Hiring counts towards the tamer's achievement, whose celebration comes up in the village.
    client.CloseCelebrations();
    return client.RunUntil([&] { return client.InVillage(); });
}

// Gives the manager's one instance of the stage, whether or not it is the current one. OpenMerge
// relies on that identity to tell when the merge has the stage, and another test fetches it before
// pushing it.
MonsterCombinerStage* MergeStage(PlayClient& client)
{
    return client.Systems()->GetSystem<Scripts::IStageManager>()->GetStageInstance<MonsterCombinerStage>();
}

// The top screen of the default layer, or null when something else is on top. The gear merge is a
// CraftingScreen too, so both merges use this. Popups can lie on the same layer, so fetch the
// screen before one opens and keep the pointer.
CraftingScreen* Screen()
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    return dynamic_cast<CraftingScreen*>(screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->GetTop());
}

/// Opens the monster merge from the village's button and waits until its stage shows and its lists are filled.
bool OpenMerge(PlayClient& client)
{
    auto stages = client.Systems()->GetSystem<Scripts::IStageManager>();
    auto transitions = client.Systems()->GetSystem<Scripts::ITransitionManager>();
    return client.Tap("VillageScreen/Merges/Monsters") && client.RunUntilScreen(MERGE) &&
           client.RunUntil(
               [&]
               {
                   // The screen can be on top before the rest has caught up, so three things are
                   // awaited together: the merge's own stage is current, the transition has ended,
                   // and the left list has at least one entry to press.
                   return stages->GetCurrentStage() == MergeStage(client) && !transitions->isTransitioning() &&
                          client.Find("CraftingScreen/Right/View/List/Entry") != nullptr;
               });
}

// The inventory row that a list entry shows, read from the entry's model context, or null when it
// has no context or no such row. Tests compare the returned pointers to tell two entries of the
// same monster apart.
Row RowOf(const Engine::SceneObject& entry)
{
    auto* context = entry.GetComponent<EngineLib::ModelContext>();
    Row row;
    return context != nullptr && context->SearchWithKey("Instance", row) ? row : nullptr;
}

/// The shown entries of a side's list ("Left", "Right") whose row is of that definition, in list order.
std::vector<Engine::SceneObject*> Entries(PlayClient& client, const std::string& side, std::string_view definition,
                                          const std::string& screen = MERGE)
{
    std::vector<Engine::SceneObject*> found;
    Engine::SceneObject* list = client.Find(screen + "/" + side + "/View/List");
    const auto* collection = list != nullptr ? list->GetComponent<Scripts::UICollection>() : nullptr;
    // A missing list and a list without a collection both end the loop at once, so the caller gets
    // an empty result and its own size check reports the failure.
    for (int i = 0; collection != nullptr && i < collection->Length(); ++i)
    {
        Engine::SceneObject* entry = (*collection)[i];
        // A collection can hold empty places and inactive entries; neither counts as shown.
        const Row row = entry != nullptr && entry->ActiveSelf() ? RowOf(*entry) : nullptr;
        if (row != nullptr && row->subType == Core::GetID(definition))
        {
            found.push_back(entry);
        }
    }
    return found;
}

// Reads a flag of the model, with an absent key as false, so that a wait may start polling before
// the screen has written it.
bool Flag(const EngineLib::ModelContext& model, std::string_view key)
{
    const std::optional<Core::Value> value = model[key];
    return value.has_value() && Core::ConvertValue<bool>(*value).value;
}

// How many rows the session holds as picked for the merge, both sides together; a list that was
// never made counts as none.
std::size_t Components()
{
    auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    return session->currentCraftingComponents.Value() != nullptr ? session->currentCraftingComponents.Value()->size()
                                                                 : 0U;
}

// Counts rows of all entities, whatever their definition, where client.Amount asks for one
// definition. Gear is stored as entities as well, so its rows are part of the number.
std::size_t EntityRows(PlayClient& client)
{
    return client.Systems()->GetSystem<Core::IInventoryManager>()->GetInstances(Core::GetID("Entity")).size();
}

// The one test with a server: it follows a merge from the sign-in popup to the request and back to
// the village, and checks after each pick that screen, session and stage agree.
TEST(MergeTest, TwoPebbletsPickedAndHeldBecomeOneWithOneRequestAndTheStageShowsTheResult)
{
    Testing::LoopbackGameServer server;
    Testing::TempFolder data;
    // The server is declared before the client and so outlives it: the client is torn down while
    // its server still answers.
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    // A first run online asks the player to sign in with a platform; the cross goes on without.
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(HireTwoPebblets(client));
    ASSERT_EQ(client.Amount("Entity", "Pebblet"), 2);
    ASSERT_TRUE(OpenMerge(client)) << client.DescribeState();
    CraftingScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    MonsterCombinerStage* stage = MergeStage(client);

    const std::vector<Engine::SceneObject*> left = Entries(client, "Left", "Pebblet");
    ASSERT_EQ(left.size(), 2U);
    const Row first = RowOf(*left[0]);
    ASSERT_TRUE(client.Press(*left[0]));
    // A press is answered in a later frame, so the selection is awaited. The row was read before
    // the press, while the entry was sure to show it.
    ASSERT_TRUE(client.RunUntil([&] { return screen->Selected(CombinerStageSelectionSlotType::Left) == first; }));
    EXPECT_NE(stage->EntityAt(CombinerStageSelectionSlotType::Left), nullptr);

    // The row on the left is offered on the right too, dimmed; picking it there changes nothing.
    const std::vector<Engine::SceneObject*> right = Entries(client, "Right", "Pebblet");
    ASSERT_EQ(right.size(), 2U);
    // The order of the right list is not assumed: the entry is found by its row, and the remaining
    // one must be the second Pebblet.
    Engine::SceneObject* placedOnRight = RowOf(*right[0]) == first ? right[0] : right[1];
    Engine::SceneObject* other = placedOnRight == right[0] ? right[1] : right[0];
    ASSERT_TRUE(client.Press(*placedOnRight));
    // A refused pick gives nothing to wait for, so a few frames pass before the test looks that
    // the right side is still empty and the session still holds one row.
    client.Frames(5);
    EXPECT_EQ(screen->Selected(CombinerStageSelectionSlotType::Right), nullptr);
    EXPECT_EQ(Components(), 1U);

    const Row second = RowOf(*other);
    ASSERT_TRUE(client.Press(*other));
    EngineLib::ModelContext& model = *screen->modelContext();
    // True once both sides hold rows that merge; waiting for it also gives the previews time to be
    // written.
    ASSERT_TRUE(client.RunUntil([&] { return Flag(model, "CanCraft"); }));
    EXPECT_EQ(screen->Selected(CombinerStageSelectionSlotType::Right), second);
    const auto previews = model["Previews"];
    ASSERT_TRUE(previews.has_value() && previews->GetList() != nullptr);
    // Two Pebblets have a single outcome, unlike the two blades of the gear merge further down,
    // which have two.
    EXPECT_EQ((*previews->GetList())->size(), 1U);

    // Held to the end, the merge turns the two rows into one, sends one request and shows the result on the stage.
    const std::size_t rows = EntityRows(client);
    // Counted before the merge to compare with the lists written after it. The number must be
    // above zero, or the later comparison would hold even if the marks were never drawn.
    const std::size_t carried = client.FindAll("CraftingScreen/Left/View/List/Entry/Carried").size();
    EXPECT_GT(carried, 0U) << "the party's monsters are marked with the monster that carries them";
    ASSERT_TRUE(client.Hold("CraftingScreen/Merge", 90));
    ASSERT_TRUE(client.RunUntil([&] { return client.Amount("Entity", "Cragguard") == 1; })) << client.DescribeState();
    EXPECT_EQ(client.Amount("Entity", "Pebblet"), 0);
    // Two Pebblet rows go and one Cragguard row comes: n - 2 + 1 = n - 1. Each monster has a row
    // of its own, not a shared row with an amount.
    EXPECT_EQ(EntityRows(client), rows - 1);
    // The used rows must leave all three places, the session, the screen and the stage; one left
    // behind would offer a monster that no longer exists.
    EXPECT_EQ(Components(), 0U);
    EXPECT_EQ(screen->Selected(CombinerStageSelectionSlotType::Left), nullptr);
    EXPECT_EQ(screen->Selected(CombinerStageSelectionSlotType::Right), nullptr);
    EXPECT_EQ(stage->EntityAt(CombinerStageSelectionSlotType::Left), nullptr);
    client.Frames(5);
    EXPECT_EQ(client.FindAll("CraftingScreen/Left/View/List/Entry/Carried").size(), carried)
        << "the lists written after the merge keep the party's marks";
    // The request travels on its own and may arrive after the inventory has changed here, so the
    // count is awaited.
    ASSERT_TRUE(client.RunUntil([&] { return server.Count("/api/main/Craft") == 1; }));
    EngineLib::ModelContext& result = *stage->m_resultContext.Get();
    // The result's look is filled in some frames after the merge, so it is awaited, while the
    // animator's flag below must already be set.
    EXPECT_TRUE(client.RunUntil([&] { return result["Aesthetic"].has_value(); })) << "the stage shows the result";
    EXPECT_TRUE(stage->m_animator.Get()->GetBool(MonsterCombinerStage::MERGE_RESULTS_GENERATED));
    client.Frames(60);
    // The picture of a merge's result, when asked for.
    if (const char* shot = std::getenv("QUARRIN_MERGE_SHOT"); shot != nullptr)
    {
        // Without a renderer among the client's services no picture is written and the test goes
        // on.
        if (const auto* renderer = client.App().Scenes().Services().Find<Engine::Renderer>())
        {
            renderer->SavePng(shot);
        }
    }
    // Asked again after sixty frames: the wait above would also have ended on the first of two
    // requests.
    EXPECT_EQ(server.Count("/api/main/Craft"), 1);
    // The merge tells what it made, by name, and the screen comes back ready for the next.
    EXPECT_EQ(client.CloseRewardScreen(), std::vector<std::string>{Core::Data::GameText::Get("CragguardName")});
    ASSERT_TRUE(client.RunUntilScreen(MERGE));

    // The title bar's back button leaves the merge; its stage goes with it.
    ASSERT_TRUE(client.Tap("CommonTitleBar/Heading/Back"));
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
}

// Presses both Pebblets into the left side, one after the other. The side holds one row, so the
// second takes the place of the first, which must return to the offer.
TEST(MergeTest, PickingIntoAFilledSideGivesTheEarlierRowBack)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(HireTwoPebblets(client));
    ASSERT_TRUE(OpenMerge(client)) << client.DescribeState();
    CraftingScreen* screen = Screen();
    MonsterCombinerStage* stage = MergeStage(client);

    std::vector<Engine::SceneObject*> left = Entries(client, "Left", "Pebblet");
    ASSERT_EQ(left.size(), 2U);
    // Both rows are read before the first press, since the entries may stand for other rows once
    // the lists are made again.
    const Row first = RowOf(*left[0]);
    const Row second = RowOf(*left[1]);
    ASSERT_TRUE(client.Press(*left[0]));
    ASSERT_TRUE(client.RunUntil([&] { return screen->Selected(CombinerStageSelectionSlotType::Left) == first; }));
    // The entries are fetched anew after the pick, and the second Pebblet is then found by its
    // row, not by its place in the list.
    left = Entries(client, "Left", "Pebblet");
    Engine::SceneObject* next = RowOf(*left[0]) == second ? left[0] : left[1];
    ASSERT_TRUE(client.Press(*next));
    ASSERT_TRUE(client.RunUntil([&] { return screen->Selected(CombinerStageSelectionSlotType::Left) == second; }));

    EXPECT_EQ(Components(), 1U) << "the earlier row left the components";
    const auto& offered = screen->Components(CombinerStageSelectionSlotType::Left);
    EXPECT_NE(std::find(offered.begin(), offered.end(), first), offered.end()) << "and is offered again";
    // The stage answers with an entity and not with a row, so the two are matched by id.
    EXPECT_EQ(stage->EntityAt(CombinerStageSelectionSlotType::Left)->persententId, second->id);
    // This client was given no server address, and over the whole run, hiring and picking
    // included, it must not open a connection.
    EXPECT_EQ(client.SocketsOpened(), 0);
}

// Works on the stage directly, without the merge screen: a table of steps checks what it shows and
// which messages it sends, then come the limits of the merge progress and the time a result stays.
TEST(MergeTest, TheStageShowsAnEntityOnOneSideOnlyAndAnnouncesEveryRemoval)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    auto stages = client.Systems()->GetSystem<Scripts::IStageManager>();
    MonsterCombinerStage* stage = MergeStage(client);
    ASSERT_NE(stage, nullptr);
    // Pushing by name must bring up the very instance fetched above, because the steps below act
    // on that pointer. The pop at the end of the test takes the stage down again.
    ASSERT_EQ(stages->PushStage(MonsterCombinerStage::STAGE_NAME), stage);
    const auto rows = client.Systems()->GetSystem<Core::IInventoryManager>()->GetInstances(Core::GetID("Entity"));
    const auto monster = [&](std::string_view name)
    {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row->subType == Core::GetID(name); });
        // The first row of that definition, or null when the player has none; the assertion below
        // insists on all three monsters before the steps use them.
        return found != rows.end() ? *found : nullptr;
    };
    const Row sprout = monster("Sproutling");
    const Row pup = monster("Cinderpup");
    const Row puddle = monster("Puddlekin");
    ASSERT_TRUE(sprout != nullptr && pup != nullptr && puddle != nullptr);

    std::vector<std::string> heard;
    // The stage's messages are heard on the screen manager's hub. Each one is written down as a
    // short text, so a step can compare kind, monster and order at once.
    Core::MessageHub& hub = *Scripts::ScreenManager::Instance().Get()->messageHub;
    const auto placed = hub.Subscribe<CraftingItemPlacedMessage>(
        [&](const CraftingItemPlacedMessage& message)
        { heard.push_back("placed " + *message.entityInstance->GetDataName()); });
    const auto removed = hub.Subscribe<CraftingItemRemovedMessage>(
        [&](const CraftingItemRemovedMessage& message)
        {
            // Clearing a side that is already empty is announced too, with no entity in the
            // message; it is noted as "removed nothing".
            heard.push_back("removed " + (message.entityInstance != nullptr ? *message.entityInstance->GetDataName()
                                                                            : std::string("nothing")));
        });

    using Side = CombinerStageSelectionSlotType;
    // One action with the exact messages it must cause and the monster each side must show
    // afterwards; an empty name stands for an empty side.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> heard;
        const char* left;
        const char* right;
    };
    // Each step starts from the sides the one before left, so the order matters. Sproutling stands
    // left and is refused on the right without a message. Cinderpup then takes its place, which
    // announces the placement and no removal. Sproutling now stands nowhere, so the right side
    // accepts it. Removing Puddlekin is announced although no side changes. Once Sproutling is
    // gone, the first clearing tells of Cinderpup on the left and of nothing on the right.
    const std::vector<Step> steps = {
        {"a placement", [&] { stage->AddItem(Side::Left, sprout); }, {"placed Sproutling"}, "Sproutling", ""},
        {"the same entity on the other side", [&] { stage->AddItem(Side::Right, sprout); }, {}, "Sproutling", ""},
        {"a filled side takes another",
         [&] { stage->AddItem(Side::Left, pup); },
         {"placed Cinderpup"},
         "Cinderpup",
         ""},
        {"the other side",
         [&] { stage->AddItem(Side::Right, sprout); },
         {"placed Sproutling"},
         "Cinderpup",
         "Sproutling"},
        {"removing what stands nowhere",
         [&] { stage->RemoveItem(puddle); },
         {"removed Puddlekin"},
         "Cinderpup",
         "Sproutling"},
        {"removing a side's row", [&] { stage->RemoveItem(sprout); }, {"removed Sproutling"}, "Cinderpup", ""},
        {"clearing", [&] { stage->Clear(); }, {"removed Cinderpup", "removed nothing"}, "", ""},
        {"clearing empty sides", [&] { stage->Clear(); }, {"removed nothing", "removed nothing"}, "", ""},
    };
    const auto shown = [&](Side side)
    {
        const auto entity = stage->EntityAt(side);
        return entity != nullptr ? *entity->GetDataName() : std::string();
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Emptied before the action, so that the messages compared are those of this step alone.
        heard.clear();
        step.act();
        EXPECT_EQ(heard, step.heard);
        EXPECT_EQ(shown(Side::Left), step.left);
        EXPECT_EQ(shown(Side::Right), step.right);
        // A side's display context holds its entity's values exactly while it stands there, once converted.
        EXPECT_TRUE(client.RunUntil(
            [&]
            {
                // Context 0 belongs to the left side and context 1 to the right. After the first
                // step the left one must hold values and the right one be empty. Conversion takes
                // some frames, hence the wait.
                return stage->m_modelContexts[0].Get()->Empty() == std::string(step.left).empty() &&
                       stage->m_modelContexts[1].Get()->Empty() == std::string(step.right).empty();
            },
            200));
    }

    Engine::Animator& animator = *stage->m_animator.Get();
    // Progress is held to the range 0 to 1 before it reaches the animator: 1.7 is written as 1.0,
    // -0.2 as 0.0, and 0.4 goes through unchanged.
    for (const auto& [given, written] : {std::pair{1.7F, 1.0F}, {-0.2F, 0.0F}, {0.4F, 0.4F}})
    {
        stage->UpdateMergeState(given);
        EXPECT_FLOAT_EQ(animator.GetFloat(MonsterCombinerStage::MERGE_STATE_PERCENTAGE), written);
    }

    // A result shows for five seconds at least, then the stage goes back to rest and says so once.
    int resets = 0;
    stage->SetResult(pup, [&] { ++resets; });
    // Read from the client's own clock, which the waiting below moves on, and after the result is
    // set, so the measured span cannot come out longer than the real one.
    const std::int64_t shownAt = client.Clock().SteadyMilliseconds();
    EXPECT_TRUE(animator.GetBool(MonsterCombinerStage::MERGE_RESULTS_GENERATED));
    ASSERT_TRUE(client.RunUntil([&] { return resets > 0; }, 1000));
    EXPECT_GE(client.Clock().SteadyMilliseconds() - shownAt, 5000);
    EXPECT_TRUE(animator.IsInState(MonsterCombinerStage::RESTING_STATE));
    EXPECT_FALSE(animator.GetBool(MonsterCombinerStage::MERGE_RESULTS_GENERATED));
    // The loop above left the progress at 0.4, so a zero here shows that going back to rest resets
    // it.
    EXPECT_FLOAT_EQ(animator.GetFloat(MonsterCombinerStage::MERGE_STATE_PERCENTAGE), 0.0F);
    // Long enough for a second call to show itself; the count must still be one.
    client.Frames(400);
    EXPECT_EQ(resets, 1);
    stage->SetResult(pup, nullptr);
    EXPECT_TRUE(client.RunUntil([&] { return !animator.GetBool(MonsterCombinerStage::MERGE_RESULTS_GENERATED); }, 1000))
        << "a result without a callback still goes back to rest";
    stages->PopStage();
}

// Pushes the popup straight onto the default layer, with no merge open behind it, so the list is
// tested without a picked result.
TEST(MergeTest, TheSureMergePopupListsTheFiveLockStonesInTierOrderWithWhatIsOwnedOfEach)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PushScreen<Scripts::CraftingGuaranteePopup>();
    ASSERT_TRUE(client.RunUntilScreen("CraftingGuaranteePopup"));
    auto* popup = dynamic_cast<Scripts::CraftingGuaranteePopup*>(
        screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->GetTop());
    ASSERT_NE(popup, nullptr);
    EngineLib::ModelContext& model = *popup->modelContext();
    // The popup fills its list after it is shown, so the key is awaited before it is read.
    ASSERT_TRUE(client.RunUntil([&] { return model[Scripts::CraftingGuaranteePopup::CURRENCIES_KEY].has_value(); }));
    const auto listed = model[Scripts::CraftingGuaranteePopup::CURRENCIES_KEY];
    ASSERT_NE(listed->GetList(), nullptr);
    const Core::ValueList& currencies = **listed->GetList();
    ASSERT_EQ(currencies.size(), 5U);
    // A new player has the first tier's stone only; the others are listed all the same.
    const std::int64_t OWNED[] = {1, 0, 0, 0, 0};
    // The size was asserted above, so the index stays inside OWNED. Tiers count from one in the
    // names: index 0 must be "MorvaneLockTier1" with 1 owned, index 4 "MorvaneLockTier5" with 0.
    for (std::size_t tier = 0; tier < currencies.size(); ++tier)
    {
        SCOPED_TRACE(tier + 1);
        const auto* entry = currencies[tier].GetMap();
        ASSERT_TRUE(entry != nullptr && *entry != nullptr);
        EXPECT_EQ(Core::ConvertValue<std::string>((*entry)->at("DataName")).value,
                  "MorvaneLockTier" + std::to_string(tier + 1));
        EXPECT_EQ(Core::ConvertValue<std::int64_t>((*entry)->at("Amount")).value, OWNED[tier]);
    }
}

// Asks the bar's question twice, declining first and then accepting, and watches the first
// scroll's row and the player's holdings to see what each answer costs.
TEST(MergeTest, TheShortcutBarShowsInTheVillageOnlyAndSetsOffWithTheFirstScrollOnceAsked)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_NE(client.Find("VillageShortcutBar"), nullptr) << "shown while the village is the stage";
    EXPECT_EQ(client.LabelText("VillageShortcutBar/Go/Caption"), "Set out");
    const auto scrolls = client.Systems()->GetSystem<Core::IInventoryManager>()->GetInstances(Core::GetID("Scroll"));
    ASSERT_FALSE(scrolls.empty());
    // The row is shared with the inventory, so the checks further down see what setting out does
    // to it, without another lookup.
    const Row first = scrolls.front();
    // Taken before the first tap, to show that asking and declining cost nothing.
    const auto holdings = client.Holdings();

    // A tap names the scroll's dungeon and asks; declined, nothing is spent and the village stays.
    ASSERT_TRUE(client.Tap("VillageShortcutBar/Go"));
    ASSERT_TRUE(client.RunUntilScreen("AlertScreen"));
    const std::string dungeon = client.LabelText("AlertScreen/Window/Title");
    client.Frames(2);
    client.Shot("shortcut-question");
    EXPECT_FALSE(dungeon.empty());
    // The title is the dungeon's name, and the question below must name the same dungeon.
    EXPECT_NE(client.LabelText("AlertScreen/Window/Content").find(dungeon), std::string::npos)
        << client.LabelText("AlertScreen/Window/Content");
    ASSERT_TRUE(client.TapAlertButton("Cancel"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage() && client.ScreenOnTop("VillageScreen"); }));
    EXPECT_EQ(client.Holdings(), holdings);
    EXPECT_EQ(first->type, Core::GetID("Scroll"));

    ASSERT_TRUE(client.Tap("VillageShortcutBar/Go"));
    ASSERT_TRUE(client.RunUntilScreen("AlertScreen"));
    ASSERT_TRUE(client.TapAlertButton("ShortcutSetOut"));
    // A new player's party has a place free (for the monster waiting in the village): setting out asks first.
    ASSERT_TRUE(client.Tap("ExpeditionConfirmationPopup/Window/Launch"));
    auto stages = client.Systems()->GetSystem<Scripts::IStageManager>();
    auto transitions = client.Systems()->GetSystem<Scripts::ITransitionManager>();
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            // The cast gives null for any other stage and also when there is none, so the wait
            // simply goes on until the dungeon has taken over and the transition is done.
            return dynamic_cast<Scripts::DungeonStage*>(stages->GetCurrentStage()) != nullptr &&
                   !transitions->isTransitioning();
        }))
        << client.DescribeState();
    EXPECT_EQ(client.Find("VillageShortcutBar"), nullptr) << "hidden on the dungeon's stage";
    // Setting out turns the scroll's row into the dungeon's: the same object that was of type
    // "Scroll" after the declined question is now of type "Dungeon".
    EXPECT_EQ(first->type, Core::GetID("Dungeon")) << "the first scroll is the one walked";
}

// Two Pebblets that could merge are held while the screen's condition is not met: the reason must
// come up a single time and both monsters must stay.
TEST(MergeTest, HoldingWhileTheCraftingConditionFailsShowsWhyOnceAndMergesNothing)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(HireTwoPebblets(client));
    ASSERT_TRUE(OpenMerge(client)) << client.DescribeState();
    CraftingScreen* screen = Screen();
    const std::vector<Engine::SceneObject*> left = Entries(client, "Left", "Pebblet");
    ASSERT_EQ(left.size(), 2U);
    const Row first = RowOf(*left[0]);
    ASSERT_TRUE(client.Press(*left[0]));
    ASSERT_TRUE(client.RunUntil([&] { return screen->Selected(CombinerStageSelectionSlotType::Left) == first; }));
    const std::vector<Engine::SceneObject*> right = Entries(client, "Right", "Pebblet");
    ASSERT_TRUE(client.Press(RowOf(*right[0]) == first ? *right[1] : *right[0]));
    // The pair must be ready to merge before the condition is changed, so that the condition alone
    // can be what stops it.
    ASSERT_TRUE(client.RunUntil([&] { return Flag(*screen->modelContext(), "CanCraft"); }));

    // A condition the player does not meet: the player's own context holds no merge of two Sproutlings.
    screen->m_craftingCondition = "TwoSproutlings";
    int shown = 0;
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    // Counts how often the reason is pushed, on whichever layer that happens. A look at the top
    // screen afterwards could not tell one push from several. The screen pushed to may be null.
    const auto listener = screens->onScreenPushedEvent().Add(
        [&](Scripts::UIScreen*, Scripts::UIScreen* to, Scripts::IScreenStack*)
        { shown += to != nullptr && to->Object().Name() == "ConditionFailedScreen" ? 1 : 0; });
    ASSERT_TRUE(client.Hold("CraftingScreen/Merge", 90));
    // Leaves time for a late second push before the listener is taken off.
    client.Frames(60);
    // The listener writes to a local of this test, which ends before the client does, so it must
    // be gone before the client is torn down.
    screens->onScreenPushedEvent().Remove(listener);
    EXPECT_EQ(shown, 1) << "the hold reports every frame; the reason shows once";
    EXPECT_EQ(client.Amount("Entity", "Pebblet"), 2);
    EXPECT_EQ(client.Amount("Entity", "Cragguard"), 0);
    screen->m_craftingCondition = "monsterHutUnlockedScreen";
}

// Two monsters of different kinds make nothing: the merge says so, sends nothing, keeps both and empties its
// sides again.
TEST(MergeTest, AMergeThatMakesNothingSaysSoAndKeepsBothMonsters)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(OpenMerge(client)) << client.DescribeState();
    CraftingScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Engine::SceneObject*> left = Entries(client, "Left", "Sproutling");
    ASSERT_FALSE(left.empty());
    ASSERT_TRUE(client.Press(*left.front()));
    ASSERT_TRUE(client.RunUntil([&] { return screen->Selected(CombinerStageSelectionSlotType::Left) != nullptr; }));
    // The lists are made again once a side is filled.
    client.Frames(5);
    const std::vector<Engine::SceneObject*> right = Entries(client, "Right", "Cinderpup");
    ASSERT_FALSE(right.empty());
    ASSERT_TRUE(client.Press(*right.front()));
    // The session's count is awaited here and not the merge flag, because this pair never sets
    // that flag.
    ASSERT_TRUE(client.RunUntil([&] { return Components() == 2U; }));
    EngineLib::ModelContext& model = *screen->modelContext();
    // The flag is already false before the pick, so the screen gets some frames in which it could
    // wrongly turn true.
    client.Frames(5);
    EXPECT_FALSE(Flag(model, "CanCraft")) << "no recipe takes a Sproutling and a Cinderpup";

    const std::size_t rows = EntityRows(client);
    const auto sprouts = client.Amount("Entity", "Sproutling");
    const auto pups = client.Amount("Entity", "Cinderpup");
    // Called directly and not through a hold on the button, so the screen's own answer to a pair
    // without a result is what gets tested.
    screen->OnCraftClicked();
    ASSERT_TRUE(client.RunUntilScreen("AlertScreen")) << client.DescribeState();
    client.Frames(5);
    EXPECT_EQ(client.LabelText("AlertScreen/Window/Title"), Core::Data::GameText::Get(CraftingScreen::FAILED_TITLE_ID));
    EXPECT_EQ(client.LabelText("AlertScreen/Window/Content"),
              Core::Data::GameText::Get(CraftingScreen::FAILED_TEXT_ID));
    client.Shot("merge-makes-nothing");
    // The total and both amounts are compared with those from before: a lost monster changes all
    // but one of them, and a swap of one kind for another still shows in the amounts.
    EXPECT_EQ(EntityRows(client), rows);
    EXPECT_EQ(client.Amount("Entity", "Sproutling"), sprouts);
    EXPECT_EQ(client.Amount("Entity", "Cinderpup"), pups);
    EXPECT_EQ(Components(), 2U) << "the sides keep their monsters until the player takes them off";
    ASSERT_TRUE(client.TapAlertButton(CraftingScreen::FAILED_BUTTON_ID));
    EXPECT_TRUE(client.RunUntilScreen(MERGE));
}

// The gear merge from the village button to the paid, sure result: two blades have two possible
// outcomes, the player picks one, and exactly that one must be made.
TEST(MergeTest, ANewPlayersTwoBladesMergeSurelyIntoThePickedPieceForALockStone)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    // The sure merge costs one of these stones, and the test later expects none left, so the
    // player must start with exactly one.
    ASSERT_EQ(client.Amount("UniqueResource", "MorvaneLockTier1"), 1);
    auto stages = client.Systems()->GetSystem<Scripts::IStageManager>();
    auto transitions = client.Systems()->GetSystem<Scripts::ITransitionManager>();
    ASSERT_TRUE(client.Tap("VillageScreen/Merges/Gear") && client.RunUntilScreen(GEAR_MERGE));
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            // The right list is the one counted here; two blades in it mean that the lists are
            // filled and a pair can be pressed.
            return stages->GetCurrentStage() == stages->GetStageInstance<Scripts::EquipCraftStage>() &&
                   !transitions->isTransitioning() && Entries(client, "Right", "TwigBlade", GEAR_MERGE).size() == 2U;
        }))
        << "the gear merge offers the blades a new player brings";
    client.Frames(30);
    client.Shot("forge");
    CraftingScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Engine::SceneObject*> left = Entries(client, "Left", "TwigBlade", GEAR_MERGE);
    ASSERT_EQ(left.size(), 2U);
    const Row first = RowOf(*left[0]);
    ASSERT_TRUE(client.Press(*left[0]));
    ASSERT_TRUE(client.RunUntil([&] { return screen->Selected(CombinerStageSelectionSlotType::Left) == first; }));
    const std::vector<Engine::SceneObject*> right = Entries(client, "Right", "TwigBlade", GEAR_MERGE);
    // The blade already on the left is offered here as well, so the entry with the other row is
    // pressed.
    ASSERT_TRUE(client.Press(RowOf(*right[0]) == first ? *right[1] : *right[0]));
    EngineLib::ModelContext& model = *screen->modelContext();
    ASSERT_TRUE(client.RunUntil([&] { return Flag(model, "CanCraft"); }));

    // Two results: the second is picked, which shows the sure merge's button.
    auto* previews = client.Find(std::string(GEAR_MERGE) + "/Outcome/Previews")->GetComponent<Scripts::UICollection>();
    std::shared_ptr<Core::Data::Obtainable> result;
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            // The length is checked first, because index 1 exists only with two previews. The
            // lookup comes last and also fills `result`, so once the wait ends the second
            // preview's outcome is known.
            return previews->Length() == 2 && (*previews)[1]->ActiveInHierarchy() &&
                   (*previews)[1]->GetComponent<EngineLib::ModelContext>()->SearchWithKey("Instance", result);
        }));
    client.Frames(2);
    Engine::SceneObject& picked = *(*previews)[1];
    // Which outcome stands second is not fixed here, so it is read from the preview. Anything but
    // the boots is taken for the bracer, and the amounts checked after paying would show a wrong
    // guess.
    const std::string pickedName = result->subType == Core::GetID("GlowcapBoots") ? "GlowcapBoots" : "ThornBracer";
    const std::string otherName = pickedName == "GlowcapBoots" ? "ThornBracer" : "GlowcapBoots";
    // The preview is a button without a picture of its own; the player taps its frame.
    ASSERT_TRUE(client.Press(*picked.FindChild("Frame")));
    // Set by picking a preview; the button that opens the popup is tapped only after this.
    ASSERT_TRUE(client.RunUntil([&] { return Flag(model, "GuaranteeSelected"); }));

    EXPECT_EQ(client.LabelText(std::string(GEAR_MERGE) + "/Guarantee/Button/Caption"), "Choose");
    ASSERT_TRUE(client.Tap(std::string(GEAR_MERGE) + "/Guarantee/Button"));
    ASSERT_TRUE(client.RunUntilScreen("CraftingGuaranteePopup"));
    // The popup says what the sure merge costs, in the result's price and in gems, and what the stones are.
    ASSERT_TRUE(
        client.RunUntil([&] { return client.FindAll("CraftingGuaranteePopup/Window/Price/Cost").size() == 3U; }))
        << "coins, moonstones and a copper lock stone";
    EXPECT_EQ(client.FindAll("CraftingGuaranteePopup/Window/PremiumPrice/Cost").size(), 1U);
    EXPECT_EQ(client.LabelText("CraftingGuaranteePopup/Window/StonesCaption"), "Your lock stones");
    EXPECT_TRUE(client.RunUntil(
        [&] { return client.FindAll("CraftingGuaranteePopup/Window/Currencies/Currency").size() == 5U; }));
    client.Frames(3);
    client.Shot("forge-sure-merge");
    client.ExpectFullSizeInEachLanguage("CraftingGuaranteePopup/Window/PayGems/Caption", "MergeGuaranteePayGems",
                                        "forge-pay-gems");
    // Read just before paying, so that the difference further down is the price of this merge
    // alone.
    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.Tap("CraftingGuaranteePopup/Window/Pay"));
    // Waits for the picked piece by name. The other outcome must stay at zero, which is what sets
    // this merge apart from one that draws its result.
    ASSERT_TRUE(client.RunUntil([&] { return client.Amount("Entity", pickedName) == 1; })) << client.DescribeState();
    EXPECT_EQ(client.Amount("Entity", otherName), 0);
    EXPECT_EQ(client.Amount("Entity", "TwigBlade"), 0);
    EXPECT_EQ(client.Amount("UniqueResource", "MorvaneLockTier1"), 0) << "the sure merge took the lock stone";
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            return screen->Selected(CombinerStageSelectionSlotType::Left) == nullptr &&
                   screen->Selected(CombinerStageSelectionSlotType::Right) == nullptr && !Flag(model, "CanCraft");
        }))
        << "the used blades leave the sides";
    // The blades and the stone are checked above; of the coins exactly 150 must go, so 1000 before
    // would leave 850.
    EXPECT_EQ(client.Amount("Currency", "Coins"), coins - 150) << "the price shown is the price taken";
    auto* stage = stages->GetStageInstance<Scripts::EquipCraftStage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            // The stage is asked apart from the screen, since a cleared selection does not show
            // that the drawn entities are gone too.
            return stage->EntityAt(CombinerStageSelectionSlotType::Left) == nullptr &&
                   stage->EntityAt(CombinerStageSelectionSlotType::Right) == nullptr;
        }))
        << "nor are they drawn on the stones";
    client.Frames(30);
    client.Shot("forge-after-sure-merge");
    // The sure merge tells what it made, as a drawn merge does.
    EXPECT_EQ(client.CloseRewardScreen(), std::vector<std::string>{Core::Data::GameText::Get(pickedName + "Name")});
    // The sure merge's button keeps its caption whenever it shows again.
    if (client.Find(std::string(GEAR_MERGE) + "/Guarantee/Button") != nullptr)
    {
        // Checked only when the button is there: with the sides emptied it may be hidden, and that
        // is no failure.
        EXPECT_EQ(client.LabelText(std::string(GEAR_MERGE) + "/Guarantee/Button/Caption"), "Choose");
    }
}

} // namespace
