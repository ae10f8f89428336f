/*
 * Boosts come first, level scaling second: each authored entry is turned into ids and a whole
 * boosted amount, and the overloads that take a level then run those whole amounts through the
 * global tuning. The public overloads for lists of values and of shared pointers feed the same
 * templates, with Entry hiding the difference between the two shapes. The text functions go the
 * other way, from ids back to display names.
 */
#include "SharedLib/Data/RewardConversion.h"

#include <fmt/format.h>

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringId.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Core::Data::DictionaryExtensions
{
namespace
{

const BoostableObtainable& Entry(const BoostableObtainable& boostable)
{
    return boostable;
}

const BoostableObtainable& Entry(const std::shared_ptr<BoostableObtainable>& boostable)
{
    if (boostable == nullptr)
    {
        // One null entry aborts the whole conversion, so a caller gets either a result for every
        // entry or an exception, not a shortened list.
        throw std::invalid_argument("A list of obtainables holds an empty entry");
    }
    return *boostable;
}

template <typename List>
std::vector<Obtainable> ConvertAll(const List& boostables, const Core::BoostMap& boostMap)
{
    std::vector<Obtainable> result;
    result.reserve(boostables.size());
    for (const auto& boostable : boostables)
    {
        result.push_back(ToObtainable(Entry(boostable), boostMap));
    }
    return result;
}

template <typename List>
std::vector<Obtainable> ConvertScaled(const List& boostables, const Core::BoostMap& boostMap, const IGameData& gameData,
                                      std::int32_t level)
{
    // Fetched before any entry is looked at, so data without a GlobalData fails here even when the
    // list is empty.
    const auto tuning = gameData.GetGlobalTuning();
    const BoostedValue boosted = [&boostMap](const BoostableNumber& number) { return boostMap.GetValue(number); };
    std::vector<Obtainable> result = ConvertAll(boostables, boostMap);
    for (Obtainable& obtainable : result)
    {
        // The amount is already whole here, so fractions can be lost twice: a boosted 2.9 enters
        // as 2, and if scaling came to a factor of 1.5 the result would be 3, although 2.9 * 1.5 =
        // 4.35.
        const double scaled = tuning->GetRewardLevelScaled(
            obtainable.type, obtainable.subType, static_cast<double>(obtainable.amount), level, 1.0f, boosted);
        obtainable.amount = Core::Math::Saturate<std::int64_t>(scaled);
    }
    return result;
}

} // namespace

std::string DisplayName(std::int32_t id, const IGameData& gameData)
{
    // Asked without error logging, because an id with no package is an expected case: id 42 then
    // reads as "42".
    const auto package = gameData.GetData<DisplayPackageData>(id, false);
    return package != nullptr ? package->name.str() : std::to_string(id);
}

Obtainable ToObtainable(const BoostableObtainable& boostable, const Core::BoostMap& boostMap)
{
    // The boost map is not consulted for a missing amount, so boosts cannot lift it above 0.
    const double amount = boostable.amount.has_value() ? boostMap.GetValue(*boostable.amount) : 0.0;
    return Obtainable(Core::GetID(boostable.type), Core::GetID(boostable.subType),
                      Core::Math::Saturate<std::int64_t>(amount));
}

std::vector<Obtainable> Convert(const std::vector<BoostableObtainable>& boostables, const Core::BoostMap& boostMap)
{
    return ConvertAll(boostables, boostMap);
}

std::vector<Obtainable> Convert(const std::vector<std::shared_ptr<BoostableObtainable>>& boostables,
                                const Core::BoostMap& boostMap)
{
    return ConvertAll(boostables, boostMap);
}

std::vector<Obtainable> Convert(const std::vector<BoostableObtainable>& boostables, const Core::BoostMap& boostMap,
                                const IGameData& gameData, std::int32_t level)
{
    return ConvertScaled(boostables, boostMap, gameData, level);
}

std::vector<Obtainable> Convert(const std::vector<std::shared_ptr<BoostableObtainable>>& boostables,
                                const Core::BoostMap& boostMap, const IGameData& gameData, std::int32_t level)
{
    return ConvertScaled(boostables, boostMap, gameData, level);
}

std::string ToString(const Obtainable& obtainable, const IGameData& gameData)
{
    // Kind and definition ids go through the same package look-up; with no package for either,
    // kind 3, definition 7 and amount 20 read as type[3] subType[7] amount[20].
    return fmt::format("type[{}] subType[{}] amount[{}]", DisplayName(obtainable.type, gameData),
                       DisplayName(obtainable.subType, gameData), obtainable.amount);
}

std::string ToString(const Core::Storage::InventoryInstance& inventoryInstance, const IGameData& gameData)
{
    return fmt::format("type[{}] subType[{}] level[{}] value[{}]", DisplayName(inventoryInstance.type, gameData),
                       DisplayName(inventoryInstance.subType, gameData), inventoryInstance.level,
                       inventoryInstance.value);
}

} // namespace Core::Data::DictionaryExtensions
