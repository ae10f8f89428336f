/*
 * Defines the marker component with empty lists of fields and operations of its own.
 */
#include "Scripts/Stages/Dungeon/StructureSetUp.h"

#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(StructureSetUp, "Scripts.StructureSetUp", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

} // namespace Scripts
