/*
 * Holds the field tables of an upgrade track and of the level records that its map stores.
 */
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"

namespace Core::Data
{

// The base is void because a level derives straight from Core::Record; unlike the track it has no
// NamedResource part, and its key in `levels` tells which level it is.
QUARRIN_DEFINE_RECORD(BuildingUpgradeLevel, "Core.Data.BuildingUpgradeLevel", void,
                      {Field<&BuildingUpgradeLevel::costs>("costs", 1),
                       Field<&BuildingUpgradeLevel::condition>("condition", 2),
                       Field<&BuildingUpgradeLevel::buildingBoosts>("buildingBoosts", 3),
                       Field<&BuildingUpgradeLevel::globalBoosts>("globalBoosts", 4),
                       Field<&BuildingUpgradeLevel::costsPremium>("costsPremium", 5)})

QUARRIN_DEFINE_RECORD(BuildingUpgradeDefinition, "Core.Data.BuildingUpgradeDefinition", NamedResource,
                      {Field<&BuildingUpgradeDefinition::levels>("levels", 1)})

} // namespace Core::Data
