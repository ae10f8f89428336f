/*
 * Defines the run-time descriptions of the sample records that the field tests copy, clone and
 * inherit. Each record gets a type name, a base type or void, and a table that ties its members to
 * field names and numbers, with flags such as NOT_INHERITED where a field needs special treatment.
 */
#include "FieldFixtures.h"

namespace FieldFixtures
{

// The parameter has no name because its value is not used; its type selects the overload for
// Colour.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(Colour)
{
    // Static storage is required, since the returned span only points at this array.
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"Red", 1}, {"Blue", 2}};
    return NAMES;
}

// Field numbers are unique within a record's own table. Gear starts again at 1 although its base
// Part uses 1 to 3, and Part lists Gear under 10, apart from its own fields.
QUARRIN_DEFINE_RECORD(Point, "Test.Point", void, {Field<&Point::x>("x", 1), Field<&Point::y>("y", 2)})
QUARRIN_DEFINE_RECORD(Part, "Test.Part", void,
                      {Field<&Part::name>("name", 1), Field<&Part::copyFrom>("copyFrom", 2),
                       Field<&Part::weight>("weight", 3)},
                      {{10, &Gear::StaticType}})
QUARRIN_DEFINE_RECORD(Gear, "Test.Gear", Part, {Field<&Gear::teeth>("teeth", 1)})
QUARRIN_DEFINE_RECORD(TagList, "Test.TagList", void, {Field<&TagList::items>("item", 1, XML_UNWRAPPED)})
QUARRIN_DEFINE_RECORD(Link, "Test.Link", void, {Field<&Link::next>("next", 1)})
QUARRIN_DEFINE_RECORD(Machine, "Test.Machine", void,
                      {Field<&Machine::name>("name", 1), Field<&Machine::copyFrom>("copyFrom", 2, NOT_INHERITED),
                       Field<&Machine::enabled>("enabled", 3), Field<&Machine::serial>("serial", 4),
                       Field<&Machine::speed>("speed", 5), Field<&Machine::colour>("colour", 6),
                       Field<&Machine::limit>("limit", 7), Field<&Machine::blob>("blob", 8),
                       Field<&Machine::built>("built", 9), Field<&Machine::origin>("origin", 10),
                       Field<&Machine::core>("core", 11), Field<&Machine::parts>("parts", 12),
                       Field<&Machine::codes>("code", 13, XML_UNWRAPPED), Field<&Machine::counts>("counts", 14),
                       Field<&Machine::places>("places", 15), Field<&Machine::stops>("stops", 16),
                       Field<&Machine::tags>("tags", 17), Field<&Machine::id>("id", 18, NOT_INHERITED)})

} // namespace FieldFixtures
