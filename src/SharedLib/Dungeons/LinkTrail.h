#pragma once
/// Follows the links of a map along one depth-first trail, to tell whether one tile reaches another.

#include <cstdint>
#include <set>
#include <vector>

namespace Core
{

class ProceduralDungeonMap;

class LinkTrail
{
public:
    /// Whether links lead from `startIndex` to `endIndex` along a single depth-first trail.
    static bool Check(const ProceduralDungeonMap& map, std::int32_t startIndex, std::int32_t endIndex);

private:
    static bool AddToPathingNeighbours(const ProceduralDungeonMap& map, std::int32_t fromIndex, std::int32_t toIndex,
                                       const std::set<std::int32_t>& evaluated, std::vector<std::int32_t>& neighbours);
};

} // namespace Core
