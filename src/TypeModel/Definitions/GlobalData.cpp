#include "TypeModel/Definitions/GlobalData.h"

#include <cmath>
#include <stdexcept>

#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringExtensions.h"

namespace Core::Data
{

// Entries of the maps flagged WIRE_PAIR_RECORD write zero keys and values and refuse a repeated key;
// the other maps skip zero keys and values and let a later entry replace an earlier one.
QUARRIN_DEFINE_RECORD(
    GlobalData, "Core.Data.GlobalData", NamedResource,
    {Field<&GlobalData::globalVariables>("globalVariables", 1, WIRE_SKIP_EMPTY_TEXT),
     Field<&GlobalData::valueLookup>("valueLookup", 2, WIRE_PAIR_RECORD),
     Field<&GlobalData::itemPolicyByType>("itemPolicyByType", 3),
     Field<&GlobalData::itemPolicyByTypeThenTag>("itemPolicyByTypeThenTag", 4, WIRE_PAIR_RECORD),
     Field<&GlobalData::itemPolicyByTypeThenSubType>("itemPolicyByTypeThenSubType", 5, WIRE_PAIR_RECORD),
     Field<&GlobalData::difficulties>("difficulties", 6),
     Field<&GlobalData::textByLanguageThenId>("textByLanguageThenId", 7, WIRE_PAIR_RECORD),
     Field<&GlobalData::rewardPolicyByMajorId>("rewardPolicyByMajorId", 8),
     Field<&GlobalData::orderedNames>("orderedNames", 9, WIRE_PAIR_RECORD),
     Field<&GlobalData::mistrustByType>("mistrustByType", 10),
     Field<&GlobalData::mistrustByTypeThenTag>("mistrustByTypeThenTag", 11, WIRE_PAIR_RECORD),
     Field<&GlobalData::mistrustByTypeThenSubType>("mistrustByTypeThenSubType", 12, WIRE_PAIR_RECORD)})

GlobalData::GlobalData() : defaultItemPolicy(BoostableNumber(DEFAULT_VALUE_LIMIT), BoostableNumber(1.0)) {}

namespace
{

template <typename T>
T ParseNumber(std::string_view name, const std::string& text)
{
    // Tuning values are written by people: surrounding blanks and a leading plus are accepted.
    const std::optional<T> number = Core::StringExtensions::ParseNumberText<T>(text);
    if (!number)
    {
        throw std::invalid_argument("Global Variable [" + std::string(name) + "] is not a number of the asked type: [" +
                                    text + "]");
    }
    return *number;
}

} // namespace

const std::string* GlobalData::FindVariable(std::string_view variableName) const
{
    const auto found = globalVariables.find(std::string(variableName));
    if (found == globalVariables.end())
    {
        Core::Debug::LogError("Asked for a Global Variable that doesn't exist: [" + std::string(variableName) + "]");
        return nullptr;
    }
    return &found->second;
}

void GlobalData::LogUnhandledVariableType()
{
    Core::Debug::LogError("GetGlobal asked for a type it doesn't handle, returning default");
}

template <typename T>
T GlobalData::ParseVariable(std::string_view variableName) const
{
    const std::string* text = FindVariable(variableName);
    if (text == nullptr)
    {
        return T{};
    }
    if constexpr (std::is_same_v<T, std::string>)
    {
        return *text;
    }
    else
    {
        return ParseNumber<T>(variableName, *text);
    }
}

template float GlobalData::ParseVariable<float>(std::string_view) const;
template double GlobalData::ParseVariable<double>(std::string_view) const;
template std::int32_t GlobalData::ParseVariable<std::int32_t>(std::string_view) const;
template std::int64_t GlobalData::ParseVariable<std::int64_t>(std::string_view) const;
template std::string GlobalData::ParseVariable<std::string>(std::string_view) const;

double GlobalData::GetRewardLevelScaled(std::int32_t type, std::int32_t subType, double amount, std::int32_t level,
                                        float rewardMultiplier, const BoostedValue& boosted) const
{
    // The server takes the larger of 1 and the amount as .NET does, where a NaN stays NaN.
    const auto atLeastOne = [](double value) { return std::isnan(value) ? value : std::max(1.0, value); };

    const auto major = rewardPolicyByMajorId.find(type);
    if (major == rewardPolicyByMajorId.end() || major->second == nullptr)
    {
        return atLeastOne(amount);
    }
    const RewardLevelPolicy* policy = major->second.get();
    if (const auto minor = major->second->minorPolicies.find(subType); minor != major->second->minorPolicies.end())
    {
        if (minor->second == nullptr)
        {
            return atLeastOne(amount);
        }
        policy = minor->second.get();
    }

    // The level below this one in 32 bits, as the server counts it: the lowest level wraps to the highest.
    const double levels = static_cast<double>(Core::Math::WrappingSub<std::int32_t>(level, 1));
    const double rate = policy->modifierValue;
    const double multiplier = rewardMultiplier;
    const std::string_view modifier = policy->levelModifier;
    if (modifier == "Absolute")
    {
        amount = amount * multiplier;
    }
    else if (modifier == "Linear")
    {
        const double growth = (levels * amount) * rate;
        amount = (growth + amount) * multiplier;
    }
    else if (modifier == "Add")
    {
        const double growth = rate * levels;
        amount = (growth + amount) * multiplier;
    }
    else if (modifier == "Compound")
    {
        // The growth is added to the amount, so level 1 already doubles it: the server computes it so.
        const double growth = std::pow(rate, levels) * amount;
        amount = (growth + amount) * multiplier;
    }

    if (policy->limit.has_value())
    {
        const double cap = boosted ? boosted(*policy->limit) : policy->limit->value;
        if (amount > cap)
        {
            amount = cap;
        }
    }
    return atLeastOne(amount);
}

const DifficultyData& GlobalData::GetDifficulty(double difference) const
{
    if (difficulties.empty())
    {
        throw std::out_of_range("GlobalData '" + name.str() + "' holds no difficulty bands");
    }
    const auto band = [this](std::size_t index) -> const DifficultyData&
    {
        if (difficulties[index] == nullptr)
        {
            throw std::out_of_range("GlobalData '" + name.str() + "' holds an empty difficulty band");
        }
        return *difficulties[index];
    };

    // The walk stops going down at index 1, so with two or more bands the first one is never the answer;
    // the server walks the same way.
    std::size_t index = difficulties.size() / 2;
    const DifficultyData* current = &band(index);
    while (true)
    {
        if (difference < static_cast<double>(current->difference))
        {
            if (index <= 1)
            {
                return *current;
            }
            --index;
            const DifficultyData& lower = band(index);
            if (difference > static_cast<double>(lower.difference))
            {
                return lower;
            }
            current = &lower;
        }
        else
        {
            ++index;
            if (index >= difficulties.size())
            {
                return *current;
            }
            const DifficultyData& upper = band(index);
            if (difference < static_cast<double>(upper.difference))
            {
                return *current;
            }
            current = &upper;
        }
    }
}

} // namespace Core::Data
