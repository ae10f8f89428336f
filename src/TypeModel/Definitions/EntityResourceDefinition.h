#pragma once
/// A spendable resource of an entity: the stat that holds its current amount
/// and the stat that caps it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct EntityResourceDefinition : NamedResource
{
    QUARRIN_RECORD(EntityResourceDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 125;
    static constexpr std::int32_t ROOT_DATA_ID = 25;
    static constexpr std::string_view ITEM_NAME = "entityResource";

    Core::RecordText maxAmountStat;
    Core::RecordText resourceName;
};

} // namespace Core::Data
