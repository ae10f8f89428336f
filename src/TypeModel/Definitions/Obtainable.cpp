/*
 * Registers the three numbers of an obtainable and renders them as text.
 */
#include "TypeModel/Definitions/Obtainable.h"

#include <fmt/format.h>

#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(Obtainable, "Core.Data.Obtainable", void,
                      {Field<&Obtainable::type>("type", 1), Field<&Obtainable::subType>("subType", 2),
                       Field<&Obtainable::amount>("amount", 3)})

std::string Obtainable::ToString() const
{
    // Both ids are turned back into names through GetFromID, while the amount is printed as the
    // plain number.
    return fmt::format("type={}, subType={}, amount={}", Core::StringExtensions::GetFromID(type),
                       Core::StringExtensions::GetFromID(subType), amount);
}

} // namespace Core::Data
