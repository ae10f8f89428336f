#pragma once
/// The target policies by name, and their application to a candidate list.
///
/// Filters run first, each walking the list from its end so that what it
/// removes or appends never disturbs the walk; weights run only when more
/// candidates are left than may be hit, and the hits are then drawn by
/// weight without replacement. The candidate records of a weighting are kept
/// per call, so several combats may weigh at once.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystem.h"
#include "SharedLib/Combat/ITargetPolicyLibrary.h"

namespace Quarrin::Simulation
{

class TargetPolicyLibrary final : public Core::ITargetPolicyLibrary, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(TargetPolicyLibrary, "Quarrin.Simulation.TargetPolicyLibrary")

    /// The libraries are normally injected; a library made outside a registry may be given them here.
    explicit TargetPolicyLibrary(Core::IConditionLibrary* conditionLibrary = nullptr,
                                 Core::IRulesSystem* rulesManager = nullptr);
    ~TargetPolicyLibrary() override;

    void ExecutePolicies(const Core::Data::TargetDefinition& targetDefinition, Core::EntityList& entities,
                         std::int32_t targetLimit, Core::ContextContainer& context) override;
    /// A spare record from the pool, or a new one, for `entity` with weight 1.
    Core::TargetPolicyInstance GetPolicyInstance(const Core::EntityPtr& entity) override;
    /// Gives a record back to the pool. The weighting keeps its records per call and gives none back.
    void ReleasePolicyInstance(Core::TargetPolicyInstance policyInstance);

private:
    void RunFilters(const Core::Data::TargetDefinition& targetDefinition, Core::EntityList& entities,
                    Core::ContextContainer& context);
    void DrawByWeight(const Core::Data::TargetDefinition& targetDefinition, Core::EntityList& entities,
                      std::int32_t targetLimit, Core::ContextContainer& context);

    Core::IConditionLibrary* m_conditionLibrary = nullptr;
    Core::IRulesSystem* m_rulesManager = nullptr;
    std::map<std::string, std::unique_ptr<Core::IWeightPolicy>, std::less<>> m_weightPoliciesByName;
    std::map<std::string, std::unique_ptr<Core::IFilterPolicy>, std::less<>> m_filterPoliciesByName;
    /// Guarded, since several combats may take records at once.
    std::mutex m_poolLock;
    std::vector<Core::TargetPolicyInstance> m_policyInstancePool;
};

} // namespace Quarrin::Simulation
