#pragma once
/// The chance of one outcome of a probability tree, as worked out for showing
/// the player what a box or a draw may give. Never stored or sent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TypeModel/Definitions/ProbabilityData.h"

namespace Core::Data
{

struct ProbabilityChanceData : ProbabilityData
{
    QUARRIN_RECORD(ProbabilityChanceData)

    ProbabilityChanceData() = default;
    ProbabilityChanceData(std::string pType, std::string pReference, std::optional<BoostableNumber> pValue,
                          float pChance)
        : ProbabilityData(std::move(pType), std::move(pReference), std::move(pValue)), Chance(pChance)
    {
    }

    float Chance = 0.0f;
};

/// The outcomes a draw can give with their chances, and the most outcomes it returns.
struct ProbabilityChanceResult
{
    std::vector<ProbabilityChanceData> chances;
    std::int32_t maxAmountReturn = 0;
};

} // namespace Core::Data
