#pragma once
/// The equipment slots an entity offers, in order. Each slot names the
/// condition set an entity must meet to go in, its capacity (summed against
/// the `sizeInSlot` of what it holds) and its name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

/// One equipment slot.
struct SlotData : Core::Record
{
    QUARRIN_RECORD(SlotData)

    Core::RecordText condition;
    std::optional<BoostableNumber> limit;
    Core::RecordText slotName;
};

struct SlotsDefinition : NamedResource
{
    QUARRIN_RECORD(SlotsDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 127;
    static constexpr std::int32_t ROOT_DATA_ID = 27;
    static constexpr std::string_view ITEM_NAME = "slots";

    DataList<SlotData> slots;
};

} // namespace Core::Data
