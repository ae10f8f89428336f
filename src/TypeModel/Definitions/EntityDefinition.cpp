/*
 * Describes the entity record and its level bonuses, and gives an entity a short text form. The
 * two types refer to each other: an entity keeps its bonuses in a list, and a bonus points to the
 * entity to equip, which the forward declaration in the header makes possible.
 */
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Core::Data
{

// A bonus has no base record and so no name of its own; it exists as an entry of an entity's
// `levelBonuses`.
QUARRIN_DEFINE_RECORD(EntityLevelBonus, "Core.Data.EntityLevelBonus", void,
                      {Field<&EntityLevelBonus::relativeLevel>("relativeLevel", 1),
                       Field<&EntityLevelBonus::status>("status", 2),
                       Field<&EntityLevelBonus::equipEntity>("equipEntity", 3),
                       Field<&EntityLevelBonus::equipCondition>("equipCondition", 4)})

QUARRIN_DEFINE_RECORD(EntityDefinition, "Core.Data.EntityDefinition", NamedResource,
                      {Field<&EntityDefinition::levelModifier>("levelModifier", 1),
                       Field<&EntityDefinition::slotData>("slotData", 2),
                       Field<&EntityDefinition::sizeInSlot>("sizeInSlot", 3),
                       Field<&EntityDefinition::defaultStats>("defaultStats", 4),
                       Field<&EntityDefinition::levelDataName>("levelDataName", 5),
                       Field<&EntityDefinition::levelBonuses>("levelBonuses", 6),
                       Field<&EntityDefinition::onEquippedRules>("onEquippedRules", 7),
                       Field<&EntityDefinition::onAcquireEquipment>("onAcquireEquipment", 8),
                       Field<&EntityDefinition::levelUpRule>("levelUpRule", 9),
                       Field<&EntityDefinition::onAcquireLevelModifier>("onAcquireLevelModifier", 10)})

std::string EntityDefinition::ToString() const
{
    // An entity named Rat gives "EntityDefinition: name=Rat".
    return "EntityDefinition: name=" + name.str();
}

} // namespace Core::Data
