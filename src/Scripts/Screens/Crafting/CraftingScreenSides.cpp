// The crafting screen's two sides: the lists of owned rows each side offers, and placing a row on a side (and on
// the stage) or taking it off again, with the craft being prepared kept in step.

#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "Scripts/Screens/Crafting/CraftingScreenSupport.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Scripts
{

using namespace CraftingSupport;

namespace
{

// The key under which a list entry carries its row; SelectItem reads the row back through it.
constexpr const char* INSTANCE_KEY = "Instance";
// Holds "Default", or "Disabled" for a row that is already placed.
constexpr const char* STATE_KEY = "State";

const char* SideName(CraftingScreen::Side side)
{
    return side == CraftingScreen::Side::Left ? "Left" : "Right";
}

// Side::Left gives "LeftAbilities". SelectItem writes this key and UnselectItem clears it, so both
// have to build it here.
std::string AbilitiesKey(CraftingScreen::Side side)
{
    return std::string(SideName(side)) + "Abilities";
}

// One common tag is enough. If either list is empty the answer is false.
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

// Erases each occurrence and does nothing for an absent row, so callers need not know which list
// holds it.
void Remove(std::vector<CraftingScreen::Row>& rows, const CraftingScreen::Row& row)
{
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
}

} // namespace

// Tests one row against each side's filter on its own, so a row can land on both sides, on one or
// on neither. An empty filter accepts the row: with no left filter and a right filter that fails,
// the row is offered on the left only.
void CraftingScreen::AddComponent(const Row& row, Core::ContextContainer& conditionContext)
{
    const auto inventory = Service<Core::IInventoryManager>();
    const auto conditions = Service<Core::IConditionLibrary>();
    if (inventory == nullptr || conditions == nullptr)
    {
        return;
    }
    const auto systems = Systems();
    // The filters are evaluated against Target, so it has to be set first. The caller may reuse
    // one context for many rows, as each call replaces the Target of the row before.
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

// Refills both sides from the inventory and then converts them for the model. Placed rows are not
// left out here; ComponentList marks them "Disabled" instead.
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
            // A row whose definition is not found is skipped, as is one that shares no crafting
            // tag.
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
    // A null list means that the screen went away during its conversion, so nothing is written.
    // The two lists are set together, after both conversions.
    screen = self.Get();
    EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr;
    if (model == nullptr || leftList == nullptr || rightList == nullptr)
    {
        co_return;
    }
    model->SetValue("LeftComponents", Core::Value(leftList));
    model->SetValue("RightComponents", Core::Value(rightList));
}

// The rows come by value, so the coroutine's frame owns them across its waits. Returns null once
// the screen is gone, which the caller must tell apart from an empty list.
Core::Task<DisplayList> CraftingScreen::ComponentList(Self self, std::vector<Row> rows)
{
    DisplayList list = ModelBinding::NewList(rows.size());
    for (const Row& row : rows)
    {
        const ModelBinding::DisplayDictionary entry = co_await ToModeContextConversions::ToModelContext(row);
        // Looked up again in each round, because the conversion above may have waited while the
        // screen closed.
        const CraftingScreen* screen = self.Get();
        if (screen == nullptr)
        {
            co_return nullptr;
        }
        (*entry)[STATE_KEY] = Core::Value(std::string("Default"));
        // Only entity rows can have a holder; for other rows the entity stays null and
        // "EquippedBy" is not set.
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
        // Asked after the last wait of the round, so the state reflects what is placed now and not
        // what was placed when the list was started.
        if (screen->IsSelected(row))
        {
            (*entry)[STATE_KEY] = Core::Value(std::string("Disabled"));
        }
        list->push_back(Core::Value(entry));
    }
    co_return list;
}

// Brings the model in line with the session's rows. Call it after the rows have changed, as
// SelectItem and UnselectItem do.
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

void CraftingScreen::SelectItemLeft(EngineLib::ModelContext* mc)
{
    if (mc != nullptr)
    {
        // The task goes on after this call returns, so it gets handles to the screen and the entry
        // and no raw pointers.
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
    // A refused placement moves no panel, and the screen may have closed while the placement
    // waited.
    if (!co_await SelectItem(self, side, mc) || self.Get() == nullptr)
    {
        co_return;
    }
    // The side's panel moves once what the placement loads has come, so it never slides over a blank entry.
    self.Get()->StartRoutine(
        [](Self screen, Side placed) -> Engine::Routine
        {
            // Screen and side come as parameters, which the coroutine's frame keeps. Captures
            // would live in the lambda object, which is gone when the routine resumes.
            const auto catalog = Service<EngineLib::IAssetCatalogManager>();
            while (catalog != nullptr && catalog->GetPendingLoadCount() > 0)
            {
                co_yield Engine::Waits::NextFrame{};
            }
            // One more frame passes even when no load was pending or there is no catalog.
            co_yield Engine::Waits::NextFrame{};
            if (CraftingScreen* shown = screen.Get())
            {
                shown->PlayTween(placed, true);
            }
        }(self, side));
}

// Places the entry's row on a side and returns true only if it did. All the waiting is done first,
// while the abilities are converted into a local record; the slot, the stage and the session
// change afterwards without a wait between them. An early return therefore leaves the screen as it
// was.
Core::Task<bool> CraftingScreen::SelectItem(Self self, Side side, Engine::Handle<EngineLib::ModelContext> mc)
{
    CraftingScreen* screen = self.Get();
    EngineLib::ModelContext* entry = mc.Get();
    Row row;
    // Refuses an entry that carries no row and a row that is already placed.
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
            // A copy of the slot's list, because the loop below waits and the slot may change in
            // the meantime.
            abilities = slot->entities;
        }
        for (const Core::EntityPtr& ability : abilities)
        {
            const auto definition = ability != nullptr ? ability->GetData() : nullptr;
            // Abilities without tags are left out of the side's list.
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
    // Has to follow UnselectItem, which writes an empty record to this same index.
    screen->m_selectedSlots[index] = record;
    if (ICombinerStage* combiner = screen->stage())
    {
        combiner->AddItem(side, row);
    }
    Remove(screen->m_leftComponents, row);
    Remove(screen->m_rightComponents, row);
    // The rows stand in order of placement, not left before right: if the right side is filled
    // first, its row is at index 0.
    CurrentComponents()->push_back(row);
    // The row was pushed into the shared vector in place, without SetValue, so the same pointer is
    // set once more to announce the change.
    NotifyComponents();
    // The entry may have gone while the abilities were converted; the placement stands without its
    // mark.
    if (EngineLib::ModelContext* picked = mc.Get())
    {
        picked->SetValue(SELECTED_KEY, Core::Value(true));
    }
    screen->WriteComponents();
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->SetValue(AbilitiesKey(side), Core::Value(record.abilities));
    }
    // Both run on their own from here; the placement does not wait for previews or lists.
    static_cast<void>(BuildPreviews(self));
    static_cast<void>(UpdateAvailableComponents(self));
    co_return true;
}

// Clears the mark before dropping the handle, since the handle is the only way this screen keeps
// to the marked entry.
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

// Empties a side and undoes what SelectItem did: stage, session rows, entry mark and abilities. On
// a side that is already empty it only forgets the chosen preview. It does not move the side's
// panel, so SelectItem can swap one row for another without sliding the panel out.
void CraftingScreen::UnselectItem(Side side)
{
    if (m_selectedPotentialAbility.Get() != nullptr)
    {
        ForgetChosenPreview();
    }
    const auto index = static_cast<std::size_t>(side);
    // A copy, because the slot is overwritten next while the old row and entry are still needed.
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
    // Must come before BuildPreviews, which reads the session's rows: going from two rows to one
    // empties the previews.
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

// The panel slides back here and not in UnselectItem, and it does so even if the side was empty.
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

// Forward is used after a placement, backward after a removal. The tween's object is activated
// first, so an inactive panel can play too.
void CraftingScreen::PlayTween(Side side, bool forward)
{
    Engine::UITweener* tween = side == Side::Left ? m_leftTween.Get() : m_rightTween.Get();
    if (tween != nullptr)
    {
        tween->Object().SetActive(true);
        tween->Play(forward);
    }
}

} // namespace Scripts
