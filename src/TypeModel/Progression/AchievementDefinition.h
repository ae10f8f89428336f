#pragma once
/// An achievement: completed with its objective, when it grants `rewards` and
/// starts `child`, the next achievement of its chain, which begins with the
/// finished one's progress when `childKeepProgress` is set. `googleId` names
/// the entry that lists the platform game service's id for it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct AchievementDefinition : NamedResource
{
    QUARRIN_RECORD(AchievementDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 140;
    static constexpr std::int32_t ROOT_DATA_ID = 40;
    static constexpr std::string_view ITEM_NAME = "achievement";

    Core::RecordText objective;
    std::vector<BoostableObtainable> rewards;
    bool childKeepProgress = false;
    Core::RecordText child;
    Core::RecordText googleId;
};

} // namespace Core::Data
