/*
 * Lists the type getters of the dungeon records for the table of known types.
 */
#include "TypeModel/Dungeons/DungeonTypes.h"

#include <array>

#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> DungeonTypes()
{
    // Static because the returned span only refers to this array, which must outlive the call.
    static const std::array TYPES = {
        &DungeonDefinition::StaticType, &RoomDefinition::StaticType,    &Dungeon::StaticType,
        &ProceduralDungeon::StaticType, &SavedRoomInstance::StaticType, &TileType::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
