#pragma once
/// Removes the walkway tiles that lead nowhere once every room path is laid.

namespace Core
{

class ProceduralDungeonMap;

class DeadEndTrimmer
{
public:
    /// One sweep in index order: a walkway with a single link loses it and becomes empty.
    static void Trim(ProceduralDungeonMap& map);
};

} // namespace Core
