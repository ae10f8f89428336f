#pragma once
/// A resolved grant, cost or owned quantity: the kind and the definition as
/// string ids, and an amount. This is the form the client and the server
/// exchange; string ids are often negative.

#include <cstdint>
#include <string>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

class Obtainable : public Core::Record
{
    QUARRIN_RECORD(Obtainable)

public:
    Obtainable() = default;
    Obtainable(std::int32_t kind, std::int32_t definition, std::int64_t count)
        : type(kind), subType(definition), amount(count)
    {
    }

    std::int32_t type = 0;
    std::int32_t subType = 0;
    std::int64_t amount = 0;

    /// "type={0}, subType={1}, amount={2}", with the names known for the ids.
    std::string ToString() const;

    friend bool operator==(const Obtainable& a, const Obtainable& b)
    {
        return a.type == b.type && a.subType == b.subType && a.amount == b.amount;
    }
};

} // namespace Core::Data
