#pragma once
/// The target container of one combat or one dungeon run: each team's living
/// entities listed under every tag of their definition, and its dead apart.
///
/// Teams and their ally and enemy lists only ever grow, and are kept in the
/// order of first registration; every walk follows that order. An entity is
/// "alive" when it registers if its "Health" stat is 0 (it has none) or its
/// health is above 0. The lists hold the entities, so the owner of a finished
/// combat calls `Clear` to let them go.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Combat/ITargetContainer.h"

namespace Quarrin::Simulation
{

class TargetContainer final : public Core::ITargetContainer
{
public:
    explicit TargetContainer(Core::Systems::IGameSystems& gameSystems);

    Core::EntityList GetTargets(const Core::EntityPtr& source, const std::shared_ptr<Core::Object>& position,
                                const Core::Data::TargetDefinition& targetData, Core::ContextContainer& context,
                                Core::EntityList* results = nullptr) override;
    Core::EntityList GetAllies(const Core::EntityInstance& entity, std::string_view tag,
                               Core::EntityList* results = nullptr) override;
    Core::EntityList GetEnemies(const Core::EntityInstance& entity, std::string_view tag,
                                Core::EntityList* results = nullptr) override;
    Core::EntityList GetDeadAllies(const Core::EntityInstance& entity, std::string_view tag,
                                   Core::EntityList* results = nullptr) override;
    Core::EntityList GetDeadEnemies(const Core::EntityInstance& entity, std::string_view tag,
                                    Core::EntityList* results = nullptr) override;
    void Register(const Core::EntityPtr& entity, Core::ContextContainer& context) override;
    bool UnRegister(const Core::EntityPtr& entity, Core::ContextContainer& context) override;
    void Death(const Core::EntityPtr& entity, Core::ContextContainer& context) override;
    void Revive(const Core::EntityPtr& entity, Core::ContextContainer& context) override;
    bool AnyOpposition(std::string_view tag) const override;
    Core::EntityList GetAll(std::string_view tag) const override;

    /// Forgets every team and entity.
    void Clear();

private:
    struct Team
    {
        std::uint32_t teamId = 0;
        /// Looked up by tag only, never walked, so its order cannot show.
        std::map<std::string, Core::EntityList, std::less<>> byTag;
        Core::EntityList dead;

        const Core::EntityList* Tagged(std::string_view tag) const;
    };
    /// A team's allies or enemies: teams in the order they were added to the relation.
    using Relations = std::vector<std::pair<std::uint32_t, std::vector<Team*>>>;

    Team* FindTeam(std::uint32_t teamId) const;
    static std::vector<Team*>& RelationOf(Relations& relations, std::uint32_t teamId);
    static const std::vector<Team*>* FindRelation(const Relations& relations, std::uint32_t teamId);
    void AddTeam(std::uint32_t teamId);
    static void AppendTagged(const std::vector<Team*>* teams, std::string_view tag, Core::EntityList& results);
    static void AppendDead(const std::vector<Team*>* teams, Core::EntityList& results);

    Core::Systems::IGameSystems& m_gameSystems;
    std::vector<std::unique_ptr<Team>> m_teamByTeamId;
    Relations m_enemiesByTeam;
    Relations m_alliesByTeam;
};

} // namespace Quarrin::Simulation
