#pragma once
/// Draws from probability trees: weighted, conditional, nested picks among the
/// children of a tree's branches, made with a seeded generator.
///
/// The server repeats every draw from the same seed, so which weights count,
/// how a draw is compared, when a candidate leaves and the order of recursion
/// decide what the player receives and must not change. Stateless apart from
/// its collaborators; callable from several threads at once, each with its own
/// generator and result list.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/SystemName.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/ProbabilityData.h"
#include "TypeModel/Probability/ProbabilityChanceData.h"

namespace Core
{

namespace Data
{
class IGameData;
}

class IProbability
{
public:
    QUARRIN_SYSTEM_NAME(IProbability, "Core.IProbability")

    using ResultList = std::vector<Data::ProbabilityData>;

    virtual ~IProbability() = default;

    /// The chance of every leaf of `treeName`, for display; draws nothing. Without a boost map none applies.
    virtual Data::ProbabilityChanceResult GenerateChances(std::string_view treeName, ContextContainer& context,
                                                          const BoostMap* boostMap) = 0;
    /// Draws from `treeName` and turns the leaves into obtainables, scaled for `level`. The raw leaves
    /// are appended to `results` when given. Without `random` the generator under "Random" is used.
    virtual std::vector<Data::Obtainable> GenerateObtainables(std::string_view treeName, ContextContainer& context,
                                                              const Data::IGameData& gameData, ResultList* results,
                                                              CoreRandom* random, std::int32_t level) = 0;
    /// Draws from `treeName`, appending the leaves drawn to `results` (or to a new list) and returning it.
    virtual ResultList Generate(std::string_view treeName, ContextContainer& context, ResultList* results,
                                CoreRandom* random) = 0;
};

} // namespace Core
