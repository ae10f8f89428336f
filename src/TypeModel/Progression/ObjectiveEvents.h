#pragma once
/// The names of the game events that advance objectives.
///
/// Each name is its own value: rules raise objective events by name, the game
/// raises these by constant, and both must land in the same counters.

#include <string_view>

namespace Core::Data::ObjectiveEvents
{

inline constexpr std::string_view BuildingUpgrade = "BuildingUpgrade";
inline constexpr std::string_view EntityExperience = "EntityExperience";
inline constexpr std::string_view EntityLevel = "EntityLevel";
inline constexpr std::string_view DungeonComplete = "DungeonComplete";
inline constexpr std::string_view Crafting = "Crafting";
inline constexpr std::string_view StorePurchase = "StorePurchase";
inline constexpr std::string_view Acquire = "Acquire";
inline constexpr std::string_view Consume = "Consume";
inline constexpr std::string_view RoomComplete = "RoomComplete";
inline constexpr std::string_view EntityDefeated = "EntityDefeated";
inline constexpr std::string_view ObjectiveComplete = "ObjectiveComplete";
inline constexpr std::string_view ChoiceBoxOpened = "ChoiceBoxOpened";

} // namespace Core::Data::ObjectiveEvents
