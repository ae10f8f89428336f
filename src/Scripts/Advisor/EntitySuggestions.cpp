// The advisor's suggestion of a change to the loadout: a leader to place, a unit or a piece of equipment to equip,
// or spare units to merge.

#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/PresentationRandom.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Advisor/HelpfulSupport.h"
#include "Scripts/Advisor/HelpfulThings.h"
#include "Scripts/Screens/Crafting/MergeOpeners.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Scripts
{

namespace Consts = Core::Data::Consts;
using ModelBinding::ToModeContextConversions;
using namespace Advice;

namespace
{

// The groups that GetDesire counts by; an entity of kind None changes none of its counts.
enum class EntityKind : std::uint8_t
{
    None,
    Unit,
    Leader,
    Equipment,
    Rune,
    Player,
};

/// The first of the kinds' tags that the definition carries, in this order.
EntityKind KindOf(const Core::EntityInstance& entity)
{
    const auto definition = entity.GetData();
    if (definition == nullptr)
    {
        return EntityKind::None;
    }
    const auto& tags = definition->tags;
    // The order decides for an entity with several tags: one tagged both "Leader" and "Unit"
    // counts as a Unit.
    const std::pair<const char*, EntityKind> KINDS[] = {{"Unit", EntityKind::Unit},
                                                        {"Leader", EntityKind::Leader},
                                                        {"Equipment", EntityKind::Equipment},
                                                        {"Rune", EntityKind::Rune},
                                                        {"Player", EntityKind::Player}};
    for (const auto& [tag, kind] : KINDS)
    {
        if (std::find(tags.begin(), tags.end(), tag) != tags.end())
        {
            return kind;
        }
    }
    return EntityKind::None;
}

/// The room left in the entity's slot of that name; 0 without such a slot.
std::int64_t RoomIn(Core::IEntityManager& entities, Core::EntityInstance& entity, std::string_view slotName)
{
    const Core::SlotInstance* slot = entities.GetEquipmentSlot(entity, slotName);
    // Clamped so that an overfull slot cannot eat up another leader's room in the sums: limit 5
    // with 7 consumed gives 0, not -2.
    return slot != nullptr ? std::max<std::int64_t>(0, slot->GetLimit() - slot->GetConsumed()) : 0;
}

/// Keeps the first candidate, then each later one with a chance of two in three, so that repeated runs vary.
void KeepSome(Core::EntityPtr& kept, const Core::EntityPtr& candidate)
{
    // Later candidates are favoured: of three, the last is kept in 2/3 of the runs, the second in
    // 2/9 and the first in 1/9.
    if (kept == nullptr || Engine::PresentationRandom::Range(0, 3) >= 1)
    {
        kept = candidate;
    }
}

/// The monster merge, then a new run of the advisor at once, while the merge's transition plays; none when the
/// hut is still locked and its condition's screen comes up instead.
Core::Task<> MergeThenRunAgain(Engine::Handle<QuarrinHelpfulSuggestions> suggestions)
{
    if (!co_await OpenMonsterMerging())
    {
        co_return;
    }
    // The handle is resolved only after the wait, since the advisor may have gone while the merge
    // was open.
    if (QuarrinHelpfulSuggestions* advisor = suggestions.Get())
    {
        advisor->Execute();
    }
}

} // namespace

// One pass over the bag counts spare entities and free slots, then the suggestions are tried in
// order: place a leader (1000), equip a unit (20), equip equipment (20), merge units. The choice
// is left in m_helpfulType and the picked entities in members, which Shown, PrepareHelpful and
// BeHelpfulAsync read, so this has to run before them.
Core::Task<std::int32_t> HelpfulEntities::GetDesire()
{
    auto entities = System<Core::IEntityManager>();
    auto inventory = System<Core::IInventoryManager>();
    auto utility = System<Quarrin::UtilityFunctions>();
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (entities == nullptr || inventory == nullptr || utility == nullptr)
    {
        co_return 0;
    }
    // The player's entities as the bag holds them now, made live in a rules context of the player.
    const Core::InventoryRows rows = inventory->GetInstances(Consts::Entity);
    const std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
    // Disposes the rules context on every way out, including the early co_return inside the loop.
    struct Release
    {
        Core::ContextContainer& context;
        ~Release() { context.Dispose(); }
    } release{*root};
    const auto inventorySession = inventory->SessionData();
    const std::shared_ptr<Core::BoostMap> boosts =
        inventorySession != nullptr ? inventorySession->GetBoostMap() : nullptr;
    // The picks of the last run have to go first: KeepSome replaces a kept entity only by chance,
    // so an old one could otherwise survive into this run.
    m_unequippedUnit = nullptr;
    m_unequippedLeader = nullptr;
    m_availableRune = nullptr;
    m_unequippedEquipment = nullptr;
    int spareUnits = 0;
    int leaders = 0;
    int placedLeaders = 0;
    int spareEquipment = 0;
    std::int64_t unitRoom = 0;
    std::int64_t equipmentRoom = 0;
    bool leaderRoom = false;
    Core::EntityPtr unplacedLeader;
    for (const Core::InventoryRow& row : rows)
    {
        const Core::EntityPtr entity = inventory->GetPersistentEntity(row, systems.get(), *root, boosts, true);
        if (entity == nullptr)
        {
            continue;
        }
        const bool placed = entity->EquippedBy() != nullptr;
        switch (KindOf(*entity))
        {
        case EntityKind::Unit:
            if (!placed)
            {
                ++spareUnits;
                KeepSome(m_unequippedUnit, entity);
            }
            break;
        case EntityKind::Leader:
            if (placed)
            {
                // Only a placed leader offers room for units, while the room for equipment below
                // is counted for unplaced leaders too.
                unitRoom += RoomIn(*entities, *entity, "Unit");
            }
            equipmentRoom += RoomIn(*entities, *entity, "Equipment");
            ++leaders;
            if (placed)
            {
                ++placedLeaders;
                KeepSome(m_unequippedLeader, entity);
            }
            else if (leaderRoom)
            {
                // The player's row came earlier and showed a free leader slot, so the answer is
                // settled and the remaining rows need no look.
                m_unequippedLeader = entity;
                m_helpfulType = HelpfulEntityType::EquipLeader;
                co_return 1000;
            }
            else if (unplacedLeader == nullptr)
            {
                // The room is not known yet, as the player's row may still follow. The first
                // unplaced leader is remembered for the check after the loop.
                unplacedLeader = entity;
            }
            break;
        case EntityKind::Equipment:
            if (!placed)
            {
                ++spareEquipment;
                KeepSome(m_unequippedEquipment, entity);
            }
            break;
        case EntityKind::Rune:
            KeepSome(m_availableRune, entity);
            break;
        case EntityKind::Player:
            // Once room is found it stays found, whatever later rows say.
            leaderRoom = leaderRoom || RoomIn(*entities, *entity, "Leader") > 0;
            break;
        case EntityKind::None:
            break;
        }
    }
    // Catches the row order in which the leaders came before the player. An unplaced leader met
    // after the room was known has already returned above, so unplacedLeader is set whenever this
    // holds.
    if (placedLeaders < leaders && leaderRoom)
    {
        // The leader to place is one that is not placed yet.
        m_unequippedLeader = unplacedLeader;
        m_helpfulType = HelpfulEntityType::EquipLeader;
        co_return 1000;
    }
    if (unitRoom >= 1 && spareUnits >= 1)
    {
        m_helpfulType = HelpfulEntityType::EquipUnit;
        co_return 20;
    }
    if (spareEquipment >= 1 && equipmentRoom >= 1)
    {
        m_helpfulType = HelpfulEntityType::EquipEquipment;
        co_return 20;
    }
    if (spareUnits < 4)
    {
        co_return 0;
    }
    // A merge that was prepared last time is passed over once: the flag is cleared and the answer
    // is 0, and the next run that gets this far may suggest merging again.
    if (m_lastSuggestionMerge)
    {
        m_lastSuggestionMerge = false;
        co_return 0;
    }
    Core::InventoryRow hut;
    // The row itself is not used; merging is suggested only to a player who has the hut.
    if (!inventory->GetUniqueInstance(Consts::Building, m_monsterHutId, hut))
    {
        co_return 0;
    }
    m_helpfulType = HelpfulEntityType::CraftUnit;
    // Whole-number division, so the wish to merge grows by one for every three spare units: 4
    // units give 8, 12 give 11, and 39 reach the 20 of the equip suggestions.
    co_return spareUnits / 3 + 7;
}

// Maps the chosen suggestion to the entity picked for it. Equipping and merging units share one
// pick, the spare unit.
Core::EntityPtr HelpfulEntities::Shown() const
{
    switch (m_helpfulType)
    {
    case HelpfulEntityType::EquipLeader:
        return m_unequippedLeader;
    case HelpfulEntityType::EquipUnit:
    case HelpfulEntityType::CraftUnit:
        return m_unequippedUnit;
    case HelpfulEntityType::EquipEquipment:
        return m_unequippedEquipment;
    case HelpfulEntityType::CraftEquipment:
        return m_availableRune;
    }
    return nullptr;
}

Core::Task<> HelpfulEntities::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    const char* helpfulName = "HelpfulLoadoutChange";
    switch (m_helpfulType)
    {
    case HelpfulEntityType::EquipLeader:
    case HelpfulEntityType::EquipUnit:
        break;
    case HelpfulEntityType::EquipEquipment:
        helpfulName = "HelpfulEquipmentEquip";
        break;
    case HelpfulEntityType::CraftUnit:
        // Set here and not in GetDesire, so that only a merge suggestion that was really prepared
        // is passed over next time, not one that was merely scored.
        m_lastSuggestionMerge = true;
        helpfulName = "HelpfulMonsterCrafting";
        break;
    case HelpfulEntityType::CraftEquipment:
        helpfulName = "HelpfulEquipmentCrafting";
        break;
    }
    // Taken before the wait below, after which the reference may no longer point to a living
    // context.
    Engine::Handle<EngineLib::ModelContext> held = modelContext.HandleAs<EngineLib::ModelContext>();
    modelContext.ClearValues(true);
    const Core::EntityPtr shown = Shown();
    // With no entity to show there is no conversion and no wait; the context then gets just its
    // "HelpfulName".
    const auto values = shown != nullptr ? co_await ToModeContextConversions::ToModelContext(shown) : nullptr;
    if (EngineLib::ModelContext* context = held.Get())
    {
        FillWithValues(*context, values, helpfulName);
    }
}

// The equip suggestions only open the loadout screen and leave the advisor as it is. The unit
// merge runs the advisor again by itself once it is through.
void HelpfulEntities::BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions)
{
    switch (m_helpfulType)
    {
    case HelpfulEntityType::EquipLeader:
    case HelpfulEntityType::EquipUnit:
    case HelpfulEntityType::EquipEquipment:
        PushOnDefaultLayer("PlayerEquipScreen");
        return;
    case HelpfulEntityType::CraftUnit:
        // The task is not awaited, so it gets a handle to the advisor rather than the reference,
        // which might not outlast it.
        static_cast<void>(MergeThenRunAgain(suggestions.HandleAs<QuarrinHelpfulSuggestions>()));
        return;
    case HelpfulEntityType::CraftEquipment:
        OpenEquipmentMerging();
        break;
    }
    suggestions.Execute();
}

} // namespace Scripts
