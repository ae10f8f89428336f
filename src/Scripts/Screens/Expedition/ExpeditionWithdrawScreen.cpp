/*
 * Works out whether a paid way out of a dungeon walk can be offered, and carries out either kind
 * of exit. Setup must run first: it stores the session and the definition, sets the paid button
 * and starts a task that writes the dungeon's values to the model. Both exits then start a
 * playback on the current dungeon stage, pop the walk's screens and pop the stage, though in a
 * different order. OnPop drops what Setup stored.
 */
#include "Scripts/Screens/Expedition/ExpeditionWithdrawScreen.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    ExpeditionWithdrawScreen, "Scripts.ExpeditionWithdrawScreen", UIScreen,
    QUARRIN_FIELDS(Field<&ExpeditionWithdrawScreen::paidButton>("paidButton", 0)),
    QUARRIN_OPERATIONS(Operation<&ExpeditionWithdrawScreen::OnExitSelected>("OnExitSelected"),
                       Operation<&ExpeditionWithdrawScreen::OnPaidExitSelected>("OnPaidExitSelected")))

namespace
{
using Core::Systems::GameSystems;

// An empty list comes back both for a missing definition and for one without a safe-exit cost, so
// the result alone can't tell "no price" from "nothing to pay". Callers ask HasPrice for that.
std::vector<Core::Data::Obtainable> CostOf(const Core::Data::DungeonDefinition* definition,
                                           const Core::BoostMap& boosts)
{
    if (definition == nullptr || definition->safeExitCost == nullptr)
    {
        return {};
    }
    return Core::Data::DictionaryExtensions::Convert(definition->safeExitCost->obtainables, boosts);
}

bool HasPrice(const Core::Data::DungeonDefinition* definition)
{
    return definition != nullptr && definition->safeExitCost != nullptr;
}

// Null when there is no stage manager or it has no such stage, so both exits test the result and
// still pop the stage without a playback.
DungeonStage* CurrentDungeonStage()
{
    const auto stages = GameSystems::Get<IStageManager>();
    return stages != nullptr ? stages->GetStageInstance<DungeonStage>() : nullptr;
}

/// The walk's screens go, down to and including the expedition screen.
void PopWalkScreens()
{
    if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        manager->GetLayer({})->PopAllScreensAbove<ExpeditionScreen>(true);
    }
}

/// The walk's stage goes, leaving the village.
void PopWalkStage()
{
    if (const auto stages = GameSystems::Get<IStageManager>())
    {
        stages->PopStage();
    }
}

// Both parameters are taken by value because the task outlives the call that starts it: the shared
// pointer keeps the definition alive across the wait.
Core::Task<> WriteDungeon(Engine::Handle<EngineLib::ModelContext> model,
                          std::shared_ptr<const Core::Data::DungeonDefinition> definition)
{
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(definition);
    // The model may be gone by the time the conversion finishes, so the handle is resolved only
    // now, and the values are dropped if it yields null.
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(ExpeditionWithdrawScreen::DUNGEON_KEY, Core::Value(values));
    }
}
} // namespace

void ExpeditionWithdrawScreen::Setup(std::shared_ptr<Core::IDungeonSession> session,
                                     std::shared_ptr<const Core::Data::DungeonDefinition> definition)
{
    dungeonSession = std::move(session);
    dungeonDefinition = std::move(definition);
    const auto data = GameSystems::Get<ModelBinding::SessionData>();
    const auto inventory = GameSystems::Get<Core::IInventoryManager>();
    const auto loadout = data != nullptr ? data->playerLoadout.Value() : nullptr;
    // A named empty map gives the reference below something to bind to when there is no loadout or
    // it has no boosts.
    const Core::BoostMap none;
    const Core::BoostMap& boosts = loadout != nullptr && loadout->boostMap != nullptr ? *loadout->boostMap : none;
    const std::vector<Core::Data::Obtainable> cost = CostOf(dungeonDefinition.get(), boosts);
    if (Engine::UIButton* button = paidButton.Get())
    {
        // A dungeon that names no price has no paid exit: the walk would fail there.
        button->SetIsEnabled(inventory != nullptr && HasPrice(dungeonDefinition.get()) && inventory->CanAfford(cost));
    }
    if (EngineLib::ModelContext* model = modelContext(); model != nullptr && dungeonDefinition != nullptr)
    {
        static_cast<void>(WriteDungeon(model->HandleAs<EngineLib::ModelContext>(), dungeonDefinition));
    }
}

// Needs neither the session nor the definition, so it works even if Setup was given null for both.
void ExpeditionWithdrawScreen::OnExitSelected()
{
    PopWalkScreens();
    // The stage is popped last, so the death runs behind whatever room the playback still has.
    if (auto* stage = CurrentDungeonStage())
    {
        static_cast<void>(stage->Playback().PlayerDeath());
    }
    PopWalkStage();
}

// Everything that can refuse the exit comes before the first change. With a null safeExitCost, for
// instance, HasPrice is false and the method returns with screens and stage untouched.
void ExpeditionWithdrawScreen::OnPaidExitSelected()
{
    const std::shared_ptr<Core::IDungeonSession> session = dungeonSession;
    const auto systems = GameSystems::StaticInstance();
    if (session == nullptr || systems == nullptr || !HasPrice(dungeonDefinition.get()))
    {
        return;
    }
    // The boosts are looked up in three steps: the map in the walk's own context, then the global
    // map of the session data, then an empty one.
    std::shared_ptr<Core::BoostMap> boosts;
    if (const Core::Value* stored = session->GetContext().Find(Core::Data::Consts::BoostMap))
    {
        boosts = stored->GetObject<Core::BoostMap>();
    }
    if (boosts == nullptr)
    {
        Core::Debug::LogError("Paid Exit without a boost map defined? That's not good");
        const auto data = GameSystems::Get<ModelBinding::SessionData>();
        boosts = data != nullptr ? data->globalBoostMap.Value() : nullptr;
    }
    const Core::BoostMap none;
    const std::vector<Core::Data::Obtainable> cost =
        CostOf(dungeonDefinition.get(), boosts != nullptr ? *boosts : none);
    if (!Actions::TestAffordability(*systems, cost, nullptr, {}))
    {
        return;
    }
    // The playback is started while the stage is still there to be found; after PopWalkStage the
    // lookup could no longer be relied on. The task isn't awaited, so the pops follow without
    // waiting for it to finish.
    if (auto* stage = CurrentDungeonStage())
    {
        static_cast<void>(stage->Playback().PaidExit());
    }
    PopWalkScreens();
    PopWalkStage();
}

// Once the session is released, a late OnPaidExitSelected stops at its null check.
void ExpeditionWithdrawScreen::OnPop()
{
    dungeonSession = nullptr;
    dungeonDefinition = nullptr;
    UIScreen::OnPop();
}

} // namespace Scripts
