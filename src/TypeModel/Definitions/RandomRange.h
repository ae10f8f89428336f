#pragma once
/// A range of whole numbers that dungeon generation draws from: both bounds
/// boosted and truncated toward zero, both included. A value, not an object:
/// owners hold it as an optional.

#include <optional>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{

class RandomRange : public Core::Record
{
    QUARRIN_RECORD(RandomRange)

public:
    /// Carried with the range; nothing reads it.
    Core::RecordText tileName;
    std::optional<BoostableNumber> min;
    std::optional<BoostableNumber> max;
};

} // namespace Core::Data
