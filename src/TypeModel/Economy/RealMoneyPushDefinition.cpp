/*
 * Binds the members of a pushed offer to their data names and to field numbers 1 to 8, on top of
 * NamedResource.
 */
#include "TypeModel/Economy/RealMoneyPushDefinition.h"

namespace Core::Data
{

// The external name and the member name differ in the last entry because template is a C++ keyword
// and cannot name a member.
QUARRIN_DEFINE_RECORD(RealMoneyPushDefinition, "Core.Data.RealMoneyPushDefinition", NamedResource,
                      {Field<&RealMoneyPushDefinition::condition>("condition", 1),
                       Field<&RealMoneyPushDefinition::objectiveType>("objectiveType", 2),
                       Field<&RealMoneyPushDefinition::points>("points", 3),
                       Field<&RealMoneyPushDefinition::pointsTarget>("pointsTarget", 4),
                       Field<&RealMoneyPushDefinition::pointsCategory>("pointsCategory", 5),
                       Field<&RealMoneyPushDefinition::pointsMultiplier>("pointsMultiplier", 6),
                       Field<&RealMoneyPushDefinition::purchaseName>("purchaseName", 7),
                       Field<&RealMoneyPushDefinition::templateName>("template", 8)})

} // namespace Core::Data
