#pragma once
/// What other systems see of the inventory's session state: whose rows are
/// loaded and which boosts apply to item limits and new entities. Only the
/// inventory manager changes the rest (InternalInventorySessionData).

#include <cstdint>
#include <memory>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

class IInventoryManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IInventoryManagerSessionData, "Core.IInventoryManagerSessionData")

    /// The player id of a session that has loaded nothing: the largest 32-bit value, as the server has it.
    static constexpr std::int64_t NO_PLAYER = 2147483647;

    virtual ~IInventoryManagerSessionData() = default;

    virtual std::int64_t PlayerId() const = 0;
    virtual void SetPlayerId(std::int64_t playerId) = 0;
    /// The boosts of the loaded player, or null before a load.
    virtual std::shared_ptr<BoostMap> GetBoostMap() const = 0;
    /// Re-binds every live entity, building and status of the session to newly loaded game data.
    virtual void SwapGameDataBindings(const std::shared_ptr<Data::IGameData>& gameData) = 0;
};

} // namespace Core
