#pragma once
/// A layout that places the children of its object: grids and tables.

#include <vector>

namespace Engine
{

class Transform;

class IPositionContainer
{
public:
    virtual ~IPositionContainer() = default;
    /// The children it lays out, in layout order.
    virtual std::vector<Transform*> GetChildList() = 0;
    /// Lays them out again now.
    virtual void Reposition() = 0;
};

} // namespace Engine
