#pragma once
/// The game's global tuning: named tuning values as text, inventory item
/// policies, mistrust weights, reward scaling by level, difficulty bands and
/// named lists of names. The game server computes the same values, so the
/// formulas and their order of operations are binding.
///
/// The maps of maps are written entry by entry (see the flags in the table);
/// `valueLookup` and `textByLanguageThenId` are carried and kept, nothing
/// reads them. `difficulties` stays in ascending order of `difference`, which
/// GetDifficulty relies on. `defaultItemPolicy` does not travel.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <tsl/ordered_map.h>

#include "TypeModel/Definitions/InventoryItemPolicy.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/RewardLevelPolicy.h"
#include "TypeModel/Progression/DifficultyData.h"

namespace Core::Data
{

/// The boosted value of a number under the boost map in force.
using BoostedValue = std::function<double(const BoostableNumber&)>;

struct GlobalData : NamedResource
{
    QUARRIN_RECORD(GlobalData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 110;
    static constexpr std::int32_t ROOT_DATA_ID = 12;

    /// The value limit of the default policy: 2^63 - 2^31 as the data has it, not 2^63 - 1.
    static constexpr double DEFAULT_VALUE_LIMIT = 9223372034707292160.0;

    GlobalData();

    template <typename K, typename V>
    using Map = tsl::ordered_map<K, V>;

    Map<std::string, std::string> globalVariables;
    Map<std::int32_t, Map<std::int32_t, Map<std::int64_t, std::int64_t>>> valueLookup;
    Map<std::int32_t, std::optional<InventoryItemPolicy>> itemPolicyByType;
    /// Consulted for entities only, trying the tags of the entity's definition in order.
    Map<std::int32_t, Map<std::string, std::optional<InventoryItemPolicy>>> itemPolicyByTypeThenTag;
    Map<std::int32_t, Map<std::int32_t, std::optional<InventoryItemPolicy>>> itemPolicyByTypeThenSubType;
    std::vector<DefinitionPtr<DifficultyData>> difficulties;
    Map<std::string, Map<std::string, std::string>> textByLanguageThenId;
    Map<std::int32_t, std::shared_ptr<const RewardLevelMajorPolicy>> rewardPolicyByMajorId;
    Map<std::string, std::vector<std::string>> orderedNames;
    Map<std::int32_t, std::int64_t> mistrustByType;
    Map<std::int32_t, Map<std::string, std::int64_t>> mistrustByTypeThenTag;
    Map<std::int32_t, Map<std::int32_t, std::int64_t>> mistrustByTypeThenSubType;
    /// The policy when no table holds one.
    InventoryItemPolicy defaultItemPolicy;

    /// The tuning value `name` parsed as T (float, int64, int32, double or text); a missing name logs and gives
    /// T's default, and so does a type that has no parser. Text that is not a number of T fails.
    template <typename T>
    T GetVariable(std::string_view variableName) const
    {
        if constexpr (HAS_VARIABLE_PARSER<T>)
        {
            return ParseVariable<T>(variableName);
        }
        else
        {
            if (FindVariable(variableName) != nullptr)
            {
                LogUnhandledVariableType();
            }
            return T{};
        }
    }

    /// `amount` scaled for `level` by the policy of `type` (or of its definition `subType`), times
    /// `rewardMultiplier`, capped by the policy's limit; never below 1.
    double GetRewardLevelScaled(std::int32_t type, std::int32_t subType, double amount, std::int32_t level,
                                float rewardMultiplier, const BoostedValue& boosted = {}) const;

    /// The band of `difference`, found by a walk from the middle of the bands. With two or more bands the
    /// first is never returned. Fails when there are no bands.
    const DifficultyData& GetDifficulty(double difference) const;

private:
    /// The kinds a tuning value is parsed as; any other kind is answered with its default.
    template <typename T>
    static constexpr bool HAS_VARIABLE_PARSER =
        std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::int32_t> ||
        std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::string>;

    template <typename T>
    T ParseVariable(std::string_view variableName) const;
    /// The text of `name`; a missing name is logged and gives null.
    const std::string* FindVariable(std::string_view variableName) const;
    static void LogUnhandledVariableType();
};

} // namespace Core::Data
