#pragma once
/// The probability-tree draws of the game data.
///
/// A branch draws `Count` times among its children that pass their condition,
/// by weight, depth first: a branch that is picked is drawn from at once, so
/// its leaves come before its parent's next pick, and the generator is used in
/// that order. The stateless system reads the current game data on every call.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Systems/GameSystem.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Probability/IProbability.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core
{

class Probability final : public IProbability, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(Probability, "Core.Probability")

    /// The collaborators are normally injected; a system made outside a registry may be given them here.
    explicit Probability(DataRef<Data::IGameData>* gameDataRef = nullptr, IConditionLibrary* conditionLibrary = nullptr)
        : m_gameDataRef(gameDataRef), m_conditionLibrary(conditionLibrary)
    {
    }

    Data::ProbabilityChanceResult GenerateChances(std::string_view treeName, ContextContainer& context,
                                                  const BoostMap* boostMap) override;
    std::vector<Data::Obtainable> GenerateObtainables(std::string_view treeName, ContextContainer& context,
                                                      const Data::IGameData& gameData, ResultList* results,
                                                      CoreRandom* random, std::int32_t level) override;
    ResultList Generate(std::string_view treeName, ContextContainer& context, ResultList* results,
                        CoreRandom* random) override;

    /// The boost map a draw in `context` uses: the one under "BoostMap", else that of the entity under
    /// "Origin", else that of the entity under "Source"; null when there is none.
    static std::shared_ptr<const BoostMap> ContextBoostMap(const ContextContainer& context);

private:
    struct Candidate
    {
        const Data::ProbabilityTreeData* node;
        /// The weight as authored: what a draw is compared with and what leaves the total.
        std::int32_t storedWeight;
        /// The weight with boosts: what the total is summed from, and what chances are shown with.
        double boostedWeight;
    };

    struct Draw
    {
        ContextContainer& context;
        CoreRandom& random;
        const BoostMap* boostMap;
        ResultList& results;
    };

    Data::DefinitionPtr<Data::ProbabilityBranch> FindTree(std::string_view treeName) const;
    /// Draws from the tree into `into`; false, logged, when there is no such tree.
    bool DrawInto(std::string_view treeName, ContextContainer& context, ResultList& into, CoreRandom* random) const;
    std::vector<Candidate> Candidates(const Data::ProbabilityBranch& branch, ContextContainer& context,
                                      const BoostMap* boostMap) const;
    void Pick(const Data::ProbabilityBranch& branch, Draw& draw) const;
    void Chances(const Data::ProbabilityBranch& branch, float percent, ContextContainer& context,
                 const BoostMap& boostMap, Data::ProbabilityChanceResult& result) const;

    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IConditionLibrary* m_conditionLibrary = nullptr;
    /// The sync log; injected with the others and not used here.
    SyncManager* m_syncManager = nullptr;
};

} // namespace Core
