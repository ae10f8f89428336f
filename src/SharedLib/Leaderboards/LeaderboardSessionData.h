#pragma once
/// The points earned on leaderboards and not yet handed over. They live in
/// memory only; the handed-over map belongs to the one who took it.

#include <cstdint>
#include <memory>
#include <utility>

#include "SharedLib/Leaderboards/ILeaderboardManager.h"

namespace Core
{

class LeaderboardSessionData final : public ILeaderboardSessionData
{
public:
    bool TryGetDeltas(std::shared_ptr<LeaderboardPointDeltas>& deltas) override
    {
        if (pointDeltas->empty())
        {
            deltas = nullptr;
            return false;
        }
        deltas = std::exchange(pointDeltas, std::make_shared<LeaderboardPointDeltas>());
        return true;
    }

    void AddPoints(std::int64_t dbId, std::int64_t points) override
    {
        std::int64_t& delta = (*pointDeltas)[dbId];
        delta = static_cast<std::int64_t>(static_cast<std::uint64_t>(delta) + static_cast<std::uint64_t>(points));
    }

    void Reset() override { pointDeltas->clear(); }

    std::shared_ptr<LeaderboardPointDeltas> pointDeltas = std::make_shared<LeaderboardPointDeltas>();
};

} // namespace Core
