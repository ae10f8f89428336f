/*
 * Answers conditions that need the game data as well as the context. An object is taken from the
 * context by key, then reduced either to its own definition, through the resource holder
 * interface, or to a pair of kind and definition ids, and the definition's tags, slots or ids are
 * checked against SubType. The data is fetched from the shared reference during the evaluation and
 * held by a shared pointer while it is used. ConditionPassed is the one kind that calls back into
 * the library, so it has to check for a cycle before it descends.
 */
#include "SharedLib/Conditions/DataConditions.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Rules/INamedResourceHolder.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::Conditions
{
namespace
{

// The lookup's result is ignored on purpose: when it finds nothing, the pointer stays null and
// callers treat that as no object.
std::shared_ptr<Core::Object> ObjectAt(const ContextContainer& context, StringId key)
{
    std::shared_ptr<Core::Object> found;
    context.TryGetValueAs<Core::Object>(key, found);
    return found;
}

// Accepts a null definition and answers false, so callers can pass a lookup's result straight in.
// Tags compare as exact text.
bool HasTag(const Data::DefinitionPtr<Data::NamedResource>& definition, std::string_view tag)
{
    return definition != nullptr &&
           std::find(definition->tags.begin(), definition->tags.end(), tag) != definition->tags.end();
}

// The kind and definition ids of an obtainable, or else of an inventory row; none for anything else.
std::optional<std::pair<std::int32_t, std::int32_t>> KindAndDefinition(const std::shared_ptr<Core::Object>& value)
{
    // A null value is fine here: dynamic_cast of a null pointer gives null, so both casts fail and
    // the result is empty.
    if (const auto* obtainable = dynamic_cast<const Data::Obtainable*>(value.get()); obtainable != nullptr)
    {
        return std::pair(obtainable->type, obtainable->subType);
    }
    if (const auto* row = dynamic_cast<const Storage::InventoryInstance*>(value.get()); row != nullptr)
    {
        return std::pair(row->type, row->subType);
    }
    return std::nullopt;
}

// The tag test of `Tag` and `SourceTag`: a definition holder first, then the definition that an inventory row
// or an obtainable names. A holder whose definition lacks the tag is neither of those, so it gives 0.
std::int32_t TagOf(const std::shared_ptr<Core::Object>& value, std::string_view tag,
                   DataRef<Data::IGameData>* gameDataRef)
{
    if (value == nullptr || gameDataRef == nullptr)
    {
        return 0;
    }
    if (const auto* holder = CachedCast<INamedResourceHolder>(value.get()); holder != nullptr)
    {
        // A missing tag does not return 0 yet; control goes on to the id lookup below, which
        // applies if the object is also an obtainable or an inventory row.
        if (HasTag(holder->GetNamedResource(*gameDataRef), tag))
        {
            return 1;
        }
    }
    if (const auto named = KindAndDefinition(value); named.has_value())
    {
        // The local pointer keeps this data alive for the whole lookup, even if the shared
        // reference is pointed at other data meanwhile.
        const std::shared_ptr<Data::IGameData> gameData = gameDataRef->Ref();
        if (gameData != nullptr && HasTag(gameData->GetNamedResource(named->first, named->second), tag))
        {
            return 1;
        }
    }
    return 0;
}

} // namespace

std::int32_t Tag::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return TagOf(ObjectAt(context, Data::Consts::Target), data.SubType.str(), GameDataRef());
}

std::int32_t SourceTag::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return TagOf(ObjectAt(context, Data::Consts::Source), data.SubType.str(), GameDataRef());
}

std::int32_t PlayerVariableCondition::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    // The map is checked before the game data, so its absence is logged even when there is no data
    // to look the variable up in.
    std::shared_ptr<BoostMap> boosts;
    if (!context.TryGetValueAs<BoostMap>(Data::Consts::BoostMap, boosts) || boosts == nullptr)
    {
        Debug::LogError("PlayerVariable Condition attempted to be checked without a BoostMap set");
        return 0;
    }
    const std::shared_ptr<Data::IGameData> gameData = CurrentData();
    if (gameData == nullptr)
    {
        return 0;
    }
    const auto variable = gameData->GetData<Data::PlayerVariable>(data.SubType.str(), true);
    // A variable that exists but has no Number counts as 0, the same as an unknown one.
    if (variable == nullptr || !variable->Number.has_value())
    {
        return 0;
    }
    return Math::Saturate<std::int32_t>(boosts->GetValue(*variable->Number));
}

std::int32_t DungeonTag::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const std::shared_ptr<Core::Object> dungeon = ObjectAt(context, Data::Consts::Dungeon);
    // Only a resource holder is accepted; unlike the Target and Source tag tests, there is no
    // second attempt through kind and definition ids.
    const auto* holder = dynamic_cast<const INamedResourceHolder*>(dungeon.get());
    const std::shared_ptr<Data::IGameData> gameData = CurrentData();
    if (holder == nullptr || gameData == nullptr)
    {
        return 0;
    }
    return HasTag(holder->GetNamedResource(*gameData), data.SubType.str()) ? 1 : 0;
}

// No game data or no such set gives 1, the opposite of the other kinds here, so a reference to an
// absent set does not block the set that contains it.
std::int32_t ConditionPassed::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const std::shared_ptr<Data::IGameData> gameData = CurrentData();
    if (gameData == nullptr)
    {
        return 1;
    }
    const auto set = gameData->GetData<Data::ConditionData>(data.SubType.str(), true);
    if (set == nullptr)
    {
        return 1;
    }
    // Must come before the nested evaluation, which would otherwise recurse without end. If set A
    // asks for B and B asks for A, evaluating A reaches this point inside B with A still in
    // progress, and that inner request gives 0.
    if (ConditionLibrary::IsBeingEvaluated(*set))
    {
        Debug::LogError("The condition set [" + set->name.str() +
                        "] reaches itself through ConditionPassed; the cycle is refused and the condition fails");
        return 0;
    }
    // The nested set shares the caller's context, and the local pointer keeps the set alive until
    // the evaluation returns.
    return m_library.Evaluate(set.get(), context) ? 1 : 0;
}

std::int32_t IsType::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const auto named = KindAndDefinition(ObjectAt(context, Data::Consts::Target));
    // The presence check comes first, so a missing Target or one of another class gives 0 without
    // its ids being read.
    return named.has_value() && named->first == GetID(data.SubType.str()) ? 1 : 0;
}

// Compares the definition id alone. The kind is not looked at, so a set that cares about both
// needs an IsType condition beside this one.
std::int32_t IsSubType::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const auto named = KindAndDefinition(ObjectAt(context, Data::Consts::Target));
    return named.has_value() && named->second == GetID(data.SubType.str()) ? 1 : 0;
}

std::int32_t SlotDataSize::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    const auto named = KindAndDefinition(ObjectAt(context, Data::Consts::Target));
    const std::shared_ptr<Data::IGameData> gameData = CurrentData();
    if (!named.has_value() || gameData == nullptr)
    {
        return 0;
    }
    // The Target's kind is not checked; its definition id is looked up among entity definitions,
    // and an id that is not found there gives 0.
    const auto entity = gameData->GetData<Data::EntityDefinition>(named->second, false);
    if (entity == nullptr || entity->slotData == nullptr)
    {
        return 0;
    }
    for (const Data::SlotData& slot : entity->slotData->slots)
    {
        // Slot names compare as text rather than by id. The first match decides, so a later slot
        // with the same name is never reached.
        if (slot.slotName.str() == data.SubType.str())
        {
            // The base value: a slot's size in the data, before any boost of the player.
            return slot.limit.has_value() ? Math::Saturate<std::int32_t>(slot.limit->value) : 0;
        }
    }
    return 0;
}

} // namespace Core::Conditions
