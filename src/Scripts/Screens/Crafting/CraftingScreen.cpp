/*
 * Registers the crafting screen and its guarantee popup for templates, and carries the screen from
 * set-up to pop. Setup must hand over the stage before a push that should show one, since the push
 * already drives it through UpdateCraftState. A push then brings the side panels to rest and
 * ResetScreen recomputes the limits and starts the refresh of the side lists. Coming back from the
 * reward screen or the popup runs AfterRequests, which waits for the network before it empties
 * both sides. The selection slots, the two component lists and the session's current components
 * are shared state, so the paths that end a craft empty them together.
 */
#include "Scripts/Screens/Crafting/CraftingScreen.h"

#include <algorithm>
#include <cmath>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Math/Arithmetic.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "Scripts/Screens/Crafting/CraftingScreenSupport.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Widgets/UIButtons.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Definitions/PlayerVariable.h"

namespace Scripts
{

// The quoted names are what templates refer to, so renaming a method must leave its string alone;
// "RightAbilityToggle" differs in form from its left twin for that reason too. The stage is not
// among the fields because it arrives through Setup.
QUARRIN_DEFINE_COMPONENT(
    CraftingScreen, "Scripts.CraftingScreen", UIScreen,
    QUARRIN_FIELDS(Field<&CraftingScreen::m_craftingTags>("m_craftingTags", 0),
                   Field<&CraftingScreen::m_craftingCondition>("m_craftingCondition", 0),
                   Field<&CraftingScreen::m_leftConditionFilter>("m_leftConditionFilter", 0),
                   Field<&CraftingScreen::m_rightConditionFilter>("m_rightConditionFilter", 0),
                   Field<&CraftingScreen::m_loadingTween>("m_loadingTween", 0),
                   Field<&CraftingScreen::m_leftTween>("m_leftTween", 0),
                   Field<&CraftingScreen::m_rightTween>("m_rightTween", 0),
                   Field<&CraftingScreen::m_combinationTween>("m_combinationTween", 0)),
    QUARRIN_OPERATIONS(Operation<&CraftingScreen::SelectItemLeft>("SelectItemLeft"),
                       Operation<&CraftingScreen::SelectItemRight>("SelectItemRight"),
                       Operation<&CraftingScreen::UnselectItemLeft>("UnselectItemLeft"),
                       Operation<&CraftingScreen::UnselectItemRight>("UnselectItemRight"),
                       Operation<&CraftingScreen::PotentialAbilityPressed>("PotentialAbilityPressed"),
                       Operation<&CraftingScreen::OnGuaranteeButtonPressed>("OnGuaranteeButtonPressed"),
                       Operation<&CraftingScreen::LeftAbilityToggled>("LeftAbilityToggled"),
                       Operation<&CraftingScreen::RightAbilityToggle>("RightAbilityToggle"),
                       Operation<&CraftingScreen::OnCraftingButtonChanged>("OnCraftingButtonChanged"),
                       Operation<&CraftingScreen::OnCraftClicked>("OnCraftClicked")))

QUARRIN_DEFINE_COMPONENT(CraftingGuaranteePopup, "Scripts.CraftingGuaranteePopup", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

using namespace CraftingSupport;

namespace
{

// Id of the player variable whose Number, looked up in the loadout's boosts, gives the size limit.
constexpr const char* CRAFTING_SLOTS = "CraftingSlots";

} // namespace

void CraftingScreen::Setup(const SetupParameters& parameters)
{
    m_stage = parameters.stage;
}

// Casts on each call instead of keeping the interface pointer, so the handle is asked afresh
// whether the component still exists. The result is null without a stage or with a component that
// is no ICombinerStage, and callers have to check it.
ICombinerStage* CraftingScreen::stage() const
{
    return dynamic_cast<ICombinerStage*>(m_stage.Get());
}

// The ability lists and the reserved room are made once here; OnPop only clears the component
// lists, so their capacity serves the next push.
void CraftingScreen::Initialize()
{
    UIScreen::Initialize();
    for (SelectionSlotData& slot : m_selectedSlots)
    {
        slot.abilities = ModelBinding::NewList(8);
    }
    m_leftComponents.reserve(32);
    m_rightComponents.reserve(32);
}

const std::vector<CraftingScreen::Row>& CraftingScreen::Components(Side side) const
{
    return side == Side::Left ? m_leftComponents : m_rightComponents;
}

CraftingScreen::Row CraftingScreen::Selected(Side side) const
{
    // Side::Count is itself a value of the enum, so the index is checked: it, or anything above
    // it, gives null instead of a read past the array.
    const auto index = static_cast<std::size_t>(side);
    return index < SIDE_COUNT ? m_selectedSlots[index].inventoryInstance : nullptr;
}

int CraftingScreen::GetSelectedCount() const
{
    return static_cast<int>(std::count_if(std::begin(m_selectedSlots), std::end(m_selectedSlots),
                                          [](const SelectionSlotData& slot)
                                          { return slot.inventoryInstance != nullptr; }));
}

bool CraftingScreen::IsSelected(const Row& row) const
{
    // Compares row pointers, not ids. An empty side holds null, so a null row counts as selected
    // while a side is free; pass a real row.
    return std::any_of(std::begin(m_selectedSlots), std::end(m_selectedSlots),
                       [&](const SelectionSlotData& slot) { return slot.inventoryInstance == row; });
}

std::shared_ptr<Core::BoostMap> CraftingScreen::LoadoutBoosts() const
{
    const Core::EntityPtr loadout = Loadout();
    return loadout != nullptr ? loadout->boostMap : nullptr;
}

// Resolves a row to its entity within the loadout's context and boosts. Null comes back when the
// row, the loadout, its context or the inventory service is absent, so callers must allow for it
// even with a valid row.
std::shared_ptr<Core::EntityInstance> CraftingScreen::EntityOf(const Row& row, bool createIfMissing) const
{
    const Core::EntityPtr loadout = Loadout();
    const auto inventory = Service<Core::IInventoryManager>();
    const auto systems = Systems();
    if (row == nullptr || loadout == nullptr || !loadout->context || inventory == nullptr)
    {
        return nullptr;
    }
    return inventory->GetPersistentEntity(row, systems.get(), *loadout->context, loadout->boostMap, createIfMissing);
}

// An empty condition means crafting is open. A named condition that cannot be evaluated, for lack
// of a loadout, context or library, counts as failed. Both the hold and the craft itself ask here.
bool CraftingScreen::CraftingConditionHolds() const
{
    if (m_craftingCondition.empty())
    {
        return true;
    }
    const Core::EntityPtr loadout = Loadout();
    const auto conditions = Service<Core::IConditionLibrary>();
    return loadout != nullptr && loadout->context && conditions != nullptr &&
           conditions->Evaluate(m_craftingCondition, *loadout->context);
}

// ---------------------------------------------------------------------------
// Abilities

void CraftingScreen::LeftAbilityToggled(Engine::UIToggle* toggle)
{
    ToggleAbility(toggle, "LeftInspectedAbility");
}

void CraftingScreen::RightAbilityToggle(Engine::UIToggle* toggle)
{
    ToggleAbility(toggle, "RightInspectedAbility");
}

void CraftingScreen::ToggleAbility(Engine::UIToggle* toggle, const std::string& key)
{
    if (toggle == nullptr)
    {
        return;
    }
    // The toggles of one side's entries act as one choice.
    if (const UICollection* collection = toggle->Object().GetComponentInParent<UICollection>())
    {
        // Entries without an object or a toggle are passed over, and the pressed toggle is left as
        // the player set it, so at most that one stays on.
        for (int i = 0; i < collection->Length(); ++i)
        {
            Engine::SceneObject* item = (*collection)[i];
            Engine::UIToggle* other = item != nullptr ? item->GetComponentInChildren<Engine::UIToggle>() : nullptr;
            if (other != nullptr && other != toggle)
            {
                other->Set(false);
            }
        }
    }
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    const EngineLib::ModelContext* own = toggle->Object().GetComponent<EngineLib::ModelContext>();
    if (toggle->Value() && own != nullptr)
    {
        // The key receives a new map filled from the entry's blackboard, so the inspected ability
        // does not depend on the list entry staying alive. Switching the toggle off, or an entry
        // without its own context, clears the key instead.
        model->SetValue(key, Core::Value(std::make_shared<Core::ValueMap>(own->GetBlackboardCopy())));
    }
    else
    {
        model->ClearValue(key);
    }
}

// ---------------------------------------------------------------------------
// The screen's life

void CraftingScreen::ResetScreen()
{
    const auto session = Session();
    // Two boost maps are in play: the session's global one is kept for the craft, while the
    // loadout's own one only sets the size limit below.
    m_boostMap = session != nullptr ? session->globalBoostMap.Value() : nullptr;
    const std::shared_ptr<Core::BoostMap> loadoutBoosts = LoadoutBoosts();
    const auto gameData = ModelBinding::Conversions::LoadedGameData();
    const auto slots =
        gameData != nullptr ? gameData->GetData<Core::Data::PlayerVariable>(CRAFTING_SLOTS, false) : nullptr;
    // The boosted value is cut towards zero before it becomes an integer, so 5.9 slots give a
    // limit of 5. Without the variable, its Number or the loadout's boosts the limit is 0.
    sizeLimit = slots != nullptr && slots->Number.has_value() && loadoutBoosts != nullptr
                    ? Core::Math::Saturate<std::int32_t>(std::trunc(loadoutBoosts->GetValue(*slots->Number)))
                    : 0;
    // The refresh is started and not awaited; it gets a handle, not a bare pointer, because the
    // screen may be gone before it finishes.
    static_cast<void>(UpdateAvailableComponents(HandleAs<CraftingScreen>()));
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("SizeLimit", Core::Value(sizeLimit));
        model->SetValue("SizeConsumed", Core::Value(std::int32_t{0}));
        model->SetValue("CanCraft", Core::Value(false));
        model->SetValue("GuaranteeSelected", Core::Value(false));
        model->SetValue("SelectedCount", Core::Value(std::int32_t{0}));
    }
}

// Progress 0 comes first so that a panel left faded by an earlier hold is opaque again before the
// sides and lists are shown.
void CraftingScreen::OnPush()
{
    UIScreen::OnPush();
    UpdateCraftState(0.0F);
    ShowSidesAtRest();
    ResetScreen();
}

void CraftingScreen::ShowSidesAtRest()
{
    for (Engine::UITweener* tween : {m_leftTween.Get(), m_rightTween.Get()})
    {
        if (tween != nullptr)
        {
            // The object is activated before its tween is touched, then rewound and played in
            // reverse, so the panel settles at its start whatever state it was left in. A side
            // without a tween is skipped.
            tween->Object().SetActive(true);
            tween->ResetToBeginning();
            tween->PlayReverse();
        }
    }
}

// Runs when the reward screen (true) or the guarantee popup (false) closes. Craft does not wait
// for its request, so the wait happens here, before the lists are rebuilt. Closing the popup
// without a merge leaves components in the session, and the selection then stays as it was.
Engine::Routine CraftingScreen::AfterRequests(bool fromRewards)
{
    const auto connection = Service<Core::IConnectionManager>();
    // Looks again once per frame until no request is pending; without a connection manager it goes
    // straight on.
    while (connection != nullptr && connection->pendingRequestCount.Value() > 0)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    UpdateCraftState(0.0F);
    // A sure merge paid for in the popup has used the components up: the sides are emptied as after a reward.
    if (!fromRewards && !CurrentComponents()->empty())
    {
        co_return;
    }
    // The merge consumed the rows on the stones, so the stage cannot find their entities to take them off: it is
    // cleared whole, as after a drawn merge.
    if (!fromRewards)
    {
        if (ICombinerStage* combiner = stage())
        {
            combiner->Clear();
        }
    }
    // The sides are emptied before the shared component list is cleared and written out, and the
    // previews are started last, so they are built from an empty craft.
    UnselectItemLeft();
    UnselectItemRight();
    CurrentComponents()->clear();
    WriteComponents();
    ResetScreen();
    static_cast<void>(BuildPreviews(HandleAs<CraftingScreen>()));
}

void CraftingScreen::OnReturn(UIScreen* fromScreen)
{
    UIScreen::OnReturn(fromScreen);
    if (fromScreen == nullptr)
    {
        return;
    }
    // The reward screen is known by its object's name and the popup by its type. A return from any
    // other screen, such as the alert or the failed-condition screen, keeps the selection.
    if (fromScreen->Object().Name() == REWARD_SCREEN_NAME)
    {
        StartRoutine(AfterRequests(true));
    }
    else if (dynamic_cast<CraftingGuaranteePopup*>(fromScreen) != nullptr)
    {
        StartRoutine(AfterRequests(false));
    }
}

void CraftingScreen::OnPop()
{
    // The chosen preview is dropped while both sides are still filled; the unselecting and
    // clearing follow.
    if (m_selectedPotentialAbility.Get() != nullptr)
    {
        ForgetChosenPreview();
    }
    UnselectItemLeft();
    UnselectItemRight();
    m_leftComponents.clear();
    m_rightComponents.clear();
    CurrentComponents()->clear();
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("currentCraftingComponents", RowsValue({}));
    }
    // The merge stage goes with the screen; a restart that popped it already leaves the stage below alone.
    CombinerStage* shown = nullptr;
    if (const auto stages = Service<IStageManager>())
    {
        stages->PopStageIfOnTop(shown);
    }
    UIScreen::OnPop();
}

} // namespace Scripts
