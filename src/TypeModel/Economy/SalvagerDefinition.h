#pragma once
/// A salvager: a store that prices the things handed to it, with a normal and
/// a premium pricing policy, holding at most `itemLimit` (boosted) things.
///
/// Both policies are whole definitions embedded in the salvager, not names.

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Economy/PricingPolicyDefinition.h"

namespace Core::Data
{

struct SalvagerDefinition : NamedResource
{
    QUARRIN_RECORD(SalvagerDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 138;
    static constexpr std::int32_t ROOT_DATA_ID = 38;
    static constexpr std::string_view ITEM_NAME = "salvager";

    DefinitionPtr<PricingPolicyDefinition> pricingPolicy;
    DefinitionPtr<PricingPolicyDefinition> pricingPolicyPremium;
    std::optional<BoostableNumber> itemLimit;
};

} // namespace Core::Data
