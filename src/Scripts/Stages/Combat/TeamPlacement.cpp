/*
 * Puts the visuals of the two sides of a fight into the arena and reuses them from fight to fight.
 * OnSpawn gathers handlers into teams per side, getting them from SpawnEntity, which draws on a
 * pool per template. Place then sorts the teams, shows them to the HUD and sets down the leaders,
 * while Position lines up a team's units along its CombatSpawnArea. The registry by entity id, the
 * teams by side and the pool refer to the same visuals through handles, which can come back null.
 * OnSpawn has to run before Place; RecycleAll ends the round by clearing registry and teams but
 * keeping the pool.
 */
#include "Scripts/Stages/Combat/TeamPlacement.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneObject.h"
#include "SharedLib/Combat/Combatants.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(CombatSpawnArea, "Scripts.CombatSpawnArea", EngineLib::GridOccupier,
                         QUARRIN_FIELDS(Field<&CombatSpawnArea::m_alignmentDirection>("m_alignmentDirection", 0)),
                         QUARRIN_OPERATIONS(Operation<&CombatSpawnArea::AlignChildren>("AlignChildren")))

QUARRIN_DEFINE_RECORD(TeamSpawnArea, "Scripts.TeamSpawnArea", void,
                      {Field<&TeamSpawnArea::team>("team", 0),
                       Field<&TeamSpawnArea::leaderPositions>("leaderPositions", 0),
                       Field<&TeamSpawnArea::containers>("containers", 0)})

namespace
{
// Units whose visual is gone are skipped, so a team without one left counts as 0 and sorts behind
// teams with a positive radius.
float LargestRadius(const TeamInstance& team)
{
    float largest = 0.0F;
    for (const auto& unit : team.units)
    {
        if (const EntityHandler* handler = unit.Get())
        {
            largest = std::max(largest, handler->radius());
        }
    }
    return largest;
}

/// A stable insertion sort: the lists are a handful of teams or units, and equal sizes keep their order.
template <typename T, typename Before>
void SortStable(std::vector<T>& items, Before before)
{
    for (size_t i = 1; i < items.size(); ++i)
    {
        // An item moves forward while `before` holds against its neighbour, so `before` must be
        // strict: with `>` the radii 1, 3, 3 become 3, 3, 1 and the two 3s keep their order,
        // whereas `>=` would swap them.
        for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j)
        {
            std::swap(items[j], items[j - 1]);
        }
    }
}

glm::quat WorldRotation(const Engine::SceneObject& object)
{
    const glm::mat3 world(object.GetTransform().WorldMatrix());
    // The columns of the world matrix carry the scale as well; normalizing them leaves the pure
    // rotation that quat_cast needs. An axis scaled to zero has no direction to normalize, so the
    // scale must be non-zero on all three.
    return glm::quat_cast(glm::mat3(glm::normalize(world[0]), glm::normalize(world[1]), glm::normalize(world[2])));
}

/// Turns the object so that its rotation in the world is `rotation`, whatever its parent's.
void SetWorldRotation(Engine::SceneObject& object, const glm::quat& rotation)
{
    const Engine::SceneObject* parent = object.Parent();
    const glm::quat above = parent != nullptr ? WorldRotation(*parent) : glm::quat(1.0F, 0.0F, 0.0F, 0.0F);
    // World rotation is the parent's times the local one, so the parent's is undone first: under a
    // parent turned 90 degrees about an axis, a wanted 120 about the same axis gives a local turn
    // of 30.
    object.GetTransform().SetLocalRotation(glm::inverse(above) * rotation);
}

bool HasTag(const Core::EntityInstance& entity, std::string_view tag)
{
    return Quarrin::Simulation::Combatants::HasTag(entity, tag);
}
} // namespace

glm::vec3 CombatSpawnArea::origin() const
{
    // The bounds act as half extents here: at position 5 with direction 1 and bounds 3 on an axis,
    // the line runs from 2 to 8. A direction component of 0 keeps the line at the centre on that
    // axis.
    return worldPosition() - m_alignmentDirection * worldBounds();
}

glm::vec3 CombatSpawnArea::opposite() const
{
    return worldPosition() + m_alignmentDirection * worldBounds();
}

void CombatSpawnArea::Align(const std::vector<EngineLib::IGridPartitionObject*>& objects) const
{
    const glm::vec3 start = origin();
    const glm::vec3 span = opposite() - start;
    const size_t count = objects.size();
    if (count == 1)
    {
        objects[0]->SetPosition(start + span * 0.5F);
        return;
    }
    // Dividing by the gaps rather than the objects puts the last one exactly on `opposite`: four
    // objects over a span of 6 stand at 0, 2, 4 and 6. A single object has returned above, and an
    // empty list never enters the loop.
    const glm::vec3 step = span / static_cast<float>(std::max<size_t>(count - 1, 1));
    for (size_t i = 0; i < count; ++i)
    {
        objects[i]->SetPosition(start + step * static_cast<float>(i));
    }
}

void CombatSpawnArea::AlignChildren()
{
    std::vector<EngineLib::IGridPartitionObject*> placeable;
    Object().GetComponentsInChildren<EngineLib::IGridPartitionObject>(placeable, true);
    // The area is a placeable object too and may be in the list; left there, it would take a slot
    // and be moved along its own line. The cast makes the comparison use the same interface
    // pointer the list holds.
    std::erase(placeable, static_cast<EngineLib::IGridPartitionObject*>(this));
    if (!placeable.empty())
    {
        Align(placeable);
    }
}

EntityHandler* TeamPlacement::SpawnEntity(const Core::EntityPtr& entity, const Engine::TemplateRef& templateRef,
                                          const Scene& scene)
{
    auto& queue = m_entityHandlerPool[templateRef.Address()];
    EntityHandler* handler = nullptr;
    // A pooled visual may have been destroyed since it was recycled. Such dead handles are dropped
    // here until a live one turns up or the queue is empty.
    while (handler == nullptr && !queue.empty())
    {
        handler = queue.front().Get();
        queue.pop_front();
    }
    if (handler == nullptr)
    {
        // The parent matters just for a new visual; one found in the pool is returned to use even
        // when the scene has no parent.
        if (scene.parent == nullptr)
        {
            return nullptr;
        }
        Engine::SceneObject* made = templateRef.Instantiate(*scene.parent);
        handler = made != nullptr ? made->GetComponent<EntityHandler>() : nullptr;
        if (handler == nullptr)
        {
            Core::Debug::LogError("The entity template " + templateRef.Address() + " has no EntityHandler");
            return nullptr;
        }
        // RecycleEntity uses the object's name as the pool key, so the name must stay equal to the
        // template address. A renamed visual would land in a queue that SpawnEntity does not look
        // in for this template.
        made->SetName(templateRef.Address());
        ++m_instantiated;
    }
    // Registered before set-up starts, so Find already knows the entity while SetupAsync runs. The
    // result of the set-up is kept in `lastSetup` and not waited for here.
    RegisterHandler(entity->instanceId, *handler);
    handler->Object().SetActive(true);
    handler->lastSetup = handler->SetupAsync(entity);
    return handler;
}

// Leaves the registration in place, because RecycleAll calls this while walking that map. An
// exception is logged and goes no further, so one failing visual does not keep the others from
// being recycled; if it fails before the push, it does not enter the pool.
void TeamPlacement::RecycleEntity(EntityHandler& handler, const Scene& scene)
{
    try
    {
        handler.Object().SetActive(false);
        handler.ResetController();
        m_entityHandlerPool[handler.Object().Name()].push_back(handler.HandleAs<EntityHandler>());
        if (scene.group != nullptr)
        {
            scene.group->RemoveMember(handler.Object());
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
}

void TeamPlacement::RegisterHandler(std::int64_t id, EntityHandler& handler)
{
    // An id registered twice ends up with the later handler, in the place the id first had in the
    // order.
    m_registeredEntityHandlers.insert_or_assign(id, handler.HandleAs<EntityHandler>());
}

// Null stands for two cases alike: an id that was not registered, and one whose visual no longer
// exists.
EntityHandler* TeamPlacement::Find(std::int64_t id) const
{
    auto found = m_registeredEntityHandlers.find(id);
    return found == m_registeredEntityHandlers.end() ? nullptr : found->second.Get();
}

std::vector<TeamInstance>* TeamPlacement::Teams(std::uint32_t team)
{
    auto found = m_teamByAllegiance.find(team);
    return found == m_teamByAllegiance.end() ? nullptr : &found->second;
}

void TeamPlacement::OnSpawn(const Core::EntityPtr& entity, const Engine::TemplateRef& leaderTemplate,
                            const Engine::TemplateRef& unitTemplate, const Scene& scene,
                            const std::function<void(std::uint32_t team, size_t index)>& positionLater)
{
    if (HasTag(*entity, "Leader"))
    {
        std::vector<TeamInstance>& teams = m_teamByAllegiance[entity->team];
        std::vector<Core::EntityPtr> children;
        entity->GetChildren("Unit", children);
        TeamInstance team;
        for (const Core::EntityPtr& unit : children)
        {
            // A unit without a visual is left out of the team. Those that get one are registered
            // here, which is how a later spawn call for the same unit is recognized below.
            if (EntityHandler* handler = SpawnEntity(unit, unitTemplate, scene))
            {
                team.units.push_back(handler->HandleAs<EntityHandler>());
            }
        }
        if (EntityHandler* leader = SpawnEntity(entity, leaderTemplate, scene))
        {
            team.leader = leader->HandleAs<EntityHandler>();
        }
        // The team is kept even when its leader got no visual; Place reports that case when it
        // comes to set the leader down.
        teams.push_back(std::move(team));
        return;
    }
    const Core::EntityPtr holder = entity->EquippedBy();
    // Three cases end here: an entity nobody holds, one that is not a unit, and a unit that
    // already has its visual, such as one spawned together with its leader.
    if (holder == nullptr || !HasTag(*entity, "Unit") || Find(entity->instanceId) != nullptr)
    {
        return;
    }
    std::vector<TeamInstance>& teams = m_teamByAllegiance[entity->team];
    for (size_t i = 0; i < teams.size(); ++i)
    {
        const EntityHandler* leader = teams[i].leader.Get();
        if (leader != nullptr && leader->entityInstance() == holder)
        {
            if (EntityHandler* handler = SpawnEntity(entity, unitTemplate, scene))
            {
                teams[i].units.push_back(handler->HandleAs<EntityHandler>());
                // Placement is left to the caller, which gets the side and index that
                // PositionLater takes, so it can wait until the new visual is ready.
                positionLater(entity->team, i);
            }
            return;
        }
    }
}

int TeamPlacement::SortTeamBySize(const TeamInstance& a, const TeamInstance& b)
{
    const float first = LargestRadius(a);
    const float second = LargestRadius(b);
    // Maps "larger first" to a negative result: largest radii of 3 and 2 give -1, 2 and 3 give 1.
    return second < first ? -1 : (first < second ? 1 : 0);
}

std::vector<TeamInstance>& TeamPlacement::SideForPlacement(std::uint32_t team, const char* number)
{
    auto found = m_teamByAllegiance.find(team);
    if (found == m_teamByAllegiance.end())
    {
        Core::Debug::LogError(std::string(number) + "No team was spawned for side " + std::to_string(team));
        // The empty entry lets Place carry on with the other side. It stays in the map, so Teams
        // then returns an empty list for this side instead of null.
        found = m_teamByAllegiance.emplace(team, std::vector<TeamInstance>{}).first;
    }
    return found->second;
}

void TeamPlacement::Place(std::uint32_t leftTeam, std::uint32_t rightTeam, const std::vector<TeamSpawnArea>& areas,
                          const Scene& scene, const ShowLeaders& showLeaders)
{
    std::vector<TeamInstance>& left = SideForPlacement(leftTeam, "1.");
    // This call may insert into the map while `left` is held; std::map keeps references valid on
    // insertion, which another container might not.
    std::vector<TeamInstance>& right = SideForPlacement(rightTeam, "1.");
    const auto larger = [](const TeamInstance& a, const TeamInstance& b) { return SortTeamBySize(a, b) < 0; };
    SortStable(left, larger);
    SortStable(right, larger);
    // Shown after sorting, so the HUD's order matches the indices of the leader positions used
    // below.
    showLeaders(left, right);

    // Throws when the leader's visual or the position is missing, before anything of this team has
    // moved; the callers below catch it and decide whether to go on.
    const auto putLeader = [&](TeamInstance& team, Engine::SceneObject* position, CombatSpawnArea* container)
    {
        EntityHandler* leader = team.leader.Get();
        if (leader == nullptr)
        {
            throw std::logic_error("a team without its leader's visual");
        }
        if (position == nullptr)
        {
            throw std::out_of_range("no leader position for a team");
        }
        leader->SetPosition(position->GetTransform().WorldPosition());
        SetWorldRotation(leader->Object(), WorldRotation(*position));
        if (scene.group != nullptr)
        {
            scene.group->AddMember(leader->Object(), 1.0F, 1.0F);
        }
        // Set before Position, which reads the area from the team. Without a container the handle
        // is empty and Position leaves the units where they are.
        team.spawnArea =
            container != nullptr ? container->HandleAs<CombatSpawnArea>() : Engine::Handle<CombatSpawnArea>{};
        Position(team, scene);
    };
    // An index past the end and a handle whose object is gone both give null, so putLeader has one
    // case to check.
    const auto at = [](const auto& list, size_t index) { return index < list.size() ? list[index].Get() : nullptr; };

    for (const TeamSpawnArea& area : areas)
    {
        std::vector<TeamInstance>* teams = nullptr;
        if (area.team == leftTeam)
        {
            teams = &left;
        }
        else if (area.team == rightTeam)
        {
            teams = &right;
        }
        else
        {
            Core::Debug::LogError("A spawn area stands for team " + std::to_string(area.team) +
                                  ", which is in neither side of the fight");
            // Ends the whole placement: areas earlier in the list stay placed, later ones are not
            // looked at.
            return;
        }
        if (teams->size() == 1)
        {
            try
            {
                // Index 1 applies to positions and containers alike, so a lone team needs at least
                // two leader positions; with fewer, the error is logged and the next area follows.
                putLeader(teams->front(), at(area.leaderPositions, 1), at(area.containers, 1));
            }
            catch (const std::exception& error)
            {
                Core::Debug::LogError(std::string("4.") + error.what());
            }
            continue;
        }
        for (size_t i = 0; i < teams->size(); ++i)
        {
            try
            {
                putLeader((*teams)[i], at(area.leaderPositions, i), at(area.containers, i));
            }
            catch (const std::exception& error)
            {
                // More teams than leader positions: those placed so far stay, the others keep where they are.
                Core::Debug::LogError(std::string("5.") + error.what());
                // A team whose leader has no visual throws as well and also ends the loop for this
                // area, so the teams after it are not placed.
                break;
            }
        }
    }
}

void TeamPlacement::Position(TeamInstance& team, const Scene& scene)
{
    CombatSpawnArea* area = team.spawnArea.Get();
    if (area == nullptr)
    {
        return;
    }
    std::vector<EntityHandler*> units;
    for (const auto& unit : team.units)
    {
        if (EntityHandler* handler = unit.Get())
        {
            units.push_back(handler);
        }
    }
    // Sorted by falling radius, the largest unit takes the `origin` end of the line.
    SortStable(units, [](const EntityHandler* a, const EntityHandler* b) { return a->radius() > b->radius(); });
    std::vector<EngineLib::IGridPartitionObject*> placeable;
    for (EntityHandler* unit : units)
    {
        placeable.push_back(unit);
        // Turned as the area is; the child keeps that turn, since parenting keeps a local transform.
        unit->Object().GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
        if (scene.group != nullptr)
        {
            const float radius = unit->radius();
            scene.group->AddMember(unit->Object(), 1.0F, radius > 0.0F ? radius : 1.0F);
        }
        // Parenting comes before Align because a child keeps its local transform and would shift
        // in the world if it were attached after being lined up.
        unit->Object().SetParent(&area->Object());
    }
    if (!placeable.empty())
    {
        area->Align(placeable);
    }
    for (EntityHandler* unit : units)
    {
        glm::vec3 offset(0.0F);
        const glm::vec3 half = unit->worldBounds();
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis with factor 0 draws no random number. Otherwise the offset stays within the
            // unit's bounds times the factor: bounds 0.5 and factor 0.2 give -0.1 to 0.1. It is
            // added to the lined-up position, so Align must have run.
            if (scene.spawnDeviationMod[axis] != 0.0F)
            {
                offset[axis] =
                    Engine::PresentationRandom::Range(-half[axis], half[axis]) * scene.spawnDeviationMod[axis];
            }
        }
        unit->SetPosition(unit->worldPosition() + offset);
    }
}

// The whole team is lined up again, not just the newcomer: three units at 0, 3 and 6 become four
// at 0, 2, 4 and 6. Side and index are checked at the time of the call, since RecycleAll may have
// cleared the teams in between.
void TeamPlacement::PositionLater(std::uint32_t team, size_t index, const Scene& scene)
{
    if (std::vector<TeamInstance>* teams = Teams(team); teams != nullptr && index < teams->size())
    {
        Position((*teams)[index], scene);
    }
}

void TeamPlacement::RecycleAll(const Scene& scene)
{
    for (auto entry = m_registeredEntityHandlers.begin(); entry != m_registeredEntityHandlers.end(); ++entry)
    {
        if (EntityHandler* handler = entry->second.Get())
        {
            RecycleEntity(*handler, scene);
        }
    }
    // Cleared after the walk, once the live visuals have been handed to RecycleEntity; the pool is
    // left alone for the next fight.
    m_registeredEntityHandlers.clear();
    m_teamByAllegiance.clear();
}

// Visits live visuals in the order they were registered. The action must not spawn or register
// entities, as that changes the map during the walk.
void TeamPlacement::ForEach(const std::function<void(EntityHandler&)>& action) const
{
    for (const auto& [id, handle] : m_registeredEntityHandlers)
    {
        if (EntityHandler* handler = handle.Get())
        {
            action(*handler);
        }
    }
}

size_t TeamPlacement::PooledCount(const std::string& templateName) const
{
    auto found = m_entityHandlerPool.find(templateName);
    // Counts queue entries, including handles whose visual has since been destroyed, as those are
    // dropped when SpawnEntity reaches them.
    return found == m_entityHandlerPool.end() ? 0 : found->second.size();
}

} // namespace Scripts
