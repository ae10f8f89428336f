/*
 * Declares the field table of a building's timed collection: eight members, each tied to its name
 * and number, on top of the NamedResource base.
 */
#include "TypeModel/Buildings/BuildingCollectionDefinition.h"

namespace Core::Data
{

// The number identifies a field on the wire, so changing or reusing one would make data already
// written decode into another member.
QUARRIN_DEFINE_RECORD(BuildingCollectionDefinition, "Core.Data.BuildingCollectionDefinition", NamedResource,
                      {Field<&BuildingCollectionDefinition::cooldownSeconds>("cooldownSeconds", 1),
                       Field<&BuildingCollectionDefinition::rewards>("rewards", 2),
                       Field<&BuildingCollectionDefinition::rewardTree>("rewardTree", 3),
                       Field<&BuildingCollectionDefinition::condition>("condition", 4),
                       Field<&BuildingCollectionDefinition::limit>("limit", 5),
                       Field<&BuildingCollectionDefinition::level>("level", 6),
                       Field<&BuildingCollectionDefinition::adViewCost>("adViewCost", 7),
                       Field<&BuildingCollectionDefinition::adViewRewards>("adViewRewards", 8)})

} // namespace Core::Data
