/*
 * Draws the room paths of a tree by passing this object's probability system and game data to the
 * free function of the same name, and throws when either is absent.
 */
#include <stdexcept>

#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Probability/IProbability.h"

namespace Quarrin
{

std::vector<Core::RoomPath> UtilityFunctions::GenerateRoomPaths(Core::CoreRandom& random,
                                                                Core::ContextContainer& context, std::string_view tree)
{
    // This local reference keeps the game data alive for the whole draw.
    const std::shared_ptr<Core::Data::IGameData> gameData = m_gameData != nullptr ? m_gameData->Ref() : nullptr;
    if (m_probability == nullptr || gameData == nullptr)
    {
        throw std::logic_error("Room paths are drawn with the probability system and the game data");
    }
    return Core::GenerateRoomPaths(*m_probability, *gameData, random, context, tree);
}

} // namespace Quarrin
