#pragma once
/// The named policies that shape an ability's candidate targets before it
/// hits: filters remove, add or replace candidates; weights give each one a
/// weight, and the targets are then drawn by weight, without replacement,
/// from the combat's generator. The order of every step is part of the
/// rules the server repeats.

#include <cstdint>
#include <memory>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "TypeModel/Definitions/TargetDefinition.h"

namespace Core
{

class IConditionLibrary;
class IRulesSystem;

/// One candidate of a weighting and the weight its policies have given it so far.
struct TargetPolicyInstance
{
    EntityPtr entity;
    double currentWeight = 1.0;
};

class IWeightPolicy
{
public:
    virtual ~IWeightPolicy() = default;
    /// Adjusts the candidate's weight; `context` holds the candidate under "Target".
    virtual void Execute(const Data::TargetWeightPolicy& policy, ContextContainer& context,
                         IConditionLibrary& conditionLibrary, TargetPolicyInstance& policyInstance) = 0;
};

class IFilterPolicy
{
public:
    virtual ~IFilterPolicy() = default;
    /// True removes `entity` from `entities`; the policy may also append to the list.
    virtual bool Execute(const Data::TargetFilterPolicy& policy, ContextContainer& context,
                         IConditionLibrary& conditionLibrary, IRulesSystem& rulesManager, const EntityPtr& entity,
                         EntityList& entities) = 0;
};

class ITargetPolicyLibrary
{
public:
    QUARRIN_SYSTEM_NAME(ITargetPolicyLibrary, "Core.ITargetPolicyLibrary")

    virtual ~ITargetPolicyLibrary() = default;

    /// Runs the definition's filters, then, when more candidates are left than `targetLimit`, its weights and
    /// `targetLimit` weighted draws; `entities` is changed in place.
    virtual void ExecutePolicies(const Data::TargetDefinition& targetDefinition, EntityList& entities,
                                 std::int32_t targetLimit, ContextContainer& context) = 0;
    /// A fresh candidate record of weight 1 for `entity`.
    virtual TargetPolicyInstance GetPolicyInstance(const EntityPtr& entity) = 0;
};

} // namespace Core
