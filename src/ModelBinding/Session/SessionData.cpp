/*
 * Fills and resets the observed values that the player's screens read, and rebuilds the
 * inventory-derived ones from inventory rows and game data. Injection comes first, then a posted
 * step binds the values to their named variables, and `StartSystem` loads stored data and starts
 * the first rebuild. A rebuild is a coroutine that can pause at each store or salvager conversion;
 * a shared counter, raised by a newer rebuild or by `StopSystem`, tells a paused one to give up.
 * Work that runs later through the main thread or the frame routine holds a weak life token and
 * does nothing once the object is gone.
 */
#include "ModelBinding/Session/SessionData.h"

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/SystemDescription.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Frame/FrameRoutine.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace ModelBinding
{

namespace Consts = Core::Data::Consts;

namespace
{
// Makes an empty list, not a null one, and a new one at each call, so a list already handed to
// observers is not changed by filling the next.
template <typename T>
std::shared_ptr<std::vector<T>> NewVector()
{
    return std::make_shared<std::vector<T>>();
}

// Compares whole tags, case included: "unit" does not match "Unit". A definition without tags
// gives false.
bool HasTag(const Core::Data::NamedResource& definition, std::string_view tag)
{
    return std::find(definition.tags.begin(), definition.tags.end(), tag) != definition.tags.end();
}

/// Saves the discovered recipes. A save that fails is logged: the recipes stay discovered for this session and
/// whatever found them goes on; the next save of the set writes them too.
void SaveRecipes(Core::IBlobManager& blobs, std::int64_t userId, std::shared_ptr<Core::Storage::StoredRecipies> stored)
{
    try
    {
        blobs.Save(userId, SessionData::RECIPES_BLOB, std::move(stored));
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
}

} // namespace

// The game systems and the inventory are required, the rest may stay null. Code that calls an
// optional service must therefore check it first, as the blob, connection and leaderboard paths
// below do.
void SessionData::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&SessionData::m_gameSystems);
    description.Inject(&SessionData::m_inventory);
    description.InjectOptional(&SessionData::m_conditions);
    description.InjectOptional(&SessionData::m_objectives);
    description.InjectOptional(&SessionData::m_probability);
    description.InjectOptional(&SessionData::m_calendar);
    description.InjectOptional(&SessionData::m_blobs);
    description.InjectOptional(&SessionData::m_connection);
    description.InjectOptional(&SessionData::m_behaviourUtility);
    description.InjectOptional(&SessionData::m_leaderboards);
    description.Start("StartSystem", &SessionData::StartSystem);
    description.Stop("StopSystem", &SessionData::StopSystem);
    description.PostInjection(&SessionData::OnPostInjection);
}

SessionData::SessionData()
{
    ResetValues();
}

SessionData::~SessionData() = default;

// Runs from the constructor and again from `StopSystem`, so a stopped session shows the same
// starting values as a new one, for the variables listed here. The bindings are left alone, since
// they belong to the variables and not to their values.
void SessionData::ResetValues()
{
    // A reset hands out fresh lists: callers may have kept and changed the ones they were given, and a reset
    // that put the same list back would show their changes again.
    playerLoadout.SetValue(nullptr);
    quarrinCombatSim.SetValue(nullptr);
    playerLevel.SetValue(1);
    playerInventory.SetValue(nullptr);
    currentEntity.SetValue(nullptr);
    currentContext.SetValue(nullptr);
    playerOwnedEntities.SetValue(nullptr);
    playerOwnedBuildings.SetValue(nullptr);
    playerOwnedBuildingUpgrades.SetValue(nullptr);
    playerBuildingCollections.SetValue(nullptr);
    villageStores.SetValue(nullptr);
    portalHut.SetValue(nullptr);
    rewards.SetValue(nullptr);
    selectedBuilding.SetValue(nullptr);
    choiceBoxes.SetValue(nullptr);
    objectives.SetValue(nullptr);
    currentCraftingComponents.SetValue(NewVector<Row>());
    scrolls.SetValue(nullptr);
    units.SetValue(nullptr);
    leaders.SetValue(nullptr);
    equipment.SetValue(nullptr);
    allDisplayableStatuses.SetValue(nullptr);
    currentDungeonSession.SetValue(nullptr);
    globalBoostMap.SetValue(nullptr);
    // This list and the leaderboard map and list below start empty rather than null: `StartSystem`
    // clears them through their pointers, and `LeaderboardParticipantsListener` writes into the
    // map without a null check.
    completedObjectiveContexts.SetValue(NewList());
    leaderboardParticipantsById.SetValue(
        std::make_shared<std::unordered_map<std::int64_t, std::shared_ptr<Core::LeaderboardParticipant>>>());
    playerLeaderboardParticipation.SetValue(NewVector<std::shared_ptr<Core::LeaderboardParticipant>>());
}

// Gives null when the game systems were not injected, so callers test the result. A non-null
// result also proves that `m_gameSystems` is set, which the rebuild relies on when it dereferences
// it for the store services.
std::shared_ptr<Core::Data::IGameData> SessionData::GameData() const
{
    if (m_gameSystems == nullptr)
    {
        return nullptr;
    }
    return Core::SharedGameDataReference(*m_gameSystems)->Ref();
}

void SessionData::OnPostInjection()
{
    // The binding step may come after the session data is gone (a registry torn down before the next pump).
    Core::MainThreadContext::Post(
        [this, life = std::weak_ptr<int>(m_life)]
        {
            // The token `m_life` dies with this object, so `this` is touched only after the test
            // has passed.
            if (!life.expired())
            {
                BindAll();
            }
        });
}

void SessionData::BindAll()
{
    // A second call must not bind the variables twice. The flag stays set across `StopSystem`,
    // because the observed variables are members that live on through a stop and start; only their
    // values change.
    if (m_bound)
    {
        return;
    }
    m_bound = true;
    BindScriptableVariable("allDisplayableStatuses", allDisplayableStatuses);
    BindScriptableVariable("currentDisplayableStatuses", currentDisplayableStatuses);
    BindScriptableVariable("quarrinCombatSim", quarrinCombatSim);
    BindScriptableVariable("playerLoadout", playerLoadout);
    BindScriptableVariable("playerLevel", playerLevel);
    // One inventory list serves three names, here, on the next line and at
    // "playerInventoryCurrencies" below. A single `SetValue` on `playerInventory` therefore
    // reaches views bound to any of them.
    BindScriptableVariable("playerInventoryUnits", playerInventory);
    BindScriptableVariable("playerInventory", playerInventory);
    BindScriptableVariable("currentContext", currentContext);
    BindScriptableVariable("playerOwnedEntities", playerOwnedEntities);
    BindScriptableVariable("playerOwnedBuildings", playerOwnedBuildings);
    BindScriptableVariable("playerOwnedBuildingUpgrades", playerOwnedBuildingUpgrades);
    BindScriptableVariable("playerBuildingCollections", playerBuildingCollections);
    BindScriptableVariable("playerInventoryCurrencies", playerInventory);
    BindScriptableVariable("villageStores", villageStores);
    BindScriptableVariable("portalHutVariable", portalHut);
    BindScriptableVariable("selectedBuilding", selectedBuilding);
    BindScriptableVariable("playerChoiceBoxes", choiceBoxes);
    BindScriptableVariable("playerObjectives", objectives);
    BindScriptableVariable("playerScrolls", scrolls);
    BindScriptableVariable("playerUnits", units);
    BindScriptableVariable("playerLeaders", leaders);
    BindScriptableVariable("playerEquipment", equipment);
    BindScriptableVariable("playerVillageStats", playerVillageStats);
    BindScriptableVariable("OpenRewardsScreen", rewards);
    BindScriptableVariable("rewards", rewards);
    if (m_connection != nullptr)
    {
        // The queue counter belongs to the connection's storage data, not to this class, so it can
        // be bound only when a connection was injected.
        BindScriptableVariable("RequestQueueCount", m_connection->storageData().requestQueueCount);
    }
}

// Among the loads and requests started here, only the recipe load is added to the returned job.
// The inventory rebuild, the animation switch and the leaderboard request run on by themselves,
// and their values may arrive after the job has finished.
std::shared_ptr<Core::Dependency::JobExecutionState> SessionData::StartSystem()
{
    auto job = std::make_shared<Core::Dependency::JobExecutionState>();
    if (const auto gameData = GameData())
    {
        auto statuses = NewVector<std::shared_ptr<const Core::Data::StatusDefinition>>();
        statuses->reserve(32);
        gameData->GetAllOfType(*statuses);
        allDisplayableStatuses.SetValue(statuses);
    }
    // The list is emptied in place, so the pointer held by the variable stays the same. The event
    // has to be raised by hand for observers to hear of it; the two leaderboard values below
    // follow the same pattern.
    completedObjectiveContexts.Value()->clear();
    completedObjectiveContexts.InvokeOnValueChanged();
    if (const auto gameData = GameData())
    {
        auto variables = NewVector<std::shared_ptr<const Core::Data::PlayerVariable>>();
        gameData->GetAllOfType(*variables);
        playerVillageStats.SetValue(variables);
    }
    // Callers never wait for the rebuild; its failures are logged by the task itself.
    static_cast<void>(UpdateInventoryScriptables());
    const std::int64_t userId = UserId();
    if (m_blobs != nullptr)
    {
        job->AddPendingTask(LoadRecipes(userId));
        static_cast<void>(LoadSkipCombatAnimations(userId));
    }
    playerLeaderboardParticipation.Value()->clear();
    playerLeaderboardParticipation.InvokeOnValueChanged();
    leaderboardParticipantsById.Value()->clear();
    leaderboardParticipantsById.InvokeOnValueChanged();
    if (m_connection != nullptr)
    {
        // The listener is added before the participation request goes out, so a response raised
        // while that request is under way already finds it. `this` and 0 identify the entry, and
        // `StopSystem` must pass the same pair to remove it.
        m_connection->onServerResponse.Add(Core::ActionSet<Core::ResponsePtr>::Callback(
            this, 0, [this](const Core::ResponsePtr& response) { LeaderboardParticipantsListener(response); }));
        static_cast<void>(RequestParticipation(userId));
    }
    job->Finish();
    return job;
}

// Without a connection the id is 0, and the blobs are then loaded and saved under user 0.
std::int64_t SessionData::UserId() const
{
    return m_connection != nullptr ? m_connection->storageData().userId.Value() : 0;
}

// Tells two cases apart: a read that throws leaves everything as it was, while a read that
// succeeds with null means there is no record yet, so the first recipe is stored. `m_blobs` must
// not be null; `StartSystem` checks it before calling.
Core::Task<> SessionData::LoadRecipes(std::int64_t userId)
{
    std::shared_ptr<Core::Storage::StoredRecipies> stored;
    try
    {
        stored = co_await m_blobs->Load<Core::Storage::StoredRecipies>(userId, std::string(RECIPES_BLOB),
                                                                       Core::LoadRequestOptions::FetchFromStorage);
    }
    catch (const std::exception& error)
    {
        // A read that failed says nothing of what is stored: the recipes known stay, and nothing is written over
        // the stored record.
        Core::Debug::LogError(std::string("The discovered recipes could not be read: ") + error.what());
        co_return;
    }
    if (stored == nullptr)
    {
        stored = std::make_shared<Core::Storage::StoredRecipies>();
        stored->discovered = {Core::GetID(FIRST_RECIPE)};
        // `SaveRecipes` gets its own copy of the pointer and swallows failures, so `stored` is
        // still valid below and the first recipe counts as discovered even when it could not be
        // written.
        SaveRecipes(*m_blobs, userId, stored);
    }
    // The set is replaced, not merged, and an id stored twice ends up in it once.
    discoveredRecipies = std::set<std::int32_t>(stored->discovered.begin(), stored->discovered.end());
}

Core::Task<> SessionData::LoadSkipCombatAnimations(std::int64_t userId)
{
    Core::Value value;
    try
    {
        value = co_await m_blobs->LoadValue(userId, std::string(SKIP_COMBAT_ANIMATIONS_BLOB),
                                            Core::LoadRequestOptions::FetchFromStorage);
    }
    catch (const std::exception& error)
    {
        // The animations play, as they do for a player who never asked to skip them.
        Core::Debug::LogException(error);
    }
    // A null `flag` covers a value that holds no bool, including the empty one left by a failed
    // read. The switch then becomes false, so a setting from an earlier start does not linger.
    const bool* flag = value.Get<bool>();
    skipCombatAnimations = flag != nullptr && *flag;
}

Core::Task<> SessionData::RequestParticipation(std::int64_t userId)
{
    auto request = std::make_shared<Shared::NetMessages::LeaderboardParticipationRequest>();
    request->participantId = static_cast<std::int32_t>(userId);
    const Core::ResponsePtr reply = co_await m_connection->SendRequest(request);
    // A null reply or one of another type makes the cast give null, and the list then stays as it
    // was.
    if (const auto participation =
            std::dynamic_pointer_cast<Shared::NetMessages::LeaderboardParticipationResponse>(reply))
    {
        auto list = NewVector<std::shared_ptr<Core::LeaderboardParticipant>>();
        *list = participation->participants;
        playerLeaderboardParticipation.SetValue(list);
    }
}

void SessionData::LeaderboardParticipantsListener(const std::shared_ptr<Core::BaseResponseMessage>& response)
{
    // The cast asks whether the response also carries participants, whatever its message type. A
    // null response or one without participants gives null and is ignored.
    const auto* container = dynamic_cast<const Core::ILeaderboardParticipantContainer*>(response.get());
    if (container == nullptr)
    {
        return;
    }
    auto& byId = *leaderboardParticipantsById.Value();
    for (const auto& participant : container->GetLeaderboardParticipants())
    {
        if (participant != nullptr)
        {
            // A later participation replaces the earlier one with the same id: if id 7 arrives
            // twice, the map keeps one entry, the second.
            byId.insert_or_assign(participant->id, participant);
        }
    }
}

void SessionData::StopSystem(Core::ResetSettings)
{
    if (m_connection != nullptr)
    {
        // The callback passed here does nothing and differs from the one that was added, so the
        // match rests on the owner and the number. Changing either in `StartSystem` means changing
        // it here too.
        m_connection->onServerResponse.Remove(
            Core::ActionSet<Core::ResponsePtr>::Callback(this, 0, [](const Core::ResponsePtr&) {}));
    }
    // A rebuild still waiting must not write into the values just reset.
    ++m_rebuild;
    ResetValues();
}

// The set in memory changes first and the save follows, so true means newly discovered, not
// stored. With 3 and 7 known, adding 5 writes the whole set as 3, 5, 7; adding 7 again writes
// nothing. Without blobs the recipe lasts only in memory.
bool SessionData::AddDiscoveredRecipe(std::int32_t recipe)
{
    if (!discoveredRecipies.insert(recipe).second)
    {
        return false;
    }
    if (m_blobs != nullptr)
    {
        auto stored = std::make_shared<Core::Storage::StoredRecipies>();
        stored->discovered.assign(discoveredRecipies.begin(), discoveredRecipies.end());
        SaveRecipes(*m_blobs, UserId(), stored);
    }
    return true;
}

Core::Task<> SessionData::UpdateInventoryScriptables()
{
    // Taking a number makes this the latest rebuild, even if it returns just below. Say rebuild 4
    // waits for a store when rebuild 5 starts: the counter is now 5, and when 4 resumes it sees 5
    // instead of 4 and stops.
    const std::uint64_t generation = ++m_rebuild;
    const auto gameData = GameData();
    if (m_inventory == nullptr || gameData == nullptr)
    {
        co_return;
    }
    Core::IInventoryManager& inventory = *m_inventory;

    // The player entity is built only while there is none, so later rebuilds keep the same object,
    // its level value and the boost map taken with it. A reset sets the loadout to null, and the
    // next rebuild makes them anew.
    if (playerLoadout.Value() == nullptr)
    {
        Core::InventoryRow playerRow;
        if (inventory.GetUniqueInstance(Consts::Entity, Consts::DefaultPlayer, playerRow))
        {
            globalBoostMap.SetValue(inventory.SessionData()->GetBoostMap());
            Core::ContextContainer context;
            auto player =
                inventory.GetPersistentEntity(playerRow, m_gameSystems, context, globalBoostMap.Value(), true);
            if (player != nullptr)
            {
                playerLoadout.SetValue(player);
                playerLevel.SetValue(player->level);
                if (player->context)
                {
                    player->context->Set(Consts::BoostMap, Core::Value(player->boostMap));
                }
            }
        }
    }
    // This local pointer keeps the entity alive across the waits below, even if a reset clears
    // `playerLoadout` meanwhile. `playerContext` refers into that entity, or to the empty
    // `detached` context when there is no player or it has no context.
    const EntityPtr player = playerLoadout.Value();
    Core::ContextContainer detached;
    Core::ContextContainer& playerContext = player != nullptr && player->context ? *player->context : detached;

    auto obtainables = NewVector<Core::Data::Obtainable>();
    *obtainables = inventory.GetAllObtainables();
    playerInventory.SetValue(obtainables);

    auto buildings = NewVector<BuildingPtr>();
    for (const Core::InventoryRow& row : inventory.GetInstances(Consts::Building))
    {
        if (auto building =
                inventory.GetPersistentBuilding(row, m_gameSystems, playerContext, globalBoostMap.Value(), true))
        {
            buildings->push_back(std::move(building));
        }
    }
    // The three building values share one list, so a change made through one shows in the others.
    playerOwnedBuildings.SetValue(buildings);
    playerOwnedBuildingUpgrades.SetValue(buildings);
    playerBuildingCollections.SetValue(buildings);
    // The loadout is usually the same object as before, so its observers are told by hand that
    // what surrounds it was rebuilt.
    playerLoadout.InvokeOnValueChanged();

    {
        Core::ContextContainer context;
        context.Set(Consts::Source, Core::Value(player));
        context.Set(Consts::Target, Core::Value(player));
        auto entities = NewVector<EntityPtr>();
        auto unitRows = NewVector<Row>();
        auto leaderRows = NewVector<Row>();
        auto equipmentRows = NewVector<Row>();
        for (const Core::InventoryRow& row : inventory.GetInstances(Consts::Entity))
        {
            auto entity = inventory.GetPersistentEntity(row, m_gameSystems, context, globalBoostMap.Value(), true);
            if (entity == nullptr)
            {
                continue;
            }
            // An entity without a definition still counts as owned, but it cannot be sorted by tag
            // and is left out of the three lists below.
            entities->push_back(entity);
            const auto definition = entity->GetData();
            if (definition == nullptr)
            {
                continue;
            }
            // The first matching tag wins, so an entity lands in one list at most: one tagged both
            // "Unit" and "Leader" is listed as a unit. These lists hold inventory rows, while
            // `entities` holds the built instances.
            if (HasTag(*definition, "Unit"))
            {
                unitRows->push_back(row);
            }
            else if (HasTag(*definition, "Leader"))
            {
                leaderRows->push_back(row);
            }
            else if (HasTag(*definition, "EquipCraft"))
            {
                equipmentRows->push_back(row);
            }
        }
        playerOwnedEntities.SetValue(entities);
        units.SetValue(unitRows);
        leaders.SetValue(leaderRows);
        equipment.SetValue(equipmentRows);
    }

    // Stores and then salvagers gather in this local list, which is published in one go after both
    // loops. A rebuild that stops at a wait drops its partial list, and `villageStores` keeps what
    // it had.
    DisplayList stores = NewList();
    Core::StoreServices services;
    services.gameDataRef = Core::SharedGameDataReference(*m_gameSystems);
    services.inventory = m_inventory;
    services.objectives = m_objectives;
    services.conditions = m_conditions;
    services.probability = m_probability;
    services.calendar = m_calendar;
    std::vector<std::shared_ptr<const Core::Data::StoreDefinition>> storeDefinitions;
    gameData->GetAllOfType(storeDefinitions);
    for (const auto& definition : storeDefinitions)
    {
        Core::InventoryRow row;
        // A store definition alone shows nothing: the player's inventory must hold a merchant row
        // for its id.
        if (!inventory.GetUniqueInstance(Consts::Merchant, Core::GetID(definition->name.str()), row))
        {
            continue;
        }
        auto store = std::make_shared<Core::StoreInstance>(row, services, globalBoostMap.Value());
        // An empty condition always shows the store. A store with a condition stays hidden when no
        // condition library was injected, because there is nothing to evaluate it with.
        const bool shown =
            definition->condition.str().empty() ||
            (m_conditions != nullptr && m_conditions->Evaluate(definition->condition.str(), playerContext));
        if (shown)
        {
            store->PopulateInventory(playerContext, false);
            DisplayDictionary converted = co_await ToModeContextConversions::ToModelContext(store);
            // Other code may have run during the wait, a newer rebuild or `StopSystem` included,
            // so the number is compared before anything more is written. A new wait added to this
            // method needs the same check after it.
            if (m_rebuild != generation)
            {
                co_return;
            }
            stores->push_back(Core::Value(converted));
        }
        // The store of this name is published on its own even if its condition kept it out of the
        // village list. In that case `PopulateInventory` was not called on it here.
        if (definition->name.str() == "PortalShop")
        {
            portalHut.SetValue(store);
        }
    }
    std::vector<std::shared_ptr<const Core::Data::SalvagerDefinition>> salvagerDefinitions;
    gameData->GetAllOfType(salvagerDefinitions);
    for (const auto& definition : salvagerDefinitions)
    {
        Core::InventoryRow row;
        if (!inventory.GetUniqueInstance(Consts::Salvager, Core::GetID(definition->name.str()), row))
        {
            continue;
        }
        auto salvager = std::make_shared<Core::SalvagerInstance>(row, services.gameDataRef);
        // A salvager with no items in stock is left out, so the village does not list it.
        if (salvager->StoredData().items.empty())
        {
            continue;
        }
        DisplayDictionary converted = co_await ToModeContextConversions::ToModelContext(salvager);
        if (m_rebuild != generation)
        {
            co_return;
        }
        stores->push_back(Core::Value(converted));
    }
    villageStores.SetValue(stores);

    auto boxes = NewVector<Row>();
    *boxes = inventory.GetInstances(Consts::ChoiceBox);
    choiceBoxes.SetValue(boxes);
    auto scrollRows = NewVector<Row>();
    *scrollRows = inventory.GetInstances(Consts::Scroll);
    scrolls.SetValue(scrollRows);

    auto objectiveRows = NewVector<Row>();
    *objectiveRows = inventory.GetInstances(Consts::Objective);
    // Walking from the end keeps the erasing simple, since only rows already looked at move. With
    // rows A, B, C and B hidden, C is kept at 2, B is erased at 1, and A is still at 0. For an
    // empty list the test 0 > 0 fails before the index is used.
    for (std::size_t i = objectiveRows->size(); i-- > 0;)
    {
        const Row& row = (*objectiveRows)[i];
        // The `false` goes with the null test below: a row whose definition cannot be found is
        // dropped from the list. A row without stored data is judged by its definition alone.
        const auto definition = gameData->GetData<Core::Data::ObjectiveDefinition>(row->subType, false);
        const auto stored = row->GetMetaData<Core::Storage::ObjectiveStoredData>();
        // A row whose definition is gone cannot be shown either.
        const bool hidden = definition == nullptr || HasTag(*definition, "hidden") ||
                            (stored != nullptr && stored->managerId != Consts::Quest);
        if (hidden)
        {
            objectiveRows->erase(objectiveRows->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The points that this change earned reach the boards a moment later, once the change has settled.
    if (m_behaviourUtility != nullptr)
    {
        // A rebuild that gets this far starts its own delayed hand-over, and one that stopped at a
        // wait starts none. The routine can outlast this object, hence the token. Without the
        // behaviour utility there is nothing to delay with, so the hand-over happens at once.
        m_behaviourUtility->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(
            EngineLib::Coroutines::DelayAfterTime(LEADERBOARD_HAND_OVER_SECONDS,
                                                  [life = std::weak_ptr<int>(m_life), this]
                                                  {
                                                      if (!life.expired())
                                                      {
                                                          HandOverLeaderboardDeltas();
                                                      }
                                                  })));
    }
    else
    {
        HandOverLeaderboardDeltas();
    }
    objectives.SetValue(objectiveRows);
    // The definitions in this list were set by `StartSystem` and are not rebuilt here. Raising the
    // event lets views read the figures again after the inventory change.
    playerVillageStats.InvokeOnValueChanged();
}

void SessionData::HandOverLeaderboardDeltas()
{
    std::shared_ptr<Core::LeaderboardPointDeltas> deltas;
    // The points are fetched before the kind of connection is known, so they are taken from the
    // manager's hands even when no offline server is there to receive them.
    if (m_leaderboards == nullptr || !m_leaderboards->TryGetDeltas(deltas) || deltas == nullptr)
    {
        return;
    }
    // The cast gives null for a missing connection as well as for one to a game server, so this
    // one test covers both.
    auto* offline = dynamic_cast<Core::DebugOfflineConnectionManager*>(m_connection);
    if (offline == nullptr)
    {
        return;
    }
    offline->Leaderboards().AddDeltas(*deltas);
    offline->Leaderboards().SaveAll();
}

} // namespace ModelBinding
