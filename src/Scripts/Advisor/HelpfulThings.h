#pragma once
/// The advisor's strategies (see QuarrinHelpfulSuggestions.h), in the order the
/// pick rule weighs them. Each reads the player's state anew at every desire
/// check and remembers only what it found to show.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Text/StringId.h"
#include "CoreLib/Values/Value.h"
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{
class EntityInstance;
namespace Data
{
struct StoreDefinition;
}
namespace Storage
{
class InventoryInstance;
}
} // namespace Core

namespace Scripts
{

/// The strategies the running client uses, in their order.
std::vector<std::unique_ptr<IHelpfulThing>> MakeHelpfulThings();

/// Buy a scroll at the portal shop once the portal has been upgraded, while at most one owned scroll suits the
/// loadout: the better the player can pay for the shop's first fitting offer, the more it is wanted.
class HelpfulScrollPurchase final : public IHelpfulThing
{
public:
    /// A scroll suits the loadout when the average unit level over the scroll's level lies within these bounds.
    float minThreshold = 0.8F;
    float maxThreshold = 1.2F;
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

private:
    /// The desire an offer of these costs gives, or 0 when it gives none and the next offer is tried.
    std::int32_t DesireForCosts(const std::vector<Core::Data::BoostableObtainable>& costs, bool ownsScroll) const;
};

/// Recruit a leader at the head-hunter's when the first offer's price can be paid and some offered leader is
/// available: urgently while the loadout leads fewer than three, a little (and at five times the price in
/// resources) after.
class HelpfulLeaderPurchase final : public IHelpfulThing
{
public:
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

    /// Picks one of the offers whose condition is set and holds, and keeps its display values; false when none.
    Core::Task<bool> SetRandomAvailableContext(std::shared_ptr<const Core::Data::StoreDefinition> store);

private:
    std::shared_ptr<Core::ValueMap> m_availableLeaderContext;
};

/// A strategy carried out by opening one screen on the default layer; its desire starts from `baseDesire`.
class HelpfulScreenOpener : public IHelpfulThing
{
public:
    HelpfulScreenOpener(std::int32_t desire, std::string screenName)
        : baseDesire(desire), m_screenName(std::move(screenName))
    {
    }
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

    std::int32_t baseDesire;

private:
    std::string m_screenName;
};

/// Use the owned scroll whose level best suits the loadout.
class HelpfulPortal final : public HelpfulScreenOpener
{
public:
    HelpfulPortal() : HelpfulScreenOpener(10, "PortalScreen") {}
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;

private:
    std::shared_ptr<Core::Storage::InventoryInstance> m_helpfulScroll;
};

/// Upgrade a building upgrade: the portal's "PortalStrongerDungeons" (urgently while at its first level), or the
/// monster hut's "MonsterHutCombineLevel" while the portal is ahead of it; both when the loadout has outgrown them.
class HelpfulUpgrade : public HelpfulScreenOpener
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
    std::string m_aesthetic;
    std::string m_helpfulName;
};

/// The portal's track "PortalStrongerDungeons", wanted at 10 a level the loadout is ahead of it.
class HelpfulPortalUpgrade final : public HelpfulUpgrade
{
public:
    HelpfulPortalUpgrade();
};

/// The monster hut's track "MonsterHutCombineLevel", wanted at 6 a level while the portal's track is ahead of it.
class HelpfulMonsterHutUpgrade final : public HelpfulUpgrade
{
public:
    HelpfulMonsterHutUpgrade();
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

/// The most pressing change to the loadout: place an unplaced leader where the player has room for one, equip a
/// spare unit or piece of equipment where a leader has room, or merge four or more spare units (every other
/// time, so that the other suggestions get their turn).
class HelpfulEntities final : public IHelpfulThing
{
public:
    enum class HelpfulEntityType : std::int32_t
    {
        EquipLeader = 0,
        EquipUnit = 1,
        EquipEquipment = 2,
        CraftUnit = 3,
        CraftEquipment = 4,
    };

    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
    void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) override;

    HelpfulEntityType Kind() const { return m_helpfulType; }
    /// The entity the suggestion shows.
    std::shared_ptr<Core::EntityInstance> Shown() const;

private:
    HelpfulEntityType m_helpfulType = HelpfulEntityType::EquipLeader;
    std::shared_ptr<Core::EntityInstance> m_unequippedUnit;
    std::shared_ptr<Core::EntityInstance> m_unequippedLeader;
    std::shared_ptr<Core::EntityInstance> m_availableRune;
    std::shared_ptr<Core::EntityInstance> m_unequippedEquipment;
    std::int32_t m_monsterHutId = Core::GetID("MonsterHut");
    bool m_lastSuggestionMerge = false;
};

/// Collect from a building whose collection is ready; the last such building after a shuffle is shown.
class HelpfulBuildingCollection final : public HelpfulScreenOpener
{
public:
    HelpfulBuildingCollection() : HelpfulScreenOpener(25, "AllBuildingCollectionsScreen") {}
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;

private:
    std::shared_ptr<Core::ValueMap> m_availableCollectionContext;
};

/// The suggestion that is always wanted a little: a look at the collections and the stores' refresh.
class HelpfulBuildingNextCollection final : public HelpfulScreenOpener
{
public:
    HelpfulBuildingNextCollection() : HelpfulScreenOpener(1, "AllCollectionsAndStoreRefreshScreen") {}
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
};

/// Choose a player name while the name is still the one given ("user_...").
class HelpfulNameChange final : public HelpfulScreenOpener
{
public:
    HelpfulNameChange() : HelpfulScreenOpener(0, "UsernameInputScreen") {}
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;
};

/// Challenge another player when the entry cost can be paid and someone can be challenged.
class HelpfulPvPChallenge final : public HelpfulScreenOpener
{
public:
    HelpfulPvPChallenge() : HelpfulScreenOpener(0, "PVPScreen") {}
    Core::Task<std::int32_t> GetDesire() override;
    Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) override;

private:
    /// The entry cost shown; kept from the first check that could pay it.
    std::optional<Core::Data::Obtainable> m_cost;
};

} // namespace Scripts
