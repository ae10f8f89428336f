/*
 * Describes a kind of dungeon as a record over NamedResource, numbering its size, generation
 * parameters, exit cost and display settings from 1 to 15. Rules, exit cost and entity are nested
 * definitions, whereas the room tree is held as text.
 */
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Core::Data
{

// The optional members carry three states where a plain one has two: `walkwaysCrossRooms` can be
// true, false or not set. Likewise a `newStartOrigin` of 0 means Beginning, which differs from
// having no value.
QUARRIN_DEFINE_RECORD(DungeonDefinition, "Core.Data.DungeonDefinition", NamedResource,
                      {Field<&DungeonDefinition::width>("width", 1), Field<&DungeonDefinition::height>("height", 2),
                       Field<&DungeonDefinition::startRules>("startRules", 3),
                       Field<&DungeonDefinition::safeExitCost>("safeExitCost", 4),
                       Field<&DungeonDefinition::generateRoomPathsTree>("generateRoomPathsTree", 5),
                       Field<&DungeonDefinition::distanceBetweenRooms>("distanceBetweenRooms", 6),
                       Field<&DungeonDefinition::newStartDistance>("newStartDistance", 7),
                       Field<&DungeonDefinition::newStartNumber>("newStartNumber", 8),
                       Field<&DungeonDefinition::newStartBuffer>("newStartBuffer", 9),
                       Field<&DungeonDefinition::newStartOrigin>("newStartOrigin", 10),
                       Field<&DungeonDefinition::pathDisplayOptions>("pathDisplayOptions", 11),
                       Field<&DungeonDefinition::visibleRadius>("visibleRadius", 12),
                       Field<&DungeonDefinition::walkwaysCrossRooms>("walkwaysCrossRooms", 13),
                       Field<&DungeonDefinition::optionalContent>("optionalContent", 14),
                       Field<&DungeonDefinition::entity>("entity", 15)})

} // namespace Core::Data
