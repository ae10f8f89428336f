/*
 * Opens a merge by packing the whole change of screens into one step, which the transition manager
 * plays, or which runs at once if there is none. Both named openers end in OpenMerge and differ in
 * stage and screen name, and the monster merge also checks a condition first. Inside the step the
 * order matters: old screens close, then the stage is pushed, then the screen, which is set up
 * with that stage's handle.
 */
#include "Scripts/Screens/Crafting/MergeOpeners.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Crafting/CraftingScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

namespace
{
constexpr const char* MONSTER_HUT_CONDITION = "monsterHutUnlockedScreen";
} // namespace

void OpenMerge(std::string_view stageName, std::string screenName)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return;
    }
    // The step may run after the caller has returned, so it owns a string copied from the view and
    // shares ownership of the systems.
    ITransitionManager::LoadingAction step = [systems, stage = std::string(stageName), screenName]
    {
        const auto stages = Actions::Optional<IStageManager>(*systems);
        IScreenStack* layer = Actions::DefaultLayer(*systems);
        if (stages == nullptr || layer == nullptr)
        {
            return;
        }
        // The screens above the village go first: a crafting screen among them pops its own stage as it goes.
        layer->PopAllScreensAbove<VillageScreen>(false);
        IStage* pushed = stages->PushStage(stage);
        auto* component = dynamic_cast<Engine::Component*>(pushed);
        // The stage must be both a component, for its handle, and a combiner stage. A null from
        // PushStage ends here too, since a dynamic_cast of null gives null.
        if (component == nullptr || dynamic_cast<ICombinerStage*>(pushed) == nullptr)
        {
            Core::Debug::LogError("No merge stage is registered as " + stage);
            return;
        }
        CraftingScreen::SetupParameters parameters;
        parameters.stage = component->GetHandle();
        layer->PushScreen<CraftingScreen>(screenName,
                                          [parameters](CraftingScreen& screen) { screen.Setup(parameters); });
    };
    const auto transitions = Actions::Optional<ITransitionManager>(*systems);
    if (transitions == nullptr)
    {
        step();
        return;
    }
    const auto catalog = Actions::Optional<EngineLib::IAssetCatalogManager>(*systems);
    // The second callback reports when loading is done; without a catalog nothing counts as
    // pending.
    transitions->PlayTransition(std::move(step),
                                [catalog] { return catalog == nullptr || catalog->GetPendingLoadCount() == 0; });
}

void OpenEquipmentMerging()
{
    OpenMerge(EquipCraftStage::STAGE_NAME, CraftingScreen::EQUIPMENT_SCREEN_NAME);
}

// Returns false without showing anything if the conditions, the loadout or its context are
// missing.
Core::Task<bool> OpenMonsterMerging()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto session = systems != nullptr ? Actions::Session(*systems) : nullptr;
    const auto conditions = systems != nullptr ? Actions::Optional<Core::IConditionLibrary>(*systems) : nullptr;
    const Core::EntityPtr loadout = session != nullptr ? session->playerLoadout.Value() : nullptr;
    if (conditions == nullptr || loadout == nullptr || !loadout->context)
    {
        co_return false;
    }
    // A condition the game data lacks counts as not met, and the hut says it is locked all the same.
    const bool unlocked = conditions->Evaluate(MONSTER_HUT_CONDITION, *loadout->context);
    if (!unlocked)
    {
        // The task ends only after this wait, while the successful path below has none.
        co_await Actions::ShowConditionFailed(*systems, MONSTER_HUT_CONDITION, *loadout->context, true,
                                              Actions::MissingCondition::Shown);
        co_return false;
    }
    OpenMerge(MonsterCombinerStage::STAGE_NAME, CraftingScreen::StaticComponentType().Name().data());
    co_return true;
}

} // namespace Scripts
