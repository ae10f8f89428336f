/*
 * Describes a stored map, its tile types and placed rooms, and the generated map that extends it.
 * Dungeon lists ProceduralDungeon under include number 100, which lets a generated map travel
 * where a Dungeon is expected. Both number their own members from 1, so `tileTypes` and
 * `specialTileMask` share number 1 in separate tables.
 */
#include "TypeModel/Dungeons/Dungeon.h"

namespace Core::Data
{

// ALWAYS_WRITE keeps a bit value of 0 in the data, where a plain number such as a room's `level`
// is left out at 0 and falls back to its initial value.
QUARRIN_DEFINE_RECORD(TileType, "Core.Data.TileType", void,
                      {Field<&TileType::typeName>("typeName", 1), Field<&TileType::value>("value", 2, ALWAYS_WRITE)})

// Field number 2 is not used.
QUARRIN_DEFINE_RECORD(SavedRoomInstance, "Core.Data.SavedRoomInstance", void,
                      {Field<&SavedRoomInstance::definitionName>("definitionName", 1),
                       Field<&SavedRoomInstance::level>("level", 3)})

QUARRIN_DEFINE_RECORD(
    Dungeon, "Core.Data.Dungeon", void,
    {Field<&Dungeon::tileTypes>("tileTypes", 1), Field<&Dungeon::width>("width", 2),
     Field<&Dungeon::height>("height", 3), Field<&Dungeon::map>("map", 4),
     Field<&Dungeon::emptyTileMask>("emptyTileMask", 5), Field<&Dungeon::entranceTileMask>("entranceTileMask", 6),
     Field<&Dungeon::exitTileMask>("exitTileMask", 7), Field<&Dungeon::dungeonRoomsByIndex>("dungeonRoomsByIndex", 8),
     Field<&Dungeon::randomSeed>("randomSeed", 9), Field<&Dungeon::level>("level", 10),
     Field<&Dungeon::dungeonDefinitionName>("dungeonDefinitionName", 11), Field<&Dungeon::pathMap>("pathMap", 12)},
    {IncludeInfo{100, &ProceduralDungeon::StaticType}})

QUARRIN_DEFINE_RECORD(ProceduralDungeon, "Core.Data.ProceduralDungeon", Dungeon,
                      {Field<&ProceduralDungeon::specialTileMask>("specialTileMask", 1),
                       Field<&ProceduralDungeon::commonTileMask>("commonTileMask", 2)})

} // namespace Core::Data
