// The road from a scroll in the village to a dungeon walk: the party is
// checked, a party with room for more units is asked to confirm, and behind a
// loading transition the server is told of the start, the inventory is
// synchronised and the walk is shown on the dungeon stage.

#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "CoreLib/Log/Debug.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/Screens/Expedition/ExpeditionPopups.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Scripts::Actions
{

namespace
{

using Core::ContextContainer;
using Core::Actions::ActionArgument;
using Core::Systems::IGameSystems;

/// Where the launch stands, shared by its body and the transition's condition.
struct Launching
{
    /// Completes when the dungeon stage has shown the walk, or at once when the start failed.
    Core::AwaitToken<bool> shown;
    // Set once `shown` holds the token or result of this launch. The transition's condition tests
    // it first, since before that `shown` says nothing about the walk.
    bool begun = false;
};

/// The body behind the cover. Whatever happens, `launching` ends, so the transition always lifts.
Core::Task<> LaunchBody(IGameSystems* systems, Core::InventoryRow scroll, std::shared_ptr<Launching> launching)
{
    // The caller drops the task, so nobody would see an exception that left this body. It is
    // caught here so that the code at the end can still release the transition.
    try
    {
        const auto session = Session(*systems);
        // This pointer aims at the loadout inside the session but shares ownership of the session
        // itself, so the session stays alive as long as the run holds the party. Without a session
        // the party is null.
        std::shared_ptr<Core::PartyVariable> party =
            session != nullptr ? std::shared_ptr<Core::PartyVariable>(session, &session->playerLoadout) : nullptr;
        const std::shared_ptr<Quarrin::QuarrinDungeonSession> walk =
            co_await Quarrin::StartExpeditionRun(*systems, std::move(party), scroll);
        if (walk != nullptr)
        {
            RefreshInventoryViews(*systems);
            const auto stages = systems->GetSystem<IStageManager>();
            // The cast gives null both when no stage was pushed and when the stage is of another
            // kind. The throw below then leads to the handler, which logs it, and on to the
            // release at the end.
            auto* stage =
                dynamic_cast<Dungeons::IDungeonStage*>(stages->PushStage(Dungeons::IDungeonStage::STAGE_NAME));
            if (stage == nullptr)
            {
                throw std::logic_error("There is no dungeon stage to walk on");
            }
            // The token is stored before `begun` is set, so the condition cannot take the unused
            // first token for the stage's own.
            launching->shown = stage->Setup(walk);
            launching->begun = true;
            if (IScreenStack* layer = DefaultLayer(*systems))
            {
                // Clears the screens above the village before the push, so the expedition screen
                // does not pile up on those that led here.
                layer->PopAllScreensAbove<VillageScreen>(false);
                const std::int32_t level = scroll->level;
                // The screen is created by name and known only as a UIScreen, so it is set up only
                // if it turns out to be an expedition screen. The lambda captures copies of the
                // walk and the level and needs nothing from this frame.
                layer->PushScreen<UIScreen>(std::string(Dungeons::IExpeditionScreen::SCREEN_NAME),
                                            [walk, level](UIScreen& screen)
                                            {
                                                if (auto* expedition =
                                                        dynamic_cast<Dungeons::IExpeditionScreen*>(&screen))
                                                {
                                                    expedition->Setup({walk, level});
                                                }
                                                screen.transitioner().Skip();
                                            });
            }
            co_return;
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    // Reached when there is no walk or something was thrown. If the error came after the stage was
    // set up, `begun` is already true and the stage's own token keeps deciding when the cover
    // lifts.
    if (!launching->begun)
    {
        launching->shown.SetResult(true);
        launching->begun = true;
    }
}

/// Starts the walk of `scroll` with the session's party behind a loading transition. A scroll without a display package
/// has no dungeon to show: nothing is sent and the row keeps its type.
void LaunchExpedition(IGameSystems& systems, Core::InventoryRow scroll)
{
    const auto gameData = Core::SharedGameDataReference(systems)->Ref();
    // `scroll` must not be null, as it is dereferenced here; StartExpedition turns away a null row
    // before calling. This check comes before the transition, so a refused scroll shows no loading
    // cover.
    if (gameData == nullptr || gameData->GetData<Core::Data::DisplayPackageData>(scroll->subType, true) == nullptr)
    {
        Core::Debug::LogError("StartExpedition asked to launch from an item without a display package defined, ID: " +
                              std::to_string(scroll->subType));
        return;
    }
    auto launching = std::make_shared<Launching>();
    // This only starts the coroutine and returns. LaunchBody takes its arguments by value, so it
    // does not depend on the lambda surviving its waits; `systems` is held by reference and must
    // outlive the launch.
    ITransitionManager::LoadingAction body = [&systems, scroll, launching]
    { static_cast<void>(LaunchBody(&systems, scroll, launching)); };
    const auto transitions = Optional<ITransitionManager>(systems);
    if (transitions == nullptr)
    {
        // With no transition manager the launch runs uncovered, and nothing polls `launching`.
        body();
        return;
    }
    // The two operations are joined as bits of one byte. The condition lifts the cover only when
    // the launch has begun and its token is complete, in that order.
    transitions
        ->SetNextLoadingOperation(
            static_cast<TransitionOperation>(static_cast<std::uint8_t>(TransitionOperation::ClearCache) |
                                             static_cast<std::uint8_t>(TransitionOperation::SendPendingRequests)))
        .PlayTransition(std::move(body), [launching] { return launching->begun && launching->shown.IsComplete(); });
}

/// The scroll's row: under "Instance" of the target, a model context or a plain dictionary.
Core::InventoryRow TargetScroll(const ContextContainer& context, bool& hasTarget)
{
    // `hasTarget` keeps two failures apart for the caller: no target at all, where StartExpedition
    // returns quietly, and a target without an inventory row, which it logs.
    Core::InventoryRow row;
    if (const Core::Value* value = context.Find(Core::GetID(TARGET)))
    {
        if (const std::shared_ptr<Core::ValueMap>* map = value->GetMap(); map != nullptr && *map != nullptr)
        {
            // A dictionary counts as a target even when it has no "Instance" entry; the result is
            // then a null row, and the screen item route is not tried.
            hasTarget = true;
            const auto found = (*map)->find(std::string(INSTANCE));
            return found != (*map)->end() ? found->second.GetObject<Core::Storage::InventoryInstance>() : nullptr;
        }
    }
    EngineLib::ModelContext* target = ItemContext(context, TARGET);
    hasTarget = target != nullptr;
    Search(target, std::string(INSTANCE), row);
    return row;
}

void PushNoUnitsAlert(IGameSystems& systems)
{
    IScreenStack* layer = DefaultLayer(systems);
    if (layer == nullptr)
    {
        return;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get("NoUnitsEquippedTitleID"),
                                       Core::Data::GameText::Get("NoUnitsEquippedDescID"));
    // Each button looks up the layer again when pressed instead of keeping the pointer from now,
    // since the press comes at some later time.
    setup.AddButton("Okay",
                    [&systems]
                    {
                        if (IScreenStack* top = DefaultLayer(systems))
                        {
                            top->PopScreen();
                        }
                    });
    setup.AddButton("LeaderboardDisplayScreenEditLoadout",
                    [&systems]
                    {
                        if (IScreenStack* top = DefaultLayer(systems))
                        {
                            // Pop first, then push: in the other order the pop would hit the equip
                            // screen just opened.
                            top->PopScreen();
                            top->PushScreen<UIScreen>("PlayerEquipScreen", {});
                        }
                    });
    layer->PushScreen<AlertScreen>([setup](AlertScreen& alert) { alert.Setup(setup); });
}

// Checks the party, then the target, then the room left with the leaders, and launches or asks for
// confirmation. The party comes first, so a player without units gets the alert whatever the
// target is.
class StartExpedition final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        const auto session = Session(systems);
        const Core::EntityPtr loadout = session != nullptr ? session->playerLoadout.Value() : nullptr;
        std::vector<Core::EntityPtr> members;
        if (loadout != nullptr)
        {
            loadout->GetChildren("Unit", members);
        }
        // A missing session or loadout also leaves the list empty. Past this check `loadout` is
        // therefore known to be non-null, and it is used below without another test.
        if (members.empty())
        {
            PushNoUnitsAlert(systems);
            return;
        }
        bool hasTarget = false;
        const Core::InventoryRow scroll = TargetScroll(context, hasTarget);
        if (!hasTarget)
        {
            return;
        }
        if (scroll == nullptr)
        {
            Core::Debug::LogError("StartExpedition needs a target that is a Inventory Instance, it got something else");
            return;
        }
        // The same vector now takes the leaders. The popup is given this list, so the units
        // gathered above must not remain in it.
        members.clear();
        loadout->GetChildren("Leader", members);
        const auto entities = Optional<Core::IEntityManager>(systems);
        for (const Core::EntityPtr& leader : members)
        {
            // Without an entity manager each leader counts as having no slot, so nobody is asked
            // and the launch goes ahead.
            const Core::SlotInstance* slot =
                entities != nullptr ? entities->GetEquipmentSlot(*leader, "Unit") : nullptr;
            // A slot with limit 3 and 2 consumed has room and leads to the popup; with 3 of 3
            // consumed the leader is passed over, as is one without a "Unit" slot.
            if (slot == nullptr || slot->GetLimit() <= slot->GetConsumed())
            {
                continue;
            }
            // A leader with room for more units: the player confirms before setting out with fewer.
            if (IScreenStack* layer = DefaultLayer(systems))
            {
                // The callback holds its own copy of the row pointer, because Execute will have
                // returned by the time the player confirms.
                ExpeditionConfirmationPopup::SetupParameters setup(members, [&systems, scroll]
                                                                   { LaunchExpedition(systems, scroll); });
                layer->PushScreen<ExpeditionConfirmationPopup>([setup](ExpeditionConfirmationPopup& popup)
                                                               { popup.Setup(setup); });
            }
            // The first leader with room ends the search: one popup speaks for the whole party,
            // and launching is left to its callback.
            return;
        }
        LaunchExpedition(systems, scroll);
    }
};

} // namespace

// The name must also stand in the table of QuarrinActionLibrary, or the action is not registered.
std::vector<NamedAction> ExpeditionActions()
{
    return {{"StartExpedition", std::make_shared<StartExpedition>()}};
}

} // namespace Scripts::Actions
