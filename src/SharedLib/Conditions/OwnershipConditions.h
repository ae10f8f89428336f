#pragma once
/// Condition kinds that look at what the player holds: inventory rows, and
/// the rewards the current run has earned that the server has not confirmed
/// yet. A kind without the services it needs, or without a matching row or
/// definition, gives 0; amounts keep their low 32 bits.

#include <cstdint>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Conditions/ICondition.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{
class IInventoryManager;
class IRewardContainer;
} // namespace Core

namespace Core::Conditions
{

/// The services the ownership kinds are made with; any may be null.
struct OwnershipServices
{
    IInventoryManager* inventory = nullptr;
    IRewardContainer* rewards = nullptr;
    DataRef<Data::IGameData>* gameDataRef = nullptr;
    Systems::IGameSystems* gameSystems = nullptr;
};

/// Base of the ownership kinds: the services, and the owned plus pending amount of one kind and definition.
class OwnershipCondition : public ICondition
{
public:
    explicit OwnershipCondition(const OwnershipServices& services) : m_services(services) {}

protected:
    /// What the inventory holds of (`ownedKind`, `subType`) plus what the run holds of (`pendingKind`, `subType`).
    std::int32_t OwnedAndPending(StringId ownedKind, StringId pendingKind, std::int32_t subType) const;
    const OwnershipServices& Services() const { return m_services; }

private:
    OwnershipServices m_services;
};

/// Owned and pending amount of one kind, the same kind asked of both.
template <StringId KIND>
class OwnedOfKind final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer&) override
    {
        return OwnedAndPending(KIND, KIND, GetID(data.SubType.str()));
    }
};

using EntityOwned = OwnedOfKind<GetID("Entity")>;
using TokenOwned = OwnedOfKind<GetID("Token")>;
using ResourceOwned = OwnedOfKind<GetID("Resource")>;
using BuildingOwned = OwnedOfKind<GetID("Building")>;
using ScrollOwned = OwnedOfKind<GetID("Scroll")>;

/// Owned ad tickets plus pending scrolls of the same id.
class AdTicketOwned final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The pending amount of the quest `SubType`; an empty `SubType` is a data error, logged, giving 0.
class QuestInsecureAcquired final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The level of the one row of a kind and the definition `SubType`; 0 without one.
template <StringId KIND>
class RowLevel final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

extern template class RowLevel<GetID("BuildingUpgrade")>;
extern template class RowLevel<GetID("Objective")>;

using UpgradeLevel = RowLevel<GetID("BuildingUpgrade")>;
using HasObjective = RowLevel<GetID("Objective")>;

/// The highest level among the Entity rows (of the definition `SubType` when one is named); 0 without any.
class EntityHighestLevel final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// How many entities of the definition `SubType` are equipped; makes and caches the live entities it looks at.
class EntityIsEquipped final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// How many Entity rows have a definition carrying the tag `SubType`.
class EntityTagOwned final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// How many Objective rows have a definition carrying the tag `SubType`.
class HasObjectiveTag final : public OwnershipCondition
{
public:
    using OwnershipCondition::OwnershipCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

} // namespace Core::Conditions
