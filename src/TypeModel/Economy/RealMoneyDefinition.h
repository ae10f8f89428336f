#pragma once
/// An offer sold for real money through the platform store; its `name` is the
/// store's product. It is offered while `condition` holds, during `calendar`.

#include <cstdint>
#include <string_view>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct RealMoneyDefinition : NamedResource
{
    QUARRIN_RECORD(RealMoneyDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 136;
    static constexpr std::int32_t ROOT_DATA_ID = 36;
    static constexpr std::string_view ITEM_NAME = "realMoney";

    Core::RecordText condition;
    Core::RecordText calendar;
    /// What the purchase grants.
    DataList<BoostableObtainable> obtainables;
    /// The part of it that the offer's screen shows prominently.
    DataList<BoostableObtainable> highlightObtainables;
};

} // namespace Core::Data
