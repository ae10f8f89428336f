/*
 * Gives names used as kinds and keys a constant id, hashed from the text by GetID. The constants
 * are `constexpr`, so the hashing happens at compile time, and `inline`, so files that include the
 * header share one object for each name. An id depends on its text alone: declarations can be
 * reordered or added freely, but changing a text changes the id, and it then stops matching data
 * or code that still uses the old name. BoostableNumber turns its boost names into ids with the
 * same function.
 */
#pragma once
/// Fixed string ids, each the id of its own name: the kind ids of inventory
/// things and obtainables, and the keys of context containers. A key may be
/// given by name or by one of these; both hash to the same id.

#include "CoreLib/Text/StringId.h"

namespace Core::Data::Consts
{

inline constexpr Core::StringId Target = Core::GetID("Target");
inline constexpr Core::StringId Source = Core::GetID("Source");
inline constexpr Core::StringId CombatSim = Core::GetID("CombatSim");
inline constexpr Core::StringId Aesthetic = Core::GetID("Aesthetic");
inline constexpr Core::StringId Random = Core::GetID("Random");
// EntityDefinition's `levelModifier` goes into the stat of this name, so the text here has to
// match the stat's name.
inline constexpr Core::StringId Level = Core::GetID("Level");
inline constexpr Core::StringId Value = Core::GetID("Value");
inline constexpr Core::StringId StatusHistory = Core::GetID("StatusHistory");
// This text and the next are also kind names that BoostableObtainable carries in `type`; hashing
// such a name gives the constant's id.
inline constexpr Core::StringId Entity = Core::GetID("Entity");
inline constexpr Core::StringId Building = Core::GetID("Building");
// The whole text is hashed, so this id tells nothing of its relation to `Building`; code that
// accepts both has to test for both.
inline constexpr Core::StringId BuildingUpgrade = Core::GetID("BuildingUpgrade");
inline constexpr Core::StringId DefaultPlayer = Core::GetID("DefaultPlayer");
inline constexpr Core::StringId DungeonMaster = Core::GetID("DungeonMaster");
inline constexpr Core::StringId Merchant = Core::GetID("Merchant");
inline constexpr Core::StringId ChoiceBox = Core::GetID("ChoiceBox");
inline constexpr Core::StringId ChoiceNames = Core::GetID("ChoiceNames");
inline constexpr Core::StringId BoostMap = Core::GetID("BoostMap");
inline constexpr Core::StringId Origin = Core::GetID("Origin");
inline constexpr Core::StringId Scroll = Core::GetID("Scroll");
inline constexpr Core::StringId Cancel = Core::GetID("Cancel");
inline constexpr Core::StringId RuleExit = Core::GetID("RuleExit");
inline constexpr Core::StringId OriginStatus = Core::GetID("OriginStatus");
inline constexpr Core::StringId Dungeon = Core::GetID("Dungeon");
inline constexpr Core::StringId NearEntry = Core::GetID("NearEntry");
inline constexpr Core::StringId NearExit = Core::GetID("NearExit");
inline constexpr Core::StringId RewardMultiplier = Core::GetID("RewardMultiplier");
inline constexpr Core::StringId Token = Core::GetID("Token");
inline constexpr Core::StringId Resource = Core::GetID("Resource");
inline constexpr Core::StringId Room = Core::GetID("Room");
inline constexpr Core::StringId Success = Core::GetID("Success");
inline constexpr Core::StringId Objective = Core::GetID("Objective");
inline constexpr Core::StringId Quest = Core::GetID("Quest");
inline constexpr Core::StringId Critical = Core::GetID("Critical");
inline constexpr Core::StringId TurnProgress = Core::GetID("TurnProgress");
inline constexpr Core::StringId TurnExit = Core::GetID("TurnExit");
// This key and the next are separate: a value stored under one is not found under the other.
inline constexpr Core::StringId Choices = Core::GetID("Choices");
inline constexpr Core::StringId ChoicesRecorded = Core::GetID("ChoicesRecorded");
inline constexpr Core::StringId Leaderboard = Core::GetID("Leaderboard");
inline constexpr Core::StringId Dead = Core::GetID("Dead");
inline constexpr Core::StringId RuleName = Core::GetID("RuleName");
// Not interchangeable with `RuleName` above, since the two texts are hashed separately.
inline constexpr Core::StringId Rule = Core::GetID("Rule");
inline constexpr Core::StringId PvP = Core::GetID("PvP");
inline constexpr Core::StringId Cost = Core::GetID("Cost");
inline constexpr Core::StringId Salvager = Core::GetID("Salvager");
inline constexpr Core::StringId TargetNum = Core::GetID("TargetNum");
inline constexpr Core::StringId Achievement = Core::GetID("Achievement");
inline constexpr Core::StringId DisplayOnly = Core::GetID("DisplayOnly");
inline constexpr Core::StringId Seed = Core::GetID("Seed");
inline constexpr Core::StringId Ability = Core::GetID("Ability");
inline constexpr Core::StringId AdTicket = Core::GetID("AdTicket");
inline constexpr Core::StringId Stalemate = Core::GetID("Stalemate");
inline constexpr Core::StringId HasEquipment = Core::GetID("HasEquipment");

} // namespace Core::Data::Consts
