#pragma once
/// One outcome of a probability-tree draw: the kind of outcome, what it
/// refers to, and its boostable amount. It travels only as a stream root.

#include <memory>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{

class ProbabilityData : public Core::Record
{
    QUARRIN_RECORD(ProbabilityData)

public:
    ProbabilityData() = default;
    ProbabilityData(std::string outcomeType, std::string reference, std::optional<BoostableNumber> amount)
        : type(std::move(outcomeType)), Reference(std::move(reference)), Value(std::move(amount))
    {
    }

    /// External name "Type"; the member cannot share its name with Record::Type().
    Core::RecordText type;
    Core::RecordText Reference;
    std::optional<BoostableNumber> Value;
};

} // namespace Core::Data
