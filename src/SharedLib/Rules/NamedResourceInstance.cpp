/*
 * Finds the game-data reference to bind instances through, trying the data centre, then a
 * registered reference, then a new one. Each step falls through when its system is absent or gives
 * null.
 */
#include "SharedLib/Rules/NamedResourceInstance.h"

#include <utility>

#include "CoreLib/Data/DataCenter.h"

namespace Core
{

std::shared_ptr<DataRef<Data::IGameData>> SharedGameDataReference(const Systems::IGameSystems& gameSystems)
{
    if (gameSystems.SystemExists<IDataCenter>())
    {
        if (const auto dataCenter = gameSystems.GetSystem<IDataCenter>())
        {
            if (auto reference = dataCenter->RetrieveData<Data::IGameData>())
            {
                return reference;
            }
        }
    }
    if (gameSystems.SystemExists<DataRef<Data::IGameData>>())
    {
        if (auto reference = gameSystems.GetSystem<DataRef<Data::IGameData>>())
        {
            return reference;
        }
    }
    std::shared_ptr<Data::IGameData> gameData;
    if (gameSystems.SystemExists<Data::IGameData>())
    {
        gameData = gameSystems.GetSystem<Data::IGameData>();
    }
    // The result is never null, but its target is when no game data is registered. Each call that
    // gets here makes a separate reference, so a swap through one does not reach the others.
    return std::make_shared<DataRef<Data::IGameData>>(std::move(gameData));
}

} // namespace Core
