#pragma once
/// A quest: completed with the objective it names, when it grants `rewards`.
/// With `scaleRewards` the amounts follow the level of the completed
/// objective's row; otherwise they are granted as boosted.

#include <cstdint>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct QuestDefinition : NamedResource
{
    QUARRIN_RECORD(QuestDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 129;
    static constexpr std::int32_t ROOT_DATA_ID = 29;
    static constexpr std::string_view ITEM_NAME = "quest";

    Core::RecordText objective;
    std::vector<BoostableObtainable> rewards;
    bool scaleRewards = false;
};

} // namespace Core::Data
