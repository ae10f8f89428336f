/*
 * Registers the test record and both component types by string name, which gives the engine a
 * table of fields and operations for each. QuarrinEnumNames supplies the texts for Shade values,
 * and TestComponentTypes hands out the getters of the registered components. Lamp::OnCreate is the
 * one piece of behaviour here: it notes what the partner handle resolved to at that moment.
 */
#include "Engine/Templates/TemplateTestComponents.h"

#include "Engine/Scene/SceneObject.h"

namespace Testing
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(Shade)
{
    // Static storage keeps the array alive after the return, since the span only points at it. The
    // numbers must match the enumerators, Warm 0 and Cold 1.
    static constexpr Core::Fields::EnumName NAMES[] = {{"Warm", 0}, {"Cold", 1}};
    return NAMES;
}

void Lamp::OnCreate()
{
    // An unset partner resolves to null and is recorded as "none".
    const Lamp* other = partner.Get();
    partnerAtCreate = other != nullptr ? other->Object().Name() : "none";
}

QUARRIN_DEFINE_RECORD(Wire, "Tests.Wire", void,
                      {Field<&Wire::to>("to", 0), Field<&Wire::via>("via", 0), Field<&Wire::length>("length", 0)})

QUARRIN_DEFINE_COMPONENT(Lamp, "Tests.Lamp", Engine::Component,
                         QUARRIN_FIELDS(Field<&Lamp::brightness>("brightness", 0), Field<&Lamp::count>("count", 0),
                                        Field<&Lamp::shade>("shade", 0), Field<&Lamp::caption>("caption", 0),
                                        Field<&Lamp::color>("color", 0), Field<&Lamp::size>("size", 0),
                                        Field<&Lamp::labels>("labels", 0), Field<&Lamp::partner>("partner", 0),
                                        Field<&Lamp::target>("target", 0), Field<&Lamp::sprite>("sprite", 0),
                                        Field<&Lamp::spawn>("spawn", 0), Field<&Lamp::watched>("watched", 0),
                                        Field<&Lamp::onSwitch>("onSwitch", 0), Field<&Lamp::wires>("wires", 0),
                                        Field<&Lamp::watchers>("watchers", 0)),
                         QUARRIN_OPERATIONS(Operation<&Lamp::SetBrightness>("SetBrightness"),
                                            Operation<&Lamp::SetShade>("SetShade"), Operation<&Lamp::Switch>("Switch"),
                                            Operation<&Lamp::Pair>("Pair"), Operation<&Lamp::Point>("Point")))

QUARRIN_DEFINE_COMPONENT(Switch, "Tests.Switch", Engine::Component, QUARRIN_FIELDS(Field<&Switch::on>("on", 0)),
                         QUARRIN_OPERATIONS(Operation<&Switch::Toggle>("Toggle")))

std::span<const Engine::ComponentTypeGetter> TestComponentTypes()
{
    // FancyLamp has no table of its own, so it is not listed.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&Lamp::StaticComponentType, &Switch::StaticComponentType};
    return TYPES;
}

} // namespace Testing
