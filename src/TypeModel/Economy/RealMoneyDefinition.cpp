/*
 * Binds a real-money offer's members to their data names and field numbers. The highlighted
 * obtainables are a list of their own, not marks on the granted ones.
 */
#include "TypeModel/Economy/RealMoneyDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(RealMoneyDefinition, "Core.Data.RealMoneyDefinition", NamedResource,
                      {Field<&RealMoneyDefinition::condition>("condition", 1),
                       Field<&RealMoneyDefinition::calendar>("calendar", 2),
                       Field<&RealMoneyDefinition::obtainables>("obtainables", 3),
                       Field<&RealMoneyDefinition::highlightObtainables>("highlightObtainables", 4)})

} // namespace Core::Data
