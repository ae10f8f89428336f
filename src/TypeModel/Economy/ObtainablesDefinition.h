#pragma once
/// A named bundle of grants or costs that are given or paid together.
///
/// Other definitions embed a whole bundle as a cost or a reward (a building
/// level's costs, a recipe's guarantee, a dungeon's safe exit), so the bundle
/// travels with its own name and tags wherever it is used.

#include <cstdint>
#include <string_view>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct ObtainablesDefinition : NamedResource
{
    QUARRIN_RECORD(ObtainablesDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 113;
    static constexpr std::int32_t ROOT_DATA_ID = 13;
    static constexpr std::string_view ITEM_NAME = "Obtainables";

    DataList<BoostableObtainable> obtainables;
};

} // namespace Core::Data
