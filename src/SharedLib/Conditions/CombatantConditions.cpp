/*
 * Turns the entities stored in a context under Target and Source into the integers that conditions
 * are compared with. The Evaluate methods are thin: they fetch one or both entities and pass them
 * to a shared helper, so a Target kind and its Source twin differ only in the key or in the order
 * of the arguments. Nothing is kept between calls. An integer is returned in each case, so a 0 for
 * a missing entity cannot be told apart from a real 0.
 */
#include "SharedLib/Conditions/CombatantConditions.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Values/ValueConvert.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::Conditions
{
namespace
{

namespace Keys = Data::Consts;

constexpr std::string_view HEALTH = "Health";
// Decimal places kept by the running health total in EquipmentWithHealthPercent.
constexpr int HEALTH_DIGITS = 4;

// Gives null both when the key is absent and when its value holds no entity, so callers need a
// single check. The returned pointer shares ownership and keeps the entity alive during the
// evaluation.
EntityPtr EntityAt(const ContextContainer& context, StringId key)
{
    const Core::Value* stored = context.Find(key);
    return stored != nullptr ? stored->GetObject<EntityInstance>() : nullptr;
}

// Goes through Saturate because a plain cast of a real outside the integer range is undefined
// behaviour.
std::int32_t Truncate(double value)
{
    return Math::Saturate<std::int32_t>(value);
}

/// The low 32 bits, as the server's cast keeps them.
std::int32_t Low32(std::int64_t value)
{
    // The steps through unsigned types drop the high half without signed overflow: 4294967297
    // becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

/// The health as a percentage of the maximum, truncated; 0 when the maximum is 0 or less.
std::int32_t HealthPercent(const EntityInstance& entity)
{
    const std::int64_t maximum = entity.GetStat(HEALTH);
    if (maximum <= 0)
    {
        return 0;
    }
    // 45.5 health of a maximum of 60 is 75.83 percent and gives 75.
    return Truncate(entity.health / static_cast<double>(maximum) * 100.0);
}

// Serves Health and HealthSelf, which pass the same two entities in opposite order. The result is
// subject minus other, so it is positive when the subject has more. A missing other gives 0 in the
// comparing modes, the same answer as a tie.
std::int32_t CompareHealth(const Data::Condition& data, const EntityInstance* subject, const EntityInstance* other)
{
    if (subject == nullptr)
    {
        return 0;
    }
    const std::string_view mode = data.SubType.str();
    if (mode == "Percent")
    {
        return HealthPercent(*subject);
    }
    if (mode == "Compare")
    {
        // Each side is truncated before the subtraction, so 10.9 against 10.1 gives 0. The
        // wrapping subtraction keeps extreme values from overflowing a signed integer.
        return other != nullptr ? Math::WrappingSub(Truncate(subject->health), Truncate(other->health)) : 0;
    }
    if (mode == "ComparePercent")
    {
        // 50 of 75 is 66 and 25 of 75 is 33, so the difference is 33 points.
        return other != nullptr ? Math::WrappingSub(HealthPercent(*subject), HealthPercent(*other)) : 0;
    }
    // Reached for an empty mode and also for an unrecognised one, without a message.
    return Truncate(subject->health);
}

std::int32_t CountStatuses(const Data::Condition& data, EntityInstance* entity)
{
    if (entity == nullptr)
    {
        return 0;
    }
    if (data.SubType.empty())
    {
        return static_cast<std::int32_t>(entity->statusContainer.AllStatuses().size());
    }
    return static_cast<std::int32_t>(entity->statusContainer.GetFromTag(data.SubType.str()).size());
}

std::int32_t SumDurations(const Data::Condition& data, EntityInstance* entity)
{
    if (entity == nullptr)
    {
        return 0;
    }
    // Without a tag the data gets the number of statuses, not their durations: the server answers so.
    if (data.SubType.empty())
    {
        return static_cast<std::int32_t>(entity->statusContainer.AllStatuses().size());
    }
    // Summed in 64 bits with wrapping and cut to 32 bits once, after the last status.
    std::int64_t total = 0;
    for (const StatusPtr& status : entity->statusContainer.GetFromTag(data.SubType.str()))
    {
        total = Math::WrappingAdd(total, status->duration);
    }
    return Low32(total);
}

bool HasTag(const Data::NamedResource& definition, std::string_view tag)
{
    return std::find(definition.tags.begin(), definition.tags.end(), tag) != definition.tags.end();
}

// Each matching piece adds one; a piece whose definition is missing is skipped and does not fail
// the count.
std::int32_t CountTaggedEquipment(const Data::Condition& data, const EntityInstance* entity)
{
    if (entity == nullptr)
    {
        return 0;
    }
    std::int32_t count = 0;
    for (const EntityPtr& equipment : entity->AllEquipment())
    {
        const Data::DefinitionPtr<Data::EntityDefinition> definition = equipment->GetData();
        if (definition != nullptr && HasTag(*definition, data.SubType.str()))
        {
            ++count;
        }
    }
    return count;
}

} // namespace

std::int32_t EntityResources::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const EntityPtr target = EntityAt(context, Keys::Target);
    return target != nullptr ? Truncate(target->GetResourceAmount(data.SubType.str())) : 0;
}

std::int32_t Health::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const EntityPtr target = EntityAt(context, Keys::Target);
    const EntityPtr source = EntityAt(context, Keys::Source);
    return CompareHealth(data, target.get(), source.get());
}

std::int32_t HealthSelf::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const EntityPtr target = EntityAt(context, Keys::Target);
    const EntityPtr source = EntityAt(context, Keys::Source);
    return CompareHealth(data, source.get(), target.get());
}

std::int32_t Statuses::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return CountStatuses(data, EntityAt(context, Keys::Target).get());
}

std::int32_t SourceStatuses::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return CountStatuses(data, EntityAt(context, Keys::Source).get());
}

std::int32_t StatusDuration::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return SumDurations(data, EntityAt(context, Keys::Target).get());
}

std::int32_t SourceStatusDuration::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return SumDurations(data, EntityAt(context, Keys::Source).get());
}

// Pools the slot before dividing, so large entities weigh more than small ones: 30 of 50 and 45 of
// 100 make 75 of 150, which is 50, not the average of 60 and 45.
std::int32_t EquipmentWithHealthPercent::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const EntityPtr target = EntityAt(context, Keys::Target);
    if (target == nullptr)
    {
        return 0;
    }
    // Stops at the first slot with that name; the null check comes first because a slot may have
    // no data.
    const auto slot =
        std::find_if(target->equipmentSlots.begin(), target->equipmentSlots.end(), [&](const SlotInstance& candidate)
                     { return candidate.data != nullptr && candidate.data->slotName == data.SubType; });
    if (slot == target->equipmentSlots.end() || slot->entities.empty())
    {
        return 0;
    }
    std::int64_t maximum = 0;
    double health = 0.0;
    for (const EntityPtr& entity : slot->entities)
    {
        maximum = Math::WrappingAdd(maximum, entity->GetStat(HEALTH));
        // The running total is rounded after every addition, as the server keeps it.
        health = Math::RoundHalfEvenDigits(health + entity->health, HEALTH_DIGITS);
    }
    // Guards the division against a sum of zero and against one that is negative or has wrapped
    // below zero.
    if (maximum < 1)
    {
        return 0;
    }
    return Truncate(health / static_cast<double>(maximum) * 100.0);
}

std::int32_t EquipmentTags::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return CountTaggedEquipment(data, EntityAt(context, Keys::Target).get());
}

std::int32_t EquipmentTagsSource::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return CountTaggedEquipment(data, EntityAt(context, Keys::Source).get());
}

std::int32_t HasEquipment::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const EntityPtr source = EntityAt(context, Keys::Source);
    if (source == nullptr)
    {
        return 0;
    }
    std::int32_t count = 0;
    for (const EntityPtr& equipment : source->AllEquipment())
    {
        const Data::DefinitionPtr<Data::EntityDefinition> definition = equipment->GetData();
        if (definition != nullptr && definition->name.str() == data.SubType.str())
        {
            ++count;
        }
    }
    return count;
}

// Compares the holders themselves, not their definitions, so two holders of the same kind are
// still different. The missing-entity check has to stay ahead of it, so that an absent Source or
// Target is never taken for an entity without a holder.
std::int32_t ShareParent::Evaluate(const Data::Condition&, ContextContainer& context)
{
    const EntityPtr source = EntityAt(context, Keys::Source);
    const EntityPtr target = EntityAt(context, Keys::Target);
    if (source == nullptr || target == nullptr)
    {
        return 0;
    }
    return source->EquippedBy() == target->EquippedBy() ? 1 : 0;
}

std::int32_t TargetType::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const Core::Value* stored = context.Find(Keys::Target);
    if (stored == nullptr)
    {
        return 0;
    }
    // An entity settles the answer here, match or not; the inventory row is tried only when the
    // value holds no entity.
    if (const EntityPtr entity = stored->GetObject<EntityInstance>(); entity != nullptr)
    {
        const Data::DefinitionPtr<Data::EntityDefinition> definition = entity->GetData();
        return definition != nullptr && definition->name.str() == data.SubType.str() ? 1 : 0;
    }
    if (const auto row = stored->GetObject<Storage::InventoryInstance>(); row != nullptr)
    {
        // A row stores the id of its definition and not the name, so the wanted name is turned
        // into an id first.
        return row->subType == GetID(data.SubType.str()) ? 1 : 0;
    }
    return 0;
}

// A number stored under Level wins over the Target, even when it is 0; 7.9 gives 7. A stored value
// that does not convert is ignored, and the Target's level is used as if nothing were stored.
std::int32_t Level::Evaluate(const Data::Condition&, ContextContainer& context)
{
    if (const Core::Value* stored = context.Find(Keys::Level); stored != nullptr)
    {
        const Converted<double> level = ConvertValue<double>(*stored);
        if (level.status == ConvertStatus::Ok)
        {
            return Truncate(level.value);
        }
    }
    const EntityPtr target = EntityAt(context, Keys::Target);
    return target != nullptr ? target->level : 0;
}

} // namespace Core::Conditions
