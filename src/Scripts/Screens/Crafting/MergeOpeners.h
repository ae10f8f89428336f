#pragma once
/// The ways into a merge. Each plays a loading transition whose step closes
/// every screen above the village screen, pushes the merge stage and pushes
/// the crafting screen over it with that stage, and which ends once no asset
/// load is pending. The crafting screen pops the stage when it is popped.

#include <string>
#include <string_view>

#include "CoreLib/Tasks/Task.h"

namespace Scripts
{

/// The monster merge, once the monster hut is unlocked; else the condition's screen says why. True when the
/// merge's transition was started, which happens before the task's first wait.
Core::Task<bool> OpenMonsterMerging();
/// The equipment merge, under the screen name "CraftingEquipmentScreen".
void OpenEquipmentMerging();
/// A merge on the stage registered as `stageName`, shown by the screen `screenName`.
void OpenMerge(std::string_view stageName, std::string screenName);

} // namespace Scripts
