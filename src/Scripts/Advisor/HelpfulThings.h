#pragma once
/// The advisor's strategies (see QuarrinHelpfulSuggestions.h), in the order the
/// pick rule weighs them. Each reads the player's state anew at every desire
/// check and remembers only what it found to show.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Values/Value.h"
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"

namespace Core
{
class BuildingCollectionInstance;
class BuildingInstance;
namespace Storage
{
class InventoryInstance;
}
} // namespace Core

namespace Scripts
{

/// The strategies the running client uses, in their order.
std::vector<std::unique_ptr<IHelpfulThing>> MakeHelpfulThings();

/// Use the owned scroll whose level best suits the loadout.
class HelpfulPortal final : public IHelpfulThing
{
public:
    std::int32_t baseDesire = 10;
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

private:
    std::shared_ptr<Core::Storage::InventoryInstance> m_helpfulScroll;
};

/// Upgrade a building upgrade: the portal's "PortalStrongerDungeons" (urgently while at its first level), or the
/// monster hut's "MonsterHutCombineLevel" while the portal is ahead of it; both when the loadout has outgrown them.
class HelpfulUpgrade final : public IHelpfulThing
{
public:
    /// The portal's upgrade when `behind` is empty; else the hut's, which must stay behind `behind`.
    HelpfulUpgrade(std::string upgrade, std::string behind, std::int32_t baseDesire, std::string aesthetic,
                   std::string helpfulName);
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

private:
    bool NextLevelAllowed(std::int32_t level) const;

    std::string m_upgrade;
    std::string m_behind;
    std::int32_t m_baseDesire;
    std::string m_aesthetic;
    std::string m_helpfulName;
};

/// Open the owned choice box of the best level for the monster hut.
class HelpfulChoiceBox final : public IHelpfulThing
{
public:
    std::int32_t baseDesire = 20;
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

private:
    std::shared_ptr<Core::Storage::InventoryInstance> m_helpfulBox;
};

/// Collect from a building whose collection is ready; the last such building after a shuffle is shown.
class HelpfulBuildingCollection final : public IHelpfulThing
{
public:
    std::int32_t baseDesire = 25;
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

private:
    std::shared_ptr<Core::ValueMap> m_availableCollectionContext;
};

/// The suggestion that is always wanted a little: a look at the collections and the stores' refresh.
class HelpfulBuildingNextCollection final : public IHelpfulThing
{
public:
    std::int32_t baseDesire = 1;
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;
};

/// Choose a player name while the name is still the one given ("user_...").
class HelpfulNameChange final : public IHelpfulThing
{
public:
    std::int32_t baseDesire = 0;
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;
};

} // namespace Scripts
