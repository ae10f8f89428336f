/*
 * Keeps a map of counts and levels read from the inventory and reports whether an update changed
 * any of them. Each call reads the first row of two building upgrades, then the entities, the
 * scrolls and the choice boxes, and passes every figure through one store step that compares it
 * with the kept value. Sorting the entities by tag needs a definition look-up per row, so it is
 * done only when the number of entities differs from the kept total. The caller receives a copy of
 * the whole map, changed or not.
 */
#include "SharedLib/Economy/UserDataSummary.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringId.h"
#include "CoreLib/Values/ValueConvert.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Core::Economy
{
namespace
{

// The inventory is asked for these upgrades by sub-type, which is the string id of the
// definition's name.
constexpr std::int32_t DUNGEON_LEVELS_UPGRADE = GetID("PortalStrongerDungeons");
constexpr std::int32_t MONSTER_MERGING_UPGRADE = GetID("MonsterHutCombineLevel");

} // namespace

// Both arguments are kept by address and must outlive the summary.
UserDataSummary::UserDataSummary(const IInventoryManager& inventory, const Data::IGameData& gameData)
    : m_inventory(inventory), m_gameData(&gameData)
{
}

// The data pointer stays null here, so only the overload that takes game data can be used.
UserDataSummary::UserDataSummary(const IInventoryManager& inventory) : m_inventory(inventory) {}

bool UserDataSummary::StoreIfChanged(const std::string& key, std::int64_t count)
{
    const auto found = m_cachedUserData.find(key);
    if (found != m_cachedUserData.end())
    {
        // A kept value that does not convert to a number counts as different and is replaced.
        const Converted<std::int64_t> stored = ConvertValue<std::int64_t>(found->second);
        if (stored.Ok() && stored.value == count)
        {
            return false;
        }
    }
    // Entries are kept as 32-bit numbers; a count above 2147483647 is stored as that limit.
    m_cachedUserData[key] = Value(Math::Saturate<std::int32_t>(static_cast<double>(count)));
    return true;
}

bool UserDataSummary::GetCurrentUserData(ValueMap& currentUserData)
{
    if (m_gameData == nullptr)
    {
        throw std::logic_error("The user summary was made without game data; hand it the data on each call");
    }
    return GetCurrentUserData(currentUserData, *m_gameData);
}

bool UserDataSummary::GetCurrentUserData(ValueMap& currentUserData, const Data::IGameData& gameData)
{
    bool changed = false;
    for (const auto& [upgrade, key] :
         {std::pair{DUNGEON_LEVELS_UPGRADE, DUNGEON_LEVELS_KEY}, std::pair{MONSTER_MERGING_UPGRADE, MERGE_LEVELS_KEY}})
    {
        const InventoryRowList rows = m_inventory.GetInstances(Data::Consts::BuildingUpgrade, upgrade);
        // Without a row for the upgrade its entry is left as it was, and is absent if there never
        // was one.
        if (!rows->empty())
        {
            // `|=` runs the store even when `changed` is already true; a short-circuiting `||`
            // would skip the later entries.
            changed |= StoreIfChanged(key, rows->front()->level);
        }
    }

    const InventoryRows entities = m_inventory.GetInstances(Data::Consts::Entity);
    const auto total = m_cachedUserData.find(TOTAL_ENTITIES_KEY);
    const Converted<std::int64_t> counted =
        total != m_cachedUserData.end() ? ConvertValue<std::int64_t>(total->second) : Converted<std::int64_t>{};
    // On the first call no total is kept, so the conversion result is not Ok and the count runs.
    if (!counted.Ok() || counted.value != static_cast<std::int64_t>(entities.size()))
    {
        // Each row counts once, under the first of these tags its definition has.
        static constexpr std::array<const char*, 4> TAGS{"Unit", "Leader", "Equipment", "Rune"};
        std::array<std::int64_t, 4> counts{};
        for (const InventoryRow& row : entities)
        {
            const auto definition = gameData.GetData<Data::EntityDefinition>(row->subType, false);
            // A row without a definition adds to no kind but is still part of the total, so the
            // four kinds can sum to less than it.
            if (definition == nullptr)
            {
                continue;
            }
            for (std::size_t i = 0; i < TAGS.size(); ++i)
            {
                if (std::find(definition->tags.begin(), definition->tags.end(), TAGS[i]) != definition->tags.end())
                {
                    ++counts[i];
                    break;
                }
            }
        }
        // The indexes follow the order of `TAGS`; reordering the tags means reordering these four
        // lines.
        changed |= StoreIfChanged(TOTAL_MONSTERS_KEY, counts[0]);
        changed |= StoreIfChanged(TOTAL_LEADERS_KEY, counts[1]);
        changed |= StoreIfChanged(TOTAL_EQUIPMENT_KEY, counts[2]);
        changed |= StoreIfChanged(TOTAL_RUNES_KEY, counts[3]);
        // This total is what the check above compares with on the next call, so it has to be
        // stored along with the kinds.
        changed |= StoreIfChanged(TOTAL_ENTITIES_KEY, static_cast<std::int64_t>(entities.size()));
    }

    changed |= StoreIfChanged(TOTAL_SCROLLS_KEY,
                              static_cast<std::int64_t>(m_inventory.GetInstances(Data::Consts::Scroll).size()));
    changed |= StoreIfChanged(TOTAL_CHOICE_BOXES_KEY,
                              static_cast<std::int64_t>(m_inventory.GetInstances(Data::Consts::ChoiceBox).size()));
    currentUserData = m_cachedUserData;
    return changed;
}

} // namespace Core::Economy
