/*
 * Startup routines that put the player back into, or for the first time into, a dungeon walk, and
 * the choice between the restoring ones. ChooseDungeonFlow prefers a stored walk to a mere running
 * dungeon row in the inventory. Each flow readies the village and the dungeon stage, builds a
 * session from an inventory row, pushes stage and expedition screen through EnterDungeon, waits
 * for both, then pops the overlay. Failures travel as null pointers and already completed tokens,
 * so a missing system ends a wait instead of hanging startup. The stored-walk flow also replays
 * the entered tiles between BeginRestore and EndRestore.
 */
#include "Scripts/Flows/DungeonFlows.h"

#include <algorithm>
#include <string>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/Dungeons/QuarrinRoomLibrary.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{

namespace
{

using Core::Systems::GameSystems;
using Quarrin::QuarrinDungeonSession;

// A row's type tells the flows what state it is in: starting the intro scroll changes its row from
// the first id to the second, and ChooseDungeonFlow looks for rows of the second.
constexpr std::int32_t SCROLL_TYPE = Core::GetID("Scroll");
constexpr std::int32_t DUNGEON_TYPE = Core::GetID("Dungeon");

// The returned pointer aliases the session: it points at the playerLoadout member but shares
// ownership of the whole SessionData, so a walk holding it keeps the session alive. A null session
// gives a null party.
std::shared_ptr<Core::PartyVariable> Party(const std::shared_ptr<ModelBinding::SessionData>& session)
{
    return session != nullptr ? std::shared_ptr<Core::PartyVariable>(session, &session->playerLoadout) : nullptr;
}

void LogFlowEvent(std::string_view name)
{
    if (auto analytics = GameSystems::Get<Core::IAnalyticsManager>())
    {
        analytics->LogEvent(name);
    }
}

/// Waits until the village is shown, no screen is on its way and the dungeon stage is there to push.
Engine::Routine WaitForVillageAndDungeonStage()
{
    // The systems are looked up again on each check, so one that is registered late is still
    // found, and no pointer is kept between checks.
    co_yield Engine::Waits::Until{
        []
        {
            auto screens = GameSystems::Get<IScreenManager>();
            auto stages = GameSystems::Get<IStageManager>();
            if (screens == nullptr || stages == nullptr || screens->AnyScreenTransitioning())
            {
                return false;
            }
            const VillageScreen* village = screens->GetLayer({})->GetScreenInStack<VillageScreen>();
            // With no village screen on the stack, the answer depends on whether this client has
            // one at all: if it does, the wait goes on; if it does not, the village counts as
            // shown, or the wait would never end.
            const bool villageShown = village != nullptr ? village->isPushed() : !DefaultFlow::HasVillageScreen();
            return villageShown && stages->GetStageInstance(Dungeons::IDungeonStage::STAGE_NAME) != nullptr;
        }};
}

/// The walk on the dungeon stage with the expedition screen above it. Both waits end, also when the stage is
/// missing (logged).
struct EnteredDungeon
{
    // Not owned. Null when the push failed or gave a stage of another kind; it stays set when only
    // the walk was missing, so a flow that needs both must test both.
    Dungeons::IDungeonStage* stage = nullptr;
    Core::AwaitToken<bool> shown;
    ScreenToken screen;
};

EnteredDungeon EnterDungeon(const std::shared_ptr<QuarrinDungeonSession>& walk, std::int32_t level)
{
    EnteredDungeon entered;
    auto stages = GameSystems::Get<IStageManager>();
    // dynamic_cast passes null through, so a failed push and a stage of the wrong type end in the
    // same null test below.
    entered.stage = stages != nullptr
                        ? dynamic_cast<Dungeons::IDungeonStage*>(stages->PushStage(Dungeons::IDungeonStage::STAGE_NAME))
                        : nullptr;
    if (entered.stage == nullptr || walk == nullptr)
    {
        Core::Debug::LogError("The walk cannot be shown without its dungeon stage");
        // Both tokens are completed by hand because the flows wait on them without testing for
        // failure first; an unset token would leave the overlay up for good.
        entered.shown.SetResult(false);
        entered.screen.SetResult({});
        return entered;
    }
    entered.shown = entered.stage->Setup(walk);
    auto screens = GameSystems::Get<IScreenManager>();
    if (screens == nullptr)
    {
        entered.screen.SetResult({});
        return entered;
    }
    // The setup callback captures the walk by value, so the session lives until the screen has
    // received it, whenever that happens.
    entered.screen = screens->GetLayer({})->PushScreen<UIScreen>(
        std::string(Dungeons::IExpeditionScreen::SCREEN_NAME),
        [walk, level](UIScreen& screen)
        {
            if (auto* expedition = dynamic_cast<Dungeons::IExpeditionScreen*>(&screen))
            {
                expedition->Setup({walk, level});
            }
        });
    return entered;
}

/// Whether the stage's scene object is active; a stage that could not be pushed has nothing to wait for.
bool StageActive(const EnteredDungeon& entered)
{
    const auto* component = dynamic_cast<const Engine::Component*>(entered.stage);
    return component == nullptr || component->Object().ActiveInHierarchy();
}

/// The walk of `item`, made as the expedition start makes it; null, logged, when it cannot be made.
std::shared_ptr<QuarrinDungeonSession> MakeWalk(const Core::InventoryRow& item)
{
    // Building the session can throw on bad data. Turning that into null keeps the flow going:
    // EnterDungeon accepts a null walk and completes its tokens, so startup still reaches its end.
    try
    {
        auto systems = GameSystems::StaticInstance();
        return Core::CreateDungeonSession<QuarrinDungeonSession>(
            *item, Party(GameSystems::Get<ModelBinding::SessionData>()), *systems);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    return nullptr;
}

// Null covers both a missing inventory and an id that no row carries; callers treat the two alike.
// Null entries in the list are skipped.
Core::InventoryRow RowById(std::int64_t id)
{
    auto inventory = GameSystems::Get<Core::IInventoryManager>();
    if (inventory == nullptr)
    {
        return nullptr;
    }
    const Core::InventoryRows rows = inventory->GetInstances();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [id](const Core::InventoryRow& row) { return row != nullptr && row->id == id; });
    return found != rows.end() ? *found : nullptr;
}

void RefreshInventoryViews()
{
    if (auto session = GameSystems::Get<ModelBinding::SessionData>())
    {
        static_cast<void>(session->UpdateInventoryScriptables());
    }
}

// Fires the party's listeners without assigning a value: the walk works on this same variable, so
// its views must be told to read it again.
void AnnounceParty()
{
    if (auto session = GameSystems::Get<ModelBinding::SessionData>())
    {
        session->playerLoadout.InvokeOnValueChanged();
    }
}

// Goes from the row's subType to its display package, then to the text id stored there. Any
// missing link yields an empty string, so the prompt can still be shown.
std::string ScrollName(const Core::InventoryRow& item)
{
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    const auto package =
        gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(item->subType, false) : nullptr;
    const std::string* nameId =
        package != nullptr && package->contents.has_value() ? package->contents->Find("locNameId") : nullptr;
    return nameId != nullptr ? Core::Data::GameText::Get(*nameId) : std::string();
}

ScreenToken PushLightLoadingScreen()
{
    if (IScreenStack* overlay = Alerts::Layer(ScreenManager::OVERLAY_LAYER_NAME))
    {
        return overlay->PushScreen(ScreenRequest::Named(Alerts::LIGHT_LOADING_SCREEN));
    }
    // Without an overlay layer the caller gets a token that is already complete, so its wait
    // passes at once.
    ScreenToken none;
    none.SetResult({});
    return none;
}

/// The village shown beneath the walk, and the dungeon stage there to push; behind the light loading screen
/// when asked.
Engine::Routine ReadyTheDungeon(bool behindLoadingScreen)
{
    if (behindLoadingScreen)
    {
        ScreenToken loading = PushLightLoadingScreen();
        // The loading screen has to be fully up before the village is shown beneath it, otherwise
        // the player would see the village appear.
        co_yield Engine::Waits::Until{[loading] { return loading.IsComplete(); }};
    }
    co_yield DefaultFlow::WaitForVillageStage();
    DefaultFlow::ShowVillage();
    co_yield WaitForVillageAndDungeonStage();
    co_yield Engine::Waits::NextFrame{};
}

/// Asks whether a walk of a dungeon with optional content is to be rebuilt; true unless the player cancels.
Engine::Routine AskToContinue(Core::InventoryRow item, std::shared_ptr<bool> wanted)
{
    // Keys and values are paired by position, so the two arrays must keep the same length and
    // order.
    const std::string keys[] = {"{scrollName}"};
    const std::string values[] = {ScrollName(item)};
    const std::string text = Core::Data::GameText::GetSubstitution("DungeonInProgressDesc", keys, values);
    ScreenToken alert =
        Alerts::Show(ScreenManager::OVERLAY_LAYER_NAME, "DungeonInProgressTitle", {},
                     {{"CANCEL", [wanted] { *wanted = false; }}, {"CONTINUE", [wanted] { *wanted = true; }}}, text);
    co_yield Engine::Waits::Until{[alert] { return alert.IsComplete(); }};
    const Engine::Handle<UIScreen> shown = alert.Result();
    // Waits for the answer by waiting for the alert to be gone: its handle is empty, or it is
    // neither pushed nor still animating out. An alert that never appeared also passes, leaving
    // the caller's preset answer.
    co_yield Engine::Waits::Until{
        [shown] { return shown.Get() == nullptr || (!shown->isPushed() && !shown->transitioner().isTransitioning()); }};
}

/// Gives the stored walk up with the server: true when the server agreed, and the walk and its row are gone.
Engine::Routine CancelWalk(Quarrin::StoredWalk walk, std::shared_ptr<bool> cancelled)
{
    // The order matters: the server must agree before anything local is deleted. On a missing
    // connection, failed request or other reply the routine leaves early, with the flag false and
    // the stored walk and row untouched.
    auto connection = GameSystems::Get<Core::IConnectionManager>();
    if (connection == nullptr)
    {
        Core::Debug::LogError("Failed to clear pending dungeon session from server");
        co_return;
    }
    auto request = std::make_shared<Shared::NetMessages::CancelCurrentDungeonRequest>();
    request->originItemId = walk.itemCreatedFromID;
    Core::Task<Core::ResponsePtr> reply = connection->SendRequest(request);
    co_yield Engine::Waits::Until{[reply] { return reply.IsCompleted(); }};
    // Success is tested before Get, since a failed task has no reply to read; the cast then turns
    // down replies of any other kind.
    if (!reply.IsCompletedSuccessfully() || std::dynamic_pointer_cast<Core::SuccessResponse>(reply.Get()) == nullptr)
    {
        Core::Debug::LogError("Failed to clear pending dungeon session from server");
        co_return;
    }
    if (auto blobs = GameSystems::Get<Core::IBlobManager>())
    {
        try
        {
            blobs->Delete(connection->storageData().userId.Value(), Quarrin::QuarrinDungeonManager::STORAGE_KEY);
        }
        catch (const std::exception& error)
        {
            // The server has let go of the walk; the row of the item it came from is still taken off below.
            Core::Debug::LogException(error);
        }
    }
    if (auto inventory = GameSystems::Get<Core::IInventoryManager>())
    {
        const Core::InventoryRow row = RowById(walk.itemCreatedFromID);
        // Held until the end of the block, so the removal happens inside the inventory context. A
        // row that is already gone is no failure.
        const Core::InventoryContext scope = inventory->GetContext();
        Core::ContextContainer context;
        if (row != nullptr)
        {
            inventory->Remove(row, context);
        }
    }
    *cancelled = true;
}

} // namespace

// Without an intro scroll in the inventory this is just the default flow.
Engine::Routine FirstTimeFlow::ApplicationStart()
{
    auto inventory = GameSystems::Get<Core::IInventoryManager>();
    const auto scrolls =
        inventory != nullptr ? inventory->GetInstances(SCROLL_TYPE, Core::GetID(INTRO_SCROLL)) : nullptr;
    if (scrolls == nullptr || scrolls->empty())
    {
        co_yield DefaultFlow().ApplicationStart();
        co_return;
    }
    const Core::InventoryRow item = scrolls->front();
    {
        // From here the row is a running dungeon: a restart before the walk is stored starts it again.
        const Core::InventoryContext scope = inventory->GetContext();
        inventory->ChangeType(item, DUNGEON_TYPE);
    }
    // The reply is not awaited: the walk is built locally from the row, so entering the dungeon
    // does not depend on the connection.
    if (auto connection = GameSystems::Get<Core::IConnectionManager>())
    {
        auto start = std::make_shared<Shared::NetMessages::StartDungeonRequest>();
        start->scrollId = item->id;
        static_cast<void>(connection->SendRequest(start));
    }
    RefreshInventoryViews();
    co_yield ReadyTheDungeon(false);

    const EnteredDungeon entered = EnterDungeon(MakeWalk(item), item->level);
    // If the stage is missing, both tokens are complete and StageActive answers true, so this wait
    // passes and the null test below skips the update.
    co_yield Engine::Waits::Until{
        [entered] { return entered.shown.IsComplete() && StageActive(entered) && entered.screen.IsComplete(); }};
    if (entered.stage != nullptr)
    {
        co_yield entered.stage->ForceUpdateState();
    }
    co_yield Engine::Waits::EndOfFrame{};
    AnnounceParty();
    DefaultFlow::PopOverlay();
    LogFlowEvent("first_time_flow_started");
}

Engine::Routine DungeonRestorationFlow::ApplicationStart()
{
    const Core::InventoryRow item = RowById(m_walk.itemCreatedFromID);
    if (item == nullptr)
    {
        co_yield DefaultFlow().ApplicationStart();
        co_return;
    }
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    const auto dungeon =
        gameData != nullptr ? gameData->GetData<Core::Data::DungeonDefinition>(item->subType, false) : nullptr;
    // Starts true, so a dungeon without optional content is restored without a question.
    auto wanted = std::make_shared<bool>(true);
    if (dungeon != nullptr && dungeon->optionalContent.value_or(false))
    {
        co_yield AskToContinue(item, wanted);
    }
    if (!*wanted)
    {
        co_yield DefaultFlow::WaitForVillageStage();
        auto cancelled = std::make_shared<bool>(false);
        co_yield CancelWalk(m_walk, cancelled);
        // Only a confirmed cancel ends the flow here. If the server refused or could not be
        // reached, control falls through and the walk is restored despite the player's wish, since
        // it still exists on both sides.
        if (*cancelled)
        {
            // The dungeon's row has gone from the bag, and the session's views follow every change of the bag.
            RefreshInventoryViews();
            DefaultFlow::ShowVillage();
            co_yield Engine::Waits::EndOfFrame{};
            Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME);
            co_return;
        }
    }

    co_yield ReadyTheDungeon(true);

    // Nothing is stored until the replay has ended: a kill in mid-replay finds the stored walk whole.
    const std::shared_ptr<QuarrinDungeonSession> walk = MakeWalk(item);
    if (walk != nullptr)
    {
        // Must come before EnterDungeon, so that the stage and screen are set up with a walk
        // already marked as restoring.
        walk->BeginRestore(m_walk);
    }
    const EnteredDungeon entered = EnterDungeon(walk, item->level);
    co_yield Engine::Waits::Until{[entered] { return entered.shown.IsComplete() && entered.screen.IsComplete(); }};
    co_yield Engine::Waits::Seconds{1.0};

    // The result of shown may be read here because the wait above has completed it; false means
    // the stage could not present the walk, and then no tile is replayed.
    if (walk != nullptr && entered.stage != nullptr && entered.shown.Result())
    {
        auto rooms = std::dynamic_pointer_cast<Dungeons::QuarrinRoomLibrary>(GameSystems::Get<Core::IRoomLibrary>());
        if (rooms != nullptr)
        {
            // Set before the replay starts, because the combat executor reads the flag when a room
            // begins: with it set, fights are computed unseen instead of loading the combat stage.
            rooms->SetFastForwarding(true);
        }
        Dungeons::IDungeonStage* stage = entered.stage;
        Core::Task<> replay =
            walk->ReplayTiles(m_walk.tilesEntered, [stage](std::int32_t tile) { return stage->SimulateMove(tile); });
        co_yield Engine::Waits::Until{[replay] { return replay.IsCompleted(); }};
        if (rooms != nullptr)
        {
            // Cleared after a failed replay too, or later fights in this session would never be
            // shown.
            rooms->SetFastForwarding(false);
        }
        if (!replay.IsCompletedSuccessfully())
        {
            Core::Debug::LogError("The stored walk could not be replayed to its end");
        }
        // Every BeginRestore is matched by one EndRestore, here or in the branch below, and its
        // argument tells the walk whether the replay reached the last tile.
        walk->EndRestore(replay.IsCompletedSuccessfully());
        co_yield stage->ForceUpdateState();
    }
    else if (walk != nullptr)
    {
        walk->EndRestore(false);
    }

    RefreshInventoryViews();
    co_yield Engine::Waits::EndOfFrame{};
    AnnounceParty();
    DefaultFlow::PopOverlay();
    LogFlowEvent("dungeon_restoration_flow_complete");
}

// For a running dungeon row with no stored walk, as after a stop between the row's type change and
// the first store. There are no tiles to replay, so the walk is made afresh from the row and
// neither BeginRestore nor EndRestore is called.
Engine::Routine DungeonRestorationFromErrorFlow::ApplicationStart()
{
    co_yield ReadyTheDungeon(true);

    const EnteredDungeon entered = EnterDungeon(MakeWalk(item), item->level);
    co_yield Engine::Waits::Until{[entered] { return entered.shown.IsComplete() && entered.screen.IsComplete(); }};
    co_yield Engine::Waits::EndOfFrame{};
    DefaultFlow::PopOverlay();
    LogFlowEvent("dungeon_restoration_from_error_flow_complete");
}

// Returns null when no dungeon needs restoring. A stored walk decides alone: if it cannot be
// restored the result is null, even when a running dungeon row is in the inventory, and the row is
// not tried instead.
std::shared_ptr<IGameFlow> ChooseDungeonFlow(Core::IInventoryManager& inventory)
{
    auto manager = std::dynamic_pointer_cast<Quarrin::QuarrinDungeonManager>(GameSystems::Get<Core::IDungeonManager>());
    if (manager != nullptr && manager->storedWalk().has_value())
    {
        // A stored walk that cannot be replayed (its row gone or of another kind) has been logged: the player
        // starts in the village.
        std::optional<Quarrin::StoredWalk> walk = manager->RestorableWalk(inventory);
        return walk.has_value() ? std::make_shared<DungeonRestorationFlow>(std::move(*walk)) : nullptr;
    }
    const Core::InventoryRows dungeons = inventory.GetInstances(DUNGEON_TYPE);
    if (!dungeons.empty())
    {
        // With several running rows only the first is entered; the others stay in the inventory.
        return std::make_shared<DungeonRestorationFromErrorFlow>(dungeons.front());
    }
    return nullptr;
}

} // namespace Scripts
