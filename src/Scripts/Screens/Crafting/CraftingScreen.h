#pragma once
/// Where the player merges two owned monsters, or two pieces of equipment,
/// into a new one over a merge stage.
///
/// The owned entities whose definitions share a tag with `m_craftingTags` are
/// offered in two side lists, each narrowed by its own condition. Picking an
/// entry places its row on that side (and on the stage); with both sides
/// filled the possible results show with their chances ("Previews"), and a
/// completed hold of the craft button crafts through the shared rules, sends
/// the `CraftRequest` without waiting for it and makes the new row the
/// session's rewards. The session's `currentCraftingComponents` is the craft
/// being prepared; every change of it is told to its listeners.
///
/// What always holds: a row stands on at most one side; a side holds at most
/// one row, the one the stage shows there; a previewed result is chosen for
/// a guaranteed craft only while two results or more are possible.
///
/// `CraftingGuaranteePopup` lists the five lock-tier currencies beside the
/// chosen result, whose guaranteed craft its buttons run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UITweener.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "Scripts/Stages/Merge/CombinerStage.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts
{

class UIHoldButton;

class CraftingScreen final : public UIScreen
{
    QUARRIN_COMPONENT(CraftingScreen)

public:
    using Row = std::shared_ptr<Core::Storage::InventoryInstance>;
    using Side = CombinerStageSelectionSlotType;

    static inline const char* const EQUIPMENT_SCREEN_NAME = "CraftingEquipmentScreen";
    static inline const char* const REWARD_SCREEN_NAME = "RewardScreen";
    static inline const char* const FAILED_TITLE_ID = "CRAFTING_FAILED_TITLE";
    static inline const char* const FAILED_TEXT_ID = "CRAFTING_FAILED_DESC";
    static inline const char* const FAILED_BUTTON_ID = "OKAY";
    static constexpr std::size_t SIDE_COUNT = static_cast<std::size_t>(Side::Count);

    struct SelectionSlotData
    {
        /// The list entry the player picked.
        Engine::Handle<EngineLib::ModelContext> modelContext;
        Row inventoryInstance;
        ModelBinding::DisplayList abilities;
    };

    struct SetupParameters : IScreenSetupParameters
    {
        /// A scene component that is an `ICombinerStage`.
        Engine::Handle<Engine::Component> stage;
    };

    std::vector<std::string> m_craftingTags;
    std::string m_craftingCondition = "monsterHutUnlockedScreen";
    std::string m_leftConditionFilter;
    std::string m_rightConditionFilter;
    /// Set on the template; the screen's code does not drive it.
    Engine::Handle<Engine::UITweener> m_loadingTween;
    Engine::Handle<Engine::UITweener> m_leftTween;
    Engine::Handle<Engine::UITweener> m_rightTween;
    /// Set on the template; the screen's code does not drive it.
    Engine::Handle<Engine::UITweener> m_combinationTween;

    void Setup(const SetupParameters& parameters);
    void Initialize() override;
    void OnPush() override;
    void OnPop() override;
    void OnReturn(UIScreen* fromScreen) override;

    // Bound to the template's widgets.
    void SelectItemLeft(EngineLib::ModelContext* mc);
    void SelectItemRight(EngineLib::ModelContext* mc);
    void UnselectItemLeft();
    void UnselectItemRight();
    void PotentialAbilityPressed(EngineLib::ModelContext* mc);
    void OnGuaranteeButtonPressed();
    void LeftAbilityToggled(Engine::UIToggle* toggle);
    void RightAbilityToggle(Engine::UIToggle* toggle);
    void OnCraftingButtonChanged(UIHoldButton* button);
    void OnCraftClicked();

    int GetSelectedCount() const;
    const std::vector<Row>& Components(Side side) const;
    /// The row on a side, or null.
    Row Selected(Side side) const;
    ICombinerStage* stage() const;

private:
    static Core::Task<> UpdateAvailableComponents(Engine::Handle<CraftingScreen> self);
    static Core::Task<ModelBinding::DisplayList> ComponentList(Engine::Handle<CraftingScreen> self,
                                                               std::vector<Row> rows);
    static Core::Task<bool> SelectItem(Engine::Handle<CraftingScreen> self, Side side,
                                       Engine::Handle<EngineLib::ModelContext> mc);
    static Core::Task<> SelectThenShow(Engine::Handle<CraftingScreen> self, Side side,
                                       Engine::Handle<EngineLib::ModelContext> mc);
    static Core::Task<> BuildPreviews(Engine::Handle<CraftingScreen> self);
    static Core::Task<> Craft(Engine::Handle<CraftingScreen> self);
    static Core::Task<> DisplayConditionFailedPopup(Engine::Handle<CraftingScreen> self);
    Engine::Routine AfterRequests(bool fromRewards);

    void ResetScreen();
    void UnselectItem(Side side);
    void AddComponent(const Row& row, Core::ContextContainer& conditionContext);
    bool IsSelected(const Row& row) const;
    bool CraftingConditionHolds() const;
    void ForgetChosenPreview();
    void UpdateCraftState(float t);
    void ToggleAbility(Engine::UIToggle* toggle, const std::string& key);
    void PlayTween(Side side, bool forward);
    /// Both side panels from their beginning, played back to where they rest.
    void ShowSidesAtRest();
    void WriteComponents();
    std::shared_ptr<Core::EntityInstance> EntityOf(const Row& row, bool createIfMissing) const;
    std::shared_ptr<Core::BoostMap> LoadoutBoosts() const;

    SelectionSlotData m_selectedSlots[SIDE_COUNT];
    std::int32_t sizeLimit = 0;
    std::vector<Row> m_leftComponents;
    std::vector<Row> m_rightComponents;
    ModelBinding::DisplayList emptyPreviews = ModelBinding::NewList(4);
    Engine::Handle<EngineLib::ModelContext> m_selectedPotentialAbility;
    Engine::Handle<Engine::Component> m_stage;
    std::shared_ptr<Core::BoostMap> m_boostMap;
    bool pushingConditionScreen = false;
};

class CraftingGuaranteePopup final : public UIScreen
{
    QUARRIN_COMPONENT(CraftingGuaranteePopup)

public:
    static inline const char* const CURRENCIES_KEY = "currencies";
    static constexpr int TIER_COUNT = 5;

    void OnPush() override;

private:
    static Core::Task<> ShowCurrencies(Engine::Handle<CraftingGuaranteePopup> self);
};

} // namespace Scripts
