#include "Scripts/Screens/Expedition/DungeonExits.h"

#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionPopups.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts::DungeonExits
{

namespace
{
IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer({}) : nullptr;
}

void PushResults(std::shared_ptr<Core::IDungeonSession> session)
{
    if (IScreenStack* layer = DefaultLayer())
    {
        layer->PushScreen<DungeonResultsScreen>(DungeonResultsScreen::REWARD_SCREEN,
                                                [session](DungeonResultsScreen& screen)
                                                {
                                                    DungeonResultsScreen::SetupParameters setup;
                                                    setup.onExitAction = [session] { return session->OnExitDungeon(); };
                                                    screen.Setup(std::move(setup));
                                                });
    }
}
} // namespace

std::string ExitDescription(const Core::IDungeonSession& session)
{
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
    const std::string keys[] = {"{ScrollLevel}", "{ScrollName}"};
    const std::string values[] = {level, scrollName};
    return Core::Data::GameText::GetSubstitution("DungeonRewardDesc", keys, values);
}

void OfferExit(std::shared_ptr<Core::IDungeonSession> session,
               std::shared_ptr<const Core::Data::DungeonDefinition> definition)
{
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr || session == nullptr)
    {
        return;
    }
    if (definition != nullptr && !definition->optionalContent.value_or(true))
    {
        PushResults(session);
        return;
    }
    const std::string description = ExitDescription(*session);
    layer->PushScreen<DungeonExitPopup>(
        [session, description](DungeonExitPopup& popup)
        {
            if (EngineLib::ModelContext* model = popup.modelContext())
            {
                model->SetValue(DungeonExitPopup::DESCRIPTION_KEY, Core::Value(description));
            }
            DungeonExitPopup::SetupParameters setup;
            setup.onExitConfirmed = [session]
            {
                if (IScreenStack* alive = DefaultLayer())
                {
                    alive->PopScreen();
                }
                PushResults(session);
            };
            popup.Setup(std::move(setup));
        });
}

} // namespace Scripts::DungeonExits
