#pragma once
/// A crafting recipe: the results that crafting it can yield.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

/// One possible result of a craft.
///
/// `type` and `subType` are the string ids of the crafted kind and definition.
/// `amountType` says how the amount follows the components ("MinimumLevel",
/// "AverageLevel", "MaximumLevel", "Total", "TotalAmount", "MaximumAmount" or
/// "MinimumAmount"), capped by `amountLimit`.
struct RecipeResultData : Core::Record
{
    QUARRIN_RECORD(RecipeResultData)

    /// The cost of crafting this result for sure, and its premium form.
    DefinitionPtr<ObtainablesDefinition> costsGuarantee;
    DefinitionPtr<ObtainablesDefinition> costsPremiumGuarantee;
    /// The result's weight in a random craft.
    std::optional<BoostableNumber> weight;
    std::int32_t type = 0;
    std::int32_t subType = 0;
    Core::RecordText condition;
    Core::RecordText amountType;
    std::optional<BoostableNumber> amountLimit;
};

struct RecipeDefinition : NamedResource
{
    QUARRIN_RECORD(RecipeDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 180;
    static constexpr std::int32_t ROOT_DATA_ID = 80;
    static constexpr std::string_view ITEM_NAME = "recipe";

    std::vector<RecipeResultData> results;
};

} // namespace Core::Data
