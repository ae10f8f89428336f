/*
 * Gives the fields of an achievement the names and numbers under which it is read and written as a
 * NamedResource.
 */
#include "TypeModel/Progression/AchievementDefinition.h"

namespace Core::Data
{

// The numbers 1 to 5 identify the fields in protobuf data, so renumbering one makes existing data
// misread.
QUARRIN_DEFINE_RECORD(AchievementDefinition, "Core.Data.AchievementDefinition", NamedResource,
                      {Field<&AchievementDefinition::objective>("objective", 1),
                       Field<&AchievementDefinition::rewards>("rewards", 2),
                       Field<&AchievementDefinition::childKeepProgress>("childKeepProgress", 3),
                       Field<&AchievementDefinition::child>("child", 4),
                       Field<&AchievementDefinition::googleId>("googleId", 5)})

} // namespace Core::Data
