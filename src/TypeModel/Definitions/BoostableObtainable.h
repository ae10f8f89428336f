#pragma once
/// An authored grant or cost: the kind of thing by name ("Entity",
/// "Building" ...), its definition by name, and an amount before boosts.

#include <memory>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{

class BoostableObtainable : public Core::Record
{
    QUARRIN_RECORD(BoostableObtainable)

public:
    BoostableObtainable() = default;
    BoostableObtainable(std::string kind, std::string definition, std::optional<BoostableNumber> number)
        : type(std::move(kind)), subType(std::move(definition)), amount(std::move(number))
    {
    }

    Core::RecordText type;
    Core::RecordText subType;
    std::optional<BoostableNumber> amount;
};

} // namespace Core::Data
