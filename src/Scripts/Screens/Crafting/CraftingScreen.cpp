#include "Scripts/Screens/Crafting/CraftingScreen.h"

#include <algorithm>
#include <cmath>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ChoiceRecording.h"
#include "Scripts/Screens/Crafting/CraftingScreenSupport.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Widgets/UIButtons.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    CraftingScreen, "Scripts.CraftingScreen", UIScreen,
    QUARRIN_FIELDS(Field<&CraftingScreen::m_craftingTags>("m_craftingTags", 0),
                   Field<&CraftingScreen::m_craftingCondition>("m_craftingCondition", 0),
                   Field<&CraftingScreen::m_leftConditionFilter>("m_leftConditionFilter", 0),
                   Field<&CraftingScreen::m_rightConditionFilter>("m_rightConditionFilter", 0),
                   Field<&CraftingScreen::m_leftTween>("m_leftTween", 0),
                   Field<&CraftingScreen::m_rightTween>("m_rightTween", 0)),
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

constexpr const char* INSTANCE_KEY = "Instance";
constexpr const char* SELECTED_KEY = "Selected";
constexpr const char* STATE_KEY = "State";
constexpr const char* CRAFTING_SLOTS = "CraftingSlots";

Core::Value RowsValue(const std::vector<CraftingScreen::Row>& rows)
{
    auto list = ModelBinding::NewList(rows.size());
    for (const auto& row : rows)
    {
        list->push_back(Core::Value(row));
    }
    return Core::Value(list);
}

const char* SideName(CraftingScreen::Side side)
{
    return side == CraftingScreen::Side::Left ? "Left" : "Right";
}

std::string AbilitiesKey(CraftingScreen::Side side)
{
    return std::string(SideName(side)) + "Abilities";
}

bool SharesTag(const std::vector<std::string>& tags, const std::vector<std::string>& wanted)
{
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag)
                       { return std::find(wanted.begin(), wanted.end(), tag) != wanted.end(); });
}

/// Whether the player still holds the row itself.
bool Owned(const CraftingScreen::Row& row)
{
    const auto inventory = Service<Core::IInventoryManager>();
    if (inventory == nullptr || row == nullptr)
    {
        return false;
    }
    const Core::InventoryRowList rows = inventory->GetInstances(row->type, row->subType);
    return rows != nullptr && std::find(rows->begin(), rows->end(), row) != rows->end();
}

void Remove(std::vector<CraftingScreen::Row>& rows, const CraftingScreen::Row& row)
{
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
}

} // namespace

void CraftingScreen::Setup(const SetupParameters& parameters)
{
    m_stage = parameters.stage;
}

ICombinerStage* CraftingScreen::stage() const
{
    return dynamic_cast<ICombinerStage*>(m_stage.Get());
}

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
    return std::any_of(std::begin(m_selectedSlots), std::end(m_selectedSlots),
                       [&](const SelectionSlotData& slot) { return slot.inventoryInstance == row; });
}

std::shared_ptr<Core::BoostMap> CraftingScreen::LoadoutBoosts() const
{
    const Core::EntityPtr loadout = Loadout();
    return loadout != nullptr ? loadout->boostMap : nullptr;
}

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
// The side lists

void CraftingScreen::AddComponent(const Row& row, Core::ContextContainer& conditionContext)
{
    const auto inventory = Service<Core::IInventoryManager>();
    const auto conditions = Service<Core::IConditionLibrary>();
    if (inventory == nullptr || conditions == nullptr)
    {
        return;
    }
    const auto systems = Systems();
    conditionContext.Set(Core::Data::Consts::Target,
                         Core::Value(inventory->GetPersistentEntity(row, systems.get(), conditionContext,
                                                                    inventory->SessionData()->GetBoostMap(), true)));
    if (m_leftConditionFilter.empty() || conditions->Evaluate(m_leftConditionFilter, conditionContext))
    {
        m_leftComponents.push_back(row);
    }
    if (m_rightConditionFilter.empty() || conditions->Evaluate(m_rightConditionFilter, conditionContext))
    {
        m_rightComponents.push_back(row);
    }
}

Core::Task<> CraftingScreen::UpdateAvailableComponents(Self self)
{
    CraftingScreen* screen = self.Get();
    const auto inventory = Service<Core::IInventoryManager>();
    const auto utility = Service<Quarrin::UtilityFunctions>();
    const auto gameData = ModelBinding::Conversions::GameData();
    if (screen == nullptr || inventory == nullptr || utility == nullptr || gameData == nullptr)
    {
        co_return;
    }
    const Core::InventoryRows rows = inventory->GetInstances(Core::Data::Consts::Entity);
    screen->m_leftComponents.clear();
    screen->m_rightComponents.clear();
    {
        const std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
        for (const Row& row : rows)
        {
            const auto definition = gameData->GetData<Core::Data::EntityDefinition>(row->subType, false);
            if (definition != nullptr && SharesTag(definition->tags, screen->m_craftingTags))
            {
                screen->AddComponent(row, *root);
            }
        }
    }
    // The lists are walked as they are now: a refresh started while this one waits empties and refills them.
    const std::vector<Row> left = screen->m_leftComponents;
    const std::vector<Row> right = screen->m_rightComponents;
    const DisplayList leftList = co_await ComponentList(self, left);
    const DisplayList rightList = co_await ComponentList(self, right);
    screen = self.Get();
    EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr;
    if (model == nullptr || leftList == nullptr || rightList == nullptr)
    {
        co_return;
    }
    model->SetValue("LeftComponents", Core::Value(leftList));
    model->SetValue("RightComponents", Core::Value(rightList));
}

Core::Task<DisplayList> CraftingScreen::ComponentList(Self self, std::vector<Row> rows)
{
    DisplayList list = ModelBinding::NewList(rows.size());
    for (const Row& row : rows)
    {
        const ModelBinding::DisplayDictionary entry = co_await ToModeContextConversions::ToModelContext(row);
        const CraftingScreen* screen = self.Get();
        if (screen == nullptr)
        {
            co_return nullptr;
        }
        (*entry)[STATE_KEY] = Core::Value(std::string("Default"));
        const Core::EntityPtr entity = row->type == Core::Data::Consts::Entity ? screen->EntityOf(row, false) : nullptr;
        if (const Core::EntityPtr holder = entity != nullptr ? entity->equippedBy.lock() : nullptr)
        {
            (*entry)["EquippedBy"] = Core::Value(co_await ToModeContextConversions::ToModelContext(holder));
            screen = self.Get();
            if (screen == nullptr)
            {
                co_return nullptr;
            }
        }
        if (screen->IsSelected(row))
        {
            (*entry)[STATE_KEY] = Core::Value(std::string("Disabled"));
        }
        list->push_back(Core::Value(entry));
    }
    co_return list;
}

void CraftingScreen::WriteComponents()
{
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    const auto components = CurrentComponents();
    model->SetValue("currentCraftingComponents", RowsValue(*components));
    model->SetValue("SizeConsumed", Core::Value(static_cast<std::int32_t>(components->size())));
    model->SetValue("SelectedCount", Core::Value(GetSelectedCount()));
}

void CraftingScreen::ResetScreen()
{
    const auto session = Session();
    m_boostMap = session != nullptr ? session->globalBoostMap.Value() : nullptr;
    const std::shared_ptr<Core::BoostMap> loadoutBoosts = LoadoutBoosts();
    const auto gameData = ModelBinding::Conversions::LoadedGameData();
    const auto slots =
        gameData != nullptr ? gameData->GetData<Core::Data::PlayerVariable>(CRAFTING_SLOTS, false) : nullptr;
    sizeLimit = slots != nullptr && slots->Number.has_value() && loadoutBoosts != nullptr
                    ? Core::Math::Saturate<std::int32_t>(std::trunc(loadoutBoosts->GetValue(*slots->Number)))
                    : 0;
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

// ---------------------------------------------------------------------------
// Placing and taking off

void CraftingScreen::SelectItemLeft(EngineLib::ModelContext* mc)
{
    if (mc != nullptr)
    {
        static_cast<void>(
            SelectThenShow(HandleAs<CraftingScreen>(), Side::Left, mc->HandleAs<EngineLib::ModelContext>()));
    }
}

void CraftingScreen::SelectItemRight(EngineLib::ModelContext* mc)
{
    if (mc != nullptr)
    {
        static_cast<void>(
            SelectThenShow(HandleAs<CraftingScreen>(), Side::Right, mc->HandleAs<EngineLib::ModelContext>()));
    }
}

Core::Task<> CraftingScreen::SelectThenShow(Self self, Side side, Engine::Handle<EngineLib::ModelContext> mc)
{
    if (!co_await SelectItem(self, side, mc) || self.Get() == nullptr)
    {
        co_return;
    }
    // The side's panel moves once what the placement loads has come, so it never slides over a blank entry.
    self.Get()->StartRoutine(
        [](Self screen, Side placed) -> Engine::Routine
        {
            const auto catalog = Service<EngineLib::IAssetCatalogManager>();
            while (catalog != nullptr && catalog->GetPendingLoadCount() > 0)
            {
                co_yield Engine::Waits::NextFrame{};
            }
            co_yield Engine::Waits::NextFrame{};
            if (CraftingScreen* shown = screen.Get())
            {
                shown->PlayTween(placed, true);
            }
        }(self, side));
}

Core::Task<bool> CraftingScreen::SelectItem(Self self, Side side, Engine::Handle<EngineLib::ModelContext> mc)
{
    CraftingScreen* screen = self.Get();
    EngineLib::ModelContext* entry = mc.Get();
    Row row;
    if (screen == nullptr || entry == nullptr || !entry->SearchWithKey(INSTANCE_KEY, row) || row == nullptr ||
        screen->IsSelected(row))
    {
        co_return false;
    }
    SelectionSlotData record{mc, row, ModelBinding::NewList(8)};
    const Core::EntityPtr entity = screen->EntityOf(row, true);
    const auto entities = Service<Core::IEntityManager>();
    if (entity != nullptr && entities != nullptr)
    {
        std::vector<Core::EntityPtr> abilities;
        if (const Core::SlotInstance* slot = entities->GetEquipmentSlot(*entity, "Ability"))
        {
            abilities = slot->entities;
        }
        for (const Core::EntityPtr& ability : abilities)
        {
            const auto definition = ability != nullptr ? ability->GetData() : nullptr;
            if (definition != nullptr && !definition->tags.empty())
            {
                record.abilities->push_back(Core::Value(co_await ToModeContextConversions::ToModelContext(ability)));
            }
        }
    }
    screen = self.Get();
    // A second tap on the same entry while its abilities converted has placed it already.
    if (screen == nullptr || screen->IsSelected(row))
    {
        co_return false;
    }
    const auto index = static_cast<std::size_t>(side);
    // A filled side gives its row back first, so the earlier row never stays among the components.
    if (screen->m_selectedSlots[index].inventoryInstance != nullptr)
    {
        screen->UnselectItem(side);
    }
    screen->m_selectedSlots[index] = record;
    if (ICombinerStage* combiner = screen->stage())
    {
        combiner->AddItem(side, row);
    }
    Remove(screen->m_leftComponents, row);
    Remove(screen->m_rightComponents, row);
    CurrentComponents()->push_back(row);
    NotifyComponents();
    if (EngineLib::ModelContext* picked = mc.Get())
    {
        picked->SetValue(SELECTED_KEY, Core::Value(true));
    }
    screen->WriteComponents();
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->SetValue(AbilitiesKey(side), Core::Value(record.abilities));
    }
    static_cast<void>(BuildPreviews(self));
    static_cast<void>(UpdateAvailableComponents(self));
    co_return true;
}

void CraftingScreen::ForgetChosenPreview()
{
    if (EngineLib::ModelContext* chosen = m_selectedPotentialAbility.Get())
    {
        chosen->SetValue(SELECTED_KEY, Core::Value(false));
    }
    m_selectedPotentialAbility = {};
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("GuaranteeSelected", Core::Value(false));
    }
}

void CraftingScreen::UnselectItem(Side side)
{
    if (m_selectedPotentialAbility.Get() != nullptr)
    {
        ForgetChosenPreview();
    }
    const auto index = static_cast<std::size_t>(side);
    SelectionSlotData taken = m_selectedSlots[index];
    if (taken.inventoryInstance == nullptr)
    {
        return;
    }
    m_selectedSlots[index] = SelectionSlotData{{}, nullptr, ModelBinding::NewList(8)};
    if (ICombinerStage* combiner = stage())
    {
        combiner->RemoveItem(taken.inventoryInstance);
    }
    // A row that a craft has just consumed is not offered again.
    const auto utility = Service<Quarrin::UtilityFunctions>();
    if (utility != nullptr && Owned(taken.inventoryInstance))
    {
        const std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
        AddComponent(taken.inventoryInstance, *root);
    }
    Remove(*CurrentComponents(), taken.inventoryInstance);
    NotifyComponents();
    if (EngineLib::ModelContext* picked = taken.modelContext.Get())
    {
        picked->SetValue(SELECTED_KEY, Core::Value(false));
    }
    WriteComponents();
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->ClearValue(AbilitiesKey(side));
    }
    const Self self = HandleAs<CraftingScreen>();
    static_cast<void>(BuildPreviews(self));
    static_cast<void>(UpdateAvailableComponents(self));
}

void CraftingScreen::UnselectItemLeft()
{
    UnselectItem(Side::Left);
    PlayTween(Side::Left, false);
}

void CraftingScreen::UnselectItemRight()
{
    UnselectItem(Side::Right);
    PlayTween(Side::Right, false);
}

void CraftingScreen::PlayTween(Side side, bool forward)
{
    Engine::UITweener* tween = side == Side::Left ? m_leftTween.Get() : m_rightTween.Get();
    if (tween != nullptr)
    {
        tween->Object().SetActive(true);
        tween->Play(forward);
    }
}

// ---------------------------------------------------------------------------
// Previews and the guaranteed craft

Core::Task<> CraftingScreen::BuildPreviews(Self self)
{
    CraftingScreen* screen = self.Get();
    EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr;
    const auto crafting = Service<Core::ICrafting>();
    const Core::EntityPtr loadout = Loadout();
    if (model == nullptr)
    {
        co_return;
    }
    const std::vector<Row> components = *CurrentComponents();
    if (components.size() < 2 || crafting == nullptr || loadout == nullptr || !loadout->context)
    {
        model->SetValue("CanCraft", Core::Value(false));
        model->SetValue("Previews", Core::Value(screen->emptyPreviews));
        model->ClearValue("LevelOutcome");
        if (screen->m_selectedPotentialAbility.Get() != nullptr)
        {
            screen->ForgetChosenPreview();
        }
        co_return;
    }
    Core::ContextHandle context = loadout->context->CreateChild();
    context->Set(Core::Data::Consts::Source, Core::Value(loadout));
    context->Set(Core::Data::Consts::BoostMap, Core::Value(screen->m_boostMap));
    double totalWeight = 0.0;
    const auto systems = Systems();
    const std::vector<Core::RecipeResultInstance> results =
        crafting->GetResultChances(components, systems.get(), *context, loadout->boostMap, totalWeight);
    const DisplayList previews =
        co_await ToModeContextConversions::ToModelContext(results, totalWeight, screen->m_boostMap);
    screen = self.Get();
    model = screen != nullptr ? screen->modelContext() : nullptr;
    if (model == nullptr)
    {
        co_return;
    }
    model->SetValue("Previews", Core::Value(previews));
    if (!results.empty())
    {
        model->SetValue("LevelOutcome",
                        Core::Value(crafting->GetAmount(results.front(), components, *loadout->boostMap)));
    }
    else
    {
        model->ClearValue("LevelOutcome");
    }
    model->SetValue("CanCraft", Core::Value(!results.empty()));
}

void CraftingScreen::PotentialAbilityPressed(EngineLib::ModelContext* mc)
{
    const auto crafting = Service<Core::ICrafting>();
    const std::shared_ptr<Core::BoostMap> boosts = LoadoutBoosts();
    if (mc == nullptr || crafting == nullptr || boosts == nullptr)
    {
        return;
    }
    Core::ContextContainer context;
    double totalWeight = 0.0;
    const auto systems = Systems();
    // A single possible result offers nothing to choose.
    if (crafting->GetResultChances(*CurrentComponents(), systems.get(), context, boosts, totalWeight).size() < 2)
    {
        return;
    }
    if (m_selectedPotentialAbility.Get() == mc)
    {
        ForgetChosenPreview();
        return;
    }
    if (EngineLib::ModelContext* earlier = m_selectedPotentialAbility.Get())
    {
        earlier->SetValue(SELECTED_KEY, Core::Value(false));
    }
    m_selectedPotentialAbility = mc->HandleAs<EngineLib::ModelContext>();
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("GuaranteeSelected", Core::Value(true));
    }
    mc->SetValue(SELECTED_KEY, Core::Value(true));
}

void CraftingScreen::OnGuaranteeButtonPressed()
{
    EngineLib::ModelContext* chosen = m_selectedPotentialAbility.Get();
    ScreenManager* screens = ScreenManager::Instance().Get();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    if (chosen == nullptr || layer == nullptr)
    {
        return;
    }
    const EngineLib::ModelContextBlackboard values = chosen->GetBlackboardCopy();
    layer->PushScreen<CraftingGuaranteePopup>(
        [values](CraftingGuaranteePopup& popup)
        {
            if (EngineLib::ModelContext* model = popup.modelContext())
            {
                model->SetValues(values);
            }
        });
}

void CraftingGuaranteePopup::OnPush()
{
    UIScreen::OnPush();
    static_cast<void>(ShowCurrencies(HandleAs<CraftingGuaranteePopup>()));
}

Core::Task<> CraftingGuaranteePopup::ShowCurrencies(Engine::Handle<CraftingGuaranteePopup> self)
{
    const auto inventory = Service<Core::IInventoryManager>();
    if (inventory == nullptr)
    {
        co_return;
    }
    DisplayList currencies = ModelBinding::NewList(TIER_COUNT);
    for (int tier = 1; tier <= TIER_COUNT; ++tier)
    {
        const Core::Data::Obtainable owned =
            inventory->GetCurrent(Core::GetID("UniqueResource"), Core::GetID("MorvaneLockTier" + std::to_string(tier)));
        currencies->push_back(Core::Value(co_await ToModeContextConversions::ToModelContext(owned)));
    }
    if (CraftingGuaranteePopup* popup = self.Get(); popup != nullptr && popup->modelContext() != nullptr)
    {
        popup->modelContext()->SetValue(CURRENCIES_KEY, Core::Value(currencies));
    }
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
        model->SetValue(key, Core::Value(std::make_shared<Core::ValueMap>(own->GetBlackboardCopy())));
    }
    else
    {
        model->ClearValue(key);
    }
}

// ---------------------------------------------------------------------------
// The screen's life

void CraftingScreen::OnPush()
{
    UIScreen::OnPush();
    UpdateCraftState(0.0F);
    for (Engine::UITweener* tween : {m_leftTween.Get(), m_rightTween.Get()})
    {
        if (tween != nullptr)
        {
            tween->Object().SetActive(true);
            tween->ResetToBeginning();
            tween->PlayReverse();
        }
    }
    ResetScreen();
}

Engine::Routine CraftingScreen::AfterRequests(bool fromRewards)
{
    const auto connection = Service<Core::IConnectionManager>();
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
