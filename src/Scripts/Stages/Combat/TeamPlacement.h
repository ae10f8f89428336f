#pragma once
/// Where the two sides of a fight stand, and the pool of entity visuals.
///
/// Each leader gets one visual and so does each of its units; they come from
/// a pool per template and go back to it when the fight is cleared, so the
/// next fight reuses them. Six frames after set-up every side's teams are
/// placed: a lone team on the middle leader position, several on positions
/// 0, 1, 2 ... largest units first, each team's units lined up along its
/// container. The random offsets come from the presentation's numbers.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "Engine/Render/CameraControllers.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Stages/GridPartition.h"
#include "Scripts/Stages/Combat/EntityHandler.h"

namespace Scripts
{

/// A line in the arena along which a team's units are lined up, from `origin` to `opposite`.
class CombatSpawnArea : public EngineLib::GridOccupier
{
    QUARRIN_COMPONENT(CombatSpawnArea)

public:
    glm::vec3 m_alignmentDirection{1.0F};

    glm::vec3 origin() const;
    glm::vec3 opposite() const;
    /// One object on the midpoint; several evenly from `origin` to `opposite`.
    void Align(const std::vector<EngineLib::IGridPartitionObject*>& objects) const;
    /// For the author: lines up every placeable object below the area, the area itself left out.
    void AlignChildren();
};

struct TeamSpawnArea final : Core::Record
{
    QUARRIN_RECORD(TeamSpawnArea)

    std::uint32_t team = 0;
    std::vector<Engine::Handle<Engine::SceneObject>> leaderPositions;
    std::vector<Engine::Handle<CombatSpawnArea>> containers;
};

struct TeamInstance
{
    Engine::Handle<EntityHandler> leader;
    std::vector<Engine::Handle<EntityHandler>> units;
    Engine::Handle<CombatSpawnArea> spawnArea;
};

class TeamPlacement
{
public:
    /// What placement needs of the stage.
    struct Scene
    {
        Engine::SceneObject* parent = nullptr;
        Engine::TargetGroup* group = nullptr;
        glm::vec3 spawnDeviationMod{0.0F};
    };

    /// A visual for `entity` from the pool of `templateRef`, registered under the entity's id and set up.
    EntityHandler* SpawnEntity(const Core::EntityPtr& entity, const Engine::TemplateRef& templateRef,
                               const Scene& scene);
    void RecycleEntity(EntityHandler& handler, const Scene& scene);
    void RegisterHandler(std::int64_t id, EntityHandler& handler);
    EntityHandler* Find(std::int64_t id) const;

    /// The "Spawn" of an entity: a leader brings its team, a unit that joins later its own visual.
    void OnSpawn(const Core::EntityPtr& entity, const Engine::TemplateRef& leaderTemplate,
                 const Engine::TemplateRef& unitTemplate, const Scene& scene,
                 const std::function<void(std::uint32_t team, size_t index)>& positionLater);
    /// Hands both sides' teams, sorted, to the HUD before they are placed.
    using ShowLeaders =
        std::function<void(const std::vector<TeamInstance>& left, const std::vector<TeamInstance>& right)>;
    /// Sorts both sides, shows their leaders, then places every side's teams on its spawn areas.
    void Place(std::uint32_t leftTeam, std::uint32_t rightTeam, const std::vector<TeamSpawnArea>& areas,
               const Scene& scene, const ShowLeaders& showLeaders);
    void Position(TeamInstance& team, const Scene& scene);
    void PositionLater(std::uint32_t team, size_t index, const Scene& scene);

    /// Every visual back to its pool; teams and registrations forgotten.
    void RecycleAll(const Scene& scene);
    void ForEach(const std::function<void(EntityHandler&)>& action) const;
    std::vector<TeamInstance>* Teams(std::uint32_t team);
    size_t RegisteredCount() const { return m_registeredEntityHandlers.size(); }
    size_t PooledCount(const std::string& templateName) const;
    size_t InstantiatedCount() const { return m_instantiated; }

    /// Below 0 when `a` has the larger units and goes first, above 0 when `b` has; 0 for equal sizes.
    static int SortTeamBySize(const TeamInstance& a, const TeamInstance& b);

private:
    /// A side's teams; logged with `number` and empty when the side spawned none.
    std::vector<TeamInstance>& SideForPlacement(std::uint32_t team, const char* number);

    tsl::ordered_map<std::int64_t, Engine::Handle<EntityHandler>> m_registeredEntityHandlers;
    std::map<std::uint32_t, std::vector<TeamInstance>> m_teamByAllegiance;
    std::map<std::string, std::deque<Engine::Handle<EntityHandler>>> m_entityHandlerPool;
    size_t m_instantiated = 0;
};

} // namespace Scripts
