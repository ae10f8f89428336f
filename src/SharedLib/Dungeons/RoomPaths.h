#pragma once
/// The room paths of a generated dungeon: lists of rooms, each laid as one
/// chain of walkways, drawn from probability trees.
///
/// The top tree names ordered name lists of the global tuning; each list
/// names the trees that give one path its rooms, in order. The server draws
/// the same trees with the same generator, so the order of the trees is the
/// order of the draws.

#include <functional>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Probability/IProbability.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core
{

using RoomPath = std::vector<Data::DefinitionPtr<Data::RoomDefinition>>;

/// Draws the room paths of `tree` with `random` in `context`.
using RoomPathSource =
    std::function<std::vector<RoomPath>(CoreRandom& random, ContextContainer& context, std::string_view tree)>;

/// The result type of a top-tree leaf that names an ordered name list.
inline constexpr std::string_view ORDERED_NAMES_TYPE = "OrderedNames";

/// One path per "OrderedNames" leaf of `tree` whose list the global tuning holds (kept even when it ends
/// empty), filled with the rooms that the list's trees give, in order. Leaves of other types, trees that do
/// not exist and results that name no room are logged and skipped; a missing top tree gives no path.
std::vector<RoomPath> GenerateRoomPaths(IProbability& probability, const Data::IGameData& gameData, CoreRandom& random,
                                        ContextContainer& context, std::string_view tree);

} // namespace Core
