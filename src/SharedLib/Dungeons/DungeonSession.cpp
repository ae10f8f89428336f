/*
 * Prepares a dungeon map from an inventory item and carries the party's walk through it to one of
 * three endings. Preparation fills the map's own context, and the session keeps no context of its
 * own: start rules, rooms, rewards and objectives all work on that one or on a child of it.
 * Entering the dungeon adds the targets and the generator to it, so that step comes before the
 * first tile. Each ending stores `Success` there before it raises the completion event, spends the
 * item and empties the pending rewards. The item, the party and the definition are looked up again
 * at each use, so a row that has gone is noticed.
 */
#include "SharedLib/Dungeons/DungeonSession.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Combat/TargetContainer.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Rooms/IRoomLibrary.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core
{

namespace Keys = Data::Consts;

namespace
{

// Raised at a death and a paid exit as well as a normal exit; `Success` in the context (0, 2 or 1)
// tells them apart.
constexpr std::string_view DUNGEON_COMPLETE_EVENT = "DungeonComplete";

// Turns an absent system into an exception that names it, so callers use the result without a null
// check.
template <typename T>
std::shared_ptr<T> Required(Systems::IGameSystems& gameSystems)
{
    auto system = gameSystems.GetSystem<T>();
    if (system == nullptr)
    {
        throw std::logic_error("A dungeon walk needs the system " + std::string(Systems::SystemNameOf<T>()));
    }
    return system;
}

// Returns an owning pointer, so the data stays alive while a caller reads from it even if the
// reference is pointed elsewhere.
std::shared_ptr<Data::IGameData> GameData(Systems::IGameSystems& gameSystems)
{
    auto gameData = SharedGameDataReference(gameSystems)->Ref();
    if (gameData == nullptr)
    {
        throw std::logic_error("A dungeon walk needs the game data");
    }
    return gameData;
}

/// Runs the room on the pool and releases its context once the room has ended, however it ended.
Task<std::int32_t> RunRoomOnPool(std::shared_ptr<IRoomLibrary> library, RoomExecutionParameters parameters,
                                 std::shared_ptr<ContextHandle> roomContext)
{
    // The parameters are taken by value because they live in the coroutine's frame: the caller's
    // locals are gone while the room still runs, and the frame keeps the room's context handle
    // until the room has ended.
    std::int32_t result = 0;
    try
    {
        result = co_await ThreadPool::Shared().Run([library, parameters] { return library->RunRoom(parameters); });
    }
    catch (const TaskCanceled&)
    {
        // A restart or a reset stopped the room: no fault.
        roomContext->Dispose();
        // Rethrown so that whoever awaits the room sees the cancellation and not the initial
        // result of 0.
        throw;
    }
    catch (const std::exception& error)
    {
        // A real fault is logged here and still passed on, so the awaiting caller must handle it
        // too.
        Debug::LogException(error);
        roomContext->Dispose();
        throw;
    }
    roomContext->Dispose();
    co_return result;
}

} // namespace

// Holds the game systems by reference, so they must outlive the session. The party is held through
// its variable, not directly, so a value replaced during the walk is the one used from then on.
DungeonSession::DungeonSession(std::int64_t itemOriginId, std::shared_ptr<DungeonMap> dungeon,
                               Systems::IGameSystems& gameSystems, std::shared_ptr<PartyVariable> playerLoadout)
    : m_itemCreatedFromID(itemOriginId), m_gameSystems(gameSystems), m_playerloadout(std::move(playerLoadout)),
      m_dungeonInstance(std::move(dungeon))
{
    // The members are tested, not the parameters, which have been moved from by now. Only the
    // variable itself is checked here; the party inside it is checked by `Party` at each use.
    if (m_dungeonInstance == nullptr || m_playerloadout == nullptr)
    {
        throw std::invalid_argument("A dungeon walk needs its map and its party");
    }
    m_tilesEnteredHistory.reserve(32);
}

DungeonSession::~DungeonSession() = default;

// Searches by id on every call instead of keeping the row, so a spent item is not held on to. Null
// also results when no inventory system is registered.
std::shared_ptr<Storage::InventoryInstance> DungeonSession::itemCreatedFrom() const
{
    if (!m_gameSystems.SystemExists<IInventoryManager>())
    {
        return nullptr;
    }
    const auto inventory = m_gameSystems.GetSystem<IInventoryManager>();
    return inventory != nullptr ? inventory->GetFromInstanceId(m_itemCreatedFromID) : nullptr;
}

std::shared_ptr<EntityInstance> DungeonSession::Party() const
{
    const std::shared_ptr<EntityInstance>& party = m_playerloadout->Value();
    if (party == nullptr)
    {
        throw std::logic_error("The dungeon walk has lost its party");
    }
    return party;
}

// May be null, and the callers differ: entering skips the dungeon's entity and start rules, the
// completion event reports id 0, and a paid exit throws.
Data::DefinitionPtr<Data::DungeonDefinition> DungeonSession::Definition() const
{
    return GameData(m_gameSystems)->GetData<Data::DungeonDefinition>(m_dungeonInstance->dungeonDefinitionName(), true);
}

// Throws when the row is gone, unlike `OnEnterDungeon`, which falls back to level 1. A tile with a
// room can therefore be entered only while the item is still in the inventory.
std::int32_t DungeonSession::ItemLevel() const
{
    const auto item = itemCreatedFrom();
    if (item == nullptr)
    {
        throw std::logic_error("The item the dungeon walk started from is gone");
    }
    return item->level;
}

void DungeonSession::RecoverParty()
{
    Required<IEntityManager>(m_gameSystems)->FullyRecover(*Party(), "ClearStatuses");
    // The recovery changes the entity behind the pointer, not the pointer the variable holds, so
    // the observers are notified explicitly.
    m_playerloadout->InvokeOnValueChanged();
}

// The order matters: the party is recovered and its abilities reset first, then the context
// receives its entries, and the start rules and the "DungeonStart" event come last so that they
// find all of them in place.
void DungeonSession::OnEnterDungeon()
{
    const auto entities = Required<IEntityManager>(m_gameSystems);
    const EntityPtr party = Party();
    ContextContainer& context = GetContext();
    entities->FullyRecover(*party, "ClearStatuses");
    std::vector<EntityPtr> children;
    children.reserve(16);
    party->GetChildren(children);
    for (const EntityPtr& child : children)
    {
        child->statusContainer.ResetAbilityInstances();
    }

    auto targets = std::make_shared<Quarrin::Simulation::TargetContainer>(m_gameSystems);
    const auto definition = Definition();
    if (definition != nullptr && definition->entity != nullptr)
    {
        // The dungeon's own entity takes the item's level, so an item of level 12 gives an entity
        // of level 12; without the item it is created at level 1.
        const auto item = itemCreatedFrom();
        context.Set(Keys::DungeonMaster,
                    Value(entities->CreateEntityInstance(definition->entity->id, 0, item != nullptr ? item->level : 1,
                                                         context, 1, nullptr)));
    }
    context.Set("TargetContainer", Value(targets));
    RegisterWithTargetContainer(party, *targets, context);
    // The map's own generator is shared, not copied. A copy would repeat draws the map has made or
    // will make, and a replay of the walk would no longer follow the same sequence.
    context.Set(Keys::Random, Value(m_dungeonInstance->SharedRandom()));

    if (definition != nullptr && !definition->startRules.empty())
    {
        // `Target` and `Source` are set on a child, so the dungeon context does not carry them
        // into the rest of the walk.
        ContextHandle start = context.CreateChild();
        start->Set(Keys::Target, Value(party));
        start->Set(Keys::Source, Value(party));
        Required<IRulesSystem>(m_gameSystems)->Run(definition->startRules, *start);
    }
    entities->PlayEventOnAll(*party, "DungeonStart", context);
}

void DungeonSession::RegisterWithTargetContainer(const EntityPtr& entity, ITargetContainer& container,
                                                 ContextContainer& context)
{
    // An entity registers before its equipment. The recursion keeps no record of visited entities,
    // so the equipment must form a tree; a cycle would never end.
    container.Register(entity, context);
    for (const EntityPtr& equipped : entity->AllEquipment())
    {
        RegisterWithTargetContainer(equipped, container, context);
    }
}

void DungeonSession::DebugTrack(std::string eventName, ValueMap data)
{
    m_debugHistory.push_back({std::move(eventName), std::move(data)});
}

Value DungeonSession::ToDebugObject() const
{
    auto trail = std::make_shared<ValueList>();
    for (const DebugHistory& entry : m_debugHistory)
    {
        // The data map is copied, so adding or replacing entries in the snapshot leaves the trail
        // as it was.
        auto item = std::make_shared<ValueMap>();
        (*item)["eventName"] = Value(entry.eventName);
        (*item)["data"] = Value(std::make_shared<ValueMap>(entry.data));
        trail->push_back(Value(item));
    }
    auto tiles = std::make_shared<ValueList>();
    for (const std::int32_t tile : m_tilesEnteredHistory)
    {
        tiles->push_back(Value(tile));
    }
    const auto random = m_dungeonInstance->context().At(Keys::Random).GetObject<CoreRandom>();
    auto snapshot = std::make_shared<ValueMap>();
    (*snapshot)["DungeonHistory"] = Value(trail);
    (*snapshot)["Random"] = random != nullptr ? Value(std::make_shared<ValueMap>(random->ToDebugObject())) : Value();
    (*snapshot)["TileHistory"] = Value(tiles);
    return Value(snapshot);
}

std::optional<Task<std::int32_t>> DungeonSession::OnEnterTile(std::int32_t index)
{
    const Data::SavedRoomInstance* room = m_dungeonInstance->TryGetDungeonRoom(index);
    if (room == nullptr)
    {
        // None, and not a task yielding 0, lets the caller tell a tile without a room from a room
        // whose result is 0.
        return std::nullopt;
    }
    // Recorded only after the room was found: entering 4, 5 and 6 with a room at 5 alone leaves
    // just 5. A tile entered twice is listed twice.
    m_tilesEnteredHistory.push_back(index);
    const std::int32_t level = ItemLevel();
    const EntityPtr party = Party();

    // Each room gets its own child context, which the task disposes of at the end. The stored room
    // goes into it as a copy, so changes made while the room runs do not reach the map's record.
    auto roomContext = std::make_shared<ContextHandle>(GetContext().CreateChild());
    (*roomContext)->Set(Keys::Room, Value(std::make_shared<Data::SavedRoomInstance>(*room)));
    (*roomContext)->Set(Keys::Source, Value(party));
    (*roomContext)->Set(Keys::Target, Value(party));
    (*roomContext)->Set(Keys::Level, level);

    RoomExecutionParameters parameters;
    parameters.dungeonDefinitionName = m_dungeonInstance->dungeonDefinitionName();
    // Taken before the handle is moved into the task below. Moving the shared pointer leaves the
    // handle object where it is, so the task keeps alive the very context the room is given.
    parameters.context = roomContext->Get();
    parameters.playerLoadout = party;
    parameters.roomDefinition =
        GameData(m_gameSystems)->GetData<Data::RoomDefinition>(room->definitionName.str(), true);
    // The item's level, not the level stored with the room: the server runs the room at the item's level.
    parameters.roomLevel = level;
    return RunRoomOnPool(Required<IRoomLibrary>(m_gameSystems), std::move(parameters), std::move(roomContext));
}

void DungeonSession::RaiseDungeonComplete()
{
    if (m_gameSystems.SystemExists<IObjectiveSystem>())
    {
        const auto definition = Definition();
        // The event receives the dungeon context, so `Success` must be stored there before this
        // call.
        m_gameSystems.GetSystem<IObjectiveSystem>()->Event(DUNGEON_COMPLETE_EVENT, 1, &GetContext(),
                                                           definition != nullptr ? definition->id : 0);
    }
}

void DungeonSession::SettleWithLoot(std::int32_t success)
{
    // Both systems are fetched before anything changes, so a missing one throws while the item and
    // the rewards are still untouched.
    const auto inventory = Required<IInventoryManager>(m_gameSystems);
    const auto rewards = Required<IRewardContainer>(m_gameSystems);
    ContextContainer& context = GetContext();
    context.Set(Keys::Success, success);
    // A scroll already gone has nothing left to spend; the walk still settles.
    if (const auto item = itemCreatedFrom())
    {
        inventory->Remove(item, context);
    }
    // Applying must precede clearing, or the loot would be dropped without being granted.
    rewards->ApplyInsecureRewards(context);
    rewards->Clear(context);
    RaiseDungeonComplete();
}

Task<> DungeonSession::OnExitDungeon()
{
    // Played before the settlement, so "DungeonEnd" runs while the item and the pending rewards
    // are still there.
    Required<IEntityManager>(m_gameSystems)->PlayEventOnAll(*Party(), "DungeonEnd", GetContext());
    {
        // The braces end this scope before the party is healed, so only the settlement falls
        // inside it.
        const InventoryContext scope = Required<IInventoryManager>(m_gameSystems)->GetContext();
        SettleWithLoot(1);
    }
    RecoverParty();
    co_return;
}

Task<bool> DungeonSession::OnPaidExit()
{
    const auto inventory = Required<IInventoryManager>(m_gameSystems);
    // Declared outside the inventory scope because the result is still needed after that scope has
    // closed.
    bool paid = false;
    {
        const InventoryContext scope = inventory->GetContext();
        ContextContainer& context = GetContext();
        const auto definition = Definition();
        if (definition == nullptr || definition->safeExitCost == nullptr)
        {
            // No price, no paid exit: the walk fails here as the server's does, with nothing paid or settled.
            throw std::logic_error("The dungeon " + m_dungeonInstance->dungeonDefinitionName() +
                                   " names no price for leaving early");
        }
        // Preparation stored the party's boosts under this key, so they enter into the price;
        // without an entry the cost is converted with an empty map.
        const Value* boosts = context.Find(Keys::BoostMap);
        const auto boostMap = boosts != nullptr ? boosts->GetObject<BoostMap>() : nullptr;
        const std::vector<Data::Obtainable> costs = Data::DictionaryExtensions::Convert(
            definition->safeExitCost->obtainables, boostMap != nullptr ? *boostMap : BoostMap());
        // Removed entry by entry, as the server removes it: the withdraw screen tests the whole cost first.
        paid = inventory->Remove(costs, context);
        if (paid)
        {
            // Runs in the same inventory scope as the payment, so the price and the settlement
            // belong to one save. The 2 marks a paid exit, against 1 for a normal one.
            SettleWithLoot(2);
        }
    }
    // A refused exit heals the party and the walk goes on; the server's replay heals it there as well.
    if (!paid)
    {
        RecoverParty();
    }
    co_return paid;
}

// Does not use `SettleWithLoot`, because a death needs another order and grants nothing: the event
// is raised first, then the item is spent and the rewards are dropped.
Task<> DungeonSession::OnPlayerDeath()
{
    GetContext().Set(Keys::Success, 0);
    {
        const auto inventory = Required<IInventoryManager>(m_gameSystems);
        const auto rewards = Required<IRewardContainer>(m_gameSystems);
        const InventoryContext scope = inventory->GetContext();
        // The completion comes first, while the scroll and the lost loot are still there: the quests it
        // completes mint their rows before the scroll goes, and the salvager draws after them, as the server
        // numbers and draws them.
        RaiseDungeonComplete();
        if (const auto item = itemCreatedFrom())
        {
            inventory->Remove(item, GetContext());
        }
        // Cleared without being applied first, which is what makes the loot lost.
        rewards->Clear(GetContext());
    }
    RecoverParty();
    co_return;
}

std::shared_ptr<DungeonMap> PrepareDungeonMap(const Storage::InventoryInstance& item, EntityInstance& party,
                                              Systems::IGameSystems& gameSystems,
                                              const std::function<void(ContextContainer&)>& configureContextContainer,
                                              const std::shared_ptr<ValueList>& randomLogs)
{
    const auto gameData = GameData(gameSystems);
    // The item's `subType` names both the dungeon definition and the display package, and each may
    // be missing on its own. An item without a definition can still walk a pre-made map, which is
    // then initialised with the default definition.
    auto definition = gameData->GetData<Data::DungeonDefinition>(item.subType, false);
    if (definition == nullptr)
    {
        Debug::LogError("No dungeon definition was defined, using default dungeon instead");
        definition = gameData->GetData<Data::DungeonDefinition>("default", true);
        if (definition == nullptr)
        {
            throw std::invalid_argument("Neither the dungeon item's definition nor the default dungeon exists");
        }
    }
    const auto display = gameData->GetData<Data::DisplayPackageData>(item.subType, false);

    std::shared_ptr<DungeonMap> map;
    std::shared_ptr<IDungeonData> stored;
    // Stored maps are optional: when the reference or its data is absent, `stored` remains null
    // and a map is generated.
    if (gameSystems.SystemExists<DataRef<IDungeonData>>())
    {
        if (const auto reference = gameSystems.GetSystem<DataRef<IDungeonData>>())
        {
            stored = reference->Ref();
        }
    }
    if (display != nullptr && stored != nullptr && stored->TryGetDungeonByName(display->name.str(), map))
    {
        // A name that is found but gives no map is an error; generating one here would quietly put
        // a different layout in place of the named one.
        if (map == nullptr)
        {
            Debug::LogError("DungeonInstance was null for display package name: " + display->name.str());
            throw std::invalid_argument("The pre-made map " + display->name.str() + " could not be used");
        }
        if (randomLogs != nullptr)
        {
            // Must precede `Init`, which sets up the map's generator under this same context.
            map->context().Set(DungeonMap::DEBUG_RANDOM_LOGS_KEY, Value(randomLogs));
        }
        // A pre-made map keeps its own seed: every walk of it draws the same.
        map->Init(map->randomSeed(), *definition, item.level, map->context());
    }
    else
    {
        auto generated = std::make_shared<ProceduralDungeonMap>();
        if (randomLogs != nullptr)
        {
            // Into the new map's own context, which generating it replaces by a child of the party's: only a
            // pre-made map, initialised under its own context, draws with the logging generator.
            generated->context().Set(DungeonMap::DEBUG_RANDOM_LOGS_KEY, Value(randomLogs));
        }
        generated->Generate(*definition, item.id, party.boostMap, *party.context, gameSystems, item.level);
        map = generated;
    }

    // Fetched only now because generation replaces the map's context; a reference taken earlier
    // would not be the one the walk uses.
    ContextContainer& context = map->context();
    // The leaderboards' objective rows are brought up to date before the walk, as the server does before it
    // replays one, so points earned inside the run land in the current period.
    if (gameSystems.HasSystem(CoreLeaderboardObjectiveManager::REGISTERED_NAME))
    {
        if (const auto leaderboards = Systems::IGameSystems::Cast<CoreLeaderboardObjectiveManager>(
                gameSystems.GetSystemObject(CoreLeaderboardObjectiveManager::REGISTERED_NAME)))
        {
            leaderboards->VerifyRegisteredObjectives(context);
        }
    }
    const auto entities = Required<IEntityManager>(gameSystems);
    const std::int32_t averageLevel = entities->GetAverageLevel(party, "Unit");
    // Both levels are converted first, since integer division would lose the fraction: item level
    // 30 against an average of 20 gives 1.5, not 1.
    const double ratio = static_cast<double>(item.level) / static_cast<double>(averageLevel);
    context.Set(Keys::RewardMultiplier, gameData->GetGlobalTuning()->GetDifficulty(ratio).multiplier);
    context.Set(Keys::Level, item.level);
    context.Set(Keys::BoostMap, Value(party.boostMap));
    context.Set(Keys::Choices, Value(std::make_shared<RecordedChoices>()));
    // Runs after the standard entries are set, so the callback can read or replace them. The test
    // is needed because calling an empty `std::function` throws.
    if (configureContextContainer)
    {
        configureContextContainer(context);
    }
    // Heals the entity directly, with no observed variable involved, so nobody is notified at this
    // point.
    entities->FullyRecover(party, "ClearStatuses");
    return map;
}

} // namespace Core
