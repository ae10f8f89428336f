#pragma once
/// The register of the entities taking part in one combat (or one dungeon
/// run's party), by team and by tag, with the dead kept apart.
///
/// Teams are bit sets: two teams are allies when they share a bit and
/// enemies otherwise, so team 0 is the enemy of every team, itself included.
/// Every walk over teams follows the order in which the teams were first
/// registered, which is what makes target choices the same on the server.
/// One thread at a time; no lock.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"
#include "TypeModel/Definitions/TargetDefinition.h"

namespace Core
{

class EntityInstance;
using EntityPtr = std::shared_ptr<EntityInstance>;
using EntityList = std::vector<EntityPtr>;

class ITargetContainer : public Object
{
public:
    QUARRIN_SYSTEM_NAME(ITargetContainer, "Core.ITargetContainer")

    /// The entities `targetData` picks for `source` aimed at `position` (anything an ability can be aimed
    /// at; only an entity counts as a position): gathered by type and tag, shaped by the
    /// target policies, then cut to the amount with one draw of the generator under "Random" in `context`.
    /// Appends to `results` when given and returns the final list; sets "TargetNum" in `context`.
    virtual EntityList GetTargets(const EntityPtr& source, const std::shared_ptr<Object>& position,
                                  const Data::TargetDefinition& targetData, ContextContainer& context,
                                  EntityList* results = nullptr) = 0;
    /// The living allies of `entity` carrying `tag`, the entity itself included when it carries it.
    virtual EntityList GetAllies(const EntityInstance& entity, std::string_view tag, EntityList* results = nullptr) = 0;
    /// The living enemies of `entity` carrying `tag`.
    virtual EntityList GetEnemies(const EntityInstance& entity, std::string_view tag,
                                  EntityList* results = nullptr) = 0;
    /// Every dead ally of `entity`, whatever its tags (`tag` is not read).
    virtual EntityList GetDeadAllies(const EntityInstance& entity, std::string_view tag,
                                     EntityList* results = nullptr) = 0;
    /// Every dead enemy of `entity`, whatever its tags (`tag` is not read).
    virtual EntityList GetDeadEnemies(const EntityInstance& entity, std::string_view tag,
                                      EntityList* results = nullptr) = 0;
    /// Files the entity under its team: under each of its tags when alive, among the dead otherwise.
    virtual void Register(const EntityPtr& entity, ContextContainer& context) = 0;
    /// Takes the entity out of its tag lists; true when the last tag's list held it.
    virtual bool UnRegister(const EntityPtr& entity, ContextContainer& context) = 0;
    /// Moves a living entity to its team's dead.
    virtual void Death(const EntityPtr& entity, ContextContainer& context) = 0;
    /// Takes the entity from its team's dead and registers it again.
    virtual void Revive(const EntityPtr& entity, ContextContainer& context) = 0;
    /// True when some team has a living entity carrying `tag` and so has one of its enemy teams.
    virtual bool AnyOpposition(std::string_view tag) const = 0;
    /// Team by team: the living entities carrying `tag`, then the dead ones carrying it.
    virtual EntityList GetAll(std::string_view tag) const = 0;
};

} // namespace Core
