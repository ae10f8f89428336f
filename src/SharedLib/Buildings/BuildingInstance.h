#pragma once
/// One live building of the player's village, made from its Building row and
/// kept by the inventory for as long as the row is loaded.
///
/// A building's upgrades add boosts to the player's boost map while it is
/// live; they are withdrawn before the building is dropped, so that a reload,
/// which makes every building anew, adds them only once.

#include <memory>

#include "CoreLib/Values/Object.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

class BuildingInstance : public Object
{
public:
    ~BuildingInstance() override = default;

    /// Withdraws the boosts of every upgrade the building applied.
    virtual void RemoveAllUpgrades() = 0;
    /// Binds the building to newly loaded game data.
    virtual void SwapGameDataReference(std::shared_ptr<Data::IGameData> gameData) = 0;
};

} // namespace Core
