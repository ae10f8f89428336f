#pragma once
/// Reward scaling by level. A policy names its rule ("Absolute", "Linear",
/// "Add" or "Compound"), its rate and an optional cap. The policy of a whole
/// kind of thing is a RewardLevelMajorPolicy, whose minor policies replace it
/// for single definitions.
///
/// RewardLevelPolicy is a root of its own: a major policy travels inside it
/// under include 118, even with an empty body.

#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{

struct RewardLevelPolicy : Core::Record
{
    QUARRIN_RECORD(RewardLevelPolicy)

    Core::RecordText levelModifier;
    double modifierValue = 0.0;
    /// The cap of the scaled amount, boosted when a boost map is given.
    std::optional<BoostableNumber> limit;
};

struct RewardLevelMajorPolicy : RewardLevelPolicy
{
    QUARRIN_RECORD(RewardLevelMajorPolicy)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 118;

    /// By definition id. An entry without a policy stays and means that definition is not scaled.
    tsl::ordered_map<std::int32_t, std::shared_ptr<const RewardLevelPolicy>> minorPolicies;
};

} // namespace Core::Data
