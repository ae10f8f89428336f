#pragma once
/// The map-editing toolkit of a procedural map: swapping, scattering and collecting tiles, and placing
/// rooms. Generation uses none of it but the room removal an undone path needs.

#include <cstdint>
#include <set>

#include "CoreLib/Random/CoreRandom.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core
{

class ProceduralDungeonMap;

class DungeonMapEditor
{
public:
    void SwapTiles(ProceduralDungeonMap& map, std::int32_t index1, std::int32_t index2);
    bool TrySwapTiles(ProceduralDungeonMap& map, std::int32_t i, std::int32_t targetIndex);
    void SetRandomTiles(ProceduralDungeonMap& map, CoreRandom& random, std::int32_t tileCount, std::uint8_t data);
    const std::set<std::int32_t>& GetTiles(const ProceduralDungeonMap& map, std::uint8_t m);
    void SetDungeonRoom(ProceduralDungeonMap& map, std::int32_t index, const Data::RoomDefinition& definition,
                        float levelModifier);
    void ClearDungeonRoom(ProceduralDungeonMap& map, std::int32_t index);

private:
    // The tiles swapped since the last scatter, and the set GetTiles returns.
    std::set<std::int32_t> m_auxiliaryHashset;
};

} // namespace Core
