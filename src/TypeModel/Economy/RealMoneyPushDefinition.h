#pragma once
/// A real-money offer pushed to the player once enough points are earned.
///
/// Each `objectiveType` event while `condition` holds (or is empty) adds
/// `points` to the total of `pointsCategory`. The push is due when the total
/// reaches `pointsTarget`, or `pointsTarget` × `pointsMultiplier` × n once it
/// has been shown n times; it opens the screen template `templateName` with the
/// offer named by `purchaseName`.

#include <cstdint>
#include <string_view>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct RealMoneyPushDefinition : NamedResource
{
    QUARRIN_RECORD(RealMoneyPushDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 144;
    static constexpr std::int32_t ROOT_DATA_ID = 44;
    static constexpr std::string_view ITEM_NAME = "realMoneyPush";

    Core::RecordText condition;
    Core::RecordText objectiveType;
    float points = 0.0f;
    float pointsTarget = 0.0f;
    Core::RecordText pointsCategory;
    float pointsMultiplier = 0.0f;
    Core::RecordText purchaseName;
    /// "template" in the data.
    Core::RecordText templateName;
};

} // namespace Core::Data
