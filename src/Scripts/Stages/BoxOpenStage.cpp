/*
 * Registers the stage as a component derived from `Stage`, with no fields.
 */
#include "Scripts/Stages/BoxOpenStage.h"

#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(BoxOpenStage, "Scripts.BoxOpenStage", Stage, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

} // namespace Scripts
