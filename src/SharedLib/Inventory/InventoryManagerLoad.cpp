// The inventory's life around its rows: construction, loading a player, the first-run grant, the caches of live
// objects and recovery.

#include <exception>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core
{
namespace
{

// Type and subtype of the row that CreateNewUser makes before the grant. Once it is stored, the
// player's rows are no longer empty, and an empty list is what LoadSession takes as the sign of a
// new player.
constexpr StringId INTERNAL_KIND = GetID("Internal");
constexpr StringId COUNTER_DEFINITION = GetID("InventoryCount");
// Used twice in CreateNewUser: as the source noted in the context and as the name under which the
// grant definition is looked up. Changing the text changes both.
constexpr std::string_view NEW_PLAYER_GRANT = "NewPlayer";

// Clears a flag when the scope that set it ends, however it ends.
struct FlagScope
{
    // The destructor sets the flag to false rather than to its earlier value, so two nested scopes
    // on one flag would clear it too soon. LoadSession avoids that by returning while the flag is
    // set, before it makes a second scope.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

    bool& m_flag;
};

} // namespace

// The optional pointers may stay null, so code that uses them has to test them first. The game
// data is not injected here; OnPostInjection fetches it through the game systems.
void InventoryManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&InventoryManager::m_gameSystems);
    description.Inject(&InventoryManager::m_rulesManager);
    description.Inject(&InventoryManager::m_entityManager);
    description.InjectOptional(&InventoryManager::m_objectiveSystem);
    description.InjectOptional(&InventoryManager::m_utilityFunctions);
    description.InjectOptional(&InventoryManager::m_syncManager);
    description.PostInjection(&InventoryManager::OnPostInjection);
    // One job name for the server's inventory and the client's, which derives from it.
    description.Start("StartSystem", &InventoryManager::StartSystem, {.jobName = "InventoryManager.StartSystem"});
    description.Stop("StopSystem", &InventoryManager::StopSystem);
}

// Both handles are filled here, before any injection, so Session() and Storage() can be used from
// construction on, and the destructor can still reach the caches.
InventoryManager::InventoryManager(IDataCenter& dataCenter, std::shared_ptr<InternalInventoryStorageData> storageData)
    : m_internalSessionData(dataCenter.CreateData<IInventoryManagerSessionData, InternalInventorySessionData>(
          std::make_shared<InternalInventorySessionData>())),
      m_internalStorageData(
          dataCenter.CreateData<IInventoryManagerStorageData, InternalInventoryStorageData>(std::move(storageData)))
{
}

InventoryManager::~InventoryManager()
{
    // Live entities hold themselves through their own contexts; a manager that goes lets them go too.
    DropLiveObjects();
}

void InventoryManager::OnPostInjection()
{
    // Game data already given through SetCollaborators is kept.
    if (m_gameSystems != nullptr && m_gameDataRef == nullptr)
    {
        m_gameDataRef = m_gameSystems->GetSystem<DataRef<Data::IGameData>>();
    }
    BindNewPlayerSetup();
}

void InventoryManager::BindNewPlayerSetup()
{
    // A setup function handed in by the caller wins over the default. With neither that nor
    // utilities the function stays empty, and LoadSession skips the step.
    if (m_newPlayerSetup || m_utilityFunctions == nullptr)
    {
        return;
    }
    Quarrin::UtilityFunctions* utilities = m_utilityFunctions;
    // The lambda keeps a plain pointer and owns nothing, so the utilities must live as long as the
    // function may be called.
    m_newPlayerSetup = [utilities](std::int64_t playerId, const std::shared_ptr<BoostMap>& boostMap)
    { utilities->NewPlayerSetup(playerId, boostMap); };
}

// Replaces every collaborator it covers, also with null where the struct has none. The sync
// manager is not among them and keeps its value. The setup function has to be assigned before the
// bind, which fills in the default when it finds it empty.
void InventoryManager::SetCollaborators(const InventoryCollaborators& collaborators)
{
    m_gameDataRef = collaborators.gameDataRef;
    m_rulesManager = collaborators.rulesManager;
    m_gameSystems = collaborators.gameSystems;
    m_utilityFunctions = collaborators.utilityFunctions;
    m_objectiveSystem = collaborators.objectiveSystem;
    m_entityManager = collaborators.entityManager;
    m_newPlayerSetup = collaborators.newPlayerSetup;
    BindNewPlayerSetup();
}

// Nothing is awaited here: the rows arrive later, through one of the load methods.
std::shared_ptr<Dependency::JobExecutionState> InventoryManager::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

void InventoryManager::StopSystem(ResetSettings /*reset*/)
{
    // The live objects are found through caches that the session holds, so they must be let go
    // before the session is reset. The reset settings make no difference here.
    DropLiveObjects();
    Session().Reset();
    Storage().Reset();
}

std::shared_ptr<IInventoryManagerSessionData> InventoryManager::SessionData() const
{
    return m_internalSessionData->Ref();
}

std::shared_ptr<IInventoryManagerStorageData> InventoryManager::StorageData() const
{
    return m_internalStorageData->Ref();
}

// Live objects

EntityPtr InventoryManager::GetPersistentEntity(const InventoryRow& row, Systems::IGameSystems* /*gameSystems*/,
                                                ContextContainer& context, std::shared_ptr<BoostMap> boostMap,
                                                bool createIfMissing)
{
    // Re-entrant: building an entity builds the entities of its equipment rows through here on the same thread.
    const std::lock_guard lock(m_entityByIdLock);
    auto& cache = Session().EntityById();
    // The row id alone is the key: a cached entity is returned as it is, even if this call brings
    // another context or boost map.
    if (const auto cached = cache.find(row->id); cached != cache.end())
    {
        return cached->second;
    }
    if (!createIfMissing || m_entityManager == nullptr)
    {
        return nullptr;
    }
    // A row whose equipment leads back to it is refused by the entity manager while it builds the row.
    EntityPtr entity = m_entityManager->CreateEntityInstance(*row, context, std::move(boostMap));
    // A failed build is not cached, so the next call tries again. The map is searched anew by the
    // insert because building may have added entries for equipment in the meantime.
    if (entity != nullptr)
    {
        cache.insert_or_assign(row->id, entity);
    }
    return entity;
}

std::shared_ptr<BuildingInstance> InventoryManager::GetPersistentBuilding(const InventoryRow& row,
                                                                          Systems::IGameSystems* gameSystems,
                                                                          ContextContainer& context,
                                                                          std::shared_ptr<BoostMap> boostMap,
                                                                          bool createIfMissing)
{
    InternalInventorySessionData& session = Session();
    // The lock is held while the factory runs, so two threads asking for the same row cannot both
    // build it.
    const std::lock_guard lock(session.BuildingCacheLock());
    auto& cache = session.BuildingById();
    if (const auto cached = cache.find(row->id); cached != cache.end())
    {
        return cached->second;
    }
    // Null is a normal answer here, as on a manager that was given no building factory; callers
    // must be ready for it.
    if (!createIfMissing || !m_buildingFactory)
    {
        return nullptr;
    }
    std::shared_ptr<BuildingInstance> building = m_buildingFactory(row, gameSystems, std::move(boostMap), context);
    if (building != nullptr)
    {
        cache.insert_or_assign(row->id, building);
    }
    return building;
}

// Empties both caches, buildings first. Each lock is released before the other is taken, so this
// method never holds the two together. A second call finds empty caches and does nothing.
void InventoryManager::DropLiveObjects()
{
    InternalInventorySessionData& session = Session();
    {
        // The upgrades put their global boosts into the player's boost map, which the next load may reuse:
        // withdrawn now, they are added once again by the buildings made anew, not twice.
        const std::lock_guard lock(session.BuildingCacheLock());
        for (const auto& entry : session.BuildingById())
        {
            entry.second->RemoveAllUpgrades();
        }
        session.BuildingById().clear();
    }
    const std::lock_guard lock(m_entityByIdLock);
    for (const auto& entry : session.EntityById())
    {
        // Clearing the map would drop just the cache's own reference, and entities that hold
        // themselves through their contexts would stay alive. The tree is therefore released
        // first.
        entry.second->ReleaseTree();
    }
    session.EntityById().clear();
}

// Loading

void InventoryManager::LoadFromLocalStorage(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap)
{
    // A player without stored rows gives an empty list, which LoadSession answers with the
    // first-run grant.
    LoadSession(playerId, std::move(boostMap), Storage().Retrieve(playerId));
}

void InventoryManager::LoadFromServerStorage(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap,
                                             InventoryRows inventoryInstances)
{
    // The rows are saved before the load because the next line moves the list away.
    Storage().Save(playerId, inventoryInstances);
    LoadSession(playerId, std::move(boostMap), std::move(inventoryInstances));
}

void InventoryManager::ReloadFromLocalStorage()
{
    // Player id and boost map are read as arguments, before LoadSession resets the session that
    // holds them.
    LoadFromLocalStorage(Session().PlayerId(), Session().GetBoostMap());
}

void InventoryManager::LoadSession(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap, InventoryRows rows)
{
    InternalInventorySessionData& session = Session();
    // Has to come before the reset below, while the session's caches still lead to the live
    // objects.
    DropLiveObjects();
    // A reload can happen inside open scopes (a failed write, a reconciliation); they still close, and only the
    // outermost of them may write.
    const std::int32_t openScopes = session.ContextStack();
    session.Reset();
    session.SetContextStack(openScopes);
    session.SetBoostMap(boostMap);
    session.SetPlayerId(playerId);

    if (rows.empty())
    {
        if (m_settingUpNewPlayer)
        {
            // The first-run rows did not reach the store: granting again would only fail again, for ever.
            Debug::LogError(
                Format("The first rows of new player {0} could not be stored; the inventory stays empty", playerId));
            return;
        }
        // The flag outlasts CreateNewUser, whose save scope closes as it returns. A reload set off
        // by a failed write at that point, or during the setup below, therefore finds it set and
        // does not grant again.
        const FlagScope settingUp(m_settingUpNewPlayer);
        CreateNewUser();
        if (m_newPlayerSetup)
        {
            // A setup that throws is logged and the load goes on, so the player keeps the rows
            // already granted.
            try
            {
                m_newPlayerSetup(playerId, boostMap);
            }
            catch (const std::exception& error)
            {
                Debug::LogException(error);
            }
        }
    }

    // For a new player this list is still empty and the loop adds nothing, since CreateNewUser has
    // put its rows into the session itself.
    session.InstanceById().reserve(rows.size());
    for (const InventoryRow& row : rows)
    {
        AddInternal(row);
    }
    // Runs once all rows are in, because it asks the session for them; this way it also covers
    // buildings from the first-run grant.
    CreateLiveBuildings(boostMap);

    // Comes last, so that the listener meets the rows and the live buildings together.
    if (const auto& onLoaded = session.OnLoaded())
    {
        onLoaded(*this);
    }
}

void InventoryManager::CreateLiveBuildings(const std::shared_ptr<BoostMap>& boostMap)
{
    InventoryRows buildings = GetInstances(Data::Consts::Building);
    if (buildings.empty())
    {
        return;
    }
    // The handle is kept in a variable so that the pooled context stays borrowed until all
    // buildings are made. Without a rules manager, or with an empty handle, the local context
    // serves instead.
    ContextHandle pooled = m_rulesManager != nullptr ? m_rulesManager->RequestPooledContext() : ContextHandle();
    ContextContainer local;
    ContextContainer& context = pooled ? *pooled : local;
    for (const InventoryRow& row : buildings)
    {
        // The result can be ignored because the cache keeps the building alive.
        GetPersistentBuilding(row, m_gameSystems, context, boostMap, true);
    }
}

void InventoryManager::CreateNewUser()
{
    InternalInventorySessionData& session = Session();
    ContextContainer context;
    context.Set(Data::Consts::Source, std::string(NEW_PLAYER_GRANT));
    // One scope spans the counter row and the grant. It is opened outside the try block, so it is
    // still open when an exception is caught and closes when the method returns.
    const InventoryContext saveScope = GetContext();
    try
    {
        auto counter = std::make_shared<Storage::InventoryInstance>();
        // The player id fills the upper half and 1 the lower: player 5 gets 5 * 4294967296 + 1 =
        // 21474836481. The shift is done unsigned to avoid signed overflow, and just the low 32
        // bits of the player id survive it.
        counter->id = static_cast<std::int64_t>((static_cast<std::uint64_t>(session.PlayerId()) << 32) | 1u);
        counter->type = INTERNAL_KIND;
        counter->subType = COUNTER_DEFINITION;
        counter->value = 1;
        counter->level = 1;
        counter->playerId = session.PlayerId();
        // The row has to go both into the session and into the store's queue; AddInternal alone
        // would leave it in memory.
        AddInternal(counter);
        session.IncrementCountItem();
        Storage().QueueAdd(counter);

        const auto grant = m_gameDataRef->Ref()->GetData<Data::ObtainablesDefinition>(NEW_PLAYER_GRANT, true);
        // The counter row is already queued at this point, so the player is left with that row
        // alone.
        if (grant == nullptr)
        {
            Debug::LogError("Created a new player with an empty inventory?");
            return;
        }
        const std::shared_ptr<BoostMap> boosts = session.GetBoostMap();
        std::vector<Data::Obtainable> obtainables =
            Data::DictionaryExtensions::Convert(grant->obtainables, boosts != nullptr ? *boosts : BoostMap());
        Add(obtainables, context);
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
    }
}

// Recovery and clearing

void InventoryManager::ErrorDetected()
{
    Debug::LogError("Error detected");
    // Drops the pending writes so that changes from the inconsistent state are not saved. The
    // session's rows are left as they are; nothing is reloaded here.
    Storage().ClearSaveQueue();
    InternalInventorySessionData& session = Session();
    {
        const std::lock_guard lock(m_entityByIdLock);
        // Statuses are removed while the cache still lists the entities, as DropLiveObjects
        // empties it. Without game systems this step is skipped and the entities are just
        // released.
        for (const auto& entry : session.EntityById())
        {
            if (m_gameSystems != nullptr)
            {
                entry.second->statusContainer.RemoveAll(*m_gameSystems);
            }
        }
    }
    DropLiveObjects();
}

void InventoryManager::ClearStorage()
{
    // A single scope around the loop groups the deletions. Each row goes through Remove, so it
    // also raises a "Consume" event with its value.
    const InventoryContext saveScope = GetContext();
    ContextContainer context;
    for (const InventoryRow& row : GetInstances())
    {
        Remove(row, context);
    }
}

ValueMap InventoryManager::ToDebugObject() const
{
    // The view makes the live entity of every entity row it shows, as the entities' own text needs them.
    auto& self = const_cast<InventoryManager&>(*this);
    auto texts = std::make_shared<ValueList>();
    const InventoryRows rows = GetInstances();
    for (const InventoryRow& row : rows)
    {
        texts->emplace_back(row->ToString());
    }
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    for (const InventoryRow& row : rows)
    {
        // A row counts as an entity if its subtype names an entity definition; its type is not
        // looked at. Without game data the view lists the row texts alone.
        if (gameData == nullptr || gameData->GetData<Data::EntityDefinition>(row->subType, false) == nullptr)
        {
            continue;
        }
        ContextContainer context;
        if (const EntityPtr entity =
                self.GetPersistentEntity(row, m_gameSystems, context, Session().GetBoostMap(), true))
        {
            texts->emplace_back(entity->ToString());
        }
    }
    ValueMap view;
    view.emplace("Inventory", texts);
    view.emplace("Boostmap", Session().GetBoostMap());
    return view;
}

} // namespace Core
