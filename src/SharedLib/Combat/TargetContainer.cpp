/*
 * Keeps the entities of a fight listed by team, by tag and by living or dead, and picks from those
 * lists the targets a rule acts on. Registering an entity creates its team on first use and links
 * it, through shared bits of the team ids, with the teams already there; the ally and enemy
 * queries follow those links. Death and Revive move an entity between the tag lists and the dead
 * list, so a change of health alone moves nobody. Lists keep their order of entry, because that
 * order decides which candidates a seeded draw selects.
 */
#include "SharedLib/Combat/TargetContainer.h"

#include <stdexcept>

#include <algorithm>
#include <limits>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Combat/ITargetPolicyLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Quarrin::Simulation
{

using Core::EntityInstance;
using Core::EntityList;
using Core::EntityPtr;

namespace
{

// An entity whose "Health" stat is 0 counts as living whatever its current health; any other needs
// health above 0. So a stat of 50 with health 0.0 is dead, while a stat of 0 with health 0.0 is
// alive.
bool IsAliveAtRegistration(const EntityInstance& entity)
{
    return entity.GetStat("Health") == 0 || entity.health > 0.0;
}

void LogInvalidTeam(std::string_view asked, const EntityInstance& entity)
{
    Core::Debug::LogError(std::string("TargetContainer was asked to ") + std::string(asked) +
                          " something not on a valid team. Entity Type: " + Combatants::DefinitionName(entity));
}

// Lets a query write straight into the caller's list when there is one, and into its own local
// list otherwise. The reference must not outlive either of them.
EntityList& Into(EntityList* results, EntityList& local)
{
    return results != nullptr ? *results : local;
}

} // namespace

// Null means that no living entity with this tag has joined the team. A list emptied by removals
// stays in the map, so a caller asking whether anyone is left must test for null and for empty.
const EntityList* TargetContainer::Team::Tagged(std::string_view tag) const
{
    const auto found = byTag.find(tag);
    return found != byTag.end() ? &found->second : nullptr;
}

TargetContainer::TargetContainer(Core::Systems::IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}

// Matches the whole id, not shared bits: with only team 3 present, a search for team 1 gives null.
TargetContainer::Team* TargetContainer::FindTeam(std::uint32_t teamId) const
{
    for (const std::unique_ptr<Team>& team : m_teamByTeamId)
    {
        if (team->teamId == teamId)
        {
            return team.get();
        }
    }
    return nullptr;
}

// Creates an empty relation when the id has none. That may move the other entries, so the returned
// reference should be used at once and not kept across another call.
std::vector<TargetContainer::Team*>& TargetContainer::RelationOf(Relations& relations, std::uint32_t teamId)
{
    for (auto& [id, teams] : relations)
    {
        if (id == teamId)
        {
            return teams;
        }
    }
    return relations.emplace_back(teamId, std::vector<Team*>{}).second;
}

const std::vector<TargetContainer::Team*>* TargetContainer::FindRelation(const Relations& relations,
                                                                         std::uint32_t teamId)
{
    for (const auto& [id, teams] : relations)
    {
        if (id == teamId)
        {
            return &teams;
        }
    }
    return nullptr;
}

// Ids act as bit masks: teams 1 and 2 share no bit and become enemies, while a team 3 added later
// is an ally of both. Links are written in both directions here, so teams that already exist learn
// of the newcomer without being rebuilt. Must run once per id.
void TargetContainer::AddTeam(std::uint32_t teamId)
{
    auto created = std::make_unique<Team>();
    created->teamId = teamId;
    Team* newTeam = created.get();
    // Added before the loop so that the team meets itself and lands among its own allies;
    // otherwise an ally query would leave out the source's own side. The relations hold raw
    // pointers, which stay valid as this vector grows because each team is a separate allocation.
    m_teamByTeamId.push_back(std::move(created));
    // The new team meets every team, itself last. Team 0 shares no bit with itself, so it is entered as its own
    // enemy twice and a team-0 source sees its own side twice among its enemies; the server does the same.
    for (const std::unique_ptr<Team>& team : m_teamByTeamId)
    {
        if ((team->teamId & teamId) != 0)
        {
            RelationOf(m_alliesByTeam, teamId).push_back(team.get());
            // When the team meets itself, the line above has already entered it; a second entry
            // would list its members twice among their own allies.
            if (team->teamId != teamId)
            {
                RelationOf(m_alliesByTeam, team->teamId).push_back(newTeam);
            }
        }
        else
        {
            RelationOf(m_enemiesByTeam, teamId).push_back(team.get());
            RelationOf(m_enemiesByTeam, team->teamId).push_back(newTeam);
        }
    }
}

// A living entity goes into one list per tag, a dead one into the team's single dead list whatever
// its tags. A living entity without tags is in no list, though its team now exists. Nothing looks
// for an earlier entry, so the entity must not be listed already.
void TargetContainer::Register(const EntityPtr& entity, Core::ContextContainer&)
{
    if (FindTeam(entity->team) == nullptr)
    {
        AddTeam(entity->team);
    }
    Team& team = *FindTeam(entity->team);
    if (!IsAliveAtRegistration(*entity))
    {
        team.dead.push_back(entity);
        return;
    }
    const Core::Data::DataList<std::string>* tags = Combatants::Tags(*entity);
    if (tags == nullptr)
    {
        return;
    }
    for (const std::string& tag : *tags)
    {
        auto found = team.byTag.find(tag);
        if (found == team.byTag.end())
        {
            found = team.byTag.emplace(tag, EntityList{}).first;
        }
        found->second.push_back(entity);
    }
}

// Takes the entity out of its tag lists, never out of the dead list. The lists are found through
// its current team and tags, so both must be the same as when it was registered.
bool TargetContainer::UnRegister(const EntityPtr& entity, Core::ContextContainer&)
{
    Team* team = FindTeam(entity->team);
    if (team == nullptr)
    {
        LogInvalidTeam("Unregister", *entity);
        return false;
    }
    const Core::Data::DataList<std::string>* tags = Combatants::Tags(*entity);
    if (tags == nullptr || tags->empty())
    {
        return false;
    }
    bool removed = false;
    for (const std::string& tag : *tags)
    {
        const auto found = team->byTag.find(tag);
        if (found == team->byTag.end())
        {
            Core::Debug::LogError(
                "TargetContainer was asked to Unregister something that wasn't correctly registered. Entity Type: " +
                Combatants::DefinitionName(*entity));
            return false;
        }
        EntityList& list = found->second;
        // Compares pointers, so it finds this very entity and not an equal one. Erasing keeps the
        // order of the rest, on which later picks depend.
        const auto position = std::find(list.begin(), list.end(), entity);
        removed = position != list.end();
        if (removed)
        {
            list.erase(position);
        }
    }
    // Only the last tag's removal counts: an entity missing from an earlier list but found in the last one is
    // still taken for registered, as on the server.
    return removed;
}

// An entity joins the dead only if it was just removed from the living, so a second Death for the
// same one adds no second entry. One without tags is not added either.
void TargetContainer::Death(const EntityPtr& entity, Core::ContextContainer& context)
{
    Team* team = FindTeam(entity->team);
    if (team == nullptr)
    {
        LogInvalidTeam("Death", *entity);
        return;
    }
    if (UnRegister(entity, context))
    {
        team->dead.push_back(entity);
    }
}

void TargetContainer::Revive(const EntityPtr& entity, Core::ContextContainer& context)
{
    Team* team = FindTeam(entity->team);
    if (team == nullptr)
    {
        LogInvalidTeam("Revive", *entity);
        return;
    }
    const auto position = std::find(team->dead.begin(), team->dead.end(), entity);
    if (position != team->dead.end())
    {
        team->dead.erase(position);
    }
    // Register judges by health again, so health must be raised before Revive is called, or the
    // entity goes straight back to the dead. A revived entity joins the end of its tag lists and
    // does not regain its old place.
    Register(entity, context);
}

// Goes team by team in the order of the relation and appends without looking for duplicates, so a
// team linked twice contributes its members twice.
void TargetContainer::AppendTagged(const std::vector<Team*>* teams, std::string_view tag, EntityList& results)
{
    if (teams == nullptr)
    {
        return;
    }
    for (const Team* team : *teams)
    {
        if (const EntityList* tagged = team->Tagged(tag))
        {
            results.insert(results.end(), tagged->begin(), tagged->end());
        }
    }
}

void TargetContainer::AppendDead(const std::vector<Team*>* teams, EntityList& results)
{
    if (teams == nullptr)
    {
        return;
    }
    for (const Team* team : *teams)
    {
        results.insert(results.end(), team->dead.begin(), team->dead.end());
    }
}

// The source itself is among the results when it is listed under the tag. A list passed in is
// appended to and not cleared, and the returned copy then includes what it held before. The other
// three relation queries treat the list the same way.
EntityList TargetContainer::GetAllies(const EntityInstance& entity, std::string_view tag, EntityList* results)
{
    EntityList local;
    EntityList& into = Into(results, local);
    AppendTagged(FindRelation(m_alliesByTeam, entity.team), tag, into);
    return results != nullptr ? *results : local;
}

EntityList TargetContainer::GetEnemies(const EntityInstance& entity, std::string_view tag, EntityList* results)
{
    EntityList local;
    EntityList& into = Into(results, local);
    AppendTagged(FindRelation(m_enemiesByTeam, entity.team), tag, into);
    return results != nullptr ? *results : local;
}

// The tag is ignored: every dead entity of the allied teams is returned.
EntityList TargetContainer::GetDeadAllies(const EntityInstance& entity, std::string_view, EntityList* results)
{
    EntityList local;
    EntityList& into = Into(results, local);
    AppendDead(FindRelation(m_alliesByTeam, entity.team), into);
    return results != nullptr ? *results : local;
}

EntityList TargetContainer::GetDeadEnemies(const EntityInstance& entity, std::string_view, EntityList* results)
{
    EntityList local;
    EntityList& into = Into(results, local);
    AppendDead(FindRelation(m_enemiesByTeam, entity.team), into);
    return results != nullptr ? *results : local;
}

// Gives each team's living entities, then its dead ones. The dead are kept in one list per team,
// so their tags have to be checked here.
EntityList TargetContainer::GetAll(std::string_view tag) const
{
    EntityList all;
    for (const std::unique_ptr<Team>& team : m_teamByTeamId)
    {
        if (const EntityList* tagged = team->Tagged(tag))
        {
            all.insert(all.end(), tagged->begin(), tagged->end());
        }
        for (const EntityPtr& dead : team->dead)
        {
            if (Combatants::HasTag(*dead, tag))
            {
                all.push_back(dead);
            }
        }
    }
    return all;
}

// Only the lists of the living count, so a side whose last tagged entity has gone through Death no
// longer opposes anyone. Team 0 is its own enemy, so one living tagged entity there is enough for
// true.
bool TargetContainer::AnyOpposition(std::string_view tag) const
{
    for (const std::unique_ptr<Team>& team : m_teamByTeamId)
    {
        const EntityList* tagged = team->Tagged(tag);
        if (tagged == nullptr || tagged->empty())
        {
            continue;
        }
        const std::vector<Team*>* enemies = FindRelation(m_enemiesByTeam, team->teamId);
        if (enemies == nullptr)
        {
            continue;
        }
        for (const Team* enemy : *enemies)
        {
            const EntityList* opposing = enemy->Tagged(tag);
            if (opposing != nullptr && !opposing->empty())
            {
                return true;
            }
        }
    }
    return false;
}

// Gathers candidates by type, applies the policies, then cuts to the amount. Only the returned
// list is cut: one passed in `results` keeps the whole gathered set, and whatever it held
// beforehand counts as a candidate too.
EntityList TargetContainer::GetTargets(const EntityPtr& source, const std::shared_ptr<Core::Object>& position,
                                       const Core::Data::TargetDefinition& targetData, Core::ContextContainer& context,
                                       EntityList* results)
{
    EntityList local;
    EntityList& gathered = Into(results, local);
    const std::string_view type = targetData.type.str();
    const std::string_view tag = targetData.tag.str();
    // A pick without a source (a "Target" rule run with none) fails where it needs one, and only there.
    const auto sourceOf = [&source, &targetData]() -> EntityInstance&
    {
        if (source == nullptr)
        {
            throw std::invalid_argument("A pick of targets by [" + targetData.name.str() + "] needs a source");
        }
        return *source;
    };
    if (type == "Ally" || type == "All")
    {
        AppendTagged(FindRelation(m_alliesByTeam, sourceOf().team), tag, gathered);
    }
    // "All" takes both this branch and the one above, allies first. The types built on position or
    // holder are reached only when neither applied, and an unknown type gathers nothing.
    if (type == "Enemy" || type == "All")
    {
        AppendTagged(FindRelation(m_enemiesByTeam, sourceOf().team), tag, gathered);
    }
    else if (type != "Ally")
    {
        const EntityPtr positionEntity = std::dynamic_pointer_cast<EntityInstance>(position);
        if (type == "Target")
        {
            if (positionEntity != nullptr)
            {
                gathered.push_back(positionEntity);
            }
        }
        else if (type == "Source")
        {
            gathered.push_back(source);
        }
        else if (type == "TargetParent")
        {
            if (positionEntity != nullptr)
            {
                if (EntityPtr holder = Combatants::Holder(*positionEntity))
                {
                    gathered.push_back(std::move(holder));
                }
            }
        }
        else if (type == "SourceParent")
        {
            if (EntityPtr holder = Combatants::Holder(sourceOf()))
            {
                gathered.push_back(std::move(holder));
            }
        }
    }

    // Without an amount the limit stays at the maximum, so everything gathered is returned and no
    // draw is made. An amount is boosted by the source, so a definition that has one needs a
    // source even for type "Target".
    std::int32_t limit = std::numeric_limits<std::int32_t>::max();
    if (targetData.amount.has_value())
    {
        limit = Core::Math::Saturate<std::int32_t>(Combatants::Boosted(sourceOf(), *targetData.amount));
    }
    if (!targetData.weightPolicies.empty() || !targetData.filterPolicies.empty())
    {
        m_gameSystems.GetSystem<Core::ITargetPolicyLibrary>()->ExecutePolicies(targetData, gathered, limit, context);
    }

    // Counted after the policies, so the limit is compared with what they left. The test for 0
    // keeps an empty list with a negative limit from reaching the draw.
    const auto count = static_cast<std::int32_t>(gathered.size());
    if (count == 0 || count <= limit)
    {
        context.Set(Core::Data::Consts::TargetNum, Core::Value(count));
        return gathered;
    }
    // One draw picks where a run of `limit` consecutive candidates begins, wrapping round the list. It is drawn
    // even when the limit is 0 or less and nothing is taken: the server draws here too.
    Core::CoreRandom& random = Combatants::RandomOf(context);
    const std::int32_t start = random.Range(1, count + 1, "GetTargets");
    EntityList picked;
    if (limit > 0)
    {
        picked.reserve(static_cast<std::size_t>(limit));
    }
    for (std::int32_t i = 0; i < limit; ++i)
    {
        // With 5 candidates, a start of 4 and a limit of 3, the indices are 4, 0 and 1. The limit
        // is below the count here, so no index comes up twice.
        picked.push_back(gathered[static_cast<std::size_t>((start + i) % count)]);
    }
    // Records the number after the cut, so it matches the returned list; it is 0 when the limit
    // was 0 or less.
    context.Set(Core::Data::Consts::TargetNum, Core::Value(static_cast<std::int32_t>(picked.size())));
    return picked;
}

// The relations point into the teams without owning them, so they go first and none is left
// dangling. Dropping the teams releases the entities they held; a later Register starts again from
// nothing.
void TargetContainer::Clear()
{
    m_alliesByTeam.clear();
    m_enemiesByTeam.clear();
    m_teamByTeamId.clear();
}

} // namespace Quarrin::Simulation
