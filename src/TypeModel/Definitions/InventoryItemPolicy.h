#pragma once
/// The limits of one kind of inventory item: the largest value one row may
/// hold once boosted (above 1 makes the thing stackable, exactly 1 gives every
/// unit its own row) and the number of rows the inventory may hold.

#include <cstdint>
#include <memory>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{

struct InventoryItemPolicy : Core::Record
{
    QUARRIN_RECORD(InventoryItemPolicy)

    // Declared by the schema; the policy is never carried by an include.
    static constexpr std::int32_t ROOT_DATA_ID = 13;
    static constexpr std::int32_t PROTO_INCLUDE_ID = 117;

    InventoryItemPolicy() = default;
    InventoryItemPolicy(std::optional<BoostableNumber> pValueLimit, std::optional<BoostableNumber> pStackLimit)
        : valueLimit(std::move(pValueLimit)), stackLimit(std::move(pStackLimit))
    {
    }

    std::optional<BoostableNumber> valueLimit;
    std::optional<BoostableNumber> stackLimit;
};

} // namespace Core::Data
