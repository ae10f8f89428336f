/*
 * Registers the marker component by name with its color and its two size fields, so that they can
 * be set from data; it adds no behaviour.
 */
#include "ModelBinding/States/DesignerMarker.h"

#include "Engine/Templates/FieldKinds.h"

namespace ModelBinding
{

QUARRIN_DEFINE_COMPONENT(DesignerMarker, "ModelBinding.DesignerMarker", Engine::Component,
                         QUARRIN_FIELDS(Field<&DesignerMarker::color>("color", 0),
                                        Field<&DesignerMarker::sphereSize>("sphereSize", 0),
                                        Field<&DesignerMarker::squareSize>("squareSize", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
