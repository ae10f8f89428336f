#pragma once
/// The mark of anything an ability can be aimed at. Entities carry it; a
/// target position that is not an entity is simply skipped by the choices
/// that need one. It holds nothing, so it adds no second object base to the
/// classes that carry it.

namespace Core
{

class ITarget
{
public:
    virtual ~ITarget() = default;
};

} // namespace Core
