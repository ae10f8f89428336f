#pragma once
/// One running status on an entity: a status definition bound by name, its
/// counters (duration and cooldown, both counted in named events), a unique id
/// and its own context.
///
/// The context belongs to the instance alone (it comes from no pool); it holds a
/// copy of the context the status was added with, plus the instance itself under
/// "OriginStatus" and the origin under "Origin". That self reference is why the
/// instance must be removed (or its container destroyed) to be freed: removal
/// empties the context and drops it, after which `Context()` is null and
/// `deleted` is set for good.

#include <cstdint>
#include <memory>
#include <string>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Core
{

class StatusInstance : public NamedResourceInstance<Data::StatusDefinition>,
                       public std::enable_shared_from_this<StatusInstance>
{
public:
    /// Binds the definition `definitionName` through the shared game-data reference of `gameSystems` and takes
    /// `context` as the status's own context.
    StatusInstance(std::string definitionName, std::unique_ptr<ContextContainer> context, std::int64_t uniqueId,
                   Systems::IGameSystems& gameSystems);
    ~StatusInstance() override;

    StatusInstance(const StatusInstance&) = delete;
    StatusInstance& operator=(const StatusInstance&) = delete;

    /// The status's own context; null once the status is removed.
    ContextContainer* Context() const { return m_context.get(); }

    /// Starts the cooldown after the ability was used: `cooldown` becomes the definition's when it sets one.
    void Use();
    /// Makes the status (and its ability) ready at once.
    void Reset() { cooldown = 0; }

    /// Occurrences of the remove event still to come; 0 when the status does not expire.
    std::int64_t duration = 0;
    /// Occurrences of the cooldown event still to wait; above 0 the status neither runs nor offers its ability.
    std::int64_t cooldown = 0;
    /// Set once the status is removed; index lists drop such entries when they next walk.
    bool deleted = false;
    std::int64_t uniqueId = 0;

private:
    friend class StatusContainer;

    /// Empties and drops the context, breaking the instance's reference to itself.
    void DisposeContext();

    std::unique_ptr<ContextContainer> m_context;
    /// Set while a removal runs, so that the status's "Expired" rules cannot remove it again.
    bool m_removing = false;
};

using StatusPtr = std::shared_ptr<StatusInstance>;

} // namespace Core
