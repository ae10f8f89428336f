/*
 * Moves equipment in and out of an entity's slots, with or without asking the player. The paths
 * that put a piece in end in the three-argument `Equip`, which checks room and cycles, fills the
 * slot, links holder and piece, then runs rules and the status event. `UnEquip` undoes the links
 * and withdraws the statuses the piece gave. The slot is chosen by `GetEquipmentSlot`, so slot
 * order and slot conditions decide where a piece lands. The slot's list owns the piece, while the
 * piece points back at its holder only weakly.
 */
#include <utility>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Choices/IPlayerChoiceLibrary.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;

// Raised on the equipped piece's own status container, not on the holder's; the next two name the
// aesthetic played and the choice put to the player.
constexpr std::string_view ON_EQUIPPED = "OnEquipped";
constexpr std::string_view NEW_EQUIPMENT = "NewEquipment";
constexpr std::string_view ABILITY_CHOICE = "AbilityChoice";

// The aesthetic is optional in a context: null means nothing is shown, so callers test the result
// before they play anything.
std::shared_ptr<ICombatAesthetic> AestheticIn(const ContextContainer& context)
{
    const Core::Value* stored = context.Find(Keys::Aesthetic);
    return stored != nullptr ? stored->GetObject<ICombatAesthetic>() : nullptr;
}

// Gives an empty string for an entity whose definition cannot be found, so callers need no check
// of their own.
std::string AestheticOf(const EntityInstance& entity)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = entity.GetData();
    return definition != nullptr ? definition->aesthetic.str() : std::string();
}

// For log and exception texts: falls back to the numeric definition id when the entity has no data
// name, so a message still tells which entity is meant.
std::string NameOf(const EntityInstance& entity)
{
    return entity.GetDataName().value_or(std::to_string(entity.DefinitionId()));
}

} // namespace

// Tests the slots in list order and stops at the first that accepts, full or not. The result
// points into `instance.equipmentSlots`, so it must not be used after that list has been rebuilt.
SlotInstance* EntityManager::GetEquipmentSlot(EntityInstance& instance, const EntityPtr& target)
{
    for (SlotInstance& slot : instance.equipmentSlots)
    {
        // A slot without data or without a condition takes anything, so it also hides the slots
        // listed after it.
        if (slot.data == nullptr || slot.data->condition.empty())
        {
            return &slot;
        }
        const ContextHandle context = Rules().RequestPooledContext();
        // Slot conditions see the candidate as target and the holder as source. The on-equip
        // context in `Equip` has the two the other way round.
        context->Set(Keys::Target, target);
        context->Set(Keys::Source, instance.shared_from_this());
        // A condition name that no set has is logged by the look-up; the missing set holds, so the slot accepts.
        const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
        const Data::DefinitionPtr<Data::ConditionData> condition =
            gameData != nullptr ? gameData->GetData<Data::ConditionData>(slot.data->condition.str(), true) : nullptr;
        if (condition == nullptr || m_conditionLibrary == nullptr ||
            m_conditionLibrary->Evaluate(condition.get(), *context))
        {
            return &slot;
        }
    }
    return nullptr;
}

SlotInstance* EntityManager::GetEquipmentSlot(EntityInstance& instance, std::string_view slotName)
{
    for (SlotInstance& slot : instance.equipmentSlots)
    {
        if (slot.data != nullptr && slot.data->slotName == slotName)
        {
            return &slot;
        }
    }
    return nullptr;
}

// A piece fits when what the slot has consumed plus the piece's size stays within the limit. With
// 2 consumed and a limit of 3, a size of 1 gives 3 and fits, while a size of 2 gives 4 and is
// refused.
bool EntityManager::CanEquip(const EntityInstance& instance, const EntityInstance& equipInstance,
                             const SlotInstance& slotInstance)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = equipInstance.GetData();
    // A piece without a definition or a slot size counts as 0, so it takes up no room.
    std::int64_t size = 0;
    if (definition != nullptr && definition->sizeInSlot.has_value())
    {
        size = Math::Saturate<std::int64_t>(instance.boostMap->GetValue(*definition->sizeInSlot));
    }
    return Math::WrappingAdd(slotInstance.GetConsumed(), size) <= slotInstance.GetLimit();
}

bool EntityManager::Equip(EntityInstance& instance, const EntityPtr& equipInstance)
{
    SlotInstance* slot = GetEquipmentSlot(instance, equipInstance);
    return slot != nullptr && Equip(instance, equipInstance, *slot);
}

bool EntityManager::Equip(EntityInstance& instance, const EntityPtr& equipInstance, SlotInstance& slotInstance)
{
    // Has to come before anything is changed: once the piece is in the slot and the boost maps are
    // linked, a cycle would already exist.
    if (equipInstance->IsSelfOrDescendant(instance))
    {
        // The tree would close on itself, and every walk over it would never end.
        Debug::LogError(Format("{0} cannot be equipped into {1}: that entity is itself or sits in its equipment",
                               NameOf(*equipInstance), NameOf(instance)));
        return false;
    }
    if (!CanEquip(instance, *equipInstance, slotInstance) || slotInstance.Holds(*equipInstance))
    {
        return false;
    }
    // The slot, the back link and the boost map parent are all set before any rule or event runs,
    // so on-equip effects find the piece in place and read its values through the holder's boosts.
    slotInstance.entities.push_back(equipInstance);
    // A weak link: the holder owns the piece through the slot, and a strong link back would keep
    // both alive.
    equipInstance->equippedBy = instance.weak_from_this();
    equipInstance->boostMap->parent = instance.boostMap;

    const ContextHandle context = Rules().RequestPooledContext(*instance.context);
    context->Set(Keys::Target, instance.shared_from_this());
    // On-equip rules and the status event share this context: the piece is the source and its new
    // holder the target.
    context->Set(Keys::Source, equipInstance);
    const Data::DefinitionPtr<Data::EntityDefinition> definition = equipInstance->GetData();
    if (definition != nullptr && !definition->onEquippedRules.empty())
    {
        Rules().Run(definition->onEquippedRules, *context);
    }
    // Comes after the rules, so statuses reacting to the event meet whatever the rules have
    // already done.
    equipInstance->statusContainer.Event(ON_EQUIPPED, *context, GameSystems());
    return true;
}

void EntityManager::UnEquip(EntityInstance& instance, EntityInstance& equipment)
{
    // Held here: the slot may own the last reference to it.
    const EntityPtr keep = equipment.shared_from_this();
    // Every slot is tried, and those that do not hold the piece are left as they are, so
    // unequipping something that is not equipped does nothing.
    for (std::size_t i = 0; i < instance.equipmentSlots.size(); ++i)
    {
        UnEquip(instance, static_cast<std::int32_t>(i), equipment);
    }
}

void EntityManager::UnEquip(EntityInstance& instance, std::int32_t slotIndex, EntityInstance& equipment)
{
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= instance.equipmentSlots.size())
    {
        throw std::out_of_range(Format("Slot {0} asked of {1}, which has {2}", slotIndex, NameOf(instance),
                                       static_cast<std::int64_t>(instance.equipmentSlots.size())));
    }
    std::vector<EntityPtr>& entities = instance.equipmentSlots[static_cast<std::size_t>(slotIndex)].entities;
    // Matched by address, not by instance id: another object with the same id stays in the slot.
    const auto found =
        std::find_if(entities.begin(), entities.end(), [&](const EntityPtr& held) { return held.get() == &equipment; });
    if (found == entities.end())
    {
        return;
    }
    // `equipment` is only a reference, and erasing the slot's entry may drop the last owner; this
    // copy keeps the object alive for the steps below.
    const EntityPtr keep = *found;
    entities.erase(found);

    // The list is emptied before the first removal, so the loop walks its own copy and a status is
    // not withdrawn a second time by a later unequip.
    const std::vector<EquippedStatus> given = std::exchange(equipment.equippedStatusInstances, {});
    for (const EquippedStatus& entry : given)
    {
        const StatusPtr status = entry.status.lock();
        const EntityPtr carrier = entry.carrier.lock();
        // Both links are weak: a status or carrier that is already gone leaves nothing to
        // withdraw.
        if (status != nullptr && carrier != nullptr)
        {
            carrier->statusContainer.Remove(*status, GameSystems());
        }
    }
    // Unlinked only after the statuses are withdrawn, so during their removal the piece still
    // reads boosts through its holder.
    equipment.boostMap->parent = nullptr;
    equipment.equippedBy.reset();
}

// Tries a plain `Equip` first and asks the player only if that fails. An entity that no slot
// accepts ends the task with no question and no effect.
Task<> EntityManager::EquipWithChoice(EntityPtr instance, EntityPtr equipEntity, ContextContainer& context)
{
    SlotInstance* slot = GetEquipmentSlot(*instance, equipEntity);
    if (slot == nullptr)
    {
        co_return;
    }
    const std::shared_ptr<ICombatAesthetic> aesthetic = AestheticIn(context);
    if (Equip(*instance, equipEntity, *slot))
    {
        if (aesthetic != nullptr)
        {
            const ContextHandle child = context.CreateChild();
            child->Set(Keys::Source, instance);
            child->Set(Keys::Target, equipEntity);
            aesthetic->Play(AestheticOf(*instance), NEW_EQUIPMENT, *child);
        }
        co_return;
    }

    const ContextHandle child = context.CreateChild();
    child->Set(Keys::Source, instance);
    child->Set(Keys::Target, equipEntity);
    // The answer is the id of the chosen piece's data name, not a position in the slot. Without a
    // choice library it is -1.
    const std::int32_t answer =
        m_choiceLibrary != nullptr ? co_await m_choiceLibrary->GetChoice(ABILITY_CHOICE, *child) : -1;

    // A copy: unequipping changes the slot's list.
    const std::vector<EntityPtr> held = slot->entities;
    for (const EntityPtr& candidate : held)
    {
        const std::optional<std::string> name = candidate->GetDataName();
        // A held piece without a data name cannot be chosen. If two pieces share a name, the first
        // in the slot is the one replaced, because the loop ends there.
        if (name.has_value() && GetID(*name) == answer)
        {
            // The old piece has to leave first, since its size still counts against the slot's
            // limit while the new one is tested.
            UnEquip(*instance, *candidate);
            Equip(*instance, equipEntity);
            // A piece without a row of its own is held by nothing once replaced; one with a row stays the
            // inventory's.
            if (!candidate->persententId.has_value())
            {
                candidate->ReleaseWithoutRows();
            }
            break;
        }
    }
    if (aesthetic != nullptr)
    {
        aesthetic->Play(AestheticOf(*instance), NEW_EQUIPMENT, *child);
    }
}

Task<> EntityManager::EquipMultipleWithChoice(EntityPtr instance, std::vector<EntityPtr> equipEntities,
                                              ContextContainer& context)
{
    const ContextHandle child = context.CreateChild();
    child->Set(Keys::Source, instance);
    auto candidates = std::make_shared<ValueList>();
    candidates->reserve(equipEntities.size());
    for (const EntityPtr& entity : equipEntities)
    {
        candidates->emplace_back(entity);
    }
    // The target here is the whole candidate list, in the order the answers are matched against.
    child->Set(Keys::Target, candidates);

    const auto count = static_cast<std::int32_t>(equipEntities.size());
    const std::vector<std::int32_t> answers = m_choiceLibrary != nullptr
                                                  ? co_await m_choiceLibrary->GetChoices(ABILITY_CHOICE, *child, count)
                                                  : std::vector<std::int32_t>{};
    const std::shared_ptr<ICombatAesthetic> aesthetic = AestheticIn(context);
    // Answers belong to candidates by position, and 1 means equip: for three candidates, 1, 0, 1
    // equips the first and the third. The shorter length bounds the loop, so a candidate without
    // an answer is passed over, and without a choice library nothing is equipped.
    const std::size_t answered = std::min(answers.size(), equipEntities.size());
    for (std::size_t i = 0; i < answered; ++i)
    {
        if (answers[i] != 1)
        {
            continue;
        }
        Equip(*instance, equipEntities[i]);
        if (aesthetic != nullptr)
        {
            const ContextHandle shown = child->CreateChild();
            shown->Set(Keys::Target, equipEntities[i]);
            aesthetic->Play(AestheticOf(*instance), NEW_EQUIPMENT, *shown);
        }
    }
}

// Catches up on every bonus reached so far, where `ApplyLevelBonuses` grants those of one level
// only. An entity at level 5 that started at 1 has a relative level of 4, so bonuses at 4 or below
// are granted and one at 5 is not.
void EntityManager::EquipEntityLevelBonuses(EntityInstance& instance, ContextContainer& context,
                                            bool isFromInventoryInstance)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = instance.GetData();
    if (definition == nullptr || definition->levelBonuses.empty())
    {
        return;
    }
    const std::int32_t relative = Math::WrappingSub(instance.level, instance.startLevel);
    for (const Data::EntityLevelBonus& bonus : definition->levelBonuses)
    {
        if (bonus.equipEntity == nullptr || bonus.relativeLevel > relative)
        {
            continue;
        }
        const std::int32_t definitionId = GetID(bonus.equipEntity->name.str());
        // A row-built entity names its granted pieces by definition, so they come out the same on every load;
        // others take the low half of a fresh id, as the server does.
        const std::int32_t instanceId =
            isFromInventoryInstance
                ? definitionId
                : static_cast<std::int32_t>(static_cast<std::uint32_t>(Rules().GetDisposableUniqueId()));
        const EntityPtr granted = CreateEntityInstance(definitionId, instanceId, instance.level, context, 1, nullptr);
        if (!Equip(instance, granted))
        {
            // A refused piece has no holder to release it later, so it is released here.
            granted->Release();
        }
    }
}

// Looks only into the first slot that accepts `child`, and throws when there is none, so call it
// for entities the parent can take.
bool EntityManager::IsEquipped(EntityInstance& parent, const EntityPtr& child)
{
    SlotInstance* slot = GetEquipmentSlot(parent, child);
    if (slot == nullptr)
    {
        throw std::logic_error("No slot of " + NameOf(parent) + " takes " + NameOf(*child));
    }
    return slot->Holds(*child);
}

bool EntityManager::DuplicateInstanceDetected(EntityInstance& parent, const EntityPtr& child, EntityPtr& dupe)
{
    // Cleared first, so `dupe` is set only when the result is true.
    dupe = nullptr;
    SlotInstance* slot = GetEquipmentSlot(parent, child);
    if (slot == nullptr)
    {
        throw std::logic_error("No slot of " + NameOf(parent) + " takes " + NameOf(*child));
    }
    if (slot->Holds(*child))
    {
        return false;
    }
    // The slot does not hold `child`, so a match here is another object carrying the same instance
    // id, and the caller gets that object.
    for (const EntityPtr& held : slot->entities)
    {
        if (held->instanceId == child->instanceId)
        {
            dupe = held;
            return true;
        }
    }
    return false;
}

} // namespace Core
