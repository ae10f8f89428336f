/*
 * Registers a player variable and builds one from a name, deriving Id from it unless the caller
 * gives one.
 */
#include "TypeModel/Definitions/PlayerVariable.h"

#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(PlayerVariable, "Core.Data.PlayerVariable", NamedResource,
                      {Field<&PlayerVariable::Id>("Id", 1), Field<&PlayerVariable::Number>("Number", 2)})

PlayerVariable::PlayerVariable(std::string pName, std::optional<BoostableNumber> number)
    : PlayerVariable(pName, Core::GetID(pName), std::move(number))
{
}

PlayerVariable::PlayerVariable(std::string pName, std::int32_t pId, std::optional<BoostableNumber> number)
    : Id(pId), Number(std::move(number))
{
    // SetName would also fill the inherited id, so only the name is set.
    name.Set(std::move(pName));
}

} // namespace Core::Data
