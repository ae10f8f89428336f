/*
 * Scores the advisor's possible suggestions, shows the chosen one and acts on it. A strategy's
 * GetDesire returns a score, 0 when it has nothing to offer, and several strategies leave what
 * they found in a member. PrepareHelpful then writes that find into the advisor's context, and
 * BeHelpfulAsync carries the suggestion out, mostly by opening a screen. The steps therefore have
 * to run in this order on the same object. Missing systems lower the score instead of raising an
 * error.
 */
#include "Scripts/Advisor/HelpfulThings.h"

#include <algorithm>
#include <stdexcept>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/PvP/PVPManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Collections/CollectionExtensions.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/PresentationRandom.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/Advisor/HelpfulSupport.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Buildings/BuildingCollectionInstance.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts
{

namespace Consts = Core::Data::Consts;
using Core::Systems::GameSystems;
using ModelBinding::ToModeContextConversions;
using namespace Advice;

namespace
{

/// The best score above 0 over the rows, and its row (ties keep the earlier one); `best` keeps its earlier row when
/// none scores above 0.
template <typename Score>
std::int32_t BestRow(const Core::InventoryRows& rows, Score score, Core::InventoryRow& best)
{
    std::int32_t highest = 0;
    for (const Core::InventoryRow& row : rows)
    {
        // Rows must not be null here, since the score function gets the dereferenced row.
        const std::int32_t value = score(*row);
        if (value > highest)
        {
            highest = value;
            best = row;
        }
    }
    return highest;
}

} // namespace

// The strategies carry state from one step, and sometimes one run, to the next, so the caller has
// to keep this list instead of making a new one per step.
std::vector<std::unique_ptr<IHelpfulThing>> MakeHelpfulThings()
{
    std::vector<std::unique_ptr<IHelpfulThing>> things;
    things.push_back(std::make_unique<HelpfulScrollPurchase>());
    things.push_back(std::make_unique<HelpfulLeaderPurchase>());
    things.push_back(std::make_unique<HelpfulPortal>());
    things.push_back(std::make_unique<HelpfulPortalUpgrade>());
    things.push_back(std::make_unique<HelpfulMonsterHutUpgrade>());
    things.push_back(std::make_unique<HelpfulChoiceBox>());
    things.push_back(std::make_unique<HelpfulEntities>());
    things.push_back(std::make_unique<HelpfulBuildingCollection>());
    things.push_back(std::make_unique<HelpfulBuildingNextCollection>());
    things.push_back(std::make_unique<HelpfulNameChange>());
    things.push_back(std::make_unique<HelpfulPvPChallenge>());
    return things;
}

// ---------------------------------------------------------------------------

void HelpfulScreenOpener::BeHelpfulAsync(QuarrinHelpfulSuggestions&)
{
    PushOnDefaultLayer(m_screenName);
}

// ---------------------------------------------------------------------------

Core::Task<std::int32_t> HelpfulPortal::GetDesire()
{
    auto inventory = System<Core::IInventoryManager>();
    if (inventory == nullptr)
    {
        co_return 0;
    }
    const std::int32_t average = AverageUnitLevel();
    // The level counts double, so low scrolls win: with an average unit level of 10, a level 3
    // scroll scores baseDesire + 4 and a level 5 scroll just baseDesire. When no scroll scores
    // above 0 the result is 0 and m_helpfulScroll keeps its former row.
    co_return BestRow(
        inventory->GetInstances(Consts::Scroll), [this, average](const Core::Storage::InventoryInstance& scroll)
        { return average + baseDesire - 2 * scroll.level; }, m_helpfulScroll);
}

Core::Task<> HelpfulPortal::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    return PrepareWithRow(modelContext.HandleAs<EngineLib::ModelContext>(), m_helpfulScroll, "HelpfulPortal");
}

// ---------------------------------------------------------------------------

HelpfulUpgrade::HelpfulUpgrade(std::string upgrade, std::string behind, std::int32_t baseDesire, std::string aesthetic,
                               std::string helpfulName)
    : HelpfulScreenOpener(baseDesire, "AllBuildingUpgradesScreen"), m_upgrade(std::move(upgrade)),
      m_behind(std::move(behind)), m_aesthetic(std::move(aesthetic)), m_helpfulName(std::move(helpfulName))
{
}

// The empty second name means that this upgrade follows no other one, which also turns on the
// fixed score for levels below 2 in GetDesire.
HelpfulPortalUpgrade::HelpfulPortalUpgrade()
    : HelpfulUpgrade("PortalStrongerDungeons", "", 10, "PortalLook", "HelpfulPortalLevels")
{
}

// Tied to the portal's upgrade: it is suggested only while its level is behind
// "PortalStrongerDungeons".
HelpfulMonsterHutUpgrade::HelpfulMonsterHutUpgrade()
    : HelpfulUpgrade("MonsterHutCombineLevel", "PortalStrongerDungeons", 6, "MonsterHutLook",
                     "HelpfulMonsterCraftLevels")
{
}

// Asks whether the player could buy the level after `level` right now: it must be defined, its
// condition must hold for the loadout, and its boosted costs must be payable.
bool HelpfulUpgrade::NextLevelAllowed(std::int32_t level) const
{
    auto gameData = System<Core::Data::IGameData>();
    auto inventory = System<Core::IInventoryManager>();
    if (gameData == nullptr || inventory == nullptr)
    {
        return false;
    }
    const auto definition = gameData->GetData<Core::Data::BuildingUpgradeDefinition>(m_upgrade, false);
    // Looks for the level by its number: at level 4 it asks for 5. At the last defined level
    // nothing is found, which ends the suggestion.
    const Core::Data::BuildingUpgradeLevel* next =
        definition != nullptr && definition->levels.has_value() ? definition->levels->Find(level + 1) : nullptr;
    if (next == nullptr || !HoldsForLoadout(next->condition.str()))
    {
        return false;
    }
    // A level without costs counts as payable.
    return next->costs == nullptr || inventory->CanAfford(ResolvedCosts(next->costs->obtainables));
}

Core::Task<std::int32_t> HelpfulUpgrade::GetDesire()
{
    auto inventory = System<Core::IInventoryManager>();
    Core::InventoryRow row;
    if (inventory == nullptr || !inventory->GetUniqueInstance(Consts::BuildingUpgrade, Core::GetID(m_upgrade), row))
    {
        co_return 0;
    }
    const std::int32_t level = row->level;
    if (m_behind.empty() && level < 2)
    {
        // Levels 0 and 1 of an upgrade that follows no other are urged at once, without looking at
        // the unit level, the condition or the costs.
        co_return 2000;
    }
    if (!m_behind.empty())
    {
        Core::InventoryRow ahead;
        // An equal level is not behind: with both at 5 the answer is 0, with the other at 6 and
        // this one at 5 the test goes on. An upgrade to follow that the player does not have also
        // gives 0.
        if (!inventory->GetUniqueInstance(Consts::BuildingUpgrade, Core::GetID(m_behind), ahead) ||
            ahead->level <= level)
        {
            co_return 0;
        }
    }
    const std::int32_t average = AverageUnitLevel();
    // The level comparison comes first, so the costs are resolved only when the units have
    // outgrown the upgrade.
    if (average <= level || !NextLevelAllowed(level))
    {
        co_return 0;
    }
    // The gap is at least 1 here, so the score never falls below baseDesire. With a base of 10, an
    // average of 12 and level 9 it is 30; with a base of 6 it would be 18.
    co_return baseDesire*(average - level);
}

Core::Task<> HelpfulUpgrade::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    return PrepareWithAesthetic(modelContext.HandleAs<EngineLib::ModelContext>(), m_aesthetic, m_helpfulName);
}

void HelpfulUpgrade::BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions)
{
    HelpfulScreenOpener::BeHelpfulAsync(suggestions);
    // Unlike the plain screen opener, an upgrade runs the advisor again right after its screen is
    // pushed.
    suggestions.Execute();
}

// ---------------------------------------------------------------------------

Core::Task<std::int32_t> HelpfulChoiceBox::GetDesire()
{
    auto inventory = System<Core::IInventoryManager>();
    if (inventory == nullptr)
    {
        co_return 0;
    }
    Core::InventoryRow hut;
    // A player without the hut is treated as having it at level 0, which leaves the box scores
    // unreduced.
    const std::int32_t hutLevel =
        inventory->GetUniqueInstance(Consts::Building, Core::GetID("MonsterHut"), hut) ? hut->level : 0;
    // The highest box wins, as the hut's level lowers all scores alike: box 5 against hut 3 gives
    // baseDesire + 2.
    co_return BestRow(
        inventory->GetInstances(Consts::ChoiceBox), [this, hutLevel](const Core::Storage::InventoryInstance& box)
        { return box.level + baseDesire - hutLevel; }, m_helpfulBox);
}

Core::Task<> HelpfulChoiceBox::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    return PrepareWithRow(modelContext.HandleAs<EngineLib::ModelContext>(), m_helpfulBox, "HelpfulChoiceBox");
}

// Works from the advisor's context and not from m_helpfulBox, so PrepareHelpful must have written
// the box's values there before.
void HelpfulChoiceBox::BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions)
{
    auto actions = System<Core::Actions::IActionLibrary>();
    auto utility = System<Quarrin::UtilityFunctions>();
    EngineLib::ModelContext* context = suggestions.modelContext.Get();
    if (actions == nullptr || utility == nullptr || context == nullptr)
    {
        return;
    }
    // A rules context of the player (its boosts among them) in which the action reads the box from the
    // suggestion's own context under "Target". What the action goes on with asynchronously keeps its own copy,
    // so the context is let go of as soon as the call returns.
    const std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
    // Disposes the context when the method is left, also if the action throws.
    struct Release
    {
        Core::ContextContainer& context;
        ~Release() { context.Dispose(); }
    } release{*root};
    root->Set(Consts::Source, ModelContextValue::Of(context));
    root->Set(Consts::Target, ModelContextValue::Of(context));
    actions->RunAction("OpenChoiceBox", Core::Actions::ActionArgument(), *root);
}

// ---------------------------------------------------------------------------

Core::Task<std::int32_t> HelpfulBuildingCollection::GetDesire()
{
    auto inventory = System<Core::IInventoryManager>();
    auto conditions = System<Core::IConditionLibrary>();
    auto utility = System<Quarrin::UtilityFunctions>();
    // The condition library is not required here: collections without a condition can be offered
    // without it.
    if (inventory == nullptr || utility == nullptr)
    {
        co_return 0;
    }
    // A collection's condition is asked in a rules context of the player, with the building as its target.
    const std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
    // Any ready building may be shown; the shuffle varies which one from run to run.
    Core::InventoryRows rows = inventory->GetInstances(Consts::Building);
    // The callback draws an index below `count`, using the presentation's random source.
    Core::ListExtensions::Shuffle(rows, [](std::size_t count)
                                  { return Engine::PresentationRandom::Range(0, static_cast<int>(count)); });
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto inventorySession = inventory->SessionData();
    const std::shared_ptr<Core::BoostMap> boosts =
        inventorySession != nullptr ? inventorySession->GetBoostMap() : nullptr;
    std::int32_t desire = 0;
    for (const Core::InventoryRow& row : rows)
    {
        const std::shared_ptr<Core::BuildingInstance> building =
            inventory->GetPersistentBuilding(row, systems.get(), *root, boosts, true);
        if (building == nullptr)
        {
            continue;
        }
        for (const auto& collection : building->collections)
        {
            // Seconds still to wait mean that the collection is not ready yet.
            if (collection->SecondsForNextCollection(*building) > 0)
            {
                continue;
            }
            const auto& definition = collection->GetNamedResource();
            if (definition == nullptr)
            {
                throw std::runtime_error("A collection of the building [" + building->DefinitionName() +
                                         "] has no definition");
            }
            if (!definition->condition.str().empty())
            {
                // The target is set on a child context made for this one check, so it does not
                // stay behind in the root for the next building.
                const Core::ContextHandle child = root->CreateChild();
                child->Set(Consts::Target, Core::Value(building));
                // Without a condition library a collection that has a condition is skipped, as the
                // condition cannot be shown to hold.
                if (conditions == nullptr || !conditions->Evaluate(definition->condition.str(), *child.Get()))
                {
                    continue;
                }
            }
            // Converted already while scoring, so that PrepareHelpful can fill the context without
            // waiting.
            m_availableCollectionContext = co_await ToModeContextConversions::ToModelContext(collection, building);
            desire = baseDesire;
            // Leaves only the loop over this building's collections. The walk over the buildings
            // goes on, and a later ready one in the shuffled order replaces these values.
            break;
        }
    }
    co_return desire;
}

Core::Task<> HelpfulBuildingCollection::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    // Done before the method returns, so a finished task is enough and no handle is needed.
    PrepareWithValues(modelContext, m_availableCollectionContext, "HelpfulCollection");
    return Core::Tasks::Completed();
}

// ---------------------------------------------------------------------------

Core::Task<std::int32_t> HelpfulBuildingNextCollection::GetDesire()
{
    // Depends on no system or player state, so this suggestion scores the same in every run.
    return Core::Tasks::FromResult(baseDesire);
}

Core::Task<> HelpfulBuildingNextCollection::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    return PrepareWithAesthetic(modelContext.HandleAs<EngineLib::ModelContext>(), "Scroll/ScrollRarityCommon",
                                "HelpfulWaitForCollection");
}

// ---------------------------------------------------------------------------

Core::Task<std::int32_t> HelpfulNameChange::GetDesire()
{
    auto users = System<Core::IUserManager>();
    auto connection = System<Core::IConnectionManager>();
    if (users == nullptr || connection == nullptr)
    {
        co_return 0;
    }
    const Core::UserPtr user = co_await users->GetUser(connection->storageData().userId.Value(), true);
    // Without a profile there is no name to judge, and nothing is suggested.
    if (user == nullptr)
    {
        co_return 0;
    }
    // The text may stand anywhere in the name, in lower case only: "user_42" and "myuser_42" both
    // give 5000, "User_42" gives baseDesire. No other score in this file's fixed numbers is as
    // high.
    co_return user->userName.str().find("user_") != std::string::npos ? 5000 : baseDesire;
}

Core::Task<> HelpfulNameChange::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    return PrepareWithAesthetic(modelContext.HandleAs<EngineLib::ModelContext>(), "Obtainable/Undiscovered",
                                "HelpfulNameChange");
}

// ---------------------------------------------------------------------------

Core::Task<std::int32_t> HelpfulPvPChallenge::GetDesire()
{
    auto gameData = System<Core::Data::IGameData>();
    auto inventory = System<Core::IInventoryManager>();
    auto pvp = System<Core::IPVPManager>();
    if (gameData == nullptr || inventory == nullptr || pvp == nullptr)
    {
        co_return 0;
    }
    // The tuning variable holds the name of a cost definition, not an amount. If no definition has
    // that name, the cost list stays empty and the answer below is baseDesire.
    const std::string costName = gameData->GetGlobalTuning()->GetVariable<std::string>("PvPEntryCost");
    const auto definition = gameData->GetData<Core::Data::ObtainablesDefinition>(costName, false);
    const std::vector<Core::Data::Obtainable> costs =
        definition != nullptr ? ResolvedCosts(definition->obtainables) : std::vector<Core::Data::Obtainable>();
    // An entry without a cost has nothing to show, and a challenge is not suggested for it.
    if (costs.empty() || !inventory->CanAfford(costs))
    {
        co_return baseDesire;
    }
    if (!m_cost.has_value())
    {
        // Only the first cost is shown with the suggestion. It is stored before the wait and even
        // when no opponent is found afterwards.
        m_cost = costs.front();
    }
    // Asked only once the entry is known to be payable, which spares the wait for players in the
    // other cases.
    const std::vector<Core::ChallengeableUser> players = co_await pvp->GetAvailablePlayersList();
    co_return players.empty() ? baseDesire : 10;
}

Core::Task<> HelpfulPvPChallenge::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    Engine::Handle<EngineLib::ModelContext> held = modelContext.HandleAs<EngineLib::ModelContext>();
    modelContext.ClearValues(true);
    // Without a stored cost nothing is converted, and the context receives only the suggestion's
    // name.
    const auto values = m_cost.has_value() ? co_await ToModeContextConversions::ToModelContext(*m_cost) : nullptr;
    // The context may have gone during the conversion; the values are then dropped.
    if (EngineLib::ModelContext* context = held.Get())
    {
        FillWithValues(*context, values, "PvPScreenBeginButton");
    }
}

} // namespace Scripts
