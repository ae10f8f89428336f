#pragma once
/// The base of every object that a `Value` can hold: entities, inventory rows,
/// obtainables, generators, records. Reading one back is a checked downcast.

namespace Core
{

class Object
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    Object(Object&&) = default;
    Object& operator=(Object&&) = default;
    virtual ~Object() = default;
};

} // namespace Core
