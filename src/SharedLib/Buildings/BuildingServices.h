#pragma once
/// The systems a live building works with. Any may be null where a caller
/// never reaches what needs it (a building that is only read needs none).

#include <memory>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Time/Clock.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

class CoreLeaderboardObjectiveManager;
class IConditionLibrary;
class IInventoryManager;
class IObjectiveSystem;
class IProbability;

struct BuildingServices
{
    std::shared_ptr<DataRef<Data::IGameData>> gameDataRef;
    IInventoryManager* inventory = nullptr;
    IObjectiveSystem* objectives = nullptr;
    IConditionLibrary* conditions = nullptr;
    IProbability* probability = nullptr;
    /// Brings the leaderboards' objective rows up to date before a collection raises its events.
    CoreLeaderboardObjectiveManager* leaderboardObjectives = nullptr;
    /// The device's clock, which decides when a collection is ready; the system clock when null.
    const IClock* clock = nullptr;

    std::int64_t NowSeconds() const
    {
        return (clock != nullptr ? *clock : SystemClock::Instance()).UtcNowMilliseconds() / 1000;
    }
};

} // namespace Core
