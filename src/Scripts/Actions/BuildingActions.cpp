// Collecting from and upgrading a building of the village: applied here
// through the building rules, then sent for the server to replay.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/Screens/Village/AdWatchForRewardScreen.h"
#include "Scripts/Screens/Village/RecentRewardsCollectionScreen.h"
#include "Scripts/UI/Rewards/RewardMessages.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts::Actions
{

namespace
{

using Core::BuildingInstance;
using Core::ContextContainer;
using Core::Actions::ActionArgument;
using Core::Systems::IGameSystems;
using BuildingPtr = std::shared_ptr<BuildingInstance>;

/// Writes the server's collection times back and replaces the building's row. Runs on the main thread, where
/// the building and the inventory are used.
void ApplyCollectReply(const Core::ResponsePtr& reply, BuildingInstance& building, Core::IInventoryManager& inventory)
{
    // The cast gives null both for a null reply and for a reply of another type. The building then
    // keeps the times that the local collection left.
    const auto* collected = dynamic_cast<const Shared::NetMessages::BuildingCollectResponse*>(reply.get());
    if (collected == nullptr)
    {
        return;
    }
    const Core::InventoryContext scope(inventory);
    // Times are matched to collections by position, and the shorter list sets the limit: with
    // three collections and two times in the reply, the first two are written and the third keeps
    // its own.
    const std::size_t count = std::min(building.collections.size(), collected->lastCollectedSeconds.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        building.collections[i]->lastCollectedSeconds = collected->lastCollectedSeconds[i];
    }
    // The row is converted after the loop so that it carries the times just written.
    inventory.Update(building.ConvertToInventory());
}

/// Tells the screens what one collection of the building granted, so that it flies from the building to the
/// currencies.
void AnnounceGranted(Engine::Handle<Engine::SceneObject> origin, std::vector<Core::Data::Obtainable> rewards)
{
    // The rewards are already granted when this is called, so without a screen manager or a hub
    // only the announcement is dropped.
    ScreenManager* screens = ScreenManager::Instance().Get();
    if (screens == nullptr || screens->messageHub == nullptr)
    {
        return;
    }
    screens->messageHub->Publish(BuildingCollectionGrantedMessage{nullptr, std::move(origin), std::move(rewards)});
}

/// Offers the collection's advert bonus when it has one the player can pay for; whether the video was watched to
/// the end.
Core::Task<bool> OfferAdvert(const Core::BuildingCollectionInstance& collection, const BuildingInstance& building,
                             IGameSystems& systems, Core::IInventoryManager& inventory)
{
    const auto& data = *collection.data;
    const auto session = inventory.SessionData();
    const auto playerBoosts = session != nullptr ? session->GetBoostMap() : nullptr;
    // A collection without an advert cost has no advert to offer. The checks run from left to
    // right, so the boost map is dereferenced only once it is known to exist.
    if (data.adViewCost.empty() || playerBoosts == nullptr ||
        !inventory.CanAfford(Core::Data::DictionaryExtensions::Convert(data.adViewCost, *playerBoosts)))
    {
        co_return false;
    }
    IScreenStack* layer = DefaultLayer(systems);
    if (layer == nullptr)
    {
        co_return false;
    }
    const Core::BoostMap none;
    // A building without boosts converts with the empty map. `none` is a named local because
    // `boosts` may refer to it for the rest of the routine.
    const Core::BoostMap& boosts = building.boostMap != nullptr ? *building.boostMap : none;
    auto rewards = Core::Data::DictionaryExtensions::Convert(data.adViewRewards, boosts);
    auto costs = Core::Data::DictionaryExtensions::Convert(data.adViewCost, boosts);
    // Setup runs inside the callback, so its token comes back through this shared slot. The
    // optional stays empty when the callback never ran, which the check after the push tells apart
    // from an answer that is still pending.
    auto answer = std::make_shared<std::optional<Core::AwaitToken<bool>>>();
    const auto screen = co_await layer->PushScreen<AdWatchForRewardScreen>(
        AdWatchForRewardScreen::SCREEN_NAME,
        [answer, rewards, costs](AdWatchForRewardScreen& popup) { *answer = popup.Setup(rewards, costs); });
    if (screen.Get() == nullptr || !answer->has_value())
    {
        co_return false;
    }
    // The dereferences go from the shared pointer through the optional to the token. Awaiting it
    // holds the collection back until the popup has its answer.
    co_return co_await **answer;
}

// Works through the collections one by one, since each may wait for a screen, grants what is
// ready, then sends one request for the whole building. The building and the context are held by
// value because the action that starts this returns before it ends.
Core::Task<> Collect(BuildingPtr building, Core::ContextHandle own, IGameSystems* systems,
                     Engine::Handle<Engine::SceneObject> origin)
{
    const auto inventory = systems->GetSystem<Core::IInventoryManager>();
    const auto conditions = Optional<Core::IConditionLibrary>(*systems);
    if (inventory == nullptr)
    {
        Core::Debug::LogError("Can't collect without an inventory");
        co_return;
    }
    bool collectedAny = false;
    // The request carries one flag for the whole building; the server treats it as "an advert was watched
    // for this collect", so it is set when any collection followed one.
    bool adWatched = false;
    // The count is fixed at the start and the size is checked again each round, because the list
    // may change during a wait. Starting with three, a list that grows to four still ends after
    // the third, and one that shrinks to one ends at index 1.
    const std::size_t count = building->collections.size();
    for (std::size_t i = 0; i < count && i < building->collections.size(); ++i)
    {
        const auto collection = building->collections[i];
        // Only a positive remainder means not ready yet: a collection at 0 seconds is collected.
        if (collection->SecondsForNextCollection(*building) > 0)
        {
            continue;
        }
        const std::string condition = collection->data->condition.str();
        // A condition that can't be evaluated because there is no library counts as failed. The
        // other collections are still tried after the explanation.
        if (!condition.empty() && (conditions == nullptr || !conditions->Evaluate(condition, *own)))
        {
            co_await ShowConditionFailed(*systems, condition, *own);
            continue;
        }
        collectedAny = true;
        // The offer is awaited in a statement of its own: inside the `||` below it would be
        // skipped once an advert had been watched. Answers of no, yes, no leave `adWatched` true,
        // while each collection is granted with its own `watched`.
        const bool watched = co_await OfferAdvert(*collection, *building, *systems, *inventory);
        adWatched = adWatched || watched;
        // The scope opens after the waits of this round and closes at its end, so it is never held
        // while the routine is suspended.
        const Core::InventoryContext scope(*inventory);
        // The target is set on a child, so `own` stays unchanged for the conditions of the next
        // collections.
        Core::ContextHandle child = own->CreateChild();
        child->Set(Core::Data::Consts::Target, Core::Value(building));
        if (auto rewards = collection->Collect(*building, *child, watched))
        {
            AnnounceGranted(origin, *rewards);
            RecentRewardsCollectionScreen::AddRecentRewards(*rewards);
        }
        else
        {
            Core::Debug::LogError("Collection failed");
        }
    }
    // When every collection was skipped, nothing changed here and the server has nothing to
    // replay.
    if (!collectedAny)
    {
        co_return;
    }
    auto request = std::make_shared<Shared::NetMessages::BuildingCollectRequest>();
    request->buildingId = building->persistentId;
    request->adWatched = adWatched;
    // The request goes out before the views are rebuilt, and the reply is awaited after that, so
    // the player sees the local result without waiting for the server.
    Core::Task<Core::ResponsePtr> reply = Send(*systems, request);
    RefreshInventoryViews(*systems);
    const Core::ResponsePtr answer = co_await reply;
    // A missing or failed reply changes nothing here, and the local grants stand.
    ApplyCollectReply(answer, *building, *inventory);
}

class BuildingCollect final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* target = ItemContext(context, TARGET);
        if (target == nullptr)
        {
            Core::Debug::LogError("Can't collect without a target");
            return;
        }
        BuildingPtr building;
        if (!Search(target, std::string(INSTANCE), building) || building == nullptr)
        {
            Core::Debug::LogError("Tried to Collect from something that isn't a Building");
            return;
        }
        // The task is dropped, so Execute returns while the collection may still wait for the
        // player. It gets a child context of its own, and the target's scene object as the place
        // its rewards fly from.
        static_cast<void>(Collect(std::move(building), context.CreateChild(), &systems, target->Object().GetHandle()));
    }
};

// Called only after the local upgrade succeeded, so that the server replays a step already taken
// here. The reply is not read.
void SendUpgrade(IGameSystems& systems, const BuildingInstance& building, const std::string& upgrade, bool premium)
{
    auto request = std::make_shared<Shared::NetMessages::BuildingUpgradeRequest>();
    request->buildingId = building.persistentId;
    request->upgrade = upgrade;
    request->isPremium = premium;
    static_cast<void>(Send(systems, request));
}

// Without a session neither step does anything, as the refresh looks for the session too.
void Select(IGameSystems& systems, const BuildingPtr& building)
{
    if (const auto session = Session(systems))
    {
        session->selectedBuilding.SetValue(building);
    }
    RefreshInventoryViews(systems);
}

class BuildingUpgrade final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* source = ItemContext(context, SOURCE);
        EngineLib::ModelContext* target = ItemContext(context, TARGET);
        if (source == nullptr || target == nullptr)
        {
            Core::Debug::LogError("Can't collect without a source and a target");
            return;
        }
        BuildingPtr building;
        std::string upgradeName;
        // The building comes from the source and the track's name from the target. An empty name
        // is refused like a missing one.
        if (!Search(source, std::string(INSTANCE), building) || building == nullptr ||
            !Search(target, "UpgradeName", upgradeName) || upgradeName.empty())
        {
            Core::Debug::LogError(
                "Tried to Upgrade something that isn't a correct Source:Building, Target:BuildingUpgrade pair");
            return;
        }
        const auto session = Session(systems);
        const auto inventory = systems.GetSystem<Core::IInventoryManager>();
        // The upgrade is checked against the context of the player's loadout, not the one passed
        // to Execute. It is null until both the session and a loadout exist.
        Core::ContextContainer* rules = session != nullptr && session->playerLoadout.Value() != nullptr
                                            ? session->playerLoadout.Value()->context.Get()
                                            : nullptr;
        if (rules == nullptr || inventory == nullptr)
        {
            Core::Debug::LogError("Can't upgrade a building before the player is loaded");
            return;
        }
        const auto upgrade = building->GetUpgradeInstance(upgradeName);
        // A track that was never upgraded has no instance yet, so the building itself is asked to
        // create it. This branch must return, as everything below dereferences `upgrade`.
        if (upgrade == nullptr)
        {
            // The track's first level makes it.
            if (building->Upgrade(upgradeName, *rules, false))
            {
                SendUpgrade(systems, *building, upgradeName, false);
            }
            Select(systems, building);
            return;
        }
        std::optional<std::vector<Core::Data::Obtainable>> cannotAfford;
        // CanUpgrade reports a refusal over price through `cannotAfford`. With entries in it, the
        // missing resources are offered for purchase. Without them, the refusal comes either from
        // the top level, where there is no next level data, or from the next level's condition.
        if (upgrade->CanUpgrade(*building, false, cannotAfford))
        {
            const auto objectives = Optional<Core::IObjectiveSystem>(systems);
            if (upgrade->Upgrade(*inventory, objectives.get(), *rules, *building, false))
            {
                SendUpgrade(systems, *building, upgradeName, false);
            }
        }
        else if (cannotAfford.has_value() && !cannotAfford->empty())
        {
            // Paying the rest in the premium currency is the same upgrade, sent as premium.
            std::weak_ptr<BuildingInstance> weak = building;
            IGameSystems* registry = &systems;
            ShowMissingResources(
                systems, *cannotAfford,
                [weak, upgradeName, registry]()
                {
                    // The player may answer long after Execute has returned. If the building is
                    // gone by then, lock() gives null and PremiumUpgrade does nothing.
                    const BuildingPtr held = weak.lock();
                    PremiumUpgrade(*registry, held, upgradeName);
                },
                target);
        }
        else if (const auto* next = upgrade->GetNextLevelData(); next == nullptr)
        {
            Core::Debug::LogError("Tried to Upgrade " + upgradeName + " past its top level");
            return;
        }
        else if (!next->condition.str().empty())
        {
            // With `logMissing` false and the default `Hidden`, a condition that the game data
            // lacks is neither logged nor shown.
            static_cast<void>(ShowConditionFailed(systems, next->condition.str(), *rules, false));
        }
        // Reached after an upgrade and after a refusal over price or condition, but not after the
        // top-level error, which returns above.
        Select(systems, building);
    }

    // Runs when the player accepts the premium offer, so it looks up the session, the inventory
    // and the track again instead of relying on what Execute found.
    static void PremiumUpgrade(IGameSystems& systems, const BuildingPtr& building, const std::string& upgradeName)
    {
        const auto session = Session(systems);
        const auto inventory = systems.GetSystem<Core::IInventoryManager>();
        const auto upgrade = building != nullptr ? building->GetUpgradeInstance(upgradeName) : nullptr;
        if (upgrade == nullptr || session == nullptr || session->playerLoadout.Value() == nullptr ||
            inventory == nullptr)
        {
            return;
        }
        // The track takes its price entry by entry, as the server does, and a shortfall part way would keep what
        // was taken and stop saving for the run: a premium price the player cannot pay is refused here whole.
        const Core::Data::BuildingUpgradeLevel* next = upgrade->GetNextLevelData();
        // No next level means the track reached its top while the offer was open. The final `true`
        // asks for the premium costs, the same mode that Upgrade is called with below.
        if (next == nullptr || !inventory->CanAfford(Core::BuildingUpgradeInstance::CostsOf(*next, *building, true)))
        {
            return;
        }
        const auto objectives = Optional<Core::IObjectiveSystem>(systems);
        if (!upgrade->Upgrade(*inventory, objectives.get(), *session->playerLoadout.Value()->context, *building, true))
        {
            return;
        }
        SendUpgrade(systems, *building, upgradeName, true);
        Select(systems, building);
    }
};

} // namespace

// Neither action has fields, so one shared instance of each can serve overlapping calls.
std::vector<NamedAction> BuildingActions()
{
    return {
        {"EngineBuildingCollect", std::make_shared<BuildingCollect>()},
        {"EngineBuildingUpgrade", std::make_shared<BuildingUpgrade>()},
    };
}

} // namespace Scripts::Actions
