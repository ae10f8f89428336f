#pragma once
/// How the costs of an offered item are made (salvaging and crafting prices).
///
/// The first bucket whose condition holds applies; each of its policies whose
/// condition holds or is empty adds an amount of its obtainable to the cost.

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

/// One cost: `type` and `subType` are the string ids of the kind and definition
/// paid; `valueType` ("Absolute", "AbsoluteRound" or "PerAmount") turns the value
/// into an amount; the value is drawn between the bounds when `valueMin` is below
/// `valueMax`.
struct PricingPolicy : Core::Record
{
    QUARRIN_RECORD(PricingPolicy)

    Core::RecordText condition;
    std::int32_t type = 0;
    std::int32_t subType = 0;
    Core::RecordText valueType;
    std::optional<BoostableNumber> valueMin;
    std::optional<BoostableNumber> valueMax;
};

/// The policies that apply together while `condition` holds.
struct PricingPolicyBucket : Core::Record
{
    QUARRIN_RECORD(PricingPolicyBucket)

    Core::RecordText condition;
    DataList<PricingPolicy> policies;
};

struct PricingPolicyDefinition : NamedResource
{
    QUARRIN_RECORD(PricingPolicyDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 137;
    static constexpr std::int32_t ROOT_DATA_ID = 37;
    static constexpr std::string_view ITEM_NAME = "pricingPolicy";

    DataList<PricingPolicyBucket> buckets;
};

} // namespace Core::Data
