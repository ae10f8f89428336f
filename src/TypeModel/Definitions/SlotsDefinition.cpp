/*
 * Describes one slot and the named list that holds slots; SlotData has no base record, hence
 * `void`, while SlotsDefinition builds on NamedResource.
 */
#include "TypeModel/Definitions/SlotsDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(SlotData, "Core.Data.SlotData", void,
                      {Field<&SlotData::condition>("condition", 1), Field<&SlotData::limit>("limit", 2),
                       Field<&SlotData::slotName>("slotName", 3)})

QUARRIN_DEFINE_RECORD(SlotsDefinition, "Core.Data.SlotsDefinition", NamedResource,
                      {Field<&SlotsDefinition::slots>("slots", 1)})

} // namespace Core::Data
