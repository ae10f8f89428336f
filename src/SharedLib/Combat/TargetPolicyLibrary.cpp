/*
 * Narrows a candidate list in place to the entities that are to be hit. Filters rewrite the list
 * one policy after another; if weight policies exist and more candidates remain than the limit, a
 * weighted random draw replaces the list with its picks. Without weight policies the list can stay
 * longer than the limit. The name tables are filled in the constructor and only read afterwards,
 * so the record pool is the one shared member that changes during runs, and it has its own lock.
 */
#include "SharedLib/Combat/TargetPolicyLibrary.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Combat/TargetPolicies.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Quarrin::Simulation
{

using Core::EntityList;
using Core::EntityPtr;

// Both pointers are dereferenced without a check while policies run, so they must be set, by
// injection or through the constructor, before `ExecutePolicies` is called.
void TargetPolicyLibrary::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&TargetPolicyLibrary::m_conditionLibrary);
    description.Inject(&TargetPolicyLibrary::m_rulesManager);
}

TargetPolicyLibrary::TargetPolicyLibrary(Core::IConditionLibrary* conditionLibrary, Core::IRulesSystem* rulesManager)
    : m_conditionLibrary(conditionLibrary), m_rulesManager(rulesManager)
{
    TargetPolicies::AddWeightPolicies(m_weightPoliciesByName);
    TargetPolicies::AddFilterPolicies(m_filterPoliciesByName);
}

TargetPolicyLibrary::~TargetPolicyLibrary() = default;

Core::TargetPolicyInstance TargetPolicyLibrary::GetPolicyInstance(const EntityPtr& entity)
{
    Core::TargetPolicyInstance instance;
    {
        // The lock covers only the pool. Once moved out, the record belongs to this call and is
        // filled in without it.
        const std::lock_guard lock(m_poolLock);
        if (!m_policyInstancePool.empty())
        {
            instance = std::move(m_policyInstancePool.back());
            m_policyInstancePool.pop_back();
        }
    }
    instance.entity = entity;
    // Starts at 1 and not 0, or a multiplying policy would have nothing to act on.
    instance.currentWeight = 1.0;
    return instance;
}

void TargetPolicyLibrary::ReleasePolicyInstance(Core::TargetPolicyInstance policyInstance)
{
    // A pooled record holds no candidate, so the pool keeps no entity alive.
    policyInstance.entity.reset();
    // Taken after the entity is let go, so that if this was its last reference, its destruction
    // does not run under the lock.
    const std::lock_guard lock(m_poolLock);
    m_policyInstancePool.push_back(std::move(policyInstance));
}

void TargetPolicyLibrary::ExecutePolicies(const Core::Data::TargetDefinition& targetDefinition, EntityList& entities,
                                          std::int32_t targetLimit, Core::ContextContainer& context)
{
    RunFilters(targetDefinition, entities, context);
    // With no more candidates than the limit, all are kept in order and no random number is spent.
    // The comparison is in 64 bits so that a negative limit stays below the size instead of
    // turning into a huge unsigned value; a limit of 0 or less then empties the list.
    if (!targetDefinition.weightPolicies.empty() &&
        static_cast<std::int64_t>(targetLimit) < static_cast<std::int64_t>(entities.size()))
    {
        DrawByWeight(targetDefinition, entities, targetLimit, context);
    }
}

void TargetPolicyLibrary::RunFilters(const Core::Data::TargetDefinition& targetDefinition, EntityList& entities,
                                     Core::ContextContainer& context)
{
    for (const Core::Data::TargetFilterPolicy& policy : targetDefinition.filterPolicies)
    {
        const auto found = m_filterPoliciesByName.find(policy.type.str());
        if (found == m_filterPoliciesByName.end())
        {
            Core::Debug::LogError("Tried to run a Target Filter Policy that doesn't exist: " +
                                  std::string(policy.type.str()));
            // An unknown filter leaves the list unchanged and the remaining ones still run.
            continue;
        }
        // From the end, over the length the policy started with: entries it appends are left to the next one.
        for (std::size_t i = entities.size(); i-- > 0;)
        {
            // A copy, not a reference: the policy may append to `entities`, which can move its
            // storage.
            const EntityPtr candidate = entities[i];
            if (found->second->Execute(policy, context, *m_conditionLibrary, *m_rulesManager, candidate, entities))
            {
                // Index i still marks the candidate because filters append only at the end.
                // Replacing [A, B] by children gives [A, b1] after B and [b1, a1] after A, so the
                // children of later candidates come first.
                entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

// Each pick takes the first candidate whose weight covers what is left of the roll. With weights
// 1, 3 and 2 the total is 6; a roll of 3.5 passes the first, leaves 2.5 and picks the second, and
// the next roll runs over a total of 3. An entity listed twice has two records, so it has two
// chances and can be picked twice.
void TargetPolicyLibrary::DrawByWeight(const Core::Data::TargetDefinition& targetDefinition, EntityList& entities,
                                       std::int32_t targetLimit, Core::ContextContainer& context)
{
    std::vector<Core::TargetPolicyInstance> candidates;
    candidates.reserve(entities.size());
    double total = 0.0;
    for (const EntityPtr& entity : entities)
    {
        Core::TargetPolicyInstance& candidate = candidates.emplace_back(GetPolicyInstance(entity));
        // One context serves all weight policies of a candidate.
        const Core::ContextHandle candidateContext = context.CreateChild();
        candidateContext->Set(Core::Data::Consts::Target, Core::Value(entity));
        for (const Core::Data::TargetWeightPolicy& policy : targetDefinition.weightPolicies)
        {
            const auto found = m_weightPoliciesByName.find(policy.type.str());
            if (found == m_weightPoliciesByName.end())
            {
                Core::Debug::LogError("Tried to run a Target Weight Policy that doesn't exist: " +
                                      std::string(policy.type.str()));
                continue;
            }
            found->second->Execute(policy, *candidateContext, *m_conditionLibrary, candidate);
        }
        total += candidate.currentWeight;
    }

    // The records hold the entities by now, so the list can be reused for the picks, which end up
    // in the order drawn.
    entities.clear();
    Core::CoreRandom& random = Combatants::RandomOf(context);
    for (std::int32_t draw = 0; draw < targetLimit; ++draw)
    {
        double roll = random.Range(0.0, total, "ExecutePolicies");
        // A walk that runs off the end picks nothing, yet its draw is spent: the server's walk does the same.
        for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate)
        {
            if (roll <= candidate->currentWeight)
            {
                entities.push_back(candidate->entity);
                total -= candidate->currentWeight;
                candidates.erase(candidate);
                // Needed right after the erase, which invalidates the iterator.
                break;
            }
            roll -= candidate->currentWeight;
        }
    }
}

} // namespace Quarrin::Simulation
