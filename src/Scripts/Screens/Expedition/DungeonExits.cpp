/*
 * Leads the player from a dungeon's exit tile to the results screen and gives that screen the
 * action that ends the walk. OfferExit either pushes the results at once or puts the exit popup in
 * front, whose confirmation replaces it with the results. Nothing ends the walk here:
 * ExitThroughPlayback is only handed on, and it looks the stage up when it is finally run.
 */
#include "Scripts/Screens/Expedition/DungeonExits.h"

#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionPopups.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts::DungeonExits
{

namespace
{
// Looked up anew at each use, since the popup's confirmation runs long after OfferExit has
// returned; null when there is no screen manager.
IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer({}) : nullptr;
}

/// The walk's end as the playback runs it; a walk whose stage is gone has nothing left to end.
Core::Task<> ExitThroughPlayback()
{
    const auto stages = Core::Systems::GameSystems::Get<IStageManager>();
    auto* stage = stages != nullptr ? stages->GetStageInstance<DungeonStage>() : nullptr;
    return stage != nullptr ? stage->Playback().ExitDungeon() : Core::Tasks::Completed();
}

void PushResults()
{
    if (IScreenStack* layer = DefaultLayer())
    {
        layer->PushScreen<DungeonResultsScreen>(DungeonResultsScreen::REWARD_SCREEN,
                                                [](DungeonResultsScreen& screen)
                                                {
                                                    DungeonResultsScreen::SetupParameters setup;
                                                    setup.onExitAction = &ExitThroughPlayback;
                                                    screen.Setup(std::move(setup));
                                                });
    }
}
} // namespace

std::string ExitDescription(const Core::IDungeonSession& session)
{
    // These stand when the session is not a DungeonSession or names no item it was created from:
    // the text then reads level 1 with an empty scroll name.
    std::string level = "1";
    std::string scrollName;
    const auto* walk = dynamic_cast<const Core::DungeonSession*>(&session);
    if (const auto row = walk != nullptr ? walk->itemCreatedFrom() : nullptr)
    {
        level = std::to_string(row->level);
        const auto gameData = Core::Systems::GameSystems::Get<Core::Data::IGameData>();
        const auto package =
            gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(row->subType, false) : nullptr;
        if (package != nullptr && package->contents.has_value())
        {
            if (const std::string* nameId = package->contents->Find("locNameId"))
            {
                scrollName = Core::Data::GameText::Get(*nameId);
            }
        }
    }
    // Keys and values are matched by position, so both arrays must keep the same order.
    const std::string keys[] = {"{ScrollLevel}", "{ScrollName}"};
    const std::string values[] = {level, scrollName};
    return Core::Data::GameText::GetSubstitution("DungeonRewardDesc", keys, values);
}

void OfferExit(const Core::IDungeonSession& session, std::shared_ptr<const Core::Data::DungeonDefinition> definition)
{
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr)
    {
        return;
    }
    // Only a definition that says false outright skips the popup; a missing definition or an unset
    // flag counts as a dungeon that may be left early.
    if (definition != nullptr && !definition->optionalContent.value_or(true))
    {
        PushResults();
        return;
    }
    // Built before the push so that the set-up below carries a finished string and does not hold
    // on to the session reference.
    const std::string description = ExitDescription(session);
    layer->PushScreen<DungeonExitPopup>(
        [description](DungeonExitPopup& popup)
        {
            if (EngineLib::ModelContext* model = popup.modelContext())
            {
                model->SetValue(DungeonExitPopup::DESCRIPTION_KEY, Core::Value(description));
            }
            DungeonExitPopup::SetupParameters setup;
            // The popup is popped before the results are pushed. PopScreen takes the layer's top
            // screen, so the other order would remove the results and leave the popup.
            setup.onExitConfirmed = []
            {
                if (IScreenStack* alive = DefaultLayer())
                {
                    alive->PopScreen();
                }
                PushResults();
            };
            popup.Setup(std::move(setup));
        });
}

} // namespace Scripts::DungeonExits
