/*
 * Answers policy and mistrust queries by walking the tuning tables from the narrowest key to the
 * widest and stopping at the first hit. An entity's definition is fetched only after the look-up
 * by sub type has failed, so an exact entry needs no definition. Policies come back as references
 * into the tuning passed in, so the caller must keep that record alive while using them; mistrust
 * comes back by value.
 */
#include "SharedLib/Data/ItemPolicies.h"

#include "CoreLib/Context/Consts.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Core::Data
{
namespace
{

template <typename Map, typename Key>
const typename Map::mapped_type* Lookup(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The tags of the entity definition `subType`; none when there is no such entity (the miss is logged).
const DataList<std::string>* EntityTags(std::int32_t subType, const IGameData& gameData)
{
    // The pointer outlives this local handle, so the tags stay valid only while the game data
    // keeps holding the definition.
    const auto entity = gameData.GetData<EntityDefinition>(subType, true);
    return entity != nullptr ? &entity->tags : nullptr;
}

// A policy that lacks a limit (an entry that came without one) is passed over: its limits would be read.
bool Usable(const std::optional<InventoryItemPolicy>* policy)
{
    return policy != nullptr && policy->has_value() && (*policy)->valueLimit.has_value() &&
           (*policy)->stackLimit.has_value();
}

} // namespace

const InventoryItemPolicy& GetItemPolicy(const GlobalData& tuning, std::int32_t type, std::int32_t subType,
                                         const IGameData& gameData)
{
    if (const auto* bySubType = Lookup(tuning.itemPolicyByTypeThenSubType, type))
    {
        if (const auto* policy = Lookup(*bySubType, subType); Usable(policy))
        {
            return **policy;
        }
    }
    if (type == Consts::Entity)
    {
        const DataList<std::string>* tags = EntityTags(subType, gameData);
        const auto* byTag = Lookup(tuning.itemPolicyByTypeThenTag, Consts::Entity);
        if (tags != nullptr && byTag != nullptr)
        {
            for (const std::string& tag : *tags)
            {
                // The order of tags decides: when the table has usable policies for both the first
                // and second tag, the first one's is returned.
                if (const auto* policy = Lookup(*byTag, tag); Usable(policy))
                {
                    return **policy;
                }
            }
        }
    }
    if (const auto* policy = Lookup(tuning.itemPolicyByType, type); Usable(policy))
    {
        return **policy;
    }
    // Unlike the entries above, the default is returned without the limit check, so callers must
    // test its limits before reading them.
    return tuning.defaultItemPolicy;
}

bool ItemPolicyIsStackable(const GlobalData& tuning, std::int32_t type, std::int32_t subType, const IGameData& gameData)
{
    const InventoryItemPolicy& policy = GetItemPolicy(tuning, type, subType, gameData);
    // The comparison is strict: a limit of 1 gives false, 2 gives true, and a default without a
    // value limit gives false.
    return policy.valueLimit.has_value() && policy.valueLimit->value > 1.0;
}

std::int64_t GetMistrust(const GlobalData& tuning, std::int32_t type, std::int32_t subType, const IGameData& gameData)
{
    if (const auto* bySubType = Lookup(tuning.mistrustByTypeThenSubType, type))
    {
        // A stored 0 counts as a hit: it ends the search and overrides a kind weight of, say, 5.
        if (const auto* mistrust = Lookup(*bySubType, subType))
        {
            return *mistrust;
        }
    }
    if (type == Consts::Entity)
    {
        const DataList<std::string>* tags = EntityTags(subType, gameData);
        const auto* byTag = Lookup(tuning.mistrustByTypeThenTag, Consts::Entity);
        if (tags != nullptr && byTag != nullptr)
        {
            for (const std::string& tag : *tags)
            {
                if (const auto* mistrust = Lookup(*byTag, tag))
                {
                    return *mistrust;
                }
            }
        }
    }
    if (const auto* mistrust = Lookup(tuning.mistrustByType, type))
    {
        return *mistrust;
    }
    return 0;
}

} // namespace Core::Data
