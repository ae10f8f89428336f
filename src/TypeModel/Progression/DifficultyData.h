#pragma once
/// One band of the difficulty scale.
///
/// `difference` is the band's lower bound on the ratio of an opponent's (or a
/// dungeon's) level to the player's unit level; the global tuning record keeps
/// the bands in ascending order of it and searches them in that order.
/// `multiplier` scales the rewards of a dungeon run in the band, `experience`
/// is what a defeated enemy of the band yields per unit of its slot size.

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct DifficultyData : NamedResource
{
    QUARRIN_RECORD(DifficultyData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 139;
    static constexpr std::int32_t ROOT_DATA_ID = 39;
    static constexpr std::string_view ITEM_NAME = "difficulty";

    float difference = 0.0f;
    float multiplier = 0.0f;
    std::optional<BoostableNumber> experience;
};

} // namespace Core::Data
